// The curve pass of the run in curve mode: every pair of the document's segments,
// circles and arcs that involves a curve, its points in the order CurveReference.h
// documents: exactly the literal loop's points in its order, found through a grid
// (CurveSearch.cpp argues why no pair is missed).
#pragma once

#include "crossing/CurveReference.h"

namespace curves {

// `lines` holds the segments the order's segment indices point into.
void FindCurveCrossings(const TJwwEntLine* lines, const CurveInput& in, CurvePointVisitor& v);

// The same search starting from a given cell size (above the bounds it keeps), so that
// tests can put curves on cell edges and try many cell sizes on one drawing.
void FindCurveCrossingsWithCellSize(const TJwwEntLine* lines, const CurveInput& in, CurvePointVisitor& v,
                                    double cell);

}  // namespace curves
