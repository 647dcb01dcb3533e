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
void WalkLines(TextLineCursor& c, bool takeRaw, std::vector<std::u16string>& out) {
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
}

std::vector<std::u16string> CursorLines(const TextBytes& t, bool takeRaw) {
    std::vector<std::u16string> out;
    TextLineCursor c(t);
    WalkLines(c, takeRaw, out);
    return out;
}

// The same through a cursor on each piece of the file in turn.
std::vector<std::u16string> PieceLines(const std::u16string& path, size_t pieceBytes, bool takeRaw) {
    std::vector<std::u16string> out;
    platform::TextPieceReader r(pieceBytes);
    EXPECT_TRUE(r.Open(path));
    platform::TextPiece piece;
    while (r.Next(piece)) {
        TextLineCursor c(piece);
        WalkLines(c, takeRaw, out);
    }
    EXPECT_FALSE(r.Failed());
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
        // Pieces of a few bytes end at every kind of boundary of these files.
        for (size_t piece : {1u, 2u, 3u, 5u, 9u}) {
            ASSERT_EQ(PieceLines(path, piece, round % 2 == 0), expect) << "round " << round << ", piece " << piece;
        }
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
        for (size_t piece = 1; piece <= c.bytes.size(); ++piece)
            EXPECT_EQ(PieceLines(path, piece, true), c.lines) << c.bytes << ", piece " << piece;
    }
}

TEST(ReaderCursor, RefusesWhatTheWholeTextLoaderRefuses) {
    const std::string bad[] = {"\xEF\xBB\xBFlc5\r\n\xC0\x80", "\xEF\xBB\xBF\xE3\x81", std::string("\xFF\xFEl\0c", 5),
                               std::string("\xFF\xFEl\0\x00\xDC", 6)};
    TempDir dir;
    for (const std::string& b : bad) {
        TextBytes t;
        const std::u16string path = readertest::U16(dir.Write("bad.txt", b));
        EXPECT_FALSE(platform::LoadTextBytes(path, t));
        EXPECT_TRUE(t.bytes.empty());
        for (size_t piece : {1u, 2u, 3u, 4096u}) {
            platform::TextPieceReader r(piece);
            EXPECT_FALSE(r.Open(path)) << piece;
            platform::TextPiece none;
            EXPECT_FALSE(r.Next(none)) << piece;
        }
    }
    TextBytes t;
    EXPECT_FALSE(platform::LoadTextBytes(readertest::U16(dir.Path / "missing.txt"), t));
    EXPECT_FALSE(platform::LoadTextBytes(readertest::U16(dir.Path), t));
    for (const auto& p : {dir.Path / "missing.txt", dir.Path}) {
        platform::TextPieceReader r;
        EXPECT_FALSE(r.Open(readertest::U16(p)));
    }
}

// The first pass of a UTF-8 or UTF-16 file refuses a fault wherever it lies against the
// pieces, and accepts a character or surrogate pair that a piece's end cuts.
TEST(ReaderCursor, PiecesCheckTheWholeFile) {
    const std::string utf16Pair = testsupport::Utf16FileBytes(u"t\U0001F600\r\n", false).substr(2);
    const struct {
        std::string head;  // the mark
        std::string unit;  // repeated before and after the part below, so that it moves through the pieces
        std::string part;
        bool valid;
    } cases[] = {
        {"\xEF\xBB\xBF", "a", "\xF0\x9F\x98\x80\xE6\x97\xA5\r\n", true},
        {"\xEF\xBB\xBF", "a", "\xE6\x97", false},    // cut
        {"\xEF\xBB\xBF", "a", "\xC0\x80", false},    // overlong
        {"\xEF\xBB\xBF", "a", "\x80", false},         // a stray continuation byte
        {"\xFF\xFE", std::string("a\0", 2), utf16Pair, true},
        {"\xFF\xFE", std::string("a\0", 2), std::string("\x3D\xD8", 2), false},  // a high surrogate alone
        {"\xFF\xFE", std::string("a\0", 2), std::string("\x00\xDC", 2), false},  // a low surrogate alone
        {"\xFE\xFF", std::string("\0a", 2), std::string("\xD8\x3D\xDE\x00", 4), true},
        {"\xFE\xFF", std::string("\0a", 2), std::string("\0", 1), false},  // an odd byte
    };
    TempDir dir;
    for (const auto& c : cases) {
        for (int before = 0; before < 6; ++before) {
            std::string b = c.head;
            for (int k = 0; k < before; ++k) b += c.unit;
            b += c.part;
            // An odd byte is odd only at the end; everything else gets units after it.
            if (c.part.size() != 1) b += c.unit + c.unit;
            const std::u16string path = readertest::U16(dir.Write("check.txt", b));
            TextLines whole;
            ASSERT_EQ(platform::LoadTextLines(path, whole), c.valid) << before;
            for (size_t piece : {1u, 2u, 3u, 4u, 5u, 7u}) {
                platform::TextPieceReader r(piece);
                EXPECT_EQ(r.Open(path), c.valid) << "before " << before << ", piece " << piece;
                if (c.valid) {
                    EXPECT_EQ(PieceLines(path, piece, false), LinesOf(whole)) << before << ", " << piece;
                }
            }
        }
    }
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
    // The piece reader samples the file where the loaded bytes are sampled, and counts
    // the lines of a UTF-16 file, as its loader does.
    for (const char* name : {"small.txt", "empty.txt", "big.txt"}) {
        const std::u16string path = readertest::U16(dir.Path / name);
        ASSERT_TRUE(platform::LoadTextBytes(path, t));
        platform::TextPieceReader r(3);
        ASSERT_TRUE(r.Open(path));
        EXPECT_EQ(r.LineEstimate(), platform::LineCountEstimate(t)) << name;
    }
    for (bool big16 : {false, true}) {
        const std::u16string path =
            readertest::U16(dir.Write("wide.txt", testsupport::Utf16FileBytes(u"a\r\nb\r\r\n\nc", big16)));
        ASSERT_TRUE(platform::LoadTextBytes(path, t));
        platform::TextPieceReader r(2);
        ASSERT_TRUE(r.Open(path));
        EXPECT_EQ(r.LineEstimate(), 5u);
        EXPECT_EQ(r.LineEstimate(), platform::LineCountEstimate(t));
    }
}

}  // namespace
