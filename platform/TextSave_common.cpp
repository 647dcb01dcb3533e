// Saving text the way the host reads it: CR LF after every line, UTF-8 with a
// byte-order mark or the ANSI code page, written in a few large pieces so that a
// million lines cost a few writes.
#include <cstdint>
#include <functional>
#include <new>

#include "platform/TextFile.h"
#include "platform/TextSave_internal.h"
#include "util/Utf8.h"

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
            utf8::AppendUtf8(out, l);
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

// Every save goes through here: the file is replaced in one step or, when that fails,
// removed, because the host must not take the selection it wrote for our answer, and
// the settings must fall back to their defaults rather than be read damaged.
bool SaveOrRemove(std::u16string_view path, const std::function<bool(const detail::ByteSink&)>& produce) {
    if (detail::ReplaceFileWith(path, produce)) return true;
    detail::RemoveFileQuietly(path);
    return false;
}

bool IsAscii(std::string_view bytes) {
    unsigned char any = 0;
    for (char c : bytes) any |= static_cast<unsigned char>(c);
    return any < 0x80;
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
                utf8::AppendUtf8FromWtf8(converted, piece);
            else
                enc.Append(converted, DecodeWtf8(piece));
            return sink(converted);
        });
    });
}

std::string EncodeAnsi(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    detail::AnsiEncoder enc;
    enc.Append(out, text);
    return out;
}

}  // namespace platform
