// Whole-document re-emission: the commands sent for each kind and in which order, the
// eight overrides and their keep values, curve brackets of S_EntAllp, the closing layer
// commands and the Escape abort.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <initializer_list>

#include "entall_records.h"
#include "exchange/JwwGaibu.h"
#include "platform/Platform.h"

using entall_test::Lines;

namespace {

using V = std::vector<std::u16string>;

// Joins groups of expected command lines in the given order, so each case reads as attribute
// lines, then entity lines, then closing lines.
V Cat(std::initializer_list<V> parts) {
    V out;
    for (const V& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Eight overrides of -1: every entity keeps its own layer group, layer, colour and the rest.
constexpr std::array<int32_t, 8> kKeep = {-1, -1, -1, -1, -1, -1, -1, -1};

// The host's current layer group 1 and layer 7, widths on.
void Host(TJGdata& d) {
    d.WidF = true;
    d.CurLGrp = 1;
    d.CurLay = 7;
}

// These lines return the host to layer group 1 and layer 7. They follow the entities whenever the
// last layer group and layer sent differ from the host's, and an empty document gets them too.
const V kClose = {u"lg1", u"ly7"};

// Resets the command buffer, then runs either operation with the same overrides. Position 0 is the
// layer group, 1 the layer, 2 the colour (the pn value for points), 3 the line type and 4 the
// width. Positions 5 and 6 are the text colour and the value sent as cc, and 7 is the RGB that
// colour 10 gives a solid.
void Emit(TJGdata& d, const std::array<int32_t, 8>& a, bool polyline = false) {
    d.S_Init();
    if (polyline) {
        d.S_EntAllp(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    } else {
        d.S_EntAll(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    }
}

// Attribute (IPNo, LGrp, Lay, Col, Ltp, Wid, Attr) used for most entities below.
const TJwwEntAttr kAtt{3, 2, 10, 5, 4, 6, 5};
// Colour 10 with attribute 0: a solid in this colour sends its own RGB after lc10 as a decimal
// number, and sends no z lines.
const TJwwEntAttr kSolidRgb{0, 2, 10, 10, 4, 6, 0};

// A text style 3 of 4.5 x 5.5 with spacing 0.75 and colour 9, used by the texts below.
void Style3(TJGdata& d) {
    // Style 3 gets its own size, spacing and colour, and A_Mjs, A_Mbs and A_Font select it, cc 2
    // and the font before any text is appended. The text cases expect these back as cn3, cc2 and
    // the cn"$ font line.
    d.Mojisyu[3] = TJwwMojisyu{4.5, 5.5, 0.75, 9};
    d.A_Mjs(3, 0, 0, 0, 0, 0);
    d.A_Mbs(2);
    d.A_Font(u"<ＭＳ 明朝>");
}

// One row of the table: a label for failure messages, a builder that fills a fresh document, the
// eight overrides and the exact buffer expected.
struct EmitCase {
    const char* name;
    std::function<void(TJGdata&)> build;
    std::array<int32_t, 8> a;
    V want;
};

}  // namespace

TEST(EntAllEmit, CommandsPerKindAndOverrides) {
    const V line = {u"0 0 10 0"};
    const V line2 = {u"0 5 10 5"};
    const V circle = {u"ci 1 2 3"};
    const V arc = {u"ci 1 2 3 10 200 0.5 30"};
    const V text = {u"cv 5 6 7 8 \" 室名 "};
    const V point = {u"pt -1 2.5"};
    const V mark = {u"pt 7 8 2 45 11"};
    const V dim = {u"msg", u"0 0 3 4", u"cs 1 2 3 0 \"5"};
    const V sl2 = {u"sl 0 0 1 0"};
    const V sl3 = {u"sl 0 0 1 0 0 1"};
    const V sl4 = {u"sl 0 0 1 0 1 1 0 1"};
    const V sc = {u"sc 1 2 3 0.5 10 20 30 5"};
    const V se = {u"se 1 2 3 0.5 10 20 30 100"};
    const V so = {u"so 1 2 3 0.5 10 20 30 1.5"};
    const V sg = {u"sg 1 2 3 0.5 10 20 30 1.5"};
    const V freeStyle5 = {u"cn0 4.5 5.5 0.75 5"};
    const V font = {u"cn\"$<ＭＳ 明朝>"};
    const V lineAttrs = {u"lg2", u"lyA", u"lc5", u"lt4", u"lw6", u"z1", u"z3"};

    auto addLine = [](TJGdata& d) { d.A_Line(kAtt, 0, 0, 10, 0); };
    // A_SCol sets the working solid colour to 0xABCDEF before the solid is appended; with
    // kSolidRgb that value appears as 11259375 after lc10.
    auto addSolid2 = [](TJGdata& d, TJwwEntAttr at) { d.A_SCol(0xABCDEF); d.A_Solid2(at, 0, 0, 1, 0); };

    // Each entity sends its layer group, then its layer in hex (10 is lyA), colour, line type and
    // width. Next comes one z line per attribute bit (5 has bits 1 and 4, giving z1 and z3), then
    // the entity line. Points send pn instead of lc and lt, and texts send their style, cc and
    // font instead. Three- and four-point solids and circular solids C, O and G send no width.
    const EmitCase cases[] = {
        {"line", addLine, kKeep, Cat({lineAttrs, line, kClose})},
        {"circle", [](TJGdata& d) { d.A_Circle(kAtt, 1, 2, 3); }, kKeep, Cat({lineAttrs, circle, kClose})},
        {"arc", [](TJGdata& d) { d.A_Arc(kAtt, 1, 2, 3, 10, 200, 0.5, 30); }, kKeep,
         Cat({lineAttrs, arc, kClose})},
        {"text: its own style, cc and font",
         [](TJGdata& d) { Style3(d); d.A_Text(kAtt, 1, 5, 6, 7, 8, u" 室名 "); }, kKeep,
         Cat({{u"lg2", u"lyA", u"cn3", u"cc2"}, font, {u"z1", u"z3"}, text, kClose})},
        {"point", [](TJGdata& d) { d.A_Ten(kAtt, -1, 2.5); }, kKeep,
         Cat({{u"lg2", u"lyA", u"pn5", u"lw6", u"z1", u"z3"}, point, kClose})},
        {"point marker", [](TJGdata& d) { d.A_Mark(kAtt, 7, 8, 2, 45, 11); }, kKeep,
         Cat({{u"lg2", u"lyA", u"pn5", u"lw6", u"z1", u"z3"}, mark, kClose})},
        {"dimension: layers and bits of its own, line attributes of its line, style of its text",
         [](TJGdata& d) {
             Style3(d);
             d.A_Dim(kAtt, 0, 0, 3, 4, 1, 2, 3, 0, u"");
             // The dimension's own attribute gives lg2, lyA and the z lines. Its line's attribute
             // supplies lc6, lt7 and lw8, and the text's bit 16 adds no z line.
             TJwwEntDim& e = d.EntDim[0];
             e.lin.att = TJwwEntAttr{0, 9, 9, 6, 7, 8, 0};
             e.txt.att.Attr = 16;
         },
         kKeep, Cat({{u"lg2", u"lyA", u"lc6", u"lt7", u"lw8", u"cn3", u"cc2"}, font, {u"z1", u"z3"}, dim, kClose})},
        {"block insertion sends nothing",
         [](TJGdata& d) {
             // Stored directly through SetEntNo and GrowAppend. A block sends no line, yet the
             // closing lines still follow.
             d.SetEntNo(kBlock, d.EntBlkN);
             GrowAppend(d.EntBlk, d.EntBlkN) = TJwwEntBlk{kAtt, 1, 2, u"door"};
         },
         kKeep, kClose},
        {"two-point solid in its RGB colour", [addSolid2](TJGdata& d) { addSolid2(d, kSolidRgb); }, kKeep,
         Cat({{u"lg2", u"lyA", u"lc10 11259375", u"lw6"}, sl2, kClose})},
        {"three-point solid in a line colour", [](TJGdata& d) { d.A_Solid3(kAtt, 0, 0, 1, 0, 0, 1); }, kKeep,
         Cat({{u"lg2", u"lyA", u"lc5", u"z1", u"z3"}, sl3, kClose})},
        {"four-point solid", [](TJGdata& d) { d.A_Solid4(kAtt, 0, 0, 1, 0, 1, 1, 0, 1); }, kKeep,
         Cat({{u"lg2", u"lyA", u"lc5", u"z1", u"z3"}, sl4, kClose})},
        {"circular solid C", [](TJGdata& d) { d.A_SolidC(kAtt, 1, 2, 3, 0.5, 10, 20, 30, 5); }, kKeep,
         Cat({{u"lg2", u"lyA", u"lc5", u"z1", u"z3"}, sc, kClose})},
        {"circular solid D sends its width", [](TJGdata& d) { d.A_SolidD(kAtt, 1, 2, 3, 0.5, 10, 20, 30, 100); },
         kKeep, Cat({{u"lg2", u"lyA", u"lc5", u"lw6", u"z1", u"z3"}, se, kClose})},
        {"circular solid O", [](TJGdata& d) { d.A_SolidO(kAtt, 1, 2, 3, 0.5, 10, 20, 30, 1.5); }, kKeep,
         Cat({{u"lg2", u"lyA", u"lc5", u"z1", u"z3"}, so, kClose})},
        {"circular solid G", [](TJGdata& d) { d.A_SolidG(kAtt, 1, 2, 3, 0.5, 10, 20, 30, 1.5); }, kKeep,
         Cat({{u"lg2", u"lyA", u"lc5", u"z1", u"z3"}, sg, kClose})},

        // ---- overrides ----
        {"layer group 3 for all: one line before the first entity",
         [](TJGdata& d) { d.A_Line(kAtt, 0, 0, 10, 0); d.A_Line(TJwwEntAttr{0, 5, 10, 5, 4, 6, 0}, 0, 5, 10, 5); },
         {3, -1, -1, -1, -1, -1, -1, -1},
         Cat({{u"lg3", u"lyA", u"lc5", u"lt4", u"lw6", u"z1", u"z3"}, line, line2, kClose})},
        {"layer group 16 and -1 keep each entity's",
         [](TJGdata& d) { d.A_Line(kAtt, 0, 0, 10, 0); d.A_Line(TJwwEntAttr{0, 5, 10, 5, 4, 6, 0}, 0, 5, 10, 5); },
         {16, -1, -1, -1, -1, -1, -1, -1},
         Cat({lineAttrs, line, {u"lg5", u"lyA"}, line2, kClose})},
        {"layer 15 and colour, type, width for a line", addLine, {-1, 15, 8, 9, 2, -1, -1, -1},
         Cat({{u"lg2", u"lyF", u"lc8", u"lt9", u"lw2", u"z1", u"z3"}, line, kClose})},
        {"layer -5 keeps the entity's", addLine, {-1, -5, -1, -1, -1, -1, -1, -1},
         Cat({lineAttrs, line, kClose})},
        {"colour 10 on a line is colour 10", addLine, {-1, -1, 10, -1, -1, -1, -1, 255},
         Cat({{u"lg2", u"lyA", u"lc10", u"lt4", u"lw6", u"z1", u"z3"}, line, kClose})},
        {"other negative colours pass unchanged", addLine, {-1, -1, -5, -1, -1, -1, -1, -1},
         Cat({{u"lg2", u"lyA", u"lc-5", u"lt4", u"lw6", u"z1", u"z3"}, line, kClose})},
        {"colour 10 on a solid is the override RGB", [addSolid2](TJGdata& d) { addSolid2(d, kAtt); },
         {-1, -1, 10, -1, -1, -1, -1, 255}, Cat({{u"lg2", u"lyA", u"lc10 255", u"lw6", u"z1", u"z3"}, sl2, kClose})},
        {"colour 4 on an RGB solid is colour 4", [addSolid2](TJGdata& d) { addSolid2(d, kSolidRgb); },
         {-1, -1, 4, -1, -1, -1, -1, 255}, Cat({{u"lg2", u"lyA", u"lc4", u"lw6"}, sl2, kClose})},
        {"colour and width for a point", [](TJGdata& d) { d.A_Ten(kAtt, -1, 2.5); }, {-1, -1, 4, -1, 3, -1, -1, -1},
         Cat({{u"lg2", u"lyA", u"pn4", u"lw3", u"z1", u"z3"}, point, kClose})},
        {"text colour puts a styled text in the free style", [](TJGdata& d) { Style3(d); d.A_Text(kAtt, 1, 5, 6, 7, 8, u" 室名 "); },
         {-1, -1, 4, 9, 3, 5, 6, -1},
         Cat({{u"lg2", u"lyA"}, freeStyle5, {u"cc6"}, font, {u"z1", u"z3"}, text, kClose})},
        {"width ignored by a three-point solid", [](TJGdata& d) { d.A_Solid3(kAtt, 0, 0, 1, 0, 0, 1); },
         {-1, -1, -1, -1, 3, -1, -1, -1}, Cat({{u"lg2", u"lyA", u"lc5", u"z1", u"z3"}, sl3, kClose})},

        // ---- change tracking across entities ----
        {"equal attributes are sent once, attribute bits before each",
         [](TJGdata& d) { d.A_Line(kAtt, 0, 0, 10, 0); d.A_Line(kAtt, 0, 5, 10, 5); }, kKeep,
         Cat({lineAttrs, line, {u"z1", u"z3"}, line2, kClose})},
        {"a rejected record still sends its attribute lines",
         [](TJGdata& d) {
             // A circle of radius 0, stored without A_Circle: its attribute lines go out but no ci
             // line does.
             d.SetEntNo(kCircle, d.EntCircN);
             GrowAppend(d.EntCirc, d.EntCircN) = TJwwEntCircle{kAtt, 1, 2, 0};
         },
         kKeep, Cat({lineAttrs, kClose})},
        {"entities on the host's layer need no closing lines",
         [](TJGdata& d) { d.A_Line(TJwwEntAttr{0, 1, 7, 5, 4, 6, 0}, 0, 0, 10, 0); }, kKeep,
         Cat({{u"lg1", u"ly7", u"lc5", u"lt4", u"lw6"}, line})},
        {"empty document: the closing lines alone", [](TJGdata&) {}, kKeep, kClose},
        {"bz comes first", [addLine](TJGdata& d) { d.Zusun = true; addLine(d); }, kKeep,
         Cat({{u"bz"}, lineAttrs, line, kClose})},
    };
    // Each case runs through both operations with the same expectation, since these cases set no
    // curve number.
    for (const EmitCase& c : cases) {
        for (bool polyline : {false, true}) {
            TJGdata d;
            Host(d);
            c.build(d);
            Emit(d, c.a, polyline);
            EXPECT_EQ(Lines(d), c.want) << c.name << (polyline ? " (S_EntAllp)" : " (S_EntAll)");
        }
    }
}

// With WidF false the lw line is left out, even though the entity has width 6.
TEST(EntAllEmit, WidthIsSentOnlyWhenTheHostFileHadWidths) {
    TJGdata d;
    Host(d);
    d.WidF = false;
    d.A_Line(kAtt, 0, 0, 10, 0);
    Emit(d, kKeep);
    const V want = Cat({{u"lg2", u"lyA", u"lc5", u"lt4", u"z1", u"z3", u"0 0 10 0"}, kClose});
    EXPECT_EQ(Lines(d), want);
}

// S_EntAll appends to what the buffer already holds, so the earlier comment stays at entry 0 with
// its h# prefix.
TEST(EntAllEmit, OutputIsAppendedToWhatTheBufferHolds) {
    TJGdata d;
    Host(d);
    d.A_Line(kAtt, 0, 0, 10, 0);
    d.S_Init();
    d.S_Comment(u"before");
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    ASSERT_GE(d.t_MemN, 2);
    EXPECT_EQ(d.t_Mem[0], u"h#before");
    EXPECT_EQ(d.t_Mem[1], u"lg2");
}

// ---- curves ----------------------------------------------------------------------------

namespace {

// The line of segment k (1 to 6) of the curve tests, which runs from (k, 0) to (k, 1).
V Seg(int k) {
    // Entry 0 is a placeholder so that k indexes the table directly; each line reads x1 y1 x2 y2.
    static const char16_t* const kLines[] = {u"", u"1 0 1 1", u"2 0 2 1", u"3 0 3 1", u"4 0 4 1", u"5 0 5 1", u"6 0 6 1"};
    return {kLines[k]};
}

// Appends a vertical segment at x = k, then writes the curve number into the last line record, the
// one A_Line just added. The default attribute is the host's layer group 1 and layer 7, colour 2,
// type 1, width 0 and no bits.
void AddSeg(TJGdata& d, int k, int32_t crv, TJwwEntAttr at = TJwwEntAttr{0, 1, 7, 2, 1, 0, 0}) {
    d.A_Line(at, k, 0, k, 1);
    d.EntLine[static_cast<size_t>(d.EntLineN) - 1].CrvNo = crv;
}

struct CurveCase {
    const char* name;
    std::function<void(TJGdata&)> build;
    V wantAll;   // S_EntAll
    V wantAllp;  // S_EntAllp
};

}  // namespace

// S_EntAll sends every entity in list order and ignores curve numbers. S_EntAllp first sends, in
// list order, the entities whose curve number is not positive. It then sends each curve number in
// ascending order, its segments between pl and #; a number with no segments, like 2 here, gets no
// bracket. In the first case that gives the circle, 2 and 6, then 1 and 4, then 3 and 5.
TEST(EntAllEmit, CurvesAreBracketedOnlyByTheSecondOperation) {
    // The host's layer group and layer, with AddSeg's default colour 2 and type 1; no lw, because
    // WidF is false below.
    const V head = {u"lg1", u"ly7", u"lc2", u"lt1"};
    const V circle = {u"ci 0 0 1"};
    const CurveCase cases[] = {
        {"curves 1 and 3 between other entities, curve 2 empty",
         [](TJGdata& d) {
             AddSeg(d, 1, 1);
             d.A_Circle(TJwwEntAttr{0, 1, 7, 2, 1, 0, 0}, 0, 0, 1);
             AddSeg(d, 2, 0);
             AddSeg(d, 3, 3);
             AddSeg(d, 4, 1);
             AddSeg(d, 5, 3);
             AddSeg(d, 6, -2);  // not a curve number
         },
         Cat({head, Seg(1), circle, Seg(2), Seg(3), Seg(4), Seg(5), Seg(6)}),
         Cat({head, circle, Seg(2), Seg(6), {u"pl"}, Seg(1), Seg(4), {u"#"}, {u"pl"}, Seg(3), Seg(5), {u"#"}})},
        {"a curve of one segment", [](TJGdata& d) { AddSeg(d, 1, 1); },
         Cat({head, Seg(1)}), Cat({head, {u"pl"}, Seg(1), {u"#"}})},
        {"attribute bits inside the bracket, before each segment",
         [](TJGdata& d) {
             AddSeg(d, 1, 1, TJwwEntAttr{0, 1, 7, 2, 1, 0, 4});
             AddSeg(d, 2, 1, TJwwEntAttr{0, 1, 7, 2, 1, 0, 4});
         },
         Cat({head, {u"z3"}, Seg(1), {u"z3"}, Seg(2)}),
         Cat({head, {u"pl", u"z3"}, Seg(1), {u"z3"}, Seg(2), {u"#"}})},
        {"a changed attribute inside a curve comes after pl",
         [](TJGdata& d) {
             AddSeg(d, 1, 1);
             AddSeg(d, 2, 1, TJwwEntAttr{0, 1, 7, 3, 1, 0, 0});
         },
         Cat({head, Seg(1), {u"lc3"}, Seg(2)}),
         Cat({head, {u"pl"}, Seg(1), {u"lc3"}, Seg(2), {u"#"}})},
        {"two curves in a row",
         [](TJGdata& d) {
             AddSeg(d, 1, 1);
             AddSeg(d, 2, 1);
             AddSeg(d, 3, 2);
             AddSeg(d, 4, 2);
         },
         Cat({head, Seg(1), Seg(2), Seg(3), Seg(4)}),
         Cat({head, {u"pl"}, Seg(1), Seg(2), {u"#", u"pl"}, Seg(3), Seg(4), {u"#"}})},
        {"a zero-length segment keeps the bracket",
         [](TJGdata& d) {
             AddSeg(d, 1, 1);
             // A zero-length segment of curve 1, stored directly: no line is sent for it, but the
             // curve's bracket still closes after segment 1.
             d.SetEntNo(kLine, d.EntLineN);
             GrowAppend(d.EntLine, d.EntLineN) = TJwwEntLine{TJwwEntAttr{0, 1, 7, 2, 1, 0, 0}, 1, 5, 5, 5, 5};
         },
         Cat({head, Seg(1)}), Cat({head, {u"pl"}, Seg(1), {u"#"}})},
    };
    for (const CurveCase& c : cases) {
        for (bool polyline : {false, true}) {
            TJGdata d;
            Host(d);
            d.WidF = false;
            c.build(d);
            Emit(d, kKeep, polyline);
            EXPECT_EQ(Lines(d), polyline ? c.wantAllp : c.wantAll) << c.name << (polyline ? " (S_EntAllp)" : " (S_EntAll)");
        }
    }
}

// ---- list entries that name no record --------------------------------------------------

TEST(EntAllEmit, EntriesNamingNoRecordArePassedOver) {
    // Both operations pass over each bad entry without output: an index past the line count, a
    // negative index, a text index when no text exists, kinds 0 and 16, and a huge index. Only the
    // valid line appears.
    for (bool polyline : {false, true}) {
        TJGdata d;
        Host(d);
        d.A_Line(kAtt, 0, 0, 10, 0);
        d.SetEntNo(kLine, 5);     // past the line array's count
        d.SetEntNo(kCircle, -1);
        d.SetEntNo(kText, 0);     // no text stored
        d.SetEntNo(0, 0);
        d.SetEntNo(16, 0);
        d.SetEntNo(kSolidG, 1000000);
        Emit(d, kKeep, polyline);
        const V want = Cat({{u"lg2", u"lyA", u"lc5", u"lt4", u"lw6", u"z1", u"z3", u"0 0 10 0"}, kClose});
        EXPECT_EQ(Lines(d), want) << (polyline ? "S_EntAllp" : "S_EntAll");
    }
}

// ---- Escape ------------------------------------------------------------------------------

namespace {

// Shared by Probe and EscapeKey; each EscapeKey resets the count, so a case sees only its own
// polls.
int g_polls = 0;
int g_downFrom = 0;  // the poll (1-based) from which the key is down; 0: never

// Counts each poll and reports the key down from poll g_downFrom on; with g_downFrom 0 it never
// reports it down.
bool Probe() {
    ++g_polls;
    return g_downFrom > 0 && g_polls >= g_downFrom;
}

// The document's Escape key, pressed from the given poll on.
struct EscapeKey {
    explicit EscapeKey(int downFrom) {
        g_polls = 0;
        g_downFrom = downFrom;
    }
    void On(TJGdata& d) const { d.EscProbe = &Probe; }
};

// n free segments on the host's layer, then segments of curves 1 and 3 (curve 2 empty).
void Drawing(TJGdata& d, int n) {
    // Zusun makes bz the first line. The free segments lie on layer group 2 and layer 3, not the
    // host's, so closing lines are due. The segments at x = 1000 and 1001 belong to curves 1 and
    // 3.
    Host(d);
    d.Zusun = true;
    for (int k = 0; k < n; ++k) AddSeg(d, k, 0, TJwwEntAttr{0, 2, 3, 2, 1, 0, 0});
    AddSeg(d, 1000, 1, TJwwEntAttr{0, 2, 3, 2, 1, 0, 0});
    AddSeg(d, 1001, 3, TJwwEntAttr{0, 2, 3, 2, 1, 0, 0});
}

}  // namespace

TEST(EntAllEmit, EscapePollsOncePerHundredPositionsAndOncePerCurveNumber) {
    // Worked numbers: n = 98 gives 100 entries at positions 0 to 99, polled only at 0. n = 99
    // gives 101 entries, polled at 0 and 100, and n = 250 gives 252, polled at 0, 100 and 200.
    // S_EntAllp adds three polls, one each for curve numbers 1, 2 and 3, the empty 2 included.
    struct Case { int n; bool polyline; int polls; };
    // Positions 0, 100, 200 ... of n + 2 entries; the curve pass adds one per curve number 1..3.
    const Case cases[] = {{0, false, 1}, {98, false, 1}, {99, false, 2}, {250, false, 3},
                          {0, true, 1 + 3}, {99, true, 2 + 3}, {250, true, 3 + 3}};
    for (const Case& c : cases) {
        EscapeKey key(0);
        TJGdata d;
        key.On(d);
        Drawing(d, c.n);
        Emit(d, kKeep, c.polyline);
        EXPECT_EQ(g_polls, c.polls) << c.n << (c.polyline ? " S_EntAllp" : " S_EntAll");
        // With the key never down, bz is still the first line.
        EXPECT_EQ(d.t_Mem[0], u"bz");
    }
}

TEST(EntAllEmit, EscapeEmptiesTheBufferAndStillClosesTheLayers) {
    struct Case {
        const char* name;
        bool polyline;
        int downFrom;
        V want;
    };
    // The last entity sent before the abort is on layer group 2, layer 3; the host's are 1 and 7.
    const Case cases[] = {
        {"S_EntAll, key down from the start", false, 1, kClose},
        {"S_EntAll, key down at position 100", false, 2, kClose},
        {"S_EntAllp, key down in the first pass", true, 2, kClose},
        {"S_EntAllp, key down at curve 1", true, 3, kClose},
        {"S_EntAllp, key down at curve 3", true, 5, kClose},
    };
    // With 150 free segments there are 152 entries, polled at positions 0 and 100, so downFrom 2
    // aborts at position 100. In S_EntAllp, polls 3, 4 and 5 are curves 1, 2 and 3. Each abort
    // empties the buffer, including the earlier comment and bz. The closing lines remain because
    // the last entity sent was on layer group 2, layer 3.
    for (const Case& c : cases) {
        EscapeKey key(c.downFrom);
        TJGdata d;
        key.On(d);
        Drawing(d, 150);
        d.S_Init();
        d.S_Comment(u"held before the call");
        if (c.polyline) {
            d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
        } else {
            d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
        }
        EXPECT_EQ(Lines(d), c.want) << c.name;
    }
}

// With every entity on the host's layer group 1 and layer 7, the abort at position 100 leaves the
// buffer empty: nothing differs from the host, so no closing lines are sent.
TEST(EntAllEmit, AfterAnAbortTheClosingLinesFollowTheirUsualRule) {
    EscapeKey key(2);  // down at position 100
    TJGdata d;
    key.On(d);
    Host(d);
    for (int k = 0; k < 150; ++k) AddSeg(d, k, 0);  // all on the host's layer group 1, layer 7
    d.S_Init();
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    EXPECT_EQ(d.t_MemN, 0) << "layer group and layer already sent: nothing to close";
}
