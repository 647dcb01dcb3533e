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
// The run's phases free large blocks that later phases need again (the read's, the
// search's, the replay's). glibc's own policy maps blocks above a threshold that rises
// as they are freed, and returns the heap's free top: a block taken after another was
// freed faults its pages in afresh, about 1.5 to 2 minor faults per page of the peak.
// Here blocks up to 16 MB come from one heap (one arena: the search's workers free what
// the calling thread takes next) that is never trimmed, so freed pages are taken again
// without a fault. Measured at a million segments on the six job_bench shapes, with the
// search that keeps no copy of the segments: at most one fault per peak page, for 3 to
// 10 MB more peak than mapping every block above 256 KB (which cost 1.2 to 1.5 faults
// per peak page even with the run reusing its chunks by hand), and within the peak
// targets. Larger blocks (the records) stay mappings of their own, returned when freed.
const bool kHeapTuned = mallopt(M_MMAP_THRESHOLD, 16 * 1024 * 1024) == 1 &&
                        mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024) == 1 && mallopt(M_ARENA_MAX, 1) == 1;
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
