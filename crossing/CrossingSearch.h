// The crossing search of the intersection run: every pair i < j of selected line
// segments whose LineCross result is 1 and that the curve rule lets through, reported
// in the order of the literal nested loop but found without testing every pair.
#pragma once

#include <cstdint>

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
// The search with its cells shared out over `threads` threads (0: one per processor; 1:
// all on the calling thread) and a grid of `cellSize` if above 0. Every thread count
// gives the same events in the same order.
void FindCrossingsOnThreads(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v, double cellSize,
                            unsigned threads, CrossingStats* stats = nullptr);
// The fast search on a second thread, its events handed to `v` on the calling thread
// in the same order, so that what the visitor does with them overlaps the search. On a
// machine with one processor, or when no thread can be started, it is FindCrossings.
void FindCrossingsOverlapped(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v);
// The literal nested loop, kept as the reference for tests and benchmarks.
void FindCrossingsReference(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v);

// One pair, first segment a: LineCross gives 1 and the curve rule allows the point.
bool PairCrossing(const TJwwEntLine& a, const TJwwEntLine& b, double& cx, double& cy);
