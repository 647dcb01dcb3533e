// Win32 half of loading text files: reading a file with ReadFile, and the ANSI code
// page decoded by MultiByteToWideChar(CP_ACP) without the strict flag, so every byte
// sequence decodes and unmappable bytes become the code page's default character.
#include <windows.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/TextFile.h"
#include "platform/TextLoad_internal.h"

namespace platform {

namespace {

// MultiByteToWideChar takes an int length: feed it pieces no longer than this.
constexpr size_t kChunk = size_t{1} << 30;

// Where the next piece ends: after the last line feed before the limit, since a line
// feed is never the second byte of a double-byte character.
size_t ChunkEnd(std::string_view bytes, size_t start) {
    if (bytes.size() - start <= kChunk) return bytes.size();
    const size_t lf = bytes.rfind('\n', start + kChunk - 1);
    return (lf != std::string_view::npos && lf >= start) ? lf + 1 : start + kChunk;
}

class FileHandle {
public:
    explicit FileHandle(HANDLE h) : h_(h) {}
    ~FileHandle() {
        if (h_ != INVALID_HANDLE_VALUE) ::CloseHandle(h_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    HANDLE get() const { return h_; }

private:
    HANDLE h_;
};

}  // namespace

std::u16string DecodeAnsi(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0');
    size_t written = 0;
    for (size_t start = 0; start < bytes.size();) {
        const size_t end = ChunkEnd(bytes, start);
        const int r = ::MultiByteToWideChar(CP_ACP, 0, bytes.data() + start, static_cast<int>(end - start),
                                            reinterpret_cast<wchar_t*>(out.data() + written),
                                            static_cast<int>(out.size() - written > kChunk ? kChunk
                                                                                           : out.size() - written));
        if (r > 0) written += static_cast<size_t>(r);
        start = end;
    }
    out.resize(written);
    return out;
}

namespace detail {

bool ReadFileBytes(std::u16string_view path, std::string& bytes) {
    bytes.clear();
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos) return false;
    const std::wstring wide(path.begin(), path.end());
    FileHandle f(::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (f.get() == INVALID_HANDLE_VALUE) return false;
    // Only files on disk: a pipe or a device could never end.
    if (::GetFileType(f.get()) != FILE_TYPE_DISK) return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(f.get(), &size) || size.QuadPart < 0) return false;
    if (static_cast<uint64_t>(size.QuadPart) > std::numeric_limits<size_t>::max() / 4) return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t got = 0;
    while (got < bytes.size()) {
        const size_t want = bytes.size() - got;
        DWORD r = 0;
        if (!::ReadFile(f.get(), bytes.data() + got, want > kChunk ? static_cast<DWORD>(kChunk) : static_cast<DWORD>(want),
                        &r, nullptr)) {
            bytes.clear();
            return false;
        }
        if (r == 0) break;  // the file shrank while we read it
        got += r;
    }
    bytes.resize(got);
    return true;
}

}  // namespace detail

}  // namespace platform
