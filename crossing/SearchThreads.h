// Work of the crossing search shared out over the processor's cores: a range of items
// handed out in chunks to a few threads, the calling thread being one of them. Which
// thread takes which chunk depends on the scheduling, so what a chunk produces must not
// depend on it (each worker keeps its own results; the caller combines them in worker
// order, or in an order of its own that ignores who found what).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace crossing {

// The number of workers for `requested` (0: one per processor), at least 1.
inline unsigned SearchThreads(unsigned requested) {
    if (requested == 0) requested = std::thread::hardware_concurrency();
    return std::max(1u, requested);
}

// Calls work(worker, begin, end) for consecutive chunks of [0, total) on up to `threads`
// workers numbered from 0 (the calling thread is worker 0), until every chunk is done or
// a call returns false. A thread that cannot be started leaves its chunks to the others,
// so with none started the caller does everything itself. An exception in any worker
// stops the others after their current chunk and is rethrown here (the lowest worker's
// first). False when a call returned false.
template <class Work>
bool RunChunks(unsigned threads, size_t total, size_t chunk, Work&& work) {
    chunk = std::max<size_t>(chunk, 1);
    std::atomic<size_t> next{0};
    std::atomic<bool> stop{false};
    std::vector<std::exception_ptr> errors(threads);
    const auto run = [&](unsigned w) {
        try {
            while (!stop.load(std::memory_order_relaxed)) {
                const size_t b = next.fetch_add(chunk, std::memory_order_relaxed);
                if (b >= total) break;
                if (!work(w, b, std::min(total, b + chunk))) stop.store(true);
            }
        } catch (...) {
            errors[w] = std::current_exception();
            stop.store(true);
        }
    };
    std::vector<std::thread> pool;
    try {
        pool.reserve(threads - 1);
        for (unsigned w = 1; w < threads; ++w) pool.emplace_back(run, w);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    run(0);
    for (std::thread& t : pool) t.join();
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
    return !stop.load();
}

}  // namespace crossing
