// Programs as child processes of a benchmark, with a time limit, an optional cap on
// their address space, and their wall time, CPU time, peak resident size and minor
// page faults.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

namespace bench {

struct Command {
    Command() = default;
    Command(std::filesystem::path program, std::vector<std::filesystem::path> arguments)
        : exe(std::move(program)), args(std::move(arguments)) {}

    std::filesystem::path exe;
    std::vector<std::filesystem::path> args;
    std::filesystem::path out;  // standard output; empty: nowhere
    double limit = 0;           // seconds after which it is stopped; 0: never
    std::filesystem::path err;  // standard error; empty: nowhere
    double memoryMB = 0;        // cap on its address space; 0: none (not on Windows)
};

struct ChildResult {
    bool started = false;
    bool ok = false;        // ended by itself with exit code 0
    bool timedOut = false;  // stopped at its limit
    int exitCode = -1;      // when it ended by itself
    int signal = 0;         // the signal that ended it, if one did (POSIX)
    double seconds = 0;     // wall time
    double user = 0, sys = 0;
    double peakMB = 0;
    long long minorFaults = -1;  // page faults served without I/O (POSIX); -1: not known
};

// A child's peak resident size counts the address space it was spawned from (Linux
// carries the high-water mark across exec), so children are started from a small
// helper process forked by StartSpawner, which is to be called before the benchmark
// holds anything large. Without it (or on Windows) they start from this process.
void StartSpawner();
void StopSpawner();

ChildResult RunProcess(const Command& c);

}  // namespace bench
