// The curve crossings' geometry: the rows of a table worked out with mpmath
// (data/geometry/curve_cross_table.py), crossings built at chosen points over magnitudes
// 1e-3 to 1e7, the arc angle convention, the curve rule, the literal reference's order,
// and inputs that are not numbers or too large.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "crossing/CurveGeometry.h"
#include "crossing/CurveReference.h"
#include "reader_support.h"
#include "support/RealSamples.h"
#include "support/Shapes.h"

namespace {

using curves::Curve;
using curves::CurvePoints;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr long double kPi = 3.141592653589793238462643383279502884L;

struct Pt { double x, y; };

TJwwEntLine Seg(double x1, double y1, double x2, double y2, int32_t crv = 0) {
    TJwwEntLine s;
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2, s.CrvNo = crv;
    return s;
}

Curve Circ(double cx, double cy, double r, int32_t crv = 0) {
    TJwwEntCircle c;
    c.cx = cx, c.cy = cy, c.cr = r;
    return curves::CurveFromCircle(c, crv);
}

Curve Arc(double cx, double cy, double r, double sa, double ea, double he = 1, double ka = 0, int32_t crv = 0) {
    TJwwEntArc a;
    a.cx = cx, a.cy = cy, a.cr = r, a.sa = sa, a.ea = ea, a.he = he, a.ka = ka;
    return curves::CurveFromArc(a, crv);
}

double SegSize(const TJwwEntLine& s) {
    return std::max({std::fabs(s.x1), std::fabs(s.y1), std::fabs(s.x2), std::fabs(s.y2)});
}

std::vector<Pt> Points(const CurvePoints& p) {
    std::vector<Pt> v;
    for (int32_t k = 0; k < p.n; ++k) v.push_back({p.x[k], p.y[k]});
    return v;
}

// Every expected point has its own reported point within tol and nothing else is
// reported; the reported points come in increasing x, then y.
void ExpectPoints(const std::vector<Pt>& got, const std::vector<Pt>& want, double tol) {
    ASSERT_EQ(got.size(), want.size());
    std::vector<bool> used(got.size(), false);
    for (const Pt& w : want) {
        bool found = false;
        for (size_t k = 0; k < got.size() && !found; ++k) {
            if (!used[k] && std::fabs(got[k].x - w.x) <= tol && std::fabs(got[k].y - w.y) <= tol) {
                used[k] = found = true;
            }
        }
        EXPECT_TRUE(found) << "missing " << w.x << ", " << w.y;
    }
    for (size_t k = 1; k < got.size(); ++k) {
        EXPECT_TRUE(got[k - 1].x < got[k].x || (got[k - 1].x == got[k].x && got[k - 1].y <= got[k].y))
            << "order at " << k;
    }
}

// ---- the table worked out with mpmath ----

struct Entity {
    bool segment = false;
    TJwwEntLine line;
    Curve curve;
    double size = 0;
};

Entity ParseEntity(const std::string& text) {
    std::istringstream in(text);
    std::string kind;
    in >> kind;
    std::vector<double> v;
    std::string tok;
    while (in >> tok) v.push_back(std::strtod(tok.c_str(), nullptr));
    Entity e;
    if (kind == "L") {
        e.segment = true;
        e.line = Seg(v.at(0), v.at(1), v.at(2), v.at(3));
        e.size = SegSize(e.line);
    } else if (kind == "C") {
        e.curve = Circ(v.at(0), v.at(1), v.at(2));
        e.size = e.curve.size;
    } else {
        e.curve = Arc(v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5), v.at(6));
        e.size = e.curve.size;
    }
    return e;
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

TEST(CurveTable, RowsWorkedOutWithMpmath) {
    const auto path = std::filesystem::path(RQ62_SOURCE_DIR) / "tests/data/geometry/curve_cross_table.txt";
    std::ifstream in(path);
    ASSERT_TRUE(in) << path;
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> f = Split(line, ';');
        SCOPED_TRACE(f.at(0));
        const Entity a = ParseEntity(f.at(1)), b = ParseEntity(f.at(2));
        const size_t n = std::stoul(f.at(3));
        ASSERT_EQ(f.size(), 4 + n);
        std::vector<Pt> want;
        for (size_t k = 0; k < n; ++k) {
            std::istringstream p(f[4 + k]);
            std::string x, y;
            p >> x >> y;
            want.push_back({std::strtod(x.c_str(), nullptr), std::strtod(y.c_str(), nullptr)});
        }
        const double tol = 1e-9 * std::max(a.size, b.size);
        if (a.segment) {
            ExpectPoints(Points(curves::SegmentCurveCrossings(a.line, b.curve)), want, tol);
        } else {
            ExpectPoints(Points(curves::CurveCurveCrossings(a.curve, b.curve)), want, tol);
            // The pair in the other order gives the same points.
            ExpectPoints(Points(curves::CurveCurveCrossings(b.curve, a.curve)), want, tol);
        }
        ++rows;
    }
    EXPECT_GT(rows, 0);
}

// ---- crossings built at chosen points ----

struct Frame {
    long double cx, cy, a, b, ka;  // ka in radians
    Pt At(long double t) const {
        const long double px = a * std::cos(t), py = b * std::sin(t);
        return {static_cast<double>(cx + px * std::cos(ka) - py * std::sin(ka)),
                static_cast<double>(cy + px * std::sin(ka) + py * std::cos(ka))};
    }
    Curve Whole() const {
        return Arc(static_cast<double>(cx), static_cast<double>(cy), static_cast<double>(a), 0, 360,
                   static_cast<double>(b / a), static_cast<double>(ka * 180 / kPi));
    }
};

// A segment through two points, reaching `before` and `after` times their distance beyond them.
TJwwEntLine Through(Pt p, Pt q, double before, double after) {
    return Seg(p.x - before * (q.x - p.x), p.y - before * (q.y - p.y), q.x + after * (q.x - p.x),
               q.y + after * (q.y - p.y));
}

// The circle (as a frame) centred on the bisector of p and q at `offset` times their distance.
Frame CircleThrough(Pt p, Pt q, long double offset) {
    const long double mx = (static_cast<long double>(p.x) + q.x) / 2, my = (static_cast<long double>(p.y) + q.y) / 2;
    const long double dx = static_cast<long double>(q.x) - p.x, dy = static_cast<long double>(q.y) - p.y;
    const long double cx = mx - offset * dy, cy = my + offset * dx;
    const long double r = std::sqrt((p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy));
    return {cx, cy, r, r, 0};
}

// The ellipse of flatness he and tilt ka through p and q: a circle through them in the
// frame where that ellipse shape is a circle, mapped back.
Frame EllipseThrough(Pt p, Pt q, long double he, long double ka, long double offset) {
    auto to = [&](Pt v) {
        const long double x = v.x * std::cos(ka) + v.y * std::sin(ka), y = -v.x * std::sin(ka) + v.y * std::cos(ka);
        return std::pair<long double, long double>{x, y / he};
    };
    const auto [px, py] = to(p);
    const auto [qx, qy] = to(q);
    const long double mx = (px + qx) / 2, my = (py + qy) / 2;
    const long double ux = mx - offset * (qy - py), uy = my + offset * (qx - px);
    const long double r = std::sqrt((px - ux) * (px - ux) + (py - uy) * (py - uy));
    const long double vy = uy * he;
    return {ux * std::cos(ka) - vy * std::sin(ka), ux * std::sin(ka) + vy * std::cos(ka), r, r * he, ka};
}

TEST(CurveBuilt, CrossingsAtChosenPointsOverMagnitudes) {
    shapes::Rng rng(19);
    for (double m : {1e-3, 1e-1, 1.0, 1e3, 1e5, 1e7}) {
        for (int rep = 0; rep < 25; ++rep) {
            SCOPED_TRACE(::testing::Message() << "magnitude " << m << " case " << rep);
            // The first curve: a circle or an ellipse placed at the magnitude.
            const long double he = rng.Chance(0.5) ? 1.0L : rng.Range(0.3, 2.5);
            const Frame e1{rng.Range(-m, m), rng.Range(-m, m), rng.Range(0.1, 1.0) * m, 0, rng.Range(static_cast<double>(-kPi), static_cast<double>(kPi))};
            Frame f1 = e1;
            f1.b = f1.a * he;
            // Two chosen crossings on it, apart by 40 to 160 degrees of parameter.
            const long double t1 = rng.Range(0, static_cast<double>(2 * kPi)), t2 = t1 + rng.Range(0.7, 2.8);
            const Pt p = f1.At(t1), q = f1.At(t2);
            const Curve c1 = f1.Whole();
            const double s1 = c1.size;

            // A segment through both, and one that stops halfway after the first.
            const TJwwEntLine both = Through(p, q, rng.Range(0.05, 1), rng.Range(0.05, 1));
            const double tolA = 1e-9 * std::max(s1, SegSize(both));
            ExpectPoints(Points(curves::SegmentCurveCrossings(both, c1)), {p, q}, tolA);
            const TJwwEntLine half = Seg(both.x1, both.y1, (p.x + q.x) / 2, (p.y + q.y) / 2);
            ExpectPoints(Points(curves::SegmentCurveCrossings(half, c1)), {p}, tolA);

            // A small circle and a small ellipse through two close points: exactly those two
            // crossings (each far smaller than the first curve's least radius of curvature).
            const long double rho = std::min(f1.a, f1.b) * std::min(f1.a, f1.b) / std::max(f1.a, f1.b);
            const long double dt = 0.05L * rho / std::max(f1.a, f1.b);
            const Pt p2 = f1.At(t1), q2 = f1.At(t1 + dt);
            const Frame small = CircleThrough(p2, q2, rng.Range(-0.4, 0.4));
            const Curve c2 = small.Whole();
            const double tolB = 1e-9 * std::max(s1, c2.size);
            ExpectPoints(Points(curves::CurveCurveCrossings(c1, c2)), {p2, q2}, tolB);
            const Frame oval = EllipseThrough(p2, q2, rng.Range(0.5, 1.6), rng.Range(static_cast<double>(-kPi), static_cast<double>(kPi)), rng.Range(-0.4, 0.4));
            const Curve c3 = oval.Whole();
            const double tolC = 1e-9 * std::max(s1, c3.size);
            ExpectPoints(Points(curves::CurveCurveCrossings(c1, c3)), {p2, q2}, tolC);
            ExpectPoints(Points(curves::CurveCurveCrossings(c3, c1)), {p2, q2}, tolC);

            // The first curve as an arc of 20 degrees of parameter around the first point only.
            const double t1d = static_cast<double>(t1 * 180 / kPi);
            const Curve arc = Arc(static_cast<double>(f1.cx), static_cast<double>(f1.cy), static_cast<double>(f1.a),
                                  t1d - 10, t1d + 10, static_cast<double>(he), static_cast<double>(f1.ka * 180 / kPi));
            ExpectPoints(Points(curves::SegmentCurveCrossings(both, arc)), {p}, tolA);
        }
    }
}

// A curve's record with its shape in long double, for checks that do not go through
// the curve's own precomputed fields.
struct Rec {
    TJwwEntArc arc;
    Curve curve;
    // Distance of a point from the ellipse, |g| / |grad g|: close to the true distance
    // for points near it.
    long double Distance(double x, double y) const {
        const long double k = arc.ka * kPi / 180, a = arc.cr, b = static_cast<long double>(arc.cr) * arc.he;
        const long double dx = static_cast<long double>(x) - arc.cx, dy = static_cast<long double>(y) - arc.cy;
        const long double u = (dx * std::cos(k) + dy * std::sin(k)) / a, v = (-dx * std::sin(k) + dy * std::cos(k)) / b;
        const long double gx = u / a, gy = v / b;
        return std::fabs(u * u + v * v - 1) / (2 * std::sqrt(gx * gx + gy * gy));
    }
    // Whether the point's parameter angle lies within the arc, give or take the angle
    // that the end points' positional tolerance (1e-8 + 4e-15 * S) spans.
    bool OnArc(double x, double y, double size) const {
        const long double minAxis = std::min<long double>(arc.cr, static_cast<long double>(arc.cr) * arc.he);
        const long double slack = (1e-8 + 4e-15 * size) / minAxis * 180 / kPi * 1.01L + 1e-9L;
        const long double k = arc.ka * kPi / 180;
        const long double dx = static_cast<long double>(x) - arc.cx, dy = static_cast<long double>(y) - arc.cy;
        const long double u = (dx * std::cos(k) + dy * std::sin(k)) / arc.cr;
        const long double v = (-dx * std::sin(k) + dy * std::cos(k)) / (static_cast<long double>(arc.cr) * arc.he);
        auto mod360 = [](long double d) { d = std::fmod(d, 360.0L); return d < 0 ? d + 360 : d; };
        const long double s = mod360(arc.sa), e = mod360(arc.ea);
        if (s == e) return true;
        const long double sweep = mod360(e - s), rel = mod360(std::atan2(v, u) * 180 / kPi - s);
        return rel <= sweep + slack || rel >= 360 - slack;
    }
};

// Random pairs of mixed magnitudes: whatever is reported lies on both entities (on the
// curve within 1e-9 * S, no pair of this seed coming within the touching tolerance; on
// the arc by its parameter angle; in the segment's widened box), and no pair reports
// more than it can have.
TEST(CurveBuilt, EveryReportedPointLiesOnBoth) {
    shapes::Rng rng(1919);
    const double mags[] = {1e-3, 1, 1e3, 1e7};
    auto mag = [&] { return mags[rng.Int(0, 3)]; };
    auto curve = [&](double m, double at) {
        Rec r;
        r.arc.cx = at + rng.Range(-m, m), r.arc.cy = at + rng.Range(-m, m), r.arc.cr = rng.Range(0.05, 1) * m;
        r.arc.sa = rng.Range(-720, 720), r.arc.ea = rng.Range(-720, 720);
        r.arc.he = rng.Chance(0.4) ? 1.0 : rng.Range(0.2, 3), r.arc.ka = rng.Range(-360, 360);
        r.curve = curves::CurveFromArc(r.arc);
        return r;
    };
    for (int k = 0; k < 3000; ++k) {
        SCOPED_TRACE(k);
        // Mostly one magnitude, so that many pairs cross; sometimes two, sometimes far out.
        const double m1 = mag(), m2 = rng.Chance(0.8) ? m1 : mag(), at = rng.Chance(0.3) ? mag() : 0;
        const Rec r1 = curve(m1, at), r2 = curve(m2, at);
        const TJwwEntLine s = Seg(at + rng.Range(-m1, m1), at + rng.Range(-m1, m1), at + rng.Range(-m1, m1),
                                  at + rng.Range(-m1, m1));
        const double sizeCC = std::max(r1.curve.size, r2.curve.size), sizeSC = std::max(r1.curve.size, SegSize(s));
        const CurvePoints cc = curves::CurveCurveCrossings(r1.curve, r2.curve);
        const CurvePoints sc = curves::SegmentCurveCrossings(s, r1.curve);
        EXPECT_LE(cc.n, r1.curve.circle && r2.curve.circle ? 2 : 4);
        EXPECT_LE(sc.n, 2);
        for (int32_t i = 0; i < cc.n; ++i) {
            for (const Rec* r : {&r1, &r2}) {
                EXPECT_LE(r->Distance(cc.x[i], cc.y[i]), 1e-9 * sizeCC);
                EXPECT_TRUE(r->OnArc(cc.x[i], cc.y[i], sizeCC));
            }
        }
        for (int32_t i = 0; i < sc.n; ++i) {
            EXPECT_LE(r1.Distance(sc.x[i], sc.y[i]), 1e-9 * sizeSC);
            EXPECT_TRUE(r1.OnArc(sc.x[i], sc.y[i], sizeSC));
            const double slack = 1e-8 + 4e-15 * sizeSC;
            EXPECT_TRUE(std::min(s.x1, s.x2) - slack <= sc.x[i] && sc.x[i] <= std::max(s.x1, s.x2) + slack);
            EXPECT_TRUE(std::min(s.y1, s.y2) - slack <= sc.y[i] && sc.y[i] <= std::max(s.y1, s.y2) + slack);
        }
    }
}

// ---- the arc's angle convention ----

TEST(CurveArc, AnglesAreCounterClockwiseFromTheTiltedAxis) {
    struct Row {
        const char* what;
        double sa, ea, ka, at;  // the point at drawing angle `at` on a circle of radius 10
        bool on;
    };
    const Row rows[] = {
        {"inside 0..90", 0, 90, 0, 45, true},
        {"outside 0..90", 0, 90, 0, 135, false},
        {"start after end wraps through 0", 300, 60, 0, 10, true},
        {"start after end, the gap", 300, 60, 0, 180, false},
        {"negative start", -45, 45, 0, 350, true},
        {"angles beyond 360", 405, 450, 0, 60, true},
        {"angles beyond 360, outside", 405, 450, 0, 30, false},
        {"more than half a turn", 10, 300, 0, 200, true},
        {"more than half a turn, outside", 10, 300, 0, 330, false},
        {"equal angles mod 360 are the whole turn", 30, 390, 0, 200, true},
        {"tilt moves the range", 0, 90, 90, 135, true},
        {"tilt moves the range, outside", 0, 90, 90, 45, false},
        {"the host's quarter from 0 to 90", 285.029296875, 15.029296875, 74.9706878662109, 89.9, true},
        {"the host's quarter, outside", 285.029296875, 15.029296875, 74.9706878662109, 90.1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const Curve c = Arc(0, 0, 10, r.sa, r.ea, 1, r.ka);
        ASSERT_TRUE(c.valid);
        const long double t = r.at * kPi / 180;
        EXPECT_EQ(curves::OnArc(c, static_cast<double>(10 * std::cos(t)), static_cast<double>(10 * std::sin(t)), 1e-8),
                  r.on);
    }
}

// An elliptical arc's angles are the parameter t, not the polar angle of the point.
TEST(CurveArc, EllipticalArcAnglesAreTheParameter) {
    const Curve c = Arc(0, 0, 10, 0, 60, 0.2);  // semi-axes 10 and 2
    double x, y;
    curves::CurvePoint(c, 50, x, y);  // polar angle about 13 degrees, parameter 50
    EXPECT_TRUE(curves::OnArc(c, x, y, 1e-8));
    curves::CurvePoint(c, 70, x, y);  // polar angle about 29 degrees, parameter 70
    EXPECT_FALSE(curves::OnArc(c, x, y, 1e-8));
    curves::CurvePoint(c, 60, x, y);
    EXPECT_NEAR(x, 5.0, 1e-14);
    EXPECT_NEAR(y, 2 * std::sqrt(3.0) / 2, 1e-14);
}

// The end points are inclusive within the stated tolerance and no further.
TEST(CurveArc, EndPointsWithinTheirTolerance) {
    const Curve c = Arc(0, 0, 10, 0, 90, 1, 0);
    EXPECT_TRUE(curves::OnArc(c, 0, 10, 0));
    // Beyond the end along the circle by 0.5e-8 and by 3e-8 (tolerance 1e-8).
    EXPECT_TRUE(curves::OnArc(c, -0.5e-8, 10, 1e-8));
    EXPECT_FALSE(curves::OnArc(c, -3e-8, 10, 1e-8));
    // A segment that ends on the arc's end point: one point, on both.
    ExpectPoints(Points(curves::SegmentCurveCrossings(Seg(0, 0, 0, 10), c)), {{0, 10}}, 1e-14);
    // One that reaches 2e-8 short of the circle: none.
    EXPECT_EQ(curves::SegmentCurveCrossings(Seg(0, 0, 0, 10 - 2e-8), c).n, 0);
}

TEST(CurveSinCos, ExactAtQuarterTurnsAndCloseToTheLibraryElsewhere) {
    for (double deg : {0.0, 90.0, 180.0, 270.0, 360.0, -90.0, 450.0, -720.0}) {
        double s, c;
        curves::SinCosDeg(deg, s, c);
        const long double r = deg * kPi / 180;
        EXPECT_EQ(s, static_cast<double>(std::round(std::sin(r)))) << deg;
        EXPECT_EQ(c, static_cast<double>(std::round(std::cos(r)))) << deg;
    }
    shapes::Rng rng(7);
    for (int k = 0; k < 2000; ++k) {
        const double deg = rng.Range(-1000, 1000);
        double s, c;
        curves::SinCosDeg(deg, s, c);
        const long double r = static_cast<long double>(deg) * kPi / 180;
        EXPECT_NEAR(s, static_cast<double>(std::sin(r)), 5e-16) << deg;
        EXPECT_NEAR(c, static_cast<double>(std::cos(r)), 5e-16) << deg;
    }
    double s, c;
    curves::SinCosDeg(kNaN, s, c);
    EXPECT_TRUE(std::isnan(s) && std::isnan(c));
}

// ---- touching ellipses ----

// The ellipse x^2/25 + y^2/9 = 1 and a circle of radius 2 above it, centred at (0, 5 + gap):
// for gap 0 they touch at (0, 3). The crossings solve (1 - 25/9) y^2 - 2 c y + c^2 + 21 = 0
// with x = +-5 sqrt(1 - y^2 / 9), worked out here in long double. S = 7 + gap, so the
// touching tolerance is 7e-12.
TEST(CurveTouch, EllipseAndCircleOnBothSidesOfTheTolerance) {
    const double tol = 1e-12 * 7;
    struct Row { double gap; int want; };
    const Row rows[] = {{0, 1}, {0.5 * tol, 1}, {-0.5 * tol, 1}, {2 * tol, 0}, {-2 * tol, 2}, {-1e-6, 2}, {-0.5, 2}};
    const Curve ellipse = Arc(0, 0, 5, 0, 0, 0.6, 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.gap);
        const double cy = 5 + r.gap;
        const Curve circle = Circ(0, cy, 2);
        const long double c = cy;
        const long double qa = 1.0L - 25.0L / 9, qb = -2 * c, qc = c * c + 21;
        const long double q = -(qb - std::sqrt(qb * qb - 4 * qa * qc)) / 2;  // the root near 3
        const long double y = qc / q;
        const long double x = 5 * std::sqrt(std::max(0.0L, 1 - y * y / 9));
        std::vector<Pt> want;
        if (r.want == 1) want = {{0, static_cast<double>(y)}};
        if (r.want == 2) want = {{static_cast<double>(-x), static_cast<double>(y)}, {static_cast<double>(x), static_cast<double>(y)}};
        // Touching within the tolerance: the one point lies within the tolerance's reach.
        const double reach = r.want == 1 ? 1e-5 : 1e-9 * 7;
        ExpectPoints(Points(curves::CurveCurveCrossings(ellipse, circle)), want, reach);
        ExpectPoints(Points(curves::CurveCurveCrossings(circle, ellipse)), want, reach);
    }
}

// A segment's line y = 3 - gap and the same ellipse: touching when, mapped to the unit
// circle, the line is within 7e-12 / 5 of it, that is |gap| <= 0.6 * 7e-12.
TEST(CurveTouch, SegmentAndEllipseOnBothSidesOfTheTolerance) {
    const double tol = 0.6 * 1e-12 * 7;
    struct Row { double gap; int want; };
    const Row rows[] = {{0, 1}, {0.5 * tol, 1}, {-0.5 * tol, 1}, {3 * tol, 2}, {-3 * tol, 0}};
    const Curve ellipse = Arc(0, 0, 5, 0, 0, 0.6, 0);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.gap);
        const double y = 3 - r.gap;
        const long double x = 5 * std::sqrt(std::max(0.0L, 1 - static_cast<long double>(y) * y / 9));
        std::vector<Pt> want;
        if (r.want == 1) want = {{0, y}};
        if (r.want == 2) want = {{static_cast<double>(-x), y}, {static_cast<double>(x), y}};
        ExpectPoints(Points(curves::SegmentCurveCrossings(Seg(-7, y, 7, y), ellipse)), want,
                     r.want == 1 ? 1e-5 : 1e-9 * 7);
    }
}

// ---- the curve rule and the dimension attribute ----

TEST(CurveRule, SameCurveNumberMeetingAtAnEndPointDrawsNoPoint) {
    struct Row {
        const char* what;
        int32_t segCrv, arcCrv;
        TJwwEntLine seg;
        int want;
    };
    // The arc: radius 5 about the origin, 0 to 90 degrees, ends at (5, 0) and (0, 5).
    const Row rows[] = {
        {"segment ends on the arc, same curve", 1, 1, Seg(0, 5, -5, 10), 0},
        {"segment ends on the arc, other curve", 1, 2, Seg(0, 5, -5, 10), 1},
        {"segment ends on the arc, no curve", 0, 0, Seg(0, 5, -5, 10), 1},
        {"arc ends on the segment's inside, same curve", 1, 1, Seg(-5, 5, 5, 5), 0},
        {"crossing inside both, same curve", 1, 1, Seg(0, 0, 10, 10), 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TJwwEntLine s = r.seg;
        s.CrvNo = r.segCrv;
        EXPECT_EQ(curves::SegmentCurveCrossings(s, Arc(0, 0, 5, 0, 90, 1, 0, r.arcCrv)).n, r.want);
    }
    // Two arcs of one curve that meet at their ends; the same arcs crossing inside.
    EXPECT_EQ(curves::CurveCurveCrossings(Arc(0, 0, 5, 0, 90, 1, 0, 3), Arc(0, 10, 5, 270, 300, 1, 0, 3)).n, 0);
    EXPECT_EQ(curves::CurveCurveCrossings(Arc(0, 0, 5, 0, 90, 1, 0, 3), Arc(0, 10, 5, 270, 300, 1, 0, 4)).n, 1);
    EXPECT_EQ(curves::CurveCurveCrossings(Arc(0, 0, 5, 0, 180, 1, 0, 3), Arc(6, 0, 5, 90, 270, 1, 0, 3)).n, 1);
}

TEST(CurveRule, DimensionAttributeCrossesNothing) {
    TJwwEntLine s = Seg(-10, 0, 10, 0);
    EXPECT_EQ(curves::SegmentCurveCrossings(s, Circ(0, 0, 5)).n, 2);
    s.att.Attr = 4;
    EXPECT_EQ(curves::SegmentCurveCrossings(s, Circ(0, 0, 5)).n, 0);
    TJwwEntCircle c;
    c.cr = 5;
    c.att.Attr = 4 | 1;
    EXPECT_FALSE(curves::CurveFromCircle(c).valid);
    TJwwEntArc a;
    a.cr = 5, a.he = 1, a.ea = 90;
    a.att.Attr = 4;
    EXPECT_FALSE(curves::CurveFromArc(a).valid);
}

// ---- bad input ----

TEST(CurveBadInput, NotNumbersHugeAndDegenerateCrossNothing) {
    const double bad[] = {kNaN, kInf, -kInf, 1e300, -1e300};
    const Curve circle = Circ(0, 0, 5);
    const Curve ellipse = Arc(0, 0, 5, 0, 0, 0.5, 30);
    for (double v : bad) {
        SCOPED_TRACE(v);
        for (int field = 0; field < 4; ++field) {
            double f[4] = {-10, 1, 10, 2};
            f[field] = v;
            const TJwwEntLine s = Seg(f[0], f[1], f[2], f[3]);
            EXPECT_EQ(curves::SegmentCurveCrossings(s, circle).n, 0);
            EXPECT_EQ(curves::SegmentCurveCrossings(s, ellipse).n, 0);
        }
        for (int field = 0; field < 7; ++field) {
            double f[7] = {0, 0, 5, 0, 90, 0.5, 10};
            f[field] = v;
            const Curve c = Arc(f[0], f[1], f[2], f[3], f[4], f[5], f[6]);
            // A finite angle or tilt of any size is an angle mod 360; every other field
            // out of range makes a curve that crosses nothing.
            const bool angle = field == 3 || field == 4 || field == 6;
            EXPECT_EQ(c.valid, angle && std::isfinite(v)) << field;
            for (const CurvePoints& p : {curves::SegmentCurveCrossings(Seg(-10, 1, 10, 2), c),
                                         curves::CurveCurveCrossings(c, ellipse),
                                         curves::CurveCurveCrossings(circle, c)}) {
                if (!c.valid) {
                    EXPECT_EQ(p.n, 0) << field;
                }
                for (int32_t k = 0; k < p.n; ++k) EXPECT_TRUE(std::isfinite(p.x[k]) && std::isfinite(p.y[k]));
            }
        }
    }
    for (double r : {0.0, -5.0, 1e-200}) EXPECT_FALSE(Circ(0, 0, r).valid) << r;
    for (double he : {0.0, -1.0, 1e-200}) EXPECT_FALSE(Arc(0, 0, 5, 0, 90, he).valid) << he;
    // Large but allowed values give finite points or none, quickly.
    const Curve big = Arc(1e149, -1e149, 1e149, 0, 0, 0.5, 30);
    ASSERT_TRUE(big.valid);
    for (const CurvePoints& p : {curves::CurveCurveCrossings(big, Circ(0, 0, 1e-149)),
                                 curves::CurveCurveCrossings(big, Arc(1e149, -1e149, 1e149, 0, 0, 2, 0)),
                                 curves::SegmentCurveCrossings(Seg(-1e150, 1e150, 1e150, -1e150), big)}) {
        for (int32_t k = 0; k < p.n; ++k) EXPECT_TRUE(std::isfinite(p.x[k]) && std::isfinite(p.y[k]));
    }
    // Two nearly coincident ellipses: no hang, no point beyond the four a pair can have.
    EXPECT_LE(curves::CurveCurveCrossings(ellipse, Arc(0, 0, 5, 0, 0, 0.5, 30 + 1e-13)).n, 4);
    EXPECT_EQ(curves::CurveCurveCrossings(ellipse, Arc(0, 0, 5, 0, 0, 0.5, 30)).n, 0);
    // A segment of zero length gives its point only when it lies on the curve.
    EXPECT_EQ(curves::SegmentCurveCrossings(Seg(5, 0, 5, 0), circle).n, 1);
    EXPECT_EQ(curves::SegmentCurveCrossings(Seg(4, 0, 4, 0), circle).n, 0);
}

// ---- the literal reference ----

struct Recorder final : curves::CurvePointVisitor {
    std::vector<Pt> points;
    void Crossing(double x, double y) override { points.push_back({x, y}); }
};

TEST(CurveReference, PairsInEntityOrderSegmentPairsLeftOut) {
    TJGdata doc;
    readertest::Feed(doc, {
        u" -10 0 10 0",          // 0: segment
        u"ci 0 0 5",             // 1: circle
        u" 3 -10 3 10",          // 2: segment (crosses 0: the segment run's, not reported)
        u"ci 0 0 4 0 90 1 0",    // 3: arc, concentric with 1
        u"pt 1 1",               // a point takes no part
    });
    const curves::CurveInput in = curves::CurveInputFromDocument(doc);
    ASSERT_EQ(in.order.size(), 4u);
    ASSERT_EQ(in.curves.size(), 2u);
    Recorder rec;
    curves::FindCurveCrossingsReference(doc.EntLine.data(), in, rec);
    const Pt want[] = {
        {-5, 0}, {5, 0},              // (0, 1)
        {4, 0},                       // (0, 3): the arc's start
        {3, -4}, {3, 4},              // (1, 2); (1, 3) concentric: none
        {3, std::sqrt(7.0)},          // (2, 3)
    };
    ASSERT_EQ(rec.points.size(), std::size(want));
    for (size_t k = 0; k < std::size(want); ++k) {
        EXPECT_NEAR(rec.points[k].x, want[k].x, 1e-14) << k;
        EXPECT_NEAR(rec.points[k].y, want[k].y, 1e-14) << k;
    }
}

// The host's floor plan: its 19 circles and arcs take part, every point reported lies
// on one of them.
TEST(CurveReference, RealFloorPlan) {
    if (const std::string why = testsupport::RealSamplesMissing(); !why.empty()) GTEST_SKIP() << why;
    const std::filesystem::path sample = testsupport::RealSample("02-");
    ASSERT_FALSE(sample.empty()) << "no 02- file in " << testsupport::RealSamplesDir().string();
    TJGdata doc;
    doc.OpenTempFile(sample.u16string());
    const curves::CurveInput in = curves::CurveInputFromDocument(doc);
    EXPECT_EQ(in.curves.size(), 19u);
    EXPECT_EQ(in.order.size(), static_cast<size_t>(doc.EntLineN + 19));
    Recorder rec;
    curves::FindCurveCrossingsReference(doc.EntLine.data(), in, rec);
    EXPECT_GT(rec.points.size(), 0u);
    for (const Pt& p : rec.points) {
        bool onOne = false;
        for (const Curve& c : in.curves) {
            const double d = std::hypot(p.x - c.cx, p.y - c.cy);
            if (c.circle && std::fabs(d - c.a) <= 1e-9 * c.size && curves::OnArc(c, p.x, p.y, 1e-6)) onOne = true;
        }
        EXPECT_TRUE(onOne) << p.x << ", " << p.y;
    }
}

}  // namespace
