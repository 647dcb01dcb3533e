// The operating-system half of loading text files: reading a file's bytes. The
// decoding and the line splitting live in TextLoad_common.cpp; the ANSI code page
// decoder (DecodeAnsi) is declared in TextFile.h and defined per platform.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform::detail {

// Reads the whole regular file `path` into `bytes`. False when it cannot be opened or
// read (missing, a folder or device, denied, locked, a NUL in the name, out of memory).
bool ReadFileBytes(std::u16string_view path, std::string& bytes);

// End of the run of bytes below 0x80 that starts at `i`; eight bytes per step. Those
// bytes are ASCII in every ANSI code page, so the decoders widen them without the OS.
inline size_t AsciiRunEnd(const unsigned char* p, size_t i, size_t n) {
    while (n - i >= 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080ull) break;
        i += 8;
    }
    while (i < n && p[i] < 0x80) ++i;
    return i;
}

}  // namespace platform::detail
