// The grid of the curve search: which entities take part and how (gridded or paired
// with everything), the frame and its cell size, and the cells each entity is
// registered in. Why these cells are enough is argued at the top of CurveSearch.cpp;
// the margins used here are the ones named there. Internal to the crossing folder.
#pragma once

#include <cstdint>
#include <vector>

#include "crossing/CurveReference.h"
#include "crossing/Grid.h"

namespace curves::detail {

// The part an entry of the combined list plays in the search.
enum class Role : uint8_t {
    kNone,      // crosses nothing: an invalid curve, a dimension or unusable segment
    kSegment,   // a segment registered along its band (when it meets the extent)
    kBigSeg,    // a segment far larger than every curve: paired with every gridded curve
    kCurve,     // a valid curve
};

struct CurveGridPlan {
    std::vector<Role> role;          // per position of the combined list
    std::vector<uint8_t> ringAll;    // per position: a curve paired with every segment
    std::vector<uint8_t> discAll;    // per position: a curve paired with every curve
    std::vector<crossing::Box> box;  // per position: where its points can lie
    crossing::Box extent{0, 0, 0, 0};  // the union of the gridded curves' boxes
    crossing::GridFrame frame;
    double sref = 0;                 // the largest size of any gridded pair
    double ringPad = 0;              // distance of a point from a circle's ring (flatness 1)
    double linePad = 0;              // distance of a point from its segment's line
    double segSlack = 0;             // widening of a segment's box
    bool any = false;                // some valid curve exists
};

// Decides the roles, the frame and the fallbacks for `in`; a forced cell size > 0
// replaces the first guess.
CurveGridPlan PlanCurveGrid(const TJwwEntLine* lines, const CurveInput& in, double forcedCell = 0);

// The per-cell lists: ring holds the positions of gridded segments and of curves along
// their rings; disc holds the curves' enclosing discs, with each disc's cell rectangle.
struct CurveCells {
    crossing::CellLists ring, disc;
    std::vector<int64_t> rect;  // per position: ix0, iy0 of the disc's cell rectangle
};

// False when the registrations do not fit the lists (the caller then runs the loop).
bool BuildCurveCells(const TJwwEntLine* lines, const CurveInput& in, const CurveGridPlan& plan, CurveCells& cells);

}  // namespace curves::detail
