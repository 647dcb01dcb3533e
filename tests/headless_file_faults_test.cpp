// File-system faults around one OK of the program, through the headless driver run
// as a separate process: for each fault a program folder is prepared and damaged, the
// driver must end with exit code 0 before the deadline, and every file below the
// folder is compared byte for byte with what the writer and the settings file promise
// (an answer replaced whole or not at all, a failed answer deleted when it can be, no
// temporary file left behind, settings kept or saved).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include "support/StartProcess.h"
#else
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

#include "exchange/JwwGaibu.h"
#include "platform/Platform.h"
#include "support/Files.h"

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

// Long enough for Wine to start a process; only a hung driver reaches it.
constexpr int kDeadlineSeconds = 120;

const fs::path kFixture = fs::path(RQ62_SOURCE_DIR) / "tests" / "data" / "app" / "cp932-points";

// ---- the table ---------------------------------------------------------------------

enum class Fault {
    ReadOnlyFolder,        // the folder can be read, nothing can be created or deleted in it
    ReadOnlyAnswerFile,    // JWC_TEMP.TXT is write-protected, the folder is writable
    AnswerFileHeldOpen,    // another process holds JWC_TEMP.TXT open without sharing
    SettingsPathIsFolder,  // rq62.dat is a folder (with a file in it)
    MissingFolder,         // the driver is pointed at a folder that does not exist
    DiskFull,              // the answer does not fit on the disk: ENOSPC half-way
    FileSizeLimit,         // RLIMIT_FSIZE cuts the answer off half-way
};

enum class Answer {
    Kept,                  // JWC_TEMP.TXT as the host wrote it
    Written,               // the answer for the folder's settings
    WrittenWithDefaults,   // the answer a run without a settings file gives
    Removed,               // a failed answer is deleted, so the host cannot take its selection back
};

enum class Settings {
    Kept,   // rq62.dat (file or folder) as it was
    Saved,  // the choices of this run
};

struct Outcome {
    Answer answer;
    Settings settings;
    bool readsDocument;  // false: the driver reports 0 segments
};

struct FaultCase {
    const char* name;
    Fault fault;
    Outcome posix;
    Outcome windows;  // a real Windows
    Outcome wine;     // where Wine's file system differs from Windows'
};

// Windows refuses MoveFileEx over a read-only file (ERROR_ACCESS_DENIED) and over a file
// open without FILE_SHARE_DELETE, and refuses DeleteFile for both: the host's file stays.
// Wine's MoveFileEx replaces a read-only file. {} marks a platform that skips the case.
const FaultCase kCases[] = {
    {"ReadOnlyFolder", Fault::ReadOnlyFolder,
     {Answer::Kept, Settings::Kept, true}, {}, {}},
    {"ReadOnlyAnswerFile", Fault::ReadOnlyAnswerFile,
     {Answer::Written, Settings::Saved, true},
     {Answer::Kept, Settings::Saved, true},
     {Answer::Written, Settings::Saved, true}},
    {"AnswerFileHeldOpen", Fault::AnswerFileHeldOpen,
     {}, {Answer::Kept, Settings::Saved, false}, {Answer::Kept, Settings::Saved, false}},
    {"SettingsPathIsFolder", Fault::SettingsPathIsFolder,
     {Answer::WrittenWithDefaults, Settings::Kept, true},
     {Answer::WrittenWithDefaults, Settings::Kept, true},
     {Answer::WrittenWithDefaults, Settings::Kept, true}},
    {"MissingFolder", Fault::MissingFolder,
     {Answer::Kept, Settings::Kept, false},
     {Answer::Kept, Settings::Kept, false},
     {Answer::Kept, Settings::Kept, false}},
    {"DiskFull", Fault::DiskFull,
     {Answer::Removed, Settings::Saved, true}, {}, {}},
    {"FileSizeLimit", Fault::FileSizeLimit,
     {Answer::Removed, Settings::Saved, true}, {}, {}},
};

// ---- files ---------------------------------------------------------------------------

struct Entry {
    bool folder = false;
    std::string bytes;
    bool operator==(const Entry&) const = default;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Everything below `dir`, by relative path.
using Snapshot = std::map<std::string, Entry>;

Snapshot Take(const fs::path& dir) {
    Snapshot s;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(e.path(), dir).generic_string();
        if (e.is_directory())
            s[name] = Entry{true, {}};
        else
            s[name] = Entry{false, ReadBytes(e.path())};
    }
    return s;
}

std::string Describe(const Entry& e) {
    if (e.folder) return "folder";
    std::string first = e.bytes.substr(0, e.bytes.find_first_of("\r\n"));
    if (first.size() > 24) first = first.substr(0, 24) + "...";
    std::string shown;
    for (const char ch : first) {
        const unsigned char c = static_cast<unsigned char>(ch);
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", c);
        shown += (c >= 0x20 && c < 0x7F) ? std::string(1, static_cast<char>(c)) : std::string(hex);
    }
    return std::to_string(e.bytes.size()) + " bytes, \"" + shown + "\"";
}

void PrintTo(const Entry& e, std::ostream* os) {
    *os << Describe(e);
}

std::string Describe(const Snapshot& s) {
    if (s.empty()) return "  (empty)\n";
    std::string out;
    for (const auto& [name, e] : s) out += "  " + name + ": " + Describe(e) + "\n";
    return out;
}

#ifndef _WIN32
// The host's file with a 40 x 40 grid of segments: 1600 crossings, each answered by a
// line of at least 8 bytes, so the answer is far larger than one 4 KiB page.
std::string GridInput() {
    std::string s = "hq\r\n";
    for (int k = 1; k <= 40; ++k) {
        const std::string c = std::to_string(10 * k);
        s += " 0 " + c + " 410 " + c + "\r\n";
        s += " " + c + " 0 " + c + " 410\r\n";
    }
    return s;
}
#endif

int32_t SegmentsIn(const fs::path& file) {
    TJGdata doc;
    doc.OpenTempFile(file.u16string());
    return doc.EntLineN;
}

// ---- running the driver ----------------------------------------------------------------

fs::path DriverPath() { return fs::path(RQ62_HEADLESS_EXE); }

struct RunResult {
    bool endedNormally = false;  // exited by itself with exit code 0
    std::string how;             // for the failure message
    std::string stderrText;
};

#ifdef _WIN32

bool UnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

RunResult RunDriver(const fs::path& dir, const fs::path& logDir) {
    RunResult r;
    const fs::path exe = DriverPath();
    const fs::path errFile = logDir / "stderr.txt";
    std::wstring cmd = L"\"" + exe.wstring() + L"\" \"" + dir.wstring() + L"\"";
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE err = ::CreateFileW(errFile.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (err == INVALID_HANDLE_VALUE) {
        r.how = "cannot create " + errFile.string();
        return r;
    }
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = err;
    PROCESS_INFORMATION pi{};
    const bool ok = testsupport::StartProcess(exe, cmd, true, {}, si, pi);
    ::CloseHandle(err);
    if (!ok) {
        r.how = "cannot start " + exe.string() + " (error " + std::to_string(::GetLastError()) + ")";
        return r;
    }
    if (::WaitForSingleObject(pi.hProcess, kDeadlineSeconds * 1000) == WAIT_TIMEOUT) {
        ::TerminateProcess(pi.hProcess, 99);
        ::WaitForSingleObject(pi.hProcess, INFINITE);
        r.how = "did not end within " + std::to_string(kDeadlineSeconds) + " s";
    } else {
        DWORD code = 0;
        ::GetExitCodeProcess(pi.hProcess, &code);
        char text[32];
        std::snprintf(text, sizeof text, "exit code 0x%lX", static_cast<unsigned long>(code));
        r.how = text;
        r.endedNormally = code == 0;
    }
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    r.stderrText = ReadBytes(errFile);
    return r;
}

// The holder: this test program started again with kHoldVariable naming a file. It
// opens the file with no sharing, says "held" on standard output and keeps the file
// open until its standard input is closed. It must run before GoogleTest's main.
constexpr const wchar_t* kHoldVariable = L"RQ62_FAULTS_HOLD";

struct HolderEntry {
    HolderEntry() {
        std::wstring path(32768, L'\0');
        const DWORD n = ::GetEnvironmentVariableW(kHoldVariable, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0 || n >= path.size()) return;
        path.resize(n);
        HANDLE h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        const char* say = h != INVALID_HANDLE_VALUE ? "held\n" : "failed\n";
        DWORD done = 0;
        ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), say, static_cast<DWORD>(std::strlen(say)), &done, nullptr);
        char c = 0;
        while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), &c, 1, &done, nullptr) && done == 1) {
        }
        if (h != INVALID_HANDLE_VALUE) ::CloseHandle(h);
        ::ExitProcess(0);
    }
} holderEntry;

// Holds a file open in the holder process for as long as it lives.
class HeldFile {
public:
    // Empty when the file is held; else why not.
    std::string Hold(const fs::path& file) {
        SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
        HANDLE inRead = nullptr, outWrite = nullptr;
        if (!::CreatePipe(&inRead, &toHolder_, &sa, 0) || !::CreatePipe(&fromHolder_, &outWrite, &sa, 0))
            return "CreatePipe failed";
        ::SetHandleInformation(toHolder_, HANDLE_FLAG_INHERIT, 0);
        ::SetHandleInformation(fromHolder_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW si{};
        si.cb = sizeof(si);
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = inRead;
        si.hStdOutput = outWrite;
        si.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        const std::wstring self = fs::path(platform::ExecutablePath()).wstring();
        std::wstring cmd = L"\"" + self + L"\"";
        ::SetEnvironmentVariableW(kHoldVariable, file.wstring().c_str());
        PROCESS_INFORMATION pi{};
        const bool ok = testsupport::StartProcess(self, cmd, true, {}, si, pi);
        ::SetEnvironmentVariableW(kHoldVariable, nullptr);
        ::CloseHandle(inRead);
        ::CloseHandle(outWrite);
        if (!ok) return "cannot start the holder";
        ::CloseHandle(pi.hThread);
        process_ = pi.hProcess;
        std::string said;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kDeadlineSeconds);
        while (said.find('\n') == std::string::npos) {
            DWORD avail = 0;
            if (!::PeekNamedPipe(fromHolder_, nullptr, 0, nullptr, &avail, nullptr)) break;
            if (avail == 0) {
                if (std::chrono::steady_clock::now() > deadline) break;
                ::Sleep(10);
                continue;
            }
            char buf[64];
            DWORD got = 0;
            if (!::ReadFile(fromHolder_, buf, sizeof buf, &got, nullptr) || got == 0) break;
            said.append(buf, got);
        }
        return said == "held\n" ? std::string() : "the holder said \"" + said + "\"";
    }

    // Closes the holder's standard input, so that it closes the file and ends.
    void Release() {
        if (toHolder_) ::CloseHandle(toHolder_);
        toHolder_ = nullptr;
        if (process_) {
            ::WaitForSingleObject(process_, kDeadlineSeconds * 1000);
            ::CloseHandle(process_);
        }
        process_ = nullptr;
        if (fromHolder_) ::CloseHandle(fromHolder_);
        fromHolder_ = nullptr;
    }

    ~HeldFile() { Release(); }

private:
    HANDLE toHolder_ = nullptr;
    HANDLE fromHolder_ = nullptr;
    HANDLE process_ = nullptr;
};

#else

// Root ignores permission bits, so as root the driver runs as this unprivileged user.
struct RunAs {
    bool active = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

RunAs UnprivilegedUser() {
    RunAs r;
    if (::geteuid() != 0) return r;
    const passwd* pw = ::getpwnam("nobody");
    if (!pw) return r;
    r.active = true;
    r.uid = pw->pw_uid;
    r.gid = pw->pw_gid;
    return r;
}

void GiveTo(const fs::path& root, const RunAs& user) {
    if (!user.active) return;
    ASSERT_EQ(::chown(root.c_str(), user.uid, user.gid), 0) << root;
    for (const auto& e : fs::recursive_directory_iterator(root))
        ASSERT_EQ(::lchown(e.path().c_str(), user.uid, user.gid), 0) << e.path();
}

// `fileSizeLimit` > 0 sets RLIMIT_FSIZE for the driver only, as `ulimit -f` would,
// leaving SIGXFSZ at its default.
RunResult RunDriver(const fs::path& driver, const fs::path& dir, const RunAs& user,
                    unsigned long long fileSizeLimit) {
    RunResult r;
    std::string exe = driver.string();
    std::string arg = dir.string();
#ifdef RQ62_EMULATOR
    std::string emulator = RQ62_EMULATOR;  // this build's programs run under an emulator
    char* argv[] = {emulator.data(), exe.data(), arg.data(), nullptr};
#else
    char* argv[] = {exe.data(), arg.data(), nullptr};
#endif
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        r.how = "pipe2 failed";
        return r;
    }
    const pid_t pid = ::fork();
    if (pid < 0) {
        r.how = "fork failed";
        return r;
    }
    if (pid == 0) {
        ::dup2(fds[1], 2);
        if (fileSizeLimit > 0) {
            const rlimit lim{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &lim) != 0) ::_exit(125);
        }
        if (user.active &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(126);
        ::execve(argv[0], argv, environ);
        ::_exit(127);
    }
    ::close(fds[1]);
    ::fcntl(fds[0], F_SETFL, O_NONBLOCK);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kDeadlineSeconds);
    auto drain = [&] {
        char buf[4096];
        ssize_t n;
        while ((n = ::read(fds[0], buf, sizeof buf)) > 0) r.stderrText.append(buf, static_cast<size_t>(n));
    };
    int status = 0;
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        ::poll(&p, 1, 50);
        drain();
        if (::waitpid(pid, &status, WNOHANG) == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            r.how = "did not end within " + std::to_string(kDeadlineSeconds) + " s";
            ::close(fds[0]);
            return r;
        }
    }
    drain();
    ::close(fds[0]);
    if (WIFEXITED(status)) {
        r.how = "exit code " + std::to_string(WEXITSTATUS(status));
        r.endedNormally = WEXITSTATUS(status) == 0;
    } else if (WIFSIGNALED(status)) {
        r.how = std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                ::strsignal(WTERMSIG(status)) + ")";
    }
    return r;
}

#endif

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// ---- the test ------------------------------------------------------------------------------

class FileFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::create_directories(base_ / "log"));
        prog_ = base_ / "prog";
#ifndef _WIN32
        user_ = UnprivilegedUser();
        // The unprivileged driver must reach the folders below base_, and its own program:
        // a copy here, since the build tree may lie where that user cannot go.
        fs::permissions(base_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
        driver_ = base_ / "bin" / DriverPath().filename();
        fs::create_directories(driver_.parent_path());
        fs::copy_file(DriverPath(), driver_);
        fs::permissions(driver_.parent_path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                   fs::perms::others_read | fs::perms::others_exec);
        fs::permissions(driver_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
#endif
    }

#ifndef _WIN32
    // The folder itself goes with tmp_, after the small disk is unmounted.
    void TearDown() override {
        if (mounted_) ::umount2(disk_.c_str(), MNT_DETACH);
    }
#endif

    // A copy of the fixture's program folder at `dir`.
    static void CopyFixture(const fs::path& dir) {
        fs::create_directories(dir);
        for (const auto& e : fs::directory_iterator(kFixture / "in"))
            fs::copy_file(e.path(), dir / e.path().filename());
    }

    // The answer of a run on the same host's file without a settings file.
    std::string DefaultsAnswer() {
        const fs::path ref = base_ / "reference";
        fs::create_directories(ref);
        fs::copy_file(prog_ / "JWC_TEMP.TXT", ref / "JWC_TEMP.TXT");
#ifdef _WIN32
        const RunResult r = RunDriver(ref, base_ / "log");
#else
        GiveTo(ref, user_);
        if (HasFatalFailure()) return {};
        const RunResult r = RunDriver(driver_, ref, user_, 0);
#endif
        EXPECT_TRUE(r.endedNormally) << "reference run: " << r.how;
        return ReadBytes(ref / "JWC_TEMP.TXT");
    }

#ifndef _WIN32
    // A 256 KiB tmpfs at base_/disk holding the program folder, filled up to one free page.
    // Empty when done; else why it cannot be done here.
    std::string MountSmallDisk() {
        disk_ = base_ / "disk";
        fs::create_directories(disk_);
        if (::geteuid() != 0) return "mounting a tmpfs needs root";
        if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
            return std::string("mount -t tmpfs refused: ") + std::strerror(errno);
        mounted_ = true;
        prog_ = disk_ / "prog";
        return {};
    }

    // Fills the disk page by page, then frees one page: the next file can hold 4 KiB.
    void FillDiskToOnePage() {
        const fs::path filler = disk_ / "filler";
        const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        const std::string page(4096, 'f');
        off_t size = 0;
        while (::write(fd, page.data(), page.size()) == static_cast<ssize_t>(page.size())) size += 4096;
        ASSERT_GT(size, 0);
        ASSERT_EQ(::ftruncate(fd, size - 4096), 0);
        ::close(fd);
        struct statvfs vfs {};
        ASSERT_EQ(::statvfs(disk_.c_str(), &vfs), 0);
        ASSERT_EQ(static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize, 4096ull);
    }
#endif

    testsupport::TempDir tmp_{"faults"};
    const fs::path base_ = tmp_.Path;
    fs::path driver_;  // the driver the unprivileged user runs (POSIX)
    fs::path prog_;
#ifndef _WIN32
    RunAs user_;
    fs::path disk_;
    bool mounted_ = false;
#endif
};

TEST_P(FileFaults, DriverEndsNormallyAndLeavesTheDocumentedFiles) {
    const FaultCase& c = GetParam();
    const fs::path driver = DriverPath();
    ASSERT_TRUE(fs::is_regular_file(driver)) << "build the target rq62-headless: " << driver;

    // ---- which outcome this platform documents, or why it cannot express the fault
#ifdef _WIN32
    const bool wine = UnderWine();
    const Outcome expected = wine ? c.wine : c.windows;
    const char* platformName = wine ? "Wine" : "Windows";
    switch (c.fault) {
        case Fault::ReadOnlyFolder:
            GTEST_SKIP() << "a folder's read-only attribute does not stop creating files in it on Windows, and "
                            "Wine, running as root, enforces no access control list";
        case Fault::DiskFull:
            GTEST_SKIP() << "a Windows process cannot mount a small file system here";
        case Fault::FileSizeLimit:
            GTEST_SKIP() << "Windows has no per-process file size limit";
        default:
            break;
    }
#else
    const Outcome expected = c.posix;
    const char* platformName = "POSIX";
    if (c.fault == Fault::AnswerFileHeldOpen)
        GTEST_SKIP() << "POSIX has no share modes: an open handle stops neither reading nor renaming";
    if (c.fault == Fault::ReadOnlyFolder || c.fault == Fault::ReadOnlyAnswerFile)
        if (::geteuid() == 0 && !user_.active) GTEST_SKIP() << "running as root without a user \"nobody\"";
#endif

    // ---- the program folder, its segment count, then the fault
    unsigned long long fileSizeLimit = 0;
    if (c.fault == Fault::DiskFull) {
#ifndef _WIN32
        const std::string why = MountSmallDisk();
        if (!why.empty()) GTEST_SKIP() << why;
        fs::create_directories(prog_);
        WriteBytes(prog_ / "JWC_TEMP.TXT", GridInput());
        fs::copy_file(kFixture / "in" / "rq62.dat", prog_ / "rq62.dat");
#endif
    } else {
        CopyFixture(prog_);
    }
    const int32_t segments = SegmentsIn(prog_ / "JWC_TEMP.TXT");
    ASSERT_GT(segments, 1);
    std::string defaultsAnswer;
    fs::path runDir = prog_;
    switch (c.fault) {
        case Fault::SettingsPathIsFolder:
            fs::remove(prog_ / "rq62.dat");
            defaultsAnswer = DefaultsAnswer();
            fs::create_directory(prog_ / "rq62.dat");
            WriteBytes(prog_ / "rq62.dat" / "keep.txt", "a user's file\r\n");
            break;
        case Fault::MissingFolder:
            runDir = prog_ / "not-there";
            break;
        case Fault::FileSizeLimit:
            // Half the answer's size, so that its write would stop in the middle; the
            // settings file still fits.
            fileSizeLimit = ReadBytes(kFixture / "out" / "JWC_TEMP.TXT").size() / 2;
            ASSERT_GT(fileSizeLimit, ReadBytes(kFixture / "out" / "rq62.dat").size());
            break;
        default:
            break;
    }
#ifndef _WIN32
    GiveTo(prog_, user_);
    if (HasFatalFailure()) return;
    if (c.fault == Fault::DiskFull) {
        FillDiskToOnePage();
        if (HasFatalFailure()) return;
    }
#endif
    if (c.fault == Fault::ReadOnlyAnswerFile) {
        const fs::path file = prog_ / "JWC_TEMP.TXT";
#ifdef _WIN32
        ASSERT_TRUE(::SetFileAttributesW(file.wstring().c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_NE(::GetFileAttributesW(file.wstring().c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
#else
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
#endif
    }
    if (c.fault == Fault::ReadOnlyFolder) {
        fs::permissions(prog_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    }
    const Snapshot before = Take(prog_);

    // ---- the run
#ifdef _WIN32
    HeldFile held;
    if (c.fault == Fault::AnswerFileHeldOpen) {
        const std::string why = held.Hold(prog_ / "JWC_TEMP.TXT");
        ASSERT_TRUE(why.empty()) << why;
        // The hold must really deny sharing, or this case would test nothing.
        HANDLE probe = ::CreateFileW((prog_ / "JWC_TEMP.TXT").wstring().c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        const DWORD probeError = ::GetLastError();
        if (probe != INVALID_HANDLE_VALUE) ::CloseHandle(probe);
        ASSERT_EQ(probe, INVALID_HANDLE_VALUE) << "another handle could still open the held file";
        EXPECT_EQ(probeError, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    }
    const RunResult run = RunDriver(runDir, base_ / "log");
    held.Release();
#else
    const RunResult run = RunDriver(driver_, runDir, user_, fileSizeLimit);
#endif
    const Snapshot after = Take(prog_);

    // ---- what the case documents
    Snapshot want = before;
    const std::string answer = ReadBytes(kFixture / "out" / "JWC_TEMP.TXT");
    switch (expected.answer) {
        case Answer::Kept:
            break;
        case Answer::Written:
            want["JWC_TEMP.TXT"] = Entry{false, answer};
            break;
        case Answer::WrittenWithDefaults:
            want["JWC_TEMP.TXT"] = Entry{false, defaultsAnswer};
            break;
        case Answer::Removed:
            want.erase("JWC_TEMP.TXT");
            break;
    }
    if (expected.settings == Settings::Saved)
        want["rq62.dat"] = Entry{false, ReadBytes(kFixture / "out" / "rq62.dat")};

    std::printf("[ outcome  ] %s on %s: %s\n  before:\n%s  after:\n%s", c.name, platformName, run.how.c_str(),
                Describe(before).c_str(), Describe(after).c_str());

    EXPECT_TRUE(run.endedNormally) << run.how << "\nstderr:\n" << run.stderrText;
    EXPECT_EQ(FirstLine(run.stderrText), std::string("線分：") + std::to_string(expected.readsDocument ? segments : 0));
    if (c.fault == Fault::SettingsPathIsFolder) {
        EXPECT_NE(defaultsAnswer, answer) << "the settings would not show";
    }
    // Stray files (a temporary file left over, anything created) and lost or half-written
    // files all show here.
    EXPECT_EQ(after, want) << "expected:\n" << Describe(want) << "found:\n" << Describe(after);
    for (const auto& [name, e] : after)
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "stray temporary file " << name;
}

INSTANTIATE_TEST_SUITE_P(Cases, FileFaults, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FaultCase>& fault) { return std::string(fault.param.name); });

}  // namespace
