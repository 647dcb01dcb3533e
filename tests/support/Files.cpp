#include "support/Files.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

namespace testsupport {

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

namespace {

fs::path NewFolder(std::string_view label) {
    static std::atomic<unsigned> serial{0};
    std::random_device rd;
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        const fs::path p = fs::temp_directory_path() /
                           ("rq62-" + std::string(label) + "-" + std::to_string(rd()) + std::to_string(rd()) + "-" +
                            std::to_string(tick) + "-" + std::to_string(serial++));
        if (fs::create_directories(p)) return p;  // false: the name was taken, draw again
    }
}

}  // namespace

TempDir::TempDir(std::string_view label) : Path(NewFolder(label)) {}

TempDir::~TempDir() {
    // A test may leave write-protected entries behind, which remove_all cannot delete
    // for a user other than root.
    std::error_code ec, ignored;
    fs::permissions(Path, fs::perms::owner_all, fs::perm_options::add, ignored);
    // Each entry is opened up before the iterator goes down into it.
    for (auto it = fs::recursive_directory_iterator(Path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (!it->is_symlink(ignored)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(Path, ignored);
}

fs::path TempDir::Write(const fs::path& name, std::string_view bytes) const {
    const fs::path p = Path / name;
    WriteBytes(p, bytes);
    return p;
}

}  // namespace testsupport
