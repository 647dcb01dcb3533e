// What the two platforms' halves of loading text files share: reading a file's bytes
// (defined per platform) and the walk of the ANSI code page decoders (DecodeAnsi,
// declared in TextFile.h and defined per platform). The decoding of the byte-order
// marks and the line splitting live in TextLoad_common.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform::detail {

// A regular file open for reading at any offset (defined per platform).
class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // False when `path` cannot be opened (missing, denied, locked, a NUL in the name)
    // or is no regular file: a folder fails, and a pipe or device could never end.
    bool Open(std::u16string_view path);
    // The size when it was opened; the file may still grow or shrink.
    uint64_t Size() const { return size_; }
    // Reads n bytes at `offset`, fewer only at the end of the file (`got`). False on a
    // read error.
    bool ReadAt(uint64_t offset, char* p, size_t n, size_t& got);

private:
    intptr_t handle_ = -1;  // a descriptor or a HANDLE; -1 for none on both
    uint64_t size_ = 0;
};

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

// The ANSI decoders' common walk. Runs of ASCII bytes are widened here; every other
// run (bytes of 0x80 or more, each lead byte with the byte after it, since a trail byte
// may look like ASCII: so a run ends between characters of the whole text) of at most
// `maxRun` bytes goes to `convert(p, n, o)`, which writes at most one unit per byte at o
// and gives the end of what it wrote.
template <class IsLead, class Convert>
std::u16string DecodeAnsiRuns(std::string_view bytes, const IsLead& isLead, Convert&& convert,
                              size_t maxRun = SIZE_MAX) {
    std::u16string out(bytes.size(), u'\0');
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    char16_t* o = out.data();
    size_t i = 0;
    while (i < n) {
        const size_t asciiEnd = AsciiRunEnd(p, i, n);
        for (size_t k = i; k < asciiEnd; ++k) *o++ = p[k];
        i = asciiEnd;
        if (i == n) break;
        size_t j = i;
        while (j < n && p[j] >= 0x80 && j - i < maxRun) j += isLead(p[j]) ? 2u : 1u;
        if (j > n) j = n;
        o = convert(p + i, j - i, o);
        i = j;
    }
    out.resize(static_cast<size_t>(o - out.data()));
    return out;
}

}  // namespace platform::detail
