// Crossings of segments with circles, arcs, ellipses and elliptical arcs, and of those
// curves with each other: the curve record the pair tests work on and the pair tests.
//
// The curve. Built from a circle record or an arc record as the host writes them:
// centre (cx, cy), radius r, flatness he, tilt ka and start/end angles sa, ea, all in
// degrees. The ellipse has the semi-axis a = r along its own x axis and b = r * he along
// its own y axis; the tilt turns that frame counter-clockwise about the centre. A point of
// parameter t is centre + Rot(ka) * (a cos t, b sin t). The arc runs counter-clockwise from
// t = sa to t = ea, measured from the tilted axis, any values (taken mod 360, so -90 is 270
// and 450 is 90; a start after the end wraps through 0). Equal angles mod 360 (0 and 360
// included) are the whole turn, as is every circle record. For a circular arc (he = 1) t
// is the angle itself. A radius or flatness <= 0, a value that is not finite, a centre
// coordinate or axis beyond 1e150 or an axis below 1e-150 (where squares or reciprocals
// would overflow) or the dimension attribute (Attr & 4) make a curve that crosses
// nothing.
//
// Sizes and tolerances, per pair. S is the pair's coordinate size: the largest of
// max(|x1|, |y1|, |x2|, |y2|) of a segment and max(|cx|, |cy|) + max(a, b) of a curve.
//  - Touching: 1e-12 * S. A segment's line whose distance from a circle's centre is
//    within that of the radius gives one point, the foot of the perpendicular; two
//    circles whose centre distance is within that of r1 + r2 or |r1 - r2| give one point,
//    on the centre line. For ellipses the same distance is measured through the implicit
//    form (|value| / |gradient|): neighbouring crossings with the curves no further apart
//    than 1e-12 * S between them are one point.
//  - Concentric circles (centre distance <= 1e-12 * S), the coincident ones included, and
//    curves that overlap along a stretch give no point.
//  - On the segment: inside its box widened by 1e-8 (as LineCross) plus 4e-15 * S, the
//    rounding of coordinates near S.
//  - On the arc: its parameter lies in the closed range from start to end, or the point
//    lies within 1e-8 + 4e-15 * S of an end point, so an arc that ends exactly on a
//    crossing keeps it. The end points are inclusive.
//
// Formulas (no library trigonometry on the way to a written coordinate: cosines and
// sines come from SinCosDeg below, plain double operations only, so every target
// computes the same bits):
//  - Segment and circle: the quadratic along the segment's line, solved about the foot
//    of the perpendicular from the centre (the midpoint of its two roots), with the half
//    chord sqrt((r - h)(r + h)), so neither root is a difference of nearly equal numbers.
//  - Segment and ellipse: the segment mapped into the ellipse's frame (turned by -ka,
//    scaled by 1/a and 1/b) meets the unit circle by the same formula; the points are
//    mapped back. The touching tolerance there is 1e-12 * S / max(a, b).
//  - Circle and circle: the radical line at a = (d + (r1 - r2)(r1 + r2) / d) / 2 from the
//    first centre, half chord sqrt((r1 + r2 - d)(r1 + r2 + d)(d - r1 + r2)(d + r1 - r2)) / (2d).
//  - A pair with an ellipse and another curve: the first ellipse of the pair is
//    parametrised, the other curve's implicit form g = |M (p - c)|^2 - 1 (M turns by the
//    tilt and scales by the axes) is a trigonometric polynomial of degree 2 in t,
//    g = k0 + h1 cos(t - f1) + h2 cos(2t - f2), at most four roots, so |g'| <= h1 + 2 h2
//    and |g''| <= h1 + 4 h2 (per radian). The turn is cut into 32 intervals; an interval
//    is dropped when |g(mid)| exceeds the first bound times half its length, taken as
//    monotone when |g'(mid)| exceeds the second, split otherwise, down to 360 / 2^36
//    degrees; each bound is widened by a thousandth and each test by eps_g, the
//    rounding of g (16 * 2^-53 * (W^2 + 1), W bounding |M(p - c)|). A monotone interval with a sign
//    change is bisected to the last bit of t. So no crossing is missed except pairs
//    closer than the smallest interval, which the touching rule joins; each point lies
//    within about max(a, b) * eps_g / |g'(t)| of the exact crossing. A pair whose
//    isolation needs more than 200000 evaluations of g, or leaves more than 64
//    candidates, is taken as overlapping: no point.
//
// Order of the points of one pair: increasing x, equal x by increasing y.
//
// The curve rule: a segment and a curve, or two curves, with the same curve number of 1
// or more draw no point that coincides (SamePoint, 1e-10) with an end point of either
// (a segment's two ends, an arc's two ends; a whole turn has none). The host's circle
// and arc records carry no curve number (a curve of the host is a run of segments), so
// the builders give 0 unless told otherwise.
#pragma once

#include <cstdint>

#include "exchange/JwwGaibu.h"

namespace curves {

// Cosine and sine of an angle in degrees from plain double operations: the exact
// reduction mod 360 and to an octant, then Taylor polynomials to degree 17/18 on
// [0, pi/4] (error below 1e-19 before rounding). Exact at multiples of 90 degrees.
// Library sin/cos differ between C runtimes in the last bit; this does not.
void SinCosDeg(double deg, double& s, double& c);

struct Curve {
    bool valid = false;     // false: crosses nothing
    bool circle = false;    // flatness exactly 1
    bool whole = true;      // the whole turn: no end points
    int32_t crvNo = 0;      // curve number for the curve rule; 0 for none
    double cx = 0, cy = 0;  // centre
    double a = 0, b = 0;    // semi-axes along the tilted x and y
    double cosK = 1, sinK = 0;  // of the tilt
    // Start and end of an arc as parameter directions (cos t, sin t), and whether it
    // covers more than half a turn.
    double su = 1, sv = 0, eu = 1, ev = 0;
    bool large = false;
    double sx = 0, sy = 0, ex = 0, ey = 0;  // end points of an arc in drawing coordinates
    double size = 0;        // max(|cx|, |cy|) + max(a, b)
};

Curve CurveFromCircle(const TJwwEntCircle& c, int32_t crvNo = 0);
Curve CurveFromArc(const TJwwEntArc& arc, int32_t crvNo = 0);

// The point of parameter t (degrees) on the curve's ellipse.
void CurvePoint(const Curve& c, double tDeg, double& x, double& y);
// Whether a point on (or near) the curve's ellipse lies on its arc: the parameter
// range, or within `endTol` of an end point.
bool OnArc(const Curve& c, double x, double y, double endTol);

// Up to four points of one pair, in the documented order.
struct CurvePoints {
    int32_t n = 0;
    double x[4] = {0, 0, 0, 0};
    double y[4] = {0, 0, 0, 0};
};

// The crossings of a segment and a curve that lie on both, after the curve rule. A
// segment with the dimension attribute or a coordinate that is not finite or beyond
// 1e150 crosses nothing; one of zero length gives its point when that lies on the curve
// within the touching tolerance.
CurvePoints SegmentCurveCrossings(const TJwwEntLine& s, const Curve& c);
// The crossings of two curves that lie on both arcs, after the curve rule.
CurvePoints CurveCurveCrossings(const Curve& p, const Curve& q);

}  // namespace curves
