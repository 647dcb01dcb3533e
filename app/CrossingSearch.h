// The crossing search of the intersection run: every pair i < j of selected line
// segments whose LineCross result is 1 and that the curve rule lets through, reported
// in the order of the literal nested loop but found without testing every pair; and
// the point set that keeps only the first of several crossings within 1e-10.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/PointList.h"
#include "exchange/JwwGaibu.h"

// Receives the run's events in the nested loop's order.
struct CrossingVisitor {
    virtual ~CrossingVisitor() = default;
    virtual void FirstSegment(int32_t i) = 0;         // for each i = 0 .. n-2, in order, before i's crossings
    virtual void Crossing(double cx, double cy) = 0;  // a crossing that passes LineCross == 1 and the curve rule
};

// What the fast search did, for the benchmark and for tests that look inside.
struct CrossingStats {
    double cellSize = 0;
    int64_t columns = 0, rows = 0;
    int64_t registrations = 0;    // (cell, segment) entries of the grid
    int64_t candidates = 0;       // pairs handed to the exact test
    int64_t lineCrossCalls = 0;   // LineCross calls during the search
    int64_t pairsFound = 0;       // pairs that reach AddPoint
    int32_t bruteForceSegments = 0;  // segments tried against every other one
};

// The fast search. `lines` holds at least n records.
void FindCrossings(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v,
                   CrossingStats* stats = nullptr);
// The same search on a grid of the given cell size (where memory allows): lets tests
// make the rounding margins a large part of a cell.
void FindCrossingsWithCellSize(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v, double cellSize,
                               CrossingStats* stats = nullptr);
// The fast search on a second thread, its events handed to `v` on the calling thread
// in the same order, so that what the visitor does with them overlaps the search. On a
// machine with one processor, or when no thread can be started, it is FindCrossings.
void FindCrossingsOverlapped(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v);
// The literal nested loop, kept as the reference for tests and benchmarks.
void FindCrossingsReference(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v);

// One pair, first segment a: LineCross gives 1 and the curve rule allows the point.
bool PairCrossing(const TJwwEntLine& a, const TJwwEntLine& b, double& cx, double& cy);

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

private:
    static int64_t AxisKey(double v);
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
