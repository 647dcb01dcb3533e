/*
 * Starts a program with errFile as its standard error and waits for it to end. On Windows every
 * argument is put in double quotes, the file is opened as an inheritable handle and the start goes
 * through StartProcess. Elsewhere posix_spawn opens the file on descriptor 2 in the child. Both
 * return the exit code, or -1 when the file or the process could not be started; on POSIX also
 * when the child did not exit normally, as when a signal ended it.
 */
#include "support/RunProgram.h"

#ifdef _WIN32
#include "support/StartProcess.h"
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

#include <string>

namespace fs = std::filesystem;

namespace testsupport {

// Runs `exe` with `args`, its standard error into `errFile`; the exit code, or -1
// when it could not be started.
int RunProgram(const fs::path& exe, const std::vector<fs::path>& args, const fs::path& errFile) {
#ifdef _WIN32
    std::wstring cmd = L"\"" + exe.wstring() + L"\"";
    for (const auto& a : args) cmd += L" \"" + a.wstring() + L"\"";
    // bInheritHandle TRUE, together with handle inheritance turned on at the start, lets the child
    // use this handle as its standard error.
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE err = CreateFileW(errFile.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (err == INVALID_HANDLE_VALUE) return -1;
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    const bool ok = StartProcess(exe, cmd, true, {}, si, pi);
    CloseHandle(err);
    if (!ok) return -1;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return static_cast<int>(code);
#else
    std::vector<std::string> argStrings;
#ifdef RQ62_EMULATOR
    argStrings.push_back(RQ62_EMULATOR);  // a build whose programs run under an emulator
#endif
    argStrings.push_back(exe.string());
    for (const auto& a : args) argStrings.push_back(a.string());
    std::vector<char*> argv;
    for (auto& s : argStrings) argv.push_back(s.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // argv[0] is run as a path, with no PATH search: the emulator when one is set, else the
    // program itself.
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
#endif
}

}  // namespace testsupport
