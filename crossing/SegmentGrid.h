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
    // lists every special segment in index order), and registers the others. c.cls must
    // outlive the search. False when the registrations would be far too many: the caller
    // then tries coarser cells on a fresh classification.
    bool Build(Classification& c, const Box& extent, double cell, std::vector<uint32_t>& special);

    // Keeps every pair of the grid's segments whose LineCross result is 1, in the cell
    // of its crossing; false when the pair list is full. The cells are shared out over
    // `threads` workers (1: all on the calling thread), each with its own scratch and
    // pair list; the lists are handed to the pair list afterwards, in worker order.
    bool PairCells(unsigned threads = 1);

    const GridFrame& Frame() const { return frame_; }
    // Per cell, its segments as places in the registration order (see OrderByBlock).
    const CellLists& Cells() const { return cells_; }
    // What the walk and the cells need of segment s, computed afresh: a copy of every
    // segment would cost more memory than the records themselves.
    SegData Segment(uint32_t s) const;

private:
    // Asks for what Segment(s) reads, ahead of its use.
    void Prefetch(uint32_t s) const;
    // order_: the input indices of the segments that the grid holds, in the order they
    // are registered.
    void OrderByBlock(const std::vector<uint8_t>& cls);

    // A flat segment's y range over the column, or a steep one's y range inside the cell.
    struct Span {
        double lo, hi;
        uint32_t seg;
    };

    // What one worker of the cell search holds: where its pairs and counts go, and the
    // scratch it reuses from cell to cell.
    struct Worker {
        PairList* pairs;
        CrossingStats* stats;
        std::vector<SegData> segs{};  // the cell's segments; strips name positions here
        StripSweep sweep{};
        std::vector<Strip> strips{};
        std::vector<Span> flat{}, steep{}, spanScratch{};
        RunBuffers runs{};

        // Room for a cell of n segments in the buffers that every such cell fills, taken
        // at once: grown by doubling from cell to cell, they took fresh pages twice over.
        void Reserve(size_t n) {
            segs.reserve(n);
            strips.reserve(n);
            sweep.Reserve(n);
        }
    };

    // Cells with more segments than this share one scratch among the workers, one cell at
    // a time: the scratch grows with the largest cell searched (some 260 bytes a
    // segment), and a copy per worker would add that much for every worker.
    static constexpr uint32_t kSharedScratchCell = 16384;

    // How far ahead records are asked for: cells in the cell search, segments in the build.
    static constexpr uint32_t kPrefetchCells = 2;
    static constexpr uint32_t kPrefetchSegments = 16;

    bool PairCell(Worker& w, uint32_t cell) const;
    bool FlatWithSteep(Worker& w, uint32_t cell) const;
    bool Consider(Worker& w, uint32_t a, uint32_t b, uint32_t cell) const;

    const TJwwEntLine* lines_;
    PairList& pairs_;
    CrossingStats& stats_;
    const std::vector<uint8_t>* cls_ = nullptr;
    double partner_ = 0;  // the slip the worst kept segment adds to any partner's crossing
    GridFrame frame_;
    std::vector<uint32_t> order_;
    CellLists cells_;
};

}  // namespace crossing
