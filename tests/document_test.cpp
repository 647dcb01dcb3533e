// The exchange document's defaults, growth rule, entity list and code maps.
#include <gtest/gtest.h>

#include "exchange/JwwGaibu.h"

// A new document has the 1189 by 841 drawing size, and text styles 1 to 10 of width and height 3,
// spacing 0 and colour 2. Its default working line runs from (0, 0) to (1, 0) in colour 1 and type
// 1.
TEST(Document, DefaultsOfANewDocument) {
    TJGdata d;
    EXPECT_EQ(d.ZumenXsize, 1189.0);
    EXPECT_EQ(d.ZumenYsize, 841.0);
    for (size_t i = 1; i <= 10; ++i) {
        EXPECT_EQ(d.Mojisyu[i].mw, 3.0);
        EXPECT_EQ(d.Mojisyu[i].mh, 3.0);
        EXPECT_EQ(d.Mojisyu[i].md, 0.0);
        EXPECT_EQ(d.Mojisyu[i].col, 2);
    }
    for (double s : d.LGrpScale) EXPECT_EQ(s, 1.0);
    EXPECT_EQ(d.w_Font, u"<ＭＳ ゴシック>");
    EXPECT_TRUE(d.CurFont.empty());
    EXPECT_EQ(d.EntSunLine.x1, 0.0);
    EXPECT_EQ(d.EntSunLine.y1, 0.0);
    EXPECT_EQ(d.EntSunLine.x2, 1.0);
    EXPECT_EQ(d.EntSunLine.y2, 0.0);
    EXPECT_EQ(d.EntSunLine.att.Col, 1);
    EXPECT_EQ(d.EntSunLine.att.Ltp, 1);
    EXPECT_EQ(d.LayName.size(), 256u);
    EXPECT_EQ(d.LGrpStat.size(), 16u);
    EXPECT_EQ(d.IPoints.size(), 100u);
    EXPECT_TRUE(d.w_FlgLGrp && d.w_FlgSCol);
    EXPECT_EQ(d.w_Col, 1);
    EXPECT_EQ(d.CurCol, 1);
}

// DataInit restores defaults such as the drawing width, but the RGB entry set before the call must
// survive it.
TEST(Document, DataInitLeavesRgbAlone) {
    TJGdata d;
    d.RGB[5] = 77;
    d.ZumenXsize = 5;
    d.DataInit();
    EXPECT_EQ(d.RGB[5], 77);
    EXPECT_EQ(d.ZumenXsize, 1189.0);
}

TEST(Document, ArraysGrowInBlocksOfAThousand) {
    TJGdata d;
    struct Step { int appends; size_t length; };
    // Each pair is the appends made, then the expected array length. The 1st append allocates 1000
    // slots, the 1000th still fits, the 1001st grows the array to 2000 and the 2001st to 3000,
    // while EntN counts only the entries used.
    const Step steps[] = {{1, 1000}, {999, 1000}, {1, 2000}, {999, 2000}, {1, 3000}};
    int total = 0;
    for (const Step& s : steps) {
        for (int k = 0; k < s.appends; ++k) d.SetEntNo(kLine, total++);
        EXPECT_EQ(d.EntN, total);
        EXPECT_EQ(d.EntNo.size(), s.length) << "after " << total << " appends";
    }
    // Slot 1000 is the first of the second block; it holds the number and kind passed to the
    // 1001st call.
    EXPECT_EQ(d.EntNo[1000].no, 1000);
    EXPECT_EQ(d.EntNo[1000].yn, kLine);
}

TEST(Document, SetEntAttrCopiesTheWorkingState) {
    TJGdata d;
    d.w_IPNo = 3; d.w_LGrp = 4; d.w_Lay = 5; d.w_Col = 6; d.w_Ltp = 7; d.w_Wid = 8; d.w_Attr = 16;
    TJwwEntAttr a;
    d.SetEntAttr(a);
    EXPECT_EQ(a.IPNo, 3); EXPECT_EQ(a.LGrp, 4); EXPECT_EQ(a.Lay, 5); EXPECT_EQ(a.Col, 6);
    EXPECT_EQ(a.Ltp, 7); EXPECT_EQ(a.Wid, 8); EXPECT_EQ(a.Attr, 16);
    TJwwEntAttr b;
    TJGdata::CopyEntAttr(b, a);
    EXPECT_EQ(b.Attr, 16);
    EXPECT_EQ(b.IPNo, 3);
}

TEST(Document, ColourAndLineTypeMaps) {
    TJGdata d;
    d.CurCol = 5;
    d.CurLtp = 3;
    struct Row { int a; int col; int ltp; };
    // Rows are argument, colour, line type, with CurCol 5 and CurLtp 3. Zero and negatives give
    // the current values, and 1 to 9 map to themselves. From 10 on, colour adds 91, and line type
    // adds 1 up to 18 but 12 from 19, so 19 gives 110 and 31.
    const Row rows[] = {{-2, 5, 3}, {0, 5, 3}, {1, 1, 1}, {9, 9, 9}, {10, 101, 11},
                        {18, 109, 19}, {19, 110, 31}, {265, 356, 277}};
    for (const Row& r : rows) {
        EXPECT_EQ(d.ColNo(r.a), r.col) << r.a;
        EXPECT_EQ(d.LtpNo(r.a), r.ltp) << r.a;
    }
}

TEST(Document, DisplayColours) {
    TJGdata d;
    struct Row { int col; int rgb; };
    // Expected values pack red + green*256 + blue*65536, so colour 1 is (0, 192, 192) and 8 is
    // (255, 0, 128). Numbers outside the table, such as 0, -5, 10, 100 and 117, give 0.
    const Row rows[] = {{1, 192 * 256 + 192 * 65536}, {2, 0}, {8, 255 + 128 * 65536},
                        {102, 255}, {105, 255 + 255 * 256}, {116, 128 + 128 * 256 + 128 * 65536},
                        {10, 0}, {0, 0}, {-5, 0}, {117, 0}, {100, 0}};
    for (const Row& r : rows) EXPECT_EQ(d.GetColorDisp(r.col), r.rgb) << r.col;
}
