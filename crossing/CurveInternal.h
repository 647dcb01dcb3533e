// Helpers shared by the curve pair tests (CurveGeometry.cpp) and the ellipse pair method
// (CurveEllipse.cpp); internal to the crossing folder.
#pragma once

#include "crossing/CurveGeometry.h"

namespace curves::detail {

inline constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

inline double Max(double a, double b) { return a > b ? a : b; }

// Into the curve's frame, scaled so that its ellipse is the unit circle.
inline void ToUnit(const Curve& c, double vx, double vy, double& u, double& v) {
    u = (vx * c.cosK + vy * c.sinK) / c.a;
    v = (-vx * c.sinK + vy * c.cosK) / c.b;
}

// A curve that is an ellipse, or a pair of them, against another curve: up to four points
// into x and y, within the pair's touching tolerance tol; 0 for overlapping curves.
int EllipseCurve(const Curve& p, const Curve& q, double tol, double* x, double* y);

}  // namespace curves::detail
