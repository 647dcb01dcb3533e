// The fast crossing search against the literal nested loop: the same events in the same
// order, bit for bit, on fixed-seed inputs made to sit on every tolerance edge, on
// host-like drawings, and with skipped, degenerate and non-finite segments.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "crossing/CrossingSearch.h"
#include "support/Shapes.h"

namespace {

using shapes::Rng;
using Lines = std::vector<TJwwEntLine>;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct EventLog final : CrossingVisitor {
    struct Event {
        int32_t first;  // segment index of FirstSegment, or -1 for a crossing
        double x, y;
    };
    std::vector<Event> events;
    int64_t crossings = 0;
    void FirstSegment(int32_t i) override { events.push_back({i, 0, 0}); }
    void Crossing(double cx, double cy) override {
        events.push_back({-1, cx, cy});
        ++crossings;
    }
};

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Segments exactly as given (17 significant digits), unlike the host-rounded shapes.
TJwwEntLine Raw(double x1, double y1, double x2, double y2, int32_t crv = 0, int32_t attr = 0) {
    TJwwEntLine s;
    s.x1 = x1;
    s.y1 = y1;
    s.x2 = x2;
    s.y2 = y2;
    s.CrvNo = crv;
    s.att.Attr = attr;
    return s;
}

// Runs both searches and compares every event; returns the number of crossings. The
// search runs with its cells on one thread, on two, and on more threads than cells in
// most small inputs: each must give the nested loop's events in its order.
int64_t ExpectSameAsReference(const Lines& lines, const std::string& what, double cell = 0) {
    EventLog ref;
    const int32_t n = static_cast<int32_t>(lines.size());
    FindCrossingsReference(lines.data(), n, ref);
    for (unsigned threads : {1u, 2u, 7u}) {
        const std::string run = what + ", " + std::to_string(threads) + " thread(s)";
        EventLog fast;
        FindCrossingsOnThreads(lines.data(), n, fast, cell, threads);
        EXPECT_EQ(fast.crossings, ref.crossings) << run;
        const size_t common = std::min(ref.events.size(), fast.events.size());
        bool same = true;
        for (size_t k = 0; k < common && same; ++k) {
            const auto& r = ref.events[k];
            const auto& f = fast.events[k];
            if (r.first != f.first || !SameBits(r.x, f.x) || !SameBits(r.y, f.y)) {
                ADD_FAILURE() << run << ": event " << k << " differs: reference (" << r.first << ", " << r.x
                              << ", " << r.y << "), fast (" << f.first << ", " << f.x << ", " << f.y << ")";
                same = false;
            }
        }
        if (same) {
            EXPECT_EQ(fast.events.size(), ref.events.size()) << run;
        }
    }
    return ref.crossings;
}

// --- inputs on the tolerance edges ------------------------------------------------
// Each family draws into a frame (origin and size); the tolerances themselves (1e-8,
// the snapping window, 1e-10) stay absolute, so a small frame far from the origin puts
// them at a few units in the last place.

struct Frame {
    const char* name;
    double ox, oy, size;
    double cell;  // forced grid cell size, 0 for the search's own choice
};

const Frame kFrames[] = {
    {"near the origin", 0, 0, 1000, 0},
    {"far from the origin", 3712345.6789012345, -8123456.7890123456, 1e4, 0},
    // Tiny cells: the rounding margins become a large part of a cell.
    {"tiny and far, small cells", 9876543.2109876543, 1234567.8901234567, 1e-3, 2.5e-6},
};

constexpr double kTouchOffsets[] = {0, 0.5e-8, -0.5e-8, 0.99e-8, -0.99e-8, 1e-8, -1e-8, 1.01e-8, -1.01e-8,
                                    1.4e-8, -1.4e-8, 2e-8, -2e-8, 1e-9, -3e-11};

template <size_t N>
double Pick(Rng& r, const double (&table)[N]) {
    return table[r.Int(0, static_cast<int32_t>(N) - 1)];
}

// Segments that start on (or within 1e-8 of) an earlier one, often at its end points,
// often axis-parallel so that the touch lands on a box edge.
Lines EndPointTouches(uint64_t seed, const Frame& f) {
    Rng r(seed);
    Lines out;
    for (int k = 0; k < 60; ++k)
        out.push_back(Raw(f.ox + r.Range(0, f.size), f.oy + r.Range(0, f.size), f.ox + r.Range(0, f.size),
                          f.oy + r.Range(0, f.size)));
    for (int k = 0; k < 340; ++k) {
        const TJwwEntLine& b = out[static_cast<size_t>(r.Int(0, static_cast<int32_t>(out.size()) - 1))];
        const int pick = r.Int(0, 3);
        const double t = pick == 0 ? 0 : pick == 1 ? 1 : r.Uniform();
        double px = b.x1 + t * (b.x2 - b.x1), py = b.y1 + t * (b.y2 - b.y1);
        const double off = Pick(r, kTouchOffsets);
        const int axis = r.Int(0, 2);
        if (axis != 1) px += off;
        if (axis != 0) py += off;
        const double len = r.Range(0.001, 0.3) * f.size;
        double qx, qy;
        switch (r.Int(0, 3)) {
            case 0: qx = px + len, qy = py; break;
            case 1: qx = px, qy = py - len; break;
            default: {
                const double a = r.Range(0, 6.283185307179586);
                qx = px + len * std::cos(a), qy = py + len * std::sin(a);
            }
        }
        if (r.Chance(0.5)) out.push_back(Raw(px, py, qx, qy));
        else out.push_back(Raw(qx, qy, px, py));
    }
    return out;
}

constexpr double kSnapDifferences[] = {-2e-8, -1.6e-8, -1.5e-8, -1.4999e-8, -1.4e-8, -1e-8, -0.5e-8, 0,
                                       0.4e-8, 0.4999e-8, 0.5e-8, 0.6e-8, 1e-8, 1.5e-8, 2e-8};

// Nearly vertical segments with x1 - x2 on both sides of the lopsided window, crossed by
// flat and sloping ones, and pairs of them side by side.
Lines SnappingWindow(uint64_t seed, const Frame& f) {
    Rng r(seed);
    Lines out;
    for (int k = 0; k < 150; ++k) {
        const double x = f.ox + r.Range(0, f.size), y = f.oy + r.Range(0, f.size);
        const double d = Pick(r, kSnapDifferences);
        const double len = r.Chance(0.3) ? r.Range(0, 1e-7) : r.Range(0.001, 0.8) * f.size;
        out.push_back(Raw(x, y, x - d, y + (r.Chance(0.5) ? len : -len)));
        if (r.Chance(0.3))
            out.push_back(Raw(x + d, y + r.Range(-0.05, 0.05) * f.size, x, y + r.Range(0.05, 0.3) * f.size));
    }
    for (int k = 0; k < 150; ++k) {
        const double y = f.oy + r.Range(0, f.size), x = f.ox + r.Range(-0.1, 0.9) * f.size;
        const double slope = r.Chance(0.5) ? 0 : r.Range(-2, 2);
        const double len = r.Range(0.01, 0.6) * f.size;
        out.push_back(Raw(x, y, x + len, y + slope * len));
    }
    return out;
}

// Pieces along a few shared lines (overlapping, touching, apart) and crossers.
Lines CollinearOverlaps(uint64_t seed, const Frame& f) {
    Rng r(seed);
    Lines out;
    const double s = f.size / 1000;
    for (int line = 0; line < 12; ++line) {
        const double px = f.ox + r.Range(0, f.size), py = f.oy + r.Range(0, f.size);
        const int kind = r.Int(0, 3);
        const double a = kind == 0 ? 0 : kind == 1 ? 1.5707963267948966 : kind == 2 ? 0.7853981633974483
                                                                           : r.Range(0, 3.14);
        const double ux = std::cos(a), uy = std::sin(a);
        for (int k = 0; k < 20; ++k) {
            const double t0 = r.Range(-500, 500) * s, t1 = t0 + r.Range(0, 300) * s;
            out.push_back(Raw(px + t0 * ux, py + t0 * uy, px + t1 * ux, py + t1 * uy));
        }
    }
    for (int k = 0; k < 100; ++k)
        out.push_back(Raw(f.ox + r.Range(-0.2, 1.2) * f.size, f.oy + r.Range(-0.2, 1.2) * f.size,
                          f.ox + r.Range(-0.2, 1.2) * f.size, f.oy + r.Range(-0.2, 1.2) * f.size));
    return out;
}

// Many segments through nearly one point: crossings closer than 1e-10 to each other.
Lines CloseCrossings(uint64_t seed, const Frame& f) {
    Rng r(seed);
    Lines out;
    for (int hub = 0; hub < 8; ++hub) {
        const double hx = f.ox + r.Range(0, f.size), hy = f.oy + r.Range(0, f.size);
        for (int k = 0; k < 30; ++k) {
            const double a = r.Range(0, 3.14159), len = r.Range(0.001, 0.1) * f.size;
            const double cx = hx + r.Range(-3e-10, 3e-10), cy = hy + r.Range(-3e-10, 3e-10);
            const double dx = std::cos(a) * len, dy = std::sin(a) * len;
            out.push_back(Raw(cx - dx, cy - dy, cx + dx, cy + dy));
        }
    }
    return out;
}

constexpr double kSlopeGaps[] = {0.3e-8, 0.5e-8, 0.51e-8, 0.6e-8, 1e-8, 2e-8, 5e-8, 1e-7, 1e-6, 1e-4};

// Long pairs whose slopes differ by a little more (or less) than the snapping window:
// the computed crossing slides along the lines.
Lines NearlyParallelLong(uint64_t seed, const Frame& f) {
    Rng r(seed);
    Lines out;
    for (int k = 0; k < 60; ++k) {
        const double ox = f.ox + r.Range(0, f.size), oy = f.oy + r.Range(0, f.size);
        const double m = r.Chance(0.3) ? 0 : r.Range(-3, 3);
        const double gap = Pick(r, kSlopeGaps);
        const double len = r.Range(0.1, 1) * f.size * (r.Chance(0.3) ? 100 : 1);
        // Both pass near (ox + t, oy + m t) for the same t inside the segments.
        const double t = r.Range(0.1, 0.9) * len;
        out.push_back(Raw(ox, oy, ox + len, oy + m * len));
        const double b = oy + m * t - (m + gap) * t;
        const double s0 = r.Range(0, 0.05) * len;
        out.push_back(Raw(ox + s0, b + (m + gap) * s0, ox + len, b + (m + gap) * len));
        // A third, nearly parallel the other way, and one ordinary crosser.
        out.push_back(Raw(ox + 0.2 * len, oy + m * 0.2 * len + 1e-9 * len, ox + 0.8 * len,
                          oy + m * 0.8 * len - gap * len));
        const double d = r.Range(0.001, 0.1) * f.size;
        out.push_back(Raw(ox + t, oy + m * t - d, ox + t + r.Range(-1, 1) * d, oy + m * t + d));
    }
    return out;
}

constexpr double kSteepDx[] = {0.6e-8, 0.7e-8, 1e-8, 2e-8, 5e-8, 1e-7, 1e-6, 1e-4, -1.6e-8, -2e-8, -1e-7};

// Steep segments whose horizontal extent is just above the window, crossed by flat,
// sloping and other steep segments.
Lines SteepNearVertical(uint64_t seed, const Frame& f) {
    Rng r(seed);
    Lines out;
    for (int k = 0; k < 120; ++k) {
        const double ox = f.ox + r.Range(0, f.size), oy = f.oy + r.Range(0, f.size);
        const double dx = Pick(r, kSteepDx), dy = r.Range(0.1, 1) * f.size * (r.Chance(0.3) ? 100 : 1);
        out.push_back(Raw(ox, oy, ox + dx, oy + dy));
        const double t = r.Uniform();
        const double cx = ox + dx * t, cy = oy + dy * t;
        const double s = r.Chance(0.5) ? 0 : r.Range(-5, 5), len = r.Range(0.0005, 10) * f.size;
        out.push_back(Raw(cx - len, cy - s * len, cx + len, cy + s * len));
        if (r.Chance(0.4)) out.push_back(Raw(cx - 1e-7, cy - dy / 3, cx + 3e-7, cy + dy / 5));
    }
    return out;
}

// Zero-length segments on other segments, at their ends, near them and on each other.
Lines ZeroLength(uint64_t seed, const Frame& f) {
    Rng r(seed);
    Lines out;
    for (int k = 0; k < 80; ++k) {
        const double x1 = f.ox + r.Range(0, f.size), y1 = f.oy + r.Range(0, f.size);
        const int kind = r.Int(0, 2);
        const double x2 = kind == 0 ? x1 : x1 + r.Range(-0.3, 0.3) * f.size;
        const double y2 = kind == 1 ? y1 : y1 + r.Range(-0.3, 0.3) * f.size;
        out.push_back(Raw(x1, y1, x2, y2));
    }
    for (int k = 0; k < 200; ++k) {
        const TJwwEntLine& b = out[static_cast<size_t>(r.Int(0, 79))];
        const int pick = r.Int(0, 2);
        const double t = pick == 0 ? 0 : pick == 1 ? 1 : r.Uniform();
        double px = b.x1 + t * (b.x2 - b.x1), py = b.y1 + t * (b.y2 - b.y1);
        if (r.Chance(0.3)) py += Pick(r, kTouchOffsets);
        out.push_back(Raw(px, py, px, py));
        if (r.Chance(0.2)) out.push_back(Raw(px, py, px, py));
    }
    return out;
}

// Polylines: joints, closed loops, self-crossing stars, a piece ending inside another
// piece of its own curve; free segments through the joints; two curves that touch.
Lines Curves(uint64_t seed, const Frame& f) {
    Rng r(seed);
    Lines out;
    int32_t crv = 0;
    for (int k = 0; k < 40; ++k) {
        ++crv;
        const double cx = f.ox + r.Range(0, f.size), cy = f.oy + r.Range(0, f.size);
        const double rad = r.Range(0.01, 0.15) * f.size;
        const int pieces = r.Int(3, 9);
        const double turn = r.Chance(0.5) ? 6.283185307179586 / pieces : 2 * 6.283185307179586 / 5;
        double px = cx + rad, py = cy;
        const double sx = px, sy = py;
        for (int p = 1; p <= pieces; ++p) {
            double qx = cx + rad * std::cos(turn * p), qy = cy + rad * std::sin(turn * p);
            if (p == pieces && r.Chance(0.7)) qx = sx, qy = sy;
            out.push_back(Raw(px, py, qx, qy, crv));
            px = qx, py = qy;
        }
        // A last piece of the same curve that ends inside its first piece.
        if (r.Chance(0.5)) {
            const TJwwEntLine& first = out[out.size() - static_cast<size_t>(pieces)];
            const double t = r.Range(0.2, 0.8);
            out.push_back(Raw(px, py, first.x1 + t * (first.x2 - first.x1), first.y1 + t * (first.y2 - first.y1), crv));
        }
        if (r.Chance(0.3)) {
            const double d = 0.02 * f.size;
            out.push_back(Raw(px - d, py - 0.8 * d, px + d, py + 0.8 * d, r.Chance(0.5) ? 0 : crv + 1000));
        }
    }
    return out;
}

// A host-like drawing moved and scaled into the frame.
Lines Fit(Lines lines, const Frame& f) {
    double x0 = lines[0].x1, x1 = x0, y0 = lines[0].y1, y1 = y0;
    for (const TJwwEntLine& s : lines) {
        x0 = std::min({x0, s.x1, s.x2});
        x1 = std::max({x1, s.x1, s.x2});
        y0 = std::min({y0, s.y1, s.y2});
        y1 = std::max({y1, s.y1, s.y2});
    }
    const double scale = f.size / std::max(x1 - x0, y1 - y0);
    for (TJwwEntLine& s : lines) {
        s.x1 = f.ox + (s.x1 - x0) * scale;
        s.x2 = f.ox + (s.x2 - x0) * scale;
        s.y1 = f.oy + (s.y1 - y0) * scale;
        s.y2 = f.oy + (s.y2 - y0) * scale;
    }
    return lines;
}

// Every shape with a fifth of the segments marked "z3" (and other attribute bits that
// must not matter).
Lines Skipped(uint64_t seed, const Frame& f) {
    Rng r(seed);
    const auto& shapeList = shapes::AllShapes();
    Lines out = Fit(shapeList[static_cast<size_t>(seed % shapeList.size())].make(seed, 600), f);
    for (TJwwEntLine& s : out) {
        if (r.Chance(0.2)) s.att.Attr |= 4;
        if (r.Chance(0.3)) s.att.Attr |= (r.Chance(0.5) ? 8 : 2) | 16;
    }
    return out;
}

// Ordinary segments mixed with infinite, NaN and enormous coordinates.
Lines NonFinite(uint64_t seed, const Frame& f) {
    Rng r(seed);
    Lines out;
    auto any = [&] {
        return Raw(f.ox + r.Range(0, f.size), f.oy + r.Range(0, f.size), f.ox + r.Range(0, f.size),
                   f.oy + r.Range(0, f.size));
    };
    for (int k = 0; k < 200; ++k) out.push_back(any());
    constexpr double kOdd[] = {kInf, -kInf, kNaN, 1e200, -1e300, 1.7e308, 5e149, 2e150};
    for (int k = 0; k < 40; ++k) {
        TJwwEntLine s = any();
        double* c[] = {&s.x1, &s.y1, &s.x2, &s.y2};
        *c[r.Int(0, 3)] = Pick(r, kOdd);
        if (r.Chance(0.3)) *c[r.Int(0, 3)] = Pick(r, kOdd);
        out.insert(out.begin() + r.Int(0, static_cast<int32_t>(out.size())), s);
    }
    return out;
}

// Pieces of all of the above in one drawing, shuffled: the grid then has to serve very
// different segments at once.
Lines Soup(uint64_t seed, const Frame& f) {
    Lines out;
    for (auto make : {EndPointTouches, SnappingWindow, NearlyParallelLong, SteepNearVertical, ZeroLength, Curves})
        for (const TJwwEntLine& s : make(seed * 7 + 1, f)) out.push_back(s);
    Rng r(seed);
    for (size_t k = out.size(); k > 1; --k) std::swap(out[k - 1], out[static_cast<size_t>(r.Next() % k)]);
    return out;
}

struct Generator {
    const char* name;
    Lines (*make)(uint64_t, const Frame&);
};

const Generator kGenerators[] = {
    {"end-point touches", EndPointTouches},       {"snapping window", SnappingWindow},
    {"collinear overlaps", CollinearOverlaps},     {"close crossings", CloseCrossings},
    {"nearly parallel long", NearlyParallelLong}, {"steep near vertical", SteepNearVertical},
    {"zero length", ZeroLength},                   {"curves", Curves},
    {"z3 skipped", Skipped},                       {"non-finite", NonFinite},
    {"soup", Soup},
};

}  // namespace

TEST(CrossingSearch, MatchesTheNestedLoopOnToleranceEdges) {
    for (const Frame& f : kFrames) {
        for (const Generator& g : kGenerators) {
            int64_t crossings = 0;
            for (uint64_t seed = 1; seed <= 5; ++seed) {
                const Lines lines = g.make(seed, f);
                const std::string what = std::string(g.name) + ", " + f.name + ", seed " + std::to_string(seed);
                crossings += ExpectSameAsReference(lines, what, f.cell);
            }
            // Each family must actually produce crossings, or it would prove nothing.
            EXPECT_GT(crossings, 0) << g.name << ", " << f.name;
        }
    }
}

TEST(CrossingSearch, MatchesTheNestedLoopOnDrawings) {
    for (const shapes::Shape& shape : shapes::AllShapes()) {
        for (uint64_t seed : {11u, 12u}) {
            const Lines lines = shape.make(seed, 1500);
            ASSERT_EQ(lines.size(), 1500u) << shape.name;
            const int64_t crossings = ExpectSameAsReference(lines, shape.name + " seed " + std::to_string(seed));
            EXPECT_GT(crossings, 0) << shape.name;
        }
    }
}

TEST(CrossingSearch, EdgeCountsAndEmptyInput) {
    struct Row {
        Lines lines;
        size_t events;
        int64_t crossings;
    };
    const Row rows[] = {
        {{}, 0, 0},
        {{Raw(0, 0, 10, 10)}, 0, 0},
        {{Raw(0, 0, 10, 10), Raw(0, 10, 10, 0)}, 2, 1},
        {{Raw(0, 0, 10, 10), Raw(0, 10, 10, 0, 0, 4)}, 1, 0},
        {{Raw(0, 0, 10, 10, 0, 4), Raw(0, 10, 10, 0), Raw(5, 0, 5, 10)}, 3, 1},
    };
    for (const Row& row : rows) {
        EventLog log;
        FindCrossings(row.lines.data(), static_cast<int32_t>(row.lines.size()), log);
        EXPECT_EQ(log.events.size(), row.events) << row.lines.size() << " segments";
        EXPECT_EQ(log.crossings, row.crossings) << row.lines.size() << " segments";
        ExpectSameAsReference(row.lines, "edge row");
    }
}

// Many segments through one point (every pair crosses there) and a few more crossing
// them elsewhere: one crowded cell next to quiet ones, with the same point found by
// nearly every pair.
TEST(CrossingSearch, ManySegmentsThroughOnePoint) {
    for (const double cx : {0.0, 12345.678}) {
        Lines lines;
        for (int32_t i = 0; i < 300; ++i) {
            const double a = 3.0 * i / 300;
            lines.push_back(Raw(cx - 50 * std::cos(a), 7 - 50 * std::sin(a), cx + 50 * std::cos(a), 7 + 50 * std::sin(a)));
        }
        for (int32_t k = 0; k < 40; ++k) lines.push_back(Raw(cx - 60, -40 + 2.0 * k, cx + 60, -39 + 2.0 * k));
        ExpectSameAsReference(lines, "star at " + std::to_string(cx));
    }
}

// A NaN coordinate that LineCross's min/max pass over still yields a result of 1.
TEST(CrossingSearch, FindsTheCrossingOfASegmentWithANaNCoordinate) {
    const Lines lines = {Raw(0, 0, 10, 10), Raw(3, 7, 4, 9), Raw(10, kNaN, 10, 10)};
    EventLog log;
    FindCrossings(lines.data(), 3, log);
    ASSERT_EQ(log.crossings, 1);
    EXPECT_EQ(log.events[1].first, -1);
    EXPECT_EQ(log.events[1].x, 10.0);
    EXPECT_EQ(log.events[1].y, 10.0);
    ExpectSameAsReference(lines, "NaN coordinate");
}

TEST(CrossingSearch, CurveRule) {
    struct Row {
        const char* what;
        TJwwEntLine a, b;
        bool emits;
    };
    const Row rows[] = {
        {"joint of one curve", Raw(0, 0, 10, 0, 3), Raw(10, 0, 10, 10, 3), false},
        {"joint within 1e-10", Raw(0, 0, 10, 0, 3), Raw(10 + 5e-11, 0, 10, 10, 3), false},
        {"same curve, interior crossing", Raw(0, 0, 10, 10, 3), Raw(0, 10, 10, 0, 3), true},
        {"same curve, end inside the other", Raw(0, 0, 10, 0, 3), Raw(5, 0, 5, 10, 3), false},
        {"different curves at a joint", Raw(0, 0, 10, 0, 3), Raw(10, 0, 10, 10, 4), true},
        {"free segments at a corner", Raw(0, 0, 10, 0), Raw(10, 0, 10, 10), true},
        {"curve number below 1", Raw(0, 0, 10, 0, -2), Raw(10, 0, 10, 10, -2), true},
    };
    for (const Row& row : rows) {
        double cx = 0, cy = 0;
        EXPECT_EQ(PairCrossing(row.a, row.b, cx, cy), row.emits) << row.what;
    }
}

// The search must not fall back to trying most pairs on any drawing, long parallel
// hatching included: the exact tests stay proportional to the segments. A drawing four
// times as large takes about four times the exact tests; one that tries most pairs
// takes about sixteen times. (bench/crossing_bench prints the figures per segment for
// large drawings.)
TEST(CrossingSearch, ExactTestsStayProportionalToTheSegments) {
    const int32_t sizes[] = {1500, 6000};
    for (const shapes::Shape& shape : shapes::AllShapes()) {
        int64_t candidates[2] = {}, calls[2] = {};
        for (int k = 0; k < 2; ++k) {
            const int32_t n = sizes[k];
            SCOPED_TRACE(testing::Message() << shape.name << ", " << n << " segments");
            const Lines lines = shape.make(5, n);
            EventLog log;
            CrossingStats stats;
            FindCrossings(lines.data(), n, log, &stats);
            EXPECT_LT(stats.candidates, 20LL * n);
            EXPECT_LT(stats.lineCrossCalls, 10LL * n);
            EXPECT_EQ(stats.pairsFound, log.crossings);
            EXPECT_EQ(stats.bruteForceSegments, 0);
            EXPECT_GT(log.crossings, n / 4);
            candidates[k] = stats.candidates;
            calls[k] = stats.lineCrossCalls;
        }
        EXPECT_LT(candidates[1], 8 * candidates[0]) << shape.name;
        EXPECT_LT(calls[1], 8 * calls[0]) << shape.name;
    }
}

// Piles that hand the search many candidate pairs without crossings (identical or
// collinear segments stacked in one cell), and many segments too far out for the grid:
// the answer is still the nested loop's, and the exact tests stay proportional to the
// segments instead of growing with their square.
TEST(CrossingSearch, StacksAndFarSegmentsStayProportional) {
    const int32_t n = 3000;
    struct Row {
        const char* what;
        std::function<TJwwEntLine(int32_t)> make;
    };
    const Row rows[] = {
        {"identical", [](int32_t) { return Raw(0, 0, 1000, 657); }},
        {"collinear, overlapping", [](int32_t i) { return Raw(i * 0.25, i * 0.1, 500 + i * 0.25, 200 + i * 0.1); }},
        {"vertical, one above the other", [](int32_t i) { return Raw(7, i * 0.5, 7, 100 + i * 0.5); }},
        {"far out, short", [](int32_t i) {
             const double x = 1e300 + (i % 60) * 1e296, y = 1e300 + (i / 60) * 1e296;
             return Raw(x, y, x + 1.5e296, y + 1.5e296 * ((i % 3) - 1));
         }},
    };
    for (const Row& row : rows) {
        Lines lines;
        for (int32_t i = 0; i < n; ++i) lines.push_back(row.make(i));
        // One segment across the pile, so that the answer is not empty.
        lines.push_back(Raw(lines[0].x1 + 1, lines[0].y2 + 50, lines[0].x2 - 1, lines[0].y1 - 50));
        EventLog log;
        CrossingStats stats;
        FindCrossings(lines.data(), n + 1, log, &stats);
        EXPECT_LT(stats.lineCrossCalls, 20LL * n) << row.what;
        ExpectSameAsReference(lines, row.what);
    }
}
