// POSIX half of loading text files: reading a file with pread(2), and the ANSI code
// page, which is CP932 here, decoded through glibc's iconv the way the Windows
// conversion decodes it (same default character, same single bytes, same pairing).
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/Platform_internal.h"
#include "platform/TextFile.h"
#include "platform/TextLoad_internal.h"

namespace platform {

namespace {

// The default character of code page 932 for bytes it cannot map.
constexpr char16_t kDefaultChar = 0x30FB;

bool IsLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Single bytes that the Windows table maps and glibc's CP932 refuses; 0 for the others.
char16_t WindowsSingleByte(unsigned char c) {
    switch (c) {
        case 0x80: return 0x0080;
        case 0xA0: return 0xF8F0;
        case 0xFD: return 0xF8F1;
        case 0xFE: return 0xF8F2;
        case 0xFF: return 0xF8F3;
        default: return 0;
    }
}

class Cp932Decoder {
public:
    Cp932Decoder() {
        const char* to = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";
        cd_ = ::iconv_open(to, "CP932");
    }
    ~Cp932Decoder() {
        if (ok()) ::iconv_close(cd_);
    }
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    // Decodes a run that starts with a byte of 0x80 or more into `o`, which has room
    // for one unit per byte; returns the end of what was written.
    char16_t* Run(const unsigned char* p, size_t n, char16_t* o) {
        size_t i = 0;
        while (i < n) {
            if (ok()) {
                char* in = reinterpret_cast<char*>(const_cast<unsigned char*>(p + i));
                size_t inLeft = n - i;
                char* out = reinterpret_cast<char*>(o);
                size_t outLeft = 2 * inLeft;
                const size_t r = ::iconv(cd_, &in, &inLeft, &out, &outLeft);
                o = reinterpret_cast<char16_t*>(out);
                i = n - inLeft;
                if (r != static_cast<size_t>(-1)) break;
                ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
            // iconv stopped at a byte it refuses (or is missing): decide it by hand.
            const unsigned char c = p[i];
            if (const char16_t single = WindowsSingleByte(c)) {
                *o++ = single;
                ++i;
            } else if (IsLeadByte(c)) {
                // A lead byte takes the next byte with it, whatever it is, except a NUL.
                *o++ = kDefaultChar;
                i += (i + 1 < n && p[i + 1] != 0) ? 2 : 1;
            } else if (c < 0x80) {
                *o++ = c;
                ++i;
            } else {
                *o++ = kDefaultChar;
                ++i;
            }
        }
        return o;
    }

private:
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t cd_;
};

}  // namespace

std::u16string DecodeAnsi(std::string_view bytes) {
    // Opened once per thread: readers decode many short runs.
    thread_local Cp932Decoder decoder;
    return detail::DecodeAnsiRuns(bytes, IsLeadByte, [](const unsigned char* p, size_t n, char16_t* o) {
        return decoder.Run(p, n, o);
    });
}

namespace detail {

FileReader::~FileReader() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool FileReader::Open(std::u16string_view path) {
    NativePath native;
    if (handle_ >= 0 || !ToNativePath(path, native)) return false;
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    handle_ = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return false;
    size_ = static_cast<uint64_t>(st.st_size);
    return true;
}

bool FileReader::ReadAt(uint64_t offset, char* p, size_t n, size_t& got) {
    got = 0;
    if (handle_ < 0) return false;
    while (got < n) {
        const ssize_t r = ::pread(static_cast<int>(handle_), p + got, n - got, static_cast<off_t>(offset + got));
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) break;  // the end of the file (it may have shrunk since it was opened)
        got += static_cast<size_t>(r);
    }
    return true;
}

}  // namespace detail

}  // namespace platform
