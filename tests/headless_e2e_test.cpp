// The headless driver end to end: fixture folders in, the exact bytes of the
// answer and the settings file out, in CP932 and in UTF-8 with a BOM; the status
// texts on standard error; and a real floor plan whose answer must equal that of
// the literal pair-by-pair loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "crossing/CrossingSearch.h"
#include "app/Unit1.h"
#include "exchange/JwwGaibu.h"
#include "form_test_support.h"
#include "support/RealSamples.h"
#include "support/RunProgram.h"

using namespace formtest;
using testsupport::RunProgram;
namespace fs = std::filesystem;

namespace {

const fs::path kDriver = RQ62_HEADLESS_EXE;
const fs::path kFixtures = fs::path(RQ62_SOURCE_DIR) / "tests" / "data" / "app";

std::string Counting(int i, int n) {
    std::string s = "線分データ交点計算中(";
    s += std::to_string(i);
    s += "／";
    s += std::to_string(n);
    s += ")";
    return s;
}

// The painted status texts of an OK over n segments: the segment count, the start,
// the first and last counting texts with only rising ones between, the end.
void ExpectStatusTexts(const std::string& stderrText, int n) {
    const auto lines = Lines(stderrText);
    ASSERT_GE(lines.size(), 3u) << stderrText;
    EXPECT_EQ(lines[0], std::string("線分：") += std::to_string(n));
    EXPECT_EQ(lines[1], "線分データ参照中です");
    EXPECT_EQ(lines.back(), "ファイル生成中です");
    if (n < 2) {
        EXPECT_EQ(lines.size(), 3u);
        return;
    }
    ASSERT_GE(lines.size(), 5u) << stderrText;
    EXPECT_EQ(lines[2], Counting(1, n));
    EXPECT_EQ(lines[lines.size() - 2], Counting(n - 1, n));
    int last = 1;
    for (size_t k = 3; k + 2 < lines.size(); ++k) {
        bool found = false;
        for (int i = last + 1; i < n - 1 && !found; ++i)
            if (lines[k] == Counting(i, n)) found = true, last = i;
        EXPECT_TRUE(found) << "unexpected or out of order: " << lines[k];
    }
}

struct Fixture {
    const char* name;
    int segments;
};

void CopyInputs(const fs::path& from, const fs::path& to) {
    for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to / e.path().filename());
}

}  // namespace

TEST(Headless, FixtureFoldersGiveTheExactAnswerAndSettings) {
    const Fixture fixtures[] = {{"cp932-points", 12}, {"utf8bom-markers", 15}};
    for (const Fixture& fx : fixtures) {
        SCOPED_TRACE(fx.name);
        ProgramDir dir;
        CopyInputs(kFixtures / fx.name / "in", dir.Path);
        const fs::path err = dir.File("stderr.txt");
        ASSERT_EQ(RunProgram(kDriver, {dir.Path}, err), 0);
        EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")), ReadBytes(kFixtures / fx.name / "out" / "JWC_TEMP.TXT"));
        EXPECT_EQ(ReadBytes(dir.File("rq62.dat")), ReadBytes(kFixtures / fx.name / "out" / "rq62.dat"));
        ExpectStatusTexts(ReadBytes(err), fx.segments);
    }
}

TEST(Headless, WithoutArgumentTheDriversOwnFolderIsTheProgramFolder) {
    ProgramDir dir;
    CopyInputs(kFixtures / "cp932-points" / "in", dir.Path);
    const fs::path exe = dir.Path / kDriver.filename();
    fs::copy_file(kDriver, exe);
    ASSERT_EQ(RunProgram(exe, {}, dir.File("stderr.txt")), 0);
    EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")), ReadBytes(kFixtures / "cp932-points" / "out" / "JWC_TEMP.TXT"));
    EXPECT_EQ(ReadBytes(dir.File("rq62.dat")), ReadBytes(kFixtures / "cp932-points" / "out" / "rq62.dat"));
}

TEST(Headless, MissingFolderEndsQuietlyWithExitCodeZero) {
    ProgramDir dir;
    const fs::path missing = dir.File("not-there");
    ASSERT_EQ(RunProgram(kDriver, {missing}, dir.File("stderr.txt")), 0);
    EXPECT_FALSE(fs::exists(missing));
    ExpectStatusTexts(ReadBytes(dir.File("stderr.txt")), 0);
}

// A host file too large for the memory the program may take is one it cannot read: it
// answers with the attribute commands alone (the host's defaults) and ends normally.
TEST(Headless, FileTooLargeForMemoryLeavesTheDocumentEmpty) {
#if defined(_WIN32) || defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs a process address-space limit (prlimit), which AddressSanitizer cannot live with";
#elif defined(RQ62_EMULATOR)
    GTEST_SKIP() << "the emulated build limits the driver's memory through the emulator (headless_memory_limit_test)";
#else
    if (!fs::exists("/usr/bin/prlimit")) GTEST_SKIP() << "no prlimit";
    ProgramDir dir;
    // One line of 60 MB (about 300 MB as a line of text in memory), then two segments.
    std::string bytes = "hq\r\nlg3\r\n";
    bytes.reserve(60'000'100);
    for (int i = 0; i < 30'000'000; ++i) bytes += "1 ";
    bytes += "\r\n 0 0 10 10\r\n 0 10 10 0\r\n";
    WriteBytes(dir.File("JWC_TEMP.TXT"), bytes);
    bytes.clear();
    bytes.shrink_to_fit();
    ASSERT_EQ(RunProgram("/usr/bin/prlimit", {"--as=300000000", kDriver, dir.Path}, dir.File("stderr.txt")), 0);
    EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")), Crlf({"lg0", "ly0", "lc1", "pn1", "lt1"}));
    ExpectStatusTexts(ReadBytes(dir.File("stderr.txt")), 0);
#endif
}

// The real floor plan through the driver against the literal loop over every pair
// (FindCrossingsReference), with a linear search for earlier points within 1e-10.
TEST(Headless, RealFloorPlanMatchesTheLiteralPairLoop) {
    if (const std::string why = testsupport::RealSamplesMissing(); !why.empty()) GTEST_SKIP() << why;
    const fs::path plan = testsupport::RealSample("02-");
    ASSERT_FALSE(plan.empty()) << "no 02- file in " << testsupport::RealSamplesDir().string();

    ProgramDir dir;
    fs::copy_file(plan, dir.File("JWC_TEMP.TXT"));
    ASSERT_EQ(RunProgram(kDriver, {dir.Path}, dir.File("stderr.txt")), 0);

    TJGdata jg;
    jg.OpenTempFile(plan.u16string());
    jg.S_Init();
    const int32_t n = jg.EntLineN;
    ASSERT_GT(n, 700);
    SendRunOpening(jg, 0);
    // The reference search's crossings, each kept unless an earlier kept one lies within
    // 1e-10 on both axes (a linear search, as simple as can be).
    struct Points final : CrossingVisitor {
        TJGdata& jg;
        std::vector<std::pair<double, double>> points;
        explicit Points(TJGdata& d) : jg(d) {}
        void FirstSegment(int32_t) override {}
        void Crossing(double cx, double cy) override {
            for (const auto& p : points)
                if (std::fabs(p.first - cx) <= 1e-10 && std::fabs(p.second - cy) <= 1e-10) return;
            points.emplace_back(cx, cy);
            jg.S_Ten(cx, cy);
        }
    } found(jg);
    FindCrossingsReference(jg.EntLine.data(), n, found);
    const auto& points = found.points;
    ASSERT_GT(points.size(), 100u);
    testsupport::TempDir expected;
    jg.SaveTempFile(expected.File("JWC_TEMP.TXT").u16string());
    EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")), ReadBytes(expected.File("JWC_TEMP.TXT")));
    EXPECT_EQ(ReadBytes(dir.File("rq62.dat")), kBom + Crlf({"50", "50", "0", "0", "1", "0"}));
    ExpectStatusTexts(ReadBytes(dir.File("stderr.txt")), n);
}
