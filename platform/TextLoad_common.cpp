// Loading text files as lists of lines: byte-order-mark detection, strict UTF-8 and
// UTF-16 decoding, and the split into lines at CR LF, LF or a lone CR. The whole
// file becomes one UTF-16 buffer; lines are spans into it, so a million lines cost
// one allocation for the text and one array of spans.
#include <algorithm>
#include <cstdint>
#include <cstring>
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

void SplitLines(TextLines& t) {
    const char16_t* s = t.text.data();
    const size_t n = t.text.size();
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

size_t LineCountEstimate(const char* const body, const char* const end) {
    // Lines in three samples (start, middle, end), scaled to the whole. A host file is
    // much the same throughout; counting all of it would cost a pass of its own.
    constexpr size_t kSample = 64 * 1024;
    const size_t n = static_cast<size_t>(end - body);
    if (n == 0) return 0;
    size_t sampled = 0;
    size_t ends = 0;
    const size_t step = n > 3 * kSample ? (n - kSample) / 2 : n;
    for (size_t at = 0; at < n; at += step) {
        const char* const p = body + at;
        const char* const stop = body + std::min(n, at + kSample);
        for (const char* q = p; q < stop; q = NextLineStart(q, stop)) ++ends;
        sampled += static_cast<size_t>(stop - p);
    }
    const double perByte = static_cast<double>(ends) / static_cast<double>(sampled);
    return static_cast<size_t>(perByte * static_cast<double>(n) * 1.05) + 16;
}

const char* NextLineStart(const char* p, const char* end) {
    const auto* const s = reinterpret_cast<const unsigned char*>(p);
    const size_t n = static_cast<size_t>(end - p);
    size_t e = FindByteBreak(s, 0, n);
    if (e < n) e += (s[e] == '\r' && e + 1 < n && s[e + 1] == '\n') ? 2 : 1;
    return p + e;
}

TextLineCursor::TextLineCursor(const TextBytes& t)
    : pos_(t.bytes.data() + t.body),
      end_(t.bytes.data() + t.bytes.size()),
      pending_(IsUtf16(t.encoding) ? &t.wide : &decoded_),
      encoding_(t.encoding) {}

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

}  // namespace platform
