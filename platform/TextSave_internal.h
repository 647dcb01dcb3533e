// The operating-system half of saving text files: the ANSI code page encoder and the
// one-step replacement of a file. TextSave_common.cpp builds the bytes; the _posix
// and _win files supply these pieces.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

// Encodes UTF-16 into the ANSI code page; what the code page cannot hold becomes its
// default character. One encoder serves a whole file, so any setup is paid once, and
// only when the text is not plain ASCII.
class AnsiEncoder {
public:
    AnsiEncoder();
    ~AnsiEncoder();
    AnsiEncoder(const AnsiEncoder&) = delete;
    AnsiEncoder& operator=(const AnsiEncoder&) = delete;

    // ASCII is the same byte in every ANSI code page, so only other runs reach the OS.
    void Append(std::string& out, std::u16string_view text);

private:
    void AppendNonAscii(std::string& out, std::u16string_view run);
    void* handle_ = nullptr;  // the OS converter, opened at the first non-ASCII run
    bool opened_ = false;
};

// UTF-16 to UTF-8, appended; a lone surrogate becomes U+FFFD.
void AppendUtf8(std::string& out, std::u16string_view s);

// Writes `bytes` to a new file beside `path` and moves it over `path` in one step.
// On failure the new file is removed and false returned; `path` is left to the caller.
bool ReplaceFileWithBytes(std::u16string_view path, std::string_view bytes);

// Deletes `path`, ignoring every failure.
void RemoveFileQuietly(std::u16string_view path);

}  // namespace platform::detail
