// The libFuzzer side of a check: a property that does not hold is a crash, so that
// libFuzzer keeps the input (and the replay program stops at it).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzcheck {

inline int Require(const std::string& failure) {
    if (failure.empty()) return 0;
    std::fprintf(stderr, "property violated: %s\n", failure.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzzcheck
