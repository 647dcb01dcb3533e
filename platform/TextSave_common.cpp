// Saving text the way the host reads it: CR LF after every line, UTF-8 with a
// byte-order mark or the ANSI code page, written in a few large pieces so that a
// million lines cost a few writes; and WTF-8, the compact form of the answer's lines.
#include <cstdint>
#include <functional>
#include <new>

#include "platform/TextFile.h"
#include "platform/TextSave_internal.h"

namespace platform {

namespace detail {

namespace {

// Appends the leading ASCII run of `s` byte for byte and returns its length.
size_t AppendAsciiRun(std::string& out, std::u16string_view s) {
    size_t n = 0;
    while (n < s.size() && s[n] < 0x80) ++n;
    if (n == 0) return 0;
    const size_t base = out.size();
    out.resize(base + n);
    char* p = out.data() + base;
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<char>(s[i]);
    return n;
}

}  // namespace

void AnsiEncoder::Append(std::string& out, std::u16string_view text) {
    while (!text.empty()) {
        text.remove_prefix(AppendAsciiRun(out, text));
        size_t j = 0;
        while (j < text.size() && text[j] >= 0x80) ++j;
        if (j == 0) continue;
        AppendNonAscii(out, text.substr(0, j));
        text.remove_prefix(j);
    }
}

// A lone surrogate cannot be written in UTF-8; it becomes U+FFFD.
void AppendUtf8(std::string& out, std::u16string_view s) {
    const size_t n = s.size();
    for (size_t i = AppendAsciiRun(out, s); i < n; ++i) {
        uint32_t c = s[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00u);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        }
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

}  // namespace detail

namespace {

std::string BuildBytes(const std::vector<std::u16string>& lines, bool utf8Bom) {
    size_t units = 0;
    for (const auto& l : lines) units += l.size() + 2;
    std::string out;
    out.reserve(units + 3);
    if (utf8Bom) {
        out.append("\xEF\xBB\xBF");
        for (const auto& l : lines) {
            detail::AppendUtf8(out, l);
            out.append("\r\n");
        }
    } else {
        detail::AnsiEncoder enc;
        for (const auto& l : lines) {
            enc.Append(out, l);
            out.append("\r\n");
        }
    }
    return out;
}

bool HasNul(std::u16string_view path) {
    return path.find(u'\0') != std::u16string_view::npos;
}

// Every save goes through here: the file is replaced in one step or, when that fails,
// removed, because the host must not take the selection it wrote for our answer, and
// the settings must fall back to their defaults rather than be read damaged.
bool SaveOrRemove(std::u16string_view path, const std::function<bool(const detail::ByteSink&)>& produce) {
    // A NUL would cut the name short and let us write some other file.
    if (path.empty() || HasNul(path)) return false;
    if (detail::ReplaceFileWith(path, produce)) return true;
    detail::RemoveFileQuietly(path);
    return false;
}

bool IsAscii(std::string_view bytes) {
    unsigned char any = 0;
    for (char c : bytes) any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// A lone surrogate cannot be written in UTF-8: from WTF-8, its three bytes (ED A0..BF
// xx) become those of U+FFFD; everything else is UTF-8 already.
void AppendUtf8FromWtf8(std::string& out, std::string_view bytes) {
    size_t from = 0;
    for (size_t i = 0; i + 2 < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) == 0xED && static_cast<unsigned char>(bytes[i + 1]) >= 0xA0) {
            out.append(bytes.substr(from, i - from));
            out.append("\xEF\xBF\xBD");
            i += 2;
            from = i + 1;
        }
    }
    out.append(bytes.substr(from));
}

}  // namespace

bool SaveTextLines(std::u16string_view path, const std::vector<std::u16string>& lines, bool utf8Bom) {
    return SaveOrRemove(path, [&](const detail::ByteSink& sink) { return sink(BuildBytes(lines, utf8Bom)); });
}

bool SaveWtf8Text(std::u16string_view path, const std::function<bool(const TextPieceSink&)>& produce, bool utf8Bom) {
    return SaveOrRemove(path, [&](const detail::ByteSink& sink) {
        if (utf8Bom && !sink("\xEF\xBB\xBF")) return false;
        detail::AnsiEncoder enc;
        std::string converted;
        return produce([&](std::string_view piece) {
            // Most pieces are plain ASCII, the same bytes in both encodings.
            if (IsAscii(piece)) return sink(piece);
            converted.clear();
            if (utf8Bom)
                AppendUtf8FromWtf8(converted, piece);
            else
                enc.Append(converted, DecodeWtf8(piece));
            return sink(converted);
        });
    });
}

size_t EncodeWtf8(std::u16string_view text, char* out) {
    char* p = out;
    const size_t n = text.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = text[i];
        if (c < 0x80) {
            *p++ = static_cast<char>(c);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00u);
            ++i;
            *p++ = static_cast<char>(0xF0 | (c >> 18));
            *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        } else if (c >= 0x800) {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
        } else {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return static_cast<size_t>(p - out);
}

// Reads back what EncodeWtf8 wrote: the lead byte gives the length.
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
        if (c >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

std::string EncodeAnsi(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    detail::AnsiEncoder enc;
    enc.Append(out, text);
    return out;
}

}  // namespace platform
