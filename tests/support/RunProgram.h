// Starts a program of ours and waits for it: what the end-to-end tests need to run
// the headless driver (natively, or as a Windows program under Wine).
#pragma once

#include <filesystem>
#include <vector>

namespace testsupport {

// Runs `exe` with `args`, its standard error into `errFile`; the exit code, or -1
// when it could not be started.
int RunProgram(const std::filesystem::path& exe, const std::vector<std::filesystem::path>& args,
               const std::filesystem::path& errFile);

}  // namespace testsupport
