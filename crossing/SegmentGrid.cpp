// Registering the segments in the grid and searching each cell: the strips over the
// column and over the row go through the sorted sweep, flat segments meet steep ones by
// their y ranges, and a pair is kept only in the cell that holds its computed crossing.
#include "crossing/SegmentGrid.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>

#include "crossing/SearchThreads.h"
#include "util/MyFunc.h"

namespace crossing {

bool SegmentGrid::Build(Classification& c, const Box& extent, double cell, std::vector<uint32_t>& special) {
    partner_ = DemoteIllConditioned(lines_, c, cell);
    cls_ = &c.cls;
    special.clear();
    for (uint32_t s = 0; s < c.cls.size(); ++s)
        if ((c.cls[s] & (kSkipped | kSpecial)) == kSpecial) special.push_back(s);
    frame_.Set(extent, cell);
    OrderByBlock(c.cls);
    const auto n = static_cast<uint32_t>(order_.size());
    return cells_.Build(frame_.Cells(), n, [&](uint32_t i, auto&& reg) {
        if (i + kPrefetchSegments < n) Prefetch(order_[i + kPrefetchSegments]);
        WalkBand(frame_, Segment(order_[i]), reg);
    });
}

// Input order can be anywhere on the drawing: walked in it, every registration of a large
// grid would wait for memory. A stable bucket sort by a coarse block of cells (64 x 64
// blocks over the grid) keeps the walk's counts and fills, and the cells' reads, near each
// other, for 4 bytes a segment.
void SegmentGrid::OrderByBlock(const std::vector<uint8_t>& cls) {
    constexpr int64_t kBlocks = 64;
    const int64_t bx = (frame_.Count(0) + kBlocks - 1) / kBlocks, by = (frame_.Count(1) + kBlocks - 1) / kBlocks;
    const auto blockOf = [&](const TJwwEntLine& L) {
        return static_cast<size_t>(frame_.IndexOf(1, L.y1) / by * kBlocks + frame_.IndexOf(0, L.x1) / bx);
    };
    std::vector<uint32_t> start(kBlocks * kBlocks + 1, 0);
    uint32_t kept = 0;
    for (uint32_t s = 0; s < cls.size(); ++s)
        if (!(cls[s] & (kSkipped | kSpecial))) {
            ++start[blockOf(lines_[s]) + 1];
            ++kept;
        }
    for (size_t b = 0; b + 1 < start.size(); ++b) start[b + 1] += start[b];
    order_.assign(kept, 0);
    for (uint32_t s = 0; s < cls.size(); ++s)
        if (!(cls[s] & (kSkipped | kSpecial))) order_[start[blockOf(lines_[s])]++] = s;
}

// What Segment(s) reads lies anywhere in memory for input in random order.
void SegmentGrid::Prefetch(uint32_t s) const {
    __builtin_prefetch(&lines_[s].x1);
    __builtin_prefetch(&lines_[s].y2);
    __builtin_prefetch(cls_->data() + s);
}

SegData SegmentGrid::Segment(uint32_t s) const {
    const TJwwEntLine& L = lines_[s];
    const uint8_t cls = (*cls_)[s];
    const double K = (cls & kVertical) ? 0 : SegmentK(L);
    const HalfWidths w = BandHalfWidths(L, cls, K, partner_, frame_.CellSize());
    return {L.x1, L.y1, L.x2, L.y2, w.hv, w.hx, BoxSlack(L), s, cls};
}

bool SegmentGrid::PairCells(unsigned threads) {
    const uint32_t cells = static_cast<uint32_t>(cells_.Cells());
    threads = std::min(threads, std::max(cells, 1u));
    uint32_t largest = 0;
    for (uint32_t cell = 0; cell < cells; ++cell) largest = std::max(largest, cells_.Size(cell));
    if (threads <= 1) {
        Worker w{&pairs_, &stats_};
        w.Reserve(largest);
        for (uint32_t cell = 0; cell < cells; ++cell)
            if (cells_.Size(cell) >= 2 && !PairCell(w, cell)) return false;
        return true;
    }
    // Every worker keeps its pairs apart; the replay orders them by (i, j), so it does not
    // matter which worker searched which cell. Small chunks even out crowded cells.
    std::atomic<size_t> kept{pairs_.Size()};
    std::vector<PairList> lists;
    std::vector<CrossingStats> counts(threads);
    std::vector<Worker> workers;
    lists.reserve(threads);
    workers.reserve(threads);
    for (unsigned t = 0; t < threads; ++t) {
        lists.emplace_back(pairs_.Limit(), &kept);
        workers.push_back(Worker{&lists[t], &counts[t]});
        workers.back().Reserve(std::min(largest, kSharedScratchCell));
    }
    Worker large{nullptr, nullptr};  // the scratch of the large cells
    if (largest > kSharedScratchCell) large.Reserve(largest);
    std::mutex largeInUse;
    const size_t chunk = std::max<size_t>(1, cells / (size_t{64} * threads));
    const bool done = RunChunks(threads, cells, chunk, [&](unsigned t, size_t from, size_t to) {
        for (auto cell = static_cast<uint32_t>(from); cell < to; ++cell) {
            const uint32_t size = cells_.Size(cell);
            if (size < 2) continue;
            if (size <= kSharedScratchCell) {
                if (!PairCell(workers[t], cell)) return false;
                continue;
            }
            std::lock_guard lock(largeInUse);
            large.pairs = workers[t].pairs;
            large.stats = workers[t].stats;
            if (!PairCell(large, cell)) return false;
        }
        return true;
    });
    bool fits = done;
    for (unsigned t = 0; t < threads; ++t) {
        stats_.candidates += counts[t].candidates;
        stats_.lineCrossCalls += counts[t].lineCrossCalls;
        fits = pairs_.Absorb(std::move(lists[t])) && fits;
    }
    return fits;
}

// a and b are positions in the worker's copy of the cell. The curve rule waits for the
// replay.
bool SegmentGrid::Consider(Worker& w, uint32_t a, uint32_t b, uint32_t cell) const {
    ++w.stats->candidates;
    const SegData* p = &w.segs[a];
    const SegData* q = &w.segs[b];
    if (p->index > q->index) std::swap(p, q);
    if (!BoxesMeet(BoxOf(*p), BoxOf(*q))) return true;
    double cx = 0, cy = 0;
    ++w.stats->lineCrossCalls;
    if (MyFunc::LineCross(p->x1, p->y1, p->x2, p->y2, q->x1, q->y1, q->x2, q->y2, cx, cy) != 1) return true;
    if (frame_.CellOf(cx, cy) != cell) return true;  // another cell's pair
    return w.pairs->Keep(p->index, q->index);
}

// Flat segments (only a column description) against steep ones (only a row one).
bool SegmentGrid::FlatWithSteep(Worker& w, uint32_t cell) const {
    if (w.flat.empty() || w.steep.empty()) return true;
    if (w.flat.size() * w.steep.size() <= 64) {
        for (const Span& f : w.flat)
            for (const Span& s : w.steep)
                if (f.lo <= s.hi && s.lo <= f.hi && !Consider(w, f.seg, s.seg, cell)) return false;
        return true;
    }
    NaturalSort(w.flat, w.spanScratch, w.runs, [](const Span& p, const Span& q) { return p.lo < q.lo; });
    double span = 0;
    for (const Span& f : w.flat) span = std::max(span, f.hi - f.lo);
    for (const Span& s : w.steep) {
        const double from = s.lo - span - 8 * kU * (std::fabs(s.lo) + span);
        auto it = std::lower_bound(w.flat.begin(), w.flat.end(), from,
                                   [](const Span& p, double v) { return p.lo < v; });
        for (; it != w.flat.end() && it->lo <= s.hi; ++it)
            if (it->hi >= s.lo && !Consider(w, it->seg, s.seg, cell)) return false;
    }
    return true;
}

bool SegmentGrid::PairCell(Worker& w, uint32_t cell) const {
    const int64_t ix = frame_.ColumnOf(cell), iy = frame_.RowOf(cell);
    const double xl = frame_.Lo(0, ix), xr = frame_.Hi(0, ix), yb = frame_.Lo(1, iy), yt = frame_.Hi(1, iy);
    // The records of a cell's segments lie anywhere in the input: ask for a later cell's
    // while this one is searched (workers take consecutive cells).
    if (cell + kPrefetchCells < cells_.Cells())
        for (const uint32_t i : cells_.Items(cell + kPrefetchCells)) Prefetch(order_[i]);
    w.segs.clear();
    for (const uint32_t i : cells_.Items(cell)) w.segs.push_back(Segment(order_[i]));
    const auto count = static_cast<uint32_t>(w.segs.size());
    const auto slopeOf = [&](uint32_t s) {
        const SegData& L = w.segs[s];
        return (L.cls & kVertical) ? kInf : (L.y2 - L.y1) / (L.x2 - L.x1);
    };

    // Over the column; a pair is looked at where both boxes are.
    w.strips.clear();
    w.flat.clear();
    for (uint32_t s = 0; s < count; ++s) {
        const SegData& L = w.segs[s];
        if (!(L.cls & kHasH)) continue;
        const double m = (L.y2 - L.y1) / (L.x2 - L.x1), h = L.hv;
        const double c0 = L.y1 + (xl - L.x1) * m, c1 = L.y1 + (xr - L.x1) * m;
        w.strips.push_back({c0 - h, c0 + h, c1 - h, c1 + h, s, (L.cls & kHasV) ? 1u : 0u});
        if (!(L.cls & kHasV)) w.flat.push_back({std::min(c0, c1) - h, std::max(c0, c1) + h, s});
    }
    const bool columnDone = w.sweep.EnumerateStacked(w.strips, slopeOf, [&](const Strip& p, const Strip& q) {
        const Box bp = BoxOf(w.segs[p.seg]), bq = BoxOf(w.segs[q.seg]);
        const bool near = BoxesMeet(bp, bq) &&
                          MeetWithin(p, q, xl, xr, std::max(bp.xlo, bq.xlo), std::min(bp.xhi, bq.xhi));
        return !near || Consider(w, p.seg, q.seg, cell);
    });
    if (!columnDone) return false;

    // Over the row, for the pairs that the column did not have.
    w.strips.clear();
    w.steep.clear();
    for (uint32_t s = 0; s < count; ++s) {
        const SegData& L = w.segs[s];
        if (!(L.cls & kHasV)) continue;
        const double h = L.hx;
        double c0 = L.x1, c1 = L.x1;
        if (!(L.cls & kVertical)) {
            const double k = (L.x2 - L.x1) / (L.y2 - L.y1);
            c0 = L.x1 + (yb - L.y1) * k;
            c1 = L.x1 + (yt - L.y1) * k;
        }
        w.strips.push_back({c0 - h, c0 + h, c1 - h, c1 + h, s, (L.cls & kHasH) ? 1u : 0u});
        if (!(L.cls & kHasH)) {
            const Box b = BoxOf(L);
            w.steep.push_back({std::max(b.ylo, yb), std::min(b.yhi, yt), s});
        }
    }
    const bool rowDone = w.sweep.EnumerateStacked(w.strips, slopeOf, [&](const Strip& p, const Strip& q) {
        if (p.both && q.both) return true;  // found over the column
        const Box bp = BoxOf(w.segs[p.seg]), bq = BoxOf(w.segs[q.seg]);
        const bool near = BoxesMeet(bp, bq) &&
                          MeetWithin(p, q, yb, yt, std::max(bp.ylo, bq.ylo), std::min(bp.yhi, bq.yhi));
        return !near || Consider(w, p.seg, q.seg, cell);
    });
    return rowDone && FlatWithSteep(w, cell);
}

}  // namespace crossing
