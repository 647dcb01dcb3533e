// The pair list that the crossing search fills for its replay: when it is full, the
// grid's cell search and the special segments' search stop at once and say so (the
// search then runs the nested loop), on one thread or several; below the limit they
// keep every crossing pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "crossing/PairList.h"
#include "crossing/SpareChunks.h"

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
        // The cells shared out over several threads: the same pairs, and a full list
        // stops every worker (each may keep up to the limit before it sees the others').
        for (unsigned threads : {1u, 2u, 7u}) {
            SCOPED_TRACE(testing::Message() << row.what << ", " << threads << " thread(s)");
            const uint32_t n = static_cast<uint32_t>(row.lines.size());

            // Room for every pair: all are kept, and the replay gives each one's crossing.
            CrossingStats all;
            crossing::PairList roomy(size_t{1} << 24);
            ASSERT_TRUE(crossing::FindPairs(row.lines.data(), n, 0, roomy, all, threads));
            EXPECT_EQ(all.bruteForceSegments, row.special ? static_cast<int32_t>(n) : 0);
            Count count;
            roomy.Replay(row.lines.data(), n, count, all);
            EXPECT_GT(count.crossings, 100000);

            // Room for 100: the search stops within a few tries of the refused pair.
            CrossingStats few;
            crossing::PairList tight(100);
            EXPECT_FALSE(crossing::FindPairs(row.lines.data(), n, 0, tight, few, threads));
            EXPECT_LT(few.lineCrossCalls, 800 * static_cast<int64_t>(threads));
        }
    }
}

// Pairs spread over many cells, so that every worker keeps some: the limit holds for all
// workers together, exactly at its edge (as many pairs as the limit fit, one more does
// not), however many threads share the cells.
TEST(CrossingPairs, TheLimitCountsEveryWorkersPairs) {
    Lines lines;
    const int32_t side = 90;  // side * side small crosses, one crossing each
    for (int32_t gx = 0; gx < side; ++gx)
        for (int32_t gy = 0; gy < side; ++gy) {
            TJwwEntLine a, b;
            a.x1 = gx * 10.0, a.y1 = gy * 10.0, a.x2 = gx * 10.0 + 4, a.y2 = gy * 10.0 + 4;
            b.x1 = gx * 10.0, b.y1 = gy * 10.0 + 4, b.x2 = gx * 10.0 + 4, b.y2 = gy * 10.0;
            lines.push_back(a);
            lines.push_back(b);
        }
    const auto n = static_cast<uint32_t>(lines.size());
    const size_t pairs = static_cast<size_t>(side) * side;
    for (unsigned threads : {1u, 2u, 7u}) {
        SCOPED_TRACE(testing::Message() << threads << " thread(s)");
        CrossingStats stats;
        crossing::PairList exact(pairs);
        ASSERT_TRUE(crossing::FindPairs(lines.data(), n, 0, exact, stats, threads));
        EXPECT_GT(stats.columns * stats.rows, 1000);  // the crosses lie in many cells
        EXPECT_EQ(exact.Size(), pairs);
        Count count;
        exact.Replay(lines.data(), n, count, stats);
        EXPECT_EQ(count.crossings, static_cast<int64_t>(pairs));

        crossing::PairList oneShort(pairs - 1);
        EXPECT_FALSE(crossing::FindPairs(lines.data(), n, 0, oneShort, stats, threads));
    }
}

// The replay gives the nested loop's events whatever order the pairs were kept in and
// however many lists they came from: pairs kept in shuffled order over three lists (each
// with a part-filled last chunk), enough segments that a bucket holds several first
// segments and enough pairs that buckets straddle chunks. The list is empty afterwards.
TEST(CrossingPairs, TheReplayFollowsTheNestedLoop) {
    struct Events final : CrossingVisitor {
        std::vector<std::pair<double, double>> seen;  // (-1, i) for a first segment i
        void FirstSegment(int32_t i) override { seen.emplace_back(-1.0, i); }
        void Crossing(double x, double y) override { seen.emplace_back(x, y); }
    };
    const int32_t n = 150001;
    const Lines lines = Star(0, 0, 100, n);
    std::mt19937_64 random(21);
    std::set<std::pair<uint32_t, uint32_t>> chosen;
    while (chosen.size() < 200000) {
        auto i = static_cast<uint32_t>(random() % n), j = static_cast<uint32_t>(random() % n);
        if (i == j) continue;
        if (i > j) std::swap(i, j);
        // Many pairs of the first and last segments, so that their buckets are crowded.
        if (chosen.size() % 4 == 0) i %= 40;
        if (i < j) chosen.emplace(i, j);
    }
    std::vector<std::pair<uint32_t, uint32_t>> order(chosen.begin(), chosen.end());
    std::shuffle(order.begin(), order.end(), random);

    const size_t limit = size_t{1} << 24;
    crossing::PairList lists[3] = {crossing::PairList(limit), crossing::PairList(limit), crossing::PairList(limit)};
    for (size_t k = 0; k < order.size(); ++k) ASSERT_TRUE(lists[k % 5 % 3].Keep(order[k].first, order[k].second));
    ASSERT_TRUE(lists[0].Absorb(std::move(lists[1])));
    ASSERT_TRUE(lists[0].Absorb(std::move(lists[2])));
    EXPECT_EQ(lists[0].Size(), chosen.size());

    Events expected, got;
    auto pair = chosen.begin();
    for (int32_t i = 0; i + 1 < n; ++i) {
        expected.FirstSegment(i);
        for (; pair != chosen.end() && pair->first == static_cast<uint32_t>(i); ++pair) {
            double cx = 0, cy = 0;
            if (PairCrossing(lines[pair->first], lines[pair->second], cx, cy)) expected.Crossing(cx, cy);
        }
    }
    CrossingStats stats;
    lists[0].Replay(lines.data(), n, got, stats);
    EXPECT_GT(stats.pairsFound, 100000);
    EXPECT_EQ(got.seen.size(), expected.seen.size());
    EXPECT_TRUE(got.seen == expected.seen);

    EXPECT_EQ(lists[0].Size(), 0u);
    Events again;
    lists[0].Replay(lines.data(), n, again, stats);
    EXPECT_EQ(again.seen.size(), static_cast<size_t>(n - 1));  // first segments only
}

// The pair list takes its chunks from the spares and gives each back once the replay has
// passed it, for the run's next step; spares beyond the limit, and all of them at the
// end of a run, are freed.
TEST(CrossingPairs, ChunksComeFromTheSparesAndGoBack) {
    spare::ReleaseAll();
    std::set<const char*> ours;
    {
        std::unique_ptr<char[]> a = spare::Take(), b = spare::Take();
        ours = {a.get(), b.get()};
        spare::Give(std::move(a));
        spare::Give(std::move(b));
    }
    const Lines lines = Star(0, 0, 100, 1000);
    crossing::PairList list(size_t{1} << 24);
    size_t kept = 0;
    for (uint32_t i = 0; i < 1000 && kept < 150000; ++i)  // two chunks' worth of pairs
        for (uint32_t j = i + 1; j < 1000 && kept < 150000; ++j, ++kept) ASSERT_TRUE(list.Keep(i, j));
    {
        std::unique_ptr<char[]> other = spare::Take();  // the list holds both spares
        EXPECT_EQ(ours.count(other.get()), 0u);
    }
    Count count;
    CrossingStats stats;
    list.Replay(lines.data(), 1000, count, stats);
    std::set<const char*> back;
    std::vector<std::unique_ptr<char[]>> taken;
    for (int k = 0; k < 2; ++k) {
        taken.push_back(spare::Take());
        back.insert(taken.back().get());
    }
    EXPECT_EQ(back, ours);

    for (size_t k = 0; k < spare::kMaxHeld + 3; ++k) taken.push_back(spare::Take());
    for (std::unique_ptr<char[]>& c : taken) spare::Give(std::move(c));  // the last few are freed
    spare::ReleaseAll();  // and the rest here (the sanitizer build checks that none leaks)
}
