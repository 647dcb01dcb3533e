// The segments in the grid: each registers in the cells its band touches, and each cell
// with two or more of them is searched for the pairs whose computed crossing lies in it.
#pragma once

#include <cstdint>
#include <vector>

#include "crossing/Bounds.h"
#include "crossing/CrossingSearch.h"
#include "crossing/Grid.h"
#include "crossing/PairList.h"
#include "crossing/StripSweep.h"

namespace crossing {

class SegmentGrid {
public:
    SegmentGrid(const TJwwEntLine* lines, PairList& pairs, CrossingStats& stats)
        : lines_(lines), pairs_(pairs), stats_(stats) {}

    // Lays the frame over `extent` with cells of size `cell`, makes special the segments
    // whose own error is large next to a cell (marked in c.cls; afterwards `special`
    // lists every special segment in index order), and registers the others. Uses up
    // c.k. False when the registrations would be far too many: the caller then tries
    // coarser cells on a fresh classification.
    bool Build(Classification& c, const Box& extent, double cell, std::vector<uint32_t>& special);

    // Keeps every pair of the grid's segments whose LineCross result is 1, in the cell
    // of its crossing; false when the pair list is full.
    bool PairCells();

    const GridFrame& Frame() const { return frame_; }
    // Per cell, positions of Segment(); Segment(id).index is the input index.
    const CellLists& Cells() const { return cells_; }
    const SegData& Segment(uint32_t id) const { return segs_[id]; }

private:
    // Copies what the grid needs of the segments in `grid` into segs_, in the order of
    // the cells of their first end points (a stable counting sort).
    void Order(Classification& c, const std::vector<uint32_t>& grid, double partner);
    bool PairCell(uint32_t cell);
    bool FlatWithSteep(uint32_t cell);
    bool Consider(uint32_t a, uint32_t b, uint32_t cell);

    // A flat segment's y range over the column, or a steep one's y range inside the cell.
    struct Span {
        double lo, hi;
        uint32_t seg;
    };

    const TJwwEntLine* lines_;
    PairList& pairs_;
    CrossingStats& stats_;
    GridFrame frame_;
    std::vector<SegData> segs_;
    CellLists cells_;

    // Scratch of the cell search, reused from cell to cell.
    StripSweep sweep_;
    std::vector<Strip> strips_;
    std::vector<Span> flat_, steep_, spanScratch_;
    RunBuffers runs_;
};

}  // namespace crossing
