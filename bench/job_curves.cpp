// job_bench's curve rows (see job_curves.h). Each row writes the curve plan as the host
// would (segments as four numbers, circles and arcs as "ci" records), checks that the
// reader gives back the same records, and runs as child processes: the driver in curve
// mode, the driver in the default mode, and the CGAL peer. The curve answer must begin
// with the default answer; the CGAL peer's points are matched against the curve answer's.
#include "job_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "exchange/JwwGaibu.h"
#include "support/Child.h"
#include "support/CurveShapes.h"
#include "support/JobFiles.h"
#include "support/Report.h"

namespace fs = std::filesystem;

namespace bench {

namespace {

using shapes::CurveDrawing;

// Points closer than this on both axes are taken as one when CGAL's points are matched
// against ours: a tangency that the 15-digit coordinates turn into two crossings a few
// hundredths of a micrometre apart for CGAL is one touching point for us.
constexpr double kMatchTolerance = 1e-3;

// Builds the host-format text of the drawing. The header's bounding box is the union of each
// entity's box. Segments use their end points in min/max order. Circles and arcs both use the full
// circle's square, so an arc can widen the box past the part actually drawn. Entities are then
// written in `d.order`, so records of different kinds can interleave as the plan lists them.
std::string CurveHostFile(const CurveDrawing& d) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool first = true;
    auto extend = [&](double xa, double ya, double xb, double yb) {
        // The first entity seeds the box, so an empty drawing keeps the all-zero box rather than
        // the min/max of nothing.
        if (first) x0 = xa, y0 = ya, x1 = xb, y1 = yb, first = false;
        x0 = std::min(x0, xa), y0 = std::min(y0, ya), x1 = std::max(x1, xb), y1 = std::max(y1, yb);
    };
    for (const auto& s : d.segments) extend(std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2), std::max(s.y1, s.y2));
    for (const auto& c : d.circles) extend(c.cx - c.cr, c.cy - c.cr, c.cx + c.cr, c.cy + c.cr);
    for (const auto& a : d.arcs) extend(a.cx - a.cr, a.cy - a.cr, a.cx + a.cr, a.cy + a.cr);

    std::string out;
    // A size hint only: the string still grows if items run past the 80 characters each.
    out.reserve(d.order.size() * 80 + 1024);
    AppendHostHeader(out, x0, y0, x1, y1);
    // Writes each value after a space and ends the record with CRLF, e.g. a segment becomes " x1
    // y1 x2 y2\r\n".
    auto numbers = [&](std::initializer_list<double> vs) {
        for (double v : vs) {
            out += ' ';
            AppendNumber(out, v);
        }
        out += "\r\n";
    };
    // Walls, columns and door swings each in their own colour, as a user would draw them.
    CurveDrawing::Kind last = CurveDrawing::Kind::kSegment;
    bool colourSent = false;
    // An "lc" line is sent before the first item and again only when the kind changes, giving
    // colour one more than the kind's enum value. Runs of one kind in `d.order` therefore share a
    // single colour line.
    for (const CurveDrawing::Item& it : d.order) {
        if (!colourSent || it.kind != last) {
            out += "lc" + std::to_string(1 + static_cast<int>(it.kind)) + "\r\n";
            last = it.kind;
            colourSent = true;
        }
        // The item's index points into its own kind's vector, not into a shared list.
        const auto k = static_cast<size_t>(it.index);
        switch (it.kind) {
        case CurveDrawing::Kind::kSegment: {
            const TJwwEntLine& s = d.segments[k];
            numbers({s.x1, s.y1, s.x2, s.y2});
            break;
        }
        case CurveDrawing::Kind::kCircle: {
            const TJwwEntCircle& c = d.circles[k];
            out += "ci";
            numbers({c.cx, c.cy, c.cr});
            break;
        }
        case CurveDrawing::Kind::kArc: {
            const TJwwEntArc& a = d.arcs[k];
            out += "ci";
            // Arcs reuse the circle's "ci" tag with four more values after centre and radius, so
            // the reader tells them apart by the number of values on the line.
            numbers({a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka});
            break;
        }
        }
    }
    return out;
}

// Whether the reader gives back every record of the drawing with its values.
std::string ReaderCheck(const CurveDrawing& d, const fs::path& input) {
    // Reads the written file back through the same reader the driver uses.
    auto jg = std::make_unique<TJGdata>();
    jg->OpenTempFile(input.u16string());
    // Counts are compared first, so the indexed loops below never reach past what the reader
    // returned.
    if (static_cast<size_t>(jg->EntLineN) != d.segments.size() || static_cast<size_t>(jg->EntCircN) != d.circles.size() ||
        static_cast<size_t>(jg->EntArcN) != d.arcs.size())
        return "READ " + std::to_string(jg->EntLineN) + "/" + std::to_string(jg->EntCircN) + "/" +
               std::to_string(jg->EntArcN) + " RECORDS";
    // Values are compared with exact equality, so any rounding while writing or reading shows up
    // as "READ WRONG". The first mismatch found is the one reported.
    for (size_t k = 0; k < d.segments.size(); ++k) {
        const TJwwEntLine &a = jg->EntLine[k], &b = d.segments[k];
        if (a.x1 != b.x1 || a.y1 != b.y1 || a.x2 != b.x2 || a.y2 != b.y2) return "SEGMENT " + std::to_string(k) + " READ WRONG";
    }
    for (size_t k = 0; k < d.circles.size(); ++k) {
        const TJwwEntCircle &a = jg->EntCirc[k], &b = d.circles[k];
        if (a.cx != b.cx || a.cy != b.cy || a.cr != b.cr) return "CIRCLE " + std::to_string(k) + " READ WRONG";
    }
    for (size_t k = 0; k < d.arcs.size(); ++k) {
        const TJwwEntArc &a = jg->EntArc[k], &b = d.arcs[k];
        if (a.cx != b.cx || a.cy != b.cy || a.cr != b.cr || a.sa != b.sa || a.ea != b.ea || a.he != b.he || a.ka != b.ka)
            return "ARC " + std::to_string(k) + " READ WRONG";
    }
    // An empty string means every record came back unchanged, and callers treat it that way.
    return "";
}

// A 2D point from an answer or from the peer's output; coordinates are compared per axis, never by
// distance.
struct Point {
    double x, y;
};

// The points of an answer's "pt" lines, or of the peer's "x y" lines (`prefix` empty).
std::vector<Point> ParsePoints(const std::string& text, const char* prefix) {
    // Walks the text line by line. The final line needs no newline, since `end` then becomes
    // `text.size()` and `at` moves past the end.
    std::vector<Point> out;
    const size_t skip = std::strlen(prefix);
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        // An empty prefix matches every line. Lines that are only the prefix, with nothing after
        // it, are skipped.
        if (text.compare(at, skip, prefix) == 0 && end > at + skip) {
            const std::string line = text.substr(at + skip, end - at - skip);
            char* rest = nullptr;
            // The second `strtod` starts where the first stopped, so "pt 1.5 -2\n" gives (1.5,
            // -2).
            const double x = std::strtod(line.c_str(), &rest);
            const double y = std::strtod(rest, nullptr);
            out.push_back({x, y});
        }
        at = end + 1;
    }
    return out;
}

// How many of `a` have no point of `b` within `tol` on both axes.
size_t Unmatched(const std::vector<Point>& a, const std::vector<Point>& b, double tol) {
    // Hash collisions between cells only add candidates: each candidate still passes the exact
    // per-axis test below, so the count does not depend on them.
    auto key = [&](int64_t i, int64_t j) { return static_cast<uint64_t>(i) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(j); };
    // Cells are `tol` wide, so a point within `tol` on both axes lies in the same or a
    // neighbouring cell. With tol 1e-3, x = 0.0025 falls in cell 2 and 0.0034 in cell 3, which is
    // still within 0.0009.
    auto cell = [&](double v) { return static_cast<int64_t>(std::floor(v / tol)); };
    std::unordered_map<uint64_t, std::vector<uint32_t>> cells;
    cells.reserve(b.size());
    // Indexes every point of `b` once. If `b` is empty, every point of `a` counts as unmatched; if
    // `a` is empty, the result is 0.
    for (size_t k = 0; k < b.size(); ++k) cells[key(cell(b[k].x), cell(b[k].y))].push_back(static_cast<uint32_t>(k));
    size_t missing = 0;
    for (const Point& p : a) {
        const int64_t ci = cell(p.x), cj = cell(p.y);
        bool found = false;
        // Searches the 3×3 block of cells around the point and stops at the first match.
        for (int64_t di = -1; di <= 1 && !found; ++di)
            for (int64_t dj = -1; dj <= 1 && !found; ++dj) {
                const auto it = cells.find(key(ci + di, cj + dj));
                if (it == cells.end()) continue;
                for (uint32_t k : it->second)
                    if (std::fabs(b[k].x - p.x) <= tol && std::fabs(b[k].y - p.y) <= tol) found = true;
            }
        if (!found) ++missing;
    }
    return missing;
}

// One row's inputs, child results and derived counts. The CGAL counts stay -1 unless the peer
// finishes, and the table prints "-" for them. `check` first holds the reader's verdict and later
// the joined notes.
struct CurveRow {
    int32_t size = 0;
    size_t segments = 0, circles = 0, arcs = 0;
    ChildResult curve, plain, cgal;
    bool cgalRun = false;
    size_t curvePoints = 0, plainPoints = 0;
    long long cgalPoints = -1;    // the crossings CGAL reports
    long long cgalWithEnds = -1;  // and the shared end points beside them
    size_t cgalNotOurs = 0, oursNotCgal = 0;  // unmatched points, when CGAL finished
    std::string check;
    bool same = true;
};

// Runs one size end to end: write and verify the input, run the curve mode, run the default mode,
// then optionally run the CGAL peer. Failed checks clear `same`, while a curve-mode timeout only
// adds a note.
CurveRow MeasureCurves(const CurveRowOptions& o, const fs::path& headless, const fs::path& work, bool keep, int32_t n,
                       bool cgal) {
    CurveRow row;
    row.size = n;
    const fs::path input = work / ("curve-plan-" + std::to_string(n) + ".txt");
    {
        // The seed depends only on `n`. The drawing lives in this block, so it is freed before any
        // child process starts.
        const CurveDrawing d = shapes::CurvePlan(20261217u + static_cast<uint64_t>(n), n);
        row.segments = d.segments.size();
        row.circles = d.circles.size();
        row.arcs = d.arcs.size();
        WriteFile(input, CurveHostFile(d));
        row.check = ReaderCheck(d, input);
    }
    std::vector<std::string> notes;
    // A reader mismatch still lets the drivers run, so the row's times are reported anyway.
    if (!row.check.empty()) {
        row.same = false;
        notes.push_back(row.check);
    }

    // Separate directories keep the two modes' "JWC_TEMP.TXT" answers from overwriting each other.
    const fs::path curveDir = work / "curves", plainDir = work / "plain";
    PlaceInput(input, curveDir);
    Command curve(headless, {"--curves", curveDir});
    curve.limit = o.driverLimit;
    row.curve = RunProcess(curve);
    PlaceInput(input, plainDir);
    row.plain = RunProcess(Command(headless, {plainDir}));
    // A failed run yields an empty answer, so its point count is 0 and no stale file is read.
    const std::string curveAnswer = row.curve.ok ? ReadFile(curveDir / "JWC_TEMP.TXT") : std::string();
    const std::string plainAnswer = row.plain.ok ? ReadFile(plainDir / "JWC_TEMP.TXT") : std::string();
    const std::vector<Point> ours = ParsePoints(curveAnswer, "pt ");
    row.curvePoints = ours.size();
    row.plainPoints = ParsePoints(plainAnswer, "pt ").size();
    if (!row.plain.ok) {
        row.same = false;
        notes.push_back("DEFAULT MODE FAILED");
    }
    // Stopping at the time limit is not counted as a failed check; only a real failure clears
    // `same`.
    if (row.curve.timedOut) {
        notes.push_back("curve mode stopped at its limit");
    } else if (!row.curve.ok) {
        row.same = false;
        notes.push_back("CURVE MODE FAILED");
    } else if (row.plain.ok) {
        // Today's answer is the beginning of the curve mode's.
        if (curveAnswer.compare(0, plainAnswer.size(), plainAnswer) == 0) {
            notes.push_back("default = curve's beginning");
        } else {
            row.same = false;
            notes.push_back("DEFAULT NOT THE CURVE ANSWER'S BEGINNING");
        }
    }

    if (cgal) {
        const fs::path out = work / "cgal.out", points = work / "cgal.points";
        // The peer reads the same input file and writes its points to `points`. Its standard
        // output, which holds the two counts, goes to `out`.
        Command peer(o.cgal, {input, points});
        peer.out = out;
        peer.limit = o.cgalLimit;
        row.cgal = RunProcess(peer);
        row.cgalRun = true;
        if (row.cgal.ok) {
            const std::string counts = ReadFile(out);
            char* rest = nullptr;
            // The second `strtoll` resumes where the first stopped, reading two integers such as
            // "12 15" in order.
            row.cgalPoints = std::strtoll(counts.c_str(), &rest, 10);
            row.cgalWithEnds = std::strtoll(rest, nullptr, 10);
            // Points are matched in both directions only when the curve answer exists; otherwise
            // `ours` is empty and every CGAL point would count as missing.
            if (row.curve.ok) {
                const std::vector<Point> theirs = ParsePoints(ReadFile(points), "");
                row.cgalNotOurs = Unmatched(theirs, ours, kMatchTolerance);
                row.oursNotCgal = Unmatched(ours, theirs, kMatchTolerance);
            }
        }
        // The peer's files are removed whether or not it succeeded; the input stays only with
        // `keep`.
        fs::remove(out);
        fs::remove(points);
    }
    if (!keep) fs::remove(input);
    // The reader's verdict is already in `notes`, so clearing `check` loses nothing. The notes are
    // joined with ", ".
    row.check.clear();
    for (const std::string& note : notes) row.check += (row.check.empty() ? "" : ", ") + note;
    return row;
}

// "-" when no peak was recorded. "> " marks a peak taken from a run stopped at its limit.
std::string Peak(const ChildResult& r) { return r.peakMB > 0 ? (r.timedOut ? "> " : "") + Format("%.1f", r.peakMB) : "-"; }

// "-" unless the run succeeded and the count is known; a CGAL count left at -1 also prints "-".
std::string Points(const ChildResult& r, long long n) { return r.ok && n >= 0 ? std::to_string(n) : "-"; }

// User CPU seconds per answer point of the curve mode over the default mode's. The
// machine may be shared: CPU time is the fairer figure, wall time is printed beside it.
double PerPoint(const ChildResult& r, size_t points) { return r.user / static_cast<double>(std::max<size_t>(points, 1)); }
// Dividing by at least one point avoids zero. For example, 2.0 s over 1e6 points is 2e-6 s a
// point. The 1e-12 floor keeps a zero-time default run from dividing by zero.
double PerPointRatio(const CurveRow& r) {
    return PerPoint(r.curve, r.curvePoints) / std::max(PerPoint(r.plain, r.plainPoints), 1e-12);
}

// CGAL's user time over the curve mode's; "> " when CGAL was stopped at its limit.
std::string UserRatio(const CurveRow& r) {
    // At 10 or more, no decimals are shown: 23.4 prints as "23x" and 4.56 as "4.6x".
    const double ratio = r.cgal.user / std::max(r.curve.user, 1e-9);
    return (r.cgal.timedOut ? "> " : "") + Format(ratio >= 10 ? "%.0fx" : "%.1fx", ratio);
}

void PrintCurveRow(const CurveRow& r) {
    const std::string ratio = r.cgalRun ? PeerRatio(r.cgal, r.curve) : "-";
    std::string userRatio = "-";
    // The user ratio needs a curve time and a CGAL time, and a timed-out CGAL run still provides a
    // lower bound.
    if (r.cgalRun && r.curve.ok && (r.cgal.ok || r.cgal.timedOut)) userRatio = UserRatio(r);
    std::printf("%8zu %7zu %7zu | %8s %8s %7.3f %7s | %8s %7.3f %7.3f %7s | %8s %9s %8s %7s | %7s %7s | %6s | %s\n",
                r.segments, r.circles, r.arcs, Points(r.curve, static_cast<long long>(r.curvePoints)).c_str(),
                PeerSeconds(r.curve).c_str(), r.curve.user, Peak(r.curve).c_str(),
                Points(r.plain, static_cast<long long>(r.plainPoints)).c_str(), r.plain.seconds, r.plain.user,
                Peak(r.plain).c_str(), r.cgalRun ? Points(r.cgal, r.cgalPoints).c_str() : "-",
                r.cgalRun ? PeerSeconds(r.cgal).c_str() : "-", r.cgalRun ? Format("%.3f", r.cgal.user).c_str() : "-",
                r.cgalRun ? Peak(r.cgal).c_str() : "-", ratio.c_str(), userRatio.c_str(),
                r.curve.ok && r.plain.ok && r.plain.user > 0 ? Format("%.2f", PerPointRatio(r)).c_str() : "-",
                r.check.c_str());
    // The matching line only appears when both sides finished, because the unmatched counts are
    // computed only then.
    if (r.cgalRun && r.cgal.ok && r.curve.ok)
        std::printf("%25s CGAL with shared end points: %lld; of those, with none of ours within %g: %zu; ours with\n"
                    "%25s none of those: %zu\n",
                    "", r.cgalWithEnds, kMatchTolerance, r.cgalNotOurs, "", r.oursNotCgal);
    std::fflush(stdout);
}

void PrintCurveTargets(const std::vector<CurveRow>& rows) {
    Target speed("curve mode's whole job >= 10x faster than CGAL at 1e5, 1e6 (user)");
    Target perPoint("curve mode's time per point <= 2x the default's at 1e5, 1e6 (user)");
    for (const CurveRow& r : rows) {
        const std::string label = "curve-plan " + std::to_string(r.size);
        // Only sizes of 100000 or more are judged, for both targets.
        if (r.size >= 100000) {
            if (!r.curve.ok) {
                speed.Missed(label + ": the curve mode " + (r.curve.timedOut ? "stopped at its limit" : "failed"));
            } else if (!r.cgalRun || (!r.cgal.ok && !r.cgal.timedOut)) {
                // No usable CGAL time leaves the speed target unknown rather than missed.
                speed.Unknown(label + ": no CGAL time");
            } else {
                // On user CPU seconds; a CGAL run stopped at its limit gives a lower bound.
                const double ratio = r.cgal.user / std::max(r.curve.user, 1e-9);
                const std::string note = label + ": user " + UserRatio(r) + " (wall " + PeerRatio(r.cgal, r.curve) + ")";
                // A stopped CGAL run under 10x is only a lower bound, so it counts as unknown
                // rather than missed.
                if (ratio >= 10) speed.Met(note);
                else if (r.cgal.timedOut) speed.Unknown(note);
                else speed.Missed(note);
            }
        }
        if (r.size < 100000) continue;  // a few hundredths of a second: process start-up
        if (r.curve.ok && r.plain.ok) {
            const double q = PerPointRatio(r);
            const std::string note = label + ": " + Format("%.2fx", q) + " (" +
                                     Format("%.3g", PerPoint(r.curve, r.curvePoints) * 1e6) + " against " +
                                     Format("%.3g", PerPoint(r.plain, r.plainPoints) * 1e6) + " us of user time a point)";
            // Per-point times are shown in microseconds; `q` is the curve's user time per point
            // over the default's.
            if (q <= 2) perPoint.Met(note);
            else perPoint.Missed(note);
        } else {
            perPoint.Unknown(label + ": a mode did not finish");
        }
    }
    speed.Print();
    perPoint.Print();
}

}  // namespace

void AddCurveOptions(std::vector<Option>& options, CurveRowOptions& o) {
    // Each setter captures `o` by reference, so `o` must outlive the option table's use.
    options.push_back({"--curves-sizes", "N,N,...",
                       "entity counts of the curve rows (default 100000,1000000; \"\": none)",
                       [&](const std::string& v) { o.sizes = ParseSizes(v); }});
    options.push_back({"--cgal", "PATH",
                       "the CGAL peer (default: peers/cgal_curves_peer beside this program; skipped when absent)",
                       [&](const std::string& v) { o.cgal = v; }});
    options.push_back({"--no-cgal", "", "do not run the CGAL peer", [&](const std::string&) { o.useCgal = false; }});
    // `atof` gives 0 on text it cannot read, which this option treats as "never".
    options.push_back({"--cgal-limit", "S", "seconds after which a CGAL run is stopped (default 300; 0: never)",
                       [&](const std::string& v) { o.cgalLimit = std::atof(v.c_str()); }});
    options.push_back({"--curves-limit", "S",
                       "seconds after which the driver in curve mode is stopped (default 900; 0: never)",
                       [&](const std::string& v) { o.driverLimit = std::atof(v.c_str()); }});
}

bool RunCurveRows(const CurveRowOptions& options, const fs::path& headless, const fs::path& work, bool keep) {
    // With no sizes, nothing is printed and the result is a pass.
    if (options.sizes.empty()) return true;
    // Works on a copy so the default peer path can be filled in without changing the caller's
    // options.
    CurveRowOptions o = options;
    if (o.cgal.empty()) o.cgal = Beside("peers/cgal_curves_peer");
    // A missing peer binary skips CGAL without failing the run.
    const bool cgal = o.useCgal && fs::exists(o.cgal);

    std::printf("\ncurve rows: a building plan with door swings (quarter arcs), round columns and fillets, about a\n"
                "third of the entities circles and arcs. curve = the driver with --curves (stopped after %.0f s),\n"
                "default = the driver without it, on the same file; CGAL = the exact circular kernel's\n"
                "compute_intersection_points over the same segments, circles and arcs, stopped after %.0f s.\n"
                "CGAL/curve: wall and user time ratios; s/pt: curve's user seconds per point over default's.\n"
                "The targets are judged on user CPU time, the fairer figure on a shared machine.\n",
                o.driverLimit, o.cgalLimit);
    if (o.useCgal && !cgal)
        std::printf("CGAL peer not found: %s (its columns stay empty; it is built where libcgal-dev is installed)\n",
                    o.cgal.string().c_str());
    std::printf("\n%8s %7s %7s | %8s %8s %7s %7s | %8s %7s %7s %7s | %8s %9s %8s %7s | %15s | %6s | %s\n", "segments",
                "circles", "arcs", "curve pt", "wall s", "user s", "peak MB", "dflt pt", "wall s", "user s", "peak MB",
                "CGAL pt", "wall s", "user s", "peak MB", "CGAL/curve", "s/pt", "checks");
    std::vector<CurveRow> rows;
    bool same = true;
    // Every size runs and prints even after an earlier row fails; the result is true only if all
    // rows kept `same`.
    for (int32_t n : o.sizes) {
        rows.push_back(MeasureCurves(o, headless, work, keep, n, cgal));
        PrintCurveRow(rows.back());
        same = same && rows.back().same;
    }
    std::printf("\ncurve targets:\n");
    PrintCurveTargets(rows);
    return same;
}

}  // namespace bench
