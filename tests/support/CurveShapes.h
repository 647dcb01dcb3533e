// A host-like drawing with curves for the curve mode's benchmark and tests: a building
// plan whose doors swing on quarter arcs and whose walls meet at round columns, with
// filleted room corners and free-standing columns, about a third of the entities
// circles and arcs. Deterministic for a seed (the shapes' Rng), coordinates at the
// host's 15 significant digits.
#pragma once

#include <cstdint>
#include <vector>

#include "exchange/JwwGaibu.h"

namespace shapes {

struct CurveDrawing {
    enum class Kind : uint8_t { kSegment, kCircle, kArc };
    struct Item {
        Kind kind;
        int32_t index;  // into the array of its kind
    };
    std::vector<TJwwEntLine> segments;
    std::vector<TJwwEntCircle> circles;
    std::vector<TJwwEntArc> arcs;
    std::vector<Item> order;  // every entity once, in the order the host would write them
};

// Exactly `count` entities (count >= 0). Rooms on a grid of 3 to 6 m, walls 150 wide as
// pairs of faces; a door (900 wide, two jambs) in half of the walls, drawn with its leaf
// open at 90 degrees and its swing, a quarter arc hinged at a jamb with the door's width
// as radius; a column of radius 250 on most wall junctions, crossing the faces that meet
// there; then, while fewer than a third of the entities are curves, fillets of radius
// 300 in the room's corners, tangent to both faces, and a free-standing column in the room.
CurveDrawing CurvePlan(uint64_t seed, int32_t count);

}  // namespace shapes
