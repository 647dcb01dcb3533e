// Host-like drawings for the crossing search: building plans, scattered short segments,
// hatching and polylines, deterministic for a seed.
#include "support/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace shapes {

// Each call advances the state by a fixed odd step and mixes it with xor-shifts and
// multiplications. The sequence depends only on the seed and on wrapping unsigned arithmetic.
uint64_t Rng::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 53 bits scaled by 2^-53 are each exactly a double: from 0 up to 1 - 2^-53, never 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * 0x1p-53; }

double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

// Needs hi >= lo. The remainder over the count of values picks the offset, e.g. Int(6, 32) takes
// Next() % 27 and gives 6 to 32.
int32_t Rng::Int(int32_t lo, int32_t hi) {
    return lo + static_cast<int32_t>(Next() % static_cast<uint64_t>(hi - lo + 1));
}

// Printing with %.15g and reading back rounds to 15 significant digits: 12345.678901234567 becomes
// 12345.6789012346.
double HostNumber(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return std::strtod(buf, nullptr);
}

TJwwEntLine Segment(double x1, double y1, double x2, double y2, int32_t crvNo) {
    TJwwEntLine s;
    s.att.Col = 1;
    s.att.Ltp = 1;
    s.CrvNo = crvNo;
    s.x1 = HostNumber(x1);
    s.y1 = HostNumber(y1);
    s.x2 = HostNumber(x2);
    s.y2 = HostNumber(y2);
    return s;
}

void RoomGrid(Rng& rng, size_t grid, double ox, double oy, std::vector<double>& xs, std::vector<double>& ys) {
    xs.assign(grid + 1, ox);
    ys.assign(grid + 1, oy);
    for (size_t k = 1; k <= grid; ++k) {
        // Each spacing is 5 times a rounded draw in [600, 1200). A draw of 723.4 gives 3615, so
        // rooms are 3000 to 6000 across in steps of 5.
        xs[k] = xs[k - 1] + 5 * std::round(rng.Range(600, 1200));
        ys[k] = ys[k - 1] + 5 * std::round(rng.Range(600, 1200));
    }
}

namespace {

// One wall between two grid points: two faces `half` either side of the axis, trimmed
// to the faces of the crossing walls, with a door gap (and its two jambs) now and then.
void AddWall(std::vector<TJwwEntLine>& out, Rng& rng, bool horizontal, double axis, double from, double to,
             double half) {
    // Both ends are pulled in by the half thickness so the faces stop at the crossing walls'
    // faces: from 0 to 4000 with half 75 gives 75 to 3925.
    const double a = from + half, b = to - half;
    auto face = [&](double off, double s, double e) {
        if (horizontal) out.push_back(Segment(s, axis + off, e, axis + off));
        else out.push_back(Segment(axis + off, s, axis + off, e));
    };
    auto jamb = [&](double at) {
        if (horizontal) out.push_back(Segment(at, axis - half, at, axis + half));
        else out.push_back(Segment(axis - half, at, axis + half, at));
    };
    // Only a wall longer than 2000 between faces draws for the chance. g0 lies from a+200 to below
    // b-1100, so at least 200 of face remains after the 900 gap.
    if (b - a > 2000 && rng.Chance(0.5)) {
        const double g0 = std::round(rng.Range(a + 200, b - 1100));
        const double g1 = g0 + 900;
        face(-half, a, g0);
        face(-half, g1, b);
        face(half, a, g0);
        face(half, g1, b);
        jamb(g0);
        jamb(g1);
    } else {
        face(-half, a, b);
        face(half, a, b);
    }
}

std::vector<TJwwEntLine> PlanSegments(Rng& rng, int32_t count) {
    std::vector<TJwwEntLine> out;
    out.reserve(static_cast<size_t>(count) + 64);
    // The grid size comes from count: 500 gives sqrt(100) = 10, plus 2, so 12 rooms each way on 13
    // wall lines.
    const size_t grid = static_cast<size_t>(std::sqrt(count / 5.0)) + 2;
    // A host-like origin: not round, 15 significant digits once written.
    const double ox = rng.Range(-90000, 90000) + 0.089559327, oy = rng.Range(-90000, 90000) + 0.739159886;
    std::vector<double> xs, ys;
    RoomGrid(rng, grid, ox, oy, xs, ys);
    const double half = 75;
    // Walls stop being added once count is reached, but one wall adds up to six segments, so the
    // list can run past count until the resize below.
    for (size_t r = 0; r <= grid && static_cast<int32_t>(out.size()) < count; ++r) {
        for (size_t c = 0; c <= grid && static_cast<int32_t>(out.size()) < count; ++c) {
            if (c < grid) AddWall(out, rng, true, ys[r], xs[c], xs[c + 1], half);
            if (r < grid) AddWall(out, rng, false, xs[c], ys[r], ys[r + 1], half);
            if (r < grid && c < grid && rng.Chance(0.12)) {
                // A diagonal wall across the room's corner, ending on the two faces.
                const double x0 = xs[c] + half, y0 = ys[r] + half;
                // lx and ly keep the diagonal's far ends inside the room: x0 + lx stays below xs[c
                // + 1] - 225.
                const double lx = rng.Range(800, xs[c + 1] - xs[c] - 300), ly = rng.Range(800, ys[r + 1] - ys[r] - 300);
                out.push_back(Segment(x0 + lx, y0, x0, y0 + ly));
            }
        }
    }
    if (static_cast<int32_t>(out.size()) > count) out.resize(static_cast<size_t>(count));
    return out;
}

}  // namespace

std::vector<TJwwEntLine> BuildingPlan(uint64_t seed, int32_t count) {
    Rng rng(seed);
    return PlanSegments(rng, count);
}

std::vector<TJwwEntLine> RandomShort(uint64_t seed, int32_t count) {
    Rng rng(seed);
    std::vector<TJwwEntLine> out;
    out.reserve(static_cast<size_t>(count));
    // The square grows with count so there is about one segment per square metre: 400 segments on
    // a side of 20000.
    const double side = std::sqrt(static_cast<double>(count)) * 1000;
    const double ox = rng.Range(-5000, 5000), oy = rng.Range(-5000, 5000);
    for (int32_t k = 0; k < count; ++k) {
        const double cx = ox + rng.Range(0, side), cy = oy + rng.Range(0, side);
        const double len = rng.Range(300, 1500);
        double ang = rng.Range(0, 3.14159265358979);
        // A tenth of the segments are axis-aligned. The vertical case compares with the same
        // constant and builds its ends directly, because the cosine of that angle is not exactly
        // 0.
        if (rng.Chance(0.1)) ang = rng.Chance(0.5) ? 0 : 1.5707963267949;
        const double dx = std::cos(ang) * len / 2, dy = std::sin(ang) * len / 2;
        if (ang == 1.5707963267949) out.push_back(Segment(cx, cy - len / 2, cx, cy + len / 2));
        else out.push_back(Segment(cx - dx, cy - dy, cx + dx, cy + dy));
    }
    return out;
}

namespace {

void AddRectangle(std::vector<TJwwEntLine>& out, double x0, double y0, double x1, double y1) {
    out.push_back(Segment(x0, y0, x1, y0));
    out.push_back(Segment(x1, y0, x1, y1));
    out.push_back(Segment(x1, y1, x0, y1));
    out.push_back(Segment(x0, y1, x0, y0));
}

}  // namespace

std::vector<TJwwEntLine> HorizontalHatch(uint64_t seed, int32_t count) {
    Rng rng(seed);
    std::vector<TJwwEntLine> out;
    out.reserve(static_cast<size_t>(count));
    const double side = std::sqrt(static_cast<double>(count)) * 50;
    const double ox = rng.Range(-20000, 20000) + 0.3183098861837, oy = rng.Range(-20000, 20000) + 0.2718281828459;
    // Nine segments come first (two rectangles of four and one diagonal), so count - 9 hatch lines
    // make exactly count. With count 9 or less the resize cuts the list.
    const int32_t lines = std::max(count - 9, 1);
    const double step = side / lines;
    // Boundaries first, as the host draws them before their hatching; their edges sit
    // between two hatch lines.
    for (int k = 0; k < 2; ++k) {
        // y0 is a whole number of steps plus a half from oy, so the rectangle's lower edge lies
        // midway between two hatch lines.
        const double y0 = oy + step * (std::floor(rng.Range(0.05, 0.6) * lines) + 0.5);
        const double x0 = ox + rng.Range(0.05, 0.5) * side;
        AddRectangle(out, x0, y0, x0 + rng.Range(0.1, 0.4) * side, y0 + 0.3 * side);
    }
    out.push_back(Segment(ox + 0.2 * side, oy + 0.1 * side, ox + 0.8 * side, oy + 0.6 * side));
    for (int32_t k = 0; k < lines; ++k) {
        const double y = oy + step * k;
        out.push_back(Segment(ox, y, ox + side, y));
    }
    out.resize(static_cast<size_t>(count));
    return out;
}

std::vector<TJwwEntLine> DiagonalHatch(uint64_t seed, int32_t count) {
    Rng rng(seed);
    std::vector<TJwwEntLine> out;
    out.reserve(static_cast<size_t>(count));
    const double side = std::sqrt(static_cast<double>(count)) * 50;
    const double ox = rng.Range(-20000, 20000) + 0.5772156649015, oy = rng.Range(-20000, 20000) + 0.6931471805599;
    for (int k = 0; k < 2; ++k) {
        const double x0 = ox + rng.Range(0.05, 0.5) * side, y0 = oy + rng.Range(0.05, 0.5) * side;
        AddRectangle(out, x0, y0, x0 + rng.Range(0.1, 0.4) * side, y0 + rng.Range(0.1, 0.4) * side);
    }
    out.push_back(Segment(ox, oy + 0.55 * side, ox + side, oy + 0.55 * side));
    const int32_t lines = std::max(count - 9, 1);
    // y - x = b for b across (-side, side), each clipped to the square.
    const double step = 2 * side / (lines + 1);
    for (int32_t k = 1; k <= lines; ++k) {
        const double b = -side + step * k;
        // For b < 0 the line runs from the bottom edge at x = -b to the right edge; otherwise it
        // runs from the left edge to the top edge at x = side - b. With side 100 and b = -40 it
        // runs from (40, 0) to (100, 60).
        const double xa = b < 0 ? -b : 0, xb = b < 0 ? side : side - b;
        out.push_back(Segment(ox + xa, oy + xa + b, ox + xb, oy + xb + b));
    }
    out.resize(static_cast<size_t>(count));
    return out;
}

std::vector<TJwwEntLine> PlanWithPolylines(uint64_t seed, int32_t count) {
    Rng rng(seed);
    // The plan gets 70% of count, rounded up: count 1000 gives 700 plan segments and 300 polyline
    // pieces.
    const int32_t planCount = count - count * 3 / 10;
    std::vector<TJwwEntLine> out = PlanSegments(rng, planCount);
    // The polylines' centres are drawn in the box of the plan's start points; out[0] needs
    // planCount > 0.
    double x0 = out[0].x1, x1 = x0, y0 = out[0].y1, y1 = y0;
    for (const TJwwEntLine& s : out) {
        x0 = std::min(x0, s.x1);
        x1 = std::max(x1, s.x1);
        y0 = std::min(y0, s.y1);
        y1 = std::max(y1, s.y1);
    }
    int32_t crv = 0;
    while (static_cast<int32_t>(out.size()) < count) {
        ++crv;
        const double cx = rng.Range(x0, x1), cy = rng.Range(y0, y1), r = rng.Range(300, 2000);
        const int32_t kind = rng.Int(0, 2);
        // A star is five pieces turning 144 degrees each, twice round the circle, so its pieces
        // cross. The other shapes take 6 to 32 pieces.
        const int32_t pieces = kind == 2 ? 5 : rng.Int(6, 32);
        const double a0 = rng.Range(0, 6.28318530717959);
        // A closed polygon, an open arc, or a five-pointed star whose pieces cross each other.
        const double sweep = kind == 1 ? rng.Range(1.0, 4.0) : 6.28318530717959;
        const double turn = kind == 2 ? 2 * 6.28318530717959 / 5 : sweep / pieces;
        // Built as a Segment only to round the start point, so a closed shape's last piece ends
        // bit for bit where its first piece began.
        const TJwwEntLine start = Segment(cx + r * std::cos(a0), cy + r * std::sin(a0), 0, 0);
        double px = start.x1, py = start.y1;
        // The loop stops at count, so the last polyline can be left open or short.
        for (int32_t k = 1; k <= pieces && static_cast<int32_t>(out.size()) < count; ++k) {
            const double a = a0 + turn * k;
            double qx = cx + r * std::cos(a), qy = cy + r * std::sin(a);
            if (k == pieces && kind != 1) qx = start.x1, qy = start.y1;  // closed: back to the start
            out.push_back(Segment(px, py, qx, qy, crv));
            // Each piece starts at the previous piece's rounded end, so consecutive pieces share
            // their point exactly.
            px = out.back().x2;
            py = out.back().y2;
        }
    }
    return out;
}

std::vector<TJwwEntLine> CrossedHatch(uint64_t seed, int32_t count) {
    Rng rng(seed);
    std::vector<TJwwEntLine> out;
    out.reserve(static_cast<size_t>(count) + 3);
    const double height = 600, step = 20;  // of the band, and between hatch lines
    const double run = height * 0.267949192431123;  // cot 75 degrees: the hatch's slant
    // Three long lines come first, so count - 3 hatch lines make exactly count. With count 3 or
    // less, one line is kept and the resize cuts the list.
    const int32_t lines = std::max(count - 3, 1);
    const double length = step * lines;
    const double ox = rng.Range(-20000, 20000) + 0.1415926535898, oy = rng.Range(-20000, 20000) + 0.4142135623731;
    // The long lines first, near a quarter, a half and three quarters of the band's
    // height, each a little sloped so that no two crossings share a coordinate.
    for (int k = 1; k <= 3; ++k) {
        const double ya = oy + height * (0.25 * k + rng.Range(-0.03, 0.03));
        const double yb = ya + height * rng.Range(-0.02, 0.02);
        out.push_back(Segment(ox - run, ya, ox + length + run, yb));
    }
    // Hatch lines of their own lengths: about one in six misses the lower long line,
    // one in six the upper one.
    for (int32_t k = 0; k < lines; ++k) {
        const double y0 = height * rng.Range(0, 0.3), y1 = height * rng.Range(0.7, 1.0);
        const double x = ox + step * k;
        // Both ends lie on the same slant: a point at height y sits y / height * run right of x,
        // so a line from 0 to 600 high leans about 160.77 across.
        out.push_back(Segment(x + y0 / height * run, oy + y0, x + y1 / height * run, oy + y1));
    }
    out.resize(static_cast<size_t>(count));
    return out;
}

const std::vector<Shape>& AllShapes() {
    static const std::vector<Shape> all = {
        {"plan", BuildingPlan},
        {"random-short", RandomShort},
        {"hatch-0deg", HorizontalHatch},
        {"hatch-45deg", DiagonalHatch},
        {"plan-polylines", PlanWithPolylines},
        {"hatch-crossed", CrossedHatch},
    };
    return all;
}

}  // namespace shapes
