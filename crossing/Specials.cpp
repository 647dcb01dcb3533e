// The special segments' pairs: a few of them are tried against all segments whose
// widened box they meet; many (huge coordinates make every segment one) go through a
// coarse grid of their boxes.
#include "crossing/Specials.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "util/MyFunc.h"

namespace crossing {
namespace {

// Up to this many finite specials are each tried against all segments.
constexpr size_t kFewSpecials = 64;

class SpecialPairs {
public:
    SpecialPairs(const TJwwEntLine* lines, const std::vector<uint8_t>& cls, PairList& pairs, CrossingStats& stats)
        : lines_(lines), cls_(cls), n_(static_cast<uint32_t>(cls.size())), pairs_(pairs), stats_(stats) {}

    bool Run(const std::vector<uint32_t>& special);

private:
    bool TryPair(uint32_t i, uint32_t j);
    bool ByGrid(const std::vector<uint32_t>& fin);

    const TJwwEntLine* lines_;
    const std::vector<uint8_t>& cls_;
    uint32_t n_;
    PairList& pairs_;
    CrossingStats& stats_;
};

bool SpecialPairs::TryPair(uint32_t i, uint32_t j) {
    double cx = 0, cy = 0;
    ++stats_.lineCrossCalls;
    const TJwwEntLine& A = lines_[i];
    const TJwwEntLine& B = lines_[j];
    if (MyFunc::LineCross(A.x1, A.y1, A.x2, A.y2, B.x1, B.y1, B.x2, B.y2, cx, cy) != 1) return true;
    return pairs_.Keep(i, j);
}

// A coarse grid of the finite specials' widened boxes. The column (row) of a coordinate
// is the number of boundaries at or below it, boundaries being quantiles of the boxes,
// so crowded parts get narrow cells; the map is monotone, so two boxes that meet share
// a cell.
struct BoxGrid {
    struct Range {
        int32_t c0, c1, r0, r1;
    };

    explicit BoxGrid(const std::vector<Box>& boxes);

    Range RangeOf(const Box& b) const { return {At(bx, b.xlo), At(bx, b.xhi), At(by, b.ylo), At(by, b.yhi)}; }
    size_t Cell(int32_t iy, int32_t ix) const {
        return static_cast<size_t>(iy) * static_cast<size_t>(nx) + static_cast<size_t>(ix);
    }
    // The lowest cell that two ranges share: where their pair is taken.
    static std::pair<int32_t, int32_t> Lowest(const Range& p, const Range& q) {
        return std::make_pair(std::max(p.r0, q.r0), std::max(p.c0, q.c0));
    }

    int32_t nx = 1, ny = 1;
    std::vector<double> bx, by;        // the boundaries
    std::vector<Range> ranges;         // per box
    std::vector<uint32_t> start, members;  // per cell, the boxes that reach it

private:
    static int32_t At(const std::vector<double>& bounds, double v) {
        return static_cast<int32_t>(std::upper_bound(bounds.begin(), bounds.end(), v) - bounds.begin());
    }
};

BoxGrid::BoxGrid(const std::vector<Box>& boxes) {
    const size_t S = boxes.size();
    std::vector<double> xs(S), ys(S);
    for (size_t a = 0; a < S; ++a) {
        xs[a] = boxes[a].xlo;
        ys[a] = boxes[a].ylo;
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    nx = std::max(1, static_cast<int32_t>(std::sqrt(static_cast<double>(S))));
    ny = nx;
    ranges.resize(S);
    for (;;) {  // fewer cells until the boxes' registrations stay in proportion
        bx.clear();
        by.clear();
        for (int32_t k = 1; k < nx; ++k) bx.push_back(xs[static_cast<size_t>(k) * S / static_cast<size_t>(nx)]);
        for (int32_t k = 1; k < ny; ++k) by.push_back(ys[static_cast<size_t>(k) * S / static_cast<size_t>(ny)]);
        uint64_t total = 0;
        for (size_t a = 0; a < S; ++a) {
            ranges[a] = RangeOf(boxes[a]);
            total += static_cast<uint64_t>(ranges[a].c1 - ranges[a].c0 + 1) *
                     static_cast<uint64_t>(ranges[a].r1 - ranges[a].r0 + 1);
        }
        if (total <= 8 * S + 4096 || (nx == 1 && ny == 1)) break;
        nx = std::max(1, nx / 2);
        ny = std::max(1, ny / 2);
    }
    start.assign(Cell(ny - 1, nx - 1) + 2, 0);
    for (const Range& r : ranges)
        for (int32_t iy = r.r0; iy <= r.r1; ++iy)
            for (int32_t ix = r.c0; ix <= r.c1; ++ix) ++start[Cell(iy, ix) + 1];
    for (size_t c = 0; c + 1 < start.size(); ++c) start[c + 1] += start[c];
    members.resize(start.back());
    std::vector<uint32_t> fill(start.begin(), start.end() - 1);
    for (uint32_t a = 0; a < S; ++a)
        for (int32_t iy = ranges[a].r0; iy <= ranges[a].r1; ++iy)
            for (int32_t ix = ranges[a].c0; ix <= ranges[a].c1; ++ix) members[fill[Cell(iy, ix)]++] = a;
}

// Each finite special is paired with the segments whose widened box meets its own
// through the grid of the specials' boxes, instead of with all n; a pair is taken only
// in the lowest cell that both hold.
bool SpecialPairs::ByGrid(const std::vector<uint32_t>& fin) {
    std::vector<Box> boxes(fin.size());
    for (size_t a = 0; a < fin.size(); ++a) boxes[a] = WidenedBox(lines_[fin[a]]);
    const BoxGrid g(boxes);
    // Specials with each other.
    for (int32_t iy = 0; iy < g.ny; ++iy)
        for (int32_t ix = 0; ix < g.nx; ++ix) {
            const size_t cell = g.Cell(iy, ix);
            for (uint32_t p = g.start[cell]; p < g.start[cell + 1]; ++p)
                for (uint32_t q = p + 1; q < g.start[cell + 1]; ++q) {
                    const uint32_t a = g.members[p], b = g.members[q];
                    if (BoxGrid::Lowest(g.ranges[a], g.ranges[b]) != std::make_pair(iy, ix)) continue;
                    const uint32_t i = std::min(fin[a], fin[b]), j = std::max(fin[a], fin[b]);
                    if (BoxesMeet(lines_[i], lines_[j]) && !TryPair(i, j)) return false;
                }
        }
    // Every other segment with the specials of its cells.
    for (uint32_t t = 0; t < n_; ++t) {
        if (cls_[t] & (kSkipped | kSpecial)) continue;
        const BoxGrid::Range r = g.RangeOf(WidenedBox(lines_[t]));
        for (int32_t iy = r.r0; iy <= r.r1; ++iy)
            for (int32_t ix = r.c0; ix <= r.c1; ++ix) {
                const size_t cell = g.Cell(iy, ix);
                for (uint32_t p = g.start[cell]; p < g.start[cell + 1]; ++p) {
                    const uint32_t a = g.members[p];
                    if (BoxGrid::Lowest(g.ranges[a], r) != std::make_pair(iy, ix)) continue;
                    const uint32_t i = std::min(fin[a], t), j = std::max(fin[a], t);
                    if (BoxesMeet(lines_[i], lines_[j]) && !TryPair(i, j)) return false;
                }
            }
    }
    return true;
}

bool SpecialPairs::Run(const std::vector<uint32_t>& special) {
    std::vector<uint32_t> fin;
    for (uint32_t s : special)
        if (!(cls_[s] & kNonFinite)) fin.push_back(s);
    if (fin.size() > kFewSpecials) {
        // Pairs with a non-finite segment (no box to trust) here, the others by the grid.
        for (uint32_t s : special) {
            if (!(cls_[s] & kNonFinite)) continue;
            for (uint32_t t = 0; t < n_; ++t) {
                if (t == s || (cls_[t] & kSkipped)) continue;
                if ((cls_[t] & kNonFinite) && t < s) continue;  // done when t was the one
                if (!TryPair(std::min(s, t), std::max(s, t))) return false;
            }
        }
        return ByGrid(fin);
    }
    for (uint32_t s : special) {
        const bool sFinite = !(cls_[s] & kNonFinite);
        for (uint32_t t = 0; t < n_; ++t) {
            if (t == s || (cls_[t] & kSkipped)) continue;
            if ((cls_[t] & kSpecial) && t < s) continue;  // done when t was the special one
            const uint32_t i = std::min(s, t), j = std::max(s, t);
            if (sFinite && !(cls_[t] & kNonFinite) && !BoxesMeet(lines_[i], lines_[j])) continue;
            if (!TryPair(i, j)) return false;
        }
    }
    return true;
}

}  // namespace

bool PairSpecials(const TJwwEntLine* lines, const Classification& c, const std::vector<uint32_t>& special,
                  PairList& pairs, CrossingStats& stats) {
    return SpecialPairs(lines, c.cls, pairs, stats).Run(special);
}

}  // namespace crossing
