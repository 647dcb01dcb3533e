// Every entity command, written to a file and read back as the host's file would be,
// gives one entity of its kind with the values it was given: over a table of entities
// and over a fixed-seed random drawing with attributes, curves and dimensions mixed.
// Values are decimals of at most 15 significant digits, which the 15-digit number
// format carries exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <iomanip>
#include <random>

#include "platform/TextFile.h"
#include "support/Files.h"
#include "util/MyFunc.h"
#include "writer_support.h"


namespace {

// One entity as the reader stores it, flattened: kind, numbers in parameter order of
// the command that writes it, and its integer code and text where it has them.
struct Rep {
    // The value Flatten copies from the entity's yn field, compared against the kLine, kText and
    // other kind constants in the expectations.
    int32_t kind = 0;
    // Order matters because the defaulted equality compares the vectors element by element; for
    // example, a dimension holds its line's four values followed by its text box's four.
    std::vector<double> nums;
    // Holds CrvNo for lines, no for texts and dimensions, cod for marks and fl for TJwwEntSldC;
    // every other kind leaves it at zero.
    int32_t code = 0;
    std::u16string text;
    // Doubles are compared with ==, so -0.0 equals 0.0 and a NaN would never match. The
    // expectations here use only finite values.
    bool operator==(const Rep&) const = default;
};

// Seventeen significant digits make two doubles that differ in the last bit print differently when
// gtest shows a failed EXPECT_EQ on Rep.
std::ostream& operator<<(std::ostream& os, const Rep& r) {
    os << "kind " << r.kind << " [";
    os << std::setprecision(17);
    for (double v : r.nums) os << ' ' << v;
    return os << " ] code " << r.code << " text \"" << writer_test::U8(r.text) << '"';
}

// Each overload ignores its first argument and maps one entity struct onto Rep. The separate last
// lambda gives a Rep with only the kind, so that case can only match an expectation with no
// numbers, code or text.
Rep Flatten(const TJGdata& r, const TJwwEntNo& e) {
    const int32_t k = e.yn;
    return VisitEntity(r, e, Overloaded{
        [&](auto, const TJwwEntLine& x) -> Rep { return {k, {x.x1, x.y1, x.x2, x.y2}, x.CrvNo, {}}; },
        [&](auto, const TJwwEntCircle& x) -> Rep { return {k, {x.cx, x.cy, x.cr}, 0, {}}; },
        [&](auto, const TJwwEntArc& x) -> Rep { return {k, {x.cx, x.cy, x.cr, x.sa, x.ea, x.he, x.ka}, 0, {}}; },
        [&](auto, const TJwwEntText& x) -> Rep { return {k, {x.x1, x.y1, x.x2, x.y2}, x.no, x.st}; },
        [&](auto, const TJwwEntPnt& x) -> Rep { return {k, {x.px, x.py}, 0, {}}; },
        [&](auto, const TJwwEntMark& x) -> Rep { return {k, {x.px, x.py, x.bai, x.ang}, x.cod, {}}; },
        [&](auto, const TJwwEntDim& x) -> Rep {
            // The code and text come from the dimension's text part. For example, S_Dim(0, 0, 3,
            // 4, ...) with an empty text is expected back with code 2 and text "5", the length of
            // the 3-4-5 line.
            return {k,
                    {x.lin.x1, x.lin.y1, x.lin.x2, x.lin.y2, x.txt.x1, x.txt.y1, x.txt.x2, x.txt.y2},
                    x.txt.no, x.txt.st};
        },
        [&](auto, const TJwwEntBlk&) -> Rep { return {k, {}, 0, {}}; },
        [&](auto, const TJwwEntSld2& x) -> Rep { return {k, {x.x1, x.y1, x.x2, x.y2}, 0, {}}; },
        [&](auto, const TJwwEntSld3& x) -> Rep { return {k, {x.x1, x.y1, x.x2, x.y2, x.x3, x.y3}, 0, {}}; },
        [&](auto, const TJwwEntSld4& x) -> Rep {
            return {k, {x.x1, x.y1, x.x2, x.y2, x.x3, x.y3, x.x4, x.y4}, 0, {}};
        },
        [&](auto, const TJwwEntSldC& x) -> Rep { return {k, {x.cx, x.cy, x.cr, x.he, x.ka, x.sa, x.da}, x.fl, {}}; },
        [&](auto, const TJwwEntSldD& x) -> Rep {
            return {k, {x.cx, x.cy, x.cr, x.he, x.ka, x.sa, x.da, x.ri}, 0, {}};
        },
    }, [&]() -> Rep { return {k, {}, 0, {}}; });
}

// Always returns a reference into r: either the visited entity's att or, from the fallback,
// r.EntSunLine.att. The reference stays valid as long as r does.
const TJwwEntAttr& AttrOf(const TJGdata& r, const TJwwEntNo& e) {
    return VisitEntity(
        r, e, [](auto, const auto& x) -> const TJwwEntAttr& { return x.att; },
        [&]() -> const TJwwEntAttr& { return r.EntSunLine.att; });
}

// Writes the document's answer into a fresh folder and reads it back.
class RoundTrip : public ::testing::Test {
protected:
    // A fatal failure inside this helper ends only the helper, so callers follow it with their own
    // ASSERT on EntN. The last check requires the reader to have found the same encoding the
    // writer used.
    void WriteAndRead(TJGdata& w, TJGdata& r) {
        // Every call in one test writes the same name, so a loop of cases replaces the previous
        // answer each time.
        const std::u16string fn = dir_.File("JWC_TEMP.TXT").u16string();
        ASSERT_TRUE(w.SaveTempFile(fn));
        ASSERT_TRUE(r.OpenTempFile(fn));
        EXPECT_EQ(r.MojiCode, w.MojiCode);
    }
    testsupport::TempDir dir_{"writer-rt"};
};

// name feeds SCOPED_TRACE, write issues exactly one command on a fresh document, and expected is
// the single entity the reader must then hold.
struct TableCase {
    const char* name;
    std::function<void(TJGdata&)> write;
    Rep expected;
};

// Some rows check repairs rather than copies. A mark with scale 0 and code 50 reads back with
// scale 1 and code -3. A fourth corner equal to the first gives a three-corner solid. An empty
// dimension text becomes the line's length.
const std::vector<TableCase> kTable = {
    {"line", [](TJGdata& d) { d.S_Line(-1.5, 2, 3e-5, 1E20); }, {kLine, {-1.5, 2, 3e-5, 1E20}, 0, {}}},
    {"point", [](TJGdata& d) { d.S_Ten(0.1, -0.0001); }, {kPoint, {0.1, -0.0001}, 0, {}}},
    {"marker", [](TJGdata& d) { d.S_Mark(1, 2, 2.5, 45, -7); }, {kMark, {1, 2, 2.5, 45}, -7, {}}},
    {"marker repaired", [](TJGdata& d) { d.S_Mark(1, 2, 0, 30, 50); }, {kMark, {1, 2, 1, 30}, -3, {}}},
    {"circle", [](TJGdata& d) { d.S_Circle(5, 5, 2); }, {kCircle, {5, 5, 2}, 0, {}}},
    {"arc", [](TJGdata& d) { d.S_Arc(5, 5, 2, 0, 1.5707963267949, -0.5, 30); },
     {kArc, {5, 5, 2, 0, 1.5707963267949, -0.5, 30}, 0, {}}},
    {"text with blanks and quotes",
     [](TJGdata& d) { d.S_Text(7, 1, 2, 3, 4, u"  say \"hi\" = 1  "); },
     {kText, {1, 2, 3, 4}, 7, u"  say \"hi\" = 1  "}},
    {"text of kind 2 outside a dimension", [](TJGdata& d) { d.S_Text(2, 0, 0, 1, 0, u"x"); },
     {kText, {0, 0, 1, 0}, 2, u"x"}},
    {"dimension with its length", [](TJGdata& d) { d.S_Dim(0, 0, 3, 4, 1, 1, 2, 0, u""); },
     {kDim, {0, 0, 3, 4, 1, 1, 2, 0}, 2, u"5"}},
    {"two-corner solid", [](TJGdata& d) { d.S_Solid2(0, 0, 1, 1); }, {kSolid2, {0, 0, 1, 1}, 0, {}}},
    {"three-corner solid", [](TJGdata& d) { d.S_Solid3(0, 0, 1, 0, 1, 1); },
     {kSolid3, {0, 0, 1, 0, 1, 1}, 0, {}}},
    {"four-corner solid", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 1); },
     {kSolid4, {0, 0, 1, 0, 1, 1, 0, 1}, 0, {}}},
    {"four corners reduced to three", [](TJGdata& d) { d.S_Solid4(0, 0, 1, 0, 1, 1, 0, 0); },
     {kSolid3, {0, 0, 1, 0, 1, 1}, 0, {}}},
    {"circular solid C", [](TJGdata& d) { d.S_SolidC(1, 2, 3, 0.5, 10, 20, 30, 100); },
     {kSolidC, {1, 2, 3, 0.5, 10, 20, 30}, 100, {}}},
    {"circular solid D", [](TJGdata& d) { d.S_SolidD(1, 2, 3, 0.5, 10, 20, 30, 0); },
     {kSolidD, {1, 2, 3, 0.5, 10, 20, 30}, 0, {}}},
    {"ring O", [](TJGdata& d) { d.S_SolidO(1, 2, 3, 0.5, 10, 20, 30, 1.5); },
     {kSolidO, {1, 2, 3, 0.5, 10, 20, 30, 1.5}, 0, {}}},
    {"ring G", [](TJGdata& d) { d.S_SolidG(1, 2, 3, 0.5, 10, 20, 30, 1.5); },
     {kSolidG, {1, 2, 3, 0.5, 10, 20, 30, 1.5}, 0, {}}},
};

}  // namespace

// Each case gets its own writer and reader, and S_Init runs before the command, so no state
// carries over between rows.
TEST_F(RoundTrip, EachCommandGivesOneEntityOfItsKind) {
    for (const auto& c : kTable) {
        SCOPED_TRACE(c.name);
        TJGdata w;
        w.S_Init();
        c.write(w);
        TJGdata r;
        WriteAndRead(w, r);
        ASSERT_EQ(r.EntN, 1);
        EXPECT_EQ(Flatten(r, r.EntNo[0]), c.expected);
    }
}

// S_PLine writes all pieces set since the last S_PLineReset as one curve with the next curve
// number. Two calls therefore give the same two pieces twice, as curves 1 and 2. A single piece
// after the reset is a plain line with CrvNo 0.
TEST_F(RoundTrip, PolylineBecomesOneCurve) {
    TJGdata w;
    w.S_Init();
    w.S_PLineSet(0, 0, 1, 0);
    w.S_PLineSet(1, 0, 1, 1);
    w.S_PLine();
    w.S_PLine();
    w.S_PLineReset();
    w.S_PLineSet(5, 5, 6, 6);
    w.S_PLine();
    TJGdata r;
    WriteAndRead(w, r);
    ASSERT_EQ(r.EntN, 5);
    const std::vector<Rep> expected = {
        {kLine, {0, 0, 1, 0}, 1, {}}, {kLine, {1, 0, 1, 1}, 1, {}},
        {kLine, {0, 0, 1, 0}, 2, {}}, {kLine, {1, 0, 1, 1}, 2, {}},
        {kLine, {5, 5, 6, 6}, 0, {}},
    };
    // EntNo is indexed with size_t, hence the casts.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Flatten(r, r.EntNo[static_cast<size_t>(i)]), expected[static_cast<size_t>(i)]);
}

// The text mixes full-width letters, an ideographic space and half-width katakana. The ANSI pass
// runs only where encoding あ gives the CP932 bytes, since the text cannot be carried otherwise.
TEST_F(RoundTrip, JapaneseTextInBothEncodings) {
    const std::u16string text = u"ＭＳ 明朝　表示 ｱｲｳ";
    for (bool utf8 : {true, false}) {
        if (!utf8 && platform::EncodeAnsi(u"あ") != "\x82\xA0") continue;  // ANSI is not CP932 here
        SCOPED_TRACE(utf8 ? "UTF-8" : "CP932");
        TJGdata w;
        w.MojiCode = utf8;
        w.S_Init();
        w.S_Text(0, 1, 2, 3, 4, text);
        w.S_Dim(0, 0, 10, 0, 0, 1, 1, 0, text);
        TJGdata r;
        WriteAndRead(w, r);
        ASSERT_EQ(r.EntN, 2);
        // A text keeps the code it was given (0), while the dimension's text is expected with code
        // 2, as in the table.
        EXPECT_EQ(Flatten(r, r.EntNo[0]), (Rep{kText, {1, 2, 3, 4}, 0, text}));
        EXPECT_EQ(Flatten(r, r.EntNo[1]), (Rep{kDim, {0, 0, 10, 0, 0, 1, 1, 0}, 2, text}));
    }
}

namespace {

// A random decimal of at most 13 significant digits, occasionally far from 1.
class DecimalSource {
public:
    // The fixed seed makes each seed draw the same drawing on every run.
    explicit DecimalSource(uint32_t seed) : rng_(seed) {}

    // The mantissa has at most ten digits and is scaled by a power of ten, with -3 weighted three
    // times in ten. For example, m = 1234567890 and e = -3 give 1234567.89.
    double Any() {
        const int64_t m = std::uniform_int_distribution<int64_t>(-9999999999LL, 9999999999LL)(rng_);
        const int e = Pick({-6, -6, -3, -3, -3, 0, 0, 3, -12, 12});
        return Scale(m, e);
    }
    // Redraws until |v| is at least 1e-6, for values such as a mark's scale, where the table shows
    // that a zero is read back changed.
    double NonZero() {
        double v;
        do v = Any(); while (std::fabs(v) < 1e-6);
        return v;
    }
    // A decimal of three places strictly between lo and hi (whole numbers).
    double Between(int lo, int hi) {
        // The bounds exclude both ends. Between(0, 1000) ranges over 0.001 to 999.999, so a radius
        // drawn this way is never zero.
        const int64_t m = std::uniform_int_distribution<int64_t>(int64_t{lo} * 1000 + 1, int64_t{hi} * 1000 - 1)(rng_);
        return static_cast<double>(m) / 1000;
    }
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // Uniform over the listed entries, so a repeated entry is drawn more often.
    int Pick(std::initializer_list<int> v) { return *(v.begin() + Int(0, static_cast<int>(v.size()) - 1)); }

    // One to twelve characters, including a quote, an equals sign, a blank and an ideographic
    // space. If MyFunc::DelSpace leaves nothing, a 'k' is appended so that the text is never
    // blanks alone.
    std::u16string Text() {
        static const std::u16string kChars = u"abcXYZ019 \"=.-_あ表ｱ　漢字";
        std::u16string s;
        const int len = Int(1, 12);
        for (int i = 0; i < len; ++i) s += kChars[static_cast<size_t>(Int(0, static_cast<int>(kChars.size()) - 1))];
        if (MyFunc::DelSpace(s).empty()) s += u'k';
        return s;
    }

private:
    static double Scale(int64_t m, int e) {
        // Exact integer times or over an exact power of ten: the nearest double to the decimal.
        static constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
        // Pick in Any yields |e| of at most 12, the last index of kPow10.
        const double p = kPow10[std::abs(e)];
        return e < 0 ? static_cast<double>(m) / p : static_cast<double>(m) * p;
    }
    std::mt19937 rng_;
};

// Reads the vector as x, y pairs. It is true when any two points lie within 1e-3 of each other in
// both coordinates. Callers redraw in that case, so segments, dimension lines and solid corners
// are never degenerate and a four-corner solid is never reduced to three.
bool AnyTwoClose(const std::vector<double>& xy) {
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        for (size_t j = i + 2; j + 1 < xy.size(); j += 2)
            if (std::fabs(xy[i] - xy[j]) < 1e-3 && std::fabs(xy[i + 1] - xy[j + 1]) < 1e-3) return true;
    return false;
}

// What the reader should find for one written entity, with the attributes sent before it.
struct Planned {
    // attr is the bit set the reader should show: the drawn bits after the z5 rule, or 0 where the
    // test passes 0 to add.
    Rep rep;
    int32_t lgrp, lay, col, ltp, attr;
};

}  // namespace

// Three seeds of 400 draws each. Attributes are sent before every entity, and plan records the
// expected entities in write order, which is the order in which they are compared after reading.
TEST_F(RoundTrip, RandomDrawingWithAttributes) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        DecimalSource g(seed);
        TJGdata w;
        // Odd seeds answer in the ANSI code page, where it is CP932 (the texts are Japanese).
        w.MojiCode = seed % 2 == 0 || platform::EncodeAnsi(u"あ") != "\x82\xA0";
        w.S_Init();
        std::vector<Planned> plan;
        // Counts only runs of two or more pieces, so the expected curve numbers are 1, 2, 3, ...
        // in order.
        int32_t curves = 0;
        for (int k = 0; k < 400; ++k) {
            const int32_t lgrp = g.Int(0, 15), lay = g.Int(0, 15), col = g.Int(1, 9), ltp = g.Int(1, 9);
            const int32_t bits = g.Int(0, 31);
            w.S_LGrp(lgrp);
            w.S_Lay(lay);
            w.S_Col(col, 0);
            w.S_PCol(col, 0);
            w.S_Ltp(ltp, 0);
            w.S_Attr(bits);
            // z5 takes the place of z4.
            const int32_t attr = (bits & 16) ? (bits & ~8) : bits;
            // A negative a means "use attr". Passing 0 expects no attribute bits on that entity.
            auto add = [&](Rep rep, int32_t a = -1) { plan.push_back({std::move(rep), lgrp, lay, col, ltp, a < 0 ? attr : a}); };
            // For 9 to 15 the drawn number itself is recorded as the expected kind.
            const int kind = g.Int(1, 15);
            std::vector<double> v;
            switch (kind) {
                case 1: case 8: {  // a line segment; 8, never written, stands for a polyline of 2..4 pieces
                    const int pieces = kind == 1 ? 1 : g.Int(2, 4);
                    w.S_PLineReset();
                    // Incremented before the pieces are added, so every piece of the run shares
                    // the new number.
                    if (pieces > 1) ++curves;
                    for (int p = 0; p < pieces; ++p) {
                        do v = {g.Any(), g.Any(), g.Any(), g.Any()}; while (AnyTwoClose(v));
                        w.S_PLineSet(v[0], v[1], v[2], v[3]);
                        // Only the first segment of a run takes the attribute bits.
                        add({kLine, v, pieces > 1 ? curves : 0, {}}, p == 0 ? -1 : 0);
                    }
                    // Writes the whole run only after all its pieces have been set.
                    w.S_PLine();
                    break;
                }
                case 2: v = {g.Any(), g.Any(), g.Between(0, 1000)}; w.S_Circle(v[0], v[1], v[2]); add({kCircle, v, 0, {}}); break;
                case 3:
                    // The sixth value is NonZero.
                    v = {g.Any(), g.Any(), g.Between(0, 1000), g.Any(), g.Any(), g.NonZero(), g.Any()};
                    w.S_Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
                    add({kArc, v, 0, {}});
                    break;
                case 4: {
                    v = {g.Any(), g.Any(), g.NonZero(), g.Any()};
                    const int no = g.Int(0, 9);
                    const std::u16string t = g.Text();
                    w.S_Text(no, v[0], v[1], v[2], v[3], t);
                    add({kText, v, no, t});
                    break;
                }
                case 5: v = {g.Any(), g.Any()}; w.S_Ten(v[0], v[1]); add({kPoint, v, 0, {}}); break;
                case 6: {
                    v = {g.Any(), g.Any(), g.NonZero(), g.Any()};
                    // Codes from -7 to 11 are expected back unchanged, unlike the table's code 50.
                    const int cod = g.Int(-7, 11);
                    w.S_Mark(v[0], v[1], v[2], v[3], cod);
                    add({kMark, v, cod, {}});
                    break;
                }
                case 7: {
                    do v = {g.Any(), g.Any(), g.Any(), g.Any()}; while (AnyTwoClose(v));
                    // The text box's four values follow the line's, and the third of them is
                    // NonZero.
                    v.insert(v.end(), {g.Any(), g.Any(), g.NonZero(), g.Any()});
                    const std::u16string t = g.Text();
                    w.S_Dim(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], t);
                    // The bits go to the dimension's line (read before its text), not to the dimension.
                    add({kDim, v, 2, t}, 0);
                    break;
                }
                case 9: case 10: case 11: {
                    // 9, 10 and 11 become 2, 3 and 4 corners.
                    const int corners = kind - 7;
                    do {
                        v.clear();
                        for (int c = 0; c < 2 * corners; ++c) v.push_back(g.Any());
                    } while (AnyTwoClose(v));
                    if (corners == 2) w.S_Solid2(v[0], v[1], v[2], v[3]);
                    if (corners == 3) w.S_Solid3(v[0], v[1], v[2], v[3], v[4], v[5]);
                    if (corners == 4) w.S_Solid4(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
                    add({kind, v, 0, {}});
                    break;
                }
                case 12: case 13: {
                    v = {g.Any(), g.Any(), g.Between(0, 1000), g.NonZero(), g.Any(), g.Any(), g.Any()};
                    // Solid C draws its code from -1, 0, 5 and 100; solid D draws from 0 and 100.
                    const int cod = kind == 12 ? g.Pick({-1, 0, 5, 100}) : g.Pick({0, 100});
                    if (kind == 12) w.S_SolidC(v[0], v[1], v[2], v[3], v[4], v[5], v[6], cod);
                    else w.S_SolidD(v[0], v[1], v[2], v[3], v[4], v[5], v[6], cod);
                    add({kind, v, cod, {}});
                    break;
                }
                case 14: case 15: {
                    // For r = 5, the third value falls strictly between 4 and 5 and the eighth
                    // strictly between 0 and 4, so the eighth is always below the third.
                    const int r = g.Int(2, 1000);
                    v = {g.Any(), g.Any(), g.Between(r - 1, r), g.NonZero(), g.Any(), g.Any(), g.Any(), g.Between(0, r - 1)};
                    if (kind == 14) w.S_SolidO(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
                    else w.S_SolidG(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
                    add({kind, v, 0, {}});
                    break;
                }
            }
        }
        TJGdata r;
        WriteAndRead(w, r);
        // One entity is expected per plan entry, and a polyline contributes one entry per piece.
        ASSERT_EQ(r.EntN, static_cast<int32_t>(plan.size()));
        for (size_t i = 0; i < plan.size(); ++i) {
            const Planned& p = plan[i];
            SCOPED_TRACE("entity " + std::to_string(i));
            // A mismatch here ends the whole test, including any seeds not yet run.
            ASSERT_EQ(Flatten(r, r.EntNo[i]), p.rep);
            const TJwwEntAttr& a = AttrOf(r, r.EntNo[i]);
            EXPECT_EQ(a.LGrp, p.lgrp);
            EXPECT_EQ(a.Lay, p.lay);
            EXPECT_EQ(a.Ltp, p.ltp);
            EXPECT_EQ(a.Attr, p.attr);
            // Texts and dimensions take their colour from the text style instead.
            if (p.rep.kind != kText && p.rep.kind != kDim) {
                EXPECT_EQ(a.Col, p.col);
            }
        }
    }
}
