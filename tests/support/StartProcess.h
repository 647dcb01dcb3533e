// Starting a Windows program from a test, robust against Wine losing the new process
// while it starts.
#pragma once
#ifdef _WIN32

#include <windows.h>

#include <filesystem>
#include <string>

namespace testsupport {

// CreateProcessW with the same arguments (`cmd` is the writable command line, `dir` the
// working folder or empty for ours). Wine reports ERROR_INTERNAL_ERROR when the new
// process ended before it had finished starting, that is before any code of the program
// ran, and without an exit code; seen once, in a CI run with a new Wine prefix. Such a
// start is tried again (at most twice, said on standard error); any other failure is
// returned at once with GetLastError() as CreateProcessW left it.
bool StartProcess(const std::filesystem::path& exe, std::wstring& cmd, bool inheritHandles,
                  const std::filesystem::path& dir, STARTUPINFOW& si, PROCESS_INFORMATION& pi);

}  // namespace testsupport

#endif
