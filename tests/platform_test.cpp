// File existence and deletion on real temporary files, the executable's path, the
// UTF-8 conversions at the system boundary, and the replaceable Escape-key probe.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "platform/Platform.h"
#include "support/Files.h"
#include "util/MyFunc.h"

namespace fs = std::filesystem;
using MyFunc::DelFile;
using MyFunc::IsEscKey;
using MyFunc::IsFile;

namespace {

// A fresh folder per test, removed with everything in it afterwards.
class TempFolder : public testing::Test {
protected:
    fs::path Make(const std::u16string& name, const std::string& content = "x") {
        return tmp_.Write(fs::path(name), content);
    }
    static std::u16string U(const fs::path& p) { return p.u16string(); }

    testsupport::TempDir tmp_{"platform"};
    const fs::path dir_ = tmp_.Path;
};

}  // namespace

TEST_F(TempFolder, IsFileTellsFilesFromFoldersAndMissingNames) {
    const fs::path file = Make(u"JWC_TEMP.TXT");
    fs::create_directory(dir_ / "sub");
    EXPECT_TRUE(IsFile(U(file)));
    EXPECT_FALSE(IsFile(U(dir_ / "sub")));
    EXPECT_FALSE(IsFile(U(dir_)));
    EXPECT_FALSE(IsFile(U(dir_ / "missing.txt")));
    EXPECT_FALSE(IsFile(U(dir_ / "missing" / "JWC_TEMP.TXT")));
    EXPECT_FALSE(IsFile(u""));
    EXPECT_TRUE(IsFile(U(Make(u"empty.txt", ""))));
}

TEST_F(TempFolder, DelFileDeletesOnceAndLeavesFoldersAlone) {
    const fs::path file = Make(u"JWC_TEMP.TXT");
    EXPECT_TRUE(DelFile(U(file)));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(IsFile(U(file)));
    EXPECT_FALSE(DelFile(U(file))) << "second delete of the same name";
    fs::create_directory(dir_ / "sub");
    EXPECT_FALSE(DelFile(U(dir_ / "sub")));
    EXPECT_TRUE(fs::is_directory(dir_ / "sub"));
    EXPECT_FALSE(DelFile(U(dir_ / "missing" / "x.txt")));
    EXPECT_FALSE(DelFile(u""));
}

TEST_F(TempFolder, JapaneseAndNonBmpNames) {
    for (const std::u16string name : {u"線分交点.txt", u"ｒｑ６２　設定.dat", u"点\U0001F600.txt"}) {
        const fs::path file = Make(name);
        SCOPED_TRACE(file.string());
        ASSERT_TRUE(fs::exists(file));
        EXPECT_TRUE(IsFile(U(file)));
        EXPECT_TRUE(DelFile(U(file)));
        EXPECT_FALSE(fs::exists(file));
        EXPECT_FALSE(IsFile(U(file)));
    }
}

// A NUL inside a name must not cut it short and reach another file.
TEST_F(TempFolder, NameWithNulNeverReachesItsPrefix) {
    const fs::path file = Make(u"data");
    std::u16string name = U(file);
    name += u'\0';
    name += u".bak";
    EXPECT_FALSE(IsFile(name));
    EXPECT_FALSE(DelFile(name));
    EXPECT_TRUE(fs::exists(file));
}

#ifndef _WIN32
// POSIX names are bytes: a lone surrogate has no form there and must not be mapped
// to a replacement character that names another file.
TEST_F(TempFolder, LoneSurrogateNeverReachesAReplacementName) {
    const fs::path file = Make(u"a\uFFFD.txt");
    const std::u16string lone = U(dir_) + u"/a" + std::u16string(1, u'\xD800') + u".txt";
    EXPECT_FALSE(IsFile(lone));
    EXPECT_FALSE(DelFile(lone));
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(TempFolder, LinksCountWhenTheirTargetIsAFile) {
    const fs::path file = Make(u"target.txt");
    fs::create_directory(dir_ / "sub");
    fs::create_symlink(file, dir_ / "to-file");
    fs::create_symlink(dir_ / "sub", dir_ / "to-folder");
    fs::create_symlink(dir_ / "gone.txt", dir_ / "dangling");
    EXPECT_TRUE(IsFile(U(dir_ / "to-file")));
    EXPECT_FALSE(IsFile(U(dir_ / "to-folder")));
    EXPECT_FALSE(IsFile(U(dir_ / "dangling")));
    // Deleting a link removes the link, not its target.
    EXPECT_TRUE(DelFile(U(dir_ / "to-file")));
    EXPECT_TRUE(fs::exists(file));
}
#endif

TEST(ExecutablePath, NamesThisTestProgram) {
    const std::u16string path = platform::ExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(IsFile(path));
    const fs::path p(path);
    EXPECT_TRUE(p.is_absolute()) << platform::ToUtf8(path);
    EXPECT_EQ(p.stem().u16string(), u"platform_test") << platform::ToUtf8(path);
}

TEST(Utf8, ConvertsBothWays) {
    struct Row { std::u16string utf16; std::string utf8; };
    const Row rows[] = {
        {u"", ""},
        {u"JWC_TEMP.TXT", "JWC_TEMP.TXT"},
        {u"線分", "\xE7\xB7\x9A\xE5\x88\x86"},
        {u"\u00E9\u07FF\u0800\uFFFF", "\xC3\xA9\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(platform::ToUtf8(r.utf16), r.utf8);
        EXPECT_EQ(platform::FromUtf8(r.utf8), r.utf16);
    }
}

TEST(Utf8, LoneSurrogatesAndBadBytesBecomeReplacementCharacters) {
    const std::u16string hi(1, u'\xD83D'), lo(1, u'\xDE00');
    EXPECT_EQ(platform::ToUtf8(u"a" + hi + u"b"), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(platform::ToUtf8(lo + hi), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(platform::ToUtf8(hi), "\xEF\xBF\xBD");

    struct Row { std::string utf8; std::u16string utf16; };
    const Row rows[] = {
        {"\x80", u"\uFFFD"},                      // stray continuation byte
        {"\xFF" "a", u"\uFFFDa"},                 // never a lead byte
        {"\xC0\x80", u"\uFFFD\uFFFD"},            // overlong NUL
        {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},  // overlong three-byte form
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
        {"\xE7\xB7", u"\uFFFD"},                  // cut off at the end
        {"\xE7\xB7" "a", u"\uFFFDa"},             // cut off before ASCII
        {"\xF0\x9F\x98" "\xE7\xB7\x9A", u"\uFFFD線"},
    };
    for (const Row& r : rows) EXPECT_EQ(platform::FromUtf8(r.utf8), r.utf16) << testing::PrintToString(r.utf8);
}

TEST(Utf8, RandomValidTextRoundTrips) {
    std::mt19937 rng(99);
    for (int n = 0; n < 2000; ++n) {
        std::u16string s;
        const int len = static_cast<int>(rng() % 40);
        for (int k = 0; k < len; ++k) {
            char32_t c = static_cast<char32_t>(rng() % 0x110000);
            if (c >= 0xD800 && c <= 0xDFFF) c = u'x';
            if (c >= 0x10000) {
                s.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                s.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            } else {
                s.push_back(static_cast<char16_t>(c));
            }
        }
        ASSERT_EQ(platform::FromUtf8(platform::ToUtf8(s)), s);
    }
}

TEST(IsEscKey, IsTheSystemKeyAndUpDuringTests) {
    // Nobody holds Escape during a test run (and it is never down on POSIX).
    EXPECT_FALSE(IsEscKey());
    EXPECT_FALSE(platform::EscapeKeyDown());
}
