// Walking a loaded file line by line from its bytes: the cursor must give exactly the
// lines of the whole-text loader, whichever lines a fast reader takes from the bytes
// itself, including CP932 lead bytes that swallow a line end.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/TextFile.h"
#include "reader_support.h"
#include "support/Files.h"
#include "support/Text.h"

using platform::TextBytes;
using platform::TextEncoding;
using platform::TextLineCursor;
using platform::TextLines;
using readertest::LinesOf;
using testsupport::TempDir;

namespace {

// The lines through the cursor. With `takeRaw`, a line that begins with "t" and is
// ASCII up to its end is taken straight from the bytes (as the reader's fast path
// does), so that raw and decoded lines interleave.
std::vector<std::u16string> CursorLines(const TextBytes& t, bool takeRaw) {
    std::vector<std::u16string> out;
    TextLineCursor c(t);
    for (;;) {
        const char* p;
        const char* end;
        if (takeRaw && c.Raw(p, end) && *p == 't') {
            const char* q = p;
            while (q < end && *q != '\r' && *q != '\n' && static_cast<unsigned char>(*q) < 0x80) ++q;
            if (q == end || *q == '\r' || *q == '\n') {
                out.emplace_back(p, q);
                c.Skip(platform::NextLineStart(p, end));
                continue;
            }
        }
        std::string_view ascii;
        std::u16string_view wide;
        const auto kind = c.Next(ascii, wide);
        if (kind == TextLineCursor::Kind::End) break;
        if (kind == TextLineCursor::Kind::Ascii) {
            out.emplace_back(ascii.begin(), ascii.end());
        } else {
            out.emplace_back(wide);
        }
    }
    return out;
}

// Random bytes from pieces that meet at every kind of boundary: ASCII words, blanks,
// each line end, CP932 lead bytes (which take the byte after them, a line end too),
// trail bytes that look like ASCII, single bytes the code page maps or not, a NUL.
std::string RandomAnsi(std::mt19937& rng) {
    static const std::string pieces[] = {"t 1 2 3 4", "tq", "lc5", " ", "\r", "\n", "\r\n", "\x81", "\x82\xA0",
                                         "\x95\x5C", "\x83", "\x40", "\xA0", "\x80", "\xFD", "\xE0", std::string(1, '\0'),
                                         "t", "\x8A\xBF\r\n"};
    std::string b;
    const int n = static_cast<int>(rng() % 30);
    for (int i = 0; i < n; ++i) b += pieces[rng() % std::size(pieces)];
    return b;
}

std::string RandomUtf8(std::mt19937& rng) {
    static const std::string pieces[] = {"t 1 2 3 4", "tq", " ", "\r", "\n", "\r\n", "\xE6\x97\xA5", "\xC3\xA9",
                                         "\xF0\x9F\x98\x80", "t", "ch 0 0 1 0 \"\xE5\x9B\xB3"};
    std::string b = "\xEF\xBB\xBF";
    const int n = static_cast<int>(rng() % 30);
    for (int i = 0; i < n; ++i) b += pieces[rng() % std::size(pieces)];
    return b;
}

std::u16string RandomText(std::mt19937& rng) {
    static const std::u16string pieces[] = {u"t 1 2 3 4", u" ", u"\r", u"\n", u"\r\n", u"\u65E5", u"\U0001F600", u"t"};
    std::u16string s;
    const int n = static_cast<int>(rng() % 30);
    for (int i = 0; i < n; ++i) s += pieces[rng() % std::size(pieces)];
    return s;
}

TEST(ReaderCursor, GivesTheLinesOfTheWholeTextLoader) {
    std::mt19937 rng(932);
    TempDir dir;
    for (int round = 0; round < 1500; ++round) {
        std::string bytes;
        switch (round % 4) {
            case 0:
            case 1: bytes = RandomAnsi(rng); break;
            case 2: bytes = RandomUtf8(rng); break;
            default: bytes = testsupport::Utf16FileBytes(RandomText(rng), rng() % 2 == 0); break;
        }
        const std::u16string path = readertest::U16(dir.Write("cursor.txt", bytes));
        TextLines whole;
        ASSERT_TRUE(platform::LoadTextLines(path, whole)) << "round " << round;
        TextBytes t;
        ASSERT_TRUE(platform::LoadTextBytes(path, t)) << "round " << round;
        EXPECT_EQ(t.encoding, whole.encoding) << "round " << round;
        const auto expect = LinesOf(whole);
        ASSERT_EQ(CursorLines(t, false), expect) << "round " << round;
        ASSERT_EQ(CursorLines(t, true), expect) << "round " << round;
    }
}

// A lead byte right before a line end joins the two lines in the whole text; a line
// end after such a pair stands for itself.
TEST(ReaderCursor, LeadBytesBeforeLineEnds) {
    READER_REQUIRE_CP932();
    const struct {
        std::string bytes;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"a\x81\r\nt", {u"a\u30FB", u"t"}},  // the lead byte takes the CR; the LF ends the line
        {"\x82\xA0\r\nt 1", {u"\u3042", u"t 1"}},
        {"\x81\x81\r\nt", {u"\uFF1D", u"t"}},
        {"t\r\n\x81\n\r\nt", {u"t", u"\u30FB", u"t"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::u16string path = readertest::U16(dir.Write("lead.txt", c.bytes));
        TextLines whole;
        ASSERT_TRUE(platform::LoadTextLines(path, whole));
        TextBytes t;
        ASSERT_TRUE(platform::LoadTextBytes(path, t));
        EXPECT_EQ(LinesOf(whole), c.lines) << c.bytes;
        EXPECT_EQ(CursorLines(t, true), c.lines) << c.bytes;
    }
}

TEST(ReaderCursor, RefusesWhatTheWholeTextLoaderRefuses) {
    const std::string bad[] = {"\xEF\xBB\xBFlc5\r\n\xC0\x80", "\xEF\xBB\xBF\xE3\x81", std::string("\xFF\xFEl\0c", 5),
                               std::string("\xFF\xFEl\0\x00\xDC", 6)};
    TempDir dir;
    for (const std::string& b : bad) {
        TextBytes t;
        EXPECT_FALSE(platform::LoadTextBytes(readertest::U16(dir.Write("bad.txt", b)), t));
        EXPECT_TRUE(t.bytes.empty());
    }
    TextBytes t;
    EXPECT_FALSE(platform::LoadTextBytes(readertest::U16(dir.Path / "missing.txt"), t));
    EXPECT_FALSE(platform::LoadTextBytes(readertest::U16(dir.Path), t));
}

TEST(ReaderCursor, NextLineStart) {
    const struct {
        std::string bytes;
        size_t next;
    } cases[] = {{"ab\r\ncd", 4}, {"ab\ncd", 3}, {"ab\rcd", 3}, {"ab\r\r\n", 3},
                 {"ab", 2},       {"", 0},      {"\n", 1},     {"abcdefghijkl\r", 13}};
    for (const auto& c : cases) {
        const char* p = c.bytes.data();
        EXPECT_EQ(platform::NextLineStart(p, p + c.bytes.size()) - p, static_cast<std::ptrdiff_t>(c.next)) << c.bytes;
    }
}

// Exact on a small file (the samples are the whole of it), close on a large even one.
TEST(ReaderCursor, LineCountEstimate) {
    TempDir dir;
    TextBytes t;
    ASSERT_TRUE(platform::LoadTextBytes(readertest::U16(dir.Write("small.txt", "a\r\nb\r\n\r\nc")), t));
    EXPECT_EQ(platform::LineCountEstimate(t), 4u + 16u);
    ASSERT_TRUE(platform::LoadTextBytes(readertest::U16(dir.Write("empty.txt", "")), t));
    EXPECT_EQ(platform::LineCountEstimate(t), 0u);
    std::string big;
    for (int i = 0; i < 60000; ++i) big += (i % 3 == 0) ? "lc5\r\n" : " 1.25 -2.5 30000.125 4\r\n";
    ASSERT_TRUE(platform::LoadTextBytes(readertest::U16(dir.Write("big.txt", big)), t));
    const double estimate = static_cast<double>(platform::LineCountEstimate(t));
    EXPECT_GE(estimate, 60000.0);
    EXPECT_LE(estimate, 60000.0 * 1.15);
}

}  // namespace
