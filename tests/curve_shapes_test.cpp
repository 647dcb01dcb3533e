// The curve-heavy plan generator of the benchmark: exact counts, a third curves, the
// same drawing for the same seed, host-like numbers, and door swings and fillets that
// end on the walls they belong to.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "crossing/CurveGeometry.h"
#include "support/CurveShapes.h"
#include "support/Shapes.h"

namespace {

using shapes::CurveDrawing;

TEST(CurvePlan, GivesExactlyTheCountEachEntityOnceAboutAThirdCurves) {
    for (int32_t count : {0, 1, 7, 999, 20000}) {
        SCOPED_TRACE(count);
        const CurveDrawing d = shapes::CurvePlan(5, count);
        ASSERT_EQ(d.order.size(), static_cast<size_t>(count));
        ASSERT_EQ(d.segments.size() + d.circles.size() + d.arcs.size(), static_cast<size_t>(count));
        std::vector<int> seen[3] = {std::vector<int>(d.segments.size()), std::vector<int>(d.circles.size()),
                                    std::vector<int>(d.arcs.size())};
        for (const CurveDrawing::Item& it : d.order) {
            auto& kind = seen[static_cast<int>(it.kind)];
            ASSERT_GE(it.index, 0);
            ASSERT_LT(static_cast<size_t>(it.index), kind.size());
            ++kind[static_cast<size_t>(it.index)];
        }
        for (const auto& kind : seen)
            for (int n : kind) EXPECT_EQ(n, 1);
        if (count >= 999) {
            const double share = static_cast<double>(d.circles.size() + d.arcs.size()) / count;
            EXPECT_GT(share, 0.30);
            EXPECT_LT(share, 0.37);
            EXPECT_GT(d.circles.size(), 0u);
        }
    }
}

TEST(CurvePlan, SameSeedSameDrawingOtherSeedAnother) {
    const CurveDrawing a = shapes::CurvePlan(11, 3000), b = shapes::CurvePlan(11, 3000), c = shapes::CurvePlan(12, 3000);
    ASSERT_EQ(a.arcs.size(), b.arcs.size());
    ASSERT_EQ(a.circles.size(), b.circles.size());
    ASSERT_EQ(a.segments.size(), b.segments.size());
    for (size_t k = 0; k < a.segments.size(); ++k) {
        EXPECT_EQ(a.segments[k].x1, b.segments[k].x1);
        EXPECT_EQ(a.segments[k].y2, b.segments[k].y2);
    }
    for (size_t k = 0; k < a.circles.size(); ++k) {
        EXPECT_EQ(a.circles[k].cx, b.circles[k].cx);
        EXPECT_EQ(a.circles[k].cr, b.circles[k].cr);
    }
    for (size_t k = 0; k < a.arcs.size(); ++k) {
        EXPECT_EQ(a.arcs[k].cy, b.arcs[k].cy);
        EXPECT_EQ(a.arcs[k].sa, b.arcs[k].sa);
    }
    EXPECT_NE(a.segments[0].x1, c.segments[0].x1);
}

TEST(CurvePlan, NumbersAreTheHostsFifteenDigits) {
    const CurveDrawing d = shapes::CurvePlan(3, 5000);
    auto host = [](double v) { return shapes::HostNumber(v) == v; };
    for (const auto& s : d.segments) EXPECT_TRUE(host(s.x1) && host(s.y1) && host(s.x2) && host(s.y2));
    for (const auto& c : d.circles) EXPECT_TRUE(host(c.cx) && host(c.cy) && host(c.cr) && c.cr > 0);
    for (const auto& a : d.arcs) EXPECT_TRUE(host(a.cx) && host(a.cy) && host(a.cr) && a.cr > 0);
}

// Whether (x, y) lies on the segment, within `tol`.
bool OnSegment(const TJwwEntLine& s, double x, double y, double tol) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, len = std::hypot(dx, dy);
    const double along = ((x - s.x1) * dx + (y - s.y1) * dy) / len;
    const double across = ((x - s.x1) * dy - (y - s.y1) * dx) / len;
    return std::fabs(across) <= tol && along >= -tol && along <= len + tol;
}

// A door swing runs from the closed leaf (the far jamb's corner) to the open leaf's end,
// a fillet from one face to the other: both ends of every arc lie on a segment, and a
// swing's hinge (its centre) is where its leaf starts. A room's last faces come a row
// later, so only the arcs of the first three quarters are held to it (the count cuts
// the drawing in the middle of a row).
TEST(CurvePlan, ArcsAreQuartersEndingOnTheirWalls) {
    const CurveDrawing d = shapes::CurvePlan(8, 4000);
    size_t swings = 0, fillets = 0;
    for (size_t k = 0; k < d.order.size() * 3 / 4; ++k) {
        if (d.order[k].kind != CurveDrawing::Kind::kArc) continue;
        const TJwwEntArc& a = d.arcs[static_cast<size_t>(d.order[k].index)];
        SCOPED_TRACE(testing::Message() << "arc at " << a.cx << ", " << a.cy << " r " << a.cr);
        EXPECT_EQ(a.he, 1);
        EXPECT_EQ(a.ka, 0);
        EXPECT_EQ(std::fmod(a.ea - a.sa + 360, 360.0), 90);
        for (double t : {a.sa, a.ea}) {
            double s, c;
            curves::SinCosDeg(t, s, c);
            const double x = a.cx + a.cr * c, y = a.cy + a.cr * s;
            bool on = false;
            for (const TJwwEntLine& seg : d.segments) on = on || OnSegment(seg, x, y, 1e-6);
            EXPECT_TRUE(on) << "end at " << t << " degrees";
        }
        if (a.cr == 900) {
            ++swings;
            bool hinge = false;
            for (const TJwwEntLine& seg : d.segments)
                hinge = hinge || (seg.x1 == a.cx && seg.y1 == a.cy &&
                                  std::fabs(std::hypot(seg.x2 - seg.x1, seg.y2 - seg.y1) - 900) < 1e-6);
            EXPECT_TRUE(hinge);
        } else {
            ++fillets;
        }
    }
    EXPECT_GT(swings, 20u);
    EXPECT_GT(fillets, 20u);
}

}  // namespace
