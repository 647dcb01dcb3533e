// The reader's entity lines: every record's fields in order, attributes from the
// working state, curves and what ends them, dimensions, solids reduced by their
// coinciding points, and the values that apply to one entity only.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "reader_support.h"

using readertest::Feed;

namespace {

// Collects one (yn, no) pair per used entry of the entity list, in list order. EntN, not
// EntNo.size(), gives the count, because the arrays grow by whole blocks and may hold unused
// entries (see the last test).
std::vector<std::pair<int32_t, int32_t>> List(const TJGdata& d) {
    std::vector<std::pair<int32_t, int32_t>> v;
    for (int32_t i = 0; i < d.EntN; ++i) {
        const TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
        v.emplace_back(e.yn, e.no);
    }
    return v;
}

// Reads back each segment's CrvNo in reading order. A free segment shows 0, and a segment inside a
// curve shows that curve's number, which starts at 1.
std::vector<int32_t> CurveNumbers(const TJGdata& d) {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < d.EntLineN; ++i) v.push_back(d.EntLine[static_cast<size_t>(i)].CrvNo);
    return v;
}

// The state lines come first, so every record below carries them. "lc10 255" replaces the colour
// set by "lc3". Its second number, 255, reappears as the solids' own Color.
TEST(ReaderEntities, EveryRecordInFieldOrder) {
    TJGdata d;
    Feed(d, {u"lg1", u"ly2", u"lc3", u"lt4", u"lw5", u"pn6", u"lc10 255",
             u"ci 1 2 3",
             u"ci 1 2 3 4 5 6 7 8",
             u"pt 1 2",
             u"pt 1 2 3 4 5 6",
             u"BL 1 2 流し台 x",
             u"sc 1 2 3 4 5 6 7 8 9",
             u"se 11 12 13 14 15 16 17 18",
             u"so 1 2 3 4 5 6 7 8.5",
             u"sg 11 12 13 14 15 16 17 18.5",
             u" -1.5 2.5 3.5e2 -4"});
    // One entry per record, in the order fed, each with index 0 because each kind appears once.
    // The six-value "pt" lands as kMark. The final line, which begins with a space, lands last as
    // kLine.
    const std::vector<std::pair<int32_t, int32_t>> list = {{kCircle, 0}, {kArc, 0},    {kPoint, 0},
                                                           {kMark, 0},   {kBlock, 0},  {kSolidC, 0},
                                                           {kSolidD, 0}, {kSolidO, 0}, {kSolidG, 0},
                                                           {kLine, 0}};
    EXPECT_EQ(List(d), list);
    // The colour is 10, not 3, because "lc10" came after "lc3". IPNo and Attr are 0 because no
    // one-entity value line was fed.
    const TJwwEntAttr expectAtt{0, 1, 2, 10, 4, 5, 0};
    auto sameAtt = [](const TJwwEntAttr& a, const TJwwEntAttr& b) {
        return a.IPNo == b.IPNo && a.LGrp == b.LGrp && a.Lay == b.Lay && a.Col == b.Col && a.Ltp == b.Ltp &&
               a.Wid == b.Wid && a.Attr == b.Attr;
    };
    ASSERT_EQ(d.EntCircN, 1);
    EXPECT_TRUE(sameAtt(d.EntCirc[0].att, expectAtt));
    EXPECT_EQ(d.EntCirc[0].cx, 1);
    EXPECT_EQ(d.EntCirc[0].cy, 2);
    EXPECT_EQ(d.EntCirc[0].cr, 3);
    ASSERT_EQ(d.EntArcN, 1);
    const TJwwEntArc& a = d.EntArc[0];
    EXPECT_TRUE(sameAtt(a.att, expectAtt));
    // The seven arc values are compared as one vector, so a single failure shows the whole record.
    // "ci" with eight values became an arc rather than a circle.
    EXPECT_EQ(std::vector<double>({a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka}),
              std::vector<double>({1, 2, 3, 4, 5, 6, 7}));
    ASSERT_EQ(d.EntPntN, 1);
    EXPECT_EQ(d.EntPnt[0].att.Col, 6);  // points take the point colour
    EXPECT_EQ(d.EntPnt[0].att.LGrp, 1);
    EXPECT_EQ(d.EntPnt[0].px, 1);
    EXPECT_EQ(d.EntPnt[0].py, 2);
    // "pt" with six values is a mark. It takes the point colour from "pn6", like a plain point,
    // and its fifth value lands in cod.
    ASSERT_EQ(d.EntMarkN, 1);
    const TJwwEntMark& m = d.EntMark[0];
    EXPECT_EQ(m.att.Col, 6);
    EXPECT_EQ(std::vector<double>({m.px, m.py, m.bai, m.ang}), std::vector<double>({1, 2, 3, 4}));
    EXPECT_EQ(m.cod, 5);
    ASSERT_EQ(d.EntBlkN, 1);
    EXPECT_TRUE(sameAtt(d.EntBlk[0].att, expectAtt));
    EXPECT_EQ(d.EntBlk[0].px, 1);
    EXPECT_EQ(d.EntBlk[0].py, 2);
    // Only the word after the coordinates is the name. The trailing "x" is dropped.
    EXPECT_EQ(d.EntBlk[0].nam, u"流し台");
    ASSERT_EQ(d.EntSldCN, 1);
    const TJwwEntSldC& c = d.EntSldC[0];
    EXPECT_TRUE(sameAtt(c.att, expectAtt));
    EXPECT_EQ(c.Color, 255);
    EXPECT_EQ(std::vector<double>({c.cx, c.cy, c.cr, c.he, c.ka, c.sa, c.da}),
              std::vector<double>({1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(c.fl, 8);
    ASSERT_EQ(d.EntSldEN, 1);
    const TJwwEntSldC& e = d.EntSldE[0];
    EXPECT_EQ(std::vector<double>({e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da}),
              std::vector<double>({11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(e.fl, 18);
    EXPECT_EQ(e.Color, 255);
    // "so" and "sg" carry an eighth real value, ri (8.5 and 18.5 here). "sc" and "se" instead end
    // with the flag fl.
    ASSERT_EQ(d.EntSldON, 1);
    const TJwwEntSldD& o = d.EntSldO[0];
    EXPECT_EQ(std::vector<double>({o.cx, o.cy, o.cr, o.he, o.ka, o.sa, o.da, o.ri}),
              std::vector<double>({1, 2, 3, 4, 5, 6, 7, 8.5}));
    EXPECT_EQ(o.Color, 255);
    ASSERT_EQ(d.EntSldGN, 1);
    const TJwwEntSldD& g = d.EntSldG[0];
    EXPECT_EQ(std::vector<double>({g.cx, g.cy, g.cr, g.he, g.ka, g.sa, g.da, g.ri}),
              std::vector<double>({11, 12, 13, 14, 15, 16, 17, 18.5}));
    ASSERT_EQ(d.EntLineN, 1);
    const TJwwEntLine& l = d.EntLine[0];
    EXPECT_TRUE(sameAtt(l.att, expectAtt));
    EXPECT_EQ(l.CrvNo, 0);
    // A line that starts with a space is a segment. "3.5e2" parses as 350, so exponent notation is
    // accepted.
    EXPECT_EQ(std::vector<double>({l.x1, l.y1, l.x2, l.y2}), std::vector<double>({-1.5, 2.5, 350, -4}));
}

// Indexes count within each kind. The second segment gets no 1 even though a circle sits between
// the two segments in the entity list.
TEST(ReaderEntities, EntityListInReadingOrder) {
    TJGdata d;
    Feed(d, {u"0 0 1 0", u"ci 0 0 1", u"0 0 2 0"});
    EXPECT_EQ(List(d), (std::vector<std::pair<int32_t, int32_t>>{{kLine, 0}, {kCircle, 0}, {kLine, 1}}));
}

TEST(ReaderEntities, PointsBadNumbersAndShortLines) {
    TJGdata d;
    // "0 0 10 0 " has no leading space, so it adds no entity. EntN is 3: the point, the segment
    // and the circle.
    Feed(d, {u"pn5", u"pt 3 4", u"pt 3 4 2", u"ci x 1 y", u"0 0 10 0 "});
    ASSERT_EQ(d.EntPntN, 1);
    EXPECT_EQ(d.EntPnt[0].att.Col, 5);
    ASSERT_EQ(d.EntLineN, 1);  // "pt" with two values reads as a segment from (0, 3) to (4, 2)
    EXPECT_EQ(std::vector<double>({d.EntLine[0].x1, d.EntLine[0].y1, d.EntLine[0].x2, d.EntLine[0].y2}),
              std::vector<double>({0, 3, 4, 2}));
    ASSERT_EQ(d.EntCircN, 1);  // values that are not numbers read as 0
    EXPECT_EQ(d.EntCirc[0].cx, 0);
    EXPECT_EQ(d.EntCirc[0].cy, 1);
    EXPECT_EQ(d.EntCirc[0].cr, 0);
    EXPECT_EQ(d.EntN, 3);
}

// Each "hc*" line gives one value per style 1..10. "cn3" then picks the third: width 3.5, height
// 4.5, spacing 0.25, colour 7. "cn0" followed by four numbers sets the free style directly: width,
// height, spacing and colour 3.
TEST(ReaderEntities, TextsTakeTheirStyle) {
    TJGdata d;
    Feed(d, {u"hcw 1 2 3.5 4 5 6 7 8 9 10", u"hch 1 2 4.5 4 5 6 7 8 9 10", u"hcd 0 0 0.25 0 0 0 0 0 0 0",
             u"hcc 1 1 7 1 1 1 1 1 1 1", u"lc2", u"cn3", u"cc4", u"cn\"$<ＭＳ 明朝>",
             u"ch 1 2 3 4 \"居間 \"ＬＤ\" = x",
             u"cn0 2.5 2.5 0.5 3", u"cc9",
             u"cv 5 6 7 8 \"縦",
             u"cn11",
             u"c2 0 0 1 0 \"a",
             u"cs 0 0 1 0 \"b"});
    // Four "c*" lines make four texts. "cs" does not make a dimension here because no "msg"
    // preceded it.
    ASSERT_EQ(d.EntTextN, 4);
    const TJwwEntText& t = d.EntText[0];
    EXPECT_EQ(t.no, 0);
    EXPECT_EQ(t.cc, 4);
    EXPECT_EQ(t.cn, 3);
    EXPECT_EQ(t.mw, 3.5);
    EXPECT_EQ(t.mh, 4.5);
    EXPECT_EQ(t.md, 0.25);
    EXPECT_EQ(t.att.Col, 7);  // the style's colour, whatever the line colour
    EXPECT_EQ(std::vector<double>({t.x1, t.y1, t.x2, t.y2}), std::vector<double>({1, 2, 3, 4}));
    // The font line's text after "$" becomes fo. The text line's string runs from its first quote
    // to the end, keeping inner quotes and trailing characters.
    EXPECT_EQ(t.fo, u"<ＭＳ 明朝>");
    EXPECT_EQ(t.st, u"居間 \"ＬＤ\" = x");
    const TJwwEntText& f = d.EntText[1];
    EXPECT_EQ(f.no, 1);
    EXPECT_EQ(f.cc, 0);
    EXPECT_EQ(f.cn, 0);
    EXPECT_EQ(f.mw, 2.5);
    EXPECT_EQ(f.mh, 2.5);
    EXPECT_EQ(f.md, 0.5);
    EXPECT_EQ(f.att.Col, 3);
    EXPECT_EQ(f.st, u"縦");
    // "c2" gives kind 9; its position in the keyword table below confirms this.
    EXPECT_EQ(d.EntText[2].no, 9);
    EXPECT_EQ(d.EntText[2].cn, 11);  // outside 1..10: the free style's values
    EXPECT_EQ(d.EntText[2].mw, 2.5);
    EXPECT_EQ(d.EntText[2].att.Col, 3);
    EXPECT_EQ(d.EntText[3].no, 2);  // "cs" without "msg" is a plain text
    EXPECT_EQ(d.EntDimN, 0);
}

TEST(ReaderEntities, AllTenTextKeywords) {
    const std::u16string keys[] = {u"ch", u"cv", u"cs", u"cr", u"co", u"cp", u"ct", u"ck", u"cz", u"c2"};
    TJGdata d;
    // ReadTempLine feeds one line at a time, the same as Feed does for a list.
    for (const std::u16string& k : keys) d.ReadTempLine(k + u" 0 0 1 0 \"t");
    ASSERT_EQ(d.EntTextN, 10);
    // The kind number is the keyword's index in keys, so the table order is part of the format:
    // "ch" is 0 and "c2" is 9.
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(d.EntText[static_cast<size_t>(i)].no, i);
}

// Each case lists its lines and the CrvNo expected for each resulting segment. A curve stays open
// across lines that only set one-entity values or are unknown. A curve closes on any line that
// changes the working attributes or adds another entity.
TEST(ReaderEntities, CurvesAndWhatEndsThem) {
    const std::u16string L = u" 0 0 10 0";
    const struct {
        const char* what;
        std::vector<std::u16string> lines;
        std::vector<int32_t> curves;
    } cases[] = {
        {"free segment", {L}, {0}},
        {"one curve", {u"pl", L, L}, {1, 1}},
        {"a second pl opens curve 2", {u"pl", L, u"pl", L}, {1, 2}},
        {"colour line ends it", {u"pl", L, L, u"lc2", L}, {1, 1, 0}},
        {"# ends it", {u"pl", L, u"#", L}, {1, 0}},
        {"layer group", {u"pl", L, u"lg1", L}, {1, 0}},
        {"layer", {u"pl", L, u"ly1", L}, {1, 0}},
        {"line type", {u"pl", L, u"lt2", L}, {1, 0}},
        {"line width", {u"pl", L, u"lw2", L}, {1, 0}},
        {"font", {u"pl", L, u"cn\"$x", L}, {1, 0}},
        {"text style", {u"pl", L, u"cn2", L}, {1, 0}},
        {"alignment", {u"pl", L, u"cc1", L}, {1, 0}},
        {"point colour", {u"pl", L, u"pn2", L}, {1, 0}},
        {"circle", {u"pl", L, u"ci 0 0 1", L}, {1, 0}},
        {"text", {u"pl", L, u"ch 0 0 1 0 \"a", L}, {1, 0}},
        {"point", {u"pl", L, u"pt 0 0", L}, {1, 0}},
        {"block", {u"pl", L, u"BL 0 0 b", L}, {1, 0}},
        {"solid", {u"pl", L, u"sl 0 0 1 1", L}, {1, 0}},
        {"attribute bit keeps it", {u"pl", L, u"z3", L}, {1, 1}},
        {"indicated point keeps it", {u"pl", L, u"hhp2", L}, {1, 1}},
        {"header line keeps it", {u"pl", L, u"hk 0", L}, {1, 1}},
        {"unknown line keeps it", {u"pl", L, u"what", L}, {1, 1}},
        {"numbers go on after a closed curve", {u"pl", L, u"#", u"pl", L}, {1, 2}},
    };
    // A fresh TJGdata per case restarts curve numbering at 1.
    for (const auto& c : cases) {
        TJGdata d;
        for (const std::u16string& l : c.lines) d.ReadTempLine(l);
        EXPECT_EQ(CurveNumbers(d), c.curves) << c.what;
    }
}

TEST(ReaderEntities, Dimensions) {
    // A complete dimension: "msg", its line (the last one before the text), then "cs".
    // Whatever the rows fed, the dimension is the only entity, its line no segment of
    // its own nor of a curve, and its text kind 2.
    const struct {
        const char* what;
        std::initializer_list<std::u16string_view> lines;
        std::vector<double> lin;  // x1, y1, x2, y2
        // Attributes expected on the dimension's line, which are taken when that line was read.
        int32_t linCol, linLtp, linAttr;
        int32_t dimCol, dimAttr;
        // Style number and colour the text ends up with. For "cn4" with no "hc*" lines, these come
        // from the defaults.
        int32_t txtCn, txtCol;
        double txtMw;
        std::vector<double> txt;  // x1, y1, x2, y2
        std::u16string st;
    } complete[] = {
        {"the line keeps the attributes of its own line; the text takes style 4's",
         {u"lc3", u"msg", u"lc4", u"z3", u" 0 0 10 0", u"lc5", u"cn4", u"cs 1 2 3 4 \"10"},
         {0, 0, 10, 0}, 4, 1, 4, 5, 0, 4, 2, 3.0, {1, 2, 3, 4}, u"10"},
        {"\"cs\" right after \"msg\": the line held from before (the default at first)",
         {u"msg", u"cs 0 0 1 0 \"x"},
         {0, 0, 1, 0}, 1, 1, 0, 1, 0, 1, 2, 3.0, {0, 0, 1, 0}, u"x"},
        {"a second line replaces the first",
         {u"msg", u" 0 0 10 0", u" 5 5 6 6", u"cs 0 0 1 0 \"x"},
         {5, 5, 6, 6}, 1, 1, 0, 1, 0, 1, 2, 3.0, {0, 0, 1, 0}, u"x"},
    };
    for (const auto& c : complete) {
        SCOPED_TRACE(c.what);
        TJGdata d;
        Feed(d, c.lines);
        // The line is folded into the dimension, so neither EntLine nor the curve list gets an
        // entry.
        EXPECT_EQ(List(d), (std::vector<std::pair<int32_t, int32_t>>{{kDim, 0}}));
        ASSERT_EQ(d.EntDimN, 1);
        EXPECT_EQ(d.EntLineN, 0);
        const TJwwEntDim& dim = d.EntDim[0];
        EXPECT_EQ(dim.att.Col, c.dimCol);
        EXPECT_EQ(dim.att.Attr, c.dimAttr);
        EXPECT_EQ(std::vector<double>({dim.lin.x1, dim.lin.y1, dim.lin.x2, dim.lin.y2}), c.lin);
        EXPECT_EQ(dim.lin.att.Col, c.linCol);
        EXPECT_EQ(dim.lin.att.Ltp, c.linLtp);
        EXPECT_EQ(dim.lin.att.Attr, c.linAttr);
        EXPECT_EQ(dim.lin.CrvNo, 0);
        EXPECT_EQ(dim.txt.no, 2);
        EXPECT_EQ(dim.txt.cn, c.txtCn);
        EXPECT_EQ(dim.txt.att.Col, c.txtCol);
        EXPECT_EQ(dim.txt.mw, c.txtMw);
        EXPECT_EQ(std::vector<double>({dim.txt.x1, dim.txt.y1, dim.txt.x2, dim.txt.y2}), c.txt);
        EXPECT_EQ(dim.txt.st, c.st);
        // The flag drops once "cs" completes the dimension, so a later "cs" starts no second
        // dimension.
        EXPECT_FALSE(d.w_DimFl);
        d.ReadTempLine(u"cs 0 0 1 0 \"again");  // the dimension is complete: a plain text now
        EXPECT_EQ(d.EntTextN, 1);
        EXPECT_EQ(d.EntDimN, 1);
    }
    const struct {
        const char* what;
        std::u16string breaker;
        int32_t lines, circles, texts;
    } interrupted[] = {
        {"circle", u"ci 0 0 1", 1, 1, 1},
        {"other text keyword", u"ch 0 0 1 0 \"a", 1, 0, 2},
        {"#", u"#", 1, 0, 1},
        {"pl", u"pl", 1, 0, 1},
    };
    // Any breaker between "msg" and "cs" abandons the dimension. The held line is never stored as
    // a segment, the "cs" becomes a plain kind-2 text, and only the trailing " 7 7 8 8" adds a
    // segment.
    for (const auto& c : interrupted) {
        TJGdata d;
        Feed(d, {u"msg", u" 0 0 10 0", c.breaker, u"cs 0 0 1 0 \"x", u" 7 7 8 8"});
        EXPECT_EQ(d.EntDimN, 0) << c.what;
        EXPECT_EQ(d.EntLineN, c.lines) << c.what;  // only the segment after the text
        EXPECT_EQ(d.EntCircN, c.circles) << c.what;
        EXPECT_EQ(d.EntTextN, c.texts) << c.what;
        EXPECT_EQ(d.EntText[static_cast<size_t>(d.EntTextN) - 1].no, 2) << c.what;
        EXPECT_EQ(d.EntSunLine.x2, 10.0) << c.what;  // the dimension's line stays only here
    }
}

// A solid reduced to its kind and flattened coordinates, so a single comparison checks both.
struct Solid {
    int32_t kind;
    std::vector<double> xy;
};

// Looks only at the first entity. For a kind that is not a solid, the empty coordinates make the
// comparison fail visibly instead of reading the wrong array.
Solid SolidOf(const TJGdata& d) {
    const TJwwEntNo e = d.EntNo[0];
    switch (e.yn) {
        case kSolid2: {
            const TJwwEntSld2& s = d.EntSld2[static_cast<size_t>(e.no)];
            return {e.yn, {s.x1, s.y1, s.x2, s.y2}};
        }
        case kSolid3: {
            const TJwwEntSld3& s = d.EntSld3[static_cast<size_t>(e.no)];
            return {e.yn, {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3}};
        }
        case kSolid4: {
            const TJwwEntSld4& s = d.EntSld4[static_cast<size_t>(e.no)];
            return {e.yn, {s.x1, s.y1, s.x2, s.y2, s.x3, s.y3, s.x4, s.y4}};
        }
        default: return {e.yn, {}};
    }
}

// Coinciding points are dropped until two or three distinct points remain. With four values the
// solid is always two points, and values beyond the eighth are ignored. Offsets of 1e-13 and 1e-12
// count as the same point, while 1e-11 keeps the points apart.
TEST(ReaderEntities, SolidsByTheirCoincidingPoints) {
    const struct {
        std::u16string line;
        int32_t kind;
        std::vector<double> xy;
    } cases[] = {
        {u"sl 1 2 3 4", kSolid2, {1, 2, 3, 4}},
        {u"sl 0 0 0 0 5 5", kSolid2, {0, 0, 5, 5}},
        {u"sl 0 0 1 1 1 1", kSolid2, {0, 0, 1, 1}},
        {u"sl 0 0 1 0 1 1", kSolid3, {0, 0, 1, 0, 1, 1}},
        {u"sl 0 0 0 0 0 0 5 5", kSolid2, {0, 0, 5, 5}},         // P1 = P2 = P3
        {u"sl 0 0 5 5 5 5 5 5", kSolid2, {0, 0, 5, 5}},         // P2 = P3 = P4
        {u"sl 0 0 0 0 3 3 3 3", kSolid2, {0, 0, 3, 3}},         // P1 = P2, P3 = P4
        {u"sl 0 0 1 0 1 1 0 0", kSolid3, {0, 0, 1, 0, 1, 1}},   // P4 = P1
        {u"sl 0 0 1 0 1 1 1 0", kSolid3, {0, 0, 1, 0, 1, 1}},   // P4 = P2
        {u"sl 0 0 1 0 1 1 1 1", kSolid3, {0, 0, 1, 0, 1, 1}},   // P4 = P3
        {u"sl 0 0 1 0 0 0 2 2", kSolid3, {0, 0, 1, 0, 2, 2}},   // P3 = P1
        {u"sl 0 0 1 0 1 0 2 2", kSolid3, {0, 0, 1, 0, 2, 2}},   // P3 = P2
        {u"sl 0 0 0 0 1 0 1 1", kSolid3, {0, 0, 1, 0, 1, 1}},   // P2 = P1
        {u"sl 0 0 1 0 1 1 0 1", kSolid4, {0, 0, 1, 0, 1, 1, 0, 1}},
        {u"sl 0 0 1 0 1 1 0 1 9 9", kSolid4, {0, 0, 1, 0, 1, 1, 0, 1}},
        {u"sl 0 0 1e-13 0 5 5", kSolid2, {0, 0, 5, 5}},
        {u"sl 0 0 0 0.000000000001 5 5", kSolid2, {0, 0, 5, 5}},
        {u"sl 0 0 1e-11 0 5 5", kSolid3, {0, 0, 1e-11, 0, 5, 5}},
        {u"sl 7 7 7 7.00000000001 8 8", kSolid3, {7, 7, 7, 7.00000000001, 8, 8}},
    };
    for (const auto& c : cases) {
        TJGdata d;
        // The second number of "lc10" becomes every solid's Color, whichever kind the reduction
        // gives.
        Feed(d, {u"lc10 4660", c.line});
        ASSERT_EQ(d.EntN, 1) << testing::PrintToString(c.line);
        const Solid s = SolidOf(d);
        EXPECT_EQ(s.kind, c.kind) << testing::PrintToString(c.line);
        EXPECT_EQ(s.xy, c.xy) << testing::PrintToString(c.line);
        // Color is read from the array of the reduced kind, which sits at index 0 since only one
        // entity exists.
        const int32_t color = s.kind == kSolid2 ? d.EntSld2[0].Color
                            : s.kind == kSolid3 ? d.EntSld3[0].Color
                                                : d.EntSld4[0].Color;
        EXPECT_EQ(color, 4660);
    }
}

// "z3" and "hhp2ln" apply to the next entity only. The first copy gets Attr 4 and IPNo 2, and the
// identical second copy falls back to 0 for both.
TEST(ReaderEntities, OneEntityValues) {
    const std::u16string entities[] = {u" 0 0 1 1", u"ci 0 0 1", u"ch 0 0 1 0 \"a", u"pt 1 1", u"BL 0 0 b",
                                       u"sl 0 0 1 1", u"sc 1 2 3 4 5 6 7 8"};
    for (const std::u16string& e : entities) {
        TJGdata d;
        Feed(d, {u"z3", u"hhp2ln", e, e});
        ASSERT_EQ(d.EntN, 2) << testing::PrintToString(e);
        // VisitEntity dispatches on the entry's kind to that kind's record. The fallback lambda
        // runs only when no record matches and fails the test.
        auto att = [&d](int32_t i) {
            return VisitEntity(
                d, d.EntNo[static_cast<size_t>(i)], [](auto, const auto& r) { return r.att; },
                []() -> TJwwEntAttr { ADD_FAILURE() << "no record"; return {}; });
        };
        EXPECT_EQ(att(0).Attr, 4) << testing::PrintToString(e);
        EXPECT_EQ(att(0).IPNo, 2) << testing::PrintToString(e);
        EXPECT_EQ(att(1).Attr, 0) << testing::PrintToString(e);
        EXPECT_EQ(att(1).IPNo, 0) << testing::PrintToString(e);
    }
}

// Arrays grow by whole blocks while reading, as everywhere in the document.
TEST(ReaderEntities, ManySegmentsGrowInBlocks) {
    TJGdata d;
    // 2500 segments leave EntLine and EntNo each sized 3000, a whole number of blocks past the
    // count. The index of the last entry is still exact.
    for (int i = 0; i < 2500; ++i) d.ReadTempLine(u" 0 0 1 1");
    EXPECT_EQ(d.EntLineN, 2500);
    EXPECT_EQ(d.EntLine.size(), 3000u);
    EXPECT_EQ(d.EntNo.size(), 3000u);
    EXPECT_EQ(d.EntNo[2499].no, 2499);
}

}  // namespace
