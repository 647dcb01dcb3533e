#include "crossing/CurveSearch.h"

namespace curves {

// For now the literal pair loop itself: curve drawings are small beside the segment
// drawings the grid search was built for.
void FindCurveCrossings(const TJwwEntLine* lines, const CurveInput& in, CurvePointVisitor& v) {
    FindCurveCrossingsReference(lines, in, v);
}

}  // namespace curves
