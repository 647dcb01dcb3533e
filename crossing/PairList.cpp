// The replay of the accepted pairs in the nested loop's order. The pairs may come in any
// order (from several workers) and each is kept once, so (i, j) order alone decides the
// events: they are sorted in their own chunks, first into buckets of first segments
// (an in-place bucket pass), then each bucket on its own while it is in the caches.
#include "crossing/PairList.h"

#include <algorithm>
#include <utility>

namespace crossing {

namespace {

// At most this many buckets: their two arrays stay small beside the pairs.
constexpr unsigned kBucketBits = 16;

}  // namespace

void PairList::NewChunk() {
    chunks_.push_back(std::make_unique_for_overwrite<uint64_t[]>(kChunk));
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
    std::vector<std::unique_ptr<uint64_t[]>> theirs = std::move(part.chunks_);
    const size_t tailPairs = theirs.empty() || part.fill_ == kChunk ? 0 : part.fill_;
    std::unique_ptr<uint64_t[]> tail;
    if (tailPairs > 0) {
        tail = std::move(theirs.back());
        theirs.pop_back();
    }
    const size_t before = chunks_.empty() || fill_ == kChunk ? chunks_.size() : chunks_.size() - 1;
    chunks_.insert(chunks_.begin() + static_cast<std::ptrdiff_t>(before), std::make_move_iterator(theirs.begin()),
                   std::make_move_iterator(theirs.end()));
    for (size_t k = 0; k < tailPairs; ++k) Push(tail[k]);
    count_ += part.count_;
    part.chunks_.clear();
    part.fill_ = kChunk;
    part.count_ = part.published_ = 0;
    return count_ <= limit_;
}

void PairList::Replay(const TJwwEntLine* lines, uint32_t n, CrossingVisitor& v, CrossingStats& stats) {
    // The list is empty from here on, whatever the visitor does.
    const size_t total = count_;
    std::vector<std::unique_ptr<uint64_t[]>> chunks = std::move(chunks_);
    chunks_.clear();
    fill_ = kChunk;
    count_ = published_ = 0;
    const auto at = [&](size_t k) -> uint64_t& { return chunks[k >> kChunkBits][k & (kChunk - 1)]; };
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

    std::vector<uint64_t> scratch;  // a bucket that straddles two chunks
    uint32_t next = 0;              // the next first segment to announce
    size_t freed = 0;               // chunks already given back
    for (size_t b = 0, from = 0; b < buckets; from = end[b++]) {
        const size_t to = end[b];
        if (to == from) continue;
        uint64_t* first;
        uint64_t* last;
        if (from >> kChunkBits == (to - 1) >> kChunkBits) {
            first = &at(from);
            last = first + (to - from);
        } else {
            scratch.resize(to - from);
            for (size_t k = from; k < to; ++k) scratch[k - from] = at(k);
            first = scratch.data();
            last = first + scratch.size();
        }
        std::sort(first, last);
        for (const uint64_t* q = first; q != last; ++q) {
            const auto i = static_cast<uint32_t>(*q >> 32);
            const auto j = static_cast<uint32_t>(*q);
            while (next <= i) v.FirstSegment(static_cast<int32_t>(next++));
            double cx = 0, cy = 0;
            if (PairCrossing(lines[i], lines[j], cx, cy)) {
                ++stats.pairsFound;
                v.Crossing(cx, cy);
            }
        }
        for (; freed < to >> kChunkBits; ++freed) chunks[freed].reset();
    }
    while (next + 1 < n) v.FirstSegment(static_cast<int32_t>(next++));
}

}  // namespace crossing
