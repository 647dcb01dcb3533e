// The replay of the accepted pairs in the nested loop's order. The pairs may come in any
// order (from several workers) and each is kept once, so (i, j) order alone decides the
// events: they are sorted where they lie, in their chunks, by bucket passes of 8 bits
// from the top (no second array, and as fast per pair for the million crossings of one
// long line as for a few each). Each chunk the replay has passed goes back to the
// spares, where the run's point list takes it.
#include "crossing/PairList.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace crossing {

namespace {

// Each pass sorts on this many bits: its two arrays stay on the stack, and the places
// it writes to (one per digit) stay in the caches, so the pass streams through memory.
constexpr unsigned kDigitBits = 8;
// Ranges this short are sorted by insertion.
constexpr size_t kInsertionMax = 32;

// Sorts [from, to) in place by the low `bits` bits of key(at(k)), the bits above being
// the same over the range (key orders as the pairs themselves do): one bucket pass on
// the top digit, which moves every pair straight to its digit's next free place, taking
// out the pair that was there, then each digit's range on its own.
template <class At, class Key>
void SortLowBits(const At& at, size_t from, size_t to, const Key& key, unsigned bits) {
    if (to - from < 2 || bits == 0) return;
    if (to - from <= kInsertionMax) {
        for (size_t k = from + 1; k < to; ++k) {
            const uint64_t p = at(k);
            size_t m = k;
            for (; m > from && at(m - 1) > p; --m) at(m) = at(m - 1);
            at(m) = p;
        }
        return;
    }
    const unsigned width = std::min(bits, kDigitBits), low = bits - width;
    const uint64_t mask = (uint64_t{1} << width) - 1;
    const auto digit = [&](uint64_t p) { return static_cast<size_t>(key(p) >> low & mask); };
    std::array<size_t, size_t{1} << kDigitBits> head{}, end{};
    for (size_t k = from; k < to; ++k) ++end[digit(at(k))];
    for (size_t d = 0, sum = from; d <= mask; ++d) {
        head[d] = sum;
        sum += end[d];
        end[d] = sum;
    }
    for (size_t d = 0; d <= mask; ++d) {
        while (head[d] < end[d]) {
            uint64_t p = at(head[d]);
            for (size_t e = digit(p); e != d; e = digit(p)) std::swap(p, at(head[e]++));
            at(head[d]++) = p;
        }
    }
    for (size_t d = 0, start = from; d <= mask; start = end[d++]) SortLowBits(at, start, end[d], key, low);
}

}  // namespace

void PairList::NewChunk() {
    chunks_.push_back(spare::Take());
    fill_ = 0;
}

bool PairList::MakeRoom() {
    if (!shared_) return false;
    const size_t fresh = count_ - published_;
    const size_t total = shared_->fetch_add(fresh) + fresh;
    published_ = count_;
    if (total >= limit_) return false;
    room_ = count_ + std::min(kShareStep, limit_ - total);
    return true;
}

bool PairList::Absorb(PairList&& part) {
    // The part's full chunks are moved in before this list's last one (which may be
    // partly filled); the pairs of the part's own last chunk are copied in after.
    std::vector<std::unique_ptr<char[]>> theirs = std::move(part.chunks_);
    const size_t tailPairs = theirs.empty() || part.fill_ == kChunk ? 0 : part.fill_;
    std::unique_ptr<char[]> tail;
    if (tailPairs > 0) {
        tail = std::move(theirs.back());
        theirs.pop_back();
    }
    const size_t before = chunks_.empty() || fill_ == kChunk ? chunks_.size() : chunks_.size() - 1;
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(before), std::make_move_iterator(theirs.begin()),
                   std::make_move_iterator(theirs.end()));
    for (size_t k = 0; k < tailPairs; ++k) Push(PairsOf(tail)[k]);
    spare::Give(std::move(tail));
    count_ += part.count_;
    part.chunks_.clear();
    part.fill_ = kChunk;
    part.count_ = part.published_ = 0;
    return count_ <= limit_;
}

void PairList::Replay(const TJwwEntLine* lines, uint32_t n, CrossingVisitor& v, CrossingStats& stats) {
    // The list is empty from here on, whatever the visitor does.
    const size_t total = count_;
    std::vector<std::unique_ptr<char[]>> chunks = std::move(chunks_);
    chunks_.clear();
    fill_ = kChunk;
    count_ = published_ = 0;
    const auto at = [&](size_t k) -> uint64_t& { return PairsOf(chunks[k >> kChunkBits])[k & (kChunk - 1)]; };
    // The pairs' order as one key of just the bits i and j use: sorted in place, digit by
    // digit from the top.
    const unsigned jBits = n < 2 ? 1 : static_cast<unsigned>(std::bit_width(n - 1));
    const auto key = [&](uint64_t p) { return (p >> 32) << jBits | (p & 0xFFFFFFFFu); };
    SortLowBits(at, 0, total, key, 2 * jBits);

    uint32_t next = 0;  // the next first segment to announce
    size_t freed = 0;   // chunks already given back
    for (size_t k = 0; k < total; ++k) {
        for (; freed < k >> kChunkBits; ++freed) spare::Give(std::move(chunks[freed]));
        const uint64_t p = at(k);
        const auto i = static_cast<uint32_t>(p >> 32);
        const auto j = static_cast<uint32_t>(p);
        while (next <= i) v.FirstSegment(static_cast<int32_t>(next++));
        double cx = 0, cy = 0;
        if (PairCrossing(lines[i], lines[j], cx, cy)) {
            ++stats.pairsFound;
            v.Crossing(cx, cy);
        }
    }
    for (; freed < chunks.size(); ++freed) spare::Give(std::move(chunks[freed]));
    while (next + 1 < n) v.FirstSegment(static_cast<int32_t>(next++));
}

}  // namespace crossing
