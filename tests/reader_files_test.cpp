// Whole host files through OpenTempFile: one realistic plan in each encoding checked
// entity by entity, files that cannot be read, and the real files the host wrote.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"
#include "reader_support.h"
#include "support/Files.h"

using testsupport::TempDir;
using readertest::U16;

namespace {

std::vector<double> XY(const TJwwEntLine& l) {
    return {l.x1, l.y1, l.x2, l.y2};
}

std::vector<int32_t> Att(const TJwwEntAttr& a) {
    return {a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr};
}

// What host-plan.*.txt holds, whatever its encoding.
void ExpectHostPlan(const TJGdata& d) {
    EXPECT_EQ(d.ZumenFile, u"C:\\jww\\図面 2024\\平面図.jww");
    EXPECT_EQ(d.LGrpScale[1], 60.0);
    EXPECT_EQ(d.ZumenXsize, 841.0);
    EXPECT_EQ(d.Mojisyu[3].mw, 2.6);
    EXPECT_EQ(d.Mojisyu[4].md, 0.4);
    EXPECT_EQ(d.Mojisyu[10].col, 3);
    EXPECT_EQ(d.AreaX2, 9000.0);
    EXPECT_EQ(d.IPointN, 2);
    EXPECT_EQ(d.IPoints[2].y, -400.25);
    EXPECT_EQ(d.IPoints[2].sta, 0);
    EXPECT_EQ(d.IPoints[1].sta, 1);
    EXPECT_EQ(d.CurLGrp, 1);
    EXPECT_EQ(d.CurLay, 2);
    EXPECT_EQ(d.CurCol, 3);
    EXPECT_EQ(d.CurLtp, 1);
    EXPECT_EQ(d.CurMjs, 3);
    EXPECT_EQ(d.CurFont, u"<ＭＳ 明朝>");
    EXPECT_EQ(d.LGrpName[1], u"基礎 伏図");
    EXPECT_EQ(d.LayName[1 * 16 + 2], u"壁芯");

    const std::vector<std::pair<int32_t, int32_t>> list = {
        {kLine, 0},   {kLine, 1},   {kLine, 2},   {kLine, 3},  {kLine, 4},   {kLine, 5},   {kText, 0},
        {kText, 1},   {kText, 2},   {kDim, 0},    {kSolid4, 0}, {kSolid3, 0}, {kSolid2, 0}, {kBlock, 0},
        {kSolidC, 0}, {kCircle, 0}, {kArc, 0},    {kPoint, 0}, {kMark, 0},   {kLine, 6}};
    std::vector<std::pair<int32_t, int32_t>> got;
    for (int32_t i = 0; i < d.EntN; ++i) got.emplace_back(d.EntNo[i].yn, d.EntNo[i].no);
    ASSERT_EQ(got, list);

    EXPECT_EQ(XY(d.EntLine[0]), (std::vector<double>{0, 0, 9000, 0}));
    EXPECT_EQ(Att(d.EntLine[0].att), (std::vector<int32_t>{0, 1, 2, 3, 1, 0, 0}));
    EXPECT_EQ(XY(d.EntLine[1]), (std::vector<double>{9000, 0, 9000, 6000}));
    for (int i = 2; i <= 4; ++i) {
        EXPECT_EQ(d.EntLine[i].CrvNo, 1) << i;
        EXPECT_EQ(d.EntLine[i].att.Col, 2) << i;
    }
    EXPECT_EQ(XY(d.EntLine[3]), (std::vector<double>{4500, 6000, 4500, 3000}));
    EXPECT_EQ(d.EntLine[5].CrvNo, 0);
    EXPECT_EQ(d.EntLine[5].att.Ltp, 2);
    EXPECT_EQ(Att(d.EntLine[6].att), (std::vector<int32_t>{1, 1, 3, 10, 2, 0, 4}));
    EXPECT_EQ(XY(d.EntLine[6]), (std::vector<double>{-500, 0, -500, 6000}));

    const TJwwEntText& t0 = d.EntText[0];
    EXPECT_EQ(t0.no, 0);
    EXPECT_EQ(t0.cn, 3);
    EXPECT_EQ(t0.mh, 2.9);  // style 3 of the header
    EXPECT_EQ(t0.md, 0.25);
    EXPECT_EQ(t0.att.Col, 6);
    EXPECT_EQ(t0.fo, u"<ＭＳ 明朝>");
    EXPECT_EQ(t0.st, u"居間 ＬＤ");
    EXPECT_EQ(t0.x2, 500.0);
    const TJwwEntText& t1 = d.EntText[1];
    EXPECT_EQ(t1.no, 2);
    EXPECT_EQ(t1.cn, 0);
    EXPECT_EQ(t1.cc, 5);
    EXPECT_EQ(t1.mw, 2.5);
    EXPECT_EQ(t1.md, 0.5);
    EXPECT_EQ(t1.att.Col, 4);
    EXPECT_EQ(t1.st, u"８畳\"");
    EXPECT_EQ(d.EntText[2].no, 3);
    EXPECT_EQ(d.EntText[2].fo, u"<ＭＳ ゴシック>");
    EXPECT_EQ(d.EntText[2].st, u"右寄せ「文字」");

    const TJwwEntDim& dim = d.EntDim[0];
    EXPECT_EQ(XY(dim.lin), (std::vector<double>{0, -500, 9000, -500}));
    EXPECT_EQ(dim.lin.att.Col, 2);
    EXPECT_EQ(dim.txt.no, 2);
    EXPECT_EQ(dim.txt.cn, 4);
    EXPECT_EQ(dim.txt.mw, 3.4);  // style 4 of the header
    EXPECT_EQ(dim.txt.st, u"9,000");
    EXPECT_EQ(dim.txt.x1, 4000.0);

    const TJwwEntSld4& s4 = d.EntSld4[0];
    EXPECT_EQ(s4.Color, 16711680);
    EXPECT_EQ(s4.att.Col, 10);
    EXPECT_EQ(s4.att.Lay, 3);
    EXPECT_EQ((std::vector<double>{s4.x3, s4.y3, s4.x4, s4.y4}), (std::vector<double>{100, 100, 0, 100}));
    const TJwwEntSld3& s3 = d.EntSld3[0];
    EXPECT_EQ((std::vector<double>{s3.x1, s3.y1, s3.x2, s3.y2, s3.x3, s3.y3}),
              (std::vector<double>{200, 0, 300, 0, 300, 100}));
    const TJwwEntSld2& s2 = d.EntSld2[0];
    EXPECT_EQ((std::vector<double>{s2.x1, s2.y1, s2.x2, s2.y2}), (std::vector<double>{400, 0, 500, 100}));
    EXPECT_EQ(s2.Color, 16711680);
    EXPECT_EQ(d.EntBlk[0].nam, u"流し台");
    EXPECT_EQ(d.EntBlk[0].px, 500.5);
    EXPECT_EQ(d.EntSldC[0].da, 360.0);
    EXPECT_EQ(d.EntSldC[0].fl, 1);
    EXPECT_EQ(d.EntCirc[0].cr, 600.0);
    EXPECT_EQ(d.EntArc[0].cr, 800.0);
    EXPECT_EQ(d.EntArc[0].ea, 90.0);
    EXPECT_EQ(d.EntPnt[0].att.Col, 6);
    EXPECT_EQ(d.EntMark[0].bai, 1.5);
    EXPECT_EQ(d.EntMark[0].cod, 3);
}

TEST(ReaderFiles, HostPlanInEveryEncoding) {
    const struct {
        const char* file;
        bool utf8;
        bool cp932;
    } cases[] = {
        {"host-plan.utf8bom.txt", true, false},
        {"host-plan.cp932.txt", false, true},
        {"host-plan.utf16le.txt", false, false},
        {"host-plan.utf16be.txt", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.cp932 && !readertest::AnsiIsCp932()) {
#ifdef _WIN32
            continue;  // another ANSI code page on this system: the bytes mean something else
#else
            FAIL() << "CP932 through iconv is missing";
#endif
        }
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(U16(readertest::FixtureDir() / c.file)));
        EXPECT_EQ(d.MojiCode, c.utf8);
        ExpectHostPlan(d);
    }
}

// Without its mark the same UTF-8 bytes are read in the ANSI code page.
TEST(ReaderFiles, Utf8WithoutMarkIsReadAsAnsi) {
    READER_REQUIRE_CP932();
    const std::string withMark = testsupport::ReadBytes(readertest::FixtureDir() / "host-plan.utf8bom.txt");
    ASSERT_EQ(withMark.substr(0, 3), "\xEF\xBB\xBF");
    TempDir dir;
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(U16(dir.Write("JWC_TEMP.TXT", withMark.substr(3)))));
    EXPECT_FALSE(d.MojiCode);
    EXPECT_EQ(d.ZumenFile, platform::DecodeAnsi("C:\\jww\\\xE5\x9B\xB3\xE9\x9D\xA2 2024\\"
                                                 "\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3.jww"));
    EXPECT_NE(d.ZumenFile, u"C:\\jww\\図面 2024\\平面図.jww");
    EXPECT_EQ(d.EntLineN, 7);
    EXPECT_EQ(d.EntDimN, 1);
    EXPECT_EQ(d.CurCol, 3);
}

TEST(ReaderFiles, UnreadableFilesLeaveTheDefaults) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"malformed UTF-8", "\xEF\xBB\xBFlc5\r\n 0 0 1 1\r\n\xC3\x28\r\n"},
        {"UTF-8 cut inside a character", "\xEF\xBB\xBFlc5\r\n 0 0 1 1\r\n\xE3\x81"},
        {"odd-length UTF-16", std::string("\xFF\xFEl\0c\0" "5\0\n\0 ", 11)},
        {"UTF-16 lone surrogate", std::string("\xFE\xFF\0l\0c\0" "5\0\n\xDC\x00", 12)},
    };
    TempDir dir;
    for (const auto& c : cases) {
        TJGdata d;
        EXPECT_FALSE(d.OpenTempFile(U16(dir.Write("JWC_TEMP.TXT", c.bytes)))) << c.what;
        EXPECT_FALSE(d.MojiCode) << c.what;
        EXPECT_EQ(d.CurCol, 1) << c.what;
        EXPECT_TRUE(d.w_FlgCol) << c.what;
        EXPECT_EQ(d.EntN, 0) << c.what;
    }
    TJGdata d;
    EXPECT_FALSE(d.OpenTempFile(U16(dir.Path / "JWC_TEMP.TXT.missing")));
    EXPECT_FALSE(d.OpenTempFile(U16(dir.Path)));
    EXPECT_EQ(d.EntN, 0);
    EXPECT_FALSE(d.MojiCode);
}

TEST(ReaderFiles, AnEmptyFileIsRead) {
    TempDir dir;
    TJGdata d;
    EXPECT_TRUE(d.OpenTempFile(U16(dir.Write("JWC_TEMP.TXT", ""))));
    EXPECT_EQ(d.EntN, 0);
    EXPECT_TRUE(d.OpenTempFile(U16(dir.Write("JWC_TEMP.TXT", "\xEF\xBB\xBF"))));
    EXPECT_TRUE(d.MojiCode);
}

// Bytes that no encoding expects still give a document: the lines that make sense are read.
TEST(ReaderFiles, ArbitraryBytesDoNotStopTheReader) {
    READER_REQUIRE_CP932();
    using namespace std::string_literals;
    const std::string bytes = "lc5\r\n\x00\x01\x81\r\n \x85\x40 1 2 3\r\n\xFF\xFF\xFF\r\nch 0 0 1 0 \"\x81\0\0\0\r\n 0 0 1 1"s;
    TempDir dir;
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(U16(dir.Write("JWC_TEMP.TXT", bytes))));
    EXPECT_EQ(d.CurCol, 5);
    EXPECT_EQ(d.EntLineN, 2);  // the default character reads as the number 0
    EXPECT_EQ(d.EntTextN, 1);
}

// Files the host itself wrote, with the counts a reading by eye gives.
TEST(ReaderFiles, RealHostFiles) {
    if (!std::filesystem::is_directory(readertest::SamplesDir())) GTEST_SKIP() << "no real samples here";
    READER_REQUIRE_CP932();
    const struct {
        const char* prefix;
        int32_t lines, curves, inCurves, circles, arcs, texts, points, ipoints;
        int32_t lgrp, lay, col, ltp, mjs;
    } cases[] = {
        {"01-", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2},
        {"02-", 780, 138, 384, 8, 11, 78, 61, 0, 0, 14, 4, 5, 3},
        {"03-", 0, 0, 0, 0, 0, 0, 0, 9, 1, 7, 2, 1, 3},
        {"04-", 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 2, 1, 0},
        {"05-", 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 2, 1, 0},
        {"06-", 0, 0, 0, 0, 0, 0, 0, 0, 2, 6, 2, 1, 3},
    };
    for (const auto& c : cases) {
        std::filesystem::path file;
        for (const auto& e : std::filesystem::directory_iterator(readertest::SamplesDir()))
            if (e.path().filename().string().rfind(c.prefix, 0) == 0) file = e.path();
        ASSERT_FALSE(file.empty()) << c.prefix;
        SCOPED_TRACE(file.filename().string());
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(U16(file)));
        EXPECT_FALSE(d.MojiCode);
        EXPECT_EQ(d.EntLineN, c.lines);
        int32_t maxCurve = 0, inCurves = 0;
        for (int32_t i = 0; i < d.EntLineN; ++i) {
            maxCurve = std::max(maxCurve, d.EntLine[i].CrvNo);
            if (d.EntLine[i].CrvNo > 0) ++inCurves;
        }
        EXPECT_EQ(maxCurve, c.curves);
        EXPECT_EQ(d.w_CrvNo, c.curves);
        EXPECT_EQ(inCurves, c.inCurves);
        EXPECT_EQ(d.EntCircN, c.circles);
        EXPECT_EQ(d.EntArcN, c.arcs);
        EXPECT_EQ(d.EntTextN, c.texts);
        EXPECT_EQ(d.EntPntN, c.points);
        EXPECT_EQ(d.EntN, c.lines + c.circles + c.arcs + c.texts + c.points);
        EXPECT_EQ(d.IPointN, c.ipoints);
        EXPECT_EQ(d.CurLGrp, c.lgrp);
        EXPECT_EQ(d.CurLay, c.lay);
        EXPECT_EQ(d.CurCol, c.col);
        EXPECT_EQ(d.CurLtp, c.ltp);
        EXPECT_EQ(d.CurMjs, c.mjs);
        EXPECT_EQ(d.CurFont, u"<ＭＳ ゴシック>");
    }
}

// A few values of the real files, read exactly as written.
TEST(ReaderFiles, RealHostFileValues) {
    if (!std::filesystem::is_directory(readertest::SamplesDir())) GTEST_SKIP() << "no real samples here";
    READER_REQUIRE_CP932();
    auto open = [](const char* prefix, TJGdata& d) {
        for (const auto& e : std::filesystem::directory_iterator(readertest::SamplesDir()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) return d.OpenTempFile(U16(e.path()));
        return false;
    };
    {
        TJGdata d;
        ASSERT_TRUE(open("01-", d));
        EXPECT_EQ(XY(d.EntLine[0]), (std::vector<double>{-5000, 0, 5000, 0}));
        EXPECT_EQ(d.AreaX1, 7306.10278372591);
        EXPECT_EQ(d.AreaY2, -2989.07922912206);
        EXPECT_EQ(d.Mojisyu[10].col, 5);
        EXPECT_EQ(d.ZumenFile, u"");
    }
    {
        TJGdata d;
        ASSERT_TRUE(open("02-", d));
        EXPECT_EQ(XY(d.EntLine[0]),
                  (std::vector<double>{-58.090169679309, -5252.56916662819, -2927.02500722682, -5252.56916662819}));
        EXPECT_EQ(Att(d.EntLine[0].att), (std::vector<int32_t>{0, 0, 8, 1, 2, 0, 0}));
        EXPECT_EQ(XY(d.EntLine[d.EntLineN - 1]),
                  (std::vector<double>{3521.91001177656, -1437.26051843506, -118.089996471434, -1437.26051843506}));
        EXPECT_EQ(d.EntText[0].x2, -3.2783543701953e-005);
        EXPECT_EQ(d.EntText[0].st, u"1,820");
        EXPECT_EQ(d.EntText[d.EntTextN - 1].st, u"ch=2700");
        EXPECT_EQ(d.EntLine.size(), 1000u);  // lengths grow by whole blocks
        EXPECT_EQ(d.EntNo.size(), 1000u);
        EXPECT_EQ(d.EntText.size(), 1000u);
        bool office = false;
        for (int32_t i = 0; i < d.EntTextN; ++i)
            if (d.EntText[i].no == 1 && d.EntText[i].st == u"事務室玄関") office = true;
        EXPECT_TRUE(office);
    }
    {
        TJGdata d;
        ASSERT_TRUE(open("04-", d));
        EXPECT_EQ(d.LGrpScale[0], 500.0);
        EXPECT_EQ(d.LGrpScale[15], 1e6);
        EXPECT_EQ(d.CurMjsW, 3.5);
        EXPECT_EQ(d.CurMjsC, 2);
        EXPECT_EQ(d.IPoints[5].x, 45508.9249064654);
        EXPECT_EQ(d.IPoints[5].sta, 1);
    }
    {
        TJGdata d;
        ASSERT_TRUE(open("05-", d));
        EXPECT_EQ(d.IPoints[1].sta, 1);
        EXPECT_EQ(d.IPoints[2].sta, 0);
        EXPECT_EQ(d.IPoints[2].x, -44948.9239307439);
    }
}

}  // namespace
