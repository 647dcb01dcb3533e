// Classification of the segments and the half-widths of their bands.
#include "crossing/Bounds.h"

namespace crossing {

Classification Classify(const TJwwEntLine* lines, uint32_t n) {
    Classification c;
    c.cls.assign(n, 0);
    for (uint32_t s = 0; s < n; ++s) {
        const TJwwEntLine& L = lines[s];
        if (L.att.Attr & 4) {
            c.cls[s] = kSkipped;
            continue;
        }
        const bool finite = std::isfinite(L.x1) && std::isfinite(L.y1) && std::isfinite(L.x2) && std::isfinite(L.y2);
        if (!finite) {
            c.cls[s] = kSpecial | kNonFinite;
            continue;
        }
        if (MaxAbs(L) > kHugeCoordinate) {
            c.cls[s] = kSpecial;
            continue;
        }
        const double d = L.x1 - L.x2;
        if (d > kSnapInLo && d < kSnapInHi) {
            c.cls[s] = kVertical | kHasV;
            continue;
        }
        if (d > kSnapOutLo && d < kSnapOutHi) {
            c.cls[s] = kSpecial;  // LineCross's snapping could go either way
            continue;
        }
        const double dxs = L.x2 - L.x1, dys = L.y2 - L.y1;
        const double K = SegmentK(L);
        if (!std::isfinite(K)) {
            c.cls[s] = kSpecial;
            continue;
        }
        uint8_t f = 0;
        if (std::fabs(dys) <= 3 * std::fabs(dxs)) f |= kHasH;
        if (3 * std::fabs(dys) >= std::fabs(dxs)) f |= kHasV;
        if (std::fabs(dys) <= std::fabs(dxs)) f |= kWalkX;
        c.cls[s] = f;
    }
    return c;
}

double DemoteIllConditioned(const TJwwEntLine* lines, Classification& c, double cell) {
    // The largest K among the segments that stay bounds the slip of every crossing.
    const double limit = cell / 16;
    double kmax = 0;
    for (size_t s = 0; s < c.cls.size(); ++s) {
        if (c.cls[s] & (kSkipped | kSpecial | kVertical)) continue;
        const double K = SegmentK(lines[s]);
        if (64 * kU * K > limit) {
            c.cls[s] = kSpecial;
            continue;
        }
        kmax = std::max(kmax, K);
    }
    return 32 * kU * kmax;
}

HalfWidths BandHalfWidths(const TJwwEntLine& L, uint8_t cls, double K, double partner, double cell) {
    const double xm = std::max(std::fabs(L.x1), std::fabs(L.x2)) + 1e-8;
    const double ym = std::max(std::fabs(L.y1), std::fabs(L.y2)) + 1e-8;
    if (cls & kVertical) {
        // Its points keep x1's x; the box holds them, and so does x1 +- (|dx| + slack).
        return {0, std::fabs(L.x2 - L.x1) + BoxSlack(L) + 32 * kU * xm};
    }
    const double dxs = L.x2 - L.x1, dys = L.y2 - L.y1;
    const double am = std::fabs(dys / dxs);
    const double dv = 64 * kU * K + partner + 1e-300;
    // Evaluating the line up to about a cell beyond the segment, and rounding.
    const double reachX = std::fabs(dxs) + 3 * cell, reachY = std::fabs(dys) + 3 * cell;
    const double hv = dv * (1 + 16 * kU) + 32 * kU * (ym + xm + reachX * am);
    double hx = 0;
    if (cls & kHasV) {
        const double ak = std::fabs(dxs / dys);
        hx = dv * (1 + 16 * kU) / am + 32 * kU * (xm + ym + reachY * ak);
    }
    return {hv, hx};
}

}  // namespace crossing
