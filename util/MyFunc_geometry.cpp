// Plane geometry of MyFunc: the segment intersection test with the program's own
// tolerances, point coincidence and distance. Every formula is evaluated in the
// stated order on plain doubles so that every build finds the same crossings.
#include <cmath>

#include "util/MyFunc.h"

namespace MyFunc {

namespace {

constexpr double kSnapStep = 1e-8;
constexpr double kPointTolerance = 1e-10;

// A difference snapped to the 1e-8 grid. trunc goes toward zero, so the window that
// snaps to zero is lopsided: -1.5e-8 < d < 0.5e-8. Callers depend on that window.
inline bool SnapsToZero(double d) {
    return std::trunc(d / kSnapStep + 0.5) * kSnapStep == 0.0;
}

inline double Min(double a, double b) { return a < b ? a : b; }
inline double Max(double a, double b) { return a > b ? a : b; }

// A crossing that is not a number fails every comparison and so lies outside.
inline bool InBox(double c, double a, double b) {
    return Min(a, b) - kSnapStep <= c && c <= Max(a, b) + kSnapStep;
}

}  // namespace

int32_t LineCross(double x1, double y1, double x2, double y2,
                  double x3, double y3, double x4, double y4,
                  double& cx, double& cy) {
    const bool vertical1 = SnapsToZero(x1 - x2);
    const bool vertical2 = SnapsToZero(x3 - x4);

    // Both vertical: parallel, whatever their distance.
    if (vertical1 && vertical2) return 0;

    double rx, ry;
    if (vertical1) {
        // The crossing lies on the first segment's x.
        const double m2 = (y4 - y3) / (x4 - x3);
        rx = x1;
        ry = (x1 - x3) * m2 + y3;
    } else if (vertical2) {
        // The crossing lies on the second segment's x.
        const double m1 = (y2 - y1) / (x2 - x1);
        rx = x3;
        ry = (x3 - x1) * m1 + y1;
    } else {
        const double m1 = (y2 - y1) / (x2 - x1);
        const double b1 = y1 - m1 * x1;
        const double m2 = (y4 - y3) / (x4 - x3);
        const double b2 = y3 - m2 * x3;
        // Slopes that snap together: parallel or coincident lines.
        if (SnapsToZero(m1 - m2)) return 0;
        rx = (b2 - b1) / (m1 - m2);
        ry = m1 * rx + b1;
    }
    cx = rx;
    cy = ry;

    const bool onBoth = InBox(rx, x1, x2) && InBox(ry, y1, y2) &&
                        InBox(rx, x3, x4) && InBox(ry, y3, y4);
    return onBoth ? 1 : 2;
}

bool SamePoint(double x1, double y1, double x2, double y2) {
    return std::fabs(x1 - x2) <= kPointTolerance && std::fabs(y1 - y2) <= kPointTolerance;
}

double PointDist(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace MyFunc
