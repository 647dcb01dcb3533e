// 0-based UTF-16 text functions and the reader's character tests, with the clamping
// of out-of-range indexes and characters that only look like ASCII.
#include <gtest/gtest.h>

#include <string>

#include "util/MyFunc.h"

using namespace MyFunc;

namespace {
// The pair occupies indexes 1 and 2, high surrogate 0xD83D then low 0xDE00, which the tests below
// read one unit at a time.
const std::u16string kEmoji = u"a\U0001F600b";  // a, surrogate pair, b: four units
}

// TextLen counts UTF-16 code units, not characters: each kanji counts one and the emoji two,
// giving 4 for kEmoji.
TEST(TextLenAndChar, CountCodeUnits) {
    EXPECT_EQ(TextLen(u""), 0);
    EXPECT_EQ(TextLen(u"lg1"), 3);
    EXPECT_EQ(TextLen(u"線分"), 2);
    EXPECT_EQ(TextLen(kEmoji), 4);
    EXPECT_EQ(TextChar(u"lg1", 0), u"l");
    EXPECT_EQ(TextChar(u"lg1", 2), u"1");
    // TextChar returns one code unit, so an index inside a pair yields a lone surrogate rather
    // than the whole character.
    EXPECT_EQ(TextChar(kEmoji, 1), std::u16string(1, u'\xD83D'));
    EXPECT_EQ(TextChar(kEmoji, 2), std::u16string(1, u'\xDE00'));
    // Outside the text: callers never ask, and the answer is harmless.
    EXPECT_EQ(TextChar(u"ab", 2), u"");
    EXPECT_EQ(TextChar(u"ab", -1), u"");
}

// TextPos returns the 0-based unit index of the first match, or -1 when there is none. An empty
// part is never found. Case matters. For "xabab" it gives 1, not 3, and the emoji is found at its
// high surrogate.
TEST(TextPos, FirstOccurrence) {
    struct Row { const char16_t* part; const char16_t* text; int32_t pos; };
    const Row rows[] = {
        {u"lg", u"lg1", 0}, {u"ly", u"lg1", -1}, {u"", u"lg1", -1}, {u"lg", u"", -1}, {u"", u"", -1},
        {u"1", u"lg1", 2}, {u"g1", u"lg1", 1}, {u"lg1x", u"lg1", -1}, {u"LG", u"lg1", -1},
        {u"ab", u"xabab", 1}, {u"分", u"線分線分", 1}, {u"\U0001F600", kEmoji.c_str(), 1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(TextPos(r.part, r.text), r.pos) << "part " << testing::PrintToString(std::u16string(r.part))
                                                  << " in " << testing::PrintToString(std::u16string(r.text));
    }
    // The part comes first: swapping the arguments looks for the text in the part.
    EXPECT_EQ(TextPos(u"lg1", u"lg"), -1);
}

// TextMid returns the units from index to the end. A negative index counts as 0, and one at or
// past the length gives empty. The INT32 extremes check that the clamping does not overflow.
TEST(TextMidAndCopy, ClampIndexesAndCounts) {
    struct Mid { int32_t index; const char16_t* result; };
    const Mid mids[] = {{0, u"abc"}, {1, u"bc"}, {2, u"c"}, {3, u""}, {5, u""}, {-1, u"abc"}, {INT32_MIN, u"abc"},
                        {INT32_MAX, u""}};
    for (const Mid& m : mids) EXPECT_EQ(TextMid(u"abc", m.index), m.result) << m.index;
    EXPECT_EQ(TextMid(u"", 0), u"");

    struct Copy { int32_t index, count; const char16_t* result; };
    // The start clamps to 0 without shortening the count ({-2,3} gives abc). The count is cut to
    // what remains ({2,10} gives cdef). A count of zero or less gives empty. {3,INT32_MAX} still
    // gives def although index plus count exceeds 32 bits.
    const Copy copies[] = {
        {2, 10, u"cdef"}, {-2, 3, u"abc"}, {0, -1, u""}, {0, 0, u""}, {0, 6, u"abcdef"}, {1, 2, u"bc"},
        {5, 1, u"f"}, {6, 1, u""}, {100, 5, u""}, {-100, 1, u"a"}, {3, INT32_MAX, u"def"}, {INT32_MIN, 2, u"ab"},
        {2, INT32_MIN, u""},
    };
    for (const Copy& c : copies) EXPECT_EQ(TextCopy(u"abcdef", c.index, c.count), c.result) << c.index << "," << c.count;
    EXPECT_EQ(TextCopy(u"", 0, 5), u"");
}

// DelSpace drops every unit from 0 to 0x20, NUL and tab included, and U+3000, comparing whole
// units. Surrogate pairs pass through intact.
TEST(DelSpace, DropsBlanksAndControlUnits) {
    struct Row { std::u16string in, out; };
    const Row rows[] = {
        {u"a b\u3000c\t", u"abc"},
        {u"\r\n x\x01y\x1Fz\u3000", u"xyz"},
        {u"", u""},
        {u" \u3000\t", u""},
        // Kept: units that only look like blanks in their low byte, DEL, other wide spaces.
        {u"\u0120\u3020\u007F\u00A0\u2003!", u"\u0120\u3020\u007F\u00A0\u2003!"},
        {u"線 分\U0001F600", u"線分\U0001F600"},
        {std::u16string(1, u'\0') + u"a", u"a"},
    };
    for (const Row& r : rows) EXPECT_EQ(DelSpace(r.in), r.out) << testing::PrintToString(r.in);
}

TEST(IsHankaku, HalfWidthRanges) {
    struct Row { std::u16string ch; bool half; };
    // True only for 0x20 to 0x7E and U+FF61 to U+FF9F. The units just outside each end (0x1F,
    // 0x7F, U+FF60, U+FFA0) and the empty string are false.
    const Row rows[] = {
        {u"A", true}, {u"~", true}, {u" ", true}, {u"0", true}, {u"\uFF71", true} /* ｱ */, {u"\uFF61", true},
        {u"\uFF9F", true},
        {u"あ", false}, {u"\uFF21", false} /* Ａ */, {u"\t", false}, {u"\x7F", false}, {u"\x1F", false},
        {u"\uFF60", false}, {u"\uFFA0", false}, {u"", false},
        // Low byte in range, high byte not.
        {u"\u0141", false}, {u"\u0120", false}, {u"\u3000", false},
        {std::u16string(1, u'\xD83D'), false},
    };
    for (const Row& r : rows) EXPECT_EQ(IsHankaku(r.ch), r.half) << testing::PrintToString(r.ch);
}

TEST(SurrogateKind, FirstUnit) {
    struct Row { std::u16string ch; int32_t kind; };
    // Only the first unit counts: 1 for 0xD800 to 0xDBFF, 2 for 0xDC00 to 0xDFFF, else 0. 0xD7FF
    // and 0xE000 sit just outside, and 0x00D8 shows the whole unit is compared.
    const Row rows[] = {
        {std::u16string(1, u'\xD83D'), 1}, {std::u16string(1, u'\xDE00'), 2}, {u"A", 0},
        {std::u16string(1, u'\xD800'), 1}, {std::u16string(1, u'\xDBFF'), 1}, {std::u16string(1, u'\xDC00'), 2},
        {std::u16string(1, u'\xDFFF'), 2}, {u"\uD7FF", 0}, {u"\uE000", 0}, {u"\u00D8", 0},
        {kEmoji.substr(1), 1}, {kEmoji.substr(2), 2},
    };
    for (const Row& r : rows) EXPECT_EQ(SurrogateKind(r.ch), r.kind) << testing::PrintToString(r.ch);
}

TEST(RGBColor, PacksWithoutClamping) {
    // The results match r + g*256 + b*65536: 1 + 512 + 196608 = 197121.
    EXPECT_EQ(RGBColor(1, 2, 3), 197121);
    EXPECT_EQ(RGBColor(255, 255, 255), 16777215);
    EXPECT_EQ(RGBColor(0, 0, 0), 0);
    EXPECT_EQ(RGBColor(256, 0, 0), 256);       // no masking
    EXPECT_EQ(RGBColor(-1, 0, 0), -1);         // no clamping
    EXPECT_EQ(RGBColor(0, 0, 256), 16777216);
    EXPECT_EQ(RGBColor(0, 0, 32768), INT32_MIN);  // wraps in 32 bits
}
