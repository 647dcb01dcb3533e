// The one path rule of every file call: a name that the system cannot hold is
// refused, so the call fails as it does on a missing file, and never reaches some
// other file. On POSIX a lone surrogate is such a name (UTF-8 has no form for it):
// loading reads it as missing, saving fails, deleting deletes nothing, and the file
// that a U+FFFD stand-in would name is neither written nor deleted.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"
#include "support/Files.h"
#include "util/MyFunc.h"

namespace fs = std::filesystem;

#ifndef _WIN32

namespace {

struct FileCall {
    const char* name;
    // Calls it on the path; true when the call reported success.
    std::function<bool(const std::u16string&)> call;
};

const FileCall kCalls[] = {
    {"IsFile", [](const std::u16string& p) { return MyFunc::IsFile(p); }},
    {"DelFile", [](const std::u16string& p) { return MyFunc::DelFile(p); }},
    {"LoadTextLines", [](const std::u16string& p) { platform::TextLines t; return platform::LoadTextLines(p, t); }},
    {"LoadTextBytes", [](const std::u16string& p) { platform::TextBytes t; return platform::LoadTextBytes(p, t); }},
    {"SaveTextLines", [](const std::u16string& p) { return platform::SaveTextLines(p, {u"new"}, true); }},
    {"SaveWtf8Text",
     [](const std::u16string& p) {
         return platform::SaveWtf8Text(p, [](const platform::TextPieceSink& sink) { return sink("new\r\n"); }, false);
     }},
    {"OpenTempFile", [](const std::u16string& p) { TJGdata d; return d.OpenTempFile(p); }},
    {"SaveTempFile",
     [](const std::u16string& p) {
         TJGdata d;
         d.S_Init();
         d.S_Ten(1, 2);
         return d.SaveTempFile(p);
     }},
    {"SaveTempFile of no lines", [](const std::u16string& p) { TJGdata d; return d.SaveTempFile(p); }},
};

}  // namespace

TEST(PathPolicy, LoneSurrogatesNameNoFile) {
    for (const char16_t lone : {u'\xD800', u'\xDBFF', u'\xDC00', u'\xDFFF'}) {
        for (const FileCall& c : kCalls) {
            testsupport::TempDir tmp("pathpolicy");
            // The file a U+FFFD stand-in for the surrogate would name, and the file it
            // would name in a reversed pair.
            const fs::path standIn = tmp.Write(fs::path(u"a\uFFFD.txt"), "old\r\n");
            const std::u16string dir = tmp.Path.u16string() + u"/";
            const std::u16string path = dir + u"a" + std::u16string(1, lone) + u".txt";
            SCOPED_TRACE(std::string(c.name) + " with U+" + std::to_string(static_cast<unsigned>(lone)));
            EXPECT_FALSE(c.call(path));
            EXPECT_EQ(testsupport::ReadBytes(standIn), "old\r\n");
            // Nothing else appeared either (no temporary file left behind).
            size_t files = 0;
            for ([[maybe_unused]] const auto& e : fs::directory_iterator(tmp.Path)) ++files;
            EXPECT_EQ(files, 1u);
        }
    }
}

// A surrogate pair is an ordinary character: every call reaches the file it names.
TEST(PathPolicy, SurrogatePairsNameTheirFile) {
    testsupport::TempDir tmp("pathpolicy");
    const std::u16string path = tmp.Path.u16string() + u"/a\U0001F600.txt";
    ASSERT_TRUE(platform::SaveTextLines(path, {u"x"}, true));
    EXPECT_TRUE(fs::exists(tmp.Path / u8"a\U0001F600.txt"));
    EXPECT_TRUE(MyFunc::IsFile(path));
    platform::TextLines t;
    ASSERT_TRUE(platform::LoadTextLines(path, t));
    EXPECT_EQ(t.Line(0), u"x");
    EXPECT_TRUE(MyFunc::DelFile(path));
    EXPECT_FALSE(fs::exists(tmp.Path / u8"a\U0001F600.txt"));
}

#else

// Windows names are UTF-16 themselves: no text needs a stand-in there.
TEST(PathPolicy, LoneSurrogatesNameNoFile) {
    GTEST_SKIP() << "Windows file names hold any UTF-16 text";
}

#endif
