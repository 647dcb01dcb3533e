// The curve search's grid: roles, the cell size (with the fallbacks that keep the
// registrations bounded) and the registration of segments, rings and discs.
#include "crossing/CurveGrid.h"

#include <algorithm>
#include <cmath>

namespace curves::detail {

namespace {

using crossing::Box;
using crossing::kU;

constexpr double kPi = 3.14159265358979323846;
constexpr double kHuge = 1e150;       // the geometry's limit on coordinates
constexpr double kBigRatio = 1048576;  // a segment this many times larger than every curve

bool Usable(double v) { return std::isfinite(v) && std::fabs(v) <= kHuge; }

bool Eligible(const TJwwEntLine& s) {
    return !(s.att.Attr & 4) && Usable(s.x1) && Usable(s.y1) && Usable(s.x2) && Usable(s.y2);
}

double SegSize(const TJwwEntLine& s) { return crossing::MaxAbs(s); }

double Radius(const Curve& c) { return std::max(c.a, c.b); }

// How far a point of a pair with this curve can lie from its ring (see CurveSearch.cpp).
double RingDelta(const CurveGridPlan& p, const Curve& c) {
    return p.ringPad + 128 * kU * p.sref * (Radius(c) / std::min(c.a, c.b));
}

// The rounding of a computed point of the curve, and of bounds near it.
double PointRounding(const Curve& c) { return 32 * kU * c.size; }

Box Widened(const Box& b, double e) { return {b.xlo - e, b.xhi + e, b.ylo - e, b.yhi + e}; }

Box CurveBox(const CurveGridPlan& p, const Curve& c) {
    const double hx = (std::fabs(c.a * c.cosK) + std::fabs(c.b * c.sinK)) * (1 + 1e-15);
    const double hy = (std::fabs(c.a * c.sinK) + std::fabs(c.b * c.cosK)) * (1 + 1e-15);
    return Widened({c.cx - hx, c.cx + hx, c.cy - hy, c.cy + hy}, RingDelta(p, c) + PointRounding(c));
}

// The enclosing disc of a pair test's reach: two curves with a point have centres
// closer than the sum of their radii by 1e-9 and the touching tolerance.
Box DiscBox(const CurveGridPlan& p, const Curve& c) {
    const double r = Radius(c) * (1 + 2e-9) + 1.1e-12 * p.sref + PointRounding(c);
    return {c.cx - r, c.cx + r, c.cy - r, c.cy + r};
}

struct Rect {
    int64_t ix0, ix1, iy0, iy1;
    double Cells() const { return static_cast<double>(ix1 - ix0 + 1) * static_cast<double>(iy1 - iy0 + 1); }
};

Rect RectOf(const crossing::GridFrame& g, const Box& b) {
    return {g.IndexOf(0, b.xlo), g.IndexOf(0, b.xhi), g.IndexOf(1, b.ylo), g.IndexOf(1, b.yhi)};
}

// Pieces of the ring: each spans so little of the turn that the curve between two
// samples stays within an eighth of a cell of the nearer one.
double Pieces(const Curve& c, double cell) { return std::ceil(8 * kPi * Radius(c) / cell) + 8; }

// Cells a curve's ring is registered in, worst case, before duplicates are removed.
double RingCost(const CurveGridPlan& p, const Curve& c, const Box& box, double cell) {
    const Rect r = RectOf(p.frame, box);
    if (r.Cells() <= 4) return r.Cells();
    const double across = 2 * (RingDelta(p, c) + PointRounding(c)) / cell + 2.25;
    return std::min(r.Cells(), Pieces(c, cell) * across * across);
}

// Every cell of the curve's ring, sorted and without repeats.
void RingCells(const CurveGridPlan& p, const Curve& c, std::vector<uint32_t>& out) {
    const crossing::GridFrame& g = p.frame;
    out.clear();
    const Rect whole = RectOf(g, CurveBox(p, c));
    if (whole.Cells() <= 4) {
        for (int64_t iy = whole.iy0; iy <= whole.iy1; ++iy)
            for (int64_t ix = whole.ix0; ix <= whole.ix1; ++ix) out.push_back(g.Cell(ix, iy));
        return;
    }
    const double np = Pieces(c, g.CellSize());
    const auto n = static_cast<int64_t>(np);
    // Between parameters t_k and t_k+1 the curve stays within R * pi / n of a sample
    // (speed at most R per radian); samples are rounded by PointRounding.
    const double pad = Radius(c) * kPi / np * 1.0001 + PointRounding(c) + RingDelta(p, c);
    double x0, y0;
    CurvePoint(c, 0.0, x0, y0);
    for (int64_t k = 1; k <= n; ++k) {
        const double t = k == n ? 360.0 : 360.0 * static_cast<double>(k) / np;
        double x1, y1;
        CurvePoint(c, t, x1, y1);
        const Box b = Widened({std::min(x0, x1), std::max(x0, x1), std::min(y0, y1), std::max(y0, y1)}, pad);
        const Rect r = RectOf(g, b);
        for (int64_t iy = r.iy0; iy <= r.iy1; ++iy)
            for (int64_t ix = r.ix0; ix <= r.ix1; ++ix) out.push_back(g.Cell(ix, iy));
        x0 = x1;
        y0 = y1;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

crossing::SegData BandOf(const CurveGridPlan& p, const TJwwEntLine& s) {
    crossing::SegData d{s.x1, s.y1, s.x2, s.y2, 0, 0, p.segSlack, 0, 0};
    const double dx = std::fabs(s.x2 - s.x1), dy = std::fabs(s.y2 - s.y1);
    // Slope at most 1 along the walk: the band's half-width across it is at most
    // 1.5 times the distance from the line, and the walk's own line is rounded.
    const double h = 1.5 * p.linePad + 32 * kU * p.sref;
    d.hv = d.hx = h;
    if (dx == 0) {
        d.cls = crossing::kVertical;
    } else if (dy <= dx) {
        d.cls = crossing::kWalkX;
    }
    return d;
}

}  // namespace

CurveGridPlan PlanCurveGrid(const TJwwEntLine* lines, const CurveInput& in, double forcedCell) {
    CurveGridPlan p;
    const size_t n = in.order.size();
    p.role.assign(n, Role::kNone);
    p.ringAll.assign(n, 0);
    p.discAll.assign(n, 0);
    p.box.assign(n, Box{0, 0, 0, 0});
    const auto curve = [&](size_t i) -> const Curve& { return in.curves[static_cast<size_t>(in.order[i].index)]; };
    const auto line = [&](size_t i) -> const TJwwEntLine& { return lines[in.order[i].index]; };

    double scurves = 0;
    for (size_t i = 0; i < n; ++i) {
        if (in.order[i].curve) {
            if (!curve(i).valid) continue;
            p.role[i] = Role::kCurve;
            scurves = std::max(scurves, curve(i).size);
            p.any = true;
        } else if (Eligible(line(i))) {
            p.role[i] = Role::kSegment;
        }
    }
    if (!p.any) return p;
    p.sref = scurves;
    for (size_t i = 0; i < n; ++i) {
        if (p.role[i] != Role::kSegment) continue;
        if (SegSize(line(i)) > kBigRatio * scurves) {
            p.role[i] = Role::kBigSeg;
        } else {
            p.sref = std::max(p.sref, SegSize(line(i)));
        }
    }
    p.ringPad = 1.001e-12 * p.sref;
    p.linePad = 128 * kU * p.sref;
    p.segSlack = crossing::kBoxSlack + 4e-15 * p.sref + 16 * kU * p.sref;

    Box ext{crossing::kInf, -crossing::kInf, crossing::kInf, -crossing::kInf};
    std::vector<double> lengths;
    for (size_t i = 0; i < n; ++i) {
        if (p.role[i] != Role::kCurve) continue;
        p.box[i] = CurveBox(p, curve(i));
        ext = {std::min(ext.xlo, p.box[i].xlo), std::max(ext.xhi, p.box[i].xhi), std::min(ext.ylo, p.box[i].ylo),
               std::max(ext.yhi, p.box[i].yhi)};
        lengths.push_back(2 * Radius(curve(i)));
    }
    size_t nseg = 0, ncurves = lengths.size();
    for (size_t i = 0; i < n; ++i) {
        if (p.role[i] != Role::kSegment && p.role[i] != Role::kBigSeg) continue;
        const TJwwEntLine& s = line(i);
        p.box[i] = Widened({std::min(s.x1, s.x2), std::max(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.y1, s.y2)},
                           p.segSlack);
        if (p.role[i] != Role::kSegment || !crossing::BoxesMeet(p.box[i], ext)) continue;
        ++nseg;
        lengths.push_back(std::fabs(s.x2 - s.x1) + std::fabs(s.y2 - s.y1));
    }

    // The cell size: about the median entity, never so small that there are more than a
    // few cells per entity or that the pads span cells; then doubled until the
    // registrations and the fallbacks' pair tests fit a budget linear in the entities.
    const double w = ext.xhi - ext.xlo, h = ext.yhi - ext.ylo;
    const double count = static_cast<double>(lengths.size());
    auto mid = lengths.begin() + static_cast<std::ptrdiff_t>(lengths.size() / 2);
    std::nth_element(lengths.begin(), mid, lengths.end());
    double cell = forcedCell > 0 ? forcedCell : *mid;
    cell = std::max(cell, std::sqrt(w * h / (2 * count)));
    cell = std::max(cell, (w + h) / (2 * count));
    cell = std::max(cell, 64 * (p.segSlack + p.ringPad + p.linePad));
    const double ringLimit = 4096 + 4 * static_cast<double>(nseg);
    const double discLimit = 4096 + 4 * static_cast<double>(ncurves);
    const double budget = 65536 + 64 * count;
    for (;;) {
        p.frame.Set(ext, cell);
        double work = 0;
        for (size_t i = 0; i < n; ++i) {
            if (p.role[i] == Role::kCurve) {
                const double ring = RingCost(p, curve(i), p.box[i], cell);
                p.ringAll[i] = ring > ringLimit;
                work += p.ringAll[i] ? static_cast<double>(nseg) : ring;
                const double disc = RectOf(p.frame, DiscBox(p, curve(i))).Cells();
                p.discAll[i] = disc > discLimit;
                work += p.discAll[i] ? static_cast<double>(ncurves) : disc;
            } else if (p.role[i] == Role::kSegment) {
                const TJwwEntLine& s = line(i);
                work += 2 * (std::max(std::fabs(s.x2 - s.x1), std::fabs(s.y2 - s.y1)) / cell + 2);
            } else if (p.role[i] == Role::kBigSeg) {
                work += static_cast<double>(ncurves);
            }
        }
        if (work <= budget || p.frame.Cells() == 1) break;
        cell *= 2;
    }
    p.extent = ext;
    return p;
}

bool BuildCurveCells(const TJwwEntLine* lines, const CurveInput& in, const CurveGridPlan& p, CurveCells& cells) {
    const size_t n = in.order.size();
    const auto curve = [&](size_t i) -> const Curve& { return in.curves[static_cast<size_t>(in.order[i].index)]; };
    // The rings, computed once: the lists' builder walks every item twice.
    std::vector<size_t> start(n + 1, 0);
    std::vector<uint32_t> ringCells, one;
    for (size_t i = 0; i < n; ++i) {
        if (p.role[i] == Role::kCurve && !p.ringAll[i]) {
            RingCells(p, curve(i), one);
            ringCells.insert(ringCells.end(), one.begin(), one.end());
        }
        start[i + 1] = ringCells.size();
    }
    const auto items = static_cast<uint32_t>(n);
    const bool ringOk = cells.ring.Build(p.frame.Cells(), items, [&](uint32_t id, auto&& reg) {
        if (p.role[id] == Role::kCurve) {
            for (size_t k = start[id]; k < start[id + 1]; ++k) reg(ringCells[k]);
        } else if (p.role[id] == Role::kSegment && crossing::BoxesMeet(p.box[id], p.extent)) {
            crossing::WalkBand(p.frame, BandOf(p, lines[in.order[id].index]), reg);
        }
    });
    if (!ringOk) return false;
    cells.rect.assign(2 * n, 0);
    return cells.disc.Build(p.frame.Cells(), items, [&](uint32_t id, auto&& reg) {
        if (p.role[id] != Role::kCurve || p.discAll[id]) return;
        const Rect r = RectOf(p.frame, DiscBox(p, curve(id)));
        cells.rect[2 * id] = r.ix0;
        cells.rect[2 * id + 1] = r.iy0;
        for (int64_t iy = r.iy0; iy <= r.iy1; ++iy)
            for (int64_t ix = r.ix0; ix <= r.ix1; ++ix) reg(p.frame.Cell(ix, iy));
    });
}

}  // namespace curves::detail
