// Spare chunks: blocks of 1 MiB that one step of the run gives back and the next takes
// (the replay's pair chunks become the point list's), so that memory one step is done
// with is not returned to the system and taken again, page by page, by the next. The
// steps may run on different threads.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace spare {

inline constexpr size_t kChunkBytes = size_t{1} << 20;
// Held at most; a chunk given beyond this is freed at once, so that spares nobody takes
// never hold much memory.
inline constexpr size_t kMaxHeld = 16;

namespace detail {

struct Pool {
    Pool() { chunks.reserve(kMaxHeld); }
    std::mutex m;
    std::vector<std::unique_ptr<char[]>> chunks;
};

inline Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace detail

// A chunk of kChunkBytes: a spare one if there is one, else a new one. Its bytes are
// not cleared.
inline std::unique_ptr<char[]> Take() {
    detail::Pool& p = detail::ThePool();
    {
        std::lock_guard lock(p.m);
        if (!p.chunks.empty()) {
            std::unique_ptr<char[]> c = std::move(p.chunks.back());
            p.chunks.pop_back();
            return c;
        }
    }
    return std::make_unique_for_overwrite<char[]>(kChunkBytes);
}

// Gives back a chunk that Take returned.
inline void Give(std::unique_ptr<char[]> chunk) {
    if (!chunk) return;
    detail::Pool& p = detail::ThePool();
    std::lock_guard lock(p.m);
    if (p.chunks.size() < kMaxHeld) p.chunks.push_back(std::move(chunk));
}

// Frees every spare chunk (at the end of a run).
inline void ReleaseAll() {
    detail::Pool& p = detail::ThePool();
    std::lock_guard lock(p.m);
    p.chunks.clear();
}

}  // namespace spare
