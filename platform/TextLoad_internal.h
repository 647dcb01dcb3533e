// The operating-system half of loading text files: reading a file's bytes. The
// decoding and the line splitting live in TextLoad_common.cpp; the ANSI code page
// decoder (DecodeAnsi) is declared in TextFile.h and defined per platform.
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

// Reads the whole regular file `path` into `bytes`. False when it cannot be opened or
// read (missing, a folder or device, denied, locked, a NUL in the name, out of memory).
bool ReadFileBytes(std::u16string_view path, std::string& bytes);

}  // namespace platform::detail
