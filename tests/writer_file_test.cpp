// Writing the answer file: exact bytes, the two encodings, replacing an existing file
// whole, and failures that must leave neither a stray temporary file, a half answer,
// nor the host's own selection behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

#include "platform/TextFile.h"
#include "support/Files.h"
#include "util/MyFunc.h"
#include "writer_support.h"

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::WriteBytes;

namespace {

std::vector<std::string> Entries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool AnsiIsCp932() {
    return platform::EncodeAnsi(u"あ") == "\x82\xA0";
}

class WriterFile : public ::testing::Test {
protected:
    std::u16string Target() const { return target_.u16string(); }

    // A document with a few lines and, past 1000 lines, spare capacity at the end.
    static void Fill(TJGdata& d, int n) {
        for (int i = 0; i < n; ++i) d.S_Ten(i, -i);
    }
    static void ExpectUnchanged(const TJGdata& d, int n) {
        TJGdata ref;
        Fill(ref, n);
        ASSERT_EQ(d.t_MemN, n);
        EXPECT_EQ(d.t_Mem, ref.t_Mem);  // same lines and same length, spare capacity included
    }

    // The answer, in both encodings, is byte for byte what saving the lines as a plain
    // list gives.
    void ExpectSavedAsThePlainLines(TJGdata& d, const std::vector<std::u16string>& lines) const {
        const fs::path plain = dir_ / "plain.txt";
        for (bool utf8 : {true, false}) {
            SCOPED_TRACE(utf8 ? "UTF-8" : "ANSI");
            d.MojiCode = utf8;
            ASSERT_TRUE(d.SaveTempFile(Target()));
            ASSERT_TRUE(platform::SaveTextLines(plain.u16string(), lines, utf8));
            EXPECT_TRUE(ReadBytes(target_) == ReadBytes(plain));
        }
    }

    testsupport::TempDir tmp_{"writer"};
    const fs::path dir_ = tmp_.Path;
    const fs::path target_ = dir_ / "JWC_TEMP.TXT";
};

}  // namespace

TEST_F(WriterFile, EmptyBufferAnswersHq) {
    TJGdata d;
    EXPECT_TRUE(d.SaveTempFile(Target()));
    EXPECT_EQ(ReadBytes(target_), "hq\r\n");
    d.MojiCode = true;
    EXPECT_TRUE(d.SaveTempFile(Target()));
    EXPECT_EQ(ReadBytes(target_), "\xEF\xBB\xBFhq\r\n");
    // Discarded output is an empty answer too.
    d.MojiCode = false;
    d.S_Ten(1, 2);
    d.StopJwwGaibu();
    EXPECT_TRUE(d.SaveTempFile(Target()));
    EXPECT_EQ(ReadBytes(target_), "hq\r\n");
    EXPECT_EQ(d.t_MemN, 0);
}

TEST_F(WriterFile, Utf8WithByteOrderMarkWhenTheInputWasUtf8) {
    TJGdata d;
    d.MojiCode = true;
    d.S_Text(0, 0, 0, 1, 0, u"あ表가");
    d.S_Font(u"ＭＳ 明朝");
    ASSERT_TRUE(d.SaveTempFile(Target()));
    EXPECT_EQ(ReadBytes(target_),
              "\xEF\xBB\xBF"
              "ch 0 0 1 0 \"\xE3\x81\x82\xE8\xA1\xA8\xEA\xB0\x80\r\n"
              "cn\"$\xEF\xBC\xAD\xEF\xBC\xB3 \xE6\x98\x8E\xE6\x9C\x9D\r\n");
}

TEST_F(WriterFile, AnsiCodePageOtherwise) {
    if (!AnsiIsCp932()) GTEST_SKIP() << "the ANSI code page here is not CP932";
    TJGdata d;
    // 表 has 0x5C as its trail byte; 가 is not in CP932 and becomes the default character.
    d.S_Text(0, 0, 0, 1, 0, u"あ表가");
    ASSERT_TRUE(d.SaveTempFile(Target()));
    EXPECT_EQ(ReadBytes(target_), "ch 0 0 1 0 \"\x82\xA0\x95\x5C?\r\n");
}

TEST(WriterAnsi, EncodesAsciiAsIsAndReplacesWhatTheCodePageLacks) {
    if (!AnsiIsCp932()) GTEST_SKIP() << "the ANSI code page here is not CP932";
    struct Case {
        std::u16string in;
        std::string out;
    };
    const Case cases[] = {
        {u"", ""},
        {u"pt 1 -2\t~\\", "pt 1 -2\t~\\"},
        {u"ｱｲ　全角", "\xB1\xB2\x81\x40\x91\x53\x8A\x70"},
        {u"a\xD800z", "a?z"},             // lone high surrogate
        {u"\xDC00", "?"},                 // lone low surrogate
        {u"x가y表", "x?y\x95\x5C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(writer_test::U8(c.in));
        EXPECT_EQ(platform::EncodeAnsi(c.in), c.out);
    }
}

TEST_F(WriterFile, LineEndingInAQuoteIsFollowedByItsOwnLine) {
    TJGdata d;
    d.S_Text(0, 0, 0, 1, 0, u"say \"hi\"");
    d.S_Ten(1, 2);
    ASSERT_TRUE(d.SaveTempFile(Target()));
    EXPECT_EQ(ReadBytes(target_), "ch 0 0 1 0 \"say \"hi\"\r\npt 1 2\r\n");
}

TEST_F(WriterFile, ExistingAnswerIsReplacedWholeAndTheBufferKept) {
    WriteBytes(target_, "hq\r\n" + std::string(100000, 'x') + "\r\n");
    TJGdata d;
    Fill(d, 1001);
    ASSERT_TRUE(d.SaveTempFile(Target()));
    std::string expected;
    for (int i = 0; i < 1001; ++i) expected += writer_test::U8(d.t_Mem[static_cast<size_t>(i)]) + "\r\n";
    EXPECT_EQ(ReadBytes(target_), expected);  // 1001 lines, none from the spare capacity
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"JWC_TEMP.TXT"});
    ExpectUnchanged(d, 1001);
}

TEST_F(WriterFile, MissingFolder) {
    TJGdata d;
    Fill(d, 3);
    const fs::path missing = dir_ / "no such folder" / "JWC_TEMP.TXT";
    EXPECT_FALSE(d.SaveTempFile(missing.u16string()));
    ExpectUnchanged(d, 3);
    EXPECT_TRUE(Entries(dir_).empty());
}

// A target that cannot be replaced (here a folder of that name): the temporary file
// written beside it must not stay behind.
TEST_F(WriterFile, TargetThatCannotBeReplaced) {
    fs::create_directory(target_);
    TJGdata d;
    Fill(d, 3);
    EXPECT_FALSE(d.SaveTempFile(Target()));
    ExpectUnchanged(d, 3);
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"JWC_TEMP.TXT"});
    EXPECT_TRUE(fs::is_directory(target_));
}

TEST_F(WriterFile, WriteProtectedFolder) {
    WriteBytes(target_, "hq\r\nselection\r\n");
    fs::permissions(dir_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    {
        const fs::path probe = dir_ / "probe";
        std::ofstream out(probe);
        if (out) {
            out.close();
            fs::remove(probe);
            GTEST_SKIP() << "folder write protection is not enforced for this user";
        }
    }
    TJGdata d;
    Fill(d, 3);
    EXPECT_FALSE(d.SaveTempFile(Target()));
    ExpectUnchanged(d, 3);
    // Nothing could be created or deleted: the host's file is still all there is.
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"JWC_TEMP.TXT"});
    EXPECT_EQ(ReadBytes(target_), "hq\r\nselection\r\n");
}

// A read-only answer file: Windows may refuse to replace or delete it (Wine does not),
// POSIX replaces it through the folder. Either way the file is whole, old or new, and
// nothing is left over.
TEST_F(WriterFile, ReadOnlyAnswerFile) {
    const std::string old = "hq\r\nselection\r\n";
    WriteBytes(target_, old);
    fs::permissions(target_, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    TJGdata d;
    d.S_Ten(1, 2);
    const bool ok = d.SaveTempFile(Target());
    EXPECT_EQ(ReadBytes(target_), ok ? std::string("pt 1 2\r\n") : old);
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"JWC_TEMP.TXT"});
    EXPECT_EQ(d.t_MemN, 1);
    fs::permissions(target_, fs::perms::owner_write, fs::perm_options::add);
}

TEST(WriterFileName, EmptyOrNulNameWritesNothing) {
    TJGdata d;
    d.S_Ten(1, 2);
    EXPECT_FALSE(d.SaveTempFile(u""));
    const fs::path dir = fs::temp_directory_path();
    const std::u16string withNul = (dir / "rq62-nul").u16string() + u'\0' + u"tail";
    EXPECT_FALSE(d.SaveTempFile(withNul));
    EXPECT_FALSE(fs::exists(dir / "rq62-nul"));
    EXPECT_EQ(d.t_MemN, 1);
}

#ifndef _WIN32
// The disk fills up while the answer is written: the host must find neither a half
// answer nor its own selection.
TEST_F(WriterFile, WriteFailingHalfwayRemovesTheOldAnswer) {
    WriteBytes(target_, "hq\r\nselection\r\n");
    TJGdata d;
    Fill(d, 2000);
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = d.SaveTempFile(Target());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(Entries(dir_).empty());
    ExpectUnchanged(d, 2000);
}
#endif

// The buffer keeps its lines packed in blocks and writes the file from them; the file
// must be byte for byte what the plain list of the same lines gives, in both encodings,
// for any UTF-16 text (surrogate pairs, lone surrogates, NUL, CR and LF inside a line)
// and across block boundaries.
TEST_F(WriterFile, PackedBufferWritesExactlyWhatItsLinesGive) {
    const char16_t units[] = {u'a', u' ', u'"', u'\0', u'\r', u'\n', u'\x7F', u'\x80', u'é', u'あ', u'表',
                              u'ｱ', u'가', 0xD83D, 0xDE00, 0xD800, 0xDFFF, 0xFFFF};
    std::mt19937 rng(7);
    TJGdata d;
    std::vector<std::u16string> lines;
    // Long lines now and then, so that some do not fit the rest of a block; about 3 MB in all.
    for (int i = 0; i < 40000; ++i) {
        std::u16string s = u"pt " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
        const size_t len = i % 4999 == 0 ? 400000 : rng() % 60;
        for (size_t k = 0; k < len; ++k)
            s += rng() % 4 == 0 ? units[rng() % std::size(units)] : static_cast<char16_t>(u'0' + rng() % 10);
        d.SendMem(s);
        lines.push_back(std::move(s));
    }
    ASSERT_EQ(d.t_Mem.Lines(lines.size()), lines);
    ExpectSavedAsThePlainLines(d, lines);
}

// Point and other number lines are kept as their values and formatted when read or
// written (several blocks at once): every read and the file must show exactly the text
// the plain 15-digit formatting gives, mixed with text lines, in both encodings.
TEST_F(WriterFile, NumberLinesReadAndWriteAsTheirText) {
    const double values[] = {0.0, -0.0, 1.0, -2.5, 1.0 / 3, 123456789012345678.0, 1e-5, 1e20, -1e-300,
                             4.9e-324, std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(), 0.1 + 0.2, 1e15 - 1};
    std::mt19937 rng(11);
    auto pick = [&] { return rng() % 3 == 0 ? values[rng() % std::size(values)] : static_cast<double>(rng() % 2000000) / 7.0 - 1e5; };
    auto fl = [](double v) { return MyFunc::FloatStr(v); };
    TJGdata d;
    std::vector<std::u16string> lines;
    // About 4 MB of number lines: several blocks, so that blocks are formatted in pairs.
    for (int i = 0; i < 200000; ++i) {
        const double x = pick(), y = pick();
        switch (i % 50) {
        case 0:
            d.S_Mark(x, y, 2.5, 0, -3);
            lines.push_back(u"pt " + fl(x) + u" " + fl(y) + u" 2.5 0 -3");
            break;
        case 1:
            if (MyFunc::SamePoint(x, y, y, x)) continue;
            d.S_Line(x, y, y, x);
            lines.push_back(fl(x) + u" " + fl(y) + u" " + fl(y) + u" " + fl(x));
            break;
        case 2:
            d.S_Comment(u"注記 " + fl(x));
            lines.push_back(u"h#注記 " + fl(x));
            break;
        default:
            d.S_Ten(x, y);
            lines.push_back(u"pt " + fl(x) + u" " + fl(y));
        }
    }
    ASSERT_EQ(d.t_Mem.Lines(lines.size()), lines);
    ExpectSavedAsThePlainLines(d, lines);
}
