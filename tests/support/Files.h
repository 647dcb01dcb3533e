// Files of the tests: whole files as bytes, and a private temporary folder that is
// removed with everything in it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// The whole file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& p);
// Creates or replaces the file with exactly these bytes.
void WriteBytes(const std::filesystem::path& p, std::string_view bytes);

// A fresh, empty folder under the system's temporary folder, named after `label` and
// unique across processes (test programs and other builds run side by side). Removed
// at the end with all it holds, write-protected files and folders included.
class TempDir {
public:
    explicit TempDir(std::string_view label = "test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path Path;

    std::filesystem::path File(const std::filesystem::path& name) const { return Path / name; }
    // Writes `bytes` to the file `name` in the folder and gives its path.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view bytes) const;
};

}  // namespace testsupport
