// Win32 half of saving text files: the ANSI code page through WideCharToMultiByte
// (CP_ACP, the code page's own default character), and the replacement of a file by
// MoveFileExW from a sibling file.
#include <windows.h>

#include <string>

#include "platform/Platform_internal.h"
#include "platform/TextSave_internal.h"

namespace platform::detail {

namespace {

// Writes every byte or fails: WriteFile counts in a DWORD, so each call takes at most 2^30 bytes,
// and a short write just advances p. A failed call or zero bytes written returns false, so the
// loop cannot spin; an empty view returns true with no call.
bool WriteAll(HANDLE h, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!::WriteFile(h, p, chunk, &written, nullptr) || written == 0) return false;
        p += written;
        left -= written;
    }
    return true;
}

}  // namespace

AnsiEncoder::AnsiEncoder() = default;
AnsiEncoder::~AnsiEncoder() = default;

void AnsiEncoder::AppendNonAscii(std::string& out, std::u16string_view run) {
    const auto* src = reinterpret_cast<const wchar_t*>(run.data());
    const int len = static_cast<int>(run.size());
    // Two passes, and this one only measures. An empty run or a failed measure appends one '?' per
    // UTF-16 unit, which for an empty run is nothing.
    const int need = ::WideCharToMultiByte(CP_ACP, 0, src, len, nullptr, 0, nullptr, nullptr);
    if (need <= 0) {
        out.append(run.size(), '?');
        return;
    }
    const size_t base = out.size();
    out.resize(base + static_cast<size_t>(need));
    const int got = ::WideCharToMultiByte(CP_ACP, 0, src, len, out.data() + base, need, nullptr, nullptr);
    // Trims to what the second pass wrote; if that pass failed, out ends as it was before the
    // call.
    out.resize(base + static_cast<size_t>(got > 0 ? got : 0));
}

bool ReplaceFileWith(std::u16string_view path, const std::function<bool(const ByteSink&)>& produce) {
    NativePath target;
    if (!ToNativePath(path, target)) return false;
    static unsigned counter = 0;
    std::wstring temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    // Up to 100 fresh names; only a name that is already taken moves on to the next one, and any
    // other error gives up at once.
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = target + L".rq62-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) +
               L".tmp";
        h = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = false;
    try {
        ok = produce([h](std::string_view bytes) { return WriteAll(h, bytes); });
    } catch (...) {
        // Out of memory while converting: the new file goes, as on a failed write.
    }
    if (!::CloseHandle(h)) ok = false;
    // The target changes only here; on any failure the sibling file is deleted and the target
    // stays as it was.
    if (ok && ::MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    ::DeleteFileW(temp.c_str());
    return false;
}

void RemoveFileQuietly(std::u16string_view path) {
    if (NativePath name; ToNativePath(path, name)) ::DeleteFileW(name.c_str());
}

}  // namespace platform::detail
