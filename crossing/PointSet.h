// The point set of the intersection run: keeps only the first of several crossings
// within 1e-10.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "crossing/PointList.h"

// Dedupe of emitted points: a point is new when no point recorded before lies within
// 1e-10 on both axes (SamePoint against every earlier recorded point, so a point that
// was refused never shadows a later one). A hash grid keeps it O(1) per call. A
// coordinate that is not finite never equals anything: always new. The set holds only
// indices into a point list, its own or the caller's, so no point is stored twice.
class PointSet {
public:
    PointSet();                                 // with a list of its own, for Insert
    explicit PointSet(const T1pList& points);   // indexing the caller's list, for IsNew and Add
    PointSet(const PointSet&) = delete;
    PointSet& operator=(const PointSet&) = delete;

    bool IsNew(double x, double y) const;
    // Records entry `index` of the list, a point IsNew found new.
    void Add(uint32_t index);
    // IsNew, and a new point is stored in the set's own list and recorded.
    bool Insert(double x, double y);
    void Clear();
    size_t Size() const { return recorded_; }

    // The decisions IsNew and Add make for points[0 .. n-1] fed in their order, made on
    // a copy of the points' cells sorted by cell rather than by probing a table per
    // point (a table larger than the caches costs a cache miss a point): keep[k] is 1
    // when point k is new, 0 when it is refused.
    static void KeepFirstDistinct(const T1pList& points, size_t n, std::vector<uint8_t>& keep);

private:
    static int64_t AxisKey(double v);
    // The keys of every cell that can hold a point within 1e-10 of v.
    static void KeyRange(double v, int64_t& k0, int64_t& k1);
    static uint64_t Hash(int64_t kx, int64_t ky);
    const T1pField& Point(uint32_t index) const { return (*points_)[index]; }
    bool CellHasMatch(int64_t kx, int64_t ky, double x, double y) const;
    size_t FindSlot(int64_t kx, int64_t ky, uint64_t hash) const;
    void Grow();

    T1pList own_;
    const T1pList* points_;
    std::vector<uint32_t> next_;   // by list index: next point of the same cell, or kNone
    // Per slot: the cell's first point + 1 (0: empty) in the low half, the high half of
    // the cell's hash (which also picks the slot) in the high half, so a probe rarely has
    // to look at a point.
    std::vector<uint64_t> slots_;
    size_t usedSlots_ = 0;
    size_t recorded_ = 0;
};
