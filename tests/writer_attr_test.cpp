// Attribute commands: which calls write a line, the exact line, the normalisations,
// and the change flags that force or suppress the next line.
#include <gtest/gtest.h>

#include "entall_records.h"
#include "writer_support.h"

using entall_test::Describe;
using entall_test::StateOf;
using entall_test::WorkingState;
using writer_test::CallCase;
using writer_test::RunAll;

namespace {

// Each case gives the calls and the lines they should leave; group and layer numbers go out after
// "lg" and "ly" in hexadecimal, so 20 is 14.
const std::vector<CallCase> kLayerCases = {
    {"first group after S_Init is written even when unchanged, the repeat is not",
     [](TJGdata& d) { d.S_LGrp(0); d.S_LGrp(0); }, {"lg0"}},
    {"group and layer in upper-case hexadecimal",
     [](TJGdata& d) { d.S_LGrp(10); d.S_Lay(15); }, {"lgA", "lyF"}},
    {"a new group re-arms the layer; the same group does not",
     [](TJGdata& d) {
         d.S_LGrp(3); d.S_Lay(5);
         d.S_LGrp(3); d.S_Lay(5);
         // A different group is written and re-arms the layer, so ly5 follows even though the
         // layer did not change.
         d.S_LGrp(4); d.S_Lay(5);
     },
     {"lg3", "ly5", "lg4", "ly5"}},
    {"no range check; negatives as 32-bit two's complement",
     [](TJGdata& d) { d.S_LGrp(-1); d.S_Lay(20); d.S_Lay(255); }, {"lgFFFFFFFF", "ly14", "lyFF"}},
};

const std::vector<CallCase> kColourCases = {
    {"mode 1 maps dialog indexes: 0 is the host's colour, 10 and 265 the SXF range",
     [](TJGdata& d) {
         d.CurCol = 7;
         // In mode 1, 0 takes CurCol (7) and the SXF indexes move up by 91, so 10 becomes 101 and
         // 265 becomes 356; in mode 0 the 10 goes out as given.
         d.S_Col(0, 1); d.S_Col(10, 1); d.S_Col(265, 1); d.S_Col(10, 0);
     },
     {"lc7", "lc101", "lc356", "lc10"}},
    {"equal colour after normalisation is left out",
     [](TJGdata& d) { d.S_Col(3, 0); d.S_Col(3, 1); d.S_Col(-4, 0); }, {"lc3", "lc-4"}},
    {"line type maps through LtpNo only in mode 1",
     [](TJGdata& d) {
         d.CurLtp = 5;
         // Mode 1 maps 18 to 19, 19 to 31 and 0 to CurLtp (5). Mode 0 passes 1000 through, and the
         // second 1000 is unchanged, so nothing is written for it.
         d.S_Ltp(18, 1); d.S_Ltp(19, 1); d.S_Ltp(0, 1); d.S_Ltp(1000, 0); d.S_Ltp(1000, 0);
     },
     {"lt19", "lt31", "lt5", "lt1000"}},
    {"point colour is tracked on its own",
     [](TJGdata& d) {
         d.CurCol = 4;
         // pn4 is still written although lc4 was, because the point colour has its own tracked
         // value; S_PCol(4, 0) then matches that value, and 12 in mode 1 becomes 103.
         d.S_Col(4, 0); d.S_PCol(0, 1); d.S_PCol(4, 0); d.S_PCol(12, 1);
     },
     {"lc4", "pn4", "pn103"}},
};

const std::vector<CallCase> kWidthStyleFontCases = {
    {"width is silent and keeps its flag when the host sent no widths",
     [](TJGdata& d) { d.S_Wid(5); d.WidF = true; d.S_Wid(0); }, {"lw0"}},
    {"width -1 is the host's; out of range becomes 0",
     [](TJGdata& d) {
         d.WidF = true;
         d.CurWid = 7;
         // -1 takes CurWid (7). Both 30001 and -2 become 0, so the second one is unchanged and
         // suppressed, while 30000 is kept as the top of the range.
         d.S_Wid(-1); d.S_Wid(30001); d.S_Wid(-2); d.S_Wid(30000);
     },
     {"lw7", "lw0", "lw30000"}},
    {"an out-of-range host width also becomes 0",
     [](TJGdata& d) { d.WidF = true; d.CurWid = 40000; d.S_Wid(-1); }, {"lw0"}},
    {"cc value outside 0..8 becomes 0",
     [](TJGdata& d) { d.S_Mbs(9); d.S_Mbs(9); d.S_Mbs(8); d.S_Mbs(-1); }, {"cc0", "cc8", "cc0"}},
    {"empty font and <> are the host's font; names compare case-sensitively",
     [](TJGdata& d) {
         d.CurFont = u"ＭＳ 明朝";
         // Both "" and "<>" resolve to CurFont, so only the first of them is written; the second
         // Arial Black matches the first and is suppressed.
         d.S_Font(u""); d.S_Font(u"<>"); d.S_Font(u"Arial Black"); d.S_Font(u"Arial Black");
         d.S_Font(u"arial black");
     },
     {"cn\"$ＭＳ 明朝", "cn\"$Arial Black", "cn\"$arial black"}},
    {"first font after S_Init is written though it equals the start value",
     [](TJGdata& d) { d.S_Font(u"<ＭＳ ゴシック>"); d.S_Font(u"<ＭＳ ゴシック>"); }, {"cn\"$<ＭＳ ゴシック>"}},
};

// A free style (0) writes its width, height, spacing and colour after the number, while a numbered
// style writes its number alone; an out-of-range style such as 11 takes CurMjs instead.
const std::vector<CallCase> kStyleCases = {
    {"style out of range takes the host's style",
     [](TJGdata& d) { d.CurMjs = 3; d.S_Mjs(11, 9, 9, 9, 9, 0); }, {"cn3"}},
    {"free style writes its sizes and colour; equal values are left out, a new spacing is not",
     [](TJGdata& d) {
         d.S_Mjs(0, 2.5, 2.5, 0, 2, 0);
         d.S_Mjs(0, 2.5, 2.5, 0, 2, 0);
         // Only the spacing changed, from 0 to 0.5, and that alone makes the line differ, so it is
         // written.
         d.S_Mjs(0, 2.5, 2.5, 0.5, 2, 0);
     },
     {"cn0 2.5 2.5 0 2", "cn0 2.5 2.5 0.5 2"}},
    {"a numbered style keeps the free-style values; returning to them is written for the style change",
     [](TJGdata& d) {
         d.S_Mjs(0, 2.5, 2.5, 0, 2, 0);
         d.S_Mjs(3, 9, 9, 9, 9, 0);
         // The same numbered style with other sizes: the sizes are ignored, so nothing counts as
         // changed.
         d.S_Mjs(3, 1, 1, 1, 1, 0);
         // The free values equal the ones last written, but the style number changed from 3, so
         // the full line is written again.
         d.S_Mjs(0, 2.5, 2.5, 0, 2, 0);
     },
     {"cn0 2.5 2.5 0 2", "cn3", "cn0 2.5 2.5 0 2"}},
    {"host's free style replaces an out-of-range style with its sizes",
     [](TJGdata& d) {
         d.CurMjs = 0;
         d.CurMjsW = 4; d.CurMjsH = 5; d.CurMjsD = 0.5; d.CurMjsC = 6;
         // -1 takes CurMjs (0), and because that is the free style, its sizes and colour come from
         // CurMjsW, CurMjsH, CurMjsD and CurMjsC.
         d.S_Mjs(-1, 1, 1, 1, 1, 0);
     },
     {"cn0 4 5 0.5 6"}},
    {"mode 1 maps the free-style colour",
     [](TJGdata& d) { d.S_Mjs(0, 2, 2, 0, 0, 1); d.S_Mjs(0, 2, 2, 0, 10, 1); }, {"cn0 2 2 0 1", "cn0 2 2 0 101"}},
    {"first style after S_Init is written though it equals the start value",
     [](TJGdata& d) { d.S_Mjs(1, 0, 0, 0, 0, 0); d.S_Mjs(1, 7, 7, 7, 7, 0); }, {"cn1"}},
};

const std::vector<CallCase> kSolidColourCases = {
    {"solid colour: out of range becomes 0, the first is always written",
     [](TJGdata& d) { d.S_SCol(-1); d.S_SCol(16777216); d.S_SCol(16777215); }, {"lc10 0", "lc10 16777215"}},
    {"another colour in between forces the same solid colour again",
     [](TJGdata& d) { d.S_SCol(255); d.S_Col(5, 0); d.S_SCol(255); }, {"lc10 255", "lc5", "lc10 255"}},
    {"colour 10 after the solid colour is already in force",
     [](TJGdata& d) { d.S_SCol(255); d.S_Col(10, 0); }, {"lc10 255"}},
    {"colour 10 clears the solid flag, so the start value 0 is not sent",
     [](TJGdata& d) { d.S_Col(10, 0); d.S_SCol(0); }, {"lc10"}},
    {"RGB components outside 0..255 become 0",
     [](TJGdata& d) {
         // Each component outside 0..255 becomes 0, and the packed value is R + G × 256 + B ×
         // 65536. So (1, 2, 3) gives 197121, (0, 0, 300) gives 0 and (-1, 256, 255) gives
         // 16711680.
         d.S_SColRGB(255, 0, 0); d.S_SColRGB(0, 0, 300); d.S_SColRGB(1, 2, 3); d.S_SColRGB(-1, 256, 255);
     },
     {"lc10 255", "lc10 0", "lc10 197121", "lc10 16711680"}},
};

// Bits 1, 2, 4, 8 and 16 give z1 to z5, but z4 is dropped whenever bit 16 is set; so 24 gives z5
// alone and 31 gives everything except z4.
const std::vector<CallCase> kAttrCases = {
    {"z5 takes the place of z4", [](TJGdata& d) { d.S_Attr(24); }, {"z5"}},
    {"all bits", [](TJGdata& d) { d.S_Attr(31); }, {"z1", "z2", "z3", "z5"}},
    {"no bit, no line; higher bits ignored", [](TJGdata& d) { d.S_Attr(0); d.S_Attr(32); }, {}},
    {"z4 alone", [](TJGdata& d) { d.S_Attr(8); }, {"z4"}},
    {"Boolean overload", [](TJGdata& d) { d.S_Attr(true, false, true, true, false); }, {"z1", "z3", "z4"}},
    {"Integer overload: non-zero is set", [](TJGdata& d) { d.S_Attr(0, 2, 0, -1, 1); }, {"z2", "z5"}},
    {"not change-tracked", [](TJGdata& d) { d.S_Attr(1); d.S_Attr(1); }, {"z1", "z1"}},
};

}  // namespace

TEST(WriterAttr, LayerGroupAndLayer) { RunAll(kLayerCases); }
TEST(WriterAttr, ColoursAndLineTypes) { RunAll(kColourCases); }
TEST(WriterAttr, WidthCcAndFont) { RunAll(kWidthStyleFontCases); }
TEST(WriterAttr, TextStyle) { RunAll(kStyleCases); }
TEST(WriterAttr, SolidColour) { RunAll(kSolidColourCases); }
TEST(WriterAttr, AttributeFlags) { RunAll(kAttrCases); }

// The tracked fields hold the last value written, so the run's own state can be checked.
TEST(WriterAttr, WrittenValuesBecomeTheWorkingState) {
    TJGdata d;
    d.S_Init();
    // Without WidF, S_Wid(40) would write nothing, as the first width case shows.
    d.WidF = true;
    d.S_LGrp(2);
    d.S_Lay(9);
    // Mode 1 turns 12 into 103, and 103 is the value the state records.
    d.S_Col(12, 1);
    d.S_Ltp(3, 0);
    d.S_Wid(40);
    d.S_Mjs(0, 1.5, 2.5, 0.25, 4, 0);
    d.S_Mbs(6);
    d.S_Font(u"Arial");
    d.S_PCol(6, 0);
    // Every flag is cleared, the solid colour's by the colour line.
    const WorkingState written{0, 2, 9, 103, 3, 40, 0, 1.5, 2.5, 0.25, 4, 6, u"Arial", 0, 6, 0, 0, 0,
                               std::vector<bool>(10, false)};
    EXPECT_EQ(Describe(StateOf(d)), Describe(written));
    d.S_SColRGB(0, 128, 0);
    // 128 in the green place gives 128 × 256 = 32768, and the solid colour line also leaves 10 as
    // the tracked colour.
    EXPECT_EQ(d.w_SlCol, 32768);
    EXPECT_EQ(d.w_Col, 10);
}

// S_Init re-arms every flag, so the same values are sent once more.
TEST(WriterAttr, SInitAgainResendsEverything) {
    TJGdata d;
    d.S_Init();
    auto sendAll = [&] {
        d.S_LGrp(1); d.S_Lay(2); d.S_Col(3, 0); d.S_PCol(3, 0); d.S_Ltp(1, 0); d.S_Mbs(0);
    };
    sendAll();
    // The repeat writes nothing, since every value is unchanged.
    sendAll();
    d.S_Init();
    sendAll();
    const std::vector<std::string> once = {"lg1", "ly2", "lc3", "pn3", "lt1", "cc0"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(writer_test::Out(d), twice);
}
