// The pair list that the crossing search fills for its replay: when it is full, the
// grid's cell search and the special segments' search stop at once and say so (the
// search then runs the nested loop); below the limit they keep every crossing pair.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "crossing/PairList.h"

namespace {

using Lines = std::vector<TJwwEntLine>;

// n segments of half-length r through (cx, cy), at angles spread over three radians:
// every pair crosses near the centre.
Lines Star(double cx, double cy, double r, int32_t n) {
    Lines out(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const double a = 3.0 * i / n;
        TJwwEntLine& s = out[static_cast<size_t>(i)];
        s.x1 = cx - r * std::cos(a);
        s.y1 = cy - r * std::sin(a);
        s.x2 = cx + r * std::cos(a);
        s.y2 = cy + r * std::sin(a);
    }
    return out;
}

struct Count final : CrossingVisitor {
    int64_t crossings = 0;
    void FirstSegment(int32_t) override {}
    void Crossing(double, double) override { ++crossings; }
};

}  // namespace

TEST(CrossingPairs, AFullListStopsTheSearchAtOnce) {
    struct Row {
        const char* what;
        Lines lines;
        bool special;  // beyond the grid's coordinates: the specials' search
    };
    const Row rows[] = {
        {"in the grid", Star(0, 0, 100, 600), false},
        {"special segments", Star(1e151, -1e151, 1e140, 600), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const uint32_t n = static_cast<uint32_t>(row.lines.size());

        // Room for every pair: all are kept, and the replay gives each one's crossing.
        CrossingStats all;
        crossing::PairList roomy(size_t{1} << 24);
        ASSERT_TRUE(crossing::FindPairs(row.lines.data(), n, 0, roomy, all));
        EXPECT_EQ(all.bruteForceSegments, row.special ? static_cast<int32_t>(n) : 0);
        Count count;
        roomy.Replay(row.lines.data(), n, count, all);
        EXPECT_GT(count.crossings, 100000);

        // Room for 100: the search stops within a few tries of the refused pair.
        CrossingStats few;
        crossing::PairList tight(100);
        EXPECT_FALSE(crossing::FindPairs(row.lines.data(), n, 0, tight, few));
        EXPECT_LT(few.lineCrossCalls, 800);
    }
}
