// The settings file beside the executable: six values read by position from any
// of the text encodings and line ends, written back as UTF-8 with a BOM and CR LF,
// and removed when that rewrite fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

#include "form_test_support.h"
#include "support/Text.h"

using namespace formtest;
using testsupport::Utf16FileBytes;
using testsupport::Widen;

namespace {

struct Values {
    int32_t Fmx, Fmy, stp, tm1;
    double tm2;
    int32_t col;
};

const Values kDefaults = {50, 50, 0, 0, 1.0, 0};

void ExpectValues(const TForm1& f, const Values& v) {
    EXPECT_EQ(f.Fmx, v.Fmx);
    EXPECT_EQ(f.Fmy, v.Fmy);
    EXPECT_EQ(f.stp, v.stp);
    EXPECT_EQ(f.tm1, v.tm1);
    EXPECT_EQ(f.tm2, v.tm2);
    EXPECT_EQ(f.col, v.col);
}

}  // namespace

TEST(SettingsFile, ReadsSixValuesByPosition) {
    struct Row {
        const char* what;
        std::string bytes;
        Values expected;
    };
    const Row rows[] = {
        {"BOM and CR LF", kBom + Crlf({"10", "20", "1", "5", "2.5", "42"}), {10, 20, 1, 5, 2.5, 42}},
        {"no BOM, LF only", "10\n20\n1\n5\n2.5\n42\n", {10, 20, 1, 5, 2.5, 42}},
        {"CR only", "10\r20\r1\r5\r2.5\r42\r", {10, 20, 1, 5, 2.5, 42}},
        {"last line without line end", "10\r\n20\r\n1\r\n5\r\n2.5\r\n42", {10, 20, 1, 5, 2.5, 42}},
        {"UTF-16 with BOM", Utf16FileBytes(Widen("10\r\n20\r\n1\r\n5\r\n2.5\r\n42\r\n")), {10, 20, 1, 5, 2.5, 42}},
        {"three lines: the rest at defaults", "100\r\n200\r\n1\r\n", {100, 200, 1, 0, 1.0, 0}},
        {"eight lines: the last two ignored", Crlf({"1", "2", "1", "3", "4", "5", "6", "7"}), {1, 2, 1, 3, 4.0, 5}},
        {"a line that is no number gives 0, not the default",
         Crlf({"x", "50", "0", "0", "abc", "0"}), {0, 50, 0, 0, 0.0, 0}},
        {"empty lines give 0", Crlf({"", "", "", "", "", ""}), {0, 0, 0, 0, 0.0, 0}},
        {"no range checks here", Crlf({"-5", "70000", "2", "9", "-1", "300"}), {-5, 70000, 2, 9, -1.0, 300}},
        {"magnification 0.5", Crlf({"50", "50", "0", "0", "0.5", "0"}), {50, 50, 0, 0, 0.5, 0}},
        {"empty file", "", kDefaults},
        {"invalid UTF-8 after its BOM: unreadable, defaults", kBom + "100\r\n\xFF\xFE\xFD\r\n", kDefaults},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        ProgramDir dir;
        WriteBytes(dir.File("rq62.dat"), r.bytes);
        RecordingView view;
        TForm1 form(view);
        form.Fmx = form.Fmy = form.stp = form.tm1 = form.col = 99;
        form.tm2 = 99;
        form.DatFile = dir.File("rq62.dat").u16string();
        form.OpenDatFile();
        ExpectValues(form, r.expected);
    }
}

TEST(SettingsFile, MissingFileOrAFolderOfThatNameGivesTheDefaults) {
    ProgramDir dir;
    std::filesystem::create_directory(dir.File("folder.dat"));
    for (const char* name : {"missing.dat", "folder.dat"}) {
        SCOPED_TRACE(name);
        RecordingView view;
        TForm1 form(view);
        form.Fmx = form.Fmy = form.stp = form.tm1 = form.col = 99;
        form.tm2 = 99;
        form.DatFile = dir.File(name).u16string();
        form.OpenDatFile();
        ExpectValues(form, kDefaults);
    }
}

TEST(SettingsFile, WritesSixLinesInUtf8WithBomAndCrLf) {
    struct Row {
        Values v;
        std::string bytes;
        double tm2Back;  // 15 significant digits are kept
    };
    const Row rows[] = {
        {kDefaults, kBom + Crlf({"50", "50", "0", "0", "1", "0"}), 1.0},
        {{-120, 2147483647, 1, -1, 0.125, -1}, kBom + Crlf({"-120", "2147483647", "1", "-1", "0.125", "-1"}), 0.125},
        {{0, 0, 1, 6, 1.0 / 3.0, 265}, kBom + Crlf({"0", "0", "1", "6", "0.333333333333333", "265"}),
         0.333333333333333},
    };
    for (const Row& r : rows) {
        ProgramDir dir;
        // An older, longer file is replaced as a whole.
        WriteBytes(dir.File("rq62.dat"), Crlf({"1", "2", "3", "4", "5", "6", "7", "8"}));
        RecordingView view;
        TForm1 form(view);
        form.DatFile = dir.File("rq62.dat").u16string();
        form.Fmx = r.v.Fmx, form.Fmy = r.v.Fmy, form.stp = r.v.stp, form.tm1 = r.v.tm1, form.tm2 = r.v.tm2,
        form.col = r.v.col;
        form.SaveDatFile();
        EXPECT_EQ(ReadBytes(dir.File("rq62.dat")), r.bytes);

        TForm1 again(view);
        again.DatFile = form.DatFile;
        again.OpenDatFile();
        Values back = r.v;
        back.tm2 = r.tm2Back;
        ExpectValues(again, back);
    }
}

TEST(SettingsFile, WriteIntoAMissingFolderFailsQuietly) {
    ProgramDir dir;
    RecordingView view;
    TForm1 form(view);
    form.DatFile = dir.File("no-such-folder/rq62.dat").u16string();
    form.SaveDatFile();
    EXPECT_FALSE(std::filesystem::exists(dir.File("no-such-folder")));
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path));
}

// A settings file that cannot be rewritten is removed, so that the next start reads the
// defaults instead of a damaged file. The rewrite after OK fails here on the file size
// limit, which the answer (written first) still fits under.
TEST(SettingsFile, FailedRewriteRemovesTheFileAndTheNextStartReadsTheDefaults) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no per-process file size limit";
#else
    constexpr rlim_t kLimit = 36;  // bytes
    ProgramDir dir;
    WriteBytes(dir.File("rq62.dat"), kBom + Crlf({"120", "80", "1", "3", "2.5", "12"}));
    {
        FormOnView f(dir);
        f.Form.FormShow();
        // The old file is really read, or its removal would prove nothing.
        ASSERT_EQ(f.View.Left, 120);
        ASSERT_TRUE(f.View.Radio2);
        ASSERT_EQ(f.View.Colour, 12);
        // A window moved far away makes the new settings file the larger file.
        f.View.Left = -123456789;
        f.View.Top = -987654321;
        const std::string wouldBe = kBom + Crlf({"-123456789", "-987654321", "1", "3", "2.5", "12"});
        ASSERT_GT(wouldBe.size(), kLimit);

        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old;
        small.rlim_cur = kLimit;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        f.Form.Button1Click();
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        ASSERT_TRUE(f.Form.OKflag);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.File("rq62.dat")));
    // The answer fitted and was written; nothing else is left (no temporary file).
    const std::string answer = ReadBytes(dir.File("JWC_TEMP.TXT"));
    EXPECT_FALSE(answer.empty());
    EXPECT_LE(answer.size(), kLimit);
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"JWC_TEMP.TXT"});

    FormOnView next(dir);
    next.Form.FormShow();
    ExpectDefaultControls(next.View);
    EXPECT_FALSE(std::filesystem::exists(dir.File("rq62.dat")));
#endif
}
