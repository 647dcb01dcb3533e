/*
 * Runs a benchmark's program as a child with standard input from the null device and its output
 * and errors sent to files or discarded, stops it at a wall-clock limit, and fills a ChildResult
 * with wall time, CPU time, peak memory and, on POSIX, minor faults. On Windows a quoted command
 * line goes to CreateProcessW and the figures come from the process handle; the spawner calls do
 * nothing there. On POSIX, RunProcess forks directly unless StartSpawner has started a helper.
 * With a helper, each Command is written down a request pipe, the helper runs SpawnAndWait and
 * writes the raw ChildResult back on a reply pipe.
 */
#include "support/Child.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#ifdef _WIN32
#define PSAPI_VERSION 2
#include <windows.h>
#include <psapi.h>
#else
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

}  // namespace

#ifdef _WIN32
namespace {

std::wstring Quoted(const fs::path& p) { return L"\"" + p.wstring() + L"\""; }

double FileTimeSeconds(const FILETIME& t) {
    // FILETIME counts 100-nanosecond units, so 25,000,000 units become 2.5 seconds.
    return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) * 1e-7;
}

HANDLE OpenForWriting(const fs::path& p, SECURITY_ATTRIBUTES& sa) {
    // An empty path means output is thrown away on NUL; otherwise the file is created or
    // truncated, and others may read it while it is written.
    return p.empty() ? CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr)
                     : CreateFileW(p.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
}

}  // namespace

void StartSpawner() {}
void StopSpawner() {}

ChildResult RunProcess(const Command& c) {
    ChildResult r;
    std::wstring cmd = Quoted(c.exe);
    for (const fs::path& a : c.args) cmd += L" " + Quoted(a);
    // Inheritable handles, so that CreateProcessW with bInheritHandles TRUE can hand the three of
    // them to the child.
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE in = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ, &sa, OPEN_EXISTING, 0, nullptr);
    HANDLE out = OpenForWriting(c.out, sa);
    HANDLE err = OpenForWriting(c.err, sa);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    const auto t0 = Clock::now();
    const BOOL started =
        CreateProcessW(c.exe.wstring().c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    // The child holds its own inherited copies, so the parent's are closed whether or not the
    // start succeeded.
    for (HANDLE h : {in, out, err})
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    if (!started) return r;
    r.started = true;
    // Seconds become milliseconds: 2.5 gives 2500; a limit of 0 or below waits with no end.
    const DWORD wait = c.limit > 0 ? static_cast<DWORD>(c.limit * 1000) : INFINITE;
    if (WaitForSingleObject(pi.hProcess, wait) == WAIT_TIMEOUT) {
        TerminateProcess(pi.hProcess, 1);
        // Waiting again after TerminateProcess ensures the process has ended before its exit code
        // and times are read.
        WaitForSingleObject(pi.hProcess, INFINITE);
        r.timedOut = true;
    }
    r.seconds = Seconds(t0, Clock::now());
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    // A stopped child keeps exitCode at -1, since the code read then is the one TerminateProcess
    // set.
    if (!r.timedOut) r.exitCode = static_cast<int>(code);
    FILETIME created, exited, kernel, user;
    if (GetProcessTimes(pi.hProcess, &created, &exited, &kernel, &user)) {
        r.user = FileTimeSeconds(user);
        r.sys = FileTimeSeconds(kernel);
    }
    PROCESS_MEMORY_COUNTERS pmc{};
    if (GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof(pmc)))
        r.peakMB = static_cast<double>(pmc.PeakWorkingSetSize) / 1048576.0;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    r.ok = !r.timedOut && code == 0;
    return r;
}

#else
namespace {

double TimevalSeconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Waits for the child until `limit` seconds after t0 and kills it then; true when it
// was killed. A pidfd wakes exactly when the child ends; without one, polls.
bool WaitOrKill(pid_t pid, double limit, Clock::time_point t0) {
    // Without a limit nothing is waited for here; the caller's wait4 then blocks until the child
    // ends.
    if (!(limit > 0)) return false;
    // The deadline counts from t0, taken before the fork, so the time to start the program is
    // within the limit.
    const auto deadline = t0 + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(limit));
#ifdef SYS_pidfd_open
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        int rc = 0;
        do {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            pollfd p{fd, POLLIN, 0};
            // The pidfd turns readable when the child ends; after an EINTR the time left is
            // computed again, and it is clamped at 0 once past the deadline. Only rc == 0, a
            // timeout, leads to the kill.
            rc = poll(&p, 1, static_cast<int>(std::max<int64_t>(left, 0)));
        } while (rc < 0 && errno == EINTR);
        close(fd);
        if (rc != 0) return false;
        kill(pid, SIGKILL);
        return true;
    }
#endif
    while (Clock::now() < deadline) {
        siginfo_t info{};
        // WNOWAIT leaves the child unreaped, so the caller's wait4 can still collect it along with
        // its rusage.
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            return false;
        const timespec nap{0, 2000000};
        nanosleep(&nap, nullptr);
    }
    // The killed child stays a zombie until the caller's wait4 reaps it.
    kill(pid, SIGKILL);
    return true;
}

// Everything is prepared before the fork: the child only opens, duplicates, limits and
// executes.
ChildResult SpawnAndWait(const Command& c) {
    ChildResult r;
    const std::string exe = c.exe.string();
    const std::string out = c.out.empty() ? "/dev/null" : c.out.string();
    const std::string err = c.err.empty() ? "/dev/null" : c.err.string();
    std::vector<std::string> args;
    for (const fs::path& a : c.args) args.push_back(a.string());
    // argv points into exe and args, which must outlive execv; it is built before the fork so the
    // child does no allocation.
    std::vector<char*> argv = {const_cast<char*>(exe.c_str())};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Megabytes to bytes: 512 gives 536870912; 0 leaves the limit unset.
    const auto cap = static_cast<rlim_t>(c.memoryMB * 1048576.0);
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) return r;
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 127 marks a failed redirection or exec, the same code a program may return itself.
        if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0) _exit(127);
        if (cap > 0) {
            const rlimit lim{cap, cap};
            // RLIMIT_AS caps virtual address space, not resident size, and is set in the child
            // alone.
            setrlimit(RLIMIT_AS, &lim);
        }
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    r.started = true;
    r.timedOut = WaitOrKill(pid, c.limit, t0);
    int status = 0;
    struct rusage ru {};
    // If wait4 fails, the result says started but holds no times or exit code.
    if (wait4(pid, &status, 0, &ru) != pid) return r;
    r.seconds = Seconds(t0, Clock::now());
    r.user = TimevalSeconds(ru.ru_utime);
    r.sys = TimevalSeconds(ru.ru_stime);
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes.
    r.peakMB = static_cast<double>(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
    r.minorFaults = ru.ru_minflt;
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    // A SIGKILL sent by WaitOrKill is not recorded as the child's signal.
    if (WIFSIGNALED(status) && !r.timedOut) r.signal = WTERMSIG(status);
    r.ok = !r.timedOut && r.exitCode == 0;
    return r;
}

// The helper takes commands over a pipe (the limit, the cap, the number of strings, then
// each string with its length: program, output, error, arguments) and answers each
// with its result.
int g_request = -1, g_reply = -1;
pid_t g_spawner = -1;

// Loops over partial writes and EINTR; a failed or zero-byte write returns false.
bool WriteAll(int fd, const void* data, size_t len) {
    const char* p = static_cast<const char*>(data);
    while (len > 0) {
        const ssize_t k = write(fd, p, len);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        len -= static_cast<size_t>(k);
    }
    return true;
}

// A read of 0 bytes, the pipe's end of file, returns false, which ends the helper's loop.
bool ReadAll(int fd, void* data, size_t len) {
    char* p = static_cast<char*>(data);
    while (len > 0) {
        const ssize_t k = read(fd, p, len);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        len -= static_cast<size_t>(k);
    }
    return true;
}

// Sends the two doubles, the count and each length in the host's own layout; an empty output or
// error path travels as an empty string and becomes /dev/null in SpawnAndWait.
bool SendCommand(int fd, const Command& c) {
    std::vector<std::string> strings = {c.exe.string(), c.out.string(), c.err.string()};
    for (const fs::path& a : c.args) strings.push_back(a.string());
    const auto count = static_cast<uint32_t>(strings.size());
    if (!WriteAll(fd, &c.limit, sizeof c.limit) || !WriteAll(fd, &c.memoryMB, sizeof c.memoryMB) ||
        !WriteAll(fd, &count, sizeof count))
        return false;
    for (const std::string& s : strings) {
        const auto len = static_cast<uint32_t>(s.size());
        if (!WriteAll(fd, &len, sizeof len) || !WriteAll(fd, s.data(), len)) return false;
    }
    return true;
}

bool ReceiveCommand(int fd, Command& c) {
    uint32_t count = 0;
    if (!ReadAll(fd, &c.limit, sizeof c.limit) || !ReadAll(fd, &c.memoryMB, sizeof c.memoryMB) ||
        !ReadAll(fd, &count, sizeof count) || count < 3)
        return false;
    std::vector<std::string> strings(count);
    for (std::string& s : strings) {
        uint32_t len = 0;
        if (!ReadAll(fd, &len, sizeof len)) return false;
        s.resize(len);
        if (!ReadAll(fd, s.data(), len)) return false;
    }
    c.exe = strings[0];
    c.out = strings[1];
    c.err = strings[2];
    c.args.assign(strings.begin() + 3, strings.end());
    return true;
}

}  // namespace

void StartSpawner() {
    int req[2], rep[2];  // closed on exec: the children need neither
    // If a pipe cannot be made, no helper runs and g_request stays -1, so RunProcess spawns
    // directly.
    if (pipe2(req, O_CLOEXEC) != 0 || pipe2(rep, O_CLOEXEC) != 0) return;
    const pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        close(req[1]);
        close(rep[0]);
        // ChildResult goes back as raw bytes, which works because both ends are the same forked
        // program.
        for (Command c; ReceiveCommand(req[0], c);) {
            const ChildResult r = SpawnAndWait(c);
            if (!WriteAll(rep[1], &r, sizeof r)) break;
        }
        // _exit, so the forked copy runs none of the parent's exit handlers or destructors.
        _exit(0);
    }
    close(req[0]);
    close(rep[1]);
    g_spawner = pid;
    g_request = req[1];
    g_reply = rep[0];
}

void StopSpawner() {
    if (g_spawner < 0) return;
    close(g_request);  // the helper reads the end of its input and leaves
    close(g_reply);
    // Reaps the helper once it has seen the end of its input.
    waitpid(g_spawner, nullptr, 0);
    g_spawner = -1;
    g_request = g_reply = -1;
}

ChildResult RunProcess(const Command& c) {
    if (g_request < 0) return SpawnAndWait(c);
    ChildResult r;
    // A broken pipe gives a default result, with started false.
    if (!SendCommand(g_request, c) || !ReadAll(g_reply, &r, sizeof r)) return ChildResult{};
    return r;
}
#endif

}  // namespace bench
