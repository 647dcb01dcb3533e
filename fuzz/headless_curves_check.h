// The whole flow in curve mode (the program started with /curves, the driver with
// --curves): the same input layout and properties as fuzz/headless_check.h, with the
// curve crossings after the segments' (see there). Its seeds hold circles, arcs and
// ellipses among the segments.
#pragma once

#include <cstdint>
#include <string>

#include "fuzz/headless_check.h"

namespace fuzzcheck {

inline std::string CheckHeadlessCurves(const uint8_t* data, size_t size) { return CheckFlow(data, size, true); }

}  // namespace fuzzcheck
