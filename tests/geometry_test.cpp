// Segment intersection, point coincidence and distance: edge rows, crossings known
// by construction over many magnitudes, the lopsided snapping window, and a bit-exact
// comparison with the formulas written out step by step.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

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

// The result, cx and cy are exactly those of the formulas taken step by step on doubles
// (no reordering, no fused multiply-add, no extended precision).
TEST(LineCross, BitExactAgainstTheStepwiseFormulas) {
    auto snapsToZero = [](double d) { return std::trunc(d / 1e-8 + 0.5) * 1e-8 == 0.0; };
    auto reference = [&](const double* v, double& cx, double& cy) -> int32_t {
        const double x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3], x3 = v[4], y3 = v[5], x4 = v[6], y4 = v[7];
        const bool v1 = snapsToZero(x1 - x2), v2 = snapsToZero(x3 - x4);
        if (v1 && v2) return 0;
        if (v1) {
            const double m2 = (y4 - y3) / (x4 - x3);
            cx = x1;
            cy = (x1 - x3) * m2 + y3;
        } else if (v2) {
            const double m1 = (y2 - y1) / (x2 - x1);
            cx = x3;
            cy = (x3 - x1) * m1 + y1;
        } else {
            const double m1 = (y2 - y1) / (x2 - x1);
            const double b1 = y1 - m1 * x1;
            const double m2 = (y4 - y3) / (x4 - x3);
            const double b2 = y3 - m2 * x3;
            if (snapsToZero(m1 - m2)) return 0;
            cx = (b2 - b1) / (m1 - m2);
            cy = m1 * cx + b1;
        }
        auto in = [](double c, double a, double b) { return std::fmin(a, b) - 1e-8 <= c && c <= std::fmax(a, b) + 1e-8; };
        return in(cx, x1, x2) && in(cy, y1, y2) && in(cx, x3, x4) && in(cy, y3, y4) ? 1 : 2;
    };
    std::mt19937_64 rng(20240611);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> expo(-6, 9);
    std::uniform_int_distribution<int> kind(0, 5);
    int seen[3] = {0, 0, 0};
    for (int n = 0; n < 200000; ++n) {
        const double scale = std::ldexp(1.0, expo(rng) * 3);
        double v[8];
        for (double& c : v) c = unit(rng) * scale;
        switch (kind(rng)) {
            case 0: v[2] = v[0]; break;                          // first vertical
            case 1: v[6] = v[4]; break;                          // second vertical
            case 2: v[2] = v[0] + unit(rng) * 2e-8; break;       // near the vertical window
            case 3: v[7] = v[5] + (v[6] - v[4]) * ((v[3] - v[1]) / (v[2] - v[0])); break;  // near parallel
            default: break;
        }
        double cx = kUntouched, cy = kUntouched, rx = kUntouched, ry = kUntouched;
        const int32_t want = reference(v, rx, ry);
        const int32_t got = LineCross(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], cx, cy);
        ++seen[want];
        ASSERT_EQ(got, want) << n;
        // Bit patterns, so that -0 and NaN are compared too.
        ASSERT_EQ(std::bit_cast<uint64_t>(cx), std::bit_cast<uint64_t>(rx)) << n;
        ASSERT_EQ(std::bit_cast<uint64_t>(cy), std::bit_cast<uint64_t>(ry)) << n;
    }
    // Every branch of the result was exercised.
    EXPECT_GT(seen[0], 1000);
    EXPECT_GT(seen[1], 1000);
    EXPECT_GT(seen[2], 1000);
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
