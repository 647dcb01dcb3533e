// Merge sorts that start from the runs already in order: drawings list hatch lines and
// walls in order, so most cells of the crossing search sort in a few rounds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace crossing {

// The run boundaries of the current merge round and of the next one, kept between calls.
struct RunBuffers {
    std::vector<size_t> runs, next;
};

// Merges the runs of src (boundaries b.runs: 0, ..., size) pairwise, round after round,
// into one, moving between src and dst. Before two neighbouring runs [lo, mid) and
// [mid, hi) of src are merged, visit(src, lo, mid, hi) may look at them; when it returns
// false the sort stops and nullptr is returned. Otherwise: where the sorted whole lies.
template <class T, class Less, class Visit>
T* MergeRuns(T* src, T* dst, RunBuffers& b, Less less, Visit&& visit) {
    while (b.runs.size() > 2) {
        b.next.assign(1, 0);
        size_t r = 0;
        for (; r + 2 < b.runs.size(); r += 2) {
            const size_t lo = b.runs[r], mid = b.runs[r + 1], hi = b.runs[r + 2];
            if (!visit(static_cast<const T*>(src), lo, mid, hi)) return nullptr;
            std::merge(src + lo, src + mid, src + mid, src + hi, dst + lo, less);
            b.next.push_back(hi);
        }
        if (r + 1 < b.runs.size()) {
            std::copy(src + b.runs[r], src + b.runs[r + 1], dst + b.runs[r]);
            b.next.push_back(b.runs[r + 1]);
        }
        b.runs.swap(b.next);
        std::swap(src, dst);
    }
    return src;
}

// Sorts v (stable within runs that are in order; runs in strictly reverse order are
// turned around first).
template <class T, class Less>
void NaturalSort(std::vector<T>& v, std::vector<T>& buffer, RunBuffers& b, Less less) {
    const size_t k = v.size();
    b.runs.assign(1, 0);
    for (size_t a = 0; a < k;) {
        size_t e = a + 1;
        if (e < k && less(v[e], v[a])) {
            while (e < k && less(v[e], v[e - 1])) ++e;
            std::reverse(v.begin() + static_cast<std::ptrdiff_t>(a), v.begin() + static_cast<std::ptrdiff_t>(e));
        } else {
            while (e < k && !less(v[e], v[e - 1])) ++e;
        }
        b.runs.push_back(e);
        a = e;
    }
    if (b.runs.size() <= 2) return;
    buffer.resize(k);
    const T* sorted = MergeRuns(v.data(), buffer.data(), b, less, [](const T*, size_t, size_t, size_t) { return true; });
    if (sorted != v.data()) std::copy(sorted, sorted + k, v.data());
}

}  // namespace crossing
