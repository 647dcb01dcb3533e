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
// sequence are faults. `out` gets at most one unit per byte.
bool DecodeUtf8(std::string_view in, std::u16string& out) {
    out.resize(in.size());
    char16_t* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const auto* const end = p + in.size();
    while (p < end) {
        while (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            if (w & kHighBits8) break;
            for (int k = 0; k < 8; ++k) o[k] = p[k];
            o += 8;
            p += 8;
        }
        if (p == end) break;
        const unsigned c = *p;
        if (c < 0x80) {
            *o++ = static_cast<char16_t>(c);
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
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *o++ = static_cast<char16_t>(cp);
        }
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return true;
}

// UTF-16 in either byte order; an odd byte count or an unpaired surrogate is a fault.
bool DecodeUtf16(std::string_view in, bool bigEndian, std::u16string& out) {
    if (in.size() % 2 != 0) return false;
    const size_t n = in.size() / 2;
    out.resize(n);
    const auto* p = reinterpret_cast<const unsigned char*>(in.data());
    const int hi = bigEndian ? 0 : 1;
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

bool Decode(std::string_view b, TextLines& out) {
    if (StartsWith(b, "\xEF\xBB\xBF")) {
        out.encoding = TextEncoding::Utf8Bom;
        return DecodeUtf8(b.substr(3), out.text);
    }
    if (StartsWith(b, "\xFF\xFE")) {
        out.encoding = TextEncoding::Utf16LE;
        return DecodeUtf16(b.substr(2), false, out.text);
    }
    if (StartsWith(b, "\xFE\xFF")) {
        out.encoding = TextEncoding::Utf16BE;
        return DecodeUtf16(b.substr(2), true, out.text);
    }
    out.encoding = TextEncoding::Ansi;
    out.text = DecodeAnsi(b);
    return true;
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

}  // namespace platform
