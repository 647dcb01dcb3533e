// The pairs the crossing search accepted, waiting in memory for the replay in the nested
// loop's order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "crossing/CrossingSearch.h"

namespace crossing {

class PairList {
public:
    explicit PairList(size_t limit) : limit_(limit) {}

    // Records pair (i, j), i < j; false, recording nothing, once the list holds `limit`
    // pairs. Far more pairs than segments means that many segments cross one another, and
    // then the literal loop, which keeps none, is both leaner and faster.
    bool Keep(uint32_t i, uint32_t j) {
        if (pairs_.size() >= limit_) return false;
        pairs_.push_back(static_cast<uint64_t>(i) << 32 | j);
        return true;
    }

    // Sends the events of the nested loop over `n` segments to v, trying each recorded
    // pair with PairCrossing (the curve rule is applied here); empties the list.
    void Replay(const TJwwEntLine* lines, uint32_t n, CrossingVisitor& v, CrossingStats& stats);

private:
    size_t limit_;
    std::vector<uint64_t> pairs_;
};

// Keeps every pair of the `n` segments whose LineCross result is 1 (the curve rule waits
// for the replay), on a grid of cells of `forcedCell` if above 0. False as soon as they
// outgrow `pairs`.
bool FindPairs(const TJwwEntLine* lines, uint32_t n, double forcedCell, PairList& pairs, CrossingStats& stats);

}  // namespace crossing
