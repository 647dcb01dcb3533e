// The replay of the accepted pairs in the nested loop's order. The pairs may come in any
// order (from several workers) and each is kept once, so (i, j) order alone decides the
// events: they are sorted in their own chunks, first into buckets of first segments
// (an in-place bucket pass), then each bucket on its own, by the same kind of pass on
// fewer bits, while it is in the caches (a bucket of a million pairs, the crossings of
// one long line, takes no more time per pair than a small one). Each
// chunk the replay has passed goes back to the spares, where the run's point list takes
// it.
#include "crossing/PairList.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace crossing {

namespace {

// At most this many buckets in the first pass: their two arrays stay small beside the
// pairs.
constexpr unsigned kBucketBits = 16;
// Each later pass sorts on this many bits, with its two arrays on the stack.
constexpr unsigned kDigitBits = 8;
// Ranges this short are sorted by insertion.
constexpr size_t kInsertionMax = 32;

// Sorts [from, to) in place by the low `bits` bits of key(at(k)), the bits above being
// the same over the range (key orders as the pairs themselves do): one bucket pass on
// the top digit, as in the first pass, then each digit's range on its own.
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
    unsigned shift = 0;
    while (n > 0 && ((n - 1) >> shift) >> kBucketBits != 0) ++shift;
    const size_t buckets = n == 0 ? 1 : static_cast<size_t>((n - 1) >> shift) + 1;
    const auto bucketOf = [&](uint64_t p) {
        return std::min(static_cast<size_t>((p >> 32) >> shift), buckets - 1);  // p >> 32 is below n
    };

    // Bucket b is to hold [head[b], end[b]); the bucket pass moves every pair straight to
    // its bucket's next free place, taking out the pair that was there.
    std::vector<size_t> head(buckets, 0), end(buckets, 0);
    for (size_t k = 0; k < total; ++k) ++end[bucketOf(at(k))];
    for (size_t b = 0, sum = 0; b < buckets; ++b) {
        head[b] = sum;
        sum += end[b];
        end[b] = sum;
    }
    for (size_t b = 0; b < buckets; ++b) {
        while (head[b] < end[b]) {
            uint64_t p = at(head[b]);
            for (size_t d = bucketOf(p); d != b; d = bucketOf(p)) std::swap(p, at(head[d]++));
            at(head[b]++) = p;
        }
    }
    std::vector<size_t>().swap(head);

    // Within a bucket: the low bits of i, then j, as one key of just the bits they use.
    const unsigned jBits = n < 2 ? 1 : static_cast<unsigned>(std::bit_width(n - 1));
    const auto key = [&](uint64_t p) { return (p >> 32) << jBits | (p & 0xFFFFFFFFu); };
    uint32_t next = 0;  // the next first segment to announce
    size_t freed = 0;   // chunks already given back
    for (size_t b = 0, from = 0; b < buckets; from = end[b++]) {
        const size_t to = end[b];
        SortLowBits(at, from, to, key, shift + jBits);
        for (size_t k = from; k < to; ++k) {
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
    }
    for (; freed < chunks.size(); ++freed) spare::Give(std::move(chunks[freed]));
    while (next + 1 < n) v.FirstSegment(static_cast<int32_t>(next++));
}

}  // namespace crossing
