// The uniform grid of the crossing search: the frame (which cell a point is in), lists
// of the items registered in each cell, filled from any walker that names an item's
// cells, and the segments' walker, which names every cell that a segment's band touches.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "crossing/Bounds.h"

namespace crossing {

// Square cells of one size from an origin, enough of them to cover an extent. The cell
// of a coordinate is a floor of a rounded, monotone map, clamped to the grid; the edges
// of a column (axis 0) or row (axis 1) are widened by that rounding, so that every point
// whose cell is column i lies within [Lo(0, i), Hi(0, i)].
class GridFrame {
public:
    void Set(const Box& extent, double cell);

    double CellSize() const { return c_; }
    int64_t Count(int axis) const { return n_[axis]; }
    size_t Cells() const { return static_cast<size_t>(n_[0] * n_[1]); }

    int64_t IndexOf(int axis, double v) const {
        const double t = (v - origin_[axis]) * inv_;
        if (!(t >= 0)) return 0;
        if (t >= static_cast<double>(n_[axis])) return n_[axis] - 1;
        return static_cast<int64_t>(t);
    }
    double Lo(int axis, int64_t i) const { return origin_[axis] + static_cast<double>(i) * c_ - slack_[axis]; }
    double Hi(int axis, int64_t i) const { return origin_[axis] + static_cast<double>(i + 1) * c_ + slack_[axis]; }

    uint32_t Cell(int64_t ix, int64_t iy) const { return static_cast<uint32_t>(iy * n_[0] + ix); }
    uint32_t CellOf(double x, double y) const { return Cell(IndexOf(0, x), IndexOf(1, y)); }
    int64_t ColumnOf(uint32_t cell) const { return cell % n_[0]; }
    int64_t RowOf(uint32_t cell) const { return cell / n_[0]; }

private:
    double origin_[2] = {0, 0};
    double slack_[2] = {0, 0};
    int64_t n_[2] = {1, 1};
    double c_ = 1, inv_ = 1;
};

// The items registered in each cell, in item order within a cell. Any kind of item can
// have its lists over the same frame: Build runs the item's walker twice (count, fill).
class CellLists {
public:
    // walk(item, reg) calls reg(cell) once for every cell of item 0 .. items-1. False
    // when the registrations would not fit 32-bit positions (nothing usable is built).
    template <class W>
    bool Build(size_t cells, uint32_t items, W&& walk) {
        start_.assign(cells + 1, 0);
        uint64_t total = 0;
        for (uint32_t id = 0; id < items; ++id)
            walk(id, [&](uint32_t cell) {
                ++start_[cell + 1];
                ++total;
            });
        if (total >= 0xFFFFFFF0ull) return false;
        for (size_t i = 0; i < cells; ++i) start_[i + 1] += start_[i];
        items_.resize(static_cast<size_t>(total));  // below 2^32 - 16: fits a 32-bit size_t
        // start_[cell] serves as the fill cursor, which leaves it at the start of cell + 1;
        // one shift puts it back (no second array of the grid's size).
        for (uint32_t id = 0; id < items; ++id) walk(id, [&](uint32_t cell) { items_[start_[cell]++] = id; });
        std::copy_backward(start_.begin(), start_.end() - 1, start_.end());
        start_[0] = 0;
        return true;
    }

    size_t Cells() const { return start_.empty() ? 0 : start_.size() - 1; }
    uint32_t Size(uint32_t cell) const { return start_[cell + 1] - start_[cell]; }
    std::span<const uint32_t> Items(uint32_t cell) const {
        return {items_.data() + start_[cell], items_.data() + start_[cell + 1]};
    }
    uint64_t Registrations() const { return items_.size(); }
    void Release() {
        std::vector<uint32_t>().swap(start_);
        std::vector<uint32_t>().swap(items_);
    }

private:
    std::vector<uint32_t> start_;
    std::vector<uint32_t> items_;
};

// What the grid needs of a segment: its end points, the half-widths of its band and its
// box slack.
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

// Walks a band along axis A (0: column by column, 1: row by row): over each column the
// band is bounded by the segment's line at the column's edges (inside the box) widened
// by h, and every cell across that stretch is named.
template <int A, class F>
void WalkAlong(const GridFrame& g, const SegData& L, const Box& b, double h, F&& reg) {
    constexpr int B = 1 - A;
    const double u1 = A == 0 ? L.x1 : L.y1, u2 = A == 0 ? L.x2 : L.y2;
    const double v1 = A == 0 ? L.y1 : L.x1, v2 = A == 0 ? L.y2 : L.x2;
    const double ulo = A == 0 ? b.xlo : b.ylo, uhi = A == 0 ? b.xhi : b.yhi;
    const double vlo = A == 0 ? b.ylo : b.xlo, vhi = A == 0 ? b.yhi : b.xhi;
    const double m = (v2 - v1) / (u2 - u1);
    for (int64_t iu = g.IndexOf(A, ulo), iu1 = g.IndexOf(A, uhi); iu <= iu1; ++iu) {
        const double ua = std::max(ulo, g.Lo(A, iu)), ub = std::min(uhi, g.Hi(A, iu));
        if (ua > ub) continue;
        const double va = v1 + (ua - u1) * m, vb = v1 + (ub - u1) * m;
        const double lo = std::max(std::min(va, vb) - h, vlo);
        const double hi = std::min(std::max(va, vb) + h, vhi);
        if (lo > hi) continue;
        for (int64_t iv = g.IndexOf(B, lo), iv1 = g.IndexOf(B, hi); iv <= iv1; ++iv)
            reg(A == 0 ? g.Cell(iu, iv) : g.Cell(iv, iu));
    }
}

// Calls reg(cell) once for every cell that the segment's band touches: a vertical
// segment's band is its box; the others are walked along their major axis.
template <class F>
void WalkBand(const GridFrame& g, const SegData& L, F&& reg) {
    const Box b = BoxOf(L);
    if (L.cls & kVertical) {
        const int64_t ix0 = g.IndexOf(0, b.xlo), ix1 = g.IndexOf(0, b.xhi);
        for (int64_t iy = g.IndexOf(1, b.ylo), iy1 = g.IndexOf(1, b.yhi); iy <= iy1; ++iy)
            for (int64_t ix = ix0; ix <= ix1; ++ix) reg(g.Cell(ix, iy));
    } else if (L.cls & kWalkX) {
        WalkAlong<0>(g, L, b, L.hv, reg);
    } else {
        WalkAlong<1>(g, L, b, L.hx, reg);
    }
}

// The extent (the widened boxes of the segments that the grid may hold) and the cell
// size; false when fewer than two segments fit a grid.
bool ChooseGrid(const TJwwEntLine* lines, const Classification& c, double forcedCell, Box& extent, double& cell);

}  // namespace crossing
