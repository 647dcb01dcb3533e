// Loading text files as lists of lines: byte-order marks, line ends, strict UTF-8 and
// UTF-16, refusal of malformed files, and the ANSI code page (CP932) decoder.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/TextFile.h"
#include "reader_support.h"
#include "support/Files.h"

using platform::TextEncoding;
using platform::TextLines;
using readertest::LinesOf;
using testsupport::TempDir;

namespace {

// One input file as raw bytes, with the encoding and the lines that LoadTextLines must report for
// it. An empty lines vector means no line at all, as for an empty file or a file holding only the
// UTF-8 mark.
struct LoadCase {
    const char* what;
    std::string bytes;
    TextEncoding encoding;
    std::vector<std::u16string> lines;
};

TEST(ReaderTextLoad, EncodingsAndLineEnds) {
    // The UTF-16 cases are built with an explicit length because their bytes contain zeros, which
    // would otherwise end the literal. "CR then CR LF" gives a, "", b: the first CR ends a line
    // alone and the pair ends an empty one. "LF then CR" is not a pair, so it gives two empty
    // lines.
    const LoadCase cases[] = {
        {"empty file", "", TextEncoding::Ansi, {}},
        {"last line without an end", "hq", TextEncoding::Ansi, {u"hq"}},
        {"CR LF", "hq\r\n 0 0 1 1\r\n", TextEncoding::Ansi, {u"hq", u" 0 0 1 1"}},
        {"LF", "a\nb", TextEncoding::Ansi, {u"a", u"b"}},
        {"lone CR", "a\rb\r", TextEncoding::Ansi, {u"a", u"b"}},
        {"empty line between", "a\r\n\r\nb", TextEncoding::Ansi, {u"a", u"", u"b"}},
        {"CR then CR LF", "a\r\r\nb", TextEncoding::Ansi, {u"a", u"", u"b"}},
        {"LF then CR", "\n\r", TextEncoding::Ansi, {u"", u""}},
        {"a lone line end", "\r\n", TextEncoding::Ansi, {u""}},
        {"UTF-8 mark", "\xEF\xBB\xBFhq\r\n\xE6\x97\xA5\xE6\x9C\xAC", TextEncoding::Utf8Bom, {u"hq", u"日本"}},
        {"UTF-8 mark only", "\xEF\xBB\xBF", TextEncoding::Utf8Bom, {}},
        {"UTF-8 outside the BMP", "\xEF\xBB\xBF" "a\xF0\x9F\x98\x80" "b", TextEncoding::Utf8Bom, {u"a\U0001F600b"}},
        {"UTF-8 mark then a second mark kept", "\xEF\xBB\xBF\xEF\xBB\xBFx", TextEncoding::Utf8Bom, {u"\uFEFFx"}},
        {"UTF-16 LE", std::string("\xFF\xFEh\0q\0\r\0\n\0\x42\x30", 12), TextEncoding::Utf16LE, {u"hq", u"\u3042"}},
        {"UTF-16 BE", std::string("\xFE\xFF\0h\0q\0\n\x30\x42", 10), TextEncoding::Utf16BE, {u"hq", u"\u3042"}},
        {"UTF-16 LE surrogate pair", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), TextEncoding::Utf16LE,
         {u"\U0001F600"}},
        {"UTF-16 BE lone CR", std::string("\xFE\xFF\0a\0\r\0b", 8), TextEncoding::Utf16BE, {u"a", u"b"}},
    };
    // One scratch folder serves every case, and each case writes over the same file name.
    TempDir dir;
    for (const LoadCase& c : cases) {
        // A fresh TextLines for each case, so no lines or encoding carry over from the case
        // before.
        TextLines t;
        ASSERT_TRUE(platform::LoadTextLines(readertest::U16(dir.Write("load.txt", c.bytes)), t)) << c.what;
        EXPECT_EQ(t.encoding, c.encoding) << c.what;
        EXPECT_EQ(LinesOf(t), c.lines) << c.what;
    }
}

TEST(ReaderTextLoad, WithoutAMarkTheAnsiCodePage) {
    READER_REQUIRE_CP932();
    TempDir dir;
    TextLines t;
    // The 5C byte inside 83 5C is the second byte of a double-byte character and yields U+30BD.
    // Only the lone 5C that follows it decodes as a backslash.
    ASSERT_TRUE(platform::LoadTextLines(readertest::U16(dir.Write("ansi.txt", "\x82\xA0\r\n\x83\x5C\\")), t));
    EXPECT_EQ(t.encoding, TextEncoding::Ansi);
    EXPECT_EQ(LinesOf(t), (std::vector<std::u16string>{u"\u3042", u"\u30BD\\"}));
}

// Line splitting against a plain reference, on lines of every length around the
// steps of the scanner (eight units, then one at a time).
TEST(ReaderTextLoad, SplittingMatchesAPlainReference) {
    // The fixed seed keeps every round reproducible, so a failing round number can be replayed.
    std::mt19937 rng(62);
    const char pool[] = {'a', 'b', ' ', '\r', '\n', '\t'};
    TempDir dir;
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        const int len = static_cast<int>(rng() % 40);
        // About three bytes in four come from a, b and blank only. The rest draw from the whole
        // pool, so line ends and tabs stay sparse and lines vary in length.
        for (int i = 0; i < len; ++i) bytes += pool[rng() % (rng() % 4 == 0 ? 6 : 3)];
        std::vector<std::u16string> expect;
        std::u16string cur;
        // Pending records that text follows the last line end. A trailing end therefore adds no
        // empty line: "a\n" gives {"a"}, while "a\nb" gives {"a", "b"}.
        bool pending = false;
        for (size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c == '\r' || c == '\n') {
                expect.push_back(cur);
                cur.clear();
                pending = false;
                // CR LF counts as a single line end, so the LF is skipped here rather than
                // starting another, empty line.
                if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
            } else {
                cur += static_cast<char16_t>(c);
                pending = true;
            }
        }
        if (pending) expect.push_back(cur);
        TextLines t;
        ASSERT_TRUE(platform::LoadTextLines(readertest::U16(dir.Write("split.txt", bytes)), t));
        ASSERT_EQ(LinesOf(t), expect) << "round " << round;
    }
}

TEST(ReaderTextLoad, MalformedFilesAreRefused) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"UTF-8 overlong", "\xEF\xBB\xBFlc5\r\n\xC0\x80"},
        {"UTF-8 overlong three bytes", "\xEF\xBB\xBFlc5\r\n\xE0\x80\xAF"},
        {"UTF-8 encoded surrogate", "\xEF\xBB\xBFlc5\r\n\xED\xA0\x80"},
        {"UTF-8 above U+10FFFF", "\xEF\xBB\xBFlc5\r\n\xF4\x90\x80\x80"},
        {"UTF-8 lead byte F5", "\xEF\xBB\xBFlc5\r\n\xF5\x80\x80\x80"},
        {"UTF-8 cut at the end", "\xEF\xBB\xBFlc5\r\n\xE3\x81"},
        {"UTF-8 lone continuation byte", "\xEF\xBB\xBFlc5\r\n\x80"},
        {"UTF-8 CP932 bytes behind a UTF-8 mark", "\xEF\xBB\xBFlc5\r\n\x82\xA0"},
        {"UTF-16 LE odd length", std::string("\xFF\xFEl\0c\0" "5", 7)},
        {"UTF-16 LE lone low surrogate", std::string("\xFF\xFEl\0\x00\xDC", 6)},
        {"UTF-16 LE high surrogate at the end", std::string("\xFF\xFEl\0\x3D\xD8", 6)},
        {"UTF-16 BE high surrogate before a letter", std::string("\xFE\xFF\xD8\x3D\0a", 6)},
    };
    TempDir dir;
    for (const auto& c : cases) {
        TextLines t;
        // Every case is refused, whatever is valid before the bad bytes; for example, the "lc5"
        // line ahead of an overlong sequence is not returned.
        EXPECT_FALSE(platform::LoadTextLines(readertest::U16(dir.Write("bad.txt", c.bytes)), t)) << c.what;
        // A refusal leaves no partial content behind: both the text and the line count are empty.
        EXPECT_TRUE(t.text.empty()) << c.what;
        EXPECT_EQ(t.Count(), 0u) << c.what;
    }
}

TEST(ReaderTextLoad, WhatIsNotAReadableFileIsRefused) {
    TempDir dir;
    TextLines t;
    EXPECT_FALSE(platform::LoadTextLines(readertest::U16(dir.Path / "missing.txt"), t));
    // A folder path and an empty path are refused, just like a missing file.
    EXPECT_FALSE(platform::LoadTextLines(readertest::U16(dir.Path), t));
    EXPECT_FALSE(platform::LoadTextLines(u"", t));
    std::u16string withNul = readertest::U16(dir.Write("x.txt", "hq"));
    EXPECT_TRUE(platform::LoadTextLines(withNul, t));
    // A NUL is placed four units before the end, ahead of ".txt". The path then holds an embedded
    // NUL, and the load must fail even though the file exists.
    withNul.insert(withNul.size() - 4, 1, u'\0');
    EXPECT_FALSE(platform::LoadTextLines(withNul, t));
    // The failing call also clears the lines that the earlier successful load left in t.
    EXPECT_EQ(t.Count(), 0u);
}

TEST(ReaderTextLoad, JapaneseFileNames) {
    TempDir dir;
    TextLines t;
    // A file name in Japanese must reach the file system intact through the UTF-16 path.
    ASSERT_TRUE(platform::LoadTextLines(readertest::U16(dir.Write(u8"図面.txt", "a\r\nb")), t));
    EXPECT_EQ(LinesOf(t), (std::vector<std::u16string>{u"a", u"b"}));
}

// The code page's table, its extensions and what the Windows conversion does with
// bytes it cannot map (its default character U+30FB; a lead byte takes the next byte).
TEST(ReaderTextLoad, AnsiCodePageIsCp932) {
    READER_REQUIRE_CP932();
    const struct {
        std::string bytes;
        std::u16string text;
    } cases[] = {
        {"lc5 -5000.25", u"lc5 -5000.25"},
        {"\x5C\x7E", u"\\~"},
        {"\xB1\xDF", u"\uFF71\uFF9F"},
        {"\x81\x40", u"\u3000"},
        {"\x81\x5F\x81\x60\x81\x61\x81\x7C", u"\uFF3C\uFF5E\u2225\uFF0D"},
        {"\x83\x5C\x5C", u"\u30BD\\"},
        {"\x87\x40", u"\u2460"},
        {"\xFA\x40", u"\u2170"},
        {"\xED\x40", u"\u7E8A"},
        {"\xF0\x40", u"\uE000"},
        {"\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},
        {"\x85\x40z", u"\u30FBz"},
        {"\x81\x20z", u"\u30FBz"},
        {"\x81\x30\x41", u"\u30FB\x41"},
        {"\x81\x7F", u"\u30FB"},
        {std::string("\x81\0z", 3), std::u16string(u"\u30FB\0z", 3)},
        {"a\x81", u"a\u30FB"},
        {"\x81\r\n", u"\u30FB\n"},
        {"\xEB\x40", u"\u30FB"},
    };
    // A lead byte always takes the next byte as its trail, even when the pair cannot be mapped.
    // For example, 81 30 41 gives U+30FB then "A", and 81 CR LF swallows the CR, leaving U+30FB
    // and LF. A lead byte at the very end gives U+30FB alone.
    for (const auto& c : cases) EXPECT_EQ(platform::DecodeAnsi(c.bytes), c.text) << "bytes: " << c.bytes;
}

// Runs of ASCII and of other bytes are decoded apart: joining self-contained pieces
// must give the joined decodings, wherever the runs meet.
TEST(ReaderTextLoad, AnsiRunsJoinCleanly) {
    READER_REQUIRE_CP932();
    // Each piece is self-contained. Some end in an ASCII-range byte (83 5C) or in a lone
    // lead-range byte (A0, 80), so the places where ASCII and non-ASCII runs meet fall at varied
    // offsets.
    const std::string pieces[] = {"abc", " -5000.123456789 ", "\x82\xA0", "\xB1", "\x80", "\x85\x40",
                                  "\x81\x20",  "\r\n", "\x8A\xBF", "\x81\x40", "\x83\x5C", "\xA0",
                                  "0123456789abcdefXYZ"};
    std::mt19937 rng(932);
    for (int round = 0; round < 500; ++round) {
        std::string bytes;
        std::u16string expect;
        const int count = static_cast<int>(rng() % 24);
        for (int i = 0; i < count; ++i) {
            const std::string& p = pieces[rng() % std::size(pieces)];
            bytes += p;
            // The expectation is the concatenation of the pieces decoded one by one. Any state
            // leaking from one run into the next would make the whole decode differ.
            expect += platform::DecodeAnsi(p);
        }
        ASSERT_EQ(platform::DecodeAnsi(bytes), expect) << "round " << round;
    }
}

}  // namespace
