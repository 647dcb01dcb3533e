// The entity appenders: what each one refuses, what it adjusts, what it stores (from the
// working state or from an explicit attribute), and that it never changes the working state.
#include <gtest/gtest.h>

#include <functional>

#include "entall_records.h"
#include "exchange/JwwGaibu.h"

using entall_test::Counts;
using entall_test::Describe;
using entall_test::DescribeAll;
using entall_test::StateOf;

namespace {

// A working state where every field differs from its default and from the others.
void Working(TJGdata& d) {
    // Fields go in through the setters, so the stored state is what each setter makes of these
    // values; kWorkAtt below lists the resulting attribute.
    d.w_IPNo = 9;
    d.A_LGrp(3);
    d.A_Lay(4);
    d.A_Col(5, 0);
    d.A_Ltp(6, 0);
    d.A_Wid(7);
    d.A_Attr(2);
    d.A_PCol(8, 0);
    d.A_SCol(0x123456);
    d.A_Mbs(4);
    d.A_Font(u"<ＭＳ 明朝>");
    // Style 0 is the free style: 1.5 by 2.5, spacing 0.25, colour 104, which free-style texts
    // take.
    d.A_Mjs(0, 1.5, 2.5, 0.25, 104, 0);
    // Numbered style 3 is written straight into the table, so a later A_Mjs(3, ...) with zeros
    // still yields 4.5 by 5.5, spacing 0.75 and colour 9.
    d.Mojisyu[3] = TJwwMojisyu{4.5, 5.5, 0.75, 9};
}

// Matches Working field by field in the order Describe prints them (ip, g, l, c, t, w, z): 9, 3,
// 4, 5, 6, 7 and 2.
const TJwwEntAttr kWorkAtt{9, 3, 4, 5, 6, 7, 2};
// Every field differs from kWorkAtt, so a stored attribute shows which source it came from.
const TJwwEntAttr kExplicit{1, 11, 12, 13, 14, 15, 16};

// One appender call, run through the first overload or, given an attribute, the second.
struct Call {
    const char* name;
    std::function<void(TJGdata&)> first;
    std::function<void(TJGdata&, TJwwEntAttr)> second;
};

template <class F>
Call Both(const char* name, F f) {
    // f is a generic lambda with a trailing pack auto... at: called with d alone the pack is empty
    // and the appender without attribute is chosen; called with d and at, the attribute goes
    // first, so one lambda drives both overloads.
    return {name, [f](TJGdata& d) { f(d); }, [f](TJGdata& d, TJwwEntAttr at) { f(d, at); }};
}

}  // namespace

TEST(AppendEntities, RefusedArgumentsChangeNothing) {
    // The refusal bound itself: a circle of radius exactly 1e-10 is refused, while 1e-9 is stored
    // in the next test.
    const double e = 1e-10;
    // Flatness 0 is refused for the solids C, D and O, though for an arc it is replaced by 1 (see
    // AdjustedValues); a solid O ring whose inner radius is exactly 1e-10 below the outer is
    // refused too.
    const Call calls[] = {
        Both("line of zero length", [](TJGdata& d, auto... at) { d.A_Line(at..., 0, 0, 0, 0); }),
        Both("line shorter than 1e-10 on both axes",
             [](TJGdata& d, auto... at) { d.A_Line(at..., 1, 1, 1 + 5e-11, 1 - 5e-11); }),
        Both("circle radius 0", [](TJGdata& d, auto... at) { d.A_Circle(at..., 1, 1, 0); }),
        Both("circle radius -5", [](TJGdata& d, auto... at) { d.A_Circle(at..., 1, 1, -5); }),
        Both("circle radius 1e-10", [e](TJGdata& d, auto... at) { d.A_Circle(at..., 1, 1, e); }),
        Both("arc radius 0", [](TJGdata& d, auto... at) { d.A_Arc(at..., 1, 1, 0, 0, 90, 1, 0); }),
        Both("text with zero direction", [](TJGdata& d, auto... at) { d.A_Text(at..., 0, 5, 5, 0, 0, u"ab"); }),
        Both("text of blanks", [](TJGdata& d, auto... at) { d.A_Text(at..., 0, 0, 0, 1, 0, u" \u3000 \t"); }),
        Both("empty text", [](TJGdata& d, auto... at) { d.A_Text(at..., 0, 0, 0, 1, 0, u""); }),
        Both("dimension of zero length",
             [](TJGdata& d, auto... at) { d.A_Dim(at..., 2, 2, 2, 2, 0, 0, 1, 0, u"x"); }),
        Both("dimension text with zero direction",
             [](TJGdata& d, auto... at) { d.A_Dim(at..., 0, 0, 5, 0, 0, 0, 5e-11, -5e-11, u"x"); }),
        Both("two-point solid, points coincide", [](TJGdata& d, auto... at) { d.A_Solid2(at..., 3, 3, 3, 3); }),
        Both("three-point solid, 1 = 2", [](TJGdata& d, auto... at) { d.A_Solid3(at..., 0, 0, 0, 0, 1, 1); }),
        Both("three-point solid, 2 = 3", [](TJGdata& d, auto... at) { d.A_Solid3(at..., 0, 0, 1, 1, 1, 1); }),
        Both("three-point solid, 3 = 1", [](TJGdata& d, auto... at) { d.A_Solid3(at..., 0, 0, 1, 1, 0, 0); }),
        Both("four-point solid, 3 = 1", [](TJGdata& d, auto... at) { d.A_Solid4(at..., 0, 0, 1, 0, 0, 0, 0, 1); }),
        Both("four-point solid, 4 = 2", [](TJGdata& d, auto... at) { d.A_Solid4(at..., 0, 0, 1, 0, 1, 1, 1, 0); }),
        Both("four-point solid, 1 = 2 and its triangle degenerate",
             [](TJGdata& d, auto... at) { d.A_Solid4(at..., 0, 0, 0, 0, 1, 1, 1, 1); }),
        Both("solid C radius 0", [](TJGdata& d, auto... at) { d.A_SolidC(at..., 0, 0, 0, 1, 0, 0, 360, 0); }),
        Both("solid C flatness 0", [](TJGdata& d, auto... at) { d.A_SolidC(at..., 0, 0, 5, 0, 0, 0, 360, 0); }),
        Both("solid C code 1", [](TJGdata& d, auto... at) { d.A_SolidC(at..., 0, 0, 5, 1, 0, 0, 360, 1); }),
        Both("solid D code 5", [](TJGdata& d, auto... at) { d.A_SolidD(at..., 0, 0, 5, 1, 0, 0, 360, 5); }),
        Both("solid D code -1", [](TJGdata& d, auto... at) { d.A_SolidD(at..., 0, 0, 5, 1, 0, 0, 360, -1); }),
        Both("solid D flatness 0", [](TJGdata& d, auto... at) { d.A_SolidD(at..., 0, 0, 5, 0, 0, 0, 360, 0); }),
        Both("solid O inner radius = outer", [](TJGdata& d, auto... at) { d.A_SolidO(at..., 0, 0, 5, 1, 0, 0, 360, 5); }),
        Both("solid O inner radius > outer", [](TJGdata& d, auto... at) { d.A_SolidO(at..., 0, 0, 5, 1, 0, 0, 360, 6); }),
        Both("solid O inner radius 0", [](TJGdata& d, auto... at) { d.A_SolidO(at..., 0, 0, 5, 1, 0, 0, 360, 0); }),
        Both("solid O flatness 0", [](TJGdata& d, auto... at) { d.A_SolidO(at..., 0, 0, 5, 0, 0, 0, 360, 2); }),
        Both("solid O inner radius exactly 1e-10 below outer",
             [](TJGdata& d, auto... at) { d.A_SolidO(at..., 0, 0, 5, 1, 0, 0, 360, 5 - 1e-10); }),
        Both("solid G inner radius within 1e-10 of outer",
             [](TJGdata& d, auto... at) { d.A_SolidG(at..., 0, 0, 5, 1, 0, 0, 360, 5 - 5e-11); }),
        Both("solid G outer radius 0", [](TJGdata& d, auto... at) { d.A_SolidG(at..., 0, 0, 0, 1, 0, 0, 360, -1); }),
    };
    // Each case runs on a fresh document in both forms; the line stored beforehand shows that a
    // refused call neither removes nor rewrites earlier records, and the three snapshots show that
    // counts, records and working state all stay as they were.
    for (const Call& c : calls) {
        for (bool explicitAttr : {false, true}) {
            TJGdata d;
            Working(d);
            d.A_Line(0, 0, 1, 1);  // something already stored, which must stay as it is
            const auto before = DescribeAll(d);
            const auto counts = Counts(d);
            const auto state = StateOf(d);
            if (explicitAttr) {
                c.second(d, kExplicit);
            } else {
                c.first(d);
            }
            const char* which = explicitAttr ? " (explicit attribute)" : "";
            EXPECT_EQ(Counts(d), counts) << c.name << which;
            EXPECT_EQ(DescribeAll(d), before) << c.name << which;
            EXPECT_EQ(Describe(StateOf(d)), Describe(state)) << c.name << which;
        }
    }
}

// Every kind once with the working state: the stored record, field by field, and the
// entity list entry that names it.
TEST(AppendEntities, EachKindStoresTheWorkingState) {
    // Fourteen appends on one document, in the same order as the expected records are built; each
    // record is built from Working's values and compared whole through Describe.
    TJGdata d;
    Working(d);
    const auto state = StateOf(d);

    TJwwEntLine line;
    line.att = kWorkAtt;
    line.x1 = 1; line.y1 = 2; line.x2 = 3; line.y2 = 4;
    d.A_Line(1, 2, 3, 4);

    TJwwEntPnt pnt;
    pnt.att = kWorkAtt;
    pnt.att.Col = 8;  // the point colour, not the line colour
    pnt.px = -1; pnt.py = 2.5;
    d.A_Ten(-1, 2.5);

    TJwwEntMark mark;
    // The marker takes the point colour too; code 11 is stored as given.
    mark.att = pnt.att;
    mark.px = 7; mark.py = 8; mark.bai = 2; mark.ang = 45; mark.cod = 11;
    d.A_Mark(7, 8, 2, 45, 11);

    TJwwEntCircle circ;
    circ.att = kWorkAtt;
    // 1e-9 lies just above the 1e-10 refusal bound, so the tiny circle is stored.
    circ.cx = 10; circ.cy = 20; circ.cr = 1e-9;
    d.A_Circle(10, 20, 1e-9);

    TJwwEntArc arc;
    arc.att = kWorkAtt;
    // A negative flatness is stored as given; only 0 is replaced (by 1).
    arc.cx = 1; arc.cy = 2; arc.cr = 3; arc.sa = 10; arc.ea = 200; arc.he = -0.5; arc.ka = 30;
    d.A_Arc(1, 2, 3, 10, 200, -0.5, 30);

    TJwwEntText text;  // free style: sizes and colour from the working free style
    text.att = kWorkAtt;
    text.att.Col = 104;
    // Kind 9 is kept; cc 4 comes from A_Mbs(4) and cn 0 is the free style's number. A direction of
    // (0, -1e-9) is long enough, and the blanks around the string are stored.
    text.no = 9; text.cc = 4; text.cn = 0; text.mw = 1.5; text.mh = 2.5; text.md = 0.25;
    text.x1 = 1; text.y1 = 1; text.x2 = 0; text.y2 = -1e-9;
    text.fo = u"<ＭＳ 明朝>";
    text.st = u" 室名 ";
    d.A_Text(9, 1, 1, 0, -1e-9, u" 室名 ");

    // Empty label: the stored text is the computed length, 5 for the 3-4-5 triangle from (0,0) to
    // (3,4). The expected text is the free-style text's record with kind 2, its own points and
    // that label, while the dimension and its line keep colour 5.
    TJwwEntDim dim;
    dim.att = kWorkAtt;
    dim.lin.att = kWorkAtt;
    dim.lin.x1 = 0; dim.lin.y1 = 0; dim.lin.x2 = 3; dim.lin.y2 = 4;
    dim.txt = text;
    dim.txt.no = 2;
    dim.txt.x1 = 1; dim.txt.y1 = 2; dim.txt.x2 = 3; dim.txt.y2 = 0;
    dim.txt.st = u"5";
    d.A_Dim(0, 0, 3, 4, 1, 2, 3, 0, u"");

    TJwwEntSld2 s2;
    s2.att = kWorkAtt;
    // A solid keeps the line attribute (colour 5) and stores the A_SCol colour apart.
    s2.Color = 0x123456;
    s2.x1 = 0; s2.y1 = 0; s2.x2 = 1e-9; s2.y2 = 0;
    // Ends 1e-9 apart are distinct, so the two-point solid is stored.
    d.A_Solid2(0, 0, 1e-9, 0);

    TJwwEntSld3 s3;
    s3.att = kWorkAtt;
    s3.Color = 0x123456;
    s3.x1 = 0; s3.y1 = 0; s3.x2 = 1; s3.y2 = 0; s3.x3 = 0; s3.y3 = 1;
    d.A_Solid3(0, 0, 1, 0, 0, 1);

    TJwwEntSld4 s4;
    s4.att = kWorkAtt;
    s4.Color = 0x123456;
    s4.x1 = 0; s4.y1 = 0; s4.x2 = 1; s4.y2 = 0; s4.x3 = 1; s4.y3 = 1; s4.x4 = 0; s4.y4 = 1;
    d.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1);

    TJwwEntSldC sc;
    sc.att = kWorkAtt;
    sc.Color = 0x123456;
    sc.cx = 1; sc.cy = 2; sc.cr = 3; sc.he = 0.5; sc.ka = 10; sc.sa = 20; sc.da = 30; sc.fl = -1;
    // Solid C and solid D share one record type, told apart only by Describe's label; code -1 for
    // C and 100 for D are both accepted.
    d.A_SolidC(1, 2, 3, 0.5, 10, 20, 30, -1);
    TJwwEntSldC se = sc;
    se.fl = 100;
    d.A_SolidD(1, 2, 3, 0.5, 10, 20, 30, 100);

    TJwwEntSldD so;
    so.att = kWorkAtt;
    so.Color = 0x123456;
    so.cx = 1; so.cy = 2; so.cr = 3; so.he = -1; so.ka = 10; so.sa = 20; so.da = 30; so.ri = 1.5;
    // Solid O and solid G with the same arguments store the same fields.
    d.A_SolidO(1, 2, 3, -1, 10, 20, 30, 1.5);
    d.A_SolidG(1, 2, 3, -1, 10, 20, 30, 1.5);

    const std::vector<std::string> want = {
        Describe(line), Describe(pnt), Describe(mark), Describe(circ), Describe(arc), Describe(text),
        Describe(dim), Describe(s2), Describe(s3), Describe(s4), Describe(sc, "solidC"), Describe(se, "solidD"),
        Describe(so, "solidO"), Describe(so, "solidG"),
    };
    EXPECT_EQ(DescribeAll(d), want);
    // yn is the kind and no the index within that kind's own array; each kind appears once, so
    // every index is 0.
    const int32_t kinds[] = {kLine, kPoint, kMark, kCircle, kArc, kText, kDim, kSolid2, kSolid3, kSolid4,
                             kSolidC, kSolidD, kSolidO, kSolidG};
    ASSERT_EQ(d.EntN, 14);
    for (size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(d.EntNo[i].yn, kinds[i]) << "entry " << i;
        EXPECT_EQ(d.EntNo[i].no, 0) << "entry " << i;
    }
    EXPECT_EQ(Describe(StateOf(d)), Describe(state)) << "appending leaves the working state alone";
}

// Values that are replaced rather than refused: each call runs on a fresh document with default
// state and must still store exactly one entity.
TEST(AppendEntities, AdjustedValues) {
    struct Case {
        const char* name;
        std::function<void(TJGdata&)> call;
        std::function<std::string(const TJGdata&)> got;
        std::string want;
    };
    auto markCode = [](const TJGdata& d) { return std::to_string(d.EntMark[0].cod); };
    auto markBai = [](const TJGdata& d) { return entall_test::Num(d.EntMark[0].bai); };
    auto textNo = [](const TJGdata& d) { return std::to_string(d.EntText[0].no); };
    // Marker codes -7 and 11 are kept while 12 and -8 become -3; a magnification within 1e-10 of 0
    // becomes 1 while -2 is kept; text kinds 10 and -1 become 0. A blank dimension label is
    // replaced by the computed length, here sqrt(2) rounded to ten decimals, 1.4142135624, while a
    // given non-blank label keeps its blanks. The last case shows the attribute a fresh document
    // gives: c1 and t1, the rest 0.
    const Case cases[] = {
        {"marker code 12", [](TJGdata& d) { d.A_Mark(0, 0, 1, 0, 12); }, markCode, "-3"},
        {"marker code -8", [](TJGdata& d) { d.A_Mark(0, 0, 1, 0, -8); }, markCode, "-3"},
        {"marker code -7", [](TJGdata& d) { d.A_Mark(0, 0, 1, 0, -7); }, markCode, "-7"},
        {"marker magnification 0", [](TJGdata& d) { d.A_Mark(0, 0, 0, 0, 1); }, markBai, "1"},
        {"marker magnification 1e-10", [](TJGdata& d) { d.A_Mark(0, 0, -1e-10, 0, 1); }, markBai, "1"},
        {"marker magnification -2", [](TJGdata& d) { d.A_Mark(0, 0, -2, 0, 1); }, markBai, "-2"},
        {"arc flatness 0", [](TJGdata& d) { d.A_Arc(0, 0, 1, 0, 90, 0, 0); },
         [](const TJGdata& d) { return entall_test::Num(d.EntArc[0].he); }, "1"},
        {"text kind 10", [](TJGdata& d) { d.A_Text(10, 0, 0, 1, 0, u"a"); }, textNo, "0"},
        {"text kind -1", [](TJGdata& d) { d.A_Text(-1, 0, 0, 1, 0, u"a"); }, textNo, "0"},
        {"dimension label of a blank text", [](TJGdata& d) { d.A_Dim(0, 0, 3, 4, 0, 0, 1, 0, u"\u3000 "); },
         [](const TJGdata& d) { return entall_test::Text(d.EntDim[0].txt.st); }, "\"5\""},
        {"dimension label rounded to 1e-10", [](TJGdata& d) { d.A_Dim(0, 0, 1, 1, 0, 0, 1, 0, u""); },
         [](const TJGdata& d) { return entall_test::Text(d.EntDim[0].txt.st); }, "\"1.4142135624\""},
        {"dimension label given is kept with its blanks",
         [](TJGdata& d) { d.A_Dim(0, 0, 1, 1, 0, 0, 1, 0, u" 1,820 "); },
         [](const TJGdata& d) { return entall_test::Text(d.EntDim[0].txt.st); }, "\" 1,820 \""},
        {"line 1e-9 long", [](TJGdata& d) { d.A_Line(0, 0, 0, 1e-9); },
         [](const TJGdata& d) { return Describe(d.EntLine[0]); }, "line att(ip0 g0 l0 c1 t1 w0 z0) crv0 0 0 0 1.0000000000000001e-09"},
    };
    for (const Case& c : cases) {
        TJGdata d;
        c.call(d);
        ASSERT_EQ(d.EntN, 1) << c.name;
        EXPECT_EQ(c.got(d), c.want) << c.name;
    }
}

TEST(AppendEntities, TextStyleComesFromTheNumberedStyleOrTheFreeStyle) {
    TJGdata d;
    Working(d);  // style 3 is 4.5 x 5.5, spacing 0.75, colour 9; the free style 1.5 x 2.5, 0.25, 104
    // Zeros with style 3: the stored style's sizes and colour are used, as the expectations below
    // show.
    d.A_Mjs(3, 0, 0, 0, 0, 0);
    d.A_Text(0, 0, 0, 1, 0, u"styled");
    d.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"d3");
    // Back to the free style with the same values Working set.
    d.A_Mjs(0, 1.5, 2.5, 0.25, 104, 0);
    d.A_Text(0, 0, 0, 1, 0, u"free");
    d.A_Dim(0, 0, 1, 0, 0, 0, 1, 0, u"d0");

    // cn records the style number; colour is the text attribute's Col.
    struct Want { int32_t cn; double mw, mh, md; int32_t col; };
    const TJwwEntText* texts[] = {&d.EntText[0], &d.EntDim[0].txt, &d.EntText[1], &d.EntDim[1].txt};
    const Want wants[] = {{3, 4.5, 5.5, 0.75, 9}, {3, 4.5, 5.5, 0.75, 9}, {0, 1.5, 2.5, 0.25, 104},
                          {0, 1.5, 2.5, 0.25, 104}};
    for (int i = 0; i < 4; ++i) {
        const TJwwEntText& t = *texts[i];
        EXPECT_EQ(t.cn, wants[i].cn) << i;
        EXPECT_EQ(t.mw, wants[i].mw) << i;
        EXPECT_EQ(t.mh, wants[i].mh) << i;
        EXPECT_EQ(t.md, wants[i].md) << i;
        EXPECT_EQ(t.att.Col, wants[i].col) << i;
    }
    // The dimension itself and its line keep the line colour.
    EXPECT_EQ(d.EntDim[0].att.Col, 5);
    EXPECT_EQ(d.EntDim[0].lin.att.Col, 5);
}

TEST(AppendEntities, ExplicitAttributeReplacesTheWholeAttribute) {
    TJGdata d;
    Working(d);
    // kExplicit replaces the attribute whole, including for a point, whose colour would otherwise
    // be the point colour 8.
    d.A_Line(kExplicit, 0, 0, 1, 0);
    d.A_Ten(kExplicit, 1, 1);
    d.A_SolidC(kExplicit, 0, 0, 1, 1, 0, 0, 360, 5);
    EXPECT_EQ(Describe(d.EntLine[0].att), Describe(kExplicit));
    EXPECT_EQ(Describe(d.EntPnt[0].att), Describe(kExplicit)) << "not the point colour";
    EXPECT_EQ(Describe(d.EntSldC[0].att), Describe(kExplicit));
    EXPECT_EQ(d.EntSldC[0].Color, 0x123456) << "the solid's own colour stays";

    // A text takes the explicit colour whatever its style ...
    d.A_Mjs(3, 0, 0, 0, 0, 0);
    d.A_Text(kExplicit, 0, 0, 0, 1, 0, u"t");
    EXPECT_EQ(Describe(d.EntText[0].att), Describe(kExplicit));
    EXPECT_EQ(d.EntText[0].mw, 4.5) << "the style's sizes stay";

    // ... a dimension's text keeps its style's colour, and only a numbered style's.
    d.A_Dim(kExplicit, 0, 0, 1, 0, 0, 0, 1, 0, u"styled");
    // With numbered style 3 the dimension text takes kExplicit with only Col changed to the
    // style's 9, while the dimension and its line take kExplicit whole.
    TJwwEntAttr styled = kExplicit;
    styled.Col = 9;
    EXPECT_EQ(Describe(d.EntDim[0].att), Describe(kExplicit));
    EXPECT_EQ(Describe(d.EntDim[0].lin.att), Describe(kExplicit));
    EXPECT_EQ(Describe(d.EntDim[0].txt.att), Describe(styled));
    // Free style with colour 2: the explicit colour 13 wins for the dimension's text.
    d.A_Mjs(0, 1, 1, 0, 2, 0);
    d.A_Dim(kExplicit, 0, 0, 1, 0, 0, 0, 1, 0, u"free");
    EXPECT_EQ(Describe(d.EntDim[1].txt.att), Describe(kExplicit));
}

// The four-point solid's fall-back, each step with the record it leaves.
TEST(AppendEntities, FourPointSolidFallsBackToThreePoints) {
    struct Case {
        const char* name;
        double p[8];
        int32_t kind;  // 0: nothing appended
        double q[8];   // the stored points
    };
    // t is far below the 1e-10 tolerance, so points t apart count as one; the last case shows that
    // points 1e-10 apart stay distinct.
    const double t = 5e-11;  // coincides
    // When two neighbouring corners coincide, the later-numbered one is dropped and the other
    // three, in order, form a three-point solid: for 3 = 2, points 1, 2 and 4 remain. Coinciding
    // opposite corners (3 = 1, 4 = 2) leave nothing.
    const Case cases[] = {
        {"1 = 2", {0, 0, t, -t, 4, 0, 4, 4}, kSolid3, {0, 0, 4, 0, 4, 4}},
        {"3 = 1", {0, 0, 4, 0, t, t, 4, 4}, 0, {}},
        {"4 = 1", {0, 0, 4, 0, 4, 4, -t, t}, kSolid3, {0, 0, 4, 0, 4, 4}},
        {"3 = 2", {0, 0, 4, 0, 4, t, 0, 4}, kSolid3, {0, 0, 4, 0, 0, 4}},
        {"4 = 2", {0, 0, 4, 0, 4, 4, 4, t}, 0, {}},
        {"4 = 3", {0, 0, 4, 0, 4, 4, 4 + t, 4}, kSolid3, {0, 0, 4, 0, 4, 4}},
        {"all distinct", {0, 0, 4, 0, 4, 4, 0, 4}, kSolid4, {0, 0, 4, 0, 4, 4, 0, 4}},
        {"1e-10 apart is distinct", {0, 0, 1e-10, 0, 4, 4, 0, 4}, kSolid4, {0, 0, 1e-10, 0, 4, 4, 0, 4}},
    };
    for (const Case& c : cases) {
        for (bool explicitAttr : {false, true}) {
            TJGdata d;
            Working(d);
            const double* p = c.p;
            if (explicitAttr) {
                d.A_Solid4(kExplicit, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
            } else {
                d.A_Solid4(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]);
            }
            // The same fall-back holds for both overloads; only the attribute differs.
            const TJwwEntAttr att = explicitAttr ? kExplicit : kWorkAtt;
            if (c.kind == 0) {
                EXPECT_EQ(d.EntN, 0) << c.name;
                continue;
            }
            ASSERT_EQ(d.EntN, 1) << c.name;
            EXPECT_EQ(d.EntNo[0].yn, c.kind) << c.name;
            // Exactly one record, in the three-point or the four-point array, never both.
            EXPECT_EQ(d.EntSld4N + d.EntSld3N, 1) << c.name;
            const double* q = c.q;
            if (c.kind == kSolid3) {
                TJwwEntSld3 w;
                w.att = att;
                w.Color = 0x123456;
                w.x1 = q[0]; w.y1 = q[1]; w.x2 = q[2]; w.y2 = q[3]; w.x3 = q[4]; w.y3 = q[5];
                EXPECT_EQ(Describe(d.EntSld3[0]), Describe(w)) << c.name;
            } else {
                TJwwEntSld4 w;
                w.att = att;
                w.Color = 0x123456;
                w.x1 = q[0]; w.y1 = q[1]; w.x2 = q[2]; w.y2 = q[3];
                w.x3 = q[4]; w.y3 = q[5]; w.x4 = q[6]; w.y4 = q[7];
                EXPECT_EQ(Describe(d.EntSld4[0]), Describe(w)) << c.name;
            }
        }
    }
}

// Working bits and the indicated point number stay in force for every later append of any kind
// until changed; appending reads w_IPNo without resetting it.
TEST(AppendEntities, WorkingBitsAndIndicatedPointApplyToEveryFollowingEntity) {
    TJGdata d;
    d.A_Attr(1);
    d.w_IPNo = 4;
    d.A_Line(0, 0, 1, 0);
    d.A_Circle(0, 0, 1);
    d.A_Text(0, 0, 0, 1, 0, u"a");
    d.A_Attr(0);
    d.A_Line(0, 0, 2, 0);
    EXPECT_EQ(d.EntLine[0].att.Attr, 1);
    EXPECT_EQ(d.EntCirc[0].att.Attr, 1);
    EXPECT_EQ(d.EntText[0].att.Attr, 1);
    EXPECT_EQ(d.EntLine[1].att.Attr, 0);
    EXPECT_EQ(d.EntLine[1].att.IPNo, 4);
    EXPECT_EQ(d.w_IPNo, 4);
}

// Solid C accepts all four codes; solid D accepts only 0 and 100 of them, refusing -1 and 5.
TEST(AppendEntities, CircularSolidCodes) {
    for (int32_t cod : {-1, 0, 5, 100}) {
        TJGdata d;
        d.A_SolidC(0, 0, 1, 1, 0, 0, 360, cod);
        d.A_SolidD(0, 0, 1, 1, 0, 0, 360, cod);
        EXPECT_EQ(d.EntSldCN, 1) << cod;
        EXPECT_EQ(d.EntSldEN, (cod == 0 || cod == 100) ? 1 : 0) << cod;
    }
}

// Lines at every i and points at even i interleave, so the entity list holds 2500 + 1250 = 3750
// entries; the arrays' sizes run ahead of the counts, each here at the next multiple of 1000 (3000
// and 4000), so counts, not sizes, mark the used part.
TEST(AppendEntities, ManyAppendsKeepEntityListAndArraysInStep) {
    TJGdata d;
    for (int i = 0; i < 2500; ++i) {
        d.A_Line(i, 0, i, 1);
        if (i % 2 == 0) d.A_Ten(i, i);
    }
    ASSERT_EQ(d.EntN, 3750);
    EXPECT_EQ(d.EntLineN, 2500);
    EXPECT_EQ(d.EntPntN, 1250);
    EXPECT_EQ(d.EntLine.size(), 3000u);
    EXPECT_EQ(d.EntNo.size(), 4000u);
    // The last two entries: the point of i = 2498 and the line of i = 2499.
    EXPECT_EQ(d.EntNo[3749].yn, kLine);
    EXPECT_EQ(d.EntNo[3749].no, 2499);
    EXPECT_EQ(d.EntLine[2499].x1, 2499);
    EXPECT_EQ(d.EntNo[3748].yn, kPoint);
    EXPECT_EQ(d.EntNo[3748].no, 1249);
}

// A blank label and the dimension command's blank text are the same figure.
TEST(AppendEntities, DimensionLabelMatchesWhatTheDimensionCommandWrites) {
    // Lengths range from sub-1e-9 to 1e6 scale: A_Dim with a blank label must give the same text
    // as S_Dim, whose third written line carries the label after its first double quote.
    const double lines[][4] = {{0, 0, 3, 4},         {0, 0, 1, 1},          {-2.5, 7, 1e6, 0.001},
                               {0, 0, 1e-9, 0},      {1, 1, 1 + 3e-10, 1},  {123.456, 0, 0, 789.0123},
                               {0, 0, 2.5e-10, 0}};
    for (const auto& l : lines) {
        TJGdata d;
        d.A_Dim(l[0], l[1], l[2], l[3], 0, 0, 1, 0, u" ");
        ASSERT_EQ(d.EntDimN, 1);
        TJGdata w;
        w.S_Dim(l[0], l[1], l[2], l[3], 0, 0, 1, 0, u" ");
        ASSERT_EQ(w.t_MemN, 3);
        const std::u16string& cs = w.t_Mem[2];
        EXPECT_EQ(d.EntDim[0].txt.st, cs.substr(cs.find(u'"') + 1)) << l[2] << " " << l[3];
    }
}
