// The files the host itself wrote (real-samples in the shared folder beside the source
// tree). They are not part of the repository: a test that needs them reports itself
// skipped, with the reason, where they are missing.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

std::filesystem::path RealSamplesDir();

// Why the real samples cannot be used here; empty when they can.
std::string RealSamplesMissing();

// The real sample whose file name begins with `prefix` ("02-"); empty when there is none.
std::filesystem::path RealSample(std::string_view prefix);

}  // namespace testsupport
