// The reader's header, layer, attribute and control lines: what each sets, the token
// counts each needs, the fall-through of the rule table, and the host's current
// settings taken from the first line of each kind.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "exchange/JwwGaibu.h"
#include "reader_support.h"

using readertest::Feed;

namespace {

// Feed reads the lines in order into one document. Header lines set document fields and create no
// entity.
TEST(ReaderRules, HeaderLines) {
    TJGdata d;
    Feed(d, {u"hq",
             u"file=C:\\jww\\my plans\\house 1.jww",
             u"hk 30.5",
             u"hs 100 200 300 400 500 600 700 800 900 1000 1100 1200 1300 1400 1500 1e+06",
             u"hzs 841 594",
             u"hcw 1 2 3 4 5 6 7 8 9 10",
             u"hch 1.5 2.5 3.5 4.5 5.5 6.5 7.5 8.5 9.5 10.5",
             u"hcd 0 0.5 1 1.5 2 2.5 3 3.5 4 4.5",
             u"hcc      1      2      3      4      5      6      7      8      9     10",
             u"bz",
             u"hn -12345.6789012345 -9876.54321098765 14142.1356237310 17320.5080756888",
             u"hrgb 11 12 13 14 15 16 17 $FF"});
    EXPECT_EQ(d.ZumenFile, u"C:\\jww\\my plans\\house 1.jww");
    EXPECT_EQ(d.Jikukaku, 30.5);
    // The sixteen hs values go to groups 0 to 15 in order, so group 0 gets 100 and group 14 gets
    // 1500.
    for (int g = 0; g < 15; ++g) EXPECT_EQ(d.LGrpScale[static_cast<size_t>(g)], 100.0 * (g + 1)) << g;
    EXPECT_EQ(d.LGrpScale[15], 1e6);
    EXPECT_EQ(d.ZumenXsize, 841.0);
    EXPECT_EQ(d.ZumenYsize, 594.0);
    // Four lines fill the ten text styles from index 1: style k gets mw k, mh k + 0.5, md (k - 1)
    // * 0.5 and col k, so style 3 is 3, 3.5, 1, 3.
    for (int k = 1; k <= 10; ++k) {
        const TJwwMojisyu& m = d.Mojisyu[static_cast<size_t>(k)];
        EXPECT_EQ(m.mw, k) << k;
        EXPECT_EQ(m.mh, k + 0.5) << k;
        EXPECT_EQ(m.md, (k - 1) * 0.5) << k;
        EXPECT_EQ(m.col, k) << k;
    }
    // bz takes no values; its presence alone sets Zusun.
    EXPECT_TRUE(d.Zusun);
    EXPECT_EQ(d.AreaX1, -12345.6789012345);
    EXPECT_EQ(d.AreaY1, -9876.54321098765);
    EXPECT_EQ(d.AreaX2, 14142.1356237310);
    EXPECT_EQ(d.AreaY2, 17320.5080756888);
    // RGB is filled from index 1, so the first value, 11, lands in RGB[1].
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(d.RGB[static_cast<size_t>(k)], 10 + k) << k;
    // A leading $ makes the value hexadecimal, so $FF is 255.
    EXPECT_EQ(d.RGB[8], 255);
    // Only eight values were given, so RGB[9] keeps 0.
    EXPECT_EQ(d.RGB[9], 0);
    EXPECT_EQ(d.EntN, 0);
}

// The name is the text after the keyword, with blanks and quotes kept as written.
TEST(ReaderRules, FileNameIsTheRestOfTheFirstToken) {
    const struct {
        std::u16string line;
        std::u16string name;
    } cases[] = {
        {u"file=", u""},
        {u"file=a b  c", u"a b  c"},
        {u"file=\"x\"", u"\"x\""},
        {u"xfile=abc", u"=abc"},  // the keyword may stand anywhere in t0; five characters go
    };
    for (const auto& c : cases) {
        TJGdata d;
        // Each case reads one line into a fresh document, so a name never carries over from the
        // case before.
        d.ReadTempLine(c.line);
        EXPECT_EQ(d.ZumenFile, c.name);
    }
}

// The line carries 450 values. Values past the table's end are dropped without error, and each
// value within it lands at the index equal to its position.
TEST(ReaderRules, RgbValuesBeyondTheTableAreIgnored) {
    TJGdata d;
    std::u16string line = u"hrgb";
    for (int k = 1; k <= 450; ++k) {
        line += u' ';
        // std::to_string gives ASCII digits, which widen unchanged to UTF-16 units.
        for (char ch : std::to_string(k)) line += static_cast<char16_t>(ch);
    }
    d.ReadTempLine(line);
    EXPECT_EQ(d.RGB[1], 1);
    EXPECT_EQ(d.RGB[356], 356);
}

// Each row is one line read into a new document: either a rule takes it (no line
// segment), or it falls through to the four-token rule, or nothing takes it.
enum class Outcome { Taken, Segment, Ignored };

// Keyword rules accept only certain token counts, and a refused line is tried as four numbers. So
// "hs 1 2 3", with four tokens, becomes the segment (0, 1, 2, 3), while "hs" with fifteen values,
// sixteen tokens, is neither. "Z1" and "z6" are not attribute lines, and a trailing blank keeps "0
// 0 10 0 " from being a segment.
TEST(ReaderRules, CountConditionsAndFallThrough) {
    const struct {
        std::u16string line;
        Outcome outcome;
    } cases[] = {
        {u"hk", Outcome::Ignored},
        {u"hk 1 2 3", Outcome::Taken},
        {u"hs 1 2 3", Outcome::Segment},
        {u"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", Outcome::Ignored},
        {u"hzs 1", Outcome::Ignored},
        {u"hzs 1 2 3", Outcome::Taken},
        {u"hcw 1 2 3", Outcome::Segment},
        {u"hch 1 2 3 4 5 6 7 8 9", Outcome::Ignored},
        {u"hcd 1 2 3", Outcome::Segment},
        {u"hcc 1 2 3", Outcome::Segment},
        {u"hn 1 2 3", Outcome::Segment},
        {u"hrgb 1 2 3", Outcome::Segment},
        {u"hrgb 1 2 3 4 5 6 7", Outcome::Ignored},
        {u"bz 1 2 3", Outcome::Taken},
        {u"hp5 1", Outcome::Ignored},
        {u"hp5 1 2 3", Outcome::Taken},
        {u"hhp3 1 2 3", Outcome::Taken},
        {u"lg1 1 2 3", Outcome::Taken},
        {u"pl 1 2 3", Outcome::Taken},
        {u"z1 1 2 3", Outcome::Taken},
        {u"z6 1 2 3", Outcome::Segment},
        {u"Z1 1 2 3", Outcome::Segment},
        {u"pz 1 2 3", Outcome::Segment},
        {u"ci 1 2", Outcome::Ignored},
        {u"ci 1 2 3 4 5", Outcome::Ignored},
        {u"ci 1 2 3 4 5 6", Outcome::Ignored},
        {u"ci 1 2 3", Outcome::Taken},
        {u"ch 1 2 3", Outcome::Segment},
        {u"ch 1 2 3 4", Outcome::Ignored},
        {u"pt 1 2 3", Outcome::Segment},
        {u"pt 1 2 3 4", Outcome::Ignored},
        {u"BL 1 2", Outcome::Ignored},
        {u"BL 1 2 3", Outcome::Taken},
        {u"sl 1 2 3", Outcome::Segment},
        {u"sl 1 2 3 4 5", Outcome::Ignored},
        {u"sl 1 2 3 4 5 6 7", Outcome::Ignored},
        {u"sc 1 2 3", Outcome::Segment},
        {u"so 1 2 3 4 5 6 7", Outcome::Ignored},
        {u"word", Outcome::Ignored},
        {u"0 0 10 0 ", Outcome::Ignored},
        {u"0 0 10", Outcome::Ignored},
    };
    for (const auto& c : cases) {
        // A fresh document for each line keeps the outcomes from mixing.
        TJGdata d;
        d.ReadTempLine(c.line);
        // A change to any of these fields from its new-document value shows that a rule took the
        // line. ZumenYsize is compared with 841, the value the test takes as its default.
        const bool anything = d.EntN > 0 || d.Jikukaku != 0 || d.ZumenYsize != 841.0 || d.Zusun ||
                              d.IPointN > 0 || d.w_IPNo != 0 || d.w_LGrp != 0 || d.w_CrvNo != 0 || d.w_Attr != 0;
        switch (c.outcome) {
            case Outcome::Taken:
                // The message prints the length in UTF-16 units, to tell apart lines that differ
                // only in blanks.
                EXPECT_EQ(d.EntLineN, 0) << "line " << c.line.size() << " units, " << testing::PrintToString(c.line);
                EXPECT_TRUE(anything) << testing::PrintToString(c.line);
                break;
            case Outcome::Segment:
                // ASSERT ensures the coordinate reads below never index an empty array.
                ASSERT_EQ(d.EntLineN, 1) << testing::PrintToString(c.line);
                EXPECT_EQ(d.EntN, 1) << testing::PrintToString(c.line);
                // The keyword reads as the number 0.
                EXPECT_EQ(d.EntLine[0].x1, 0.0);
                EXPECT_EQ(d.EntLine[0].y1, 1.0);
                EXPECT_EQ(d.EntLine[0].x2, 2.0);
                EXPECT_EQ(d.EntLine[0].y2, 3.0);
                break;
            case Outcome::Ignored:
                EXPECT_FALSE(anything) << testing::PrintToString(c.line);
                break;
        }
    }
}

// The first line of a kind sets both the host's current value and the working value; a later line
// moves only the working one. Group and layer digits are hexadecimal (lgA gives 10, lye gives 14),
// while colours and line types take several decimal digits, as in lc105 and lt31.
TEST(ReaderRules, FirstLineOfEachKindIsTheHostsSetting) {
    using Get = std::function<int32_t(const TJGdata&)>;
    const struct {
        std::u16string first, second;
        Get cur, work;
        int32_t curValue, workValue;
    } cases[] = {
        {u"lg3", u"lgA", [](const TJGdata& d) { return d.CurLGrp; }, [](const TJGdata& d) { return d.w_LGrp; }, 3, 10},
        {u"lye", u"ly1", [](const TJGdata& d) { return d.CurLay; }, [](const TJGdata& d) { return d.w_Lay; }, 14, 1},
        {u"lc5", u"lc7", [](const TJGdata& d) { return d.CurCol; }, [](const TJGdata& d) { return d.w_Col; }, 5, 7},
        {u"lc105", u"lc2", [](const TJGdata& d) { return d.CurCol; }, [](const TJGdata& d) { return d.w_Col; }, 105, 2},
        {u"lt2", u"lt31", [](const TJGdata& d) { return d.CurLtp; }, [](const TJGdata& d) { return d.w_Ltp; }, 2, 31},
        {u"lw3", u"lw9", [](const TJGdata& d) { return d.CurWid; }, [](const TJGdata& d) { return d.w_Wid; }, 3, 9},
        {u"cn4", u"cn7", [](const TJGdata& d) { return d.CurMjs; }, [](const TJGdata& d) { return d.w_Mjs; }, 4, 7},
    };
    for (const auto& c : cases) {
        TJGdata d;
        d.ReadTempLine(c.first);
        d.ReadTempLine(c.second);
        EXPECT_EQ(c.cur(d), c.curValue) << testing::PrintToString(c.first);
        EXPECT_EQ(c.work(d), c.workValue) << testing::PrintToString(c.second);
    }
}

// Group and layer take one hexadecimal digit right after the keyword, in either case. "lg10" gives
// 1 because only the first character counts, and a missing or non-hex character gives 0. w_LGrp
// starts at 9 to show that a failed digit writes 0 rather than leaving the old value.
TEST(ReaderRules, LayerDigitsAndStatus) {
    const struct {
        std::u16string line;
        int32_t value;
    } digits[] = {{u"lg3", 3}, {u"lgF", 15}, {u"lgf", 15}, {u"lgG", 0}, {u"lg", 0}, {u"lg10", 1}, {u"lg-", 0}};
    for (const auto& c : digits) {
        TJGdata d;
        d.w_LGrp = 9;
        d.ReadTempLine(c.line);
        EXPECT_EQ(d.w_LGrp, c.value) << testing::PrintToString(c.line);
        EXPECT_EQ(d.CurLGrp, c.value) << testing::PrintToString(c.line);
        std::u16string ly = c.line;
        // Swapping the second character turns "lg3" into "ly3", so the layer line is tried with
        // the same digit.
        ly[1] = u'y';
        d.ReadTempLine(ly);
        EXPECT_EQ(d.w_Lay, c.value) << testing::PrintToString(ly);
    }
    TJGdata d;
    // A second token sets the status of that group or layer, and leading and repeated blanks are
    // allowed. LayStat is flat, so layer 7 of group 3 is 3 * 16 + 7 = 55 and of group 4 is 71; a
    // negative status is kept as given.
    Feed(d, {u"  lg3   5", u"ly7 2", u"lg4", u"ly7 -3", u"lgn"});
    EXPECT_EQ(d.LGrpStat[3], 5);
    EXPECT_EQ(d.LayStat[3 * 16 + 7], 2);
    EXPECT_EQ(d.LayStat[4 * 16 + 7], -3);
    EXPECT_EQ(d.CurLGrp, 3);
    EXPECT_EQ(d.CurLay, 7);
}

TEST(ReaderRules, LayerNames) {
    TJGdata d;
    // Name lines name the group and layer set by the lines before them, so "lyn壁芯" goes to group 2
    // layer 5, index 2 * 16 + 5 = 37.
    Feed(d, {u"lg2", u"ly5", u"lgn基礎 伏図", u"lyn壁芯", u"ly6", u"lyn 通り芯", u"lg3", u"ly0",
             u"lynA   B  ", u"lgn\"x  y"});
    EXPECT_EQ(d.LGrpName[2], u"基礎 伏図");
    EXPECT_EQ(d.LayName[2 * 16 + 5], u"壁芯");
    // The blank right after lyn is kept as part of the name.
    EXPECT_EQ(d.LayName[2 * 16 + 6], u" 通り芯");
    EXPECT_EQ(d.LayName[3 * 16 + 0], u"A B ");  // runs of blanks come back single; a trailing blank stays
    EXPECT_EQ(d.LGrpName[3], u"x  y");          // a quote keeps the blanks of the rest of the line
    // The first lg and ly lines remain the host's current ones despite the later lines.
    EXPECT_EQ(d.CurLGrp, 2);
    EXPECT_EQ(d.CurLay, 5);
}

// Lines fed one after another to one document: a colour line with a second value sets
// the solid colour only when the colour is 10.
TEST(ReaderRules, ColourLineCarriesTheSolidColour) {
    const struct {
        std::u16string line;
        int32_t col, solidCol;
    } steps[] = {
        {u"lc10 16711680", 10, 16711680},
        {u"lc3 99", 3, 16711680},
        {u"lc10 $FF00", 10, 0xFF00},
        {u"lc10", 10, 0xFF00},
    };
    // The steps share one document. "lc3 99" leaves the solid colour at 16711680 because the
    // colour is not 10, "$FF00" is read as hexadecimal, and "lc10" with no second value keeps
    // 0xFF00.
    TJGdata d;
    for (const auto& step : steps) {
        d.ReadTempLine(step.line);
        EXPECT_EQ(d.w_Col, step.col) << testing::PrintToString(step.line);
        EXPECT_EQ(d.w_SlCol, step.solidCol) << testing::PrintToString(step.line);
    }
}

// A new document has WidF false, and any lw line sets it, even one of width 0.
TEST(ReaderRules, LineWidthsMarkTheFile) {
    TJGdata d;
    EXPECT_FALSE(d.WidF);
    Feed(d, {u"lw0"});
    EXPECT_TRUE(d.WidF);
    EXPECT_EQ(d.CurWid, 0);
}

// The first style line is the host's current style, the last one the working style;
// a font line is no style line.
TEST(ReaderRules, TextStyleLines) {
    const std::u16string kDefaultFont = u"<ＭＳ ゴシック>";  // the working font of a new document
    struct Style {
        int32_t mjs;
        double w, h, d;
        int32_t c;
    };
    const struct {
        const char* what;
        std::initializer_list<std::u16string_view> lines;
        Style cur, work;
        std::u16string curFont, workFont;
    } cases[] = {
        {"free style with sizes", {u"cn0 2.5 2.5 0.5 3", u"cn0 4 5 6 7"},
         {0, 2.5, 2.5, 0.5, 3}, {0, 4, 5, 6, 7}, u"", kDefaultFont},
        {"free style without all four sizes keeps the default sizes", {u"cn0 2.5"},
         {0, 2, 2, 0, 1}, {0, 2, 2, 0, 1}, u"", kDefaultFont},
        {"sizes belong to the free style only", {u"cn3 9 9 9 9"},
         {3, 2, 2, 0, 1}, {3, 2, 2, 0, 1}, u"", kDefaultFont},
        {"font lines", {u"cn\"$<ＭＳ ゴシック>", u"cn\"$<ＭＳ 明朝>"},
         {1, 2, 2, 0, 1}, {1, 2, 2, 0, 1}, u"<ＭＳ ゴシック>", u"<ＭＳ 明朝>"},
        {"an empty first font leaves room for the next", {u"cn\"$", u"cn\"$Arial"},
         {1, 2, 2, 0, 1}, {1, 2, 2, 0, 1}, u"Arial", u"Arial"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh document for each case starts from the default style 1 and an empty CurFont.
        TJGdata d;
        Feed(d, c.lines);
        EXPECT_EQ(d.CurMjs, c.cur.mjs);
        EXPECT_EQ(d.CurMjsW, c.cur.w);
        EXPECT_EQ(d.CurMjsH, c.cur.h);
        EXPECT_EQ(d.CurMjsD, c.cur.d);
        EXPECT_EQ(d.CurMjsC, c.cur.c);
        EXPECT_EQ(d.w_Mjs, c.work.mjs);
        EXPECT_EQ(d.w_MjsW, c.work.w);
        EXPECT_EQ(d.w_MjsH, c.work.h);
        EXPECT_EQ(d.w_MjsD, c.work.d);
        EXPECT_EQ(d.w_MjsC, c.work.c);
        EXPECT_EQ(d.CurFont, c.curFont);
        EXPECT_EQ(d.w_Font, c.workFont);
    }
}

// The value is one decimal digit from 0 to 8 right after cc. A 9, a sign, a letter or nothing
// gives 0, and "cc12" reads only the 1. w_Mbs starts at 7 so that a refusal shows as 0.
TEST(ReaderRules, AlignmentValue) {
    const struct {
        std::u16string line;
        int32_t value;
    } cases[] = {{u"cc0", 0}, {u"cc5", 5}, {u"cc8", 8}, {u"cc9", 0}, {u"cc12", 1}, {u"cc", 0}, {u"cc-1", 0}, {u"ccx", 0}};
    for (const auto& c : cases) {
        TJGdata d;
        d.w_Mbs = 7;
        d.ReadTempLine(c.line);
        EXPECT_EQ(d.w_Mbs, c.value) << testing::PrintToString(c.line);
    }
}

// zN sets bit N - 1 of w_Attr by OR, so repeating z3 gives 4, z1 then z3 gives 1 + 4 = 5, and z2,
// z4, z5 give 2 + 8 + 16 = 26. Extra tokens after z1 are fine, but "z1x" as one token sets
// nothing.
TEST(ReaderRules, AttributeBitsAndPointColour) {
    const struct {
        std::initializer_list<std::u16string_view> lines;
        int32_t attr;
    } cases[] = {
        {{u"z3", u"z3"}, 4}, {{u"z1", u"z3"}, 5}, {{u"z2", u"z4", u"z5"}, 26}, {{u"z1 x"}, 1}, {{u"z1x"}, 0},
    };
    for (const auto& c : cases) {
        TJGdata d;
        Feed(d, c.lines);
        EXPECT_EQ(d.w_Attr, c.attr);
    }
    TJGdata d;
    // pn sets only the point colour; CurCol stays at its new-document value of 1.
    Feed(d, {u"pn6"});
    EXPECT_EQ(d.w_PtCol, 6);
    EXPECT_EQ(d.CurCol, 1);
}

// hp takes a number from 1 to 99, then an optional suffix: none gives status 0, "-" 1, "ln" 2,
// "ci" 3 and "ch" 4. The suffixes are tried in that order, and the last one found wins, with the
// number being what stands before it. For "hp9ci-ln", "-" leaves "9ci", "ln" leaves "9ci-", and
// "ci" leaves "9" with status 3.
TEST(ReaderRules, IndicatedPoints) {
    const struct {
        std::u16string line;
        int32_t no;  // 0: nothing is set
        int32_t sta;
    } cases[] = {
        {u"hp3ci 10 20", 3, 3},
        {u"hp3- 10 20", 3, 1},
        {u"hp12ln 10 20", 12, 2},
        {u"hp4ch 10 20", 4, 4},
        {u"hp99 10 20", 99, 0},
        {u"hp7-ch 10 20", 0, 0},   // "ch" comes later in the order -, ln, ci, ch: the number is "7-"
        {u"hp8ch- 10 20", 8, 4},
        {u"hp9ci-ln 10 20", 9, 3},
        {u"hp0 10 20", 0, 0},
        {u"hp100 10 20", 0, 0},
        {u"hp-5 10 20", 0, 0},
        {u"hpx 10 20", 0, 0},
    };
    for (const auto& c : cases) {
        TJGdata d;
        d.ReadTempLine(c.line);
        if (c.no == 0) {
            EXPECT_EQ(d.IPointN, 0) << testing::PrintToString(c.line);
            // A refused line flags no point at all.
            for (const TJwwIndPoint& p : d.IPoints) EXPECT_FALSE(p.flg) << testing::PrintToString(c.line);
            continue;
        }
        EXPECT_EQ(d.IPointN, 1) << testing::PrintToString(c.line);
        const TJwwIndPoint& p = d.IPoints[static_cast<size_t>(c.no)];
        EXPECT_TRUE(p.flg) << testing::PrintToString(c.line);
        EXPECT_EQ(p.x, 10.0);
        EXPECT_EQ(p.y, 20.0);
        EXPECT_EQ(p.sta, c.sta) << testing::PrintToString(c.line);
    }
    TJGdata d;
    Feed(d, {u"hp1- 1 2", u"hp1 3 4"});
    EXPECT_EQ(d.IPointN, 2);  // a repeated number counts again and replaces the point
    EXPECT_EQ(d.IPoints[1].x, 3.0);
    EXPECT_EQ(d.IPoints[1].sta, 0);
}

// hhp sets w_IPNo from the same number-and-suffix form, but "hhp6-" gives 0, so "-" is not taken
// as a suffix here. w_IPNo starts at 50 so that a refusal shows as 0.
TEST(ReaderRules, IndicatedPointOfTheNextEntity) {
    const struct {
        std::u16string line;
        int32_t no;
    } cases[] = {{u"hhp12ln", 12}, {u"hhp7", 7}, {u"hhp3ci", 3}, {u"hhp4ch", 4}, {u"hhp5ln 1", 5},
                 {u"hhp", 0},      {u"hhpx", 0}, {u"hhp6-", 0}};
    for (const auto& c : cases) {
        TJGdata d;
        d.w_IPNo = 50;
        d.ReadTempLine(c.line);
        EXPECT_EQ(d.w_IPNo, c.no) << testing::PrintToString(c.line);
    }
}

}  // namespace
