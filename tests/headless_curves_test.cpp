// The headless driver in curve mode (--curves) and in the default mode on one drawing
// of segments, a circle, an arc, an ellipse and a second circle, all placed through
// crossing points chosen first (tests/data/app/make_fixtures.py): the default answer
// ignores the curves exactly as before, the curve mode's answer begins with it and
// goes on with the curves' points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form_test_support.h"
#include "support/RunProgram.h"

using namespace formtest;
using testsupport::RunProgram;
namespace fs = std::filesystem;

namespace {

const fs::path kDriver = RQ62_HEADLESS_EXE;
const fs::path kFixture = fs::path(RQ62_SOURCE_DIR) / "tests" / "data" / "app" / "curves-markers";

struct Mode {
    const char* name;
    std::vector<fs::path> switches;
    const char* out;
    std::vector<std::string> statusOpening;  // the first two texts
    std::vector<std::string> statusClosing;  // the last texts, after the last counting one
};

}  // namespace

TEST(HeadlessCurves, EachModeGivesItsKnownAnswerAndStatusTexts) {
    const Mode modes[] = {
        {"default", {}, "out", {"線分：4", "線分データ参照中です"}, {"線分データ交点計算中(3／4)", "ファイル生成中です"}},
        {"--curves",
         {"--curves"},
         "out-curves",
         {"線分：4　円・円弧：4", "線分データ参照中です"},
         {"線分データ交点計算中(3／4)", "円・円弧データ交点計算中です", "ファイル生成中です"}},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.name);
        ProgramDir dir;
        for (const char* f : {"JWC_TEMP.TXT", "rq62.dat"}) fs::copy_file(kFixture / "in" / f, dir.File(f));
        std::vector<fs::path> args = m.switches;
        args.push_back(dir.Path);
        const fs::path err = dir.File("stderr.txt");
        ASSERT_EQ(RunProgram(kDriver, args, err), 0);
        EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")), ReadBytes(kFixture / m.out / "JWC_TEMP.TXT"));
        EXPECT_EQ(ReadBytes(dir.File("rq62.dat")), ReadBytes(kFixture / m.out / "rq62.dat"));
        const auto status = Lines(ReadBytes(err));
        ASSERT_GE(status.size(), m.statusOpening.size() + m.statusClosing.size());
        EXPECT_EQ(std::vector<std::string>(status.begin(), status.begin() + 2), m.statusOpening);
        EXPECT_EQ(std::vector<std::string>(status.end() - static_cast<std::ptrdiff_t>(m.statusClosing.size()), status.end()),
                  m.statusClosing);
    }
}

// The segment points come first and are not sent twice: the default answer is the
// curve mode's beginning, line for line.
TEST(HeadlessCurves, TheDefaultAnswerIsTheBeginningOfTheCurveModes) {
    const std::string plain = ReadBytes(kFixture / "out" / "JWC_TEMP.TXT");
    const std::string curves = ReadBytes(kFixture / "out-curves" / "JWC_TEMP.TXT");
    ASSERT_FALSE(plain.empty());
    EXPECT_GT(curves.size(), plain.size());
    EXPECT_EQ(curves.substr(0, plain.size()), plain);
}

// The switch stands before the folder; after it, or twice, the command line is refused
// and nothing is touched.
TEST(HeadlessCurves, TheSwitchAfterTheFolderIsRefused) {
    ProgramDir dir;
    for (const char* f : {"JWC_TEMP.TXT", "rq62.dat"}) fs::copy_file(kFixture / "in" / f, dir.File(f));
    const std::vector<std::vector<fs::path>> refused = {{dir.Path, "--curves"}, {"--curves", "--curves", dir.Path}};
    for (const auto& args : refused) {
        EXPECT_EQ(RunProgram(kDriver, args, dir.File("stderr.txt")), 2);
        EXPECT_EQ(ReadBytes(dir.File("JWC_TEMP.TXT")), ReadBytes(kFixture / "in" / "JWC_TEMP.TXT"));
        EXPECT_EQ(ReadBytes(dir.File("rq62.dat")), ReadBytes(kFixture / "in" / "rq62.dat"));
    }
}
