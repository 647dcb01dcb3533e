// The driver in an address space too small for the selection: whether the file cannot
// be read, the search cannot hold its grid, or the crossings outgrow memory, the run
// ends as documented for a file too large for memory: the answer holds the attribute
// commands and no point (the host's drawing stays as it was), the program exits with 0,
// and no half-written answer or temporary file is left. Runs in the 32-bit build, under
// qemu-i386, whose guest address space (QEMU_RESERVED_VA, the -R option) stands for the
// 2 GB of a 32-bit program on Windows; a small limit keeps the inputs small.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "form_test_support.h"
#include "support/RunProgram.h"

using namespace formtest;
using testsupport::RunProgram;
namespace fs = std::filesystem;

namespace {

const fs::path kDriver = RQ62_HEADLESS_EXE;

// Room for the driver's code, stacks and a few MB of heap.
constexpr const char* kReserve = "32M";

std::string Segment(double x1, double y1, double x2, double y2) {
    char buf[128];
    std::snprintf(buf, sizeof buf, " %.6f %.6f %.6f %.6f\r\n", x1, y1, x2, y2);
    return buf;
}

// The host's header (current layer group 3, layer 4), then the segments.
std::string HostFile(const std::vector<std::string>& segments) {
    std::string s = "hq\r\nlg3\r\nly4\r\n";
    for (const std::string& l : segments) s += l;
    return s;
}

// n short segments scattered over a square of 1e5: few crossings, the file is the load.
// (This and Grid serve only the 32-bit build, which runs under the emulator.)
[[maybe_unused]] std::string Scattered(int n) {
    std::vector<std::string> lines;
    uint64_t state = 20261217;
    const auto next = [&state] {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0 * 1e5;
    };
    for (int i = 0; i < n; ++i) {
        const double x = next(), y = next();
        lines.push_back(Segment(x, y, x + 3.25, y + 1.5));
    }
    return HostFile(lines);
}

// n horizontal and n vertical lines: n * n crossings from a small file.
[[maybe_unused]] std::string Grid(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back(Segment(0, i + 0.5, n, i + 0.5));
    for (int i = 0; i < n; ++i) lines.push_back(Segment(i + 0.5, 0, i + 0.5, n));
    return HostFile(lines);
}

struct Case {
    const char* name;
    std::string input;
    std::vector<std::string> answer;  // its lines
    int segments;                     // as the status line counts them
};

}  // namespace

TEST(HeadlessMemoryLimit, TooLargeASelectionGivesNoPointAndExitZero) {
#ifndef RQ62_EMULATOR
    GTEST_SKIP() << "runs in the 32-bit build under qemu-i386, whose guest address space is the limit";
#else
    const Case cases[] = {
        // 300,000 segments (16 MB) cannot be read: the document stays empty, with the
        // host's defaults.
        {"file too large to read", Scattered(300000), {"lg0", "ly0", "lc1", "pn1", "lt1"}, 0},
        // 100,000 segments read, but the search cannot hold its grid; it must not fall
        // back to trying all 5e9 pairs.
        {"search out of memory", Scattered(100000), {"lg3", "ly4", "lc1", "pn1", "lt1"}, 100000},
        // 800 segments with 160,000 crossings: the points outgrow memory during the run.
        {"crossings out of memory", Grid(400), {"lg3", "ly4", "lc1", "pn1", "lt1"}, 800},
    };
    ASSERT_EQ(::setenv("QEMU_RESERVED_VA", kReserve, 1), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramDir dir;
        WriteBytes(dir.File("JWC_TEMP.TXT"), c.input);
        ASSERT_EQ(RunProgram(kDriver, {dir.Path}, dir.File("stderr.txt")), 0) << ReadBytes(dir.File("stderr.txt"));
        EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")), Crlf(c.answer));
        const std::string err = ReadBytes(dir.File("stderr.txt"));
        EXPECT_EQ(err.substr(0, err.find('\n')), "線分：" + std::to_string(c.segments));
        // Nothing but the answer, the settings and the captured status texts.
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(dir.Path)) files.push_back(e.path().filename().string());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, (std::vector<std::string>{"JWC_TEMP.TXT", "rq62.dat", "stderr.txt"}));
    }
    ::unsetenv("QEMU_RESERVED_VA");
#endif
}
