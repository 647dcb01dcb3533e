// The crossing search's work shared out over threads: every chunk is done exactly once,
// a worker that says stop stops the others, an error in any worker (a shortage of memory
// among them) reaches the caller instead of ending the process, and the search gives the
// same events on any number of threads where its cells are too large to share scratch.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <vector>

#include "crossing/CrossingSearch.h"
#include "crossing/SearchThreads.h"
#include "support/EventBits.h"
#include "support/Shapes.h"

namespace {

using Log = testsupport::EventBits;

}  // namespace

TEST(SearchThreads, EveryChunkOnceOnAnyNumberOfThreads) {
    struct Row {
        unsigned threads;
        size_t total, chunk;
    };
    const Row rows[] = {{1, 1000, 7}, {2, 1000, 7}, {7, 1000, 1}, {7, 3, 5}, {3, 0, 4}, {2, 10, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.threads << " threads, " << row.total << " items by " << row.chunk);
        std::vector<std::atomic<int>> seen(row.total);
        std::atomic<unsigned> workerAbove{0};
        const bool done = crossing::RunChunks(row.threads, row.total, row.chunk, [&](unsigned w, size_t b, size_t e) {
            if (w >= row.threads) ++workerAbove;
            for (size_t k = b; k < e; ++k) ++seen[k];
            return true;
        });
        EXPECT_TRUE(done);
        EXPECT_EQ(workerAbove.load(), 0u);
        for (size_t k = 0; k < row.total; ++k) ASSERT_EQ(seen[k].load(), 1) << "item " << k;
    }
}

TEST(SearchThreads, AStopEndsTheRunAndIsReported) {
    std::atomic<size_t> chunks{0};
    const bool done = crossing::RunChunks(4, 100000, 1, [&](unsigned, size_t b, size_t) {
        ++chunks;
        return b != 10;
    });
    EXPECT_FALSE(done);
    // Each worker finishes at most the chunk it has; none goes on to the end.
    EXPECT_LT(chunks.load(), 1000u);
}

TEST(SearchThreads, AnErrorInAnyWorkerReachesTheCaller) {
    for (unsigned threads : {1u, 2u, 5u}) {
        SCOPED_TRACE(threads);
        // Whichever worker takes chunk 37 fails; the others stop after their chunk.
        std::atomic<size_t> after{0};
        EXPECT_THROW(crossing::RunChunks(threads, 100000, 1,
                                         [&](unsigned, size_t b, size_t) {
                                             if (b == 37) throw std::bad_alloc();
                                             if (b > 37) ++after;
                                             return true;
                                         }),
                     std::bad_alloc);
        EXPECT_LT(after.load(), 1000u);
    }
}

// Long hatching puts tens of thousands of segments in a cell: such cells are searched
// one at a time with a scratch that the workers share. Same events as on one thread.
TEST(SearchThreads, LargeCellsGiveTheSameEventsOnAnyNumberOfThreads) {
    for (const auto& shape : shapes::AllShapes()) {
        if (shape.name != "hatch-0deg" && shape.name != "hatch-45deg") continue;
        SCOPED_TRACE(shape.name);
        const int32_t n = 140000;
        const std::vector<TJwwEntLine> segs = shape.make(3, n);
        Log one;
        CrossingStats stats;
        FindCrossingsOnThreads(segs.data(), n, one, 0, 1, &stats);
        ASSERT_GT(one.events.size(), static_cast<size_t>(2 * n));
        ASSERT_GT(stats.registrations / (stats.columns * stats.rows), 16384) << "cells too small to share scratch";
        for (unsigned threads : {2u, 7u}) {
            Log many;
            CrossingStats manyStats;
            FindCrossingsOnThreads(segs.data(), n, many, 0, threads, &manyStats);
            EXPECT_TRUE(one.events == many.events) << threads << " threads";
            EXPECT_EQ(manyStats.candidates, stats.candidates) << threads << " threads";
            EXPECT_EQ(manyStats.lineCrossCalls, stats.lineCrossCalls) << threads << " threads";
        }
    }
}
