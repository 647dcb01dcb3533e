// Loading text files as lists of lines: byte-order-mark detection, strict UTF-8 and
// UTF-16 decoding, and the split into lines at CR LF, LF or a lone CR. The whole
// file becomes one UTF-16 buffer; lines are spans into it, so a million lines cost
// one allocation for the text and one array of spans.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "platform/TextFile.h"
#include "platform/TextLoad_internal.h"

namespace platform {

namespace {

constexpr uint64_t kHighBits8 = 0x8080808080808080ull;
constexpr uint64_t kOnes16 = 0x0001000100010001ull;
constexpr uint64_t kHighBits16 = 0x8000800080008000ull;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Strict UTF-8: overlong forms, encoded surrogates, values above U+10FFFF and a cut
// sequence are faults. With `o` null the bytes are only checked; otherwise `o` gets at
// most one unit per byte and the end of what was written comes back in `o`.
bool ScanUtf8(std::string_view in, char16_t*& o) {
    const bool write = o != nullptr;
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* const end = p + in.size();
    while (p < end) {
        while (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            if (w & kHighBits8) break;
            if (write) {
                for (int k = 0; k < 8; ++k) o[k] = p[k];
                o += 8;
            }
            p += 8;
        }
        if (p == end) break;
        const unsigned c = *p;
        if (c < 0x80) {
            if (write) *o++ = static_cast<char16_t>(c);
            ++p;
            continue;
        }
        int extra;
        uint32_t cp;
        uint32_t least;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, cp = c & 0x1F, least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, cp = c & 0x0F, least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, cp = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (end - p <= extra) return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned t = p[k];
            if ((t & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
        if (!write) continue;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
    }
    return true;
}

bool DecodeUtf8(std::string_view in, std::u16string& out) {
    out.resize(in.size());
    char16_t* o = out.data();  // never null, so ScanUtf8 writes
    if (!ScanUtf8(in, o)) return false;
    out.resize(static_cast<size_t>(o - out.data()));
    return true;
}

bool ValidUtf8(std::string_view in) {
    char16_t* none = nullptr;
    return ScanUtf8(in, none);
}

// UTF-16 in either byte order; an odd byte count or an unpaired surrogate is a fault.
bool DecodeUtf16(std::string_view in, bool bigEndian, std::u16string& out) {
    if (in.size() % 2 != 0) return false;
    const size_t n = in.size() / 2;
    out.resize(n);
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const size_t hi = bigEndian ? 0 : 1;
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<char16_t>((p[2 * i + hi] << 8) | p[2 * i + (1 - hi)]);
    for (size_t i = 0; i < n; ++i) {
        if (IsHighSurrogate(out[i])) {
            if (i + 1 < n && IsLowSurrogate(out[i + 1])) {
                ++i;
                continue;
            }
            return false;
        }
        if (IsLowSurrogate(out[i])) return false;
    }
    return true;
}

// High bit of each 16-bit lane of `w` that holds a control character below CR (and
// perhaps of lanes above the first such one).
uint64_t BelowCr(uint64_t w) {
    return (w - kOnes16 * 0x0E) & ~w & kHighBits16;
}

// Index of the next CR or LF at or after `i`, or `n`. Eight units per step while none
// of them is a control character below CR; such a step is then looked at unit by unit.
size_t FindLineBreak(const char16_t* s, size_t i, size_t n) {
    while (i < n) {
        while (n - i >= 8) {
            uint64_t a, b;
            std::memcpy(&a, s + i, 8);
            std::memcpy(&b, s + i + 4, 8);
            if ((BelowCr(a) | BelowCr(b)) != 0) break;
            i += 8;
        }
        for (const size_t stop = std::min(n, i + 8); i < stop; ++i)
            if (s[i] == u'\n' || s[i] == u'\r') return i;
    }
    return n;
}

// The lines of the first n units of t.text (all of it by default).
void SplitLines(TextLines& t, size_t n = SIZE_MAX) {
    const char16_t* s = t.text.data();
    n = std::min(n, t.text.size());
    t.lines.clear();
    // Host lines are rarely shorter than this: one allocation serves almost every file.
    t.lines.reserve(n / 24 + 1);
    size_t start = 0;
    for (;;) {
        size_t i = FindLineBreak(s, start, n);
        if (i == n) break;
        t.lines.push_back({start, i - start});
        i += (s[i] == u'\r' && i + 1 < n && s[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
    // A last line without a line end still counts.
    if (start < n) t.lines.push_back({start, n - start});
}

bool StartsWith(std::string_view b, std::string_view bom) {
    return b.size() >= bom.size() && b.compare(0, bom.size(), bom) == 0;
}

// The encoding that the byte-order mark names, and the mark's length.
TextEncoding Detect(std::string_view b, size_t& body) {
    body = 0;
    if (StartsWith(b, "\xEF\xBB\xBF")) {
        body = 3;
        return TextEncoding::Utf8Bom;
    }
    if (StartsWith(b, "\xFF\xFE")) {
        body = 2;
        return TextEncoding::Utf16LE;
    }
    if (StartsWith(b, "\xFE\xFF")) {
        body = 2;
        return TextEncoding::Utf16BE;
    }
    return TextEncoding::Ansi;
}

bool Decode(std::string_view b, TextLines& out) {
    size_t body;
    out.encoding = Detect(b, body);
    b.remove_prefix(body);
    switch (out.encoding) {
        case TextEncoding::Utf8Bom: return DecodeUtf8(b, out.text);
        case TextEncoding::Utf16LE: return DecodeUtf16(b, false, out.text);
        case TextEncoding::Utf16BE: return DecodeUtf16(b, true, out.text);
        case TextEncoding::Ansi: break;
    }
    out.text = DecodeAnsi(b);
    return true;
}

bool IsUtf16(TextEncoding e) {
    return e == TextEncoding::Utf16LE || e == TextEncoding::Utf16BE;
}

// Index of the next CR or LF byte at or after `i`, or `n`; eight bytes per step while
// none of them is a control character below CR.
size_t FindByteBreak(const unsigned char* s, size_t i, size_t n) {
    while (i < n) {
        while (n - i >= 8) {
            uint64_t w;
            std::memcpy(&w, s + i, 8);
            if (((w - 0x0E0E0E0E0E0E0E0Eull) & ~w & kHighBits8) != 0) break;
            i += 8;
        }
        for (const size_t stop = std::min(n, i + 8); i < stop; ++i)
            if (s[i] == '\n' || s[i] == '\r') return i;
    }
    return n;
}

bool IsBreak(unsigned char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

namespace detail {

bool ReadFileBytes(std::u16string_view path, std::string& bytes) {
    bytes.clear();
    FileReader f;
    // Beyond a quarter of the address space the bytes could never be held beside the text.
    if (!f.Open(path) || f.Size() > std::numeric_limits<size_t>::max() / 4) return false;
    bytes.resize(static_cast<size_t>(f.Size()));
    size_t got;
    if (!f.ReadAt(0, bytes.data(), bytes.size(), got)) {
        bytes.clear();
        return false;
    }
    bytes.resize(got);
    return true;
}

}  // namespace detail

bool LoadTextLines(std::u16string_view path, TextLines& out) {
    out = TextLines{};
    try {
        bool ok;
        {
            std::string bytes;
            ok = detail::ReadFileBytes(path, bytes) && Decode(bytes, out);
        }  // the raw bytes go before the line table is built
        if (ok) {
            SplitLines(out);
            return true;
        }
    } catch (const std::bad_alloc&) {
        // A file too large for memory cannot be loaded, like any other unreadable file.
    }
    out = TextLines{};
    return false;
}

bool LoadTextBytes(std::u16string_view path, TextBytes& out) {
    out = TextBytes{};
    try {
        if (detail::ReadFileBytes(path, out.bytes)) {
            const std::string_view b = out.bytes;
            out.encoding = Detect(b, out.body);
            bool ok = true;
            if (out.encoding == TextEncoding::Utf8Bom) {
                ok = ValidUtf8(b.substr(out.body));
            } else if (IsUtf16(out.encoding)) {
                ok = Decode(b, out.wide);
                std::string().swap(out.bytes);
                out.body = 0;
                if (ok) SplitLines(out.wide);
            }
            if (ok) return true;
        }
    } catch (const std::bad_alloc&) {
        // As in LoadTextLines: too large for memory is unreadable.
    }
    out = TextBytes{};
    return false;
}

size_t LineCountEstimate(const TextBytes& t) {
    if (IsUtf16(t.encoding)) return t.wide.Count();
    return LineCountEstimate(t.bytes.data() + t.body, t.bytes.data() + t.bytes.size());
}

namespace {

// Lines in three samples of n bytes (start, middle, end; `sample(at, len)` gives the
// bytes there), scaled to the whole. A host file is much the same throughout; counting
// all of it would cost a pass of its own.
template <class Sample>
size_t EstimateLines(size_t n, const Sample& sample) {
    constexpr size_t kSample = 64 * 1024;
    if (n == 0) return 0;
    size_t sampled = 0;
    size_t ends = 0;
    const size_t step = n > 3 * kSample ? (n - kSample) / 2 : n;
    for (size_t at = 0; at < n; at += step) {
        const std::string_view b = sample(at, std::min(n, at + kSample) - at);
        const char* const stop = b.data() + b.size();
        for (const char* q = b.data(); q < stop; q = NextLineStart(q, stop)) ++ends;
        sampled += b.size();
    }
    if (sampled == 0) return 0;  // a file that shrank since it was opened
    const double perByte = static_cast<double>(ends) / static_cast<double>(sampled);
    return static_cast<size_t>(perByte * static_cast<double>(n) * 1.05) + 16;
}

}  // namespace

size_t LineCountEstimate(const char* const body, const char* const end) {
    return EstimateLines(static_cast<size_t>(end - body),
                         [body](size_t at, size_t len) { return std::string_view(body + at, len); });
}

const char* NextLineStart(const char* p, const char* end) {
    const auto* const s = reinterpret_cast<const unsigned char*>(p);
    const size_t n = static_cast<size_t>(end - p);
    size_t e = FindByteBreak(s, 0, n);
    if (e < n) e += (s[e] == '\r' && e + 1 < n && s[e + 1] == '\n') ? 2 : 1;
    return p + e;
}

TextLineCursor::TextLineCursor(const TextBytes& t)
    : TextLineCursor(TextPiece{t.bytes.data() + t.body, t.bytes.data() + t.bytes.size(), t.encoding, &t.wide}) {}

TextLineCursor::TextLineCursor(const TextPiece& piece)
    : pos_(piece.begin),
      end_(piece.end),
      pending_(IsUtf16(piece.encoding) && piece.wide != nullptr ? piece.wide : &decoded_),
      encoding_(piece.encoding) {}

TextLineCursor::Kind TextLineCursor::Next(std::string_view& ascii, std::u16string_view& wide) {
    if (pendingAt_ < pending_->Count()) {
        wide = pending_->Line(pendingAt_++);
        return Kind::Wide;
    }
    if (pos_ == end_) return Kind::End;
    const auto* const s = reinterpret_cast<const unsigned char*>(pos_);
    const size_t n = static_cast<size_t>(end_ - pos_);
    size_t e = FindByteBreak(s, 0, n);
    const bool isAscii = detail::AsciiRunEnd(s, 0, e) == e;
    if (isAscii) {
        ascii = std::string_view(pos_, e);
    } else {
        // A byte of 0x80 or more right before a line end may take that line end into a
        // character, and a line end right before another may then pair with it: the text
        // decoded here reaches to a line end after an ASCII byte that is no line end.
        while (e < n && (s[e - 1] >= 0x80 || IsBreak(s[e - 1]))) e = FindByteBreak(s, e + 1, n);
        const std::string_view run(pos_, e);
        decoded_.lines.clear();
        pendingAt_ = 0;
        if (encoding_ == TextEncoding::Utf8Bom) {
            DecodeUtf8(run, decoded_.text);  // checked when loaded, so it cannot fail
        } else {
            decoded_.text = DecodeAnsi(run);
        }
        SplitLines(decoded_);
    }
    // The line end after an ASCII byte stands for itself.
    pos_ = NextLineStart(pos_ + e, end_);
    return isAscii ? Kind::Ascii : Next(ascii, wide);
}

namespace {

// Where a piece of bytes may end: after the last line end in [from, n) that follows an
// ASCII byte that is no line end (no lead byte or sequence can take it, and the cursor
// stops a decoded run there), after its LF when a CR has one; 0 when there is none yet.
// A CR at n - 1 cannot be decided before the next byte is read.
size_t ByteCut(const unsigned char* s, size_t from, size_t n) {
    for (size_t e = n; e-- > std::max<size_t>(from, 1);) {
        if (!IsBreak(s[e]) || s[e - 1] >= 0x80 || IsBreak(s[e - 1])) continue;
        if (s[e] == '\n') return e + 1;
        if (e + 1 < n) return e + 1 + (s[e + 1] == '\n' ? 1 : 0);
    }
    return 0;
}

// The same in UTF-16 units, where every CR or LF is a line end.
size_t WideCut(const char16_t* s, size_t from, size_t n) {
    for (size_t e = n; e-- > from;) {
        if (s[e] == u'\n') return e + 1;
        if (s[e] == u'\r' && e + 1 < n) return e + 1 + (s[e + 1] == u'\n' ? 1 : 0);
    }
    return 0;
}

// Where UTF-8 bytes may be cut for checking: before the last byte that begins a
// character among the final four (a sequence is at most four bytes), or n.
size_t Utf8Cut(const unsigned char* s, size_t n) {
    for (size_t k = n; k-- > (n > 4 ? n - 4 : 0);)
        if ((s[k] & 0xC0) != 0x80) return k;
    return n;
}

char16_t Unit(const unsigned char* p, bool bigEndian) {
    return static_cast<char16_t>(bigEndian ? (p[0] << 8) | p[1] : p[0] | (p[1] << 8));
}

}  // namespace

struct TextPieceReader::State {
    detail::FileReader file;
    size_t piece;
    TextEncoding encoding = TextEncoding::Ansi;
    uint64_t body = 0;
    uint64_t offset = 0;  // the next byte to read
    bool eof = false;
    bool failed = false;
    size_t lines = 0;
    std::string buf;  // bytes read and not yet given out: [given, have)
    size_t have = 0;
    size_t given = 0;
    TextLines wide;  // UTF-16: the units decoded and not yet given out, after [0, given)

    // Reads on after the `kept` bytes or units already held: up to a piece in all, so
    // that the buffers keep their size, or a whole piece more when they are half full
    // (a line longer than that). False on a read error.
    bool Read(size_t kept, size_t unitBytes, size_t& got) {
        const size_t keptBytes = kept * unitBytes;
        const size_t want = keptBytes < piece / 2 ? (piece - keptBytes) / unitBytes * unitBytes : piece;
        if (buf.size() < have + want) buf.resize(have + want);
        if (!file.ReadAt(offset, buf.data() + have, want, got)) return false;
        offset += got;
        eof = got < want;
        return true;
    }
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(buf.data()); }

    bool Open(std::u16string_view path);
    bool CheckUtf8();
    bool CheckUtf16();
    bool NextBytes(TextPiece& out);
    bool NextWide(TextPiece& out);
};

// The first pass over a UTF-8 file: every piece checked, a character cut at a piece's
// end carried into the next.
bool TextPieceReader::State::CheckUtf8() {
    for (;;) {
        size_t got;
        if (!Read(have, 1, got)) return false;
        have += got;
        const size_t cut = eof ? have : Utf8Cut(Bytes(), have);
        if (!ValidUtf8(std::string_view(buf.data(), cut))) return false;
        std::memmove(buf.data(), buf.data() + cut, have - cut);
        have -= cut;
        if (eof) return true;
    }
}

// The first pass over a UTF-16 file (pieces of whole units): an odd byte count or an
// unpaired surrogate fails it, as decoding it whole does; the lines are counted as
// SplitLines counts them.
bool TextPieceReader::State::CheckUtf16() {
    const bool big = encoding == TextEncoding::Utf16BE;
    bool high = false;     // the unit before was a high surrogate
    bool afterCr = false;  // ... or a CR
    bool open = false;     // a line has begun and not ended
    size_t count = 0;
    for (;;) {
        size_t got;
        if (!Read(0, 2, got)) return false;
        if (got % 2 != 0) return false;
        for (size_t i = 0; i < got; i += 2) {
            const char16_t c = Unit(Bytes() + i, big);
            if (high != IsLowSurrogate(c)) return false;
            high = IsHighSurrogate(c);
            if (c == u'\n' || c == u'\r') {
                if (c == u'\r' || !afterCr) ++count;
                open = false;
            } else {
                open = true;
            }
            afterCr = c == u'\r';
        }
        if (eof) {
            lines = count + (open ? 1 : 0);
            return !high;
        }
    }
}

bool TextPieceReader::State::Open(std::u16string_view path) {
    char head[3];
    size_t got;
    if (!file.Open(path) || !file.ReadAt(0, head, sizeof head, got)) return false;
    size_t mark;
    encoding = Detect(std::string_view(head, got), mark);
    body = offset = mark;
    // A file smaller than a piece needs no buffer of a whole piece: one read takes it all
    // and sees its end (fresh memory per read costs more than the read of a small file).
    const uint64_t rest = file.Size() > body ? file.Size() - body : 0;
    if (rest + 2 < piece) piece = static_cast<size_t>(rest) + 2;
    if (IsUtf16(encoding)) {
        piece = std::max<size_t>(piece & ~size_t{1}, 2);  // whole units in every piece
        if (!CheckUtf16()) return false;
    } else {
        if (encoding == TextEncoding::Utf8Bom && !CheckUtf8()) return false;
        // Sampled from the file as LineCountEstimate samples a loaded one.
        const uint64_t size = file.Size() > body ? file.Size() - body : 0;
        std::string sample;
        lines = EstimateLines(static_cast<size_t>(std::min<uint64_t>(size, SIZE_MAX)),
                              [this, &sample](size_t at, size_t len) {
                                  sample.resize(len);
                                  size_t n = 0;
                                  if (!file.ReadAt(body + at, sample.data(), len, n)) n = 0;
                                  return std::string_view(sample.data(), n);
                              });
    }
    offset = body;  // the pieces begin again after the mark
    eof = false;
    have = 0;
    return true;
}

bool TextPieceReader::State::NextBytes(TextPiece& out) {
    std::memmove(buf.data(), buf.data() + given, have - given);
    have -= given;
    given = 0;
    size_t cut = 0;
    while (cut == 0) {
        if (eof) {
            if (have == 0) return false;
            cut = have;
            break;
        }
        size_t got;
        if (!Read(have, 1, got)) {
            failed = true;
            return false;
        }
        const size_t from = have == 0 ? 0 : have - 1;  // a CR at the end may now be decided
        have += got;
        cut = ByteCut(Bytes(), from, have);
    }
    given = cut;
    out = TextPiece{buf.data(), buf.data() + cut, encoding, nullptr};
    return true;
}

bool TextPieceReader::State::NextWide(TextPiece& out) {
    std::u16string& units = wide.text;
    units.erase(0, given);
    given = 0;
    size_t cut = 0;
    while (cut == 0) {
        if (eof) {
            if (units.empty()) return false;
            cut = units.size();
            break;
        }
        size_t got;
        if (!Read(units.size(), 2, got) || got % 2 != 0) {  // an odd count: the file changed after its check
            failed = true;
            return false;
        }
        const size_t from = units.empty() ? 0 : units.size() - 1;
        const size_t at = units.size();
        units.resize(at + got / 2);
        const bool big = encoding == TextEncoding::Utf16BE;
        for (size_t i = 0; i < got / 2; ++i) units[at + i] = Unit(Bytes() + 2 * i, big);
        cut = WideCut(units.data(), from, units.size());
    }
    SplitLines(wide, cut);
    given = cut;
    out = TextPiece{nullptr, nullptr, encoding, &wide};
    return true;
}

TextPieceReader::TextPieceReader(size_t pieceBytes) : s_(std::make_unique<State>()) {
    s_->piece = std::max<size_t>(pieceBytes, 1);
}

TextPieceReader::~TextPieceReader() = default;

bool TextPieceReader::Open(std::u16string_view path) {
    const size_t piece = s_->piece;
    s_ = std::make_unique<State>();
    s_->piece = piece;
    if (s_->Open(path)) return true;
    s_ = std::make_unique<State>();  // nothing of the file is left
    s_->piece = piece;
    return false;
}

TextEncoding TextPieceReader::Encoding() const {
    return s_->encoding;
}

size_t TextPieceReader::LineEstimate() const {
    return s_->lines;
}

bool TextPieceReader::Next(TextPiece& piece) {
    if (s_->failed) return false;
    return IsUtf16(s_->encoding) ? s_->NextWide(piece) : s_->NextBytes(piece);
}

bool TextPieceReader::Failed() const {
    return s_->failed;
}

}  // namespace platform
