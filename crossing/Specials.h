// The segments the grid does not hold (non-finite, huge, at the edge of LineCross's
// snapping, or badly conditioned), each tried against every segment it can meet.
#pragma once

#include <cstdint>
#include <vector>

#include "crossing/Bounds.h"
#include "crossing/CrossingSearch.h"
#include "crossing/PairList.h"

namespace crossing {

// Keeps every pair with a special segment whose LineCross result is 1 (`special` in
// index order, marked kSpecial in c.cls). False when `pairs` is full.
bool PairSpecials(const TJwwEntLine* lines, const Classification& c, const std::vector<uint32_t>& special,
                  PairList& pairs, CrossingStats& stats);

}  // namespace crossing
