// PointSet against the plain rule of AddPoint: a point is new when SamePoint is false
// against every point recorded before it (points found equal are not recorded).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "crossing/PointSet.h"
#include "support/Shapes.h"
#include "util/MyFunc.h"

namespace {

using shapes::Rng;

struct P {
    double x, y;
};

// The literal rule, one comparison per recorded point.
std::vector<bool> LinearAnswers(const std::vector<P>& pts) {
    std::vector<P> kept;
    std::vector<bool> out;
    for (const P& p : pts) {
        bool seen = false;
        for (const P& k : kept)
            if (MyFunc::SamePoint(p.x, p.y, k.x, k.y)) {
                seen = true;
                break;
            }
        out.push_back(!seen);
        if (!seen) kept.push_back(p);
    }
    return out;
}

void ExpectSameAnswers(const std::vector<P>& pts, const std::string& what) {
    const std::vector<bool> expected = LinearAnswers(pts);
    PointSet set;
    size_t news = 0;
    for (size_t k = 0; k < pts.size(); ++k) {
        const bool got = set.Insert(pts[k].x, pts[k].y);
        if (got != expected[k]) {
            ADD_FAILURE() << what << ": point " << k << " (" << pts[k].x << ", " << pts[k].y << ") answered " << got;
            return;
        }
        news += got;
    }
    EXPECT_EQ(set.Size(), news) << what;

    // The sorted pass over the same points must decide every point the same way.
    T1pList list;
    list.resize(pts.size());
    for (size_t k = 0; k < pts.size(); ++k) list[k] = T1pField{pts[k].x, pts[k].y, 0};
    std::vector<uint8_t> keep;
    PointSet::KeepFirstDistinct(list, pts.size(), keep);
    ASSERT_EQ(keep.size(), pts.size()) << what;
    for (size_t k = 0; k < pts.size(); ++k) {
        if ((keep[k] != 0) != expected[k]) {
            ADD_FAILURE() << what << ": sorted pass, point " << k << " (" << pts[k].x << ", " << pts[k].y
                          << ") answered " << int{keep[k]};
            return;
        }
    }
}

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(PointSet, FixedCases) {
    struct Row {
        const char* what;
        std::vector<P> pts;
        std::vector<bool> news;
    };
    const double big = 0x1p32, bigger = 0x1p33;
    const Row rows[] = {
        {"exactly 1e-10 apart is the same", {{0, 1}, {1e-10, 1}}, {true, false}},
        {"1 + 1e-10 rounds to more than 1e-10 from 1", {{1, 1}, {1 + 1e-10, 1}}, {true, true}},
        {"1e-9 apart is new", {{1, 1}, {1 + 1e-9, 1}}, {true, true}},
        {"close on one axis only", {{5, 5}, {5 + 5e-11, 5 + 2e-10}}, {true, true}},
        {"chain 0.6e-10 apart: not transitive",
         {{0, 0}, {0.6e-10, 0}, {1.2e-10, 0}, {1.8e-10, 0}},
         {true, false, true, false}},
        {"negative zero", {{0.0, -0.0}, {-0.0, 0.0}}, {true, false}},
        {"across a cell edge", {{0x1p-28 - 4e-11, 3}, {0x1p-28 + 4e-11, 3}}, {true, false}},
        {"around 2^32", {{big, 1}, {std::nextafter(big, 0), 1}, {big, 1}}, {true, true, false}},
        {"around 2^33", {{bigger, -1}, {std::nextafter(bigger, 0), -1}, {bigger, -1}}, {true, true, false}},
        {"huge", {{1e300, -1e300}, {1e300, -1e300}, {std::nextafter(1e300, 0.0), -1e300}}, {true, false, true}},
        {"not finite: always new", {{kNaN, 0}, {kNaN, 0}, {kInf, 1}, {kInf, 1}, {0, -kInf}}, {true, true, true, true, true}},
        {"a NaN point shadows nothing", {{kNaN, 2}, {2, 2}, {2, 2}}, {true, true, false}},
    };
    for (const Row& row : rows) {
        PointSet set;
        for (size_t k = 0; k < row.pts.size(); ++k)
            EXPECT_EQ(set.Insert(row.pts[k].x, row.pts[k].y), row.news[k]) << row.what << ", point " << k;
        ExpectSameAnswers(row.pts, row.what);
    }
}

// Clusters of points jittered around a few centres, at magnitudes where 1e-10 is many
// units in the last place, about one, and less than one.
TEST(PointSet, MatchesTheLinearRuleOnClusters) {
    const double magnitudes[] = {0, 1, 1e3, 1e5, 5e5, 2e6, 1e7, 4.2e9, 1e12};
    const double jitters[] = {3e-11, 6e-11, 1e-10, 2e-10, 1e-9};
    for (double mag : magnitudes) {
        for (double jit : jitters) {
            Rng r(static_cast<uint64_t>(mag) + static_cast<uint64_t>(jit * 1e12));
            std::vector<P> pts;
            std::vector<P> centres;
            for (int c = 0; c < 20; ++c) centres.push_back({mag * r.Range(-1, 1), mag * r.Range(-1, 1)});
            for (int k = 0; k < 1500; ++k) {
                const P& c = centres[static_cast<size_t>(r.Int(0, 19))];
                double x = c.x + r.Range(-jit, jit), y = c.y + r.Range(-jit, jit);
                if (r.Chance(0.2)) x = std::nextafter(c.x, r.Chance(0.5) ? kInf : -kInf);
                pts.push_back({x, y});
            }
            ExpectSameAnswers(pts, "magnitude " + std::to_string(mag) + ", jitter " + std::to_string(jit));
        }
    }
}

// A chain along a line, each point 0.6e-10 after the previous one: every second point
// is refused, and the refused ones never shadow later points.
TEST(PointSet, ChainsAreNotTransitive) {
    for (double origin : {0.0, -7.25, 1234.5}) {
        std::vector<P> pts;
        for (int k = 0; k < 400; ++k) pts.push_back({origin + k * 0.6e-10, origin - k * 0.6e-10});
        ExpectSameAnswers(pts, "chain from " + std::to_string(origin));
        PointSet set;
        int news = 0;
        for (const P& p : pts) news += set.Insert(p.x, p.y);
        EXPECT_GT(news, 150) << origin;
        EXPECT_LT(news, 250) << origin;
    }
}

// Many distinct points (the table grows several times) and then every one again,
// shifted by less than the tolerance: all refused.
TEST(PointSet, GrowsAndStillFindsEveryPoint) {
    Rng r(99);
    std::vector<P> pts;
    for (int k = 0; k < 200000; ++k) pts.push_back({r.Range(-1e4, 1e4), r.Range(-1e4, 1e4)});
    PointSet set;
    for (const P& p : pts) ASSERT_TRUE(set.Insert(p.x, p.y));
    for (const P& p : pts) ASSERT_FALSE(set.Insert(p.x + 4e-11, p.y - 4e-11));
    EXPECT_EQ(set.Size(), pts.size());
    set.Clear();
    EXPECT_EQ(set.Size(), 0u);
    EXPECT_TRUE(set.Insert(pts[0].x, pts[0].y));
}

// The sorted pass where its shortcuts could go wrong: points whose windows reach into a
// neighbouring cell (cells are 2^-28 wide), clusters split by a cell edge, chains that
// cross several cells, one crowded cell decided through the table, and duplicates that
// arrive long after the first of their cell. Each case mixes a cluster into a spread of
// lone points, and every point is checked against the literal rule.
TEST(PointSet, SortedPassMatchesTheLinearRule) {
    const double cell = 0x1p-28;
    struct Case {
        const char* what;
        double x0, y0;        // where the cluster sits
        double step;          // spacing of its points along the diagonal, or of its jitter
        int count;            // points in the cluster
        bool jitter;          // random offsets within +-step instead of a chain
    };
    const Case cases[] = {
        {"chain 0.6e-10 across a cell edge", 3 * cell - 5e-10, 7 * cell - 5e-10, 0.6e-10, 40, false},
        {"chain 1e-10 (on the edge of the rule) across cells", -cell - 2e-9, 2 * cell - 2e-9, 1e-10, 80, false},
        {"jitter 1e-10 around a cell corner", 5 * cell, -3 * cell, 1e-10, 300, true},
        {"jitter 5e-11 around a cell corner far out", 1e6 + 0x1p-8, -2e5, 5e-11, 300, true},
        {"jitter 1e-9 inside one crowded cell", 11.5 * cell, 4.5 * cell, 1e-9, 500, true},
        {"exact repeats in one cell", 1234.25, 77.5, 0, 200, true},
        {"jitter near 2^32, one cell per axis", 0x1p32 - 1, 0x1p32, 1e-6, 200, true},
    };
    for (const Case& c : cases) {
        Rng r(static_cast<uint64_t>(c.count) * 7919u + static_cast<uint64_t>(std::fabs(c.x0)));
        std::vector<P> cluster;
        for (int k = 0; k < c.count; ++k) {
            if (c.jitter)
                cluster.push_back({c.x0 + r.Range(-c.step, c.step), c.y0 + r.Range(-c.step, c.step)});
            else
                cluster.push_back({c.x0 + k * c.step, c.y0 + k * c.step});
        }
        // Some cluster points repeated exactly or shifted by 1e-10 on one axis, late.
        for (int k = 0; k < c.count / 4; ++k) {
            const P& p = cluster[static_cast<size_t>(r.Int(0, c.count - 1))];
            cluster.push_back(r.Chance(0.5) ? p : P{p.x + 1e-10, p.y});
        }
        // Shuffled into lone points: the order found is not the order of the cells.
        std::vector<P> pts;
        size_t next = 0;
        while (next < cluster.size()) {
            if (r.Chance(0.5)) pts.push_back(cluster[next++]);
            else pts.push_back({r.Range(-1e3, 1e3), r.Range(-1e3, 1e3)});
        }
        ExpectSameAnswers(pts, c.what);
    }
}

// Nothing to decide, and points that are not finite: kept, and they shadow nothing.
TEST(PointSet, SortedPassOnEmptyAndNotFinite) {
    T1pList none;
    std::vector<uint8_t> keep{1, 1};
    PointSet::KeepFirstDistinct(none, 0, keep);
    EXPECT_TRUE(keep.empty());
    ExpectSameAnswers({{kNaN, 1}, {1, 1}, {kInf, kInf}, {1, 1}, {kNaN, 1}}, "not finite");
}
