// The literal pair loop of the curve crossings, the reference the fast search must
// match; the order is described in CurveReference.h.
#include "crossing/CurveReference.h"

namespace curves {

// Builds the combined list in one pass; a curve item's index is the position its curve takes in
// in.curves, so the two vectors grow in step.
CurveInput CurveInputFromDocument(const TJGdata& doc) {
    CurveInput in;
    // A negative EntN counts as no entities, and the loop also stops at the end of EntNo.
    const size_t count = doc.EntN > 0 ? static_cast<size_t>(doc.EntN) : 0;
    for (size_t k = 0; k < count && k < doc.EntNo.size(); ++k) {
        const TJwwEntNo& e = doc.EntNo[k];
        // Entries of another kind, or whose number lies outside its array, are dropped without
        // leaving a gap.
        if (e.yn == 1 && e.no >= 0 && e.no < doc.EntLineN) {
            in.order.push_back({false, e.no});
        } else if (e.yn == 2 && e.no >= 0 && e.no < doc.EntCircN) {
            // The index is taken before push_back, so it equals the new curve's position.
            in.order.push_back({true, static_cast<int32_t>(in.curves.size())});
            in.curves.push_back(CurveFromCircle(doc.EntCirc[static_cast<size_t>(e.no)]));
        } else if (e.yn == 3 && e.no >= 0 && e.no < doc.EntArcN) {
            in.order.push_back({true, static_cast<int32_t>(in.curves.size())});
            in.curves.push_back(CurveFromArc(doc.EntArc[static_cast<size_t>(e.no)]));
        }
    }
    return in;
}

void FindCurveCrossingsReference(const TJwwEntLine* lines, const CurveInput& in, CurvePointVisitor& v) {
    const size_t n = in.order.size();
    // A curve item's index is a position in in.curves, never negative.
    const auto curve = [&](const CurveListItem& it) -> const Curve& {
        return in.curves[static_cast<size_t>(it.index)];
    };
    for (size_t i = 0; i < n; ++i) {
        const CurveListItem& a = in.order[i];
        // Starting j past i tries each unordered pair once, i outer and j inner.
        for (size_t j = i + 1; j < n; ++j) {
            const CurveListItem& b = in.order[j];
            if (!a.curve && !b.curve) continue;
            CurvePoints p;
            if (a.curve && b.curve) {
                p = CurveCurveCrossings(curve(a), curve(b));
            } else if (a.curve) {
                p = SegmentCurveCrossings(lines[b.index], curve(a));
            } else {
                p = SegmentCurveCrossings(lines[a.index], curve(b));
            }
            for (int32_t k = 0; k < p.n; ++k) v.Crossing(p.x[k], p.y[k]);
        }
    }
}

}  // namespace curves
