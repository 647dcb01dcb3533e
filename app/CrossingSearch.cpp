// The crossing search of the intersection run.
//
// The answer must be exactly the nested loop's: every pair i < j (neither skipped by
// "z3") whose LineCross result is 1 and that the curve rule lets through, in the order
// (i, j). The search finds a superset of those pairs without trying all of them, tries
// each candidate with the very same LineCross call, and replays the accepted pairs in
// (i, j) order, so only completeness needs an argument. Here it is.
//
// 1. Where a computed crossing can lie. Let u = 2^-53 and, for a segment s that LineCross
//    does not treat as vertical, m = (y2 - y1) / (x2 - x1) as computed, and
//    K = |m| * (max|x| + 1e-8) + max|y| + 1e-8. A result of 1 means the computed point
//    (cx, cy) passed the box test of both segments, so |cx| is below both max|x| + 1e-8.
//    - The point always lies on the first segment's computed line up to the rounding of
//      cy = m1 * cx + b1 (at most 3uK1), and that line is within 11uK1 of the exact one
//      over the box (slope error 4u|m|, intercept rounding). So its vertical distance to
//      the first segment's exact line is at most 14uK1.
//    - cx differs from the exact root x* of the two computed lines by 3u|cx| at most;
//      along the second line that is a vertical slip of |m1 - m2| * 3u|cx| <= 3u(K1 + K2).
//      Together with rounding and the second line's own error: at most 15uK2 + 7uK1.
//      This slip is what moves the computed crossing of nearly parallel lines along
//      them; it depends on the slopes and the coordinates, never on 1 / (m1 - m2).
//      A badly conditioned crossing far from both segments fails the box test instead.
//    - With a vertical partner (snapped x difference), cx is the partner's own x1 and cy
//      comes from this segment's slope: within 12uK of its exact line. The vertical
//      segment itself only constrains the point to its box. Zero-length segments and
//      snapped-vertical ones with a slight slope are vertical in this sense.
//    So, with P = 32u * max K over all segments searched here, every computed crossing
//    with result 1 lies within Dv = 64uK + P (vertical distance; Dv / |m| horizontally)
//    of the exact line of each non-vertical segment of the pair, and within the box of
//    each segment widened by 1e-8 (plus rounding of those bounds). Call that set the
//    segment's band; a vertical segment's band is its widened box.
// 2. Segments that do not fit. A segment whose 64uK is large next to a cell (nearly
//    vertical but not snapped, far from the origin) would widen every partner's band:
//    it and any segment with a non-finite or enormous coordinate, or with an x difference
//    at the edge of the snapping window, is tried against every other segment whose
//    widened box it meets (LineCross needs the point in both boxes). The cell size is
//    chosen so that only a few segments (at most about 32) can fall here; when many do
//    (huge coordinates), a grid of their boxes finds the boxes they meet.
// 3. The grid. Every other segment registers in every cell that its band touches:
//    walking along its major axis column by column (or row by row), the band over each
//    column is bounded by the exact line at the column's edges plus its half-width, and
//    the cell of a point is a floor of a rounded, monotone map, so a point of the band
//    never falls in a cell that was not registered. The home cell of a pair is the cell
//    of its computed crossing: both segments are registered there, and the pair is kept
//    only there, so it is found exactly once.
// 4. Inside a cell, each segment is described by its band extended over the whole
//    column (y as a function of x, for slopes up to 3) and/or the whole row (x as a
//    function of y, for slopes from 1/3 on); a band extended stays a superset of the
//    band. Two strips over the same column can share a point only if neither lies
//    entirely below the other at both edges, and that is exactly what the sorted sweep
//    below reports (without visiting parallel pairs that stay apart, so long hatching
//    costs n log n, not n^2). Pairs with both descriptions are taken from the columns,
//    pairs with only row descriptions from the rows; a flat segment and a steep one meet
//    only where their y ranges in the cell overlap. Every filter on the way compares
//    bounds that were widened for their own rounding, so it only drops pairs whose
//    computed crossing cannot be in this cell. Pairs of segments that LineCross takes for
//    parallel (a stack of identical or collinear ones) give no crossing and are skipped.
// The curve rule is applied when the pairs are replayed, with the same PairCrossing as
// the nested loop. Inputs with far more crossing pairs than segments (many segments
// through one point) run the nested loop itself instead, which holds no list of pairs.
#include "app/CrossingSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <utility>

#include "util/MyFunc.h"

bool PairCrossing(const TJwwEntLine& a, const TJwwEntLine& b, double& cx, double& cy) {
    if (MyFunc::LineCross(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, cx, cy) != 1) return false;
    if (a.CrvNo != b.CrvNo || a.CrvNo <= 0) return true;
    // Two pieces of one curve: no point where the crossing is an end point of either.
    return !MyFunc::SamePoint(cx, cy, a.x1, a.y1) && !MyFunc::SamePoint(cx, cy, a.x2, a.y2) &&
           !MyFunc::SamePoint(cx, cy, b.x1, b.y1) && !MyFunc::SamePoint(cx, cy, b.x2, b.y2);
}

namespace {

// The nested loop itself; with `stats`, counted like the search (its fallback).
void LiteralLoop(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v, CrossingStats* stats) {
    for (int32_t i = 0; i + 1 < n; ++i) {
        v.FirstSegment(i);
        if (lines[i].att.Attr & 4) continue;
        for (int32_t j = i + 1; j < n; ++j) {
            if (lines[j].att.Attr & 4) continue;
            double cx = 0, cy = 0;
            if (stats) ++stats->lineCrossCalls;
            if (PairCrossing(lines[i], lines[j], cx, cy)) {
                if (stats) ++stats->pairsFound;
                v.Crossing(cx, cy);
            }
        }
    }
}

}  // namespace

void FindCrossingsReference(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v) {
    LiteralLoop(lines, n, v, nullptr);
}

namespace {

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
// Cells whose strips are paired one by one instead of by the sorted sweep.
constexpr size_t kSmallCell = 12;
// Slopes closer than this always snap together in LineCross (its window is -1.5e-8 to
// 0.5e-8), so such segments never cross: stacks of them need not be paired.
constexpr double kSameSlope = 0.25e-8;
// Cells with more strips than this are checked for such stacks.
constexpr size_t kStackCheck = 64;
// Marks a strip that stands for a stack of strips (see EnumerateStacked).
constexpr uint32_t kStackBit = 0x80000000u;
// Up to this many finite specials are each tried against all segments.
constexpr size_t kFewSpecials = 64;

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

// Thrown when the accepted pairs outgrow their budget (see Search::Keep).
struct TooManyPairs {};

// Largest selection that the literal loop takes over when the search runs out of
// memory: about 2e8 pair tests, seconds.
constexpr uint32_t kLiteralFallbackMaxSegments = 20000;

inline double MaxAbs(const TJwwEntLine& s) {
    return std::max(std::max(std::fabs(s.x1), std::fabs(s.x2)), std::max(std::fabs(s.y1), std::fabs(s.y2)));
}

inline double BoxSlack(const TJwwEntLine& s) { return kBoxSlack + 4 * kU * MaxAbs(s); }

inline Box WidenedBox(const TJwwEntLine& s) {
    const double e = BoxSlack(s);
    return {std::min(s.x1, s.x2) - e, std::max(s.x1, s.x2) + e, std::min(s.y1, s.y2) - e,
            std::max(s.y1, s.y2) + e};
}

// A pair can give 1 only when its point lies in both widened boxes.
inline bool BoxesMeet(const TJwwEntLine& a, const TJwwEntLine& b) {
    const Box p = WidenedBox(a), q = WidenedBox(b);
    return p.xlo <= q.xhi && q.xlo <= p.xhi && p.ylo <= q.yhi && q.ylo <= p.yhi;
}

// A band extended over a whole column (or row): the interval [a0, b0] at one edge and
// [a1, b1] at the other. `both` marks a segment that has both descriptions.
struct Strip {
    double a0, b0, a1, b1;
    uint32_t seg;
    uint32_t both;
};

// Whether two strips over [e0, e1] can share a point whose coordinate along that axis
// lies in [from, to] (where both boxes are): the strips' bounds are linear, so it is
// enough to compare them at the two ends of that stretch (with room for the rounding
// of the interpolation). Extended strips of short segments cross far more often than
// the segments do; this keeps those pairs away from the exact test.
bool MeetWithin(const Strip& p, const Strip& q, double e0, double e1, double from, double to) {
    const double a = std::max(from, e0), b = std::min(to, e1);
    if (!(a <= b) || !(e1 > e0)) return true;
    const double ta = (a - e0) / (e1 - e0), tb = (b - e0) / (e1 - e0);
    const double slack = 8 * kU *
                         (std::fabs(p.a0) + std::fabs(p.b0) + std::fabs(p.a1) + std::fabs(p.b1) + std::fabs(q.a0) +
                          std::fabs(q.b0) + std::fabs(q.a1) + std::fabs(q.b1));
    const auto at = [](double v0, double v1, double t) { return v0 + (v1 - v0) * t; };
    const bool pBelow = at(p.b0, p.b1, ta) + slack < at(q.a0, q.a1, ta) && at(p.b0, p.b1, tb) + slack < at(q.a0, q.a1, tb);
    const bool qBelow = at(q.b0, q.b1, ta) + slack < at(p.a0, p.a1, ta) && at(q.b0, q.b1, tb) + slack < at(p.a0, p.a1, tb);
    return !pBelow && !qBelow;
}

// A flat segment's y range over the column, or a steep one's y range inside the cell.
struct Span {
    double lo, hi;
    uint32_t seg;
};

// What the grid needs of a segment, copied in the order of its cells so that the walk
// and the cells read memory that lies together.
struct SegData {
    double x1, y1, x2, y2;
    double hv;  // vertical half-width of its strip (slope up to 3)
    double hx;  // horizontal half-width (slope from 1/3, or vertical)
    double e;   // box slack
    uint32_t index;
    uint8_t cls;
};

inline Box BoxOf(const SegData& d) {
    return {std::min(d.x1, d.x2) - d.e, std::max(d.x1, d.x2) + d.e, std::min(d.y1, d.y2) - d.e,
            std::max(d.y1, d.y2) + d.e};
}

inline bool BoxesMeet(const Box& p, const Box& q) {
    return p.xlo <= q.xhi && q.xlo <= p.xhi && p.ylo <= q.yhi && q.ylo <= p.yhi;
}

// A merge sort that starts from the runs already in order (or in reverse order):
// drawings list hatch lines and walls in order, so most cells sort in a few rounds.
template <class T, class Less>
void NaturalSort(std::vector<T>& v, std::vector<T>& buffer, std::vector<size_t>& runs, std::vector<size_t>& next,
                 Less less) {
    const size_t k = v.size();
    runs.assign(1, 0);
    for (size_t a = 0; a < k;) {
        size_t b = a + 1;
        if (b < k && less(v[b], v[a])) {
            while (b < k && less(v[b], v[b - 1])) ++b;
            std::reverse(v.begin() + static_cast<std::ptrdiff_t>(a), v.begin() + static_cast<std::ptrdiff_t>(b));
        } else {
            while (b < k && !less(v[b], v[b - 1])) ++b;
        }
        runs.push_back(b);
        a = b;
    }
    if (runs.size() <= 2) return;
    buffer.resize(k);
    T* src = v.data();
    T* dst = buffer.data();
    while (runs.size() > 2) {
        next.assign(1, 0);
        size_t r = 0;
        for (; r + 2 < runs.size(); r += 2) {
            std::merge(src + runs[r], src + runs[r + 1], src + runs[r + 1], src + runs[r + 2], dst + runs[r], less);
            next.push_back(runs[r + 2]);
        }
        if (r + 1 < runs.size()) {
            std::copy(src + runs[r], src + runs[r + 1], dst + runs[r]);
            next.push_back(runs[r + 1]);
        }
        runs.swap(next);
        std::swap(src, dst);
    }
    if (src != v.data()) std::copy(src, src + k, v.data());
}

class Search {
public:
    Search(const TJwwEntLine* lines, int32_t n, double cellSize, CrossingStats& stats)
        : lines_(lines), n_(static_cast<uint32_t>(n)), stats_(stats), forcedCell_(cellSize) {}

    // False, before any event, when it gave up on too many pairs or too little memory.
    bool Run(CrossingVisitor& v);

private:
    void Classify();
    bool ChooseGrid();
    void SetHalfWidths();
    void BuildOrder();
    template <class F> void Walk(const SegData& d, F&& reg) const;
    bool BuildCells();
    void SearchCell(uint32_t cell);
    template <class R> void EnumerateStrips(std::vector<Strip>& ps, R&& report);
    template <class R> void EnumerateStacked(std::vector<Strip>& ps, R&& report);
    void Keep(uint64_t pair);
    void Find();
    void CrossFlatSteep(uint32_t cell);
    void Consider(uint32_t a, uint32_t b, uint32_t cell);
    void BruteForce();
    void SpecialsByGrid(const std::vector<uint32_t>& fin);
    void TryPair(uint32_t i, uint32_t j);
    void Emit(CrossingVisitor& v);

    int64_t ColOf(double x) const {
        const double t = (x - gx0_) * invc_;
        if (!(t >= 0)) return 0;
        if (t >= static_cast<double>(nx_)) return nx_ - 1;
        return static_cast<int64_t>(t);
    }
    int64_t RowOf(double y) const {
        const double t = (y - gy0_) * invc_;
        if (!(t >= 0)) return 0;
        if (t >= static_cast<double>(ny_)) return ny_ - 1;
        return static_cast<int64_t>(t);
    }
    double ColLo(int64_t ix) const { return gx0_ + static_cast<double>(ix) * c_ - dx_; }
    double ColHi(int64_t ix) const { return gx0_ + static_cast<double>(ix + 1) * c_ + dx_; }
    double RowLo(int64_t iy) const { return gy0_ + static_cast<double>(iy) * c_ - dy_; }
    double RowHi(int64_t iy) const { return gy0_ + static_cast<double>(iy + 1) * c_ + dy_; }

    const TJwwEntLine* lines_;
    uint32_t n_;
    CrossingStats& stats_;
    double forcedCell_;

    std::vector<uint8_t> cls_;
    std::vector<double> k_;   // K of non-vertical segments; after SetHalfWidths the vertical half-width
    std::vector<double> hx_;  // horizontal half-width
    std::vector<uint32_t> grid_;
    std::vector<uint32_t> special_;

    double gx0_ = 0, gy0_ = 0, gx1_ = 0, gy1_ = 0, c_ = 1, invc_ = 1, dx_ = 0, dy_ = 0;
    int64_t nx_ = 1, ny_ = 1;
    double partner_ = 0;  // P

    std::vector<SegData> segs_;
    std::vector<uint32_t> cellStart_;
    std::vector<uint32_t> cellSegs_;
    std::vector<uint64_t> pairs_;

    std::vector<Strip> strips_, scratch_;
    struct SlopeAt {
        double m;  // +inf for vertical segments
        uint32_t at;
    };
    std::vector<SlopeAt> slopes_, slopeScratch_;
    std::vector<Strip> reduced_;
    std::vector<uint32_t> members_, stackStart_;  // a stack's strips, as places in the cell's list
    size_t pairLimit_ = 0;
    std::vector<size_t> runs_, nextRuns_;
    std::vector<Span> flat_, steep_, spanScratch_;
};

void Search::Classify() {
    cls_.assign(n_, 0);
    k_.assign(n_, 0);
    for (uint32_t s = 0; s < n_; ++s) {
        const TJwwEntLine& L = lines_[s];
        if (L.att.Attr & 4) {
            cls_[s] = kSkipped;
            continue;
        }
        const bool finite = std::isfinite(L.x1) && std::isfinite(L.y1) && std::isfinite(L.x2) && std::isfinite(L.y2);
        if (!finite) {
            cls_[s] = kSpecial | kNonFinite;
            continue;
        }
        if (MaxAbs(L) > kHugeCoordinate) {
            cls_[s] = kSpecial;
            continue;
        }
        const double d = L.x1 - L.x2;
        if (d > kSnapInLo && d < kSnapInHi) {
            cls_[s] = kVertical | kHasV;
            continue;
        }
        if (d > kSnapOutLo && d < kSnapOutHi) {
            cls_[s] = kSpecial;  // LineCross's snapping could go either way
            continue;
        }
        const double dxs = L.x2 - L.x1, dys = L.y2 - L.y1;
        const double m = dys / dxs;
        const double K = std::fabs(m) * (std::max(std::fabs(L.x1), std::fabs(L.x2)) + 1e-8) +
                         std::max(std::fabs(L.y1), std::fabs(L.y2)) + 1e-8;
        if (!std::isfinite(K)) {
            cls_[s] = kSpecial;
            continue;
        }
        k_[s] = K;
        uint8_t f = 0;
        if (std::fabs(dys) <= 3 * std::fabs(dxs)) f |= kHasH;
        if (3 * std::fabs(dys) >= std::fabs(dxs)) f |= kHasV;
        if (std::fabs(dys) <= std::fabs(dxs)) f |= kWalkX;
        cls_[s] = f;
    }
}

// Cell size: about the median segment length (Manhattan), so that a typical segment
// touches a few cells, but never so small that there are more cells than a few per
// segment, and never so small that more than a handful of segments count as badly
// conditioned (64uK above a 16th of a cell).
bool Search::ChooseGrid() {
    std::vector<double> lengths, ks;
    double cmax = 0;
    gx0_ = gy0_ = kInf;
    gx1_ = gy1_ = -kInf;
    for (uint32_t s = 0; s < n_; ++s) {
        if (cls_[s] & (kSkipped | kSpecial)) continue;
        const TJwwEntLine& L = lines_[s];
        const Box b = WidenedBox(L);
        gx0_ = std::min(gx0_, b.xlo);
        gx1_ = std::max(gx1_, b.xhi);
        gy0_ = std::min(gy0_, b.ylo);
        gy1_ = std::max(gy1_, b.yhi);
        cmax = std::max(cmax, MaxAbs(L));
        lengths.push_back(std::fabs(L.x2 - L.x1) + std::fabs(L.y2 - L.y1));
        if (!(cls_[s] & kVertical)) ks.push_back(k_[s]);
    }
    const size_t ng = lengths.size();
    if (ng < 2) return false;
    const double w = gx1_ - gx0_, h = gy1_ - gy0_;
    auto mid = lengths.begin() + static_cast<std::ptrdiff_t>(ng / 2);
    std::nth_element(lengths.begin(), mid, lengths.end());
    double c = *mid;
    // Not so few cells that one of them holds a large part of the drawing: a cell's strips
    // are held in memory together (long hatching would otherwise put most of it in one).
    c = std::min(c, std::sqrt(w * h * 262144.0 / static_cast<double>(ng)));
    if (ks.size() > 33) {
        auto kth = ks.end() - 33;
        std::nth_element(ks.begin(), kth, ks.end());
        c = std::max(c, 1024 * kU * *kth);
    }
    if (forcedCell_ > 0) c = forcedCell_;
    c = std::max(c, std::sqrt(w * h / (2.0 * static_cast<double>(ng))));
    c = std::max(c, (w + h) / (2.0 * static_cast<double>(ng)));
    c = std::max(c, 64 * (1e-8 + 32 * kU * cmax));
    // Keep the registrations in proportion to the segments (a few very long lines in a
    // field of tiny ones would otherwise walk too many cells).
    double total = 0;
    for (double len : lengths) total += len;
    const double budget = 16.0 * static_cast<double>(ng) + 1024.0;
    while (2.0 * static_cast<double>(ng) + 2.0 * total / c > budget) c *= 2;
    c_ = c;
    return true;
}

void Search::SetHalfWidths() {
    // Segments whose own error is large next to a cell are tried against all; the
    // largest K among the rest bounds the slip that any partner adds.
    const double limit = c_ / 16;
    double kmax = 0;
    for (uint32_t s = 0; s < n_; ++s) {
        if (cls_[s] & (kSkipped | kSpecial | kVertical)) continue;
        if (64 * kU * k_[s] > limit) {
            cls_[s] = kSpecial;
            continue;
        }
        kmax = std::max(kmax, k_[s]);
    }
    partner_ = 32 * kU * kmax;
    hx_.assign(n_, 0);
    for (uint32_t s = 0; s < n_; ++s) {
        const uint8_t f = cls_[s];
        if (f & (kSkipped | kSpecial)) continue;
        const TJwwEntLine& L = lines_[s];
        const double xm = std::max(std::fabs(L.x1), std::fabs(L.x2)) + 1e-8;
        const double ym = std::max(std::fabs(L.y1), std::fabs(L.y2)) + 1e-8;
        if (f & kVertical) {
            // Its points keep x1's x; the box holds them, and so does x1 +- (|dx| + slack).
            hx_[s] = std::fabs(L.x2 - L.x1) + BoxSlack(L) + 32 * kU * xm;
            k_[s] = 0;
            continue;
        }
        const double dxs = L.x2 - L.x1, dys = L.y2 - L.y1;
        const double am = std::fabs(dys / dxs);
        const double dv = 64 * kU * k_[s] + partner_ + 1e-300;
        // Evaluating the line up to about a cell beyond the segment, and rounding.
        const double reachX = std::fabs(dxs) + 3 * c_, reachY = std::fabs(dys) + 3 * c_;
        const double hv = dv * (1 + 16 * kU) + 32 * kU * (ym + xm + reachX * am);
        double hx = 0;
        if (f & kHasV) {
            const double ak = std::fabs(dxs / dys);
            hx = dv * (1 + 16 * kU) / am + 32 * kU * (xm + ym + reachY * ak);
        }
        k_[s] = hv;
        hx_[s] = hx;
    }
    for (uint32_t s = 0; s < n_; ++s) {
        if (cls_[s] & kSkipped) continue;
        if (cls_[s] & kSpecial) special_.push_back(s);
        else grid_.push_back(s);
    }
    nx_ = static_cast<int64_t>(std::floor((gx1_ - gx0_) / c_)) + 1;
    ny_ = static_cast<int64_t>(std::floor((gy1_ - gy0_) / c_)) + 1;
    invc_ = 1 / c_;
    dx_ = 16 * kU * (std::fabs(gx0_) + static_cast<double>(nx_ + 1) * c_);
    dy_ = 16 * kU * (std::fabs(gy0_) + static_cast<double>(ny_ + 1) * c_);
}

// Orders the grid's segments by the cell of their first end point (a stable counting
// sort) and copies what the grid needs of them into segs_, reading the input in order.
void Search::BuildOrder() {
    const size_t cells = static_cast<size_t>(nx_ * ny_);
    std::vector<uint32_t> start(cells + 1, 0);
    std::vector<uint32_t> cellOf(grid_.size());
    for (size_t g = 0; g < grid_.size(); ++g) {
        const TJwwEntLine& L = lines_[grid_[g]];
        cellOf[g] = static_cast<uint32_t>(RowOf(L.y1) * nx_ + ColOf(L.x1));
        ++start[cellOf[g] + 1];
    }
    for (size_t i = 0; i < cells; ++i) start[i + 1] += start[i];
    segs_.resize(grid_.size());
    for (size_t g = 0; g < grid_.size(); ++g) {
        const uint32_t s = grid_[g];
        const TJwwEntLine& L = lines_[s];
        segs_[start[cellOf[g]]++] = {L.x1, L.y1, L.x2, L.y2, k_[s], hx_[s], BoxSlack(L), s, cls_[s]};
    }
    std::vector<double>().swap(k_);
    std::vector<double>().swap(hx_);
}

// Calls reg(cell) once for every cell that the segment's band touches.
template <class F>
void Search::Walk(const SegData& L, F&& reg) const {
    const Box b = BoxOf(L);
    const uint8_t f = L.cls;
    if (f & kVertical) {
        const int64_t ix0 = ColOf(b.xlo), ix1 = ColOf(b.xhi);
        for (int64_t iy = RowOf(b.ylo), iy1 = RowOf(b.yhi); iy <= iy1; ++iy)
            for (int64_t ix = ix0; ix <= ix1; ++ix) reg(static_cast<uint32_t>(iy * nx_ + ix));
        return;
    }
    if (f & kWalkX) {
        const double m = (L.y2 - L.y1) / (L.x2 - L.x1), h = L.hv;
        for (int64_t ix = ColOf(b.xlo), ix1 = ColOf(b.xhi); ix <= ix1; ++ix) {
            const double xa = std::max(b.xlo, ColLo(ix)), xb = std::min(b.xhi, ColHi(ix));
            if (xa > xb) continue;
            const double ya = L.y1 + (xa - L.x1) * m, yb = L.y1 + (xb - L.x1) * m;
            const double lo = std::max(std::min(ya, yb) - h, b.ylo);
            const double hi = std::min(std::max(ya, yb) + h, b.yhi);
            if (lo > hi) continue;
            for (int64_t iy = RowOf(lo), iy1 = RowOf(hi); iy <= iy1; ++iy)
                reg(static_cast<uint32_t>(iy * nx_ + ix));
        }
        return;
    }
    const double k = (L.x2 - L.x1) / (L.y2 - L.y1), h = L.hx;
    for (int64_t iy = RowOf(b.ylo), iy1 = RowOf(b.yhi); iy <= iy1; ++iy) {
        const double ya = std::max(b.ylo, RowLo(iy)), yb = std::min(b.yhi, RowHi(iy));
        if (ya > yb) continue;
        const double xa = L.x1 + (ya - L.y1) * k, xb = L.x1 + (yb - L.y1) * k;
        const double lo = std::max(std::min(xa, xb) - h, b.xlo);
        const double hi = std::min(std::max(xa, xb) + h, b.xhi);
        if (lo > hi) continue;
        for (int64_t ix = ColOf(lo), ix1 = ColOf(hi); ix <= ix1; ++ix)
            reg(static_cast<uint32_t>(iy * nx_ + ix));
    }
}

bool Search::BuildCells() {
    const size_t cells = static_cast<size_t>(nx_ * ny_);
    cellStart_.assign(cells + 1, 0);
    uint64_t total = 0;
    for (const SegData& d : segs_) {
        Walk(d, [&](uint32_t cell) {
            ++cellStart_[cell + 1];
            ++total;
        });
    }
    if (total >= 0xFFFFFFF0ull) return false;
    for (size_t i = 0; i < cells; ++i) cellStart_[i + 1] += cellStart_[i];
    cellSegs_.resize(total);
    std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
    for (uint32_t id = 0; id < segs_.size(); ++id)
        Walk(segs_[id], [&](uint32_t cell) { cellSegs_[fill[cell]++] = id; });
    stats_.registrations = static_cast<int64_t>(total);
    return true;
}

// a and b are positions in segs_. The curve rule waits for the replay.
void Search::Consider(uint32_t a, uint32_t b, uint32_t cell) {
    ++stats_.candidates;
    const SegData* p = &segs_[a];
    const SegData* q = &segs_[b];
    if (p->index > q->index) std::swap(p, q);
    if (!BoxesMeet(BoxOf(*p), BoxOf(*q))) return;
    double cx = 0, cy = 0;
    ++stats_.lineCrossCalls;
    if (MyFunc::LineCross(p->x1, p->y1, p->x2, p->y2, q->x1, q->y1, q->x2, q->y2, cx, cy) != 1) return;
    if (static_cast<uint32_t>(RowOf(cy) * nx_ + ColOf(cx)) != cell) return;  // another cell's pair
    Keep(static_cast<uint64_t>(p->index) << 32 | q->index);
}

// The accepted pairs wait in memory for the replay. Far more of them than segments means
// that many segments cross one another, and then the literal loop, which keeps none, is
// both leaner and faster (see Run).
void Search::Keep(uint64_t pair) {
    if (pairs_.size() >= pairLimit_) throw TooManyPairs{};
    pairs_.push_back(pair);
}

// Reports every pair of strips that is not entirely one below the other at both edges.
// Sorted by the lower bound at the first edge, a later strip q meets an earlier p iff
// q.a0 <= p.b0 (a contiguous stretch after p) or q.a1 <= p.b1; the second kind is found
// by a merge sort on a1, where each merge reports, for every p of the left part, the
// prefix of the right part below p.b1. Cost: sorting plus the pairs reported.
template <class R>
void Search::EnumerateStrips(std::vector<Strip>& ps, R&& report) {
    const size_t k = ps.size();
    if (k < 2) return;
    if (k <= kSmallCell) {
        for (size_t a = 0; a < k; ++a)
            for (size_t b = a + 1; b < k; ++b) {
                const Strip& p = ps[a];
                const Strip& q = ps[b];
                const bool pBelow = p.b0 < q.a0 && p.b1 < q.a1;
                const bool qBelow = q.b0 < p.a0 && q.b1 < p.a1;
                if (!pBelow && !qBelow) report(p, q);
            }
        return;
    }
    NaturalSort(ps, scratch_, runs_, nextRuns_, [](const Strip& p, const Strip& q) { return p.a0 < q.a0; });
    for (size_t a = 0; a < k; ++a)
        for (size_t b = a + 1; b < k && ps[b].a0 <= ps[a].b0; ++b) report(ps[a], ps[b]);
    // The merge sort starts from the runs that are already in a1 order (parallel hatching
    // is one long run): inside a run, the strips after p with a1 <= p.b1 follow p directly.
    runs_.assign(1, 0);
    for (size_t a = 1; a < k; ++a)
        if (ps[a].a1 < ps[a - 1].a1) runs_.push_back(a);
    runs_.push_back(k);
    for (size_t r = 0; r + 1 < runs_.size(); ++r)
        for (size_t p = runs_[r]; p < runs_[r + 1]; ++p)
            for (size_t q = p + 1; q < runs_[r + 1] && ps[q].a1 <= ps[p].b1; ++q)
                if (ps[q].a0 > ps[p].b0) report(ps[p], ps[q]);  // else reported above
    scratch_.resize(k);
    Strip* src = ps.data();
    Strip* dst = scratch_.data();
    while (runs_.size() > 2) {
        nextRuns_.assign(1, 0);
        size_t r = 0;
        for (; r + 2 < runs_.size(); r += 2) {
            const size_t lo = runs_[r], mid = runs_[r + 1], hi = runs_[r + 2];
            for (size_t p = lo; p < mid; ++p)
                for (size_t q = mid; q < hi && src[q].a1 <= src[p].b1; ++q)
                    if (src[q].a0 > src[p].b0) report(src[p], src[q]);  // else reported above
            std::merge(src + lo, src + mid, src + mid, src + hi, dst + lo,
                       [](const Strip& p, const Strip& q) { return p.a1 < q.a1; });
            nextRuns_.push_back(hi);
        }
        if (r + 1 < runs_.size()) {
            std::copy(src + runs_[r], src + runs_[r + 1], dst + runs_[r]);
            nextRuns_.push_back(runs_[r + 1]);
        }
        runs_.swap(nextRuns_);
        std::swap(src, dst);
    }
}

// A stack of strips whose segments are all vertical, or whose slopes lie within
// kSameSlope of the stack's first, holds no crossing pair (LineCross takes every pair of
// it for parallel), yet its strips all meet: identical or collinear segments piled into
// one cell would be paired all with all. So where the sweep would report many pairs,
// each stack enters it as one strip spanning its members, and a reported pair is opened
// up into the member pairs that meet. A strip that meets a member meets the span, so the
// pairs reported are exactly those of the plain sweep less the pairs inside a stack.
template <class R>
void Search::EnumerateStacked(std::vector<Strip>& ps, R&& report) {
    const size_t k = ps.size();
    bool stacked = false;
    if (k > kStackCheck) {
        // The pairs of the sweep's first kind, counted without visiting them.
        NaturalSort(ps, scratch_, runs_, nextRuns_, [](const Strip& p, const Strip& q) { return p.a0 < q.a0; });
        const size_t enough = 16 * k + 4096;
        size_t meets = 0;
        for (size_t a = 0; a + 1 < k && meets <= enough; ++a) {
            const auto from = ps.begin() + static_cast<std::ptrdiff_t>(a + 1);
            meets += static_cast<size_t>(
                std::upper_bound(from, ps.end(), ps[a].b0, [](double v, const Strip& q) { return v < q.a0; }) - from);
        }
        stacked = meets > enough;
    }
    if (!stacked) {
        EnumerateStrips(ps, report);
        return;
    }
    slopes_.clear();
    for (uint32_t a = 0; a < k; ++a) {
        const SegData& L = segs_[ps[a].seg];
        slopes_.push_back({(L.cls & kVertical) ? kInf : (L.y2 - L.y1) / (L.x2 - L.x1), a});
    }
    NaturalSort(slopes_, slopeScratch_, runs_, nextRuns_, [](const SlopeAt& p, const SlopeAt& q) { return p.m < q.m; });
    reduced_.clear();
    members_.clear();
    stackStart_.clear();
    for (size_t a = 0; a < k;) {
        const double m0 = slopes_[a].m;
        size_t b = a + 1;
        if (m0 == kInf) {
            b = k;  // the vertical ones sort last
        } else {
            while (b < k && slopes_[b].m - m0 < kSameSlope) ++b;
        }
        if (b - a == 1) {
            reduced_.push_back(ps[slopes_[a].at]);
            a = b;
            continue;
        }
        Strip span = ps[slopes_[a].at];
        stackStart_.push_back(static_cast<uint32_t>(members_.size()));
        for (size_t c = a; c < b; ++c) {
            const Strip& s = ps[slopes_[c].at];
            members_.push_back(slopes_[c].at);
            span.a0 = std::min(span.a0, s.a0);
            span.b0 = std::max(span.b0, s.b0);
            span.a1 = std::min(span.a1, s.a1);
            span.b1 = std::max(span.b1, s.b1);
        }
        span.seg = kStackBit | static_cast<uint32_t>(stackStart_.size() - 1);
        span.both = 0;
        reduced_.push_back(span);
        a = b;
    }
    stackStart_.push_back(static_cast<uint32_t>(members_.size()));
    // The strip itself, or each member of the stack it stands for (ps is left as it is).
    const auto each = [&](const Strip& s, const auto& f) {
        if (!(s.seg & kStackBit)) {
            f(s);
            return;
        }
        const uint32_t g = s.seg & ~kStackBit;
        for (uint32_t m = stackStart_[g]; m < stackStart_[g + 1]; ++m) f(ps[members_[m]]);
    };
    EnumerateStrips(reduced_, [&](const Strip& p, const Strip& q) {
        if (!((p.seg | q.seg) & kStackBit)) {
            report(p, q);
            return;
        }
        each(p, [&](const Strip& x) {
            each(q, [&](const Strip& y) {
                if (!(x.b0 < y.a0 && x.b1 < y.a1) && !(y.b0 < x.a0 && y.b1 < x.a1)) report(x, y);
            });
        });
    });
}

// Flat segments (only a column description) against steep ones (only a row one).
void Search::CrossFlatSteep(uint32_t cell) {
    if (flat_.empty() || steep_.empty()) return;
    if (flat_.size() * steep_.size() <= 64) {
        for (const Span& f : flat_)
            for (const Span& s : steep_)
                if (f.lo <= s.hi && s.lo <= f.hi) Consider(f.seg, s.seg, cell);
        return;
    }
    NaturalSort(flat_, spanScratch_, runs_, nextRuns_, [](const Span& p, const Span& q) { return p.lo < q.lo; });
    double span = 0;
    for (const Span& f : flat_) span = std::max(span, f.hi - f.lo);
    for (const Span& s : steep_) {
        const double from = s.lo - span - 8 * kU * (std::fabs(s.lo) + span);
        auto it = std::lower_bound(flat_.begin(), flat_.end(), from,
                                   [](const Span& p, double v) { return p.lo < v; });
        for (; it != flat_.end() && it->lo <= s.hi; ++it)
            if (it->hi >= s.lo) Consider(it->seg, s.seg, cell);
    }
}

void Search::SearchCell(uint32_t cell) {
    const uint32_t begin = cellStart_[cell], end = cellStart_[cell + 1];
    const int64_t ix = cell % nx_, iy = cell / nx_;
    const double xl = ColLo(ix), xr = ColHi(ix), yb = RowLo(iy), yt = RowHi(iy);

    // Over the column; a pair is looked at where both boxes are.
    strips_.clear();
    flat_.clear();
    for (uint32_t p = begin; p < end; ++p) {
        const uint32_t s = cellSegs_[p];
        const SegData& L = segs_[s];
        if (!(L.cls & kHasH)) continue;
        const double m = (L.y2 - L.y1) / (L.x2 - L.x1), h = L.hv;
        const double c0 = L.y1 + (xl - L.x1) * m, c1 = L.y1 + (xr - L.x1) * m;
        strips_.push_back({c0 - h, c0 + h, c1 - h, c1 + h, s, (L.cls & kHasV) ? 1u : 0u});
        if (!(L.cls & kHasV)) flat_.push_back({std::min(c0, c1) - h, std::max(c0, c1) + h, s});
    }
    EnumerateStacked(strips_, [&](const Strip& p, const Strip& q) {
        const Box bp = BoxOf(segs_[p.seg]), bq = BoxOf(segs_[q.seg]);
        if (BoxesMeet(bp, bq) && MeetWithin(p, q, xl, xr, std::max(bp.xlo, bq.xlo), std::min(bp.xhi, bq.xhi)))
            Consider(p.seg, q.seg, cell);
    });

    // Over the row, for the pairs that the column did not have.
    strips_.clear();
    steep_.clear();
    for (uint32_t p = begin; p < end; ++p) {
        const uint32_t s = cellSegs_[p];
        const SegData& L = segs_[s];
        if (!(L.cls & kHasV)) continue;
        const double h = L.hx;
        double c0 = L.x1, c1 = L.x1;
        if (!(L.cls & kVertical)) {
            const double k = (L.x2 - L.x1) / (L.y2 - L.y1);
            c0 = L.x1 + (yb - L.y1) * k;
            c1 = L.x1 + (yt - L.y1) * k;
        }
        strips_.push_back({c0 - h, c0 + h, c1 - h, c1 + h, s, (L.cls & kHasH) ? 1u : 0u});
        if (!(L.cls & kHasH)) {
            const Box b = BoxOf(L);
            steep_.push_back({std::max(b.ylo, yb), std::min(b.yhi, yt), s});
        }
    }
    EnumerateStacked(strips_, [&](const Strip& p, const Strip& q) {
        if (p.both && q.both) return;  // found over the column
        const Box bp = BoxOf(segs_[p.seg]), bq = BoxOf(segs_[q.seg]);
        if (BoxesMeet(bp, bq) && MeetWithin(p, q, yb, yt, std::max(bp.ylo, bq.ylo), std::min(bp.yhi, bq.yhi)))
            Consider(p.seg, q.seg, cell);
    });

    CrossFlatSteep(cell);
}

void Search::TryPair(uint32_t i, uint32_t j) {
    double cx = 0, cy = 0;
    ++stats_.lineCrossCalls;
    const TJwwEntLine& A = lines_[i];
    const TJwwEntLine& B = lines_[j];
    if (MyFunc::LineCross(A.x1, A.y1, A.x2, A.y2, B.x1, B.y1, B.x2, B.y2, cx, cy) == 1)
        Keep(static_cast<uint64_t>(i) << 32 | j);
}

// Many finite specials (huge coordinates make every segment one): each is paired with
// the segments whose widened box meets its own through a coarse grid of their boxes,
// instead of with all n. The column (row) of a coordinate is the number of boundaries at
// or below it, boundaries being quantiles of the specials' boxes, so crowded parts get
// narrow cells; the map is monotone, so two boxes that meet share a cell, and a pair is
// taken only in the lowest cell that both hold.
void Search::SpecialsByGrid(const std::vector<uint32_t>& fin) {
    const size_t S = fin.size();
    std::vector<Box> boxes(S);
    for (size_t a = 0; a < S; ++a) boxes[a] = WidenedBox(lines_[fin[a]]);
    std::vector<double> xs(S), ys(S), bx, by;
    for (size_t a = 0; a < S; ++a) {
        xs[a] = boxes[a].xlo;
        ys[a] = boxes[a].ylo;
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    const auto at = [](const std::vector<double>& bounds, double v) -> int32_t {
        return static_cast<int32_t>(std::upper_bound(bounds.begin(), bounds.end(), v) - bounds.begin());
    };
    struct Range {
        int32_t c0, c1, r0, r1;
    };
    const auto rangeOf = [&](const Box& b) -> Range {
        return {at(bx, b.xlo), at(bx, b.xhi), at(by, b.ylo), at(by, b.yhi)};
    };
    int32_t nx = std::max(1, static_cast<int32_t>(std::sqrt(static_cast<double>(S))));
    int32_t ny = nx;
    std::vector<Range> ranges(S);
    for (;;) {
        bx.clear();
        by.clear();
        for (int32_t k = 1; k < nx; ++k) bx.push_back(xs[static_cast<size_t>(k) * S / static_cast<size_t>(nx)]);
        for (int32_t k = 1; k < ny; ++k) by.push_back(ys[static_cast<size_t>(k) * S / static_cast<size_t>(ny)]);
        uint64_t total = 0;
        for (size_t a = 0; a < S; ++a) {
            ranges[a] = rangeOf(boxes[a]);
            total += static_cast<uint64_t>(ranges[a].c1 - ranges[a].c0 + 1) *
                     static_cast<uint64_t>(ranges[a].r1 - ranges[a].r0 + 1);
        }
        if (total <= 8 * S + 4096 || (nx == 1 && ny == 1)) break;
        nx = std::max(1, nx / 2);
        ny = std::max(1, ny / 2);
    }
    const auto cellOf = [&](int32_t iy, int32_t ix) {
        return static_cast<size_t>(iy) * static_cast<size_t>(nx) + static_cast<size_t>(ix);
    };
    std::vector<uint32_t> start(cellOf(ny - 1, nx - 1) + 2, 0);
    for (const Range& r : ranges)
        for (int32_t iy = r.r0; iy <= r.r1; ++iy)
            for (int32_t ix = r.c0; ix <= r.c1; ++ix) ++start[cellOf(iy, ix) + 1];
    for (size_t c = 0; c + 1 < start.size(); ++c) start[c + 1] += start[c];
    std::vector<uint32_t> members(start.back());
    {
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (uint32_t a = 0; a < S; ++a)
            for (int32_t iy = ranges[a].r0; iy <= ranges[a].r1; ++iy)
                for (int32_t ix = ranges[a].c0; ix <= ranges[a].c1; ++ix) members[fill[cellOf(iy, ix)]++] = a;
    }
    const auto lowest = [](const Range& p, const Range& q) {
        return std::make_pair(std::max(p.r0, q.r0), std::max(p.c0, q.c0));
    };
    // Specials with each other.
    for (int32_t iy = 0; iy < ny; ++iy)
        for (int32_t ix = 0; ix < nx; ++ix) {
            const size_t cell = cellOf(iy, ix);
            for (uint32_t p = start[cell]; p < start[cell + 1]; ++p)
                for (uint32_t q = p + 1; q < start[cell + 1]; ++q) {
                    const uint32_t a = members[p], b = members[q];
                    if (lowest(ranges[a], ranges[b]) != std::make_pair(iy, ix)) continue;
                    const uint32_t i = std::min(fin[a], fin[b]), j = std::max(fin[a], fin[b]);
                    if (BoxesMeet(lines_[i], lines_[j])) TryPair(i, j);
                }
        }
    // Every other segment with the specials of its cells.
    for (uint32_t t = 0; t < n_; ++t) {
        if (cls_[t] & (kSkipped | kSpecial)) continue;
        const Range r = rangeOf(WidenedBox(lines_[t]));
        for (int32_t iy = r.r0; iy <= r.r1; ++iy)
            for (int32_t ix = r.c0; ix <= r.c1; ++ix) {
                const size_t cell = cellOf(iy, ix);
                for (uint32_t p = start[cell]; p < start[cell + 1]; ++p) {
                    const uint32_t a = members[p];
                    if (lowest(ranges[a], r) != std::make_pair(iy, ix)) continue;
                    const uint32_t i = std::min(fin[a], t), j = std::max(fin[a], t);
                    if (BoxesMeet(lines_[i], lines_[j])) TryPair(i, j);
                }
            }
    }
}

void Search::BruteForce() {
    std::vector<uint32_t> fin;
    for (uint32_t s : special_)
        if (!(cls_[s] & kNonFinite)) fin.push_back(s);
    if (fin.size() > kFewSpecials) {
        // Pairs with a non-finite segment (no box to trust) here, the others by the grid.
        for (uint32_t s : special_) {
            if (!(cls_[s] & kNonFinite)) continue;
            for (uint32_t t = 0; t < n_; ++t) {
                if (t == s || (cls_[t] & kSkipped)) continue;
                if ((cls_[t] & kNonFinite) && t < s) continue;  // done when t was the one
                TryPair(std::min(s, t), std::max(s, t));
            }
        }
        SpecialsByGrid(fin);
        return;
    }
    for (uint32_t s : special_) {
        const bool sFinite = !(cls_[s] & kNonFinite);
        for (uint32_t t = 0; t < n_; ++t) {
            if (t == s || (cls_[t] & kSkipped)) continue;
            if ((cls_[t] & kSpecial) && t < s) continue;  // done when t was the special one
            const uint32_t i = std::min(s, t), j = std::max(s, t);
            if (sFinite && !(cls_[t] & kNonFinite) && !BoxesMeet(lines_[i], lines_[j])) continue;
            TryPair(i, j);
        }
    }
}

// Replays the accepted pairs in the nested loop's order: a counting sort by j, then a
// stable one by i.
void Search::Emit(CrossingVisitor& v) {
    std::vector<uint32_t> start(static_cast<size_t>(n_) + 2, 0), byJ(static_cast<size_t>(n_) + 1, 0);
    for (uint64_t p : pairs_) {
        ++start[(p >> 32) + 2];
        ++byJ[(p & 0xFFFFFFFFu) + 1];
    }
    for (size_t i = 2; i < start.size(); ++i) start[i] += start[i - 1];
    for (size_t j = 1; j < byJ.size(); ++j) byJ[j] += byJ[j - 1];
    std::vector<uint32_t> is(pairs_.size());
    for (uint64_t p : pairs_) is[byJ[p & 0xFFFFFFFFu]++] = static_cast<uint32_t>(p >> 32);
    std::vector<uint64_t>().swap(pairs_);
    std::vector<uint32_t> js(is.size());
    for (uint32_t j = 0, k = 0; j < n_; ++j)
        for (; k < byJ[j]; ++k) js[start[is[k] + 1]++] = j;
    std::vector<uint32_t>().swap(is);
    std::vector<uint32_t>().swap(byJ);
    for (uint32_t i = 0; i + 1 < n_; ++i) {
        v.FirstSegment(static_cast<int32_t>(i));
        const auto from = js.begin() + start[i], to = js.begin() + start[i + 1];
        for (auto it = from; it != to; ++it) {
            double cx = 0, cy = 0;
            if (PairCrossing(lines_[i], lines_[*it], cx, cy)) {
                ++stats_.pairsFound;
                v.Crossing(cx, cy);
            }
        }
    }
}

void Search::Find() {
    pairLimit_ = std::max<size_t>(size_t{1} << 24, size_t{32} * n_);
    Classify();
    if (ChooseGrid()) {
        SetHalfWidths();
        BuildOrder();
        while (!BuildCells()) {  // far too many registrations: coarser cells
            c_ *= 2;
            grid_.clear();
            special_.clear();
            segs_.clear();
            Classify();
            SetHalfWidths();
            BuildOrder();
        }
        stats_.cellSize = c_;
        stats_.columns = nx_;
        stats_.rows = ny_;
        for (uint32_t cell = 0; cell + 1 < cellStart_.size(); ++cell)
            if (cellStart_[cell + 1] - cellStart_[cell] >= 2) SearchCell(cell);
        std::vector<uint32_t>().swap(cellStart_);
        std::vector<uint32_t>().swap(cellSegs_);
        std::vector<SegData>().swap(segs_);
        std::vector<Strip>().swap(strips_);
        std::vector<Strip>().swap(scratch_);
        std::vector<Span>().swap(flat_);
        std::vector<Span>().swap(steep_);
        std::vector<Span>().swap(spanScratch_);
    } else {
        // Fewer than two segments fit the grid: everything left is tried against all.
        for (uint32_t s = 0; s < n_; ++s)
            if (!(cls_[s] & kSkipped)) cls_[s] |= kSpecial;
        for (uint32_t s = 0; s < n_; ++s)
            if (cls_[s] & kSpecial) special_.push_back(s);
    }
    stats_.bruteForceSegments = static_cast<int32_t>(special_.size());
    BruteForce();
}

bool Search::Run(CrossingVisitor& v) {
    try {
        Find();
    } catch (const TooManyPairs&) {
        return false;
    } catch (const std::bad_alloc&) {
        // The literal loop keeps nothing, but past a few ten thousand segments it would
        // run for hours: there the caller hears of the shortage instead (a 32-bit
        // process meets it first).
        if (n_ > kLiteralFallbackMaxSegments) throw;
        return false;
    }
    Emit(v);
    return true;
}

}  // namespace

void FindCrossingsWithCellSize(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v, double cellSize,
                               CrossingStats* stats) {
    CrossingStats local;
    CrossingStats& st = stats ? *stats : local;
    st = CrossingStats{};
    if (n <= 0) return;
    bool done;
    {
        Search search(lines, n, cellSize, st);
        done = search.Run(v);
    }  // its memory goes before the loop starts
    if (!done) {
        st.pairsFound = 0;
        LiteralLoop(lines, n, v, &st);
    }
}

void FindCrossings(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v, CrossingStats* stats) {
    FindCrossingsWithCellSize(lines, n, v, 0, stats);
}
