// A crossing visitor that keeps every event as bits, for tests that compare two runs of
// the search event by event.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "crossing/CrossingSearch.h"

namespace testsupport {

// FirstSegment as a marker followed by its index; a crossing as its two doubles' bits.
struct EventBits final : CrossingVisitor {
    std::vector<uint64_t> events;
    void FirstSegment(int32_t i) override {
        events.push_back(~0ull);
        events.push_back(static_cast<uint64_t>(i));
    }
    void Crossing(double cx, double cy) override {
        events.push_back(std::bit_cast<uint64_t>(cx));
        events.push_back(std::bit_cast<uint64_t>(cy));
    }
};

}  // namespace testsupport
