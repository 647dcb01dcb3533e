// Round trips through the host's file format: a document read from a host file (or built
// by the appenders) is re-emitted, written as the answer, and read back into a new
// document, which must hold the same entities in the same order with the attributes the
// host was told.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "entall_records.h"
#include "exchange/JwwGaibu.h"
#include "support/Files.h"
#include "support/RealSamples.h"

namespace fs = std::filesystem;
using entall_test::Describe;
using entall_test::Nums;
using entall_test::Text;

namespace {

std::string G(const TJwwEntAttr& a) {
    return " g" + std::to_string(a.LGrp) + " l" + std::to_string(a.Lay);
}
std::string C(int32_t col) {
    return " c" + std::to_string(col);
}
std::string T(const TJwwEntAttr& a) {
    return " t" + std::to_string(a.Ltp);
}
std::string W(const TJwwEntAttr& a) {
    return " w" + std::to_string(a.Wid);
}
std::string Z(const TJwwEntAttr& a) {
    return " z" + std::to_string(a.Attr);
}
// A solid's RGB value is drawn only when its colour is 10.
std::string SolidCol(const TJwwEntAttr& a, int32_t rgb) {
    return C(a.Col) + (a.Col == 10 ? " rgb" + std::to_string(rgb) : "");
}
std::string TextPart(const TJwwEntText& t) {
    return " no" + std::to_string(t.no) + " cc" + std::to_string(t.cc) + " cn" + std::to_string(t.cn) +
           C(t.att.Col) + Nums({t.mw, t.mh, t.md, t.x1, t.y1, t.x2, t.y2}) + " " + Text(t.fo) + " " + Text(t.st);
}

// Entry i as the host receives it: the kind's own fields and exactly the attributes that the
// re-emission sends for that kind (a point has no line type, a text no line colour, and so
// on; the indicated-point number is never sent). `crv` is the curve number to show, or -1.
std::string Sent(const TJGdata& d, int32_t i, int32_t crv = -1) {
    const TJwwEntNo e = d.EntNo[static_cast<size_t>(i)];
    const auto other = [&] { return "kind" + std::to_string(e.yn); };
    return VisitEntity(d, e, Overloaded{
        [&](auto, const TJwwEntLine& r) {
            return "line" + G(r.att) + C(r.att.Col) + T(r.att) + W(r.att) + Z(r.att) +
                   (crv >= 0 ? " crv" + std::to_string(crv) : "") + Nums({r.x1, r.y1, r.x2, r.y2});
        },
        [&](auto, const TJwwEntCircle& r) {
            return "circle" + G(r.att) + C(r.att.Col) + T(r.att) + W(r.att) + Z(r.att) + Nums({r.cx, r.cy, r.cr});
        },
        [&](auto, const TJwwEntArc& r) {
            return "arc" + G(r.att) + C(r.att.Col) + T(r.att) + W(r.att) + Z(r.att) +
                   Nums({r.cx, r.cy, r.cr, r.sa, r.ea, r.he, r.ka});
        },
        [&](auto, const TJwwEntText& r) { return "text" + G(r.att) + Z(r.att) + TextPart(r); },
        [&](auto, const TJwwEntPnt& r) {
            return "point" + G(r.att) + C(r.att.Col) + W(r.att) + Z(r.att) + Nums({r.px, r.py});
        },
        [&](auto, const TJwwEntMark& r) {
            return "mark" + G(r.att) + C(r.att.Col) + W(r.att) + Z(r.att) + Nums({r.px, r.py, r.bai, r.ang}) +
                   " cod" + std::to_string(r.cod);
        },
        [&](auto, const TJwwEntDim& r) {
            return "dim" + G(r.att) + Z(r.att) + " line" + G(r.lin.att) + C(r.lin.att.Col) + T(r.lin.att) +
                   W(r.lin.att) + Nums({r.lin.x1, r.lin.y1, r.lin.x2, r.lin.y2}) + " text" + TextPart(r.txt);
        },
        [&](auto, const TJwwEntBlk&) { return other(); },  // never sent
        [&](auto, const TJwwEntSld2& r) {
            return "solid2" + G(r.att) + SolidCol(r.att, r.Color) + W(r.att) + Z(r.att) +
                   Nums({r.x1, r.y1, r.x2, r.y2});
        },
        [&](auto, const TJwwEntSld3& r) {
            return "solid3" + G(r.att) + SolidCol(r.att, r.Color) + Z(r.att) +
                   Nums({r.x1, r.y1, r.x2, r.y2, r.x3, r.y3});
        },
        [&](auto, const TJwwEntSld4& r) {
            return "solid4" + G(r.att) + SolidCol(r.att, r.Color) + Z(r.att) +
                   Nums({r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.x4, r.y4});
        },
        [&](auto k, const TJwwEntSldC& r) {
            return (k == kSolidC ? "solidC" : "solidD") + G(r.att) + SolidCol(r.att, r.Color) +
                   (k == kSolidD ? W(r.att) : "") + Z(r.att) + Nums({r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da}) +
                   " fl" + std::to_string(r.fl);
        },
        [&](auto k, const TJwwEntSldD& r) {
            return (k == kSolidO ? "solidO" : "solidG") + G(r.att) + SolidCol(r.att, r.Color) + Z(r.att) +
                   Nums({r.cx, r.cy, r.cr, r.he, r.ka, r.sa, r.da, r.ri});
        },
    }, other);
}

int32_t CrvOf(const TJGdata& d, int32_t i) {
    const TJwwEntNo e = d.EntNo[static_cast<size_t>(i)];
    return e.yn == kLine ? d.EntLine[static_cast<size_t>(e.no)].CrvNo : 0;
}

// What S_EntAll should bring back: every entity but block insertions, in list order. Curve
// numbers are not compared: the segments come back one by one.
std::vector<std::string> ExpectedAll(const TJGdata& d) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < d.EntN; ++i) {
        if (d.EntNo[static_cast<size_t>(i)].yn != kBlock) out.push_back(Sent(d, i));
    }
    return out;
}

// What S_EntAllp should bring back: the entities that are not curve segments in list order,
// then the curves by number, each as one curve. The answer numbers its curves 1, 2, 3 ...,
// so a curve comes back under its rank among the curve numbers that have segments.
std::vector<std::string> ExpectedAllp(const TJGdata& d) {
    std::vector<std::string> out;
    std::map<int32_t, std::vector<int32_t>> curves;
    for (int32_t i = 0; i < d.EntN; ++i) {
        if (d.EntNo[static_cast<size_t>(i)].yn == kBlock) continue;
        const int32_t c = CrvOf(d, i);
        if (c > 0) {
            curves[c].push_back(i);
        } else {
            out.push_back(Sent(d, i, 0));
        }
    }
    int32_t rank = 0;
    for (const auto& [c, positions] : curves) {
        ++rank;
        for (int32_t i : positions) out.push_back(Sent(d, i, rank));
    }
    return out;
}

std::vector<std::string> Got(const TJGdata& d, bool withCurves) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < d.EntN; ++i) out.push_back(withCurves ? Sent(d, i, CrvOf(d, i)) : Sent(d, i));
    return out;
}

// Re-emits `src`, writes the answer, and reads it into `back` (which shares the host's text
// styles, as the host keeps its own).
void RoundTrip(TJGdata& src, TJGdata& back, bool polyline) {
    src.S_Init();
    if (polyline) {
        src.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    } else {
        src.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    }
    const testsupport::TempDir dir("entall");
    const fs::path answer = dir.File("JWC_TEMP.TXT");
    src.SaveTempFile(answer.u16string());
    back.Mojisyu = src.Mojisyu;
    back.OpenTempFile(answer.u16string());
    back.S_Init();
}

fs::path Fixture(const char* name) {
    return fs::path(RQ62_SOURCE_DIR) / "tests" / "data" / "entall" / name;
}

}  // namespace

TEST(EntAllRoundTrip, HostFileWithEveryKindComesBackAsItself) {
    for (const char* name : {"every-kind.cp932.txt", "every-kind.utf8bom.txt"}) {
        for (bool polyline : {false, true}) {
            const std::string what = std::string(name) + (polyline ? " S_EntAllp" : " S_EntAll");
            TJGdata src;
            src.OpenTempFile(Fixture(name).u16string());
            // The fixture must really hold every kind, or the comparison below proves little.
            const int32_t counts[] = {src.EntLineN, src.EntCircN, src.EntArcN, src.EntTextN, src.EntPntN,
                                      src.EntMarkN, src.EntDimN, src.EntBlkN, src.EntSld2N, src.EntSld3N,
                                      src.EntSld4N, src.EntSldCN, src.EntSldEN, src.EntSldON, src.EntSldGN};
            for (int k = 0; k < 15; ++k) ASSERT_GT(counts[k], 0) << what << ": no entity of kind " << k + 1;
            const auto wantAll = ExpectedAll(src);
            const auto wantAllp = ExpectedAllp(src);

            TJGdata back;
            RoundTrip(src, back, polyline);
            EXPECT_EQ(back.MojiCode, src.MojiCode) << what;
            EXPECT_EQ(back.EntBlkN, 0) << what;
            EXPECT_EQ(Got(back, polyline), polyline ? wantAllp : wantAll) << what;
        }
    }
}

// The floor plan that the host wrote: 138 curves ended by attribute lines rather than "#".
TEST(EntAllRoundTrip, RealFloorPlanComesBackAsItself) {
    if (const std::string why = testsupport::RealSamplesMissing(); !why.empty()) GTEST_SKIP() << why;
    const fs::path sample = testsupport::RealSample("02-");
    ASSERT_FALSE(sample.empty()) << "no 02- file in " << testsupport::RealSamplesDir().string();
    for (bool polyline : {false, true}) {
        TJGdata src;
        src.OpenTempFile(sample.u16string());
        ASSERT_GT(src.EntLineN, 700);
        std::set<int32_t> curves;
        for (int32_t i = 0; i < src.EntN; ++i) {
            if (CrvOf(src, i) > 0) curves.insert(CrvOf(src, i));
        }
        ASSERT_GT(curves.size(), 100u);

        TJGdata back;
        RoundTrip(src, back, polyline);
        EXPECT_EQ(Got(back, polyline), polyline ? ExpectedAllp(src) : ExpectedAll(src))
            << (polyline ? "S_EntAllp" : "S_EntAll");
        if (polyline) {
            EXPECT_EQ(back.w_CrvNo, static_cast<int32_t>(curves.size())) << "one bracket per curve";
        }
    }
}

TEST(EntAllRoundTrip, AppendedEntitiesOfEveryKindComeBackAsThemselves) {
    for (bool polyline : {false, true}) {
        TJGdata src;
        src.WidF = true;      // as if the host had sent widths, so that they are answered
        src.MojiCode = true;  // a UTF-8 answer keeps the Japanese texts whatever the ANSI code page
        src.Mojisyu[3] = TJwwMojisyu{4.5, 5.5, 0.75, 9};
        src.A_LGrp(2);
        src.A_Lay(11);
        src.A_Col(12, 1);
        src.A_Ltp(18, 1);
        src.A_Wid(3);
        src.A_Line(0, 0, 10, 0);
        src.A_Attr(5);
        src.A_Circle(5, 5, 2.5);
        src.A_Arc(5, 5, 2.5, 30, 120, 0, 15);
        src.A_Attr(0);
        src.A_Mjs(3, 0, 0, 0, 0, 0);
        src.A_Mbs(4);
        src.A_Font(u"<ＭＳ 明朝>");
        src.A_Text(5, 1, 2, 3, 0, u" 居間 \"LD\" ");
        src.A_Mjs(0, 2.5, 3.5, 0.5, 6, 0);
        src.A_Text(0, 1, 2, 0, 3, u"free");
        src.A_PCol(4, 0);
        src.A_Ten(1.25, -2.5);
        src.A_Mark(3, 4, 0, 45, 12);
        src.A_Dim(0, 0, 3, 4, 1, 1, 1, 0, u"");
        src.A_Mjs(3, 0, 0, 0, 0, 0);
        src.A_Dim(TJwwEntAttr{0, 4, 5, 7, 2, 1, 0}, 0, 0, 100, 0, 50, 10, 5, 0, u"1,000");
        src.A_Col(10, 0);
        src.A_SCol(0x00FF80);
        src.A_Solid2(0, 0, 1, 1);
        src.A_Solid3(0, 0, 1, 0, 0, 1);
        src.A_Solid4(0, 0, 1, 0, 1, 1, 0, 1);
        src.A_Solid4(0, 0, 0, 0, 2, 0, 2, 2);  // falls back to three points
        src.A_SolidC(0, 0, 5, 1, 0, 0, 6.28318530717959, -1);
        src.A_SolidD(0, 0, 5, 0.5, 10, 0, 3.14159265358979, 100);
        src.A_Attr(24);
        src.A_SolidO(0, 0, 5, 1, 0, 0, 6.28318530717959, 2.5);
        src.A_Attr(0);
        src.A_SColRGB(1, 2, 3);
        src.A_SolidG(0, 0, 5, 1, 0, 0, 6.28318530717959, 2.5);
        src.A_Col(3, 0);
        src.A_Solid3(TJwwEntAttr{0, 1, 1, 3, 1, 0, 2}, 5, 5, 6, 5, 5, 6);
        src.A_Line(-1, -1, -2, -2);
        src.EntLine[static_cast<size_t>(src.EntLineN) - 1].CrvNo = 1;  // appended segments are free; make one curve
        src.A_Line(-2, -2, -3, -1);
        src.EntLine[static_cast<size_t>(src.EntLineN) - 1].CrvNo = 1;
        ASSERT_EQ(src.EntN, 20);

        const auto want = polyline ? ExpectedAllp(src) : ExpectedAll(src);
        TJGdata back;
        RoundTrip(src, back, polyline);
        EXPECT_EQ(Got(back, polyline), want) << (polyline ? "S_EntAllp" : "S_EntAll");
    }
}
