// The UTF-8 / WTF-8 codec: one encoder for both forms (they differ only in what a
// lone surrogate becomes), a strict UTF-8 decoder for bytes from outside and a plain
// WTF-8 decoder for bytes the encoder wrote.
#include "util/Utf8.h"

#include <cstdint>

namespace utf8 {

namespace {

bool IsHigh(uint32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(uint32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Each unit, or surrogate pair, as its code point; a lone surrogate as itself (WTF-8)
// or as U+FFFD (UTF-8). At most 3 bytes per unit.
template <bool Wtf8>
char* Encode(std::u16string_view s, char* p) {
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = s[i];
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
            continue;
        }
        if (IsHigh(c) && i + 1 < n && IsLow(s[i + 1])) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
            ++i;
        } else if (!Wtf8 && (IsHigh(c) || IsLow(c))) {
            c = 0xFFFD;
        }
        if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
        } else if (c < 0x10000) {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        } else {
            *p++ = static_cast<char>(0xF0 | (c >> 18));
            *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        }
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return p;
}

void PushUnits(std::u16string& out, char32_t c) {
    if (c >= 0x10000) {
        out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(c));
    }
}

}  // namespace

bool IsWellFormed(std::u16string_view s) {
    for (size_t i = 0; i < s.size(); ++i) {
        if (IsHigh(s[i]) && i + 1 < s.size() && IsLow(s[i + 1]))
            ++i;
        else if (IsHigh(s[i]) || IsLow(s[i]))
            return false;
    }
    return true;
}

void AppendUtf8(std::string& out, std::u16string_view s) {
    const size_t base = out.size();
    out.resize(base + 3 * s.size());
    out.resize(static_cast<size_t>(Encode<false>(s, out.data() + base) - out.data()));
}

std::string ToUtf8(std::u16string_view s) {
    std::string out;
    AppendUtf8(out, s);
    return out;
}

std::u16string FromUtf8(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    const size_t n = s.size();
    size_t i = 0;
    auto byteAt = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    while (i < n) {
        const unsigned b0 = byteAt(i);
        if (b0 < 0x80) {
            out.push_back(static_cast<char16_t>(b0));
            ++i;
            continue;
        }
        size_t len = 0;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        char32_t c = 0;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
            c = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            c = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;  // no overlong forms
            if (b0 == 0xED) hi = 0x9F;  // no surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            c = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
        }
        size_t k = 1;
        if (len != 0) {
            for (; k < len && i + k < n; ++k) {
                const unsigned b = byteAt(i + k);
                if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) break;
                c = (c << 6) | (b & 0x3F);
            }
        }
        if (len == 0 || k < len) {
            out.push_back(u'\uFFFD');
            i += k;
            continue;
        }
        PushUnits(out, c);
        i += len;
    }
    return out;
}

size_t EncodeWtf8(std::u16string_view text, char* out) {
    return static_cast<size_t>(Encode<true>(text, out) - out);
}

// The lead byte gives the length: the bytes are the encoder's own.
std::u16string DecodeWtf8(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const uint32_t b0 = *p;
        const size_t len = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
        if (static_cast<size_t>(end - p) < len) break;
        uint32_t c = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
        for (size_t k = 1; k < len; ++k) c = (c << 6) | (p[k] & 0x3F);
        p += len;
        PushUnits(out, c);
    }
    return out;
}

void AppendUtf8FromWtf8(std::string& out, std::string_view bytes) {
    size_t from = 0;
    for (size_t i = 0; i + 2 < bytes.size(); ++i) {
        // ED A0..BF: a surrogate, which in WTF-8 stands alone.
        if (static_cast<unsigned char>(bytes[i]) == 0xED && static_cast<unsigned char>(bytes[i + 1]) >= 0xA0) {
            out.append(bytes.substr(from, i - from));
            out.append("\xEF\xBF\xBD");
            i += 2;
            from = i + 1;
        }
    }
    out.append(bytes.substr(from));
}

}  // namespace utf8
