// Text files as lists of lines, as the host and the settings file use them.
// Loading detects a byte-order mark (UTF-8, UTF-16 LE/BE) and otherwise decodes the
// ANSI code page (Win32: CP_ACP; POSIX: CP932). Saving writes CR LF after every
// line, in UTF-8 with a BOM or in the ANSI code page, through a temporary file in
// the same folder that replaces the target in one step.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class TextEncoding { Ansi, Utf8Bom, Utf16LE, Utf16BE };

// The decoded text of a whole file and where each line lies in it (line ends removed).
struct TextLines {
    std::u16string text;
    struct Span { size_t pos; size_t len; };
    std::vector<Span> lines;
    TextEncoding encoding = TextEncoding::Ansi;

    size_t Count() const { return lines.size(); }
    std::u16string_view Line(size_t i) const { return {text.data() + lines[i].pos, lines[i].len}; }
};

// False when the file cannot be read or its bytes are invalid in the encoding its BOM names;
// `out` is then empty.
bool LoadTextLines(std::u16string_view path, TextLines& out);

// Encodes `lines` (CR LF after each) and replaces `path` with them in one step.
// On failure the temporary file is removed, an existing `path` is deleted, and false is returned.
bool SaveTextLines(std::u16string_view path, const std::vector<std::u16string>& lines, bool utf8Bom);

// The ANSI code page conversions on their own (unmappable characters become the code page's default).
std::u16string DecodeAnsi(std::string_view bytes);
std::string EncodeAnsi(std::u16string_view text);

}  // namespace platform
