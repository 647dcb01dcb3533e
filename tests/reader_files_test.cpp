// Whole host files through OpenTempFile: one realistic plan in each encoding checked
// entity by entity, files that cannot be read, and the real files the host wrote.
#include <gtest/gtest.h>

#include <charconv>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"
#include "reader_support.h"
#include "support/Files.h"
#include "support/RealSamples.h"
#include "writer_support.h"

using testsupport::TempDir;
using readertest::U16;

namespace {

// The facts of a document that the host-plan tests pin, one a line: a name and its value,
// numbers in their shortest exact form, text in UTF-8.
class Facts {
public:
    // Each overload appends one "name value" line and returns the object, so facts chain as f("a",
    // x)("b", y). A plain number goes through Number, so 3 prints as "3" and 2.5 as "2.5".
    Facts& operator()(const std::string& name, double v) { return Add(name, Number(v)); }
    // Text is turned into UTF-8, so the result compares byte for byte with the facts file whatever
    // encoding the plan was read from.
    Facts& operator()(const std::string& name, std::u16string_view text) { return Add(name, writer_test::U8(text)); }
    // Values are joined by single blanks with none at either end, so {1, 2.5} gives "1 2.5". An
    // empty list still adds the line, with nothing after the blank.
    Facts& operator()(const std::string& name, const std::vector<double>& vs) {
        std::string value;
        for (double v : vs) {
            if (!value.empty()) value += ' ';
            value += Number(v);
        }
        return Add(name, value);
    }
    // A brace list binds here and is forwarded as a vector, so it follows the same joining rule.
    Facts& operator()(const std::string& name, std::initializer_list<double> vs) {
        return (*this)(name, std::vector<double>(vs));
    }
    // The seven attribute fields go out in the order IPNo LGrp Lay Col Ltp Wid Attr, the same
    // order Att uses.
    Facts& operator()(const std::string& name, const TJwwEntAttr& a) {
        return (*this)(name, {double(a.IPNo), double(a.LGrp), double(a.Lay), double(a.Col), double(a.Ltp),
                              double(a.Wid), double(a.Attr)});
    }
    std::string Text() const { return text_; }

private:
    // std::to_chars without a format writes the shortest text that reads back as the same double,
    // so a value in the facts file pins the exact bits. 32 characters hold any double in that
    // form.
    static std::string Number(double v) {
        char buf[32];
        const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
        return std::string(buf, end);
    }
    // Every fact ends with a newline, the last one included, so the facts file must end with one
    // too.
    Facts& Add(const std::string& name, const std::string& value) {
        text_.append(name).append(1, ' ').append(value).append(1, '\n');
        return *this;
    }
    std::string text_;
};

// Coordinates come in the order start x, start y, end x, end y, both for facts and for direct
// vector comparisons.
std::vector<double> XY(const TJwwEntLine& l) {
    return {l.x1, l.y1, l.x2, l.y2};
}

// The fields are kept as integers, so attribute comparisons need no conversion to double.
std::vector<int32_t> Att(const TJwwEntAttr& a) {
    return {a.IPNo, a.LGrp, a.Lay, a.Col, a.Ltp, a.Wid, a.Attr};
}

// What tests/data/reader/host-plan.facts.txt says of host-plan.*.txt, whatever its encoding.
std::string HostPlanFacts(const TJGdata& d) {
    // The order of the calls below is the order of lines in the facts file, so moving one changes
    // the expected text.
    Facts f;
    f("ZumenFile", d.ZumenFile)("LGrpScale[1]", d.LGrpScale[1])("ZumenXsize", d.ZumenXsize);
    f("Mojisyu[3].mw", d.Mojisyu[3].mw)("Mojisyu[4].md", d.Mojisyu[4].md)("Mojisyu[10].col", d.Mojisyu[10].col);
    f("AreaX2", d.AreaX2)("IPointN", d.IPointN)("IPoints[2].y", d.IPoints[2].y);
    f("IPoints[2].sta", d.IPoints[2].sta)("IPoints[1].sta", d.IPoints[1].sta);
    f("Cur (LGrp Lay Col Ltp Mjs)", {double(d.CurLGrp), double(d.CurLay), double(d.CurCol), double(d.CurLtp),
                                     double(d.CurMjs)});
    // LayName is flat, sixteen layers to a group, so group 1 layer 2 is index 1 * 16 + 2 = 18.
    f("CurFont", d.CurFont)("LGrpName[1]", d.LGrpName[1])("LayName[1][2]", d.LayName[1 * 16 + 2]);
    std::vector<double> list;
    // Only the first EntN entries were read. The array can be longer, so the loop goes by the
    // count rather than the size.
    for (int32_t i = 0; i < d.EntN; ++i) {
        const TJwwEntNo& e = d.EntNo[static_cast<size_t>(i)];
        list.insert(list.end(), {double(e.yn), double(e.no)});
    }
    f("EntNo (kind number)", list);
    // A short read therefore yields a shorter text, and the comparison fails with a diff instead
    // of indexing past the entities that were read.
    if (d.EntLineN < 7 || d.EntTextN < 3 || d.EntDimN < 1) return f.Text();  // the rest would not be there

    f("line 0", XY(d.EntLine[0]))("line 0 att", d.EntLine[0].att)("line 1", XY(d.EntLine[1]));
    for (size_t i = 2; i <= 4; ++i)
        f("line " + std::to_string(i) + " (CrvNo Col)", {double(d.EntLine[i].CrvNo), double(d.EntLine[i].att.Col)});
    f("line 3", XY(d.EntLine[3]))("line 5 (CrvNo Ltp)", {double(d.EntLine[5].CrvNo), double(d.EntLine[5].att.Ltp)});
    f("line 6 att", d.EntLine[6].att)("line 6", XY(d.EntLine[6]));

    const TJwwEntText& t0 = d.EntText[0];
    // Integer fields are widened to double so that one line can mix them with sizes and
    // coordinates.
    f("text 0 (no cn mh md Col x2)", {double(t0.no), double(t0.cn), t0.mh, t0.md, double(t0.att.Col), t0.x2});
    f("text 0 font", t0.fo)("text 0", t0.st);
    const TJwwEntText& t1 = d.EntText[1];
    f("text 1 (no cn cc mw md Col)", {double(t1.no), double(t1.cn), double(t1.cc), t1.mw, t1.md, double(t1.att.Col)});
    f("text 1", t1.st);
    f("text 2 no", d.EntText[2].no)("text 2 font", d.EntText[2].fo)("text 2", d.EntText[2].st);

    const TJwwEntDim& dim = d.EntDim[0];
    f("dim line", XY(dim.lin))("dim line Col", dim.lin.att.Col);
    f("dim text (no cn mw x1)", {double(dim.txt.no), double(dim.txt.cn), dim.txt.mw, dim.txt.x1});
    f("dim text", dim.txt.st);

    const TJwwEntSld4& s4 = d.EntSld4[0];
    f("solid4 (Color Col Lay)", {double(s4.Color), double(s4.att.Col), double(s4.att.Lay)});
    f("solid4 P3 P4", {s4.x3, s4.y3, s4.x4, s4.y4});
    const TJwwEntSld3& s3 = d.EntSld3[0];
    f("solid3", {s3.x1, s3.y1, s3.x2, s3.y2, s3.x3, s3.y3});
    const TJwwEntSld2& s2 = d.EntSld2[0];
    f("solid2", {s2.x1, s2.y1, s2.x2, s2.y2})("solid2 Color", s2.Color);
    f("block", d.EntBlk[0].nam)("block px", d.EntBlk[0].px);
    f("solidC (da fl)", {d.EntSldC[0].da, double(d.EntSldC[0].fl)});
    f("circle r", d.EntCirc[0].cr)("arc (r ea)", {d.EntArc[0].cr, d.EntArc[0].ea});
    f("point Col", d.EntPnt[0].att.Col)("mark (bai cod)", {d.EntMark[0].bai, double(d.EntMark[0].cod)});
    return f.Text();
}

TEST(ReaderFiles, HostPlanInEveryEncoding) {
    // utf8 is the MojiCode expected after reading. cp932 marks the file that only decodes when the
    // ANSI code page is CP932.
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
        // On Windows the ANSI code page is the system's, so the CP932 file is skipped when it
        // differs. Elsewhere the conversion goes through iconv, and its absence counts as a
        // failure.
        if (c.cp932 && !readertest::AnsiIsCp932()) {
#ifdef _WIN32
            continue;  // another ANSI code page on this system: the bytes mean something else
#else
            FAIL() << "CP932 through iconv is missing";
#endif
        }
        TJGdata d;
        // ASSERT stops this case if the file can't be opened, since the facts would mean nothing.
        ASSERT_TRUE(d.OpenTempFile(U16(readertest::FixtureDir() / c.file)));
        // Of the four files, only the UTF-8 one with a mark sets MojiCode. The UTF-16 and CP932
        // files leave it false.
        EXPECT_EQ(d.MojiCode, c.utf8);
        // All four encodings must give the same facts text, so any decoding difference shows up as
        // a line in the diff.
        EXPECT_EQ(HostPlanFacts(d), testsupport::ReadBytes(readertest::FixtureDir() / "host-plan.facts.txt"));
    }
}

// Without its mark the same UTF-8 bytes are read in the ANSI code page.
TEST(ReaderFiles, Utf8WithoutMarkIsReadAsAnsi) {
    READER_REQUIRE_CP932();
    const std::string withMark = testsupport::ReadBytes(readertest::FixtureDir() / "host-plan.utf8bom.txt");
    // This checks that the mark is there before its three bytes are cut, so the bytes written
    // below really are the plan without it.
    ASSERT_EQ(withMark.substr(0, 3), "\xEF\xBB\xBF");
    TempDir dir;
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(U16(dir.Write("JWC_TEMP.TXT", withMark.substr(3)))));
    EXPECT_FALSE(d.MojiCode);
    // The expected name is the same bytes decoded in the ANSI code page, and the next check shows
    // that this differs from the UTF-8 reading.
    EXPECT_EQ(d.ZumenFile, platform::DecodeAnsi("C:\\jww\\\xE5\x9B\xB3\xE9\x9D\xA2 2024\\"
                                                 "\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3.jww"));
    EXPECT_NE(d.ZumenFile, u"C:\\jww\\図面 2024\\平面図.jww");
    // The structure reads the same either way; only the text values change.
    EXPECT_EQ(d.EntLineN, 7);
    EXPECT_EQ(d.EntDimN, 1);
    EXPECT_EQ(d.CurCol, 3);
}

// In most cases the bad bytes come only after valid lines (a colour line and a segment). Yet
// nothing of those lines stays: MojiCode, CurCol, w_FlgCol and EntN keep their new-document
// values, so a file that fails leaves no partial result.
TEST(ReaderFiles, UnreadableFilesLeaveTheDefaults) {
    const struct {
        const char* what;
        // Strings built with explicit lengths keep their zero bytes, where a plain literal would
        // end at the first one.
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
        // MojiCode stays false even when the file starts with a UTF-8 mark.
        EXPECT_FALSE(d.MojiCode) << c.what;
        EXPECT_EQ(d.CurCol, 1) << c.what;
        EXPECT_TRUE(d.w_FlgCol) << c.what;
        EXPECT_EQ(d.EntN, 0) << c.what;
    }
    TJGdata d;
    // A path that does not exist and a directory both fail, and the one document used for both
    // still holds no entities.
    EXPECT_FALSE(d.OpenTempFile(U16(dir.Path / "JWC_TEMP.TXT.missing")));
    EXPECT_FALSE(d.OpenTempFile(U16(dir.Path)));
    EXPECT_EQ(d.EntN, 0);
    EXPECT_FALSE(d.MojiCode);
}

TEST(ReaderFiles, AnEmptyFileIsRead) {
    TempDir dir;
    TJGdata d;
    // An empty file gives a document with nothing in it, not a failure.
    EXPECT_TRUE(d.OpenTempFile(U16(dir.Write("JWC_TEMP.TXT", ""))));
    EXPECT_EQ(d.EntN, 0);
    // A file that is only the UTF-8 mark also succeeds and sets MojiCode, so the mark alone
    // decides the encoding.
    EXPECT_TRUE(d.OpenTempFile(U16(dir.Write("JWC_TEMP.TXT", "\xEF\xBB\xBF"))));
    EXPECT_TRUE(d.MojiCode);
}

// Bytes that no encoding expects still give a document: the lines that make sense are read.
TEST(ReaderFiles, ArbitraryBytesDoNotStopTheReader) {
    READER_REQUIRE_CP932();
    using namespace std::string_literals;
    // The s suffix makes a std::string that keeps the zero bytes inside the literal; a plain
    // literal would stop at the first.
    const std::string bytes = "lc5\r\n\x00\x01\x81\r\n \x85\x40 1 2 3\r\n\xFF\xFF\xFF\r\nch 0 0 1 0 \"\x81\0\0\0\r\n 0 0 1 1"s;
    TempDir dir;
    TJGdata d;
    ASSERT_TRUE(d.OpenTempFile(U16(dir.Write("JWC_TEMP.TXT", bytes))));
    // The colour line before the odd bytes still applies.
    EXPECT_EQ(d.CurCol, 5);
    EXPECT_EQ(d.EntLineN, 2);  // the default character reads as the number 0
    // The text line counts even though its quoted string holds bytes with no meaning.
    EXPECT_EQ(d.EntTextN, 1);
}

// Files the host itself wrote, with the counts a reading by eye gives.
TEST(ReaderFiles, RealHostFiles) {
    // RealSamplesMissing returns the reason as text; an empty reason means the samples are
    // present.
    if (const std::string why = testsupport::RealSamplesMissing(); !why.empty()) GTEST_SKIP() << why;
    READER_REQUIRE_CP932();
    const struct {
        const char* prefix;
        // Each row gives the expected entity counts, curve figures and indicated points for one
        // file, then the host's current group, layer, colour, line type and text style.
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
        const std::filesystem::path file = testsupport::RealSample(c.prefix);
        ASSERT_FALSE(file.empty()) << c.prefix;
        SCOPED_TRACE(file.filename().string());
        TJGdata d;
        ASSERT_TRUE(d.OpenTempFile(U16(file)));
        EXPECT_FALSE(d.MojiCode);
        EXPECT_EQ(d.EntLineN, c.lines);
        // Lines of a curve carry a CrvNo above 0. The highest CrvNo is the number of curves, and
        // inCurves counts the lines in any curve, e.g. 384 lines across 138 curves in the second
        // file.
        int32_t maxCurve = 0, inCurves = 0;
        for (int32_t i = 0; i < d.EntLineN; ++i) {
            const int32_t crv = d.EntLine[static_cast<size_t>(i)].CrvNo;
            maxCurve = std::max(maxCurve, crv);
            if (crv > 0) ++inCurves;
        }
        EXPECT_EQ(maxCurve, c.curves);
        // The reader's running curve number must end at the same count.
        EXPECT_EQ(d.w_CrvNo, c.curves);
        EXPECT_EQ(inCurves, c.inCurves);
        EXPECT_EQ(d.EntCircN, c.circles);
        EXPECT_EQ(d.EntArcN, c.arcs);
        EXPECT_EQ(d.EntTextN, c.texts);
        EXPECT_EQ(d.EntPntN, c.points);
        // The total adds only lines, circles, arcs, texts and points. These files hold no other
        // kind, so reading any other entity would break the sum.
        EXPECT_EQ(d.EntN, c.lines + c.circles + c.arcs + c.texts + c.points);
        EXPECT_EQ(d.IPointN, c.ipoints);
        EXPECT_EQ(d.CurLGrp, c.lgrp);
        EXPECT_EQ(d.CurLay, c.lay);
        EXPECT_EQ(d.CurCol, c.col);
        EXPECT_EQ(d.CurLtp, c.ltp);
        EXPECT_EQ(d.CurMjs, c.mjs);
        // Every sample names the same current font.
        EXPECT_EQ(d.CurFont, u"<ＭＳ ゴシック>");
    }
}

// A few values of the real files, read exactly as written.
TEST(ReaderFiles, RealHostFileValues) {
    if (const std::string why = testsupport::RealSamplesMissing(); !why.empty()) GTEST_SKIP() << why;
    READER_REQUIRE_CP932();
    // An empty sample path makes open return false, so the ASSERT fails rather than skipping.
    auto open = [](const char* prefix, TJGdata& d) {
        const std::filesystem::path file = testsupport::RealSample(prefix);
        return !file.empty() && d.OpenTempFile(U16(file));
    };
    {
        TJGdata d;
        ASSERT_TRUE(open("01-", d));
        EXPECT_EQ(XY(d.EntLine[0]), (std::vector<double>{-5000, 0, 5000, 0}));
        // The equality is exact: the decimal text in the file must parse to the same double as the
        // literal.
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
        // The last line's index comes from EntLineN, because storage is longer than the count.
        EXPECT_EQ(XY(d.EntLine[static_cast<size_t>(d.EntLineN) - 1]),
                  (std::vector<double>{3521.91001177656, -1437.26051843506, -118.089996471434, -1437.26051843506}));
        // A number written with a three-digit exponent must also parse exactly.
        EXPECT_EQ(d.EntText[0].x2, -3.2783543701953e-005);
        EXPECT_EQ(d.EntText[0].st, u"1,820");
        EXPECT_EQ(d.EntText[static_cast<size_t>(d.EntTextN) - 1].st, u"ch=2700");
        // With 780 lines and 78 texts, every array has length 1000, so sizes say nothing about the
        // counts.
        EXPECT_EQ(d.EntLine.size(), 1000u);  // lengths grow by whole blocks
        EXPECT_EQ(d.EntNo.size(), 1000u);
        EXPECT_EQ(d.EntText.size(), 1000u);
        // This looks for the text anywhere among the texts read, matching both its no field and
        // its string.
        bool office = false;
        for (int32_t i = 0; i < d.EntTextN; ++i) {
            const TJwwEntText& t = d.EntText[static_cast<size_t>(i)];
            if (t.no == 1 && t.st == u"事務室玄関") office = true;
        }
        EXPECT_TRUE(office);
    }
    {
        TJGdata d;
        ASSERT_TRUE(open("04-", d));
        EXPECT_EQ(d.LGrpScale[0], 500.0);
        // This is the last of the sixteen group scales.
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
