// POSIX half of saving text files: CP932 (the ANSI code page the host uses) through
// glibc's iconv, and the replacement of a file by rename(2) from a sibling file.
#include <fcntl.h>
#include <iconv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "platform/Platform_internal.h"
#include "platform/TextSave_internal.h"

namespace platform::detail {

namespace {

// What WideCharToMultiByte writes for a character that CP932 cannot hold.
constexpr char kDefaultChar = '?';

iconv_t AsIconv(void* h) {
    return static_cast<iconv_t>(h);
}

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        left -= static_cast<size_t>(w);
    }
    return true;
}

}  // namespace

AnsiEncoder::AnsiEncoder() = default;

AnsiEncoder::~AnsiEncoder() {
    if (handle_) ::iconv_close(AsIconv(handle_));
}

void AnsiEncoder::AppendNonAscii(std::string& out, std::u16string_view run) {
    if (!opened_) {
        opened_ = true;
        const char* from = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
        iconv_t cd = ::iconv_open("CP932", from);
        handle_ = cd == reinterpret_cast<iconv_t>(-1) ? nullptr : cd;
    }
    const size_t base = out.size();
    // CP932 needs at most two bytes for one UTF-16 unit.
    out.resize(base + 2 * run.size());
    size_t produced = 0;
    size_t pos = 0;  // in units
    while (pos < run.size()) {
        size_t unitsHere = 1;
        if (IsHigh(run[pos]) && pos + 1 < run.size() && IsLow(run[pos + 1])) unitsHere = 2;
        if (handle_) {
            char* in = const_cast<char*>(reinterpret_cast<const char*>(run.data() + pos));
            size_t inLeft = 2 * (run.size() - pos);
            char* o = out.data() + base + produced;
            size_t oLeft = out.size() - base - produced;
            const size_t r = ::iconv(AsIconv(handle_), &in, &inLeft, &o, &oLeft);
            produced = static_cast<size_t>(o - (out.data() + base));
            pos = run.size() - inLeft / 2;
            if (r != static_cast<size_t>(-1)) break;
            if (errno == E2BIG) {
                out.resize(out.size() + 2 * (run.size() - pos) + 16);
                continue;
            }
            // Stopped on a character CP932 lacks or a lone surrogate: one default character
            // for it, as the Windows conversion does, then carry on after it.
            ::iconv(AsIconv(handle_), nullptr, nullptr, nullptr, nullptr);
            unitsHere = (IsHigh(run[pos]) && pos + 1 < run.size() && IsLow(run[pos + 1])) ? 2 : 1;
        }
        out[base + produced] = kDefaultChar;
        ++produced;
        pos += unitsHere;
    }
    out.resize(base + produced);
}

bool ReplaceFileWith(std::u16string_view path, const std::function<bool(const ByteSink&)>& produce) {
    // Writing past the file size limit raises SIGXFSZ, which by default ends the process
    // before it can remove the temporary file: a write that would pass it fails here.
    rlimit limit{};
    const bool limited = ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    NativePath target;
    if (!ToNativePath(path, target)) return false;
    static unsigned counter = 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".rq62-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    uint64_t written = 0;
    const ByteSink sink = [&](std::string_view bytes) {
        if (limited && written + bytes.size() > limit.rlim_cur) return false;
        written += bytes.size();
        return WriteAll(fd, bytes);
    };
    bool ok = false;
    try {
        ok = produce(sink);
    } catch (...) {
        // Out of memory while converting: the new file goes, as on a failed write.
    }
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), target.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

void RemoveFileQuietly(std::u16string_view path) {
    if (NativePath name; ToNativePath(path, name)) ::unlink(name.c_str());
}

}  // namespace platform::detail
