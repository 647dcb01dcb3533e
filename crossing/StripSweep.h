// The sorted sweep inside one cell of the crossing search: each segment's band extended
// over the whole column (or row) is a strip, and the sweep reports the pairs of strips
// that can share a point, without visiting parallel strips that stay apart (long
// hatching costs n log n, not n^2).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "crossing/Bounds.h"
#include "crossing/NaturalSort.h"

namespace crossing {

// A band extended over a whole column (or row): the interval [a0, b0] at one edge and
// [a1, b1] at the other. `both` marks a segment that has both descriptions.
struct Strip {
    double a0, b0, a1, b1;
    uint32_t seg;
    uint32_t both;
};

// Whether two strips over [e0, e1] can share a point whose coordinate along that axis
// lies in [from, to] (where both boxes are): the strips' bounds are linear, so it is
// enough to compare them at the two ends of that stretch (with room for the rounding
// of the interpolation). Extended strips of short segments cross far more often than
// the segments do; this keeps those pairs away from the exact test.
inline bool MeetWithin(const Strip& p, const Strip& q, double e0, double e1, double from, double to) {
    const double a = std::max(from, e0), b = std::min(to, e1);
    if (!(a <= b) || !(e1 > e0)) return true;
    const double ta = (a - e0) / (e1 - e0), tb = (b - e0) / (e1 - e0);
    const double slack = 8 * kU *
                         (std::fabs(p.a0) + std::fabs(p.b0) + std::fabs(p.a1) + std::fabs(p.b1) + std::fabs(q.a0) +
                          std::fabs(q.b0) + std::fabs(q.a1) + std::fabs(q.b1));
    const auto at = [](double v0, double v1, double t) { return v0 + (v1 - v0) * t; };
    const bool pBelow = at(p.b0, p.b1, ta) + slack < at(q.a0, q.a1, ta) && at(p.b0, p.b1, tb) + slack < at(q.a0, q.a1, tb);
    const bool qBelow = at(q.b0, q.b1, ta) + slack < at(p.a0, p.a1, ta) && at(q.b0, q.b1, tb) + slack < at(p.a0, p.a1, tb);
    return !pBelow && !qBelow;
}

// The sweep with its scratch buffers, reused from cell to cell. A report callback
// returns false to end the sweep at once (the pair list is full); the sweep then
// returns false too.
class StripSweep {
public:
    // Reports every pair of strips that is not entirely one below the other at both
    // edges. Reorders ps.
    template <class R>
    bool Enumerate(std::vector<Strip>& ps, R&& report);
    // The same, less the pairs inside a stack of strips whose segments cannot cross;
    // slopeOf(seg) gives a strip's slope, +inf for a vertical segment. Reorders ps.
    template <class S, class R>
    bool EnumerateStacked(std::vector<Strip>& ps, S&& slopeOf, R&& report);
    // Room for the sort of a cell of n strips, taken once rather than grown.
    void Reserve(size_t n) { scratch_.reserve(n); }

private:
    // Cells whose strips are paired one by one instead of by the sorted sweep.
    static constexpr size_t kSmallCell = 12;
    // Slopes closer than this always snap together in LineCross (its window is -1.5e-8
    // to 0.5e-8), so such segments never cross: stacks of them need not be paired.
    static constexpr double kSameSlope = 0.25e-8;
    // Cells with more strips than this are checked for such stacks.
    static constexpr size_t kStackCheck = 64;
    // Marks a strip that stands for a stack of strips.
    static constexpr uint32_t kStackBit = 0x80000000u;

    struct SlopeAt {
        double m;  // +inf for vertical segments
        uint32_t at;
    };

    std::vector<Strip> scratch_, reduced_;
    std::vector<SlopeAt> slopes_, slopeScratch_;
    std::vector<uint32_t> members_, stackStart_;  // a stack's strips, as places in the cell's list
    RunBuffers runs_;
};

// Sorted by the lower bound at the first edge, a later strip q meets an earlier p iff
// q.a0 <= p.b0 (a contiguous stretch after p) or q.a1 <= p.b1; the second kind is found
// by a merge sort on a1, where each merge reports, for every p of the left part, the
// prefix of the right part below p.b1. Cost: sorting plus the pairs reported.
template <class R>
bool StripSweep::Enumerate(std::vector<Strip>& ps, R&& report) {
    const size_t k = ps.size();
    if (k < 2) return true;
    if (k <= kSmallCell) {
        for (size_t a = 0; a < k; ++a)
            for (size_t b = a + 1; b < k; ++b) {
                const Strip& p = ps[a];
                const Strip& q = ps[b];
                const bool pBelow = p.b0 < q.a0 && p.b1 < q.a1;
                const bool qBelow = q.b0 < p.a0 && q.b1 < p.a1;
                if (!pBelow && !qBelow && !report(p, q)) return false;
            }
        return true;
    }
    NaturalSort(ps, scratch_, runs_, [](const Strip& p, const Strip& q) { return p.a0 < q.a0; });
    for (size_t a = 0; a < k; ++a)
        for (size_t b = a + 1; b < k && ps[b].a0 <= ps[a].b0; ++b)
            if (!report(ps[a], ps[b])) return false;
    // The merge sort starts from the runs that are already in a1 order (parallel hatching
    // is one long run): inside a run, the strips after p with a1 <= p.b1 follow p directly.
    std::vector<size_t>& runs = runs_.runs;
    runs.assign(1, 0);
    for (size_t a = 1; a < k; ++a)
        if (ps[a].a1 < ps[a - 1].a1) runs.push_back(a);
    runs.push_back(k);
    for (size_t r = 0; r + 1 < runs.size(); ++r)
        for (size_t p = runs[r]; p < runs[r + 1]; ++p)
            for (size_t q = p + 1; q < runs[r + 1] && ps[q].a1 <= ps[p].b1; ++q)
                if (ps[q].a0 > ps[p].b0 && !report(ps[p], ps[q])) return false;  // else reported above
    scratch_.resize(k);
    const auto byA1 = [](const Strip& p, const Strip& q) { return p.a1 < q.a1; };
    const auto across = [&](const Strip* src, size_t lo, size_t mid, size_t hi) {
        for (size_t p = lo; p < mid; ++p)
            for (size_t q = mid; q < hi && src[q].a1 <= src[p].b1; ++q)
                if (src[q].a0 > src[p].b0 && !report(src[p], src[q])) return false;  // else reported above
        return true;
    };
    return MergeRuns(ps.data(), scratch_.data(), runs_, byA1, across) != nullptr;
}

// A stack of strips whose segments are all vertical, or whose slopes lie within
// kSameSlope of the stack's first, holds no crossing pair (LineCross takes every pair of
// it for parallel), yet its strips all meet: identical or collinear segments piled into
// one cell would be paired all with all. So where the sweep would report many pairs,
// each stack enters it as one strip spanning its members, and a reported pair is opened
// up into the member pairs that meet. A strip that meets a member meets the span, so the
// pairs reported are exactly those of the plain sweep less the pairs inside a stack.
template <class S, class R>
bool StripSweep::EnumerateStacked(std::vector<Strip>& ps, S&& slopeOf, R&& report) {
    const size_t k = ps.size();
    bool stacked = false;
    if (k > kStackCheck) {
        // The pairs of the sweep's first kind, counted without visiting them.
        NaturalSort(ps, scratch_, runs_, [](const Strip& p, const Strip& q) { return p.a0 < q.a0; });
        const size_t enough = 16 * k + 4096;
        size_t meets = 0;
        for (size_t a = 0; a + 1 < k && meets <= enough; ++a) {
            const auto from = ps.begin() + static_cast<std::ptrdiff_t>(a + 1);
            meets += static_cast<size_t>(
                std::upper_bound(from, ps.end(), ps[a].b0, [](double v, const Strip& q) { return v < q.a0; }) - from);
        }
        stacked = meets > enough;
    }
    if (!stacked) return Enumerate(ps, report);
    slopes_.clear();
    for (uint32_t a = 0; a < k; ++a) slopes_.push_back({slopeOf(ps[a].seg), a});
    NaturalSort(slopes_, slopeScratch_, runs_, [](const SlopeAt& p, const SlopeAt& q) { return p.m < q.m; });
    reduced_.clear();
    members_.clear();
    stackStart_.clear();
    for (size_t a = 0; a < k;) {
        const double m0 = slopes_[a].m;
        size_t b = a + 1;
        if (m0 == kInf) {
            b = k;  // the vertical ones sort last
        } else {
            while (b < k && slopes_[b].m - m0 < kSameSlope) ++b;
        }
        if (b - a == 1) {
            reduced_.push_back(ps[slopes_[a].at]);
            a = b;
            continue;
        }
        Strip span = ps[slopes_[a].at];
        stackStart_.push_back(static_cast<uint32_t>(members_.size()));
        for (size_t c = a; c < b; ++c) {
            const Strip& s = ps[slopes_[c].at];
            members_.push_back(slopes_[c].at);
            span.a0 = std::min(span.a0, s.a0);
            span.b0 = std::max(span.b0, s.b0);
            span.a1 = std::min(span.a1, s.a1);
            span.b1 = std::max(span.b1, s.b1);
        }
        span.seg = kStackBit | static_cast<uint32_t>(stackStart_.size() - 1);
        span.both = 0;
        reduced_.push_back(span);
        a = b;
    }
    stackStart_.push_back(static_cast<uint32_t>(members_.size()));
    // f on the strip itself, or on each member of the stack it stands for (ps is left as
    // it is); false as soon as f says stop.
    const auto each = [&](const Strip& s, const auto& f) -> bool {
        if (!(s.seg & kStackBit)) return f(s);
        const uint32_t g = s.seg & ~kStackBit;
        for (uint32_t m = stackStart_[g]; m < stackStart_[g + 1]; ++m)
            if (!f(ps[members_[m]])) return false;
        return true;
    };
    return Enumerate(reduced_, [&](const Strip& p, const Strip& q) -> bool {
        if (!((p.seg | q.seg) & kStackBit)) return report(p, q);
        return each(p, [&](const Strip& x) {
            return each(q, [&](const Strip& y) {
                const bool meet = !(x.b0 < y.a0 && x.b1 < y.a1) && !(y.b0 < x.a0 && y.b1 < x.a1);
                return !meet || report(x, y);
            });
        });
    });
}

}  // namespace crossing
