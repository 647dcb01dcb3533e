// The curve-heavy building plan: walls, doors with their swings, columns and fillets.
#include "support/CurveShapes.h"

#include <cmath>

#include "support/Shapes.h"

namespace shapes {

namespace {

class PlanBuilder {
public:
    PlanBuilder(CurveDrawing& d, int32_t count) : d_(d), count_(static_cast<size_t>(count)) {}

    bool Full() const { return d_.order.size() >= count_; }
    // Fewer than a third curves so far.
    bool WantsCurves() const { return 3 * (d_.circles.size() + d_.arcs.size()) < d_.order.size(); }

    void Line(double x1, double y1, double x2, double y2) {
        if (Full()) return;
        d_.order.push_back({CurveDrawing::Kind::kSegment, static_cast<int32_t>(d_.segments.size())});
        d_.segments.push_back(Segment(x1, y1, x2, y2));
    }

    void Circle(double cx, double cy, double r) {
        if (Full()) return;
        TJwwEntCircle c;
        c.att.Col = 2;
        c.att.Ltp = 1;
        c.cx = HostNumber(cx);
        c.cy = HostNumber(cy);
        c.cr = HostNumber(r);
        d_.order.push_back({CurveDrawing::Kind::kCircle, static_cast<int32_t>(d_.circles.size())});
        d_.circles.push_back(c);
    }

    // A circular arc, counter-clockwise from sa to ea degrees.
    void Arc(double cx, double cy, double r, double sa, double ea) {
        if (Full()) return;
        TJwwEntArc a;
        a.att.Col = 3;
        a.att.Ltp = 1;
        a.cx = HostNumber(cx);
        a.cy = HostNumber(cy);
        a.cr = HostNumber(r);
        a.sa = sa;
        a.ea = ea;
        a.he = 1;
        a.ka = 0;
        d_.order.push_back({CurveDrawing::Kind::kArc, static_cast<int32_t>(d_.arcs.size())});
        d_.arcs.push_back(a);
    }

private:
    CurveDrawing& d_;
    size_t count_;
};

// Degrees of an axis direction (dx, dy), one of them 0.
double AxisAngle(double dx, double dy) { return dx > 0 ? 0 : dy > 0 ? 90 : dx < 0 ? 180 : 270; }

// One wall between two junctions, along x (horizontal) or y: its two faces `half` either
// side of the axis, stopped `half` short of the junctions; in half of the walls a door
// with its jambs, its leaf standing open on a random side and its swing from the closed
// leaf to the open one.
void AddWall(PlanBuilder& b, Rng& rng, bool horizontal, double axis, double from, double to, double half) {
    // (along, across) to drawing coordinates.
    auto P = [&](double along, double across, double& x, double& y) {
        x = horizontal ? along : axis + across;
        y = horizontal ? axis + across : along;
    };
    auto line = [&](double a0, double c0, double a1, double c1) {
        double x1, y1, x2, y2;
        P(a0, c0, x1, y1);
        P(a1, c1, x2, y2);
        b.Line(x1, y1, x2, y2);
    };
    const double a = from + half, e = to - half;
    if (!rng.Chance(0.5)) {
        line(a, -half, e, -half);
        line(a, half, e, half);
        return;
    }
    const double width = 900;
    // Clear of the fillets in the rooms' corners.
    const double g0 = std::round(rng.Range(a + 400, e - width - 400));
    const double g1 = g0 + width;
    line(a, -half, g0, -half);
    line(g1, -half, e, -half);
    line(a, half, g0, half);
    line(g1, half, e, half);
    line(g0, -half, g0, half);
    line(g1, -half, g1, half);
    // Hinged at the g0 jamb on the side it opens to; the leaf open, perpendicular to the wall.
    const double side = rng.Chance(0.5) ? 1 : -1;
    line(g0, side * half, g0, side * (half + width));
    double hx, hy, ux, uy, nx, ny;
    P(g0, side * half, hx, hy);
    P(g0 + 1, side * half, ux, uy);  // along the wall, towards the other jamb
    P(g0, side * (half + 1), nx, ny);  // into the room
    ux -= hx, uy -= hy, nx -= hx, ny -= hy;
    const double closed = AxisAngle(ux, uy), open = AxisAngle(nx, ny);
    // Counter-clockwise over the quarter between the two leaf positions.
    if (ux * ny - uy * nx > 0) b.Arc(hx, hy, width, closed, open);
    else b.Arc(hx, hy, width, open, closed);
}

}  // namespace

CurveDrawing CurvePlan(uint64_t seed, int32_t count) {
    CurveDrawing d;
    if (count <= 0) return d;
    Rng rng(seed);
    PlanBuilder b(d, count);
    // About ten entities per room.
    const size_t grid = static_cast<size_t>(std::sqrt(count / 10.0)) + 2;
    const double ox = rng.Range(-90000, 90000) + 0.271828182, oy = rng.Range(-90000, 90000) + 0.577215664;
    std::vector<double> xs, ys;
    RoomGrid(rng, grid, ox, oy, xs, ys);
    const double half = 75, column = 250, fillet = 300;
    // Rows beyond the grid start it again further up, so any count is reached.
    for (size_t r = 0; !b.Full(); ++r) {
        const double lift = static_cast<double>(r / grid) * (ys[grid] - ys[0] + 10000);
        const size_t rr = r % grid;
        // One column more than rooms for the last room's right wall; the last row of a
        // block closes it with its top wall.
        for (size_t c = 0; c <= grid && !b.Full(); ++c) {
            const double x0 = xs[c], y0 = ys[rr] + lift, y1 = ys[rr + 1] + lift;
            const double x1 = c < grid ? xs[c + 1] : x0;
            if (c < grid) AddWall(b, rng, true, y0, x0, x1, half);
            AddWall(b, rng, false, x0, y0, y1, half);
            if (rng.Chance(0.6)) b.Circle(x0, y0, column);
            if (rr + 1 == grid) {
                if (c < grid) AddWall(b, rng, true, y1, x0, x1, half);
                if (rng.Chance(0.6)) b.Circle(x0, y1, column);
            }
            if (c == grid) continue;
            // The room's inner corners, each with the directions into the room and the
            // quarter a fillet there spans.
            const double fx[4] = {x0 + half, x1 - half, x1 - half, x0 + half};
            const double fy[4] = {y0 + half, y0 + half, y1 - half, y1 - half};
            const double sx[4] = {1, -1, -1, 1}, sy[4] = {1, 1, -1, -1};
            const double from[4] = {180, 270, 0, 90};
            for (int k = 0; k < 4 && b.WantsCurves(); ++k)
                b.Arc(fx[k] + sx[k] * fillet, fy[k] + sy[k] * fillet, fillet, from[k], from[k] + 90);
            if (b.WantsCurves())
                b.Circle(rng.Range(x0 + 1000, x1 - 1000), rng.Range(y0 + 1000, y1 - 1000), rng.Range(150, 400));
        }
    }
    return d;
}

}  // namespace shapes
