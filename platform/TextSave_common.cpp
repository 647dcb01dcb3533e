// Saving a list of lines the way the host reads them: CR LF after every line, UTF-8
// with a byte-order mark or the ANSI code page, assembled in one buffer and written
// in one operation so that a million lines cost one write.
#include <cstdint>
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

}  // namespace

bool SaveTextLines(std::u16string_view path, const std::vector<std::u16string>& lines, bool utf8Bom) {
    // A NUL would cut the name short and let us write some other file.
    if (path.empty() || HasNul(path)) return false;
    try {
        const std::string bytes = BuildBytes(lines, utf8Bom);
        if (detail::ReplaceFileWithBytes(path, bytes)) return true;
    } catch (...) {
        // Out of memory while building the text: handled like a failed write.
    }
    // The host must not take the selection it wrote for our answer.
    detail::RemoveFileQuietly(path);
    return false;
}

std::string EncodeAnsi(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    detail::AnsiEncoder enc;
    enc.Append(out, text);
    return out;
}

}  // namespace platform
