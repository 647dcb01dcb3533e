// The few operating-system services the portable core needs. One implementation
// for Win32 (Platform_win.cpp), one for POSIX (Platform_posix.cpp).
#pragma once

#include <string>
#include <string_view>

#include "util/Utf8.h"

namespace platform {

// True when a file (not a folder) of that name exists; links count when their target does.
bool FileExists(std::u16string_view path);
// Deletes a file; false on any failure. Never throws.
bool DeleteFileAt(std::u16string_view path);
// Full path of the running executable.
std::u16string ExecutablePath();
// True for a character that ends the folder part of a path: backslash, "/" and ":" on
// Windows, "/" elsewhere; and the separator the system puts before a file name.
bool IsPathDelimiter(char16_t c);
char16_t PathSeparator();
// Asynchronous state of the Escape key now. Never down on POSIX.
bool EscapeKeyDown();

// UTF-16 <-> UTF-8 for console output and the like (lone surrogates become U+FFFD);
// the codec is util/Utf8.h. File calls name files through detail::ToNativePath.
using utf8::FromUtf8;
using utf8::ToUtf8;

}  // namespace platform
