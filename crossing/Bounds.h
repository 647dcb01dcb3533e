// The error bounds of the crossing search: where LineCross can put a computed crossing
// (the band around each segment, see the argument in CrossingSearch.cpp), the widened
// boxes, and the classification that decides how each segment is searched.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "exchange/JwwGaibu.h"

namespace crossing {

constexpr double kU = 0x1p-53;
constexpr double kInf = std::numeric_limits<double>::infinity();
// Coordinates beyond this go to the brute-force set, so grid arithmetic cannot overflow.
constexpr double kHugeCoordinate = 1e150;
// x differences LineCross surely snaps to zero (strictly inside) and surely does not
// (at or outside); in between the segment is tried against all.
constexpr double kSnapInLo = -1.4e-8, kSnapInHi = 0.4e-8;
constexpr double kSnapOutLo = -1.6e-8, kSnapOutHi = 0.6e-8;
// The box slack of LineCross (1e-8) with room for the rounding of min - 1e-8.
constexpr double kBoxSlack = 1.0000001e-8;

enum : uint8_t {
    kSkipped = 1,    // "z3": in no pair
    kSpecial = 2,    // tried against every other segment
    kVertical = 4,   // LineCross snaps its x difference to zero
    kHasH = 8,       // described over a column (y of x); slope up to 3
    kHasV = 16,      // described over a row (x of y); slope from 1/3, or vertical
    kWalkX = 32,     // registered column by column (slope up to 1)
    kNonFinite = 64  // no box test can be trusted
};

struct Box {
    double xlo, xhi, ylo, yhi;
};

inline double MaxAbs(const TJwwEntLine& s) {
    return std::max(std::max(std::fabs(s.x1), std::fabs(s.x2)), std::max(std::fabs(s.y1), std::fabs(s.y2)));
}

inline double BoxSlack(const TJwwEntLine& s) { return kBoxSlack + 4 * kU * MaxAbs(s); }

inline Box WidenedBox(const TJwwEntLine& s) {
    const double e = BoxSlack(s);
    return {std::min(s.x1, s.x2) - e, std::max(s.x1, s.x2) + e, std::min(s.y1, s.y2) - e,
            std::max(s.y1, s.y2) + e};
}

inline bool BoxesMeet(const Box& p, const Box& q) {
    return p.xlo <= q.xhi && q.xlo <= p.xhi && p.ylo <= q.yhi && q.ylo <= p.yhi;
}

// A pair can give 1 only when its point lies in both widened boxes.
inline bool BoxesMeet(const TJwwEntLine& a, const TJwwEntLine& b) { return BoxesMeet(WidenedBox(a), WidenedBox(b)); }

// K of a segment that LineCross does not treat as vertical: |m| (max|x| + 1e-8) +
// max|y| + 1e-8, the scale of its line's rounding. The grid recomputes it where it needs
// it, so it must be one expression everywhere.
inline double SegmentK(const TJwwEntLine& L) {
    const double m = (L.y2 - L.y1) / (L.x2 - L.x1);
    return std::fabs(m) * (std::max(std::fabs(L.x1), std::fabs(L.x2)) + 1e-8) +
           std::max(std::fabs(L.y1), std::fabs(L.y2)) + 1e-8;
}

// How each segment is searched (the k* bits above). K is not kept: SegmentK recomputes
// it where it is needed (8 bytes a segment less).
struct Classification {
    std::vector<uint8_t> cls;
};

Classification Classify(const TJwwEntLine* lines, uint32_t n);

// Segments whose own error is large next to a cell of size `cell` become special; returns
// P, the slip that the worst of the others adds to any partner's crossing.
double DemoteIllConditioned(const TJwwEntLine* lines, Classification& c, double cell);

// The half-widths of a segment's band, as strips: vertical (over a column, slope up to 3)
// and horizontal (over a row, slope from 1/3, or vertical).
struct HalfWidths {
    double hv, hx;
};

HalfWidths BandHalfWidths(const TJwwEntLine& L, uint8_t cls, double K, double partner, double cell);

}  // namespace crossing
