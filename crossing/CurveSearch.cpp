// The curve pass: the pairs of the combined list that involve a curve, found through a
// grid instead of trying all of them, with exactly the literal loop's points in its
// order.
//
// Each candidate pair is tried with the very pair test the loop calls (the same
// arguments in the same order), its points are kept with the pair's positions (i, j)
// and their rank within the pair, and all are replayed sorted by (i, j, rank). So the
// answer is the loop's as long as every pair with a point is tried and no point is kept
// twice. Why that holds, with S the largest size of any gridded entity (no pair of
// them has a larger coordinate size) and u = 2^-53:
//
// 1. Where a segment-curve point lies. The test solves along the segment's line (for an
//    ellipse, mapped so that the ellipse is the unit circle) and keeps a point only
//    inside the segment's box widened by 1e-8 + 4e-15 S. Every point it gives is the
//    foot of the perpendicular or the foot plus or minus the half chord, so:
//    - its distance from the segment's exact line is only rounding: the foot's
//      cancellation, the half chord's direction and the mapping there and back, each a
//      few u times a coordinate of the pair; 128 u S bounds the sum;
//    - its distance from the curve's exact ellipse is at most the touching tolerance
//      1e-12 S (a radial change of the unit circle by tol / max(a, b) moves a point by at
//      most tol) plus the rounding; in the unit frame the foot's error is u times the
//      mapped coordinates, which a flat ellipse enlarges by max(a, b) / min(a, b) on the
//      way back: 128 u S times that ratio bounds it.
//    A segment's band (its line widened by those amounts, inside its widened box) and a
//    curve's ring (the points that close to its ellipse, inside its widened bounding
//    box) therefore both hold the point.
// 2. Registration. A segment registers every cell its band touches (Grid.h's band walk,
//    whose half-width also covers the walk's own rounding of the line). A curve's ring is
//    cut into pieces of parameter small enough that the curve between two computed
//    samples stays within R pi / n of one of them (its speed is at most R = max(a, b) per
//    radian); each piece registers every cell of the samples' box widened by that, the
//    samples' rounding and the ring's width, so every point of the ring is in a
//    registered cell (a curve within four cells registers its whole box instead). The
//    cell of a point is a floor of a rounded, monotone map, and the frame widens every
//    column and row by that rounding, so the cell of any point inside the extent (the
//    union of the curves' widened boxes, which holds every point of every pair) lies
//    within the index range computed from the bounds of a box that holds the point.
// 3. Once. The home cell of a segment-curve point is the cell of its computed
//    coordinates; both entities are registered there (1, 2), the pair is tried in every
//    cell the two share, and each point is kept only in its home cell. The test is a pure
//    function, so every trial computes the same bits. A cell tries a pair only when both
//    widened boxes meet the cell's widened extent, which every point kept there satisfies.
// 4. Curve-curve pairs. Their points need not lie near the rings (nearly concentric
//    circles that touch give a point far from both), so they are found by reach instead:
//    both tests give nothing unless the centres are within (R1 + R2)(1 + 1e-9) + 1e-12 S
//    of each other, so the two enclosing discs of radius R (1 + 2e-9) + 1.1e-12 S (plus
//    rounding) meet, and so do their boxes and the cell rectangles of those boxes. Each
//    disc registers its rectangle; a pair is tried once, in the first cell of the
//    rectangles' intersection, and keeps all its points.
// 5. Fallbacks. A curve whose ring or disc would need more cells than a budget, and a
//    segment so much larger than every curve that its size would widen every ring, are
//    paired with every candidate partner directly and keep all their points; the grid
//    holds neither, so no pair is tried twice. Invalid curves and segments that cannot
//    cross anything (dimensions, coordinates beyond the geometry's limit) take no part:
//    their tests give no point.
// The cell size keeps the cell count within a few per entity and the registrations
// within a budget linear in the entities (doubling the cell, or falling back per curve);
// only the kept points are stored, never the candidate pairs.
#include "crossing/CurveSearch.h"

#include <algorithm>
#include <vector>

#include "crossing/CurveGrid.h"

namespace curves {

namespace {

using detail::Role;

struct Found {
    uint32_t i, j, rank;
    double x, y;
};

struct Pass {
    const TJwwEntLine* lines;
    const CurveInput& in;
    const detail::CurveGridPlan& plan;
    std::vector<Found> found;

    const Curve& CurveAt(uint32_t i) const { return in.curves[static_cast<size_t>(in.order[i].index)]; }
    const TJwwEntLine& LineAt(uint32_t i) const { return lines[in.order[i].index]; }

    // The pair (i, j), i < j, as the loop calls its test.
    CurvePoints Test(uint32_t i, uint32_t j) const {
        const bool ci = in.order[i].curve, cj = in.order[j].curve;
        if (ci && cj) return CurveCurveCrossings(CurveAt(i), CurveAt(j));
        return ci ? SegmentCurveCrossings(LineAt(j), CurveAt(i)) : SegmentCurveCrossings(LineAt(i), CurveAt(j));
    }

    // Tries a pair in either order; with a home cell, keeps only the points whose cell it is.
    void Try(uint32_t a, uint32_t b, bool home = false, uint32_t cell = 0) {
        const uint32_t i = std::min(a, b), j = std::max(a, b);
        const CurvePoints p = Test(i, j);
        for (int32_t k = 0; k < p.n; ++k)
            if (!home || plan.frame.CellOf(p.x[k], p.y[k]) == cell)
                found.push_back({i, j, static_cast<uint32_t>(k), p.x[k], p.y[k]});
    }
};

// Whether three boxes have a point in common.
bool Meet(const crossing::Box& a, const crossing::Box& b, const crossing::Box& c) {
    return std::max({a.xlo, b.xlo, c.xlo}) <= std::min({a.xhi, b.xhi, c.xhi}) &&
           std::max({a.ylo, b.ylo, c.ylo}) <= std::min({a.yhi, b.yhi, c.yhi});
}

// Segment-curve pairs of the ring lists, each point in its home cell.
void RingPairs(Pass& pass, const crossing::CellLists& ring) {
    const crossing::GridFrame& g = pass.plan.frame;
    std::vector<uint32_t> segs, curves;
    for (uint32_t cell = 0; cell < ring.Cells(); ++cell) {
        if (ring.Size(cell) < 2) continue;
        segs.clear();
        curves.clear();
        for (uint32_t id : ring.Items(cell)) (pass.in.order[id].curve ? curves : segs).push_back(id);
        if (segs.empty() || curves.empty()) continue;
        const int64_t ix = g.ColumnOf(cell), iy = g.RowOf(cell);
        const crossing::Box here{g.Lo(0, ix), g.Hi(0, ix), g.Lo(1, iy), g.Hi(1, iy)};
        for (uint32_t c : curves)
            for (uint32_t s : segs)
                if (Meet(pass.plan.box[c], pass.plan.box[s], here)) pass.Try(c, s, true, cell);
    }
}

// Curve-curve pairs of the disc lists, each in the first cell its two rectangles share.
void DiscPairs(Pass& pass, const detail::CurveCells& cells) {
    const crossing::GridFrame& g = pass.plan.frame;
    const std::vector<int64_t>& r = cells.rect;
    for (uint32_t cell = 0; cell < cells.disc.Cells(); ++cell) {
        const auto items = cells.disc.Items(cell);
        const int64_t ix = g.ColumnOf(cell), iy = g.RowOf(cell);
        for (size_t a = 0; a < items.size(); ++a) {
            const uint32_t p = items[a];
            for (size_t b = a + 1; b < items.size(); ++b) {
                const uint32_t q = items[b];
                if (std::max(r[2 * p], r[2 * q]) == ix && std::max(r[2 * p + 1], r[2 * q + 1]) == iy) pass.Try(p, q);
            }
        }
    }
}

// The entities the grid does not hold, paired with every partner they could have.
void FallbackPairs(Pass& pass) {
    const detail::CurveGridPlan& p = pass.plan;
    const auto n = static_cast<uint32_t>(p.role.size());
    for (uint32_t i = 0; i < n; ++i) {
        if (p.role[i] == Role::kBigSeg) {
            for (uint32_t j = 0; j < n; ++j)
                if (p.role[j] == Role::kCurve && !p.ringAll[j]) pass.Try(i, j);
        }
        if (p.role[i] != Role::kCurve || !(p.ringAll[i] || p.discAll[i])) continue;
        for (uint32_t j = 0; j < n; ++j) {
            const Role rj = p.role[j];
            if (p.ringAll[i] && (rj == Role::kSegment || rj == Role::kBigSeg)) pass.Try(i, j);
            // A pair of two such curves is tried from its first.
            if (p.discAll[i] && rj == Role::kCurve && j != i && !(p.discAll[j] && j < i)) pass.Try(i, j);
        }
    }
}

}  // namespace

void FindCurveCrossings(const TJwwEntLine* lines, const CurveInput& in, CurvePointVisitor& v) {
    FindCurveCrossingsWithCellSize(lines, in, v, 0);
}

void FindCurveCrossingsWithCellSize(const TJwwEntLine* lines, const CurveInput& in, CurvePointVisitor& v,
                                    double cell) {
    if (in.order.size() >= 0xFFFFFFF0u) {
        FindCurveCrossingsReference(lines, in, v);
        return;
    }
    const detail::CurveGridPlan plan = detail::PlanCurveGrid(lines, in, cell);
    if (!plan.any) return;  // without a valid curve no pair has a point
    Pass pass{lines, in, plan, {}};
    {
        detail::CurveCells cells;
        if (!detail::BuildCurveCells(lines, in, plan, cells)) {
            FindCurveCrossingsReference(lines, in, v);
            return;
        }
        RingPairs(pass, cells.ring);
        DiscPairs(pass, cells);
    }
    FallbackPairs(pass);
    std::sort(pass.found.begin(), pass.found.end(), [](const Found& a, const Found& b) {
        if (a.i != b.i) return a.i < b.i;
        if (a.j != b.j) return a.j < b.j;
        return a.rank < b.rank;
    });
    for (const Found& f : pass.found) v.Crossing(f.x, f.y);
}

}  // namespace curves
