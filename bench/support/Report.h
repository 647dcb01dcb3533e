// How the benchmarks print their figures: numbers, a peer's time beside ours (a run
// stopped at its limit gives a lower bound), and targets met or not.
#pragma once

#include <string>
#include <vector>

#include "support/Child.h"

namespace bench {

std::string Format(const char* fmt, double v);

// A run stopped at its limit took at least that long: "> 60 s" and a ratio of at least.
std::string PeerSeconds(const ChildResult& r);
std::string PeerRatio(const ChildResult& peer, const ChildResult& job);

// One target over the rows it applies to: each met, missed, or not measured; the
// figures of each row are listed below the verdict (with `onlyMisses`, only of the
// rows that did not meet it).
class Target {
public:
    explicit Target(std::string what, bool onlyMisses = false) : what_(std::move(what)), onlyMisses_(onlyMisses) {}
    void Met(const std::string& note) { Add(onlyMisses_ ? std::string() : note, met_); }
    void Missed(const std::string& note) { Add(note, missed_); }
    void Unknown(const std::string& note) { Add(note + " (not measured)", unknown_); }
    void Print() const;

private:
    void Add(const std::string& note, int& count) {
        ++count;
        if (!note.empty()) notes_.push_back(note);
    }
    std::string what_;
    bool onlyMisses_;
    std::vector<std::string> notes_;
    int met_ = 0, missed_ = 0, unknown_ = 0;
};

}  // namespace bench
