// Benchmark of the crossing search against the literal nested loop on host-like
// drawings of 1e3 to 1e6 segments. Prints, per shape and size: crossing events, distinct
// points, reference and fast times, their ratio, whether the full event sequences are
// identical, the dedupe time through the point set's table and through its sorted pass
// (the run's), and the grid's figures. Times are processor seconds (of all threads
// together), except the last three columns: the wall time of the fast search on every
// processor ("wall s") and on one thread ("1-thr s"), and their ratio.
//
//   crossing_bench [--full-reference] [--sizes 1000,10000,...] [--shapes plan,hatch-45deg]
//
// The reference runs up to 1e4 segments by default (up to 1e5 with --full-reference, some
// 50-120 s per shape); beyond that the table shows its time extrapolated from the largest
// measured size (marked ~), n^2 being its cost.
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "crossing/CrossingSearch.h"
#include "crossing/PointSet.h"
#include "support/Shapes.h"

namespace {

struct Recorder final : CrossingVisitor {
    std::vector<double> events;  // FirstSegment as (index, NaN), crossings as (x, y)
    void FirstSegment(int32_t i) override {
        events.push_back(i);
        events.push_back(std::nan(""));
    }
    void Crossing(double cx, double cy) override {
        events.push_back(cx);
        events.push_back(cy);
    }
};

// Cheap enough not to weigh on the timing: counts and a hash of the event bits.
struct Counter final : CrossingVisitor {
    int64_t crossings = 0;
    uint64_t hash = 1469598103934665603ull;
    void Mix(uint64_t v) { hash = (hash ^ v) * 1099511628211ull; }
    void FirstSegment(int32_t i) override { Mix(static_cast<uint64_t>(i)); }
    void Crossing(double cx, double cy) override {
        ++crossings;
        uint64_t a, b;
        std::memcpy(&a, &cx, 8);
        std::memcpy(&b, &cy, 8);
        Mix(a);
        Mix(b);
    }
};

// Processor time of this process: on a machine shared with other jobs, wall time says
// more about the neighbours than about the search.
using Clock = std::clock_t;
Clock Now() { return std::clock(); }
double Seconds(Clock from) { return static_cast<double>(std::clock() - from) / CLOCKS_PER_SEC; }
using Wall = std::chrono::steady_clock;
double WallSeconds(Wall::time_point from) { return std::chrono::duration<double>(Wall::now() - from).count(); }

long PeakRssMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10) / 1024;
    return -1;
}

std::vector<std::string> Split(const char* s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, ',')) out.push_back(item);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bool fullReference = false;
    std::vector<int32_t> sizes = {1000, 10000, 100000, 1000000};
    std::vector<std::string> only;
    for (int a = 1; a < argc; ++a) {
        if (std::strcmp(argv[a], "--full-reference") == 0) fullReference = true;
        else if (std::strcmp(argv[a], "--sizes") == 0 && a + 1 < argc) {
            sizes.clear();
            for (const std::string& s : Split(argv[++a])) sizes.push_back(std::atoi(s.c_str()));
        } else if (std::strcmp(argv[a], "--shapes") == 0 && a + 1 < argc) {
            only = Split(argv[++a]);
        } else {
            std::fprintf(stderr, "usage: %s [--full-reference] [--sizes N,N,...] [--shapes a,b]\n", argv[0]);
            return 2;
        }
    }
    const int32_t referenceLimit = fullReference ? 100000 : 10000;

    std::printf("%-15s %8s %9s %9s %10s %9s %9s %5s %8s %8s %7s %7s %7s %8s %8s %6s\n", "shape", "segments",
                "events", "points", "ref s", "fast s", "ratio", "same", "dedupe s", "sorted s", "cells", "regs/n",
                "cand/n", "wall s", "1-thr s", "x");
    for (const shapes::Shape& shape : shapes::AllShapes()) {
        if (!only.empty() && std::find(only.begin(), only.end(), shape.name) == only.end()) continue;
        double refPerPair = 0;  // seconds per pair of the largest reference run
        for (int32_t n : sizes) {
            const std::vector<TJwwEntLine> lines = shape.make(7, n);

            // Fast: best of three (one at 1e6).
            double fast = 1e300, wall = 1e300, wallOne = 1e300;
            Counter counted;
            CrossingStats stats;
            for (int rep = 0; rep < (n >= 1000000 ? 1 : 3); ++rep) {
                Counter c;
                const Clock t0 = Now();
                const Wall::time_point w0 = Wall::now();
                FindCrossings(lines.data(), n, c, &stats);
                wall = std::min(wall, WallSeconds(w0));
                fast = std::min(fast, Seconds(t0));
                counted = c;
                Counter one;
                const Wall::time_point w1 = Wall::now();
                FindCrossingsOnThreads(lines.data(), n, one, 0, 1);
                wallOne = std::min(wallOne, WallSeconds(w1));
                if (one.hash != c.hash || one.crossings != c.crossings) {
                    std::fprintf(stderr, "%s %d: one thread and all threads differ\n", shape.name.c_str(), n);
                    return 1;
                }
            }

            // Dedupe of the crossings in their order, as AddPoint does it.
            double dedupe = 0, sorted = 0;
            bool sortedSame = true;
            int64_t points = 0;
            {
                Recorder rec;
                FindCrossings(lines.data(), n, rec);
                PointSet set;
                const Clock t0 = Now();
                for (size_t k = 0; k < rec.events.size(); k += 2)
                    if (!std::isnan(rec.events[k + 1])) points += set.Insert(rec.events[k], rec.events[k + 1]);
                dedupe = Seconds(t0);

                // The same crossings through the sorted pass; it must keep as many.
                T1pList found;
                size_t count = 0;
                for (size_t k = 0; k < rec.events.size(); k += 2) {
                    if (std::isnan(rec.events[k + 1])) continue;
                    if (count % T1pList::kBlock == 0) found.resize(count + T1pList::kBlock);
                    found[count++] = T1pField{rec.events[k], rec.events[k + 1], 0};
                }
                std::vector<uint8_t> keep;
                const Clock t1 = Now();
                PointSet::KeepFirstDistinct(found, count, keep);
                sorted = Seconds(t1);
                if (std::count(keep.begin(), keep.end(), uint8_t{1}) != points) sortedSame = false;
            }

            char ref[32] = "-", ratio[32] = "-", same[8] = "-";
            if (n <= referenceLimit) {
                Recorder r, f;
                const Clock t0 = Now();
                FindCrossingsReference(lines.data(), n, r);
                const double refTime = Seconds(t0);
                FindCrossings(lines.data(), n, f);
                refPerPair = refTime / (0.5 * n * static_cast<double>(n));
                std::snprintf(ref, sizeof ref, "%.3f", refTime);
                std::snprintf(ratio, sizeof ratio, "%.0f", refTime / fast);
                const bool identical = r.events.size() == f.events.size() &&
                                       std::memcmp(r.events.data(), f.events.data(), r.events.size() * 8) == 0;
                std::snprintf(same, sizeof same, "%s", identical ? "yes" : "NO");
            } else if (refPerPair > 0) {
                const double est = refPerPair * 0.5 * n * static_cast<double>(n);
                std::snprintf(ref, sizeof ref, "~%.0f", est);
                std::snprintf(ratio, sizeof ratio, "~%.0f", est / fast);
            }
            char sortedText[32] = "DIFFERS";
            if (sortedSame) std::snprintf(sortedText, sizeof sortedText, "%.4f", sorted);
            std::printf("%-15s %8d %9lld %9lld %10s %9.4f %9s %5s %8.4f %8s %7lld %7.2f %7.2f %8.4f %8.4f %6.2f\n",
                        shape.name.c_str(), n, static_cast<long long>(counted.crossings),
                        static_cast<long long>(points), ref, fast, ratio, same, dedupe, sortedText,
                        static_cast<long long>(stats.columns * stats.rows),
                        static_cast<double>(stats.registrations) / n, static_cast<double>(stats.candidates) / n, wall,
                        wallOne, wallOne / wall);
            std::fflush(stdout);
        }
    }
    const long peak = PeakRssMb();
    if (peak >= 0) std::printf("peak resident memory of this process: %ld MB\n", peak);
    return 0;
}
