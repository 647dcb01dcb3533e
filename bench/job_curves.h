// job_bench's curve rows: a curve-heavy building plan at each size, run through the
// headless driver in curve mode and in the default mode and through the CGAL peer
// (exact circular kernel), with their points, times and peaks, the ratios and targets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "support/Options.h"

namespace bench {

struct CurveRowOptions {
    std::vector<int32_t> sizes = {100000, 1000000};  // entities, a third of them curves
    std::filesystem::path cgal;                      // the CGAL peer
    bool useCgal = true;
    double cgalLimit = 300;    // seconds; 0: none
    double driverLimit = 900;  // for the driver in curve mode; 0: none
};

// Adds --curves-sizes, --cgal, --no-cgal, --cgal-limit and --curves-limit to a table.
void AddCurveOptions(std::vector<Option>& options, CurveRowOptions& o);

// Runs and prints the rows and their targets, the input files in `work` (removed unless
// `keep`). False when a check failed (the reader, the driver, the default answer not
// the curve answer's beginning).
bool RunCurveRows(const CurveRowOptions& o, const std::filesystem::path& headless, const std::filesystem::path& work,
                  bool keep);

}  // namespace bench
