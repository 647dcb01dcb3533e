// The whole job, measured: for each drawing shape and size it writes a host-like
// JWC_TEMP.TXT, times reading it, times the crossing search against the literal
// nested loop (where that finishes in reasonable time), and runs the headless driver
// on it as a child process for the whole job's time and peak memory. Every output is
// checked against the points of the reference (or of the in-process search).
//
//   job_bench [--headless PATH] [--sizes 1000,10000,...] [--shapes plan,...]
//             [--no-reference] [--reference-max N] [--work DIR] [--keep]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/CrossingSearch.h"
#include "app/Unit1.h"
#include "exchange/JwwGaibu.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"
#include "support/Shapes.h"
#include "util/MyFunc.h"

#ifdef _WIN32
#define PSAPI_VERSION 2
#include <windows.h>
#include <psapi.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct Options {
    fs::path headless;
    fs::path work;
    std::vector<int32_t> sizes = {1000, 10000, 100000, 1000000};
    std::vector<std::string> shapes;
    bool reference = true;
    int32_t referenceMax = 100000;
    bool keep = false;
};

std::vector<std::string> SplitCommas(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

void Usage() {
    std::puts(
        "usage: job_bench [--headless PATH] [--sizes N,N,...] [--shapes NAME,...]\n"
        "                 [--no-reference] [--reference-max N] [--work DIR]\n"
        "  --headless       the rq62-headless driver (default: ../app/ beside this program)\n"
        "  --sizes          segment counts (default 1000,10000,100000,1000000)\n"
        "  --shapes         plan, random-short, hatch-0deg, hatch-45deg, plan-polylines (default: all)\n"
        "  --no-reference   do not run the literal nested loop\n"
        "  --reference-max  largest size at which the nested loop runs (default 100000)\n"
        "  --work           folder for the generated files (default: a new temporary folder)\n"
        "  --keep           keep the generated input files (SHAPE-SIZE.txt) in the work folder");
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int k = 1; k < argc; ++k) {
        const std::string a = argv[k];
        auto value = [&]() -> std::string {
            if (k + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++k];
        };
        if (a == "--headless") {
            o.headless = value();
        } else if (a == "--sizes") {
            o.sizes.clear();
            for (const auto& s : SplitCommas(value())) o.sizes.push_back(static_cast<int32_t>(std::atol(s.c_str())));
        } else if (a == "--shapes") {
            o.shapes = SplitCommas(value());
        } else if (a == "--no-reference") {
            o.reference = false;
        } else if (a == "--reference-max") {
            o.referenceMax = static_cast<int32_t>(std::atol(value().c_str()));
        } else if (a == "--work") {
            o.work = value();
        } else if (a == "--keep") {
            o.keep = true;
        } else {
            Usage();
            return false;
        }
    }
    if (o.headless.empty()) {
        const fs::path self(platform::ExecutablePath());
#ifdef _WIN32
        o.headless = self.parent_path().parent_path() / "app" / "rq62-headless.exe";
#else
        o.headless = self.parent_path().parent_path() / "app" / "rq62-headless";
#endif
    }
    return true;
}

// ---- the host-like input file -------------------------------------------------------

void AppendNumber(std::string& out, double v) {
    for (char16_t c : MyFunc::FloatStr(v)) out += static_cast<char>(c);
}

// Header and current settings as the host writes them, then the segments: free ones
// in runs under changing colours, polylines between "pl" and "#".
std::string HostFile(const std::vector<TJwwEntLine>& segs) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!segs.empty()) x0 = x1 = segs[0].x1, y0 = y1 = segs[0].y1;
    for (const auto& s : segs) {
        x0 = std::min({x0, s.x1, s.x2});
        x1 = std::max({x1, s.x1, s.x2});
        y0 = std::min({y0, s.y1, s.y2});
        y1 = std::max({y1, s.y1, s.y2});
    }
    std::string out;
    out.reserve(segs.size() * 72 + 1024);
    out += "hq\r\nhk 0\r\nhs";
    for (int k = 0; k < 16; ++k) out += " 100";
    out += "\r\nhcw 1.5 2 2.5 3 3.5 4 4.5 5 6 12\r\nhch 1.5 2 2.5 3 3.5 4 4.5 5 6 12\r\n";
    out += "hcd 0 0 0 0 0 0 0 0 0 0\r\nhcc";
    for (int k = 0; k < 10; ++k) out += "      6";
    out += "\r\nhn ";
    AppendNumber(out, x0);
    out += ' ';
    AppendNumber(out, y0);
    out += ' ';
    AppendNumber(out, x1);
    out += ' ';
    AppendNumber(out, y1);
    out += "\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\ncn3\r\ncn\"$" + platform::EncodeAnsi(u"<ＭＳ ゴシック>") + "\r\n#\r\n";

    int32_t curve = 0;
    int32_t sinceColour = 0;
    for (const auto& s : segs) {
        if (s.CrvNo != curve) {
            if (curve >= 1) out += "#\r\n";
            if (s.CrvNo >= 1) out += "pl\r\n";
            curve = s.CrvNo;
        }
        if (curve < 1 && ++sinceColour == 40) {
            sinceColour = 0;
            out += "lc" + std::to_string(1 + (&s - segs.data()) / 40 % 8) + "\r\n";
        }
        out += ' ';
        AppendNumber(out, s.x1);
        out += ' ';
        AppendNumber(out, s.y1);
        out += ' ';
        AppendNumber(out, s.x2);
        out += ' ';
        AppendNumber(out, s.y2);
        out += "\r\n";
    }
    if (curve >= 1) out += "#\r\n";
    return out;
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// ---- the searches ---------------------------------------------------------------------

// Keeps the distinct crossings in the order found, as AddPoint does.
class Collector final : public CrossingVisitor {
public:
    std::vector<double> xs, ys;
    void FirstSegment(int32_t) override {}
    void Crossing(double cx, double cy) override {
        if (!seen_.Insert(cx, cy)) return;
        xs.push_back(cx);
        ys.push_back(cy);
    }

private:
    PointSet seen_;
};

// Counts what the search reports, to time the search on its own.
class Counter final : public CrossingVisitor {
public:
    int64_t crossings = 0;
    void FirstSegment(int32_t) override {}
    void Crossing(double, double) override { ++crossings; }
};

// The answer the program must write for these points with the default choices; the
// time spent putting the commands into the buffer and writing the file.
std::string ExpectedAnswer(TJGdata& jg, const Collector& pts, const fs::path& scratch, double& emitSeconds,
                           double& saveSeconds) {
    const auto t0 = Clock::now();
    jg.StopJwwGaibu();
    jg.S_Init();
    if (jg.Zusun) jg.SendMem(u"bz");
    jg.S_LGrp(jg.CurLGrp);
    jg.S_Lay(jg.CurLay);
    jg.S_Col(0, 1);
    jg.S_PCol(0, 1);
    jg.S_Ltp(1, 0);
    jg.S_Wid(0);
    for (size_t k = 0; k < pts.xs.size(); ++k) jg.S_Ten(pts.xs[k], pts.ys[k]);
    const auto t1 = Clock::now();
    jg.SaveTempFile(scratch.u16string());
    saveSeconds = Seconds(t1, Clock::now());
    emitSeconds = Seconds(t0, t1);
    jg.StopJwwGaibu();
    return ReadFile(scratch);
}

// ---- the whole job as a child process ---------------------------------------------------

struct JobResult {
    bool ok = false;
    double seconds = 0;
    double peakMB = 0;
};

#ifdef _WIN32
JobResult RunDriver(const fs::path& exe, const fs::path& dir) {
    JobResult r;
    std::wstring cmd = L"\"" + exe.wstring() + L"\" \"" + dir.wstring() + L"\"";
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE nul = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    si.hStdError = nul;
    PROCESS_INFORMATION pi{};
    const auto t0 = Clock::now();
    const BOOL started =
        CreateProcessW(exe.wstring().c_str(), cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    if (nul != INVALID_HANDLE_VALUE) CloseHandle(nul);
    if (!started) return r;
    WaitForSingleObject(pi.hProcess, INFINITE);
    r.seconds = Seconds(t0, Clock::now());
    DWORD code = 1;
    GetExitCodeProcess(pi.hProcess, &code);
    PROCESS_MEMORY_COUNTERS pmc{};
    if (GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof(pmc))) r.peakMB = pmc.PeakWorkingSetSize / 1048576.0;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    r.ok = code == 0;
    return r;
}

void StartSpawner(const fs::path&) {}
void StopSpawner() {}
#else
JobResult SpawnAndWait(const fs::path& exe, const std::string& dir) {
    JobResult r;
    const std::string exeS = exe.string();
    std::vector<char*> argv = {const_cast<char*>(exeS.c_str()), const_cast<char*>(dir.c_str()), nullptr};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const auto t0 = Clock::now();
    const int rc = posix_spawn(&pid, exeS.c_str(), &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return r;
    int status = 0;
    struct rusage ru {};
    if (wait4(pid, &status, 0, &ru) != pid) return r;
    r.seconds = Seconds(t0, Clock::now());
    r.peakMB = static_cast<double>(ru.ru_maxrss) / 1024.0;  // kilobytes on Linux
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// A child's peak resident size counts the address space it was spawned from (the
// kernel carries the old mapping's high-water mark across exec), so the driver is
// started from a small helper forked before this program holds any drawing.
int g_request = -1, g_reply = -1;
pid_t g_spawner = -1;

void StartSpawner(const fs::path& exe) {
    int req[2], rep[2];
    if (pipe(req) != 0 || pipe(rep) != 0) return;
    const pid_t pid = fork();
    if (pid < 0) return;
    if (pid == 0) {
        close(req[1]);
        close(rep[0]);
        for (;;) {
            uint32_t len = 0;
            if (read(req[0], &len, sizeof len) != sizeof len || len == 0) _exit(0);
            std::string dir(len, '\0');
            if (read(req[0], dir.data(), len) != static_cast<ssize_t>(len)) _exit(0);
            const JobResult r = SpawnAndWait(exe, dir);
            if (write(rep[1], &r, sizeof r) != sizeof r) _exit(0);
        }
    }
    close(req[0]);
    close(rep[1]);
    g_spawner = pid;
    g_request = req[1];
    g_reply = rep[0];
}

void StopSpawner() {
    if (g_spawner < 0) return;
    const uint32_t stop = 0;
    if (write(g_request, &stop, sizeof stop) != sizeof stop) {}
    close(g_request);
    close(g_reply);
    waitpid(g_spawner, nullptr, 0);
}

JobResult RunDriver(const fs::path& exe, const fs::path& dir) {
    const std::string d = dir.string();
    if (g_request < 0) return SpawnAndWait(exe, d);
    JobResult r;
    const auto len = static_cast<uint32_t>(d.size());
    if (write(g_request, &len, sizeof len) != sizeof len || write(g_request, d.data(), len) != static_cast<ssize_t>(len))
        return r;
    if (read(g_reply, &r, sizeof r) != sizeof r) return JobResult{};
    return r;
}
#endif

struct Row {
    std::string shape;
    int32_t segments = 0;
    size_t points = 0;
    double reference = -1;  // seconds; < 0 when not run
    double ours = 0;
    double read = 0;
    double search = 0;  // the search alone, without dedupe
    double emit = 0;    // the commands into the buffer
    double save = 0;    // SaveTempFile
    JobResult job;
    std::string check;  // how the driver's output compared
    bool same = false;
};

double MedianOf3(double a, double b, double c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

Row Measure(const Options& o, const shapes::Shape& shape, int32_t n) {
    Row row;
    row.shape = shape.name;
    const fs::path input = o.work / (shape.name + "-" + std::to_string(n) + ".txt");
    WriteFile(input, HostFile(shape.make(20240607u + static_cast<uint64_t>(n), n)));

    // Reading and tokenizing: the floor of the whole job.
    double reads[3];
    auto jg = std::make_unique<TJGdata>();
    for (double& t : reads) {
        jg = std::make_unique<TJGdata>();
        const auto t0 = Clock::now();
        jg->OpenTempFile(input.u16string());
        t = Seconds(t0, Clock::now());
    }
    row.read = MedianOf3(reads[0], reads[1], reads[2]);
    row.segments = jg->EntLineN;

    {
        Counter count;
        const auto t0 = Clock::now();
        FindCrossings(jg->EntLine.data(), jg->EntLineN, count);
        row.search = Seconds(t0, Clock::now());
    }
    Collector ours;
    {
        const auto t0 = Clock::now();
        FindCrossings(jg->EntLine.data(), jg->EntLineN, ours);
        row.ours = Seconds(t0, Clock::now());
    }
    row.points = ours.xs.size();

    Collector ref;
    const bool runReference = o.reference && n <= o.referenceMax;
    if (runReference) {
        const auto t0 = Clock::now();
        FindCrossingsReference(jg->EntLine.data(), jg->EntLineN, ref);
        row.reference = Seconds(t0, Clock::now());
    }

    const fs::path jobDir = o.work / "job";
    fs::create_directories(jobDir);
    fs::remove(jobDir / "rq62.dat");
    fs::remove(jobDir / "JWC_TEMP.TXT");  // MinGW's copy_file refuses to overwrite
    fs::copy_file(input, jobDir / "JWC_TEMP.TXT");
    row.job = RunDriver(o.headless, jobDir);

    const std::string got = ReadFile(jobDir / "JWC_TEMP.TXT");
    const std::string want = ExpectedAnswer(*jg, runReference ? ref : ours, o.work / "expected.txt", row.emit, row.save);
    row.same = row.job.ok && got == want;
    row.check = !row.job.ok ? "DRIVER FAILED" : row.same ? (runReference ? "= reference" : "= in-process") : "DIFFERS";
    if (runReference && (ref.xs != ours.xs || ref.ys != ours.ys)) {
        row.same = false;
        row.check = "SEARCH DIFFERS";
    }
    if (!o.keep) fs::remove(input);
    return row;
}

void PrintHeader() {
    std::printf("%-15s %9s %9s %11s %9s %9s %8s %8s %9s %8s  %s\n", "shape", "segments", "points", "reference s",
                "ours s", "ratio", "read s", "job s", "job/read", "peak MB", "output");
}

void PrintRow(const Row& r) {
    char ref[32] = "-", ratio[32] = "-";
    if (r.reference >= 0) {
        std::snprintf(ref, sizeof ref, "%.3f", r.reference);
        std::snprintf(ratio, sizeof ratio, "%.0fx", r.reference / std::max(r.ours, 1e-9));
    }
    char peak[32] = "-";  // Wine does not always report it
    if (r.job.peakMB > 0) std::snprintf(peak, sizeof peak, "%.1f", r.job.peakMB);
    std::printf("%-15s %9d %9zu %11s %9.4f %9s %8.4f %8.4f %8.2fx %8s  %s\n", r.shape.c_str(), r.segments,
                r.points, ref, r.ours, ratio, r.read, r.job.seconds, r.job.seconds / std::max(r.read, 1e-9), peak,
                r.check.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    if (!fs::exists(o.headless)) {
        std::fprintf(stderr, "headless driver not found: %s (give --headless PATH)\n", o.headless.string().c_str());
        return 2;
    }
    StartSpawner(o.headless);
    const bool ownWork = o.work.empty();
    if (ownWork) o.work = fs::temp_directory_path() / ("rq62-job-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directories(o.work);

    std::vector<shapes::Shape> chosen;
    for (const auto& s : shapes::AllShapes())
        if (o.shapes.empty() || std::find(o.shapes.begin(), o.shapes.end(), s.name) != o.shapes.end())
            chosen.push_back(s);

    std::printf("ratio = reference / ours (crossing search with dedupe, in process); read = reading and\n"
                "tokenizing the file in process (median of 3); job = the headless driver as a child\n"
                "process: read, run, write; peak = its peak resident memory.\n\n");
    PrintHeader();
    std::vector<Row> rows;
    for (int32_t n : o.sizes) {
        for (const auto& s : chosen) {
            rows.push_back(Measure(o, s, n));
            PrintRow(rows.back());
        }
    }

    std::printf("\nwhere the time goes, in process (s): search alone, its dedupe, the point commands into the\n"
                "buffer, writing the file; beside the read and the whole job of the table above.\n\n");
    std::printf("%-15s %9s %8s %8s %8s %8s %8s %8s %8s\n", "shape", "segments", "read", "search", "dedupe", "emit",
                "save", "sum", "job");
    for (const Row& r : rows)
        std::printf("%-15s %9d %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f\n", r.shape.c_str(), r.segments, r.read,
                    r.search, r.ours - r.search, r.emit, r.save, r.read + r.ours + r.emit + r.save, r.job.seconds);

    // The targets of one run.
    bool identical = true, fast = true, job = true, memory = true;
    bool sawFast = false, sawJob = false;
    for (const Row& r : rows) {
        identical = identical && r.same;
        if (r.segments >= 100000 && r.reference >= 0) {
            sawFast = true;
            fast = fast && r.reference / std::max(r.ours, 1e-9) >= 200;
        }
        if (r.segments >= 1000000) {
            sawJob = true;
            job = job && r.job.seconds <= 4 * r.read;
            memory = memory && r.job.peakMB < 400;
        }
    }
    std::printf("\ntargets:\n");
    std::printf("  identical output everywhere it was checked: %s\n", identical ? "met" : "NOT MET");
    std::printf("  >= 200x the reference at 1e5, every shape:  %s\n", sawFast ? (fast ? "met" : "NOT MET") : "not measured");
    std::printf("  job <= 4x read at 1e6, every shape:         %s\n", sawJob ? (job ? "met" : "NOT MET") : "not measured");
    std::printf("  peak memory < 400 MB at 1e6, every shape:   %s\n", sawJob ? (memory ? "met" : "NOT MET") : "not measured");

    StopSpawner();
    if (ownWork && !o.keep) {
        std::error_code ec;
        fs::remove_all(o.work, ec);
    }
    return identical ? 0 : 1;
}
