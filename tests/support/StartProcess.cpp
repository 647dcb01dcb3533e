/*
 * Wraps CreateProcessW in up to three attempts, repeating only on ERROR_INTERNAL_ERROR and
 * announcing each repeat on standard error. An empty dir passes a null folder, so the child starts
 * in ours.
 */
#include "support/StartProcess.h"

#ifdef _WIN32

#include <cstdio>

namespace testsupport {

bool StartProcess(const std::filesystem::path& exe, std::wstring& cmd, bool inheritHandles,
                  const std::filesystem::path& dir, STARTUPINFOW& si, PROCESS_INFORMATION& pi) {
    constexpr int kTries = 3;
    const std::wstring folder = dir.wstring();
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(exe.wstring().c_str(), cmd.data(), nullptr, nullptr, inheritHandles ? TRUE : FALSE, 0,
                           nullptr, folder.empty() ? nullptr : folder.c_str(), &si, &pi))
            return true;
        const DWORD error = GetLastError();
        // The check comes before fprintf, so a returned failure still has GetLastError as
        // CreateProcessW set it.
        if (error != ERROR_INTERNAL_ERROR || attempt == kTries) return false;
        std::fprintf(stderr, "%s ended while starting (error %lu, start %d of %d); starting it again\n",
                     exe.string().c_str(), static_cast<unsigned long>(error), attempt, kTries);
        std::fflush(stderr);
    }
}

}  // namespace testsupport

#endif
