// POSIX half of the platform services: the native form of a path (UTF-8, refusing what
// UTF-8 cannot hold), file tests through stat(2), deletion through
// unlink(2), the executable's path from /proc, an Escape key that is never down, and
// the C library's handling of large blocks.
#include <sys/stat.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <string>

#include "platform/Platform.h"
#include "platform/Platform_internal.h"
#include "util/Utf8.h"

namespace platform {

namespace {

#ifdef __GLIBC__
// glibc raises its threshold for taking large blocks straight from the system each time
// such a block is freed (up to 32 MB); the large arrays then land on the heap, where the
// freed ones stay resident beside the next phase's. A fixed threshold keeps every large
// block a mapping of its own, returned when freed, as the Windows heap does; the price is
// that a large block taken after another was freed faults its pages in afresh. Measured
// at a million segments: glibc's own policy has 9 to 14% fewer faults but 1 to 8 MB more
// peak, a fixed 2 to 32 MB threshold with no trimming (and one arena) 4 to 36% fewer
// faults but up to 20 MB more peak. So the run reuses its large blocks by hand instead
// (the replay's pair chunks become the point list's, and those the command buffer's).
const bool kLargeBlocksMapped = mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1;
#endif

}  // namespace

namespace detail {

bool ToNativePath(std::u16string_view path, NativePath& out) {
    if (path.empty() || path.find(u'\0') != std::u16string_view::npos || !utf8::IsWellFormed(path)) return false;
    out = utf8::ToUtf8(path);
    return true;
}

}  // namespace detail

bool FileExists(std::u16string_view path) {
    detail::NativePath name;
    if (!detail::ToNativePath(path, name)) return false;
    struct stat st {};
    // stat follows links, so a link counts exactly when its target is a file.
    return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsPathDelimiter(char16_t c) {
    return c == u'/';
}

char16_t PathSeparator() {
    return u'/';
}

bool DeleteFileAt(std::u16string_view path) {
    detail::NativePath name;
    if (!detail::ToNativePath(path, name)) return false;
    return ::unlink(name.c_str()) == 0;
}

std::u16string ExecutablePath() {
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return {};
        if (static_cast<size_t>(n) < buf.size()) {
            buf.resize(static_cast<size_t>(n));
            return FromUtf8(buf);
        }
        buf.resize(buf.size() * 2);  // possibly cut off: try a larger buffer
    }
}

namespace detail {

bool NativeEscapeKeyDown() {
    return false;
}

}  // namespace detail

}  // namespace platform
