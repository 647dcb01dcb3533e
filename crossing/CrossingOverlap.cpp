// The crossing search overlapped with its consumer: the search runs on a worker thread
// and records its events in batches; the calling thread replays each batch to the
// visitor as soon as it is complete. A few batches in flight bound the memory.
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "crossing/CrossingSearch.h"

namespace {

// One event of the search: a crossing, or (segment >= 0) the start of a first segment.
struct Event {
    double x;
    double y;
    int32_t segment;
};

using Batch = std::vector<Event>;

class Handover {
public:
    static constexpr size_t kBatch = 8192;
    static constexpr size_t kInFlight = 8;

    // Worker side.
    void Put(Batch&& b) {
        std::unique_lock lock(m_);
        roomy_.wait(lock, [&] { return ready_.size() < kInFlight || stopped_; });
        if (stopped_) return;
        ready_.push_back(std::move(b));
        filled_.notify_one();
    }
    void Finish(std::exception_ptr error) {
        std::lock_guard lock(m_);
        done_ = true;
        error_ = error;
        filled_.notify_one();
    }
    bool Stopped() {
        std::lock_guard lock(m_);
        return stopped_;
    }

    // Caller side: false when the worker has finished and every batch was taken. The
    // batch given in `b` goes back to the worker for reuse, so that batches are not
    // allocated on one thread and freed on the other.
    bool Take(Batch& b) {
        std::unique_lock lock(m_);
        if (b.capacity() > 0) {
            b.clear();
            spare_.push_back(std::move(b));
        }
        filled_.wait(lock, [&] { return !ready_.empty() || done_; });
        if (ready_.empty()) return false;
        b = std::move(ready_.front());
        ready_.pop_front();
        roomy_.notify_one();
        return true;
    }
    // Worker side: an emptied batch to fill next, or a new one.
    Batch Spare() {
        std::lock_guard lock(m_);
        if (spare_.empty()) return Batch();
        Batch b = std::move(spare_.back());
        spare_.pop_back();
        return b;
    }
    // Tells the worker to stop (the caller failed) and lets it run out.
    void Stop() {
        std::lock_guard lock(m_);
        stopped_ = true;
        ready_.clear();
        roomy_.notify_one();
    }
    std::exception_ptr Error() {
        std::lock_guard lock(m_);
        return error_;
    }

private:
    std::mutex m_;
    std::condition_variable filled_, roomy_;
    std::deque<Batch> ready_;
    std::vector<Batch> spare_;
    bool done_ = false;
    bool stopped_ = false;
    std::exception_ptr error_;
};

// Thrown through the search when the caller stopped taking batches, to end it early.
struct Stopped {};

// Records the search's events into batches for the handover.
class Recorder final : public CrossingVisitor {
public:
    explicit Recorder(Handover& h) : h_(h) { batch_.reserve(Handover::kBatch); }
    void FirstSegment(int32_t i) override { Push({0, 0, i}); }
    void Crossing(double cx, double cy) override { Push({cx, cy, -1}); }
    void Flush() {
        if (!batch_.empty()) h_.Put(std::move(batch_));
        batch_ = h_.Spare();
    }

private:
    void Push(const Event& e) {
        batch_.push_back(e);
        if (batch_.size() < Handover::kBatch) return;
        Flush();
        if (h_.Stopped()) throw Stopped{};
        batch_.reserve(Handover::kBatch);
    }

    Handover& h_;
    Batch batch_;
};

void RunWorker(const TJwwEntLine* lines, int32_t n, Handover& h) {
    std::exception_ptr error;
    try {
        Recorder r(h);
        FindCrossings(lines, n, r);
        r.Flush();
    } catch (const Stopped&) {
    } catch (...) {
        error = std::current_exception();
    }
    h.Finish(error);
}

}  // namespace

void FindCrossingsOverlapped(const TJwwEntLine* lines, int32_t n, CrossingVisitor& v) {
    if (std::thread::hardware_concurrency() < 2) return FindCrossings(lines, n, v);
    Handover h;
    std::thread worker;
    try {
        worker = std::thread(RunWorker, lines, n, std::ref(h));
    } catch (...) {
        return FindCrossings(lines, n, v);
    }
    try {
        for (Batch b; h.Take(b);) {
            for (const Event& e : b) {
                if (e.segment >= 0)
                    v.FirstSegment(e.segment);
                else
                    v.Crossing(e.x, e.y);
            }
        }
    } catch (...) {
        h.Stop();
        worker.join();
        throw;
    }
    worker.join();
    if (const std::exception_ptr error = h.Error()) std::rethrow_exception(error);
}
