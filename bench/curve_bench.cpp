// Benchmark of the curve pass: the grid search against the curves' literal pair loop on
// a floor plan of rooms (double walls, door leaves and swings, round columns, a tilted
// elliptical arc per few rooms), about a third of the entities curves. Prints per size:
// entities, curves, points, the loop's and the search's processor seconds, their ratio,
// and whether the two point sequences are identical to the bit.
//
//   curve_bench [--sizes 2000,20000,...] [--reference-up-to N]
//
// The loop runs up to 20000 entities by default; beyond that its column shows "-".
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "crossing/CurveSearch.h"

namespace {

struct Recorder final : curves::CurvePointVisitor {
    std::vector<double> xy;
    void Crossing(double x, double y) override {
        xy.push_back(x);
        xy.push_back(y);
    }
};

struct Plan {
    std::vector<TJwwEntLine> lines;
    curves::CurveInput in;
    void Line(double x1, double y1, double x2, double y2) {
        TJwwEntLine s;
        s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
        in.order.push_back({false, static_cast<int32_t>(lines.size())});
        lines.push_back(s);
    }
    void Arc(double cx, double cy, double r, double sa, double ea, double he = 1, double ka = 0) {
        TJwwEntArc a;
        a.cx = cx, a.cy = cy, a.cr = r, a.sa = sa, a.ea = ea, a.he = he, a.ka = ka;
        in.order.push_back({true, static_cast<int32_t>(in.curves.size())});
        in.curves.push_back(curves::CurveFromArc(a));
    }
    void Circle(double cx, double cy, double r) {
        TJwwEntCircle c;
        c.cx = cx, c.cy = cy, c.cr = r;
        in.order.push_back({true, static_cast<int32_t>(in.curves.size())});
        in.curves.push_back(curves::CurveFromCircle(c));
    }
};

// Rooms of 6 x 5 on a square grid: per room two double walls (4 segments), a door leaf,
// a door swing (a quarter arc over the wall), a round column at the corner that the walls
// run through, and every third room a tilted elliptical arc across a wall.
Plan FloorPlan(size_t entities) {
    Plan p;
    const size_t rooms = entities / 9 + 1;
    size_t side = 1;
    while (side * side < rooms) ++side;
    for (size_t k = 0; k < rooms && p.in.order.size() < entities; ++k) {
        const double x = 6.0 * static_cast<double>(k % side), y = 5.0 * static_cast<double>(k / side);
        p.Line(x, y, x + 6, y);
        p.Line(x, y + 0.15, x + 6, y + 0.15);
        p.Line(x, y, x, y + 5);
        p.Line(x + 0.15, y, x + 0.15, y + 5);
        p.Line(x + 2, y + 0.15, x + 2, y + 1.05);  // the door leaf
        p.Arc(x + 2, y + 0.15, 0.9, 0, 90);         // its swing
        p.Circle(x, y, 0.3);                        // a column on the walls' corner
        p.Line(x + 3.5, y + 2, x + 4.5, y + 3);     // furniture
        if (k % 3 == 0) {
            p.Arc(x + 4, y, 1.2, 20, 160, 0.4, 15);
        } else {
            p.Circle(x + 4, y + 2.5, 0.6);
        }
    }
    return p;
}

double Seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

std::vector<size_t> ParseSizes(const char* text) {
    std::vector<size_t> sizes;
    std::stringstream ss(text);
    std::string item;
    while (std::getline(ss, item, ','))
        if (!item.empty()) sizes.push_back(static_cast<size_t>(std::strtoull(item.c_str(), nullptr, 10)));
    return sizes;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<size_t> sizes = {2000, 20000, 200000};
    size_t referenceUpTo = 20000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--sizes") == 0) {
            sizes = ParseSizes(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--reference-up-to") == 0) {
            referenceUpTo = static_cast<size_t>(std::strtoull(argv[i + 1], nullptr, 10));
        } else {
            std::fprintf(stderr, "usage: curve_bench [--sizes N,N,...] [--reference-up-to N]\n");
            return 2;
        }
    }
    std::printf("%9s %8s %9s %10s %10s %9s %10s\n", "entities", "curves", "points", "loop s", "grid s", "ratio",
                "identical");
    for (size_t n : sizes) {
        const Plan p = FloorPlan(n);
        Recorder fast;
        const double t0 = Seconds();
        curves::FindCurveCrossings(p.lines.data(), p.in, fast);
        const double tf = Seconds() - t0;
        const size_t points = fast.xy.size() / 2;
        if (n <= referenceUpTo) {
            Recorder ref;
            const double t1 = Seconds();
            curves::FindCurveCrossingsReference(p.lines.data(), p.in, ref);
            const double tr = Seconds() - t1;
            const bool same = ref.xy.size() == fast.xy.size() &&
                              std::memcmp(ref.xy.data(), fast.xy.data(), ref.xy.size() * sizeof(double)) == 0;
            std::printf("%9zu %8zu %9zu %10.3f %10.4f %9.1f %10s\n", p.in.order.size(), p.in.curves.size(), points,
                        tr, tf, tf > 0 ? tr / tf : 0.0, same ? "yes" : "NO");
        } else {
            std::printf("%9zu %8zu %9zu %10s %10.4f %9s %10s\n", p.in.order.size(), p.in.curves.size(), points, "-",
                        tf, "-", "-");
        }
    }
    return 0;
}
