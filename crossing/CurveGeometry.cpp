// Curve records and the pair tests of the curve crossings (the ellipse pair method is in
// CurveEllipse.cpp); the formulas, tolerances and the order are described in
// CurveGeometry.h. Plain double operations only (sqrt, fmod and fabs are exact or
// correctly rounded on every C runtime), so that every target writes the same bits.
#include "crossing/CurveGeometry.h"
#include "crossing/CurveInternal.h"

#include <cmath>
#include <cstddef>
#include <utility>

#include "util/MyFunc.h"

namespace curves {

namespace {

using detail::EllipseCurve;
using detail::kDegToRad;
using detail::Max;
using detail::ToUnit;

constexpr double kTouch = 1e-12;       // touching tolerance, times S
constexpr double kBoxSlack = 1e-8;     // LineCross's box slack
constexpr double kRoundSlack = 4e-15;  // rounding near the coordinate size, times S
constexpr double kHuge = 1e150;        // beyond this, squares could overflow
constexpr double kTiny = 1e-150;       // below this, 1/axis could overflow

double Min(double a, double b) { return a < b ? a : b; }

double Norm360(double deg) {
    if (deg >= 0.0 && deg < 360.0) return deg;
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    if (r >= 360.0) r = 0.0;  // a tiny negative angle rounds up to a whole turn
    return r;
}

bool Finite(double v) { return std::isfinite(v) && std::fabs(v) <= kHuge; }

double SegmentSize(const TJwwEntLine& s) {
    return Max(Max(std::fabs(s.x1), std::fabs(s.y1)), Max(std::fabs(s.x2), std::fabs(s.y2)));
}

// The crossings of the line f + t d (relative to a circle's centre) with the circle of
// radius R: 0, 1 (touching within tol: the foot of the perpendicular) or 2.
int LineCircle(double fx, double fy, double dx, double dy, double R, double tol, double* qx, double* qy) {
    const double dd = dx * dx + dy * dy;
    if (dd == 0) {
        // A segment of zero length: its point, when it lies on the circle.
        const double h = std::sqrt(fx * fx + fy * fy);
        if (!(std::fabs(h - R) <= tol)) return 0;
        qx[0] = fx;
        qy[0] = fy;
        return 1;
    }
    const double t0 = -(fx * dx + fy * dy) / dd;
    const double fx0 = fx + t0 * dx;
    const double fy0 = fy + t0 * dy;
    const double h = std::sqrt(fx0 * fx0 + fy0 * fy0);
    if (!(h <= R + tol)) return 0;  // also a value that is not a number
    if (h >= R - tol) {
        qx[0] = fx0;
        qy[0] = fy0;
        return 1;
    }
    const double len = std::sqrt(dd);
    const double ex = dx / len, ey = dy / len;
    const double w = std::sqrt((R - h) * (R + h));
    qx[0] = fx0 - w * ex;
    qy[0] = fy0 - w * ey;
    qx[1] = fx0 + w * ex;
    qy[1] = fy0 + w * ey;
    return 2;
}

// Back from the unit circle of the curve's frame to drawing coordinates.
void FromUnit(const Curve& c, double u, double v, double& x, double& y) {
    const double px = c.a * u, py = c.b * v;
    x = c.cx + (px * c.cosK - py * c.sinK);
    y = c.cy + (px * c.sinK + py * c.cosK);
}

bool InBox(double v, double a, double b, double slack) {
    return Min(a, b) - slack <= v && v <= Max(a, b) + slack;
}

bool AtArcEnd(const Curve& c, double x, double y) {
    return !c.whole && (MyFunc::SamePoint(x, y, c.sx, c.sy) || MyFunc::SamePoint(x, y, c.ex, c.ey));
}

void Add(CurvePoints& out, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y) || out.n >= 4) return;
    out.x[out.n] = x;
    out.y[out.n] = y;
    ++out.n;
}

void SortPoints(CurvePoints& p) {
    for (int32_t i = 1; i < p.n; ++i) {
        for (int32_t j = i; j > 0; --j) {
            const bool before = p.x[j] < p.x[j - 1] || (p.x[j] == p.x[j - 1] && p.y[j] < p.y[j - 1]);
            if (!before) break;
            std::swap(p.x[j], p.x[j - 1]);
            std::swap(p.y[j], p.y[j - 1]);
        }
    }
}

// Two circles (flatness 1): the radical line.
int CircleCircle(const Curve& p, const Curve& q, double tol, double* x, double* y) {
    const double dx = q.cx - p.cx, dy = q.cy - p.cy;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (!(d > tol)) return 0;  // concentric, coincident included
    const double r1 = p.a, r2 = q.a;
    const double outer = (r1 + r2) - d;        // gap to touching from outside
    const double dr = std::fabs(r1 - r2);
    const double inner = d - dr;               // gap to touching from inside
    if (outer < -tol || inner < -tol) return 0;
    const double ux = dx / d, uy = dy / d;
    const double along = (d + (r1 - r2) * (r1 + r2) / d) / 2;
    const double mx = p.cx + along * ux, my = p.cy + along * uy;
    if (outer <= tol || inner <= tol) {
        x[0] = mx;
        y[0] = my;
        return 1;
    }
    // Each factor is a sum or a difference of nearly exact values; two square roots
    // keep the product of four from overflowing.
    const double h = std::sqrt(outer * (r1 + r2 + d)) * std::sqrt(inner * (d + dr)) / (2 * d);
    x[0] = mx - h * uy;
    y[0] = my + h * ux;
    x[1] = mx + h * uy;
    y[1] = my - h * ux;
    return 2;
}

// Taylor terms of sin and cos after their first, highest power first, signs folded in.
constexpr double kSinTerms[] = {-1.0 / 355687428096000.0, 1.0 / 1307674368000.0, -1.0 / 6227020800.0,
                                1.0 / 39916800.0,         -1.0 / 362880.0,       1.0 / 5040.0,
                                -1.0 / 120.0,             1.0 / 6.0};
constexpr double kCosTerms[] = {1.0 / 6402373705728000.0, -1.0 / 20922789888000.0, 1.0 / 87178291200.0,
                                -1.0 / 479001600.0,       1.0 / 3628800.0,         -1.0 / 40320.0,
                                1.0 / 720.0,              -1.0 / 24.0,             1.0 / 2.0};

// Horner's rule, highest power first.
template <size_t N>
double Horner(const double (&k)[N], double z) {
    double p = k[0];
    for (size_t i = 1; i < N; ++i) p = p * z + k[i];
    return p;
}

}  // namespace

void SinCosDeg(double deg, double& s, double& c) {
    if (!std::isfinite(deg)) {
        s = c = std::nan("");
        return;
    }
    const double x = Norm360(deg);
    // Quadrant and octant: each subtraction is exact (the operands are within a factor 2).
    const int quadrant = x >= 270.0 ? 3 : x >= 180.0 ? 2 : x >= 90.0 ? 1 : 0;
    double r = x - 90.0 * quadrant;
    const bool complement = r > 45.0;
    if (complement) r = 90.0 - r;
    const double th = r * kDegToRad;
    const double z = th * th;
    // sin r = th - th z (1/3! - z/5! + ...), cos r = 1 - z (1/2! - z/4! + ...).
    const double sinR = th - th * z * Horner(kSinTerms, z);
    const double cosR = 1.0 - z * Horner(kCosTerms, z);
    const double sr = complement ? cosR : sinR;
    const double cr = complement ? sinR : cosR;
    switch (quadrant) {
        case 0: s = sr; c = cr; break;
        case 1: s = cr; c = -sr; break;
        case 2: s = -sr; c = -cr; break;
        default: s = -cr; c = sr; break;
    }
}

namespace {

Curve Build(const TJwwEntAttr& att, double cx, double cy, double r, double he, double ka,
            double sa, double ea, bool whole, int32_t crvNo) {
    Curve c;
    c.crvNo = crvNo;
    if (att.Attr & 4) return c;
    if (!Finite(cx) || !Finite(cy) || !Finite(r) || !std::isfinite(he) || !std::isfinite(ka) ||
        !std::isfinite(sa) || !std::isfinite(ea))
        return c;
    if (!(r > 0) || !(he > 0)) return c;
    c.cx = cx;
    c.cy = cy;
    c.a = r;
    c.b = r * he;
    if (!(c.a >= kTiny && c.b >= kTiny && c.b <= kHuge)) return c;
    c.circle = he == 1.0;
    SinCosDeg(ka, c.sinK, c.cosK);
    c.size = Max(std::fabs(cx), std::fabs(cy)) + Max(c.a, c.b);
    c.whole = true;
    if (!whole) {
        const double s = Norm360(sa), e = Norm360(ea);
        if (s != e) {
            c.whole = false;
            SinCosDeg(s, c.sv, c.su);
            SinCosDeg(e, c.ev, c.eu);
            const double sweep = e > s ? e - s : e - s + 360.0;
            c.large = sweep > 180.0;
            FromUnit(c, c.su, c.sv, c.sx, c.sy);
            FromUnit(c, c.eu, c.ev, c.ex, c.ey);
        }
    }
    c.valid = true;
    return c;
}

}  // namespace

Curve CurveFromCircle(const TJwwEntCircle& c, int32_t crvNo) {
    return Build(c.att, c.cx, c.cy, c.cr, 1.0, 0.0, 0.0, 0.0, true, crvNo);
}

Curve CurveFromArc(const TJwwEntArc& a, int32_t crvNo) {
    return Build(a.att, a.cx, a.cy, a.cr, a.he, a.ka, a.sa, a.ea, false, crvNo);
}

void CurvePoint(const Curve& c, double tDeg, double& x, double& y) {
    double s, co;
    SinCosDeg(tDeg, s, co);
    FromUnit(c, co, s, x, y);
}

bool OnArc(const Curve& c, double x, double y, double endTol) {
    if (c.whole) return true;
    double u, v;
    ToUnit(c, x - c.cx, y - c.cy, u, v);
    bool in;
    if (!c.large) {
        in = c.su * v - c.sv * u >= 0 && u * c.ev - v * c.eu >= 0;
    } else {
        // Outside only when strictly inside the complement, which is less than half a turn.
        in = !(c.eu * v - c.ev * u > 0 && u * c.sv - v * c.su > 0);
    }
    if (in) return true;
    return MyFunc::PointDist(x, y, c.sx, c.sy) <= endTol || MyFunc::PointDist(x, y, c.ex, c.ey) <= endTol;
}

CurvePoints SegmentCurveCrossings(const TJwwEntLine& s, const Curve& c) {
    CurvePoints out;
    if (!c.valid || (s.att.Attr & 4)) return out;
    if (!Finite(s.x1) || !Finite(s.y1) || !Finite(s.x2) || !Finite(s.y2)) return out;
    const double size = Max(SegmentSize(s), c.size);
    const double tol = kTouch * size;
    const double slack = kBoxSlack + kRoundSlack * size;
    double qx[2], qy[2], px[2], py[2];
    int n;
    if (c.circle) {
        n = LineCircle(s.x1 - c.cx, s.y1 - c.cy, s.x2 - s.x1, s.y2 - s.y1, c.a, tol, qx, qy);
        for (int k = 0; k < n; ++k) {
            px[k] = c.cx + qx[k];
            py[k] = c.cy + qy[k];
        }
    } else {
        double fx, fy, dx, dy;
        ToUnit(c, s.x1 - c.cx, s.y1 - c.cy, fx, fy);
        ToUnit(c, s.x2 - s.x1, s.y2 - s.y1, dx, dy);
        n = LineCircle(fx, fy, dx, dy, 1.0, tol / Max(c.a, c.b), qx, qy);
        for (int k = 0; k < n; ++k) FromUnit(c, qx[k], qy[k], px[k], py[k]);
    }
    const bool sameCurve = s.CrvNo >= 1 && s.CrvNo == c.crvNo;
    for (int k = 0; k < n; ++k) {
        if (!InBox(px[k], s.x1, s.x2, slack) || !InBox(py[k], s.y1, s.y2, slack)) continue;
        if (!OnArc(c, px[k], py[k], slack)) continue;
        if (sameCurve && (MyFunc::SamePoint(px[k], py[k], s.x1, s.y1) ||
                          MyFunc::SamePoint(px[k], py[k], s.x2, s.y2) || AtArcEnd(c, px[k], py[k])))
            continue;
        Add(out, px[k], py[k]);
    }
    SortPoints(out);
    return out;
}

CurvePoints CurveCurveCrossings(const Curve& p, const Curve& q) {
    CurvePoints out;
    if (!p.valid || !q.valid) return out;
    const double size = Max(p.size, q.size);
    const double tol = kTouch * size;
    const double slack = kBoxSlack + kRoundSlack * size;
    double x[4], y[4];
    int n;
    if (p.circle && q.circle) {
        n = CircleCircle(p, q, tol, x, y);
    } else if (p.cx == q.cx && p.cy == q.cy && p.a == q.a && p.b == q.b && p.cosK == q.cosK &&
               p.sinK == q.sinK) {
        n = 0;  // the same ellipse
    } else if (!p.circle) {
        n = EllipseCurve(p, q, tol, x, y);
    } else {
        n = EllipseCurve(q, p, tol, x, y);
    }
    const bool sameCurve = p.crvNo >= 1 && p.crvNo == q.crvNo;
    for (int k = 0; k < n; ++k) {
        if (!OnArc(p, x[k], y[k], slack) || !OnArc(q, x[k], y[k], slack)) continue;
        if (sameCurve && (AtArcEnd(p, x[k], y[k]) || AtArcEnd(q, x[k], y[k]))) continue;
        Add(out, x[k], y[k]);
    }
    SortPoints(out);
    return out;
}

}  // namespace curves
