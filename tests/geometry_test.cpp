// Segment intersection, point coincidence and distance: edge rows, crossings known
// by construction over many magnitudes, the lopsided snapping window, and bit-exact rows
// computed independently with exact arithmetic.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <ios>
#include <limits>

#include "util/MyFunc.h"

using MyFunc::LineCross;
using MyFunc::PointDist;
using MyFunc::SamePoint;

namespace {

constexpr double kUntouched = -777.25;

struct Seg { double x1, y1, x2, y2; };

struct CrossRow {
    const char* what;
    Seg a, b;
    int32_t result;
    double cx, cy;  // ignored when result is 0 (then cx, cy must stay untouched)
};

void ExpectRow(const CrossRow& r) {
    SCOPED_TRACE(r.what);
    double cx = kUntouched, cy = kUntouched;
    const int32_t got = LineCross(r.a.x1, r.a.y1, r.a.x2, r.a.y2, r.b.x1, r.b.y1, r.b.x2, r.b.y2, cx, cy);
    EXPECT_EQ(got, r.result);
    if (r.result == 0) {
        EXPECT_EQ(cx, kUntouched);
        EXPECT_EQ(cy, kUntouched);
    } else {
        EXPECT_DOUBLE_EQ(cx, r.cx);
        EXPECT_DOUBLE_EQ(cy, r.cy);
    }
}

}  // namespace

TEST(LineCross, EdgeRows) {
    const CrossRow rows[] = {
        {"X crossing", {0, 0, 10, 10}, {0, 10, 10, 0}, 1, 5, 5},
        {"meet at an end point, second vertical", {0, 0, 10, 0}, {10, 0, 10, 10}, 1, 10, 0},
        {"first vertical, crossing on it", {10, 0, 10, 10}, {0, 0, 20, 20}, 1, 10, 10},
        {"lines cross beyond the first segment", {0, 0, 1, 0}, {5, -1, 5, 1}, 2, 5, 0},
        {"lines cross beyond the second segment", {5, -1, 5, 1}, {0, 0, 1, 0}, 2, 5, 0},
        {"both sloping, crossing beyond both", {0, 0, 1, 1}, {0, 10, 1, 9}, 2, 5, 5},
        {"two vertical segments far apart", {0, 0, 0, 1}, {1e6, 5, 1e6, -5}, 0, 0, 0},
        {"two vertical segments on one line", {0, 0, 0, 1}, {0, 0.5, 0, 3}, 0, 0, 0},
        {"collinear overlapping", {0, 0, 10, 10}, {5, 5, 15, 15}, 0, 0, 0},
        {"parallel apart", {0, 0, 10, 10}, {0, 1, 10, 11}, 0, 0, 0},
        {"slopes 1000 and 1000.000000001", {0, 0, 1, 1000}, {0, 1, 1, 1001.000000001}, 0, 0, 0},
        {"zero-length on the other segment", {3, 3, 3, 3}, {0, 0, 10, 10}, 1, 3, 3},
        {"zero-length off the other segment", {3, 4, 3, 4}, {0, 0, 10, 10}, 2, 3, 3},
        {"zero-length second segment", {0, 0, 10, 10}, {7, 7, 7, 7}, 1, 7, 7},
        {"two zero-length segments", {1, 1, 1, 1}, {1, 1, 1, 1}, 0, 0, 0},
    };
    for (const CrossRow& r : rows) ExpectRow(r);
}

// A crossing up to 1e-8 beyond a segment's end still lies on it; clearly beyond does not.
TEST(LineCross, BoxesAreWidenedBySnapStep) {
    struct Row { double end; int32_t result; };
    // Horizontal segment from x = 0 to x = end, vertical segment at x = 1.
    const Row rows[] = {{1.0, 1}, {1.0 - 0.9e-8, 1}, {1.0 - 1e-7, 2}, {1.0 - 3e-8, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.end);
        double cx = kUntouched, cy = kUntouched;
        EXPECT_EQ(LineCross(0, 0, r.end, 0, 1, -1, 1, 1, cx, cy), r.result);
        EXPECT_EQ(cx, 1.0);
        EXPECT_EQ(cy, 0.0);
    }
    // Same in y: the vertical segment stops just short of the horizontal one.
    double cx = 0, cy = 0;
    EXPECT_EQ(LineCross(-1, 0, 1, 0, 0, 0.9e-8, 0, 1, cx, cy), 1);
    EXPECT_EQ(LineCross(-1, 0, 1, 0, 0, 1.1e-8, 0, 1, cx, cy), 2);
    EXPECT_EQ(LineCross(-1, 0, 1, 0, 0, -0.9e-8, 0, -1, cx, cy), 1);
    EXPECT_EQ(LineCross(-1, 0, 1, 0, 0, -1.1e-8, 0, -1, cx, cy), 2);
}

// trunc(d / 1e-8 + 0.5) goes toward zero, so -1e-8 snaps to zero and +1e-8 does not.
TEST(LineCross, LopsidedWindowForVerticalSegments) {
    struct Row { double x1, x2; bool vertical; };
    const Row rows[] = {
        {0, 1e-8, true},       // x1 - x2 = -1e-8
        {1e-8, 0, false},      // x1 - x2 = +1e-8
        {0, 1.4e-8, true},     // -1.4e-8
        {0, 1.6e-8, false},    // -1.6e-8
        {0.4e-8, 0, true},     // +0.4e-8
        {0.6e-8, 0, false},    // +0.6e-8
        {0, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x1 << " - " << r.x2);
        // First segment nearly vertical near x = 0, second the sloping line y = x + 0.5.
        double cx = kUntouched, cy = kUntouched;
        const int32_t got = LineCross(r.x1, -1, r.x2, 1, -1, -0.5, 1, 1.5, cx, cy);
        if (r.vertical) {
            EXPECT_EQ(got, 1);
            EXPECT_EQ(cx, r.x1) << "a vertical first segment puts the crossing on its x1";
            EXPECT_EQ(cy, (r.x1 - -1.0) * 1.0 + -0.5);
        } else {
            // Slope-intercept path: the crossing comes out of the steep line's equation.
            EXPECT_EQ(got, 1);
            EXPECT_NE(cx, r.x1);
        }
        // The same pair with the segments swapped uses the second-vertical branch.
        cx = cy = kUntouched;
        const int32_t swapped = LineCross(-1, -0.5, 1, 1.5, r.x1, -1, r.x2, 1, cx, cy);
        EXPECT_EQ(swapped, 1);
        if (r.vertical) EXPECT_EQ(cx, r.x1);
        else EXPECT_NE(cx, r.x1);
        // Both nearly vertical: parallel only when both snap.
        cx = cy = kUntouched;
        const int32_t both = LineCross(r.x1, -1, r.x2, 1, r.x1, 10, r.x2, 13, cx, cy);
        if (r.vertical) {
            EXPECT_EQ(both, 0);
            EXPECT_EQ(cx, kUntouched);
        } else {
            EXPECT_NE(both, 0);
        }
    }
}

// The slope difference uses the same window: m1 - m2 = -1e-8 is parallel, +1e-8 is not.
TEST(LineCross, LopsidedWindowForSlopes) {
    double cx = kUntouched, cy = kUntouched;
    // m1 = 0, m2 = 1e-8.
    EXPECT_EQ(LineCross(0, 0, 1, 0, 0, 1, 1, 1 + 1e-8, cx, cy), 0);
    EXPECT_EQ(cx, kUntouched);
    EXPECT_EQ(cy, kUntouched);
    // m1 = 1e-8, m2 = 0: the lines meet far away, near x = -1e8.
    EXPECT_EQ(LineCross(0, 0, 1, 1e-8, 0, 1, 1, 1, cx, cy), 2);
    EXPECT_NEAR(cx, 1.0 / (1e-8), 1e-4 * 1e8);
    EXPECT_NEAR(cy, 1.0, 1e-6);
}

// Segments built through a chosen point with simple slopes cross at that point, on
// both segments, from tiny drawings to huge coordinates.
TEST(LineCross, KnownCrossingsOverManyMagnitudes) {
    struct Dir { double dx, dy; };
    const Dir dirs[] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}, {2, 1}, {1, -3}, {-4, 1}, {3, 5}};
    const double offsets[] = {0, 1e-3, 1, 123.456, 1e4, 1e6, 1e9, 1e12};
    const double lengths[] = {1e-3, 1, 1e3, 1e6};
    const double signs[][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (double off : offsets)
        for (double len : lengths)
            for (const auto& sg : signs)
                for (size_t i = 0; i < std::size(dirs); ++i)
                    for (size_t j = 0; j < std::size(dirs); ++j) {
                        const Dir a = dirs[i], b = dirs[j];
                        if (a.dx * b.dy - a.dy * b.dx == 0) continue;  // parallel directions
                        const double px = sg[0] * off, py = sg[1] * off * 0.75;
                        const double ta = len, tb = len * 0.6;
                        double cx = kUntouched, cy = kUntouched;
                        const int32_t got = LineCross(px - ta * a.dx, py - ta * a.dy, px + ta * a.dx, py + ta * a.dy,
                                                      px - tb * b.dx, py - tb * b.dy, px + tb * b.dx, py + tb * b.dy,
                                                      cx, cy);
                        SCOPED_TRACE(testing::Message() << "P=(" << px << "," << py << ") len=" << len << " dirs "
                                                        << i << "," << j);
                        // Rounding of the end points and of the intercepts scales with |P| + len.
                        const double tol = 1e-13 * (off + len * 8);
                        EXPECT_NEAR(cx, px, tol);
                        EXPECT_NEAR(cy, py, tol);
                        // Near the middle of both segments, so on both of them. Far out, the
                        // rounding of cy exceeds the 1e-8 slack of a horizontal segment's flat box.
                        if (off <= 1e6) EXPECT_EQ(got, 1);
                        else EXPECT_NE(got, 0);
                    }
}

// Rows whose results were worked out with exact rational arithmetic, rounded to double
// after every step of LineCross (tests/data/geometry/line_cross_table.py). The notes in
// brackets name the other evaluations that would give another result: 80-bit x87
// intermediates, or a fused multiply-add. Compared bit for bit, so -0 counts too.
TEST(LineCross, ExactRowsFromRationalArithmetic) {
    struct ExactRow {
        const char* what;
        double a[4], b[4];
        int32_t result;
        double cx, cy;  // ignored when result is 0 (then cx, cy must stay untouched)
    };
    const ExactRow rows[] = {
    // Generated by tests/data/geometry/line_cross_table.py.
    {"X crossing, both sloping, at an inexact point [x87 differ]",
     {0x1.999999999999ap-4, 0x1.999999999999ap-3, 0x1.d99999999999ap+1, 0x1.e666666666666p+0},
     {0x1.3333333333333p-2, 0x1.4p+1, 0x1.7333333333333p+1, -0x1.999999999999ap-2},
     1, 0x1.b071903a6f7fp+0, 0x1.e6a424a8f7863p-1},
    {"first segment vertical",
     {0x1.4p+1, -0x1p+0, 0x1.4p+1, 0x1p+2},
     {0x1.3333333333333p-2, 0x1.6666666666666p-1, 0x1.4666666666666p+2, 0x1.a666666666666p+1},
     1, 0x1.4p+1, 0x1.e444444444444p+0},
    {"second segment vertical",
     {0x1.3333333333333p-2, 0x1.6666666666666p-1, 0x1.4666666666666p+2, 0x1.a666666666666p+1},
     {0x1.4p+1, -0x1p+0, 0x1.4p+1, 0x1p+2},
     1, 0x1.4p+1, 0x1.e444444444444p+0},
    {"x difference of -1e-8 counts as vertical [x87 differ]",
     {0x1.999999999999ap-4, -0x1p+0, 0x1.99999c48cb75ep-4, 0x1p+0},
     {-0x1p+0, -0x1p-1, 0x1p+0, 0x1.8p+0},
     1, 0x1.999999999999ap-4, 0x1.3333333333334p-1},
    {"x difference of +1e-8 does not [x87, fma differ]",
     {0x1.99999c48cb75ep-4, -0x1p+0, 0x1.999999999999ap-4, 0x1p+0},
     {-0x1p+0, -0x1p-1, 0x1p+0, 0x1.8p+0},
     1, 0x1.99999a2309f8dp-4, 0x1.3333334p-1},
    {"both vertical, far apart",
     {0x1.8p+1, 0x0p+0, 0x1.8p+1, 0x1p+0},
     {0x1.dp+2, -0x1.4p+2, 0x1.dp+2, 0x1.4p+2},
     0, 0, 0},
    {"near parallel: slopes 1e-9 apart, taken as parallel",
     {0x0p+0, 0x0p+0, 0x1p+2, 0x1p+0},
     {0x0p+0, 0x1p+0, 0x1p+2, 0x1.000000089705fp+1},
     0, 0, 0},
    {"near parallel: slope difference -1.4e-8 is still parallel",
     {0x0p+0, 0x0p+0, 0x1p+2, 0x1p+0},
     {0x0p+0, 0x1p+0, 0x1p+2, 0x1.0000007842536p+1},
     0, 0, 0},
    {"near parallel: slope difference +0.6e-8 is not",
     {0x0p+0, 0x0p+0, 0x1p+2, 0x1p+0},
     {0x0p+0, 0x1p+0, 0x1p+2, 0x1.ffffff98ebb89p+0},
     2, 0x1.3de4355823fc1p+27, 0x1.3de4355823fc1p+25},
    {"near parallel: slopes 1e-7 apart cross far away",
     {0x0p+0, 0x0p+0, 0x1p+2, 0x1p+0},
     {0x0p+0, 0x1p+0, 0x1p+2, 0x1.0000035afe535p+1},
     2, -0x1.312d0002b1e7bp+23, -0x1.312d0002b1e7bp+21},
    {"crossing at a shared end point",
     {0x0p+0, 0x0p+0, 0x1.6666666666666p-1, 0x1.3333333333333p-2},
     {0x1.6666666666666p-1, 0x1.3333333333333p-2, 0x1.e666666666666p+0, -0x1.199999999999ap+1},
     1, 0x1.6666666666666p-1, 0x1.3333333333333p-2},
    {"crossing at one segment's end, inside the other [x87, fma differ]",
     {0x1.999999999999ap-3, 0x1.999999999999ap-4, 0x1.199999999999ap+0, 0x1.7333333333333p+1},
     {-0x1.999999999999ap-2, 0x1.ccccccccccccdp-1, 0x1.4cccccccccccdp+1, 0x1.b333333333333p+0},
     1, 0x1.1333333333334p-1, 0x1.2666666666666p+0},
    {"crossing 1e-6 beyond an end",
     {0x0p+0, 0x0p+0, 0x1.ffffde7210be9p-1, 0x1.ffffde7210be9p-1},
     {0x0p+0, 0x1p+1, 0x1p+1, 0x0p+0},
     2, 0x1p+0, 0x1p+0},
    {"huge coordinates near 1e15 [x87, fma differ]",
     {0x1.18b541df218p+50, -0x1.c6bf52634p+47, 0x1.2f7205fdb18p+50, 0x1.3e52b9abep+48},
     {0x1.10d9316ecp+50, 0x1.6bcc41e9p+46, 0x1.3e52b9abep+50, 0x0p+0},
     1, 0x1.2458bde6f1627p+50, 0x1.9f9fbc4ee9dp+45},
    {"huge coordinates near 1e200 [x87, fma differ]",
     {-0x1.f5aa543c31387p+665, -0x1.4e718d7d7625ap+664, 0x1.a20df0dcd3af1p+666, 0x1.4e718d7d7625ap+665},
     {-0x1.4e718d7d7625ap+664, 0x1.4e718d7d7625ap+666, 0x1.4e718d7d7625ap+665, -0x1.f5aa543c31387p+666},
     1, 0x1.86cf7a30cf184p+661, 0x1.e0ff5b4fc3ceap+661},
    {"tiny drawing: every x difference snaps, all vertical",
     {0x1.12e0be826d695p-30, 0x0p+0, 0x1.9c511dc3a41dfp-29, 0x1.5798ee2308c3ap-28},
     {0x0p+0, 0x1.12e0be826d695p-30, 0x1.12e0be826d695p-28, 0x1.12e0be826d695p-29},
     0, 0, 0},
    {"tiny slopes of 2e-12 and -2e-12 snap together",
     {0x0p+0, 0x1.19799812dea11p-40, 0x1p+0, 0x1.a636641c4df1ap-39},
     {0x0p+0, 0x1.a636641c4df1ap-39, 0x1p+0, 0x1.19799812dea11p-40},
     0, 0, 0},
    {"small slopes of 1e-7 and -1e-7 cross",
     {0x0p+0, 0x0p+0, 0x1p+0, 0x1.ad7f29abcaf48p-24},
     {0x0p+0, 0x1.ad7f29abcaf48p-24, 0x1p+0, 0x0p+0},
     1, 0x1p-1, 0x1.ad7f29abcaf48p-25},
    {"first vertical, crossing y below the smallest normal double",
     {0x0p+0, -0x1p+0, 0x0p+0, 0x1p+0},
     {-0x1p+0, 0x1.59283684dba77p-1022, 0x1p+0, -0x0.730d67819e8d2p-1022},
     1, 0x0p+0, 0x0.730d67819e8d3p-1022},
    {"crossing x is -0 (0 divided by a negative slope difference)",
     {-0x1p+0, 0x1p+0, 0x1p+0, -0x1p+0},
     {-0x1p+0, -0x1p+0, 0x1p+0, 0x1p+0},
     1, -0x0p+0, 0x0p+0},
    {"vertical segment at x = -0 keeps the sign",
     {-0x0p+0, -0x1p+0, -0x0p+0, 0x1p+0},
     {-0x1p+0, -0x0p+0, 0x1p+0, -0x0p+0},
     1, -0x0p+0, 0x0p+0},
    {"both sloping: 80-bit intermediates give another crossing [x87, fma differ]",
     {0x1.7047ae147ae14p+5, -0x1.91e76c8b43958p+4, 0x1.5c6872b020c4ap+6, 0x1.0fcfdf3b645a2p+6},
     {-0x1.9576c8b439581p+5, 0x1.515c28f5c28f6p+5, 0x1.640f5c28f5c29p+6, 0x1.c916872b020c5p+3},
     1, 0x1.05f8c2d7c1edbp+6, 0x1.2fab93936ae48p+4},
    {"first vertical: 80-bit intermediates give another y [x87, fma differ]",
     {-0x1.8eed916872b02p+4, -0x1.fb2f1a9fbe76dp+4, -0x1.8eed916872b02p+4, 0x1.01ad0e5604189p+6},
     {-0x1.f222d0e560419p+5, 0x1.52bc6a7ef9db2p+4, -0x1.d0ccccccccccdp+3, -0x1.47a9fbe76c8b4p+4},
     1, -0x1.8eed916872b02p+4, -0x1.6cc5526224ed8p+3},
    {"second vertical: 80-bit intermediates give another y [x87, fma differ]",
     {0x1.0a5a1cac08312p+6, 0x1.eae978d4fdf3bp+3, -0x1.24d2f1a9fbe77p+6, -0x1.986e978d4fdf4p+5},
     {0x1.56624dd2f1aap+4, -0x1.2d2f1a9fbe76dp+2, 0x1.56624dd2f1aap+4, -0x1.4cdd2f1a9fbe7p+3},
     1, 0x1.56624dd2f1aap+4, -0x1.87c60fd185b4ep+2},
    {"both sloping: a fused multiply-add gives another crossing [x87, fma differ]",
     {0x1.ee395810624ddp+4, 0x1.3810624dd2f1bp+5, 0x1.9f7ced916872bp+5, -0x1.c7d70a3d70a3dp+4},
     {0x1.838p+6, 0x1.5fc49ba5e353fp+5, -0x1.4353f7ced9168p+2, 0x1.00e147ae147aep+4},
     1, 0x1.153da4ad486dp+5, 0x1.aee192581483cp+4},
    {"first vertical: a fused multiply-add gives another y [x87, fma differ]",
     {0x1.a9147ae147ae1p+5, 0x1.13b95810624ddp+6, 0x1.a9147ae147ae1p+5, -0x1.d65e353f7ced9p+4},
     {0x1.d8c8b43958106p+4, -0x1.eb395810624ddp+5, 0x1.4bf2b020c49bap+6, 0x1.945e353f7ced9p+5},
     1, 0x1.a9147ae147ae1p+5, -0x1.7fbdd609c6d2cp+3},
    {"box edge: 80-bit arithmetic would put the crossing outside [x87 differ]",
     {0x1.8p-1, -0x1p+0, 0x1.8p-1, 0x1p+0},
     {0x1.80000055e63b9p-1, 0x0p+0, 0x1.cp+0, 0x0p+0},
     1, 0x1.8p-1, 0x0p+0},
    };
    for (const ExactRow& r : rows) {
        SCOPED_TRACE(r.what);
        double cx = kUntouched, cy = kUntouched;
        EXPECT_EQ(LineCross(r.a[0], r.a[1], r.a[2], r.a[3], r.b[0], r.b[1], r.b[2], r.b[3], cx, cy), r.result);
        const double wantX = r.result == 0 ? kUntouched : r.cx, wantY = r.result == 0 ? kUntouched : r.cy;
        EXPECT_EQ(std::bit_cast<uint64_t>(cx), std::bit_cast<uint64_t>(wantX)) << std::hexfloat << cx << " want " << wantX;
        EXPECT_EQ(std::bit_cast<uint64_t>(cy), std::bit_cast<uint64_t>(wantY)) << std::hexfloat << cy << " want " << wantY;
    }
}

TEST(LineCross, NotANumberCrossingIsOutside) {
    const double inf = std::numeric_limits<double>::infinity();
    double cx = kUntouched, cy = kUntouched;
    // First vertical, second with an infinite slope through a huge rise: cy is not a number.
    EXPECT_EQ(LineCross(0, -1, 0, 1, -1, -inf, 1, inf, cx, cy), 2);
    EXPECT_EQ(cx, 0.0);
    EXPECT_TRUE(std::isnan(cy));
}

TEST(SamePoint, Tolerance) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row { double x1, y1, x2, y2; bool same; };
    const Row rows[] = {
        {1, 1, 1 + 1e-11, 1, true},
        {1, 1, 1 + 1e-9, 1, false},
        {1, 1, 1, 1 - 1e-11, true},
        {1, 1, 1, 1 - 1e-9, false},
        {0, 0, 1e-10, -1e-10, true},  // exactly the tolerance on both axes
        {0, 0, 1.0000001e-10, 0, false},
        {-5, 7, -5, 7, true},
        {nan, 0, nan, 0, false},
        {0, nan, 0, 0, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(SamePoint(r.x1, r.y1, r.x2, r.y2), r.same) << r.x1 << "," << r.y1 << " " << r.x2 << "," << r.y2;
        EXPECT_EQ(SamePoint(r.x2, r.y2, r.x1, r.y1), r.same) << "swapped";
    }
}

TEST(PointDist, Distances) {
    EXPECT_EQ(PointDist(0, 0, 3, 4), 5.0);
    EXPECT_EQ(PointDist(3, 4, 0, 0), 5.0);
    EXPECT_EQ(PointDist(-1, -1, -1, -1), 0.0);
    EXPECT_EQ(PointDist(1, 2, 6, 14), 13.0);
}
