// The curve search against the curves' literal pair loop, point for point and bit for
// bit: generated drawings of circles, arcs, tilted ellipses, elliptical arcs and segments
// at several scales and cell sizes, drawings built on every tolerance edge of the pair
// tests, curves on the grid's cell edges, and the kept fuzz inputs' decoder on its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "crossing/CurveGrid.h"
#include "fuzz/curves_check.h"

namespace {

using fuzzcheck::CompareCurveSearch;
using fuzzcheck::CurveDrawing;

// A portable generator (splitmix64), so every platform builds the same drawings.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t Next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1p-53; }
    double In(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    int Pick(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t s_;
};

TJwwEntLine Seg(double x1, double y1, double x2, double y2, int32_t crv = 0) {
    TJwwEntLine s;
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2, s.CrvNo = crv;
    return s;
}

curves::Curve Circle(double cx, double cy, double r, int32_t crv = 0) {
    TJwwEntCircle c;
    c.cx = cx, c.cy = cy, c.cr = r;
    return curves::CurveFromCircle(c, crv);
}

curves::Curve Arc(double cx, double cy, double r, double sa, double ea, double he = 1, double ka = 0,
                  int32_t crv = 0) {
    TJwwEntArc a;
    a.cx = cx, a.cy = cy, a.cr = r, a.he = he, a.ka = ka, a.sa = sa, a.ea = ea;
    return curves::CurveFromArc(a, crv);
}

struct Generated {
    const char* name;
    uint64_t seed;
    int entities;
    double origin;    // where the drawing lies
    double size;      // its width
    double radius;    // typical curve radius
    double curveShare;
    double cell;      // a forced starting cell as well, when above 0
};

// Entities scattered over a square, a share of them curves of every kind; segments of
// the same curve number as a curve, some starting where the last segment ended, some
// through a curve's centre or along a tangent so that end points and touches occur.
CurveDrawing Generate(const Generated& g) {
    Rng rng(g.seed);
    CurveDrawing d;
    const auto at = [&] { return g.origin + rng.In(0, g.size); };
    for (int k = 0; k < g.entities; ++k) {
        const int32_t crv = rng.Pick(4) == 0 ? 1 + rng.Pick(2) : 0;
        if (rng.Unit() < g.curveShare) {
            const double r = g.radius * rng.In(0.05, 2);
            const double cx = at(), cy = at();
            const double angles[] = {0, 90, 180, 270, 360, -90, 450, rng.In(-720, 720)};
            switch (rng.Pick(4)) {
                case 0: d.AddCurve(Circle(cx, cy, r, crv)); break;
                case 1: d.AddCurve(Arc(cx, cy, r, angles[rng.Pick(8)], angles[rng.Pick(8)], 1, 0, crv)); break;
                case 2: d.AddCurve(Arc(cx, cy, r, 0, 0, rng.In(0.2, 3), rng.In(-180, 180), crv)); break;
                default:
                    d.AddCurve(Arc(cx, cy, r, angles[rng.Pick(8)], angles[rng.Pick(8)], rng.In(0.2, 3), rng.In(-180, 180), crv));
            }
            continue;
        }
        TJwwEntLine s;
        const int how = rng.Pick(6);
        if (how == 0 && !d.lines.empty()) {
            s = Seg(d.lines.back().x2, d.lines.back().y2, at(), at(), crv);
        } else if (how == 1 && !d.in.curves.empty()) {
            const curves::Curve& c = d.in.curves[static_cast<size_t>(rng.Pick(static_cast<int>(d.in.curves.size())))];
            s = Seg(c.cx, c.cy, c.cx + rng.In(-3, 3) * g.radius, c.cy + rng.In(-3, 3) * g.radius, crv);
        } else if (how == 2 && !d.in.curves.empty() && d.in.curves.back().valid) {
            const curves::Curve& c = d.in.curves.back();  // a chord or a tangent of the last curve
            double x1, y1, x2, y2;
            curves::CurvePoint(c, rng.In(0, 360), x1, y1);
            curves::CurvePoint(c, rng.Pick(2) ? rng.In(0, 360) : 90.0 * rng.Pick(4), x2, y2);
            s = Seg(x1, y1, x2 + (x2 - x1), y2 + (y2 - y1), crv);
        } else {
            const double x = at(), y = at(), len = g.radius * rng.In(0, 4), t = rng.In(0, 6.283);
            s = Seg(x, y, x + len * std::cos(t), y + (rng.Pick(8) ? len * std::sin(t) : 0), crv);
        }
        d.AddSegment(s);
    }
    return d;
}

TEST(CurveSearch, GeneratedDrawingsGiveTheLoopsPointsInItsOrder) {
    const Generated cases[] = {
        {"dense unit drawing", 1, 400, 0, 100, 4, 0.35, 0},
        {"mostly curves", 2, 300, -50, 60, 5, 0.8, 2},
        {"few curves among many segments", 3, 1500, 0, 1000, 8, 0.1, 0},
        {"far from the origin at 1e7", 4, 300, 1e7, 500, 10, 0.4, 37},
        {"tiny at 1e-3", 5, 300, 0, 1e-3, 4e-5, 0.4, 0},
        {"large curves over small cells", 6, 300, 0, 100, 60, 0.3, 0.5},
        {"one cell", 7, 200, 0, 10, 1, 0.5, 1e6},
    };
    for (const Generated& g : cases) {
        SCOPED_TRACE(g.name);
        const CurveDrawing d = Generate(g);
        size_t points = 0;
        EXPECT_EQ(CompareCurveSearch(d, g.cell, &points), "");
        EXPECT_GT(points, 20u);  // the drawing really crosses
    }
}

// Small drawings, each built to sit on a tolerance edge of the pair tests or on the
// grid's limits; every one also runs with several forced cell sizes.
struct EdgeCase {
    const char* name;
    std::function<void(CurveDrawing&)> build;
};

const double kTouch = 1e-12;

void TangentPair(CurveDrawing& d, double r, double factor) {
    // A horizontal segment above a circle at r + factor times the touching tolerance
    // (S = r + 5 here: the segment's end points are the larger).
    d.AddCurve(Circle(0, 0, r));
    const double y = r + factor * kTouch * (r + 5);
    d.AddSegment(Seg(-r - 5, y, r + 5, y));
}

const EdgeCase kEdges[] = {
    {"tangent just inside the tolerance", [](CurveDrawing& d) { TangentPair(d, 3, 0.999); }},
    {"tangent just outside the tolerance", [](CurveDrawing& d) { TangentPair(d, 3, 1.001); }},
    {"tangent below the circle's top", [](CurveDrawing& d) { TangentPair(d, 3, -0.999); }},
    {"segment ending 1e-8 short of a circle",
     [](CurveDrawing& d) {
         d.AddCurve(Circle(0, 0, 2));
         for (double f : {0.999, 1.0, 1.001, 1.0000005})
             for (double y : {0.0, 0.5, -1.25}) {
                 const double x = std::sqrt(4 - y * y);
                 d.AddSegment(Seg(-5, y, x - f * 1e-8, y));
                 d.AddSegment(Seg(x + f * 1e-8, y, 5, y));
             }
     }},
    {"arcs ending exactly on a crossing",
     [](CurveDrawing& d) {
         d.AddCurve(Arc(0, 0, 1, 0, 90));
         d.AddCurve(Arc(0, 0, 1, 90, 180));
         d.AddSegment(Seg(1, -1, 1, 1));
         d.AddSegment(Seg(-1, 1, 1, 1));
         d.AddCurve(Arc(2, 0, 1, 90, 180));  // ends on the first arc's end (1, 0)
         d.AddCurve(Arc(0, 1, 1, 270, 360, 1, 0, 3));
         d.AddSegment(Seg(0, 0, 1, 0, 3));  // same curve number, ends on the arc's ends
     }},
    {"huge circle crossed by tiny segments far from its centre",
     [](CurveDrawing& d) {
         d.AddCurve(Circle(0, 0, 1e6));
         for (int k = 0; k < 400; ++k) {
             double x, y;
             curves::CurvePoint(d.in.curves[0], 0.9 * k, x, y);
             d.AddSegment(Seg(x - 3e-3, y - 1e-2, x + 2e-3, y + 1e-2));
             d.AddCurve(Circle(x + 5e-3, y, 4e-3));
         }
     }},
    {"circles at 1e7",
     [](CurveDrawing& d) {
         for (int k = 0; k < 30; ++k) d.AddCurve(Circle(1e7 + 0.7 * k, 1e7 - 0.3 * k, 1 + 0.01 * k));
         d.AddSegment(Seg(1e7 - 5, 1e7, 1e7 + 30, 1e7 - 9));
         d.AddCurve(Arc(1e7 + 3, 1e7, 2, 10, 200, 0.5, 33));
     }},
    {"circles at 1e-3",
     [](CurveDrawing& d) {
         for (int k = 0; k < 30; ++k) d.AddCurve(Circle(1e-3 * k, 0.5e-3 * k, 1.5e-3));
         d.AddSegment(Seg(0, 0, 0.03, 0.016));
         d.AddSegment(Seg(0, 1e-3, 0.03, 1e-3));
     }},
    {"concentric and coincident circles",
     [](CurveDrawing& d) {
         for (double r : {1.0, 1.0, 2.0, 1.0 + 1e-13, 1.0 + 3e-12}) d.AddCurve(Circle(0, 0, r));
         d.AddCurve(Circle(1e-12, 0, 1.0));  // nearly concentric: a touch far from both rings
         d.AddCurve(Circle(2e-12, 0, 1.0 - 1e-12));
         d.AddCurve(Arc(0, 0, 1, 0, 180));  // an arc and its own circle
         d.AddSegment(Seg(-3, 0.5, 3, 0.5));
     }},
    {"ellipses flat, tilted and touching",
     [](CurveDrawing& d) {
         d.AddCurve(Arc(0, 0, 4, 0, 0, 1e-6, 30));
         d.AddCurve(Arc(0, 0, 4, 0, 0, 0.25, 30));
         d.AddCurve(Arc(0, 1, 1, 0, 0, 1, 0));  // touches the second ellipse?
         d.AddCurve(Arc(1, 0, 2, 45, 315, 0.5, -60));
         d.AddSegment(Seg(-5, -3, 5, 3));
         d.AddSegment(Seg(0, -5, 0, 5));
     }},
    {"a segment far larger than every curve",
     [](CurveDrawing& d) {
         d.AddCurve(Circle(0, 0, 1));
         d.AddCurve(Arc(0.5, 0, 1, 0, 0, 0.5, 10));
         d.AddSegment(Seg(-1e9, 0.25, 1e9, 0.25));
         d.AddSegment(Seg(-1e140, -1e140, 1e140, 1e140));
         d.AddSegment(Seg(-0.5, -2, 0.5, 2));
     }},
    {"invalid curves and unusable segments",
     [](CurveDrawing& d) {
         d.AddCurve(Circle(0, 0, 0));
         d.AddCurve(Circle(0, 0, -1));
         d.AddCurve(Circle(std::nan(""), 0, 1));
         d.AddCurve(Circle(0, 0, 1));
         d.AddSegment(Seg(-2, 0, 2, 0));
         d.AddSegment(Seg(-2, 0, std::nan(""), 0));
         TJwwEntLine dim = Seg(0, -2, 0, 2);
         dim.att.Attr = 4;
         d.AddSegment(dim);
     }},
};

TEST(CurveSearch, ToleranceEdgesGiveTheLoopsPoints) {
    for (const EdgeCase& e : kEdges) {
        SCOPED_TRACE(e.name);
        CurveDrawing d;
        e.build(d);
        for (double cell : {0.0, 1e-3, 0.37, 1.0, 4.0, 1e3}) EXPECT_EQ(CompareCurveSearch(d, cell), "") << cell;
    }
}

// Curves whose extreme points and touches lie exactly on the edges between cells, for a
// few cell sizes: the frame of the drawing is read back and the curves placed on it.
TEST(CurveSearch, CurvesOnCellEdgesGiveTheLoopsPoints) {
    for (double cell : {1.0, 2.0}) {
        SCOPED_TRACE(cell);
        CurveDrawing d;
        // The extent (the large circle), the largest size (the circle at x = 25) and enough
        // entities that the forced cell is above the bounds; what follows stays inside.
        d.AddCurve(Circle(0, 0, 20));
        d.AddCurve(Circle(25, 0, 0.01));
        for (int k = 0; k < 1000; ++k) d.AddCurve(Circle(-15 + 0.03 * k, -15, 0.01));
        const crossing::GridFrame g = curves::detail::PlanCurveGrid(d.lines.data(), d.in, cell).frame;
        ASSERT_EQ(g.CellSize(), cell);
        for (int64_t i = 4; i <= 8; ++i) {
            // The edge between column i - 1 and i, and between row i - 1 and i.
            const double ex = (g.Lo(0, i) + g.Hi(0, i - 1)) / 2, ey = (g.Lo(1, i) + g.Hi(1, i - 1)) / 2;
            const double r = cell * 0.5 * static_cast<double>(i % 3 + 1);
            d.AddCurve(Circle(ex + r, ey, r));  // its leftmost point on the column edge
            d.AddSegment(Seg(ex, ey - cell, ex, ey + cell));  // the tangent there
            d.AddSegment(Seg(ex - cell, ey + r, ex + 3 * r, ey + r));  // tangent on top, on a row edge?
            d.AddSegment(Seg(ex - cell, ey, ex + 3 * r, ey));  // along the row edge
            d.AddCurve(Circle(ex - r, ey, r));  // touching the first from outside
        }
        for (int64_t i = 4; i <= 8; ++i) {
            // Just across the edge of column i: two circles a touching tolerance apart on
            // either side of it, and a segment that ends a box slack short of a circle's
            // point on the far side (both still give their points).
            const double ex = (g.Lo(0, i) + g.Hi(0, i - 1)) / 2, ey = (g.Lo(1, i + 4) + g.Hi(1, i + 3)) / 2;
            const double r = 0.3 * cell, size = std::fabs(ex) + std::fabs(ey) + 2 * r;
            const double gap = 0.4e-12 * size;
            d.AddCurve(Circle(ex - gap - r, ey, r));
            d.AddCurve(Circle(ex + gap + r, ey, r));
            const double slack = 4e-15 * (std::fmax(std::fabs(ex), std::fabs(ey)) + 3 * r);
            const double px = ex + 0.4 * slack;  // the leftmost point of a circle, past the edge
            const double y = ey + 2 * cell;
            d.AddCurve(Circle(px + r, y, r));
            d.AddSegment(Seg(px - 0.5 * cell, y, px - (1e-8 + 0.8 * slack), y));
        }
        const crossing::GridFrame after = curves::detail::PlanCurveGrid(d.lines.data(), d.in, cell).frame;
        ASSERT_EQ(after.Lo(0, 4), g.Lo(0, 4));  // the curves were placed on this drawing's frame
        ASSERT_EQ(after.Lo(1, 4), g.Lo(1, 4));
        ASSERT_EQ(after.CellSize(), cell);
        size_t points = 0;
        EXPECT_EQ(CompareCurveSearch(d, cell, &points), "");
        EXPECT_GT(points, 20u);
    }
}

}  // namespace
