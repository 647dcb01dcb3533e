// The pairs the crossing search accepted, waiting in memory for the replay in the nested
// loop's order.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "crossing/CrossingSearch.h"
#include "crossing/SpareChunks.h"

namespace crossing {

class PairList {
public:
    // `shared`, when given, counts the pairs of every list that shares it (one per worker
    // of a split search), so that the limit holds for all of them together.
    explicit PairList(size_t limit, std::atomic<size_t>* shared = nullptr)
        : limit_(limit), room_(shared ? 0 : limit), shared_(shared) {}

    // Records pair (i, j), i < j; false, recording nothing, once the list holds `limit`
    // pairs. Far more pairs than segments means that many segments cross one another, and
    // then the literal loop, which keeps none, is both leaner and faster.
    bool Keep(uint32_t i, uint32_t j) {
        if (count_ >= room_ && !MakeRoom()) return false;
        Push(static_cast<uint64_t>(i) << 32 | j);
        ++count_;
        return true;
    }

    // Takes over the pairs of a worker's list; false when together they are more than the
    // limit (a pair would have been refused).
    bool Absorb(PairList&& part);

    size_t Size() const { return count_; }
    size_t Limit() const { return limit_; }

    // Sends the events of the nested loop over `n` segments to v, trying each recorded
    // pair with PairCrossing (the curve rule is applied here); empties the list. The
    // pairs are put in order where they lie, and their memory is given back as the
    // replay passes it, so the replay takes only a small scratch of its own.
    void Replay(const TJwwEntLine* lines, uint32_t n, CrossingVisitor& v, CrossingStats& stats);

private:
    // Pairs a worker keeps before it looks at what the others have kept.
    static constexpr size_t kShareStep = 4096;
    // Pairs are held in spare chunks (1 MiB, 2^17 pairs): growing never copies them,
    // every chunk but the last is full, so pair k lies at chunk k / kChunk, and the
    // replay gives each back for the run's next step.
    static constexpr unsigned kChunkBits = 17;
    static constexpr size_t kChunk = size_t{1} << kChunkBits;
    static_assert(kChunk * sizeof(uint64_t) == spare::kChunkBytes);

    void Push(uint64_t pair) {
        if (fill_ == kChunk) NewChunk();
        PairsOf(chunks_.back())[fill_++] = pair;
    }
    void NewChunk();
    static uint64_t* PairsOf(const std::unique_ptr<char[]>& chunk) {
        return std::launder(reinterpret_cast<uint64_t*>(chunk.get()));
    }

    // With a shared count: publishes this list's new pairs and, if the lists together
    // are below the limit, lets this one keep a few more.
    bool MakeRoom();

    size_t limit_;
    size_t room_;  // Keep may add pairs until count_ reaches this
    std::atomic<size_t>* shared_;
    size_t published_ = 0;  // part of count_ already in *shared_
    size_t count_ = 0;      // pairs held
    std::vector<std::unique_ptr<char[]>> chunks_;
    size_t fill_ = kChunk;  // pairs in the last chunk
};

// Keeps every pair of the `n` segments whose LineCross result is 1 (the curve rule waits
// for the replay), on a grid of cells of `forcedCell` if above 0, the cells searched on
// `threads` threads (0: one per processor). False as soon as they outgrow `pairs`; which
// pairs are kept does not depend on the threads.
bool FindPairs(const TJwwEntLine* lines, uint32_t n, double forcedCell, PairList& pairs, CrossingStats& stats,
               unsigned threads = 0);

}  // namespace crossing
