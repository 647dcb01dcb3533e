// The literal reference of the curve crossings: every pair of the combined list of
// segments and curves that involves a curve, in one fixed order, each pair through the
// pair tests of CurveGeometry.h. It only reports points; keeping them distinct (1e-10
// against every point before, the segment run's included) is the caller's.
//
// The order: the entities in the document's entity order (segments, circles and arcs
// interleaved as the host wrote them); the pairs (i, j) with i < j in that list, i
// outer, j inner, segment-segment pairs left out (they are the segment run's); within
// a pair the points in increasing x, equal x by increasing y.
#pragma once

#include <cstdint>
#include <vector>

#include "crossing/CurveGeometry.h"
#include "exchange/JwwGaibu.h"

namespace curves {

// One entity of the combined list: a segment (index into the segment array) or a curve
// (index into the curve array).
struct CurveListItem {
    bool curve = false;
    int32_t index = 0;
};

struct CurveInput {
    std::vector<Curve> curves;
    std::vector<CurveListItem> order;
};

// The document's segments, circles and arcs in its entity order, the circles and arcs
// built into curves (texts, points, solids, blocks and dimensions take no part).
CurveInput CurveInputFromDocument(const TJGdata& doc);

struct CurvePointVisitor {
    virtual ~CurvePointVisitor() = default;
    virtual void Crossing(double x, double y) = 0;
};

// The literal loop over every pair of `in.order` that involves a curve. `lines` holds
// the segments the order's segment indices point into.
void FindCurveCrossingsReference(const TJwwEntLine* lines, const CurveInput& in, CurvePointVisitor& v);

}  // namespace curves
