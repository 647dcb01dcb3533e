// The command buffer: growth in blocks of 1000, lines stored as given, S_Init's reset,
// the comment and area lines, and discarding the buffer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "entall_records.h"
#include "writer_support.h"

using entall_test::Describe;
using entall_test::StateOf;
using entall_test::WorkingState;
using writer_test::CallCase;
using writer_test::Out;
using writer_test::RunAll;

namespace {

std::u16string Numbered(int i) {
    const std::string s = "line " + std::to_string(i);
    return std::u16string(s.begin(), s.end());
}

}  // namespace

TEST(WriterBuffer, GrowsInBlocksOfAThousandAndKeepsOrder) {
    TJGdata d;
    EXPECT_EQ(d.t_Mem.size(), 0u);
    for (int i = 0; i < 1000; ++i) d.SendMem(Numbered(i));
    EXPECT_EQ(d.t_MemN, 1000);
    EXPECT_EQ(d.t_Mem.size(), 1000u);
    d.SendMem(u"last");
    EXPECT_EQ(d.t_MemN, 1001);
    EXPECT_EQ(d.t_Mem.size(), 2000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(d.t_Mem[static_cast<size_t>(i)], Numbered(i));
    EXPECT_EQ(d.t_Mem[1000], u"last");
}

TEST(WriterBuffer, PlainLines) {
    const std::vector<CallCase> cases = {
        {"text stored unchanged, even empty or with blanks and line breaks",
         [](TJGdata& d) { d.SendMem(u""); d.SendMem(u"  a b  "); d.SendMem(u"x\r\ny"); },
         {"", "  a b  ", "x\r\ny"}},
        {"comment without separator", [](TJGdata& d) { d.S_Comment(u""); d.S_Comment(u"note 注記"); },
         {"h#", "h#note 注記"}},
        {"area of a file without hn", [](TJGdata& d) { d.S_Area(); }, {"hn 0 0 0 0"}},
        {"area as read",
         [](TJGdata& d) {
             d.AreaX1 = 0; d.AreaY1 = 0; d.AreaX2 = 841; d.AreaY2 = 594;
             d.S_Area();
             d.AreaX1 = -1.5; d.AreaY1 = 0.25; d.AreaX2 = 1e20; d.AreaY2 = 2.0 / 3;
             d.S_Area();
         },
         {"hn 0 0 841 594", "hn -1.5 0.25 1E20 0.666666666666667"}},
    };
    RunAll(cases);
}

TEST(WriterBuffer, SInitResetsTheWorkingAttributesAndNothingElse) {
    TJGdata d;
    d.w_FlgLGrp = d.w_FlgLay = d.w_FlgCol = d.w_FlgLtp = d.w_FlgWid = false;
    d.w_FlgMjs = d.w_FlgMbs = d.w_FlgFont = d.w_FlgPCol = d.w_FlgSCol = false;
    d.w_LGrp = 5; d.w_Lay = 6; d.w_Col = 7; d.w_Ltp = 8; d.w_Wid = 9; d.w_Mjs = 4;
    d.w_MjsW = 9.5; d.w_MjsH = 8.5; d.w_MjsD = 1.5; d.w_MjsC = 3; d.w_Mbs = 2;
    d.w_Font = u"Arial"; d.w_PtCol = 4; d.w_SlCol = 99;
    d.w_IPNo = 3; d.w_Attr = 12; d.w_CrvNo = 7; d.w_CrvFl = true; d.w_DimFl = true;
    d.CurCol = 5;
    d.SendMem(u"kept");

    d.S_Init();

    // Every flag set, the attributes at their first values; the indicated point and the
    // attribute bits stay, as do the curve and dimension state and the output.
    const WorkingState reset{3, 0, 0, 1, 1, 0, 1, 2.0, 2.0, 0.0, 1, 0, u"<ＭＳ ゴシック>", 12, 1, 0, 0, 0,
                             std::vector<bool>(10, true)};
    EXPECT_EQ(Describe(StateOf(d)), Describe(reset));
    EXPECT_EQ(d.w_CrvNo, 7);
    EXPECT_TRUE(d.w_CrvFl);
    EXPECT_TRUE(d.w_DimFl);
    EXPECT_EQ(d.CurCol, 5);
    EXPECT_EQ(Out(d), std::vector<std::string>{"kept"});
}

TEST(WriterBuffer, StopDiscardsLinesButKeepsWhatTheHostWasTold) {
    TJGdata d;
    d.S_Init();
    d.S_Col(3, 0);
    d.S_Ten(1, 2);
    d.StopJwwGaibu();
    EXPECT_EQ(d.t_MemN, 0);
    EXPECT_EQ(d.t_Mem.size(), 0u);
    d.S_Col(3, 0);
    d.S_Col(4, 0);
    EXPECT_EQ(Out(d), std::vector<std::string>{"lc4"});
    EXPECT_EQ(d.t_Mem.size(), 1000u);
}

// Blocks handed to the buffer hold its next lines (last given, first used; one too small
// for the next line is passed over and freed unused), and the lines, the text written
// and the comparison are what a buffer without them gives.
TEST(WriterBuffer, RecycledBlocksHoldTheNextLines) {
    TMemBuffer plain, recycled;
    auto small = std::make_unique<char[]>(16);
    auto roomy = std::make_unique<char[]>(64);
    const char* roomyAt = roomy.get();
    recycled.Recycle(std::move(small), 16);
    recycled.Recycle(std::move(roomy), 64);
    const std::u16string longLine(200, u'x');
    for (TMemBuffer* b : {&plain, &recycled}) {
        for (int i = 0; i < 3; ++i) b->Append(Numbered(i));  // 8 bytes each: the 64-byte block
        b->Append(longLine);                                   // 602 bytes reserved: a new block
        b->AppendNumbers("pt", {1.5, -2.25});
    }
    EXPECT_TRUE(plain == recycled);
    EXPECT_EQ(recycled.Count(), 5u);
    EXPECT_EQ(recycled[3], longLine);
    EXPECT_EQ(recycled[4], u"pt 1.5 -2.25");
    std::vector<std::string_view> pieces;
    std::string written, expected;
    ASSERT_TRUE(recycled.WriteText(5, [&](std::string_view s) {
        pieces.push_back(s);
        written += s;
        return true;
    }));
    ASSERT_TRUE(plain.WriteText(5, [&](std::string_view s) {
        expected += s;
        return true;
    }));
    EXPECT_EQ(written, expected);
    ASSERT_FALSE(pieces.empty());
    EXPECT_EQ(pieces[0].data(), roomyAt);  // the first block is the 64-byte one, written as it lies
    EXPECT_EQ(pieces[0], "line 0\r\nline 1\r\nline 2\r\n");
    recycled.clear();  // the 16-byte block, never used, is freed here (the sanitizer build checks)
    EXPECT_EQ(recycled.Count(), 0u);
}
