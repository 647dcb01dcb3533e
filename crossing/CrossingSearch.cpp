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
//
// The layers, one file each: Bounds (the bands, the boxes and the classification), Grid
// (the frame, per-cell item lists and the band walk), SegmentGrid (registering the
// segments and searching each cell), StripSweep (the sorted sweep inside a cell),
// Specials (segments the grid cannot hold), PairList (the pairs kept and their replay).
// Another kind of item joins the grid without a copy of it: the frame says which cell
// a point is in, CellLists builds per-cell lists from any walker that names an item's
// cells (WalkBand is the segments' walker), and SegmentGrid hands out its frame, its
// cell lists and its segments, so a pass over another kind's lists can pair those items
// with each other and with the cell's segments, keep each pair in the cell of its
// crossing, and replay its own pairs after the segments'. The extent is passed to
// SegmentGrid::Build, so the caller can widen it by the other items' boxes first.
#include "crossing/CrossingSearch.h"

#include <algorithm>
#include <new>
#include <vector>

#include "crossing/Bounds.h"
#include "crossing/Grid.h"
#include "crossing/PairList.h"
#include "crossing/SearchThreads.h"
#include "crossing/SegmentGrid.h"
#include "crossing/Specials.h"
#include "util/MyFunc.h"

bool PairCrossing(const TJwwEntLine& a, const TJwwEntLine& b, double& cx, double& cy) {
    if (MyFunc::LineCross(a.x1, a.y1, a.x2, a.y2, b.x1, b.y1, b.x2, b.y2, cx, cy) != 1) return false;
    if (a.CrvNo != b.CrvNo || a.CrvNo <= 0) return true;
    // Two pieces of one curve: no point where the crossing is an end point of either.
    return !MyFunc::SamePoint(cx, cy, a.x1, a.y1) && !MyFunc::SamePoint(cx, cy, a.x2, a.y2) &&
           !MyFunc::SamePoint(cx, cy, b.x1, b.y1) && !MyFunc::SamePoint(cx, cy, b.x2, b.y2);
}

namespace crossing {

bool FindPairs(const TJwwEntLine* lines, uint32_t n, double forcedCell, PairList& pairs, CrossingStats& stats,
               unsigned threads) {
    Classification c = Classify(lines, n);
    std::vector<uint32_t> special;
    Box extent{};
    double cell = 0;
    if (ChooseGrid(lines, c, forcedCell, extent, cell)) {
        SegmentGrid grid(lines, pairs, stats);
        while (!grid.Build(c, extent, cell, special)) {  // far too many registrations: coarser cells
            cell *= 2;
            c = Classify(lines, n);
        }
        stats.cellSize = cell;
        stats.columns = grid.Frame().Count(0);
        stats.rows = grid.Frame().Count(1);
        stats.registrations = static_cast<int64_t>(grid.Cells().Registrations());
        if (!grid.PairCells(SearchThreads(threads))) return false;
    } else {
        // Fewer than two segments fit the grid: everything left is tried against all.
        for (uint32_t s = 0; s < n; ++s) {
            if (c.cls[s] & kSkipped) continue;
            c.cls[s] |= kSpecial;
            special.push_back(s);
        }
    }
    stats.bruteForceSegments = static_cast<int32_t>(special.size());
    return PairSpecials(lines, c, special, pairs, stats);
}

}  // namespace crossing

namespace {

using namespace crossing;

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

// Largest selection that the literal loop takes over when the search runs out of
// memory: about 2e8 pair tests, seconds.
constexpr uint32_t kLiteralFallbackMaxSegments = 20000;

// The fast search's events; false, before any event, when it gave up on too many pairs
// or too little memory.
bool Search(const TJwwEntLine* lines, uint32_t n, double forcedCell, unsigned threads, CrossingVisitor& v,
            CrossingStats& stats) {
    PairList pairs(std::max<size_t>(size_t{1} << 24, size_t{32} * n));
    try {
        if (!FindPairs(lines, n, forcedCell, pairs, stats, threads)) return false;
    } catch (const std::bad_alloc&) {
        // The literal loop keeps nothing, but past a few ten thousand segments it would
        // run for hours: there the caller hears of the shortage instead (a 32-bit
        // process meets it first).
        if (n > kLiteralFallbackMaxSegments) throw;
        return false;
    }
    pairs.Replay(lines, n, v, stats);
    return true;
}

}  // namespace

void FindCrossingsReference(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v) {
    LiteralLoop(lines, n, v, nullptr);
}

void FindCrossingsOnThreads(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v, double cellSize,
                            unsigned threads, CrossingStats* stats) {
    CrossingStats local;
    CrossingStats& st = stats ? *stats : local;
    st = CrossingStats{};
    if (n <= 0) return;
    // The search's memory goes before the loop starts.
    if (!Search(lines, static_cast<uint32_t>(n), cellSize, threads, v, st)) {
        st.pairsFound = 0;
        LiteralLoop(lines, n, v, &st);
    }
}

void FindCrossingsWithCellSize(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v, double cellSize,
                               CrossingStats* stats) {
    FindCrossingsOnThreads(lines, n, v, cellSize, 0, stats);
}

void FindCrossings(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v, CrossingStats* stats) {
    FindCrossingsOnThreads(lines, n, v, 0, 0, stats);
}
