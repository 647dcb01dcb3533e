// Win32 half of loading text files: reading a file with ReadFile, and the ANSI code
// page decoded by MultiByteToWideChar(CP_ACP) without the strict flag, so every byte
// sequence decodes and unmappable bytes become the code page's default character.
// ASCII runs are widened here; only the other runs go to the conversion.
#include <windows.h>

#include <cstdint>
#include <limits>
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
    static const LeadBytes isLead;  // the code page is the system's for the whole run
    const auto convert = [](const unsigned char* p, size_t n, char16_t* o) {
        const int r = ::MultiByteToWideChar(CP_ACP, 0, reinterpret_cast<const char*>(p), static_cast<int>(n),
                                            reinterpret_cast<wchar_t*>(o), static_cast<int>(n));
        return r > 0 ? o + r : o;
    };
    return detail::DecodeAnsiRuns(bytes, isLead, convert, kChunk);
}

namespace detail {

bool ReadFileBytes(std::u16string_view path, std::string& bytes) {
    bytes.clear();
    NativePath wide;
    if (!ToNativePath(path, wide)) return false;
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
