// The operating-system half of saving text files: the ANSI code page encoder and the
// one-step replacement of a file. TextSave_common.cpp builds the bytes; the _posix
// and _win files supply these pieces.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "util/Utf8.h"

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

// UTF-16 to UTF-8, appended (util/Utf8.h); a lone surrogate becomes U+FFFD.
using utf8::AppendUtf8;

// Takes the next bytes of the new file; false when they could not be written.
using ByteSink = std::function<bool(std::string_view)>;

// Writes what `produce` hands to its sink into a new file beside `path` and moves it
// over `path` in one step. On failure (of the file or of `produce`, or a path that
// names no file) the new file is removed and false returned; `path` is left to the caller.
bool ReplaceFileWith(std::u16string_view path, const std::function<bool(const ByteSink&)>& produce);

// Deletes `path`, ignoring every failure (a path that names no file deletes nothing).
void RemoveFileQuietly(std::u16string_view path);

}  // namespace platform::detail
