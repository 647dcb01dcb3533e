// The replay of the accepted pairs in the nested loop's order: a counting sort by j,
// then a stable one by i. The pairs may come in any order (from several workers): each
// pair is kept once, so (i, j) order alone decides the events.
#include "crossing/PairList.h"

#include <algorithm>
#include <utility>

namespace crossing {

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
    count_ += part.pairs_.size();
    if (!part.pairs_.empty()) parts_.push_back(std::move(part.pairs_));
    std::vector<uint64_t>().swap(part.pairs_);
    part.count_ = 0;
    return count_ <= limit_;
}

void PairList::Replay(const TJwwEntLine* lines, uint32_t n, CrossingVisitor& v, CrossingStats& stats) {
    const auto each = [&](auto&& f) {
        for (uint64_t p : pairs_) f(p);
        for (const std::vector<uint64_t>& part : parts_)
            for (uint64_t p : part) f(p);
    };
    std::vector<uint32_t> start(static_cast<size_t>(n) + 2, 0), byJ(static_cast<size_t>(n) + 1, 0);
    each([&](uint64_t p) {
        ++start[static_cast<size_t>(p >> 32) + 2];  // p >> 32 is a segment index below n
        ++byJ[(p & 0xFFFFFFFFu) + 1];
    });
    for (size_t i = 2; i < start.size(); ++i) start[i] += start[i - 1];
    for (size_t j = 1; j < byJ.size(); ++j) byJ[j] += byJ[j - 1];
    std::vector<uint32_t> is(count_);
    each([&](uint64_t p) { is[byJ[p & 0xFFFFFFFFu]++] = static_cast<uint32_t>(p >> 32); });
    std::vector<uint64_t>().swap(pairs_);
    std::vector<std::vector<uint64_t>>().swap(parts_);
    count_ = published_ = 0;
    std::vector<uint32_t> js(is.size());
    for (uint32_t j = 0, k = 0; j < n; ++j)
        for (; k < byJ[j]; ++k) js[start[is[k] + 1]++] = j;
    std::vector<uint32_t>().swap(is);
    std::vector<uint32_t>().swap(byJ);
    for (uint32_t i = 0; i + 1 < n; ++i) {
        v.FirstSegment(static_cast<int32_t>(i));
        for (uint32_t k = start[i]; k != start[i + 1]; ++k) {
            double cx = 0, cy = 0;
            if (PairCrossing(lines[i], lines[js[k]], cx, cy)) {
                ++stats.pairsFound;
                v.Crossing(cx, cy);
            }
        }
    }
}

}  // namespace crossing
