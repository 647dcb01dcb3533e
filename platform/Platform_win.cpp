// Win32 half of the platform services: the native form of a path, file attributes,
// deletion, the module's path and the asynchronous state of the Escape key.
#include <windows.h>

#include <string>

#include "platform/Platform.h"
#include "platform/Platform_internal.h"

namespace platform {

namespace detail {

bool ToNativePath(std::u16string_view path, NativePath& out) {
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos) return false;
    out.assign(path.begin(), path.end());
    return true;
}

}  // namespace detail

bool FileExists(std::u16string_view path) {
    detail::NativePath name;
    if (!detail::ToNativePath(path, name)) return false;
    const DWORD attr = ::GetFileAttributesW(name.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES) return false;
    if (!(attr & FILE_ATTRIBUTE_REPARSE_POINT)) return !(attr & FILE_ATTRIBUTE_DIRECTORY);
    // A link: its own attributes say nothing about the target, so open through it.
    HANDLE h = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = ::GetFileInformationByHandle(h, &info) != 0;
    ::CloseHandle(h);
    return ok && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsPathDelimiter(char16_t c) {
    return c == u'\\' || c == u'/' || c == u':';
}

char16_t PathSeparator() {
    return u'\\';
}

bool DeleteFileAt(std::u16string_view path) {
    detail::NativePath name;
    if (!detail::ToNativePath(path, name)) return false;
    return ::DeleteFileW(name.c_str()) != 0;
}

std::u16string ExecutablePath() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) return std::u16string(buf.data(), buf.data() + n);
        buf.resize(buf.size() * 2);  // cut off: try a larger buffer
    }
}

namespace detail {

bool NativeEscapeKeyDown() {
    // The high bit is the key's state now; the low bit (pressed since last asked) is ignored.
    return (::GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
}

}  // namespace detail

}  // namespace platform
