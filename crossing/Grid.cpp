// The grid's frame and the choice of its extent and cell size.
#include "crossing/Grid.h"

#include <algorithm>
#include <cmath>

namespace crossing {

void GridFrame::Set(const Box& extent, double cell) {
    c_ = cell;
    inv_ = 1 / cell;
    origin_[0] = extent.xlo;
    origin_[1] = extent.ylo;
    n_[0] = static_cast<int64_t>(std::floor((extent.xhi - extent.xlo) / cell)) + 1;
    n_[1] = static_cast<int64_t>(std::floor((extent.yhi - extent.ylo) / cell)) + 1;
    for (int a = 0; a < 2; ++a) slack_[a] = 16 * kU * (std::fabs(origin_[a]) + static_cast<double>(n_[a] + 1) * c_);
}

// Cell size: about the median segment length (Manhattan), so that a typical segment
// touches a few cells, but never so small that there are more cells than a few per
// segment, and never so small that more than a handful of segments count as badly
// conditioned (64uK above a 16th of a cell).
bool ChooseGrid(const TJwwEntLine* lines, const Classification& cls, double forcedCell, Box& extent, double& cell) {
    // One buffer, sized once, holds the lengths and then the K values: growing two
    // arrays by doubling took fresh pages three times over.
    std::vector<double> values;
    values.reserve(cls.cls.size());
    double cmax = 0, total = 0;
    extent = {kInf, -kInf, kInf, -kInf};
    for (size_t s = 0; s < cls.cls.size(); ++s) {
        if (cls.cls[s] & (kSkipped | kSpecial)) continue;
        const TJwwEntLine& L = lines[s];
        const Box b = WidenedBox(L);
        extent.xlo = std::min(extent.xlo, b.xlo);
        extent.xhi = std::max(extent.xhi, b.xhi);
        extent.ylo = std::min(extent.ylo, b.ylo);
        extent.yhi = std::max(extent.yhi, b.yhi);
        cmax = std::max(cmax, MaxAbs(L));
        values.push_back(std::fabs(L.x2 - L.x1) + std::fabs(L.y2 - L.y1));
    }
    const size_t ng = values.size();
    if (ng < 2) return false;
    for (double len : values) total += len;
    const double w = extent.xhi - extent.xlo, h = extent.yhi - extent.ylo;
    auto mid = values.begin() + static_cast<std::ptrdiff_t>(ng / 2);
    std::nth_element(values.begin(), mid, values.end());
    double c = *mid;
    // Not so few cells that one of them holds a large part of the drawing: a cell's
    // segments and strips are held in memory together (some 150 bytes a segment), and
    // long hatching would otherwise put a quarter of it in each of four cells.
    c = std::min(c, std::sqrt(w * h * 4096.0 / static_cast<double>(ng)));
    values.clear();
    for (size_t s = 0; s < cls.cls.size(); ++s)
        if (!(cls.cls[s] & (kSkipped | kSpecial | kVertical))) values.push_back(SegmentK(lines[s]));
    if (values.size() > 33) {
        auto kth = values.end() - 33;
        std::nth_element(values.begin(), kth, values.end());
        c = std::max(c, 1024 * kU * *kth);
    }
    if (forcedCell > 0) c = forcedCell;
    c = std::max(c, std::sqrt(w * h / (2.0 * static_cast<double>(ng))));
    c = std::max(c, (w + h) / (2.0 * static_cast<double>(ng)));
    c = std::max(c, 64 * (1e-8 + 32 * kU * cmax));
    // Keep the registrations in proportion to the segments (a few very long lines in a
    // field of tiny ones would otherwise walk too many cells).
    const double budget = 16.0 * static_cast<double>(ng) + 1024.0;
    while (2.0 * static_cast<double>(ng) + 2.0 * total / c > budget) c *= 2;
    cell = c;
    return true;
}

}  // namespace crossing
