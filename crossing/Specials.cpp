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

// Each finite special is paired with the segments whose widened box meets its own
// through a coarse grid of their boxes, instead of with all n. The column (row) of a
// coordinate is the number of boundaries at or below it, boundaries being quantiles of
// the specials' boxes, so crowded parts get narrow cells; the map is monotone, so two
// boxes that meet share a cell, and a pair is taken only in the lowest cell that both hold.
bool SpecialPairs::ByGrid(const std::vector<uint32_t>& fin) {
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
                    if (BoxesMeet(lines_[i], lines_[j]) && !TryPair(i, j)) return false;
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
