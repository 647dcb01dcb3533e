// The benchmarks' printed figures and targets.
#include "support/Report.h"

#include <algorithm>
#include <cstdio>

namespace bench {

std::string Format(const char* fmt, double v) {
    char buf[64];
    // Output longer than 63 characters is cut off.
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

std::string PeerSeconds(const ChildResult& r) {
    if (r.timedOut) return "> " + Format("%.3g", r.seconds) + " s";
    return r.ok ? Format("%.3f", r.seconds) : "FAILED";
}

std::string PeerRatio(const ChildResult& peer, const ChildResult& job) {
    // Gives "-" when our job failed, or when the peer failed without reaching its time limit.
    if (!job.ok || (!peer.ok && !peer.timedOut)) return "-";
    // The floor of 1e-9 keeps a zero job time from dividing by zero.
    const double ratio = peer.seconds / std::max(job.seconds, 1e-9);
    // For example, 12.4 prints as "12x" and 3.27 as "3.3x".
    return (peer.timedOut ? "> " : "") + Format(ratio >= 10 ? "%.0fx" : "%.1fx", ratio);
}

void Target::Print() const {
    std::string verdict;
    // Any miss gives "NOT MET"; with no rows met, unknown rows alone still read "not measured".
    if (missed_ > 0) verdict = "NOT MET";
    else if (met_ == 0) verdict = "not measured";
    else if (unknown_ > 0) verdict = "met where measured, " + std::to_string(unknown_) + " not measured";
    else verdict = "met";
    std::printf("  %-58s %s\n", what_.c_str(), verdict.c_str());
    for (const std::string& n : notes_) std::printf("      %s\n", n.c_str());
}

}  // namespace bench
