// The search run on a second thread: the visitor must see exactly the events of the
// search on the calling thread, in the same order, however many batches they fill; and
// a visitor that fails ends the run with its error instead of hanging it.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

#include "crossing/CrossingSearch.h"
#include "support/EventBits.h"
#include "support/Shapes.h"

namespace {

using Log = testsupport::EventBits;

struct FailsAfter final : CrossingVisitor {
    int64_t left;
    explicit FailsAfter(int64_t n) : left(n) {}
    void FirstSegment(int32_t) override { Step(); }
    void Crossing(double, double) override { Step(); }
    void Step() {
        if (--left == 0) throw std::runtime_error("visitor failed");
    }
};

}  // namespace

TEST(CrossingOverlap, SameEventsInTheSameOrderAsTheSearch) {
    // Sizes from a single batch to many more batches than may wait at once.
    for (const auto& shape : shapes::AllShapes()) {
        for (int32_t n : {2, 3000, 30000}) {
            SCOPED_TRACE(shape.name + " " + std::to_string(n));
            const std::vector<TJwwEntLine> segs = shape.make(99, n);
            Log direct, overlapped;
            FindCrossings(segs.data(), n, direct);
            FindCrossingsOverlapped(segs.data(), n, overlapped);
            ASSERT_GT(direct.events.size(), 0u);
            EXPECT_TRUE(direct.events == overlapped.events);
        }
    }
}

TEST(CrossingOverlap, AFailingVisitorEndsTheRunWithItsError) {
    const std::vector<TJwwEntLine> segs = shapes::HorizontalHatch(5, 30000);
    const auto n = static_cast<int32_t>(segs.size());
    Log all;
    FindCrossings(segs.data(), n, all);
    const auto events = static_cast<int64_t>(all.events.size() / 2);
    ASSERT_GT(events, 9 * 8192);  // more batches than may wait at once
    // At the first event, while batches wait, and at the very last one.
    for (int64_t failAt : {int64_t{1}, int64_t{9000}, events}) {
        SCOPED_TRACE(failAt);
        FailsAfter v(failAt);
        EXPECT_THROW(FindCrossingsOverlapped(segs.data(), n, v), std::runtime_error);
    }
}
