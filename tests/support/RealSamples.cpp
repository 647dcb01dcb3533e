// Finding the host's own files for the tests that read them.
#include "support/RealSamples.h"

namespace testsupport {

std::filesystem::path RealSamplesDir() {
    return std::filesystem::path(RQ62_SAMPLES_DIR);
}

std::string RealSamplesMissing() {
    std::error_code ec;
    // With an error_code, an unreadable or missing path gives false, not an exception.
    if (std::filesystem::is_directory(RealSamplesDir(), ec)) return {};
    return "the host's sample files are not here: no folder " + RealSamplesDir().string();
}

std::filesystem::path RealSample(std::string_view prefix) {
    std::error_code ec;
    if (!std::filesystem::is_directory(RealSamplesDir(), ec)) return {};
    // rfind at 0 is a prefix test. Entries come in file-system order, so among several matches the
    // one returned is not fixed.
    for (const auto& e : std::filesystem::directory_iterator(RealSamplesDir(), ec))
        if (e.path().filename().string().rfind(prefix, 0) == 0) return e.path();
    return {};
}

}  // namespace testsupport
