// Win32 half of loading text files: reading a file with ReadFile, and the ANSI code
// page decoded by MultiByteToWideChar(CP_ACP) without the strict flag, so every byte
// sequence decodes and unmappable bytes become the code page's default character.
// ASCII runs are widened here; only the other runs go to the conversion.
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/Platform_internal.h"
#include "platform/TextFile.h"
#include "platform/TextLoad_internal.h"

namespace platform {

namespace {

// MultiByteToWideChar and ReadFile take lengths that fit in an int or a DWORD.
constexpr size_t kChunk = size_t{1} << 30;

// The lead bytes of the ANSI code page, which take the byte after them (none in a
// single-byte code page).
class LeadBytes {
public:
    LeadBytes() {
        CPINFO info{};
        if (!::GetCPInfo(CP_ACP, &info)) return;
        for (int k = 0; k + 1 < MAX_LEADBYTES && (info.LeadByte[k] || info.LeadByte[k + 1]); k += 2)
            for (int b = info.LeadByte[k]; b <= info.LeadByte[k + 1]; ++b) lead_[b] = true;
    }
    bool operator()(unsigned char b) const { return lead_[b]; }

private:
    bool lead_[256] = {};
};

}  // namespace

std::u16string DecodeAnsi(std::string_view bytes) {
    static const LeadBytes isLead;  // the code page is the system's for the whole run
    const auto convert = [](const unsigned char* p, size_t n, char16_t* o) {
        const int r = ::MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(p), static_cast<int>(n),
                                            reinterpret_cast<wchar_t*>(o), static_cast<int>(n));
        return r > 0 ? o + r : o;
    };
    return detail::DecodeAnsiRuns(bytes, isLead, convert, kChunk);
}

namespace detail {

FileReader::~FileReader() {
    if (handle_ != -1) ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool FileReader::Open(std::u16string_view path) {
    NativePath wide;
    if (handle_ != -1 || !ToNativePath(path, wide)) return false;
    const HANDLE h = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    handle_ = reinterpret_cast<intptr_t>(h);
    // Only files on disk: a pipe or a device could never end.
    if (::GetFileType(h) != FILE_TYPE_DISK) return false;
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(h, &size) || size.QuadPart < 0) return false;
    size_ = static_cast<uint64_t>(size.QuadPart);
    return true;
}

bool FileReader::ReadAt(uint64_t offset, char* p, size_t n, size_t& got) {
    got = 0;
    if (handle_ == -1) return false;
    while (got < n) {
        const size_t want = n - got;
        const uint64_t at = offset + got;
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD r = 0;
        if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), p + got,
                        want > kChunk ? static_cast<DWORD>(kChunk) : static_cast<DWORD>(want), &r, &where)) {
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            return false;
        }
        if (r == 0) break;  // the end of the file (it may have shrunk since it was opened)
        got += r;
    }
    return true;
}

}  // namespace detail

}  // namespace platform
