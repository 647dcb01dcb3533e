// A peer for job_bench's curve rows: the crossing points of the segments, circles and
// circular arcs of a host-like exchange file, found as a geometry engineer would with
// CGAL: the exact circular kernel (Exact_circular_kernel_2), each segment a Line_arc_2,
// each circle or arc a Circular_arc_2, and CGAL::compute_intersection_points (a sweep)
// over all of them. It writes the points, rounded to doubles, as text (to /dev/null
// unless told otherwise) and prints how many there are: the crossings CGAL reports, and
// those together with the points where two or more curves share an end point (a wall's
// corner, where a face ends on a jamb), which the sweep does not report but the program
// draws.
//
//   cgal_curves_peer FILE [OUT]
//
// It reads the file simply: a line that starts with a blank and holds four numbers is a
// segment, "ci x y r" a circle, "ci x y r sa ea he ka" an arc (angles in degrees,
// counter-clockwise from sa to ea, measured from the tilt ka). Elliptical arcs (he != 1)
// are outside the circular kernel and are counted as skipped, as are zero-length segments
// and radii <= 0. It follows none of the program's rules (touching within a tolerance,
// the 1e-10 merge, crossings at shared end points): CGAL reports exact crossings in the
// curves' interiors and end points lying inside another curve, so its count is close to
// the program's, not equal.
#include <CGAL/Arr_circular_line_arc_traits_2.h>
#include <CGAL/Exact_circular_kernel_2.h>
#include <CGAL/Surface_sweep_2_algorithms.h>

#include <boost/variant.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using CK = CGAL::Exact_circular_kernel_2;
using Point = CK::Point_2;
using Circle = CK::Circle_2;
using Line = CK::Line_2;
using ArcPoint = CK::Circular_arc_point_2;
using Traits = CGAL::Arr_circular_line_arc_traits_2<CK>;
using Curve = Traits::Curve_2;  // boost::variant<Circular_arc_2, Line_arc_2>

// Cosine and sine of degrees, exact at multiples of 90 so that axis-aligned arc ends
// stay on the axes.
void CosSinDeg(double deg, double& c, double& s) {
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360;
    if (std::fmod(r, 90.0) == 0) {
        static const double cs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        const int q = static_cast<int>(r / 90) % 4;
        c = cs[q][0];
        s = cs[q][1];
        return;
    }
    const double rad = r * 3.14159265358979323846 / 180;
    c = std::cos(rad);
    s = std::sin(rad);
}

// The point of `circle` in the direction (c, s) from its centre: one of the two points
// where the line through the centre meets it, exact on the circle.
ArcPoint PointAt(const Circle& circle, double cx, double cy, double r, double c, double s) {
    const Line ray(Point(cx, cy), Point(cx + c, cy + s));
    using Hit = CGAL::CK2_Intersection_traits<CK, Circle, Line>::type;
    std::vector<Hit> hits;
    CGAL::intersection(circle, ray, std::back_inserter(hits));
    const double wx = cx + r * c, wy = cy + r * s;
    const ArcPoint* best = nullptr;
    double bestD = 0;
    for (const Hit& h : hits) {
        const auto* p = boost::get<std::pair<ArcPoint, unsigned>>(&h);
        if (!p) continue;
        const double dx = CGAL::to_double(p->first.x()) - wx, dy = CGAL::to_double(p->first.y()) - wy;
        const double d = dx * dx + dy * dy;
        if (!best || d < bestD) best = &p->first, bestD = d;
    }
    return *best;  // a line through the centre always meets the circle twice
}

struct Input {
    std::vector<Curve> curves;
    std::vector<ArcPoint> ends;  // of the segments and arcs (a whole circle has none)
    long segments = 0, circles = 0, arcs = 0, skipped = 0;
};

// Up to `max` numbers from `s`; how many were read.
int Numbers(const char* s, double* v, int max) {
    int k = 0;
    for (; k < max; ++k) {
        char* end = nullptr;
        v[k] = std::strtod(s, &end);
        if (end == s) break;
        s = end;
    }
    return k;
}

Input Read(const char* path) {
    Input in;
    std::ifstream f(path, std::ios::binary);
    for (std::string line; std::getline(f, line);) {
        double v[8];
        if (!line.empty() && line[0] == ' ') {
            if (Numbers(line.c_str(), v, 5) != 4) continue;
            if (v[0] == v[2] && v[1] == v[3]) {
                ++in.skipped;
                continue;
            }
            in.curves.emplace_back(CK::Line_arc_2(Point(v[0], v[1]), Point(v[2], v[3])));
            in.ends.emplace_back(Point(v[0], v[1]));
            in.ends.emplace_back(Point(v[2], v[3]));
            ++in.segments;
            continue;
        }
        if (line.compare(0, 3, "ci ") != 0) continue;
        const int n = Numbers(line.c_str() + 2, v, 8);
        if ((n != 3 && n != 7) || !(v[2] > 0) || (n == 7 && v[5] != 1)) {
            ++in.skipped;
            continue;
        }
        const Circle circle(Point(v[0], v[1]), CK::FT(v[2]) * CK::FT(v[2]));
        double sa = 0, ea = 0;
        if (n == 7) sa = std::fmod(v[3] + v[6], 360.0), ea = std::fmod(v[4] + v[6], 360.0);
        if (n == 3 || std::fmod(sa - ea, 360.0) == 0) {
            in.curves.emplace_back(CK::Circular_arc_2(circle));
            ++(n == 3 ? in.circles : in.arcs);
            continue;
        }
        double c0, s0, c1, s1;
        CosSinDeg(sa, c0, s0);
        CosSinDeg(ea, c1, s1);
        const ArcPoint from = PointAt(circle, v[0], v[1], v[2], c0, s0);
        const ArcPoint to = PointAt(circle, v[0], v[1], v[2], c1, s1);
        in.curves.emplace_back(CK::Circular_arc_2(circle, from, to));
        in.ends.push_back(from);
        in.ends.push_back(to);
        ++in.arcs;
    }
    return in;
}

bool Less(const ArcPoint& a, const ArcPoint& b) { return CGAL::compare_xy(a, b) == CGAL::SMALLER; }

// The points that end two or more of the curves and are not among `crossings`.
std::vector<ArcPoint> SharedEnds(std::vector<ArcPoint> ends, std::vector<ArcPoint> crossings) {
    std::sort(ends.begin(), ends.end(), Less);
    std::sort(crossings.begin(), crossings.end(), Less);
    std::vector<ArcPoint> shared;
    for (size_t k = 0; k + 1 < ends.size();) {
        size_t e = k + 1;
        while (e < ends.size() && ends[e] == ends[k]) ++e;
        if (e - k >= 2 && !std::binary_search(crossings.begin(), crossings.end(), ends[k], Less))
            shared.push_back(ends[k]);
        k = e;
    }
    return shared;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: cgal_curves_peer FILE [OUT]\n", stderr);
        return 2;
    }
    const Input in = Read(argv[1]);
    std::vector<ArcPoint> points;
    points.reserve(in.curves.size());
    Traits traits;
    CGAL::compute_intersection_points(in.curves.begin(), in.curves.end(), std::back_inserter(points), false, traits);
    const size_t crossings = points.size();
    const std::vector<ArcPoint> shared = SharedEnds(in.ends, points);
    points.insert(points.end(), shared.begin(), shared.end());

    std::FILE* out = std::fopen(argc > 2 ? argv[2] : "/dev/null", "wb");
    if (!out) {
        std::perror("cgal_curves_peer: output");
        return 1;
    }
    char buf[80];
    for (const ArcPoint& p : points) {
        char* e = std::to_chars(buf, buf + 36, CGAL::to_double(p.x())).ptr;
        *e++ = ' ';
        e = std::to_chars(e, buf + 74, CGAL::to_double(p.y())).ptr;
        *e++ = '\n';
        std::fwrite(buf, 1, static_cast<size_t>(e - buf), out);
    }
    const bool written = std::fclose(out) == 0;
    std::printf("%zu %zu\n", crossings, points.size());
    std::fprintf(stderr, "segments %ld, circles %ld, arcs %ld, skipped %ld\n", in.segments, in.circles, in.arcs,
                 in.skipped);
    return written ? 0 : 1;
}
