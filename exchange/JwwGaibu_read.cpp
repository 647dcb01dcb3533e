// Reading the host's JWC_TEMP.TXT: taking it in a piece at a time in its encoding, the
// tokenizer, and the header, layer, attribute and control lines. Entity lines are in
// JwwGaibu_readent.cpp.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "exchange/JwwGaibu_read.h"
#include "exchange/JwwRules.h"
#include "platform/TextFile.h"
#include "util/MyFunc.h"

namespace {

// A line of four numbers between blanks, the host's line segment, read straight from
// its ASCII bytes as the tokenizer and the last rule would read it. Gives the position
// after the line end, or null for any other line (a keyword, a tab or quote, a fifth
// or empty token, a number that needs the full conversion), which is then left to them.
const char* ParsePlainSegment(const char* begin, const char* p, const char* end, double (&v)[4]) {
    while (p < end && *p == ' ') ++p;
    for (int k = 0;; ++k) {
        // Every keyword begins with a letter or "#", so a number here is never one.
        const char* stop;
        if (p == end || !MyFunc::QuickFloatToken(begin, p, end, v[k], stop)) return nullptr;
        p = stop;
        if (k == 3) break;
        if (p == end || *p != ' ') return nullptr;
        while (++p < end && *p == ' ') {
        }
    }
    if (p == end) return p;
    if (*p == '\n') return p + 1;
    if (*p != '\r') return nullptr;  // a blank after the fourth number makes a fifth, empty token
    ++p;
    return (p < end && *p == '\n') ? p + 1 : p;
}

// The line segments of the later part of a large piece, parsed on a second thread
// while the first part is read. Parsing a line needs only its bytes, so an entry serves
// exactly when the reader arrives at that line start on its own. One object serves
// every piece, keeping its room for the values.
class SegmentsAhead {
public:
    SegmentsAhead() = default;
    SegmentsAhead(const SegmentsAhead&) = delete;
    SegmentsAhead& operator=(const SegmentsAhead&) = delete;
    ~SegmentsAhead() { Stop(); }

    // Starts on the lines from `from` (a line start) to `end`, in bytes readable from
    // `begin`; without a thread, does nothing.
    void Start(const char* begin, const char* from, const char* end) {
        Stop();
        begin_ = begin;
        from_ = from;
        try {
            worker_ = std::thread([this, from, end] { Run(from, end); });
        } catch (...) {
            from_ = nullptr;  // no second thread: the reader parses everything itself
        }
    }

    // The parsed values of the line that begins at p, and where the next line begins;
    // null when that line was not parsed ahead.
    const char* Take(const char* p, double (&v)[4]) {
        if (from_ == nullptr || p < from_) return nullptr;
        Wait();
        while (at_ < lines_.size() && lines_[at_].start < p) ++at_;
        if (at_ == lines_.size() || lines_[at_].start != p) return nullptr;
        const Line& l = lines_[at_++];
        std::copy(l.v, l.v + 4, v);
        return l.next;
    }

    // Done with the piece, whose bytes are about to be replaced.
    void Stop() {
        Wait();
        from_ = nullptr;
        lines_.clear();
        at_ = 0;
    }

private:
    struct Line {
        const char* start;
        const char* next;
        double v[4];
    };

    void Run(const char* p, const char* end) {
        try {
            lines_.reserve(platform::LineCountEstimate(p, end));
            while (p < end) {
                Line l{p, nullptr, {}};
                l.next = ParsePlainSegment(begin_, p, end, l.v);
                if (l.next != nullptr) {
                    lines_.push_back(l);
                    p = l.next;
                } else {
                    p = platform::NextLineStart(p, end);
                }
            }
        } catch (...) {
            lines_.clear();  // out of memory: the reader parses these lines itself
        }
    }

    void Wait() {
        if (worker_.joinable()) worker_.join();
    }

    const char* begin_ = nullptr;
    const char* from_ = nullptr;
    std::thread worker_;
    std::vector<Line> lines_;
    size_t at_ = 0;
};

// The share of a piece's lines that the reader parses itself: it also stores every
// entity, while the second thread only parses.
constexpr double kOwnShare = 0.4;

// Every line of one piece, in order.
void ReadPiece(TJGdata& d, const platform::TextPiece& piece, SegmentsAhead& ahead, bool aheadWanted,
               std::u16string& widened) {
    platform::TextLineCursor cursor(piece);
    if (const char *p, *end; aheadWanted && cursor.Raw(p, end)) {
        const char* const split = p + static_cast<size_t>(static_cast<double>(end - p) * kOwnShare);
        ahead.Start(piece.begin, platform::NextLineStart(split, end), end);
    }
    for (;;) {
        const char* p;
        const char* end;
        if (cursor.Raw(p, end)) {
            double v[4];
            const char* next = ahead.Take(p, v);
            if (next == nullptr) next = ParsePlainSegment(piece.begin, p, end, v);
            if (next != nullptr) {
                jwwread::ReadFourNumbers(d, v[0], v[1], v[2], v[3]);
                cursor.Skip(next);
                continue;
            }
        }
        std::string_view ascii;
        std::u16string_view wide;
        switch (cursor.Next(ascii, wide)) {
            case platform::TextLineCursor::Kind::End: ahead.Stop(); return;
            case platform::TextLineCursor::Kind::Ascii:
                widened.assign(ascii.begin(), ascii.end());
                d.ReadTempLine(widened);
                break;
            case platform::TextLineCursor::Kind::Wide: d.ReadTempLine(wide); break;
        }
    }
}

}  // namespace

bool TJGdata::OpenTempFile(const std::u16string& fn) {
    try {
        return ReadTempFile(fn);
    } catch (const std::bad_alloc&) {
        // A file too large for memory is one that cannot be read: the document goes
        // back to its defaults instead of ending the program.
        DataFree();
        DataInit();
        return false;
    }
}

bool TJGdata::ReadTempFile(const std::u16string& fn) {
    return jwwread::ReadTempFile(*this, fn, jwwread::PieceSizes{});
}

bool jwwread::ReadTempFile(TJGdata& d, const std::u16string& fn, const PieceSizes& sizes) {
    d.MojiCode = false;
    if (!MyFunc::IsFile(fn)) return false;
    platform::TextPieceReader file(sizes.pieceBytes);
    if (!file.Open(fn)) return false;
    d.MojiCode = file.Encoding() == platform::TextEncoding::Utf8Bom;
    // Room for one entity per line: most lines are line segments, and arrays reserved at
    // once spare the copies of growing ones (the lengths still grow by 1000).
    const size_t lines = file.LineEstimate();
    d.EntNo.reserve(d.EntNo.size() + lines);
    d.EntLine.reserve(d.EntLine.size() + lines);

    const bool twoCores = std::thread::hardware_concurrency() > 1;
    SegmentsAhead ahead;
    std::u16string widened;
    platform::TextPiece piece;
    while (file.Next(piece))
        ReadPiece(d, piece, ahead, twoCores && static_cast<size_t>(piece.end - piece.begin) >= sizes.aheadMinBytes,
                  widened);
    if (!file.Failed()) return true;
    d.DataFree();
    d.DataInit();
    return false;
}

void TJGdata::ReadTempLine(std::u16string_view line) {
    jwwread::TokenLine tl;
    jwwread::Tokenize(line, tl);
    if (tl.n == 1 && tl.len[0] == 0) return;  // empty, or blanks only
    if (!jwwread::ReadSettingLine(*this, tl)) jwwread::ReadEntityLine(*this, tl);
}

namespace jwwread {

namespace {

using std::u16string_view;

// Characters that neither separate nor change the mode in plain mode.
bool IsPlainWordChar(char16_t c) {
    return c > u' ' && c != u'"' && c != u'=';
}

constexpr uint64_t kOnes16 = 0x0001000100010001ull;
constexpr uint64_t kHigh16 = 0x8000800080008000ull;

// High bit of each 16-bit lane of `w` that is below `n` (n <= 0x8000). Lanes above the
// first flagged one may be flagged wrongly; the first one never is.
uint64_t LanesBelow(uint64_t w, uint64_t n) {
    return (w - kOnes16 * n) & ~w & kHigh16;
}

// Where the plain-mode word that goes on at `j` ends; four units per step.
size_t PlainWordEnd(const char16_t* s, size_t j, size_t n) {
    while (n - j >= 4) {
        uint64_t w;
        std::memcpy(&w, s + j, 8);
        const uint64_t stop = LanesBelow(w, 0x21) | LanesBelow(w ^ (kOnes16 * u'"'), 1) |
                              LanesBelow(w ^ (kOnes16 * u'='), 1);
        if (stop != 0) {
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(stop)
                                                                        : std::countl_zero(stop);
            return j + static_cast<size_t>(bit / 16);
        }
        j += 4;
    }
    while (j < n && IsPlainWordChar(s[j])) ++j;
    return j;
}

class Tokenizer {
public:
    Tokenizer(u16string_view line, TokenLine& tl) : s_(line.data()), size_(line.size()), tl_(tl) {
        tl_.own.clear();
        tl_.ptr[0] = s_;
        tl_.len[0] = 0;
    }

    void Run() {
        size_t i = 0;
        while (i < size_ && !full_) {
            const char16_t c = s_[i];
            if (literal_) {
                if (c < u' ') {
                    ++i;  // control characters, tabs included, are dropped
                    continue;
                }
                size_t j = i + 1;
                while (j < size_ && s_[j] >= u' ') ++j;
                Append(i, j);
                i = j;
            } else if (IsPlainWordChar(c)) {
                const size_t j = PlainWordEnd(s_, i + 1, size_);
                Append(i, j);
                i = j;
            } else if (c == u' ' || c == u'\t') {
                Separate();
                ++i;
            } else if (c == u'"') {
                literal_ = true;  // the quote itself is dropped
                ++i;
            } else if (c == u'=') {
                Append(i, i + 1);
                literal_ = true;
                ++i;
            } else {
                ++i;  // other control characters are dropped
            }
        }
        tl_.n = cur_ + 1;
    }

private:
    void Separate() {
        if (tl_.len[cur_] == 0) return;  // runs of blanks count once
        if (cur_ == TokenLine::kSlots - 1) {
            full_ = true;  // no slot is left: the rest of the line is dropped
            return;
        }
        ++cur_;
        tl_.ptr[cur_] = s_;
        tl_.len[cur_] = 0;
        own_ = false;
    }

    // Adds the characters [i, j) of the line to the current slot.
    void Append(size_t i, size_t j) {
        size_t& len = tl_.len[cur_];
        if (len == 0) {
            tl_.ptr[cur_] = s_ + i;
            len = j - i;
            own_ = false;
            return;
        }
        if (!own_) {
            if (tl_.ptr[cur_] + len == s_ + i) {
                len += j - i;
                return;
            }
            // A dropped character lies inside this token: continue it in `own`.
            if (tl_.own.capacity() < size_) tl_.own.reserve(size_);
            const size_t at = tl_.own.size();
            tl_.own.append(tl_.ptr[cur_], len);
            tl_.ptr[cur_] = tl_.own.data() + at;
            own_ = true;
        }
        tl_.own.append(s_ + i, j - i);
        len += j - i;
    }

    const char16_t* s_;
    size_t size_;
    TokenLine& tl_;
    int32_t cur_ = 0;
    bool literal_ = false;
    bool own_ = false;  // the current slot lives in tl_.own
    bool full_ = false;
};

// Most lines hold blanks and plain words only (numbers, keywords): their tokens are
// spans of the line, found without the Tokenizer's modes. False, with the line left to
// the Tokenizer, at a tab, quote, "=" or control character or past the last slot.
bool TokenizePlain(u16string_view line, TokenLine& tl) {
    const char16_t* const s = line.data();
    const size_t n = line.size();
    int32_t cur = 0;
    tl.ptr[0] = s;
    tl.len[0] = 0;
    for (size_t i = 0; i < n;) {
        if (s[i] == u' ') {
            if (tl.len[cur] != 0) {
                if (cur == TokenLine::kSlots - 1) return false;
                ++cur;
                tl.ptr[cur] = s;
                tl.len[cur] = 0;
            }
            ++i;
            continue;
        }
        const size_t j = PlainWordEnd(s, i, n);
        if (j == i) return false;
        tl.ptr[cur] = s + i;  // a word starts a slot: it follows a blank or begins the line
        tl.len[cur] = j - i;
        i = j;
    }
    tl.own.clear();
    tl.n = cur + 1;
    return true;
}

bool StartsWith(u16string_view t, u16string_view key) {
    return t.substr(0, key.size()) == key;
}

// t without its first k characters.
u16string_view Rest(u16string_view t, size_t k) {
    return k < t.size() ? t.substr(k) : u16string_view();
}

// The layer group or layer of "lg"/"ly": one hexadecimal digit right after the keyword.
int32_t LayerDigit(u16string_view t0) {
    if (t0.size() < 3) return 0;
    const char16_t hex[2] = {u'$', t0[2]};
    const int32_t v = MyFunc::StrToInt0(u16string_view(hex, 2));
    return (v >= 0 && v <= 15) ? v : 0;
}

// Index of the working layer in the 256-entry layer tables, or -1 when the working
// state was set out of range by a user of the document.
int32_t WorkingLayerIndex(const TJGdata& d) {
    if (d.w_LGrp < 0 || d.w_LGrp > 15 || d.w_Lay < 0 || d.w_Lay > 15) return -1;
    return d.w_LGrp * 16 + d.w_Lay;
}

// "lgn"/"lyn": the rest of the keyword token and every further token, joined by one blank.
std::u16string LayerName(const TokenLine& tl) {
    std::u16string name(Rest(tl.t(0), 3));
    for (int32_t k = 1; k < tl.n; ++k) {
        name += u' ';
        name += tl.t(k);
    }
    return name;
}

// The end of a number inside t0: where the latest of `suffixes` (in their order) begins.
size_t SuffixStart(u16string_view t0, std::initializer_list<u16string_view> suffixes, int32_t& which) {
    size_t end = u16string_view::npos;
    which = 0;
    int32_t k = 0;
    for (u16string_view suf : suffixes) {
        ++k;
        const size_t p = t0.find(suf);
        if (p != u16string_view::npos) {
            end = p;
            which = k;
        }
    }
    return end;
}

bool HeaderLine(TJGdata& d, const TokenLine& tl) {
    const u16string_view t0 = tl.t(0);
    const int32_t n = tl.n;
    if (t0 == u"hk" && n >= 2) {
        d.Jikukaku = Num(tl, 1);
    } else if (t0 == u"hs" && n >= 17) {
        for (int32_t g = 0; g < 16; ++g) d.LGrpScale[static_cast<size_t>(g)] = Num(tl, g + 1);
    } else if (t0 == u"hzs" && n >= 3) {
        d.ZumenXsize = Num(tl, 1);
        d.ZumenYsize = Num(tl, 2);
    } else if (t0 == u"hcw" && n >= 11) {
        for (int32_t k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].mw = Num(tl, k);
    } else if (t0 == u"hch" && n >= 11) {
        for (int32_t k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].mh = Num(tl, k);
    } else if (t0 == u"hcd" && n >= 11) {
        for (int32_t k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].md = Num(tl, k);
    } else if (t0 == u"hcc" && n >= 11) {
        for (int32_t k = 1; k <= 10; ++k) d.Mojisyu[static_cast<size_t>(k)].col = Int(tl, k);
    } else if (t0 == u"hn" && n >= 5) {
        d.AreaX1 = Num(tl, 1);
        d.AreaY1 = Num(tl, 2);
        d.AreaX2 = Num(tl, 3);
        d.AreaY2 = Num(tl, 4);
    } else if (t0 == u"hrgb" && n >= 9) {
        // The document holds 356 values; any further ones are ignored.
        for (int32_t k = 1; k < n && k <= 356; ++k) d.RGB[static_cast<size_t>(k)] = Int(tl, k);
    } else if (StartsWith(t0, u"hp") && n >= 3) {
        int32_t sta;
        const size_t end = SuffixStart(t0, {u"-", u"ln", u"ci", u"ch"}, sta);
        const u16string_view digits = end == u16string_view::npos ? Rest(t0, 2) : t0.substr(2, end - 2);
        const int32_t no = MyFunc::StrToInt0(digits);
        if (no >= 1 && no <= 99) {
            d.IPoints[static_cast<size_t>(no)] = TJwwIndPoint{true, Num(tl, 1), Num(tl, 2), sta};
            ++d.IPointN;
        }
    } else if (StartsWith(t0, u"hhp")) {
        int32_t which;
        const size_t end = SuffixStart(t0, {u"ln", u"ci", u"ch"}, which);
        d.w_IPNo = MyFunc::StrToInt0(end == u16string_view::npos ? Rest(t0, 3) : t0.substr(3, end - 3));
    } else {
        return false;
    }
    return true;
}

// The first line of a setting (its change flag still set) gives the host's current
// value; every line gives the working one.
void Take(bool& first, int32_t& current, int32_t& working, int32_t v) {
    if (first) {
        current = v;
        first = false;
    }
    working = v;
}

bool LayerLine(TJGdata& d, const TokenLine& tl) {
    const u16string_view t0 = tl.t(0);
    const int32_t n = tl.n;
    if (StartsWith(t0, u"lgn")) {
        if (d.w_LGrp >= 0 && d.w_LGrp <= 15) d.LGrpName[static_cast<size_t>(d.w_LGrp)] = LayerName(tl);
        return true;
    }
    if (StartsWith(t0, u"lyn")) {
        const int32_t at = WorkingLayerIndex(d);
        if (at >= 0) d.LayName[static_cast<size_t>(at)] = LayerName(tl);
        return true;
    }
    if (StartsWith(t0, u"lg")) {
        const int32_t v = LayerDigit(t0);
        Take(d.w_FlgLGrp, d.CurLGrp, d.w_LGrp, v);
        if (n >= 2) d.LGrpStat[static_cast<size_t>(v)] = Int(tl, 1);  // LayerDigit: 0..15
    } else if (StartsWith(t0, u"ly")) {
        Take(d.w_FlgLay, d.CurLay, d.w_Lay, LayerDigit(t0));
        const int32_t at = WorkingLayerIndex(d);
        if (n >= 2 && at >= 0) d.LayStat[static_cast<size_t>(at)] = Int(tl, 1);
    } else if (StartsWith(t0, u"lc")) {
        const int32_t v = MyFunc::StrToInt0(Rest(t0, 2));
        Take(d.w_FlgCol, d.CurCol, d.w_Col, v);
        if (v == 10 && n >= 2) d.w_SlCol = Int(tl, 1);
    } else if (StartsWith(t0, u"lt")) {
        Take(d.w_FlgLtp, d.CurLtp, d.w_Ltp, MyFunc::StrToInt0(Rest(t0, 2)));
    } else if (StartsWith(t0, u"lw")) {
        Take(d.w_FlgWid, d.CurWid, d.w_Wid, MyFunc::StrToInt0(Rest(t0, 2)));
        d.WidF = true;
    } else {
        return false;
    }
    d.w_CrvFl = false;
    return true;
}

// The width, height, spacing and colour of a free text style, tokens 1 to 4.
void TakeSizes(const TokenLine& tl, double& w, double& h, double& spacing, int32_t& col) {
    w = Num(tl, 1);
    h = Num(tl, 2);
    spacing = Num(tl, 3);
    col = Int(tl, 4);
}

bool TextStyleLine(TJGdata& d, const TokenLine& tl) {
    const u16string_view t0 = tl.t(0);
    const int32_t n = tl.n;
    if (StartsWith(t0, u"cn$")) {
        const u16string_view font = Rest(t0, 3);
        if (d.CurFont.empty()) d.CurFont = font;
        d.w_Font = font;
    } else if (StartsWith(t0, u"cn")) {
        const int32_t v = MyFunc::StrToInt0(Rest(t0, 2));
        const bool first = d.w_FlgMjs;
        Take(d.w_FlgMjs, d.CurMjs, d.w_Mjs, v);
        // The free style carries its sizes and colour on the line.
        if (v == 0 && n >= 5) {
            if (first) TakeSizes(tl, d.CurMjsW, d.CurMjsH, d.CurMjsD, d.CurMjsC);
            TakeSizes(tl, d.w_MjsW, d.w_MjsH, d.w_MjsD, d.w_MjsC);
        }
    } else if (StartsWith(t0, u"cc")) {
        d.w_Mbs = jwwrules::TextCc(t0.size() > 2 ? MyFunc::StrToInt0(t0.substr(2, 1)) : 0);
    } else {
        return false;
    }
    d.w_CrvFl = false;
    return true;
}

bool PointOrCurveLine(TJGdata& d, u16string_view t0) {
    if (StartsWith(t0, u"pn")) {
        d.w_PtCol = MyFunc::StrToInt0(Rest(t0, 2));
        d.w_CrvFl = false;
    } else if (t0 == u"pl") {
        ++d.w_CrvNo;
        d.w_CrvFl = true;
        d.w_DimFl = false;
    } else {
        return false;
    }
    return true;
}

bool AttrBitLine(TJGdata& d, u16string_view t0) {
    static constexpr std::array<u16string_view, 5> keys{u"z1", u"z2", u"z3", u"z4", u"z5"};
    for (size_t k = 0; k < keys.size(); ++k) {
        if (t0 == keys[k]) {
            d.w_Attr |= 1 << k;
            return true;
        }
    }
    return false;
}

}  // namespace

void Tokenize(u16string_view line, TokenLine& tl) {
    if (!TokenizePlain(line, tl)) Tokenizer(line, tl).Run();
}

void TokenizeGeneral(u16string_view line, TokenLine& tl) {
    Tokenizer(line, tl).Run();
}

bool ReadSettingLine(TJGdata& d, const TokenLine& tl) {
    const u16string_view t0 = tl.t(0);
    // An "=" in t0 switched to literal mode, so t0 holds the rest of the line, blanks
    // included, and is the only token: lines of several tokens need no search.
    if (tl.n == 1 && t0.find(u"file=") != u16string_view::npos) {
        d.ZumenFile = Rest(t0, 5);
        return true;
    }
    if (t0.empty()) return false;
    // Keywords with different first letters never compete, so grouping by the first
    // letter keeps the table's order.
    switch (t0[0]) {
        case u'h': return HeaderLine(d, tl);
        case u'b':
            if (t0 != u"bz") return false;
            d.Zusun = true;
            return true;
        case u'l': return LayerLine(d, tl);
        case u'c': return TextStyleLine(d, tl);
        case u'z': return AttrBitLine(d, t0);
        case u'p': return PointOrCurveLine(d, t0);
        case u'm':
            if (t0 != u"msg") return false;
            d.w_DimFl = true;
            d.w_CrvFl = false;
            return true;
        case u'#':
            if (t0 != u"#") return false;
            d.w_CrvFl = false;
            d.w_DimFl = false;
            return true;
        default: return false;
    }
}

}  // namespace jwwread
