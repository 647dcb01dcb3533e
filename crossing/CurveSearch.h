// The curve pass of the run in curve mode: every pair of the document's segments,
// circles and arcs that involves a curve, its points in the order CurveReference.h
// documents. The run calls this one function, so that a faster search can take the
// literal loop's place here without the run changing; it must give the same points in
// the same order.
#pragma once

#include "crossing/CurveReference.h"

namespace curves {

// `lines` holds the segments the order's segment indices point into.
void FindCurveCrossings(const TJwwEntLine* lines, const CurveInput& in, CurvePointVisitor& v);

}  // namespace curves
