// The whole job, measured: for each drawing shape and size it writes a host-like
// JWC_TEMP.TXT, times reading it and the crossing search in process, and runs on it, as
// child processes with wall time, CPU time and peak memory: the headless driver (our
// whole job), the same job with the literal nested loop over all pairs (where that
// finishes in reasonable time), and a GEOS peer (an STR tree and GEOS's segment
// intersector), so that each row shows our job beside both. The driver's output is
// checked against the points of the in-process search and against the literal job's.
// Where the 32-bit build of the driver is found (linux-i686 preset), it runs too, through
// qemu-i386 within a 2 GB guest address space, and must give the same bytes.
//
//   job_bench [--headless PATH] [--literal PATH] [--geos PATH] [--sizes 1000,...]
//             [--shapes plan,...] [--no-reference] [--reference-max N]
//             [--literal-limit S] [--no-geos] [--geos-limit S] [--work DIR] [--keep]
//             [--headless-i686 PATH] [--emulator PATH] [--i686-reserve SIZE] [--i686-max N]
//             [--curves-sizes N,...] [--cgal PATH] [--no-cgal] [--cgal-limit S] [--curves-limit S]
//             [--growth]
//
// Then the curve rows (job_curves.cpp): a curve-heavy plan through the driver in both
// modes and through a CGAL peer.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "crossing/CrossingSearch.h"
#include "crossing/PointSet.h"
#include "app/Unit1.h"
#include "exchange/JwwGaibu.h"
#include "platform/Platform.h"
#include "platform/TextFile.h"
#include "job_curves.h"
#include "support/Child.h"
#include "support/JobFiles.h"
#include "support/Options.h"
#include "support/Report.h"
#include "support/Shapes.h"
#include "util/MyFunc.h"

namespace fs = std::filesystem;

namespace {

using bench::AppendHostHeader;
using bench::AppendNumber;
using bench::Format;
using bench::PeerRatio;
using bench::PeerSeconds;
using bench::PlaceInput;
using bench::ReadFile;
using bench::Target;
using bench::WriteFile;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct Options {
    fs::path headless, literal, geos;
    fs::path work;
    std::vector<int32_t> sizes = {1000, 10000, 100000, 1000000, 5000000};
    std::vector<std::string> shapes;
    bool reference = true;
    int32_t referenceMax = 100000;
    double literalLimit = 900;  // seconds; 0: none
    bool useGeos = true;
    double geosLimit = 60;  // GEOS is quadratic on 45-degree hatching
    bool keep = false;
    fs::path headless32;                        // the linux-i686 driver
    fs::path emulator = "/usr/bin/qemu-i386";   // what runs it on a 64-bit host
    std::string reserve32 = "2G";               // its guest address space (qemu's -R)
    int32_t max32 = 5000000;                    // largest size at which it runs
    bench::CurveRowOptions curves;
    bool growth = false;                        // rows at kGrowthSize for kGrowthShapes
};

// The growth rows: how time and peak scale from 1e6 to 1e7 segments on two shapes.
constexpr int32_t kGrowthFrom = 1000000;
constexpr int32_t kGrowthSize = 10000000;
const char* const kGrowthShapes[] = {"plan", "random-short"};

// Parses the command line; false after printing the usage.
bool ParseOptions(int argc, char** argv, Options& o) {
    using bench::Option;
    std::vector<Option> options = {
        {"--headless", "PATH", "the rq62-headless driver (default: ../app/ beside this program)",
         [&](const std::string& v) { o.headless = v; }},
        {"--literal", "PATH", "the job with the literal pair loop (default: peers/literal_job beside this program)",
         [&](const std::string& v) { o.literal = v; }},
        {"--geos", "PATH", "the GEOS peer (default: peers/geos_peer beside this program; skipped when absent)",
         [&](const std::string& v) { o.geos = v; }},
        {"--sizes", "N,N,...", "segment counts (default 1000,10000,100000,1000000,5000000)",
         [&](const std::string& v) { o.sizes = bench::ParseSizes(v); }},
        {"--shapes", "NAME,...",
         "plan, random-short, hatch-0deg, hatch-45deg, plan-polylines, hatch-crossed\n(default: all)",
         [&](const std::string& v) { o.shapes = bench::SplitCommas(v); }},
        {"--no-reference", "", "do not run the literal job", [&](const std::string&) { o.reference = false; }},
        {"--reference-max", "N", "largest size at which the literal job runs (default 100000)",
         [&](const std::string& v) { o.referenceMax = static_cast<int32_t>(std::atol(v.c_str())); }},
        {"--literal-limit", "S", "seconds after which a literal job is stopped (default 900; 0: never)",
         [&](const std::string& v) { o.literalLimit = std::atof(v.c_str()); }},
        {"--no-geos", "", "do not run the GEOS peer", [&](const std::string&) { o.useGeos = false; }},
        {"--geos-limit", "S", "seconds after which a GEOS run is stopped (default 60; 0: never)",
         [&](const std::string& v) { o.geosLimit = std::atof(v.c_str()); }},
        {"--work", "DIR", "folder for the generated files (default: a new temporary folder)",
         [&](const std::string& v) { o.work = v; }},
        {"--keep", "", "keep the generated input files (SHAPE-SIZE.txt) in the work folder",
         [&](const std::string&) { o.keep = true; }},
        {"--headless-i686", "PATH",
         "the 32-bit driver (default: build/linux-i686/app/rq62-headless; skipped when absent)",
         [&](const std::string& v) { o.headless32 = v; }},
        {"--emulator", "PATH", "what runs the 32-bit driver (default /usr/bin/qemu-i386)",
         [&](const std::string& v) { o.emulator = v; }},
        {"--i686-reserve", "SIZE", "the 32-bit driver's address space, qemu's -R (default 2G; 0: all 4 GB)",
         [&](const std::string& v) { o.reserve32 = v; }},
        {"--i686-max", "N", "largest size at which the 32-bit driver runs (default 5000000)",
         [&](const std::string& v) { o.max32 = static_cast<int32_t>(std::atol(v.c_str())); }},
        {"--growth", "",
         "after the other rows, rows at 1e7 segments for plan and random-short and their growth\n"
         "from the 1e6 rows (give 1000000 in --sizes; about 2 GB and several minutes)",
         [&](const std::string&) { o.growth = true; }},
    };
    bench::AddCurveOptions(options, o.curves);
    if (!bench::ParseOptions(argc, argv, "job_bench", options)) return false;
    if (o.headless.empty()) o.headless = bench::Beside("../app/rq62-headless");
    if (o.literal.empty()) o.literal = bench::Beside("peers/literal_job");
    if (o.geos.empty()) o.geos = bench::Beside("peers/geos_peer");
    // build/PRESET/bench/job_bench: the 32-bit driver is build/linux-i686/app/rq62-headless.
    if (o.headless32.empty())
        o.headless32 =
            (fs::path(platform::ExecutablePath()).parent_path() / "../../linux-i686/app/rq62-headless").lexically_normal();
    return true;
}

// ---- the host-like input file -------------------------------------------------------

// Header and current settings as the host writes them, then the segments: free ones
// in runs under changing colours, polylines between "pl" and "#".
std::string HostFile(const std::vector<TJwwEntLine>& segs) {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!segs.empty()) x0 = x1 = segs[0].x1, y0 = y1 = segs[0].y1;
    for (const auto& s : segs) {
        x0 = std::min({x0, s.x1, s.x2});
        x1 = std::max({x1, s.x1, s.x2});
        y0 = std::min({y0, s.y1, s.y2});
        y1 = std::max({y1, s.y1, s.y2});
    }
    std::string out;
    out.reserve(segs.size() * 72 + 1024);
    AppendHostHeader(out, x0, y0, x1, y1);

    int32_t curve = 0;
    int32_t sinceColour = 0;
    for (const auto& s : segs) {
        if (s.CrvNo != curve) {
            if (curve >= 1) out += "#\r\n";
            if (s.CrvNo >= 1) out += "pl\r\n";
            curve = s.CrvNo;
        }
        if (curve < 1 && ++sinceColour == 40) {
            sinceColour = 0;
            out += "lc" + std::to_string(1 + (&s - segs.data()) / 40 % 8) + "\r\n";
        }
        out += ' ';
        AppendNumber(out, s.x1);
        out += ' ';
        AppendNumber(out, s.y1);
        out += ' ';
        AppendNumber(out, s.x2);
        out += ' ';
        AppendNumber(out, s.y2);
        out += "\r\n";
    }
    if (curve >= 1) out += "#\r\n";
    return out;
}

// ---- the searches ---------------------------------------------------------------------

// Keeps the distinct crossings in the order found, as the run does: every crossing
// recorded, then the sorted dedupe (Finish).
class Collector final : public CrossingVisitor {
public:
    std::vector<double> xs, ys;
    void FirstSegment(int32_t) override {}
    void Crossing(double cx, double cy) override {
        if (found_ % T1pList::kBlock == 0) points_.resize(found_ + T1pList::kBlock);
        points_[found_++] = T1pField{cx, cy, 0};
    }
    void Finish() {
        std::vector<uint8_t> keep;
        PointSet::KeepFirstDistinct(points_, found_, keep);
        for (size_t k = 0; k < found_; ++k) {
            if (!keep[k]) continue;
            xs.push_back(points_[k].x);
            ys.push_back(points_[k].y);
        }
        points_.resize(0);
        found_ = 0;
    }

private:
    T1pList points_;
    size_t found_ = 0;
};

// Counts what the search reports, to time the search on its own.
class Counter final : public CrossingVisitor {
public:
    int64_t crossings = 0;
    void FirstSegment(int32_t) override {}
    void Crossing(double, double) override { ++crossings; }
};

// The answer the program must write for these points with the default choices; the
// time spent putting the commands into the buffer and writing the file.
std::string ExpectedAnswer(TJGdata& jg, const Collector& pts, const fs::path& scratch, double& emitSeconds,
                           double& saveSeconds) {
    const auto t0 = Clock::now();
    jg.StopJwwGaibu();
    jg.S_Init();
    SendRunOpening(jg, 0);
    for (size_t k = 0; k < pts.xs.size(); ++k) jg.S_Ten(pts.xs[k], pts.ys[k]);
    const auto t1 = Clock::now();
    jg.SaveTempFile(scratch.u16string());
    saveSeconds = Seconds(t1, Clock::now());
    emitSeconds = Seconds(t0, t1);
    jg.StopJwwGaibu();
    return ReadFile(scratch);
}

// ---- programs as child processes ----------------------------------------------------------

using bench::Command;
using bench::RunProcess;
using bench::StartSpawner;
using bench::StopSpawner;
using JobResult = bench::ChildResult;

struct Row {
    std::string shape;
    int32_t size = 0;  // as asked
    int32_t segments = 0;
    size_t points = 0;
    double ours = 0;    // the search with dedupe, in process
    double read = 0;
    double search = 0;  // the search alone, without dedupe
    double emit = 0;    // the commands into the buffer
    double save = 0;    // SaveTempFile
    JobResult job;
    bool literalRun = false;
    JobResult literal;
    bool geosRun = false;
    JobResult geos;
    long long geosPoints = -1;
    bool i686Run = false;
    JobResult i686;  // the 32-bit driver through the emulator
    std::string check;  // how the driver's output compared
    bool same = false;
};

double MedianOf3(double a, double b, double c) { return std::max(std::min(a, b), std::min(std::max(a, b), c)); }

Row Measure(const Options& o, const shapes::Shape& shape, int32_t n, bool literal, bool geos, bool i686) {
    Row row;
    row.shape = shape.name;
    row.size = n;
    const fs::path input = o.work / (shape.name + "-" + std::to_string(n) + ".txt");
    WriteFile(input, HostFile(shape.make(20240607u + static_cast<uint64_t>(n), n)));

    // Reading and tokenizing: the floor of the whole job.
    double reads[3];
    auto jg = std::make_unique<TJGdata>();
    for (double& t : reads) {
        jg = std::make_unique<TJGdata>();
        const auto t0 = Clock::now();
        jg->OpenTempFile(input.u16string());
        t = Seconds(t0, Clock::now());
    }
    row.read = MedianOf3(reads[0], reads[1], reads[2]);
    row.segments = jg->EntLineN;

    {
        Counter count;
        const auto t0 = Clock::now();
        FindCrossings(jg->EntLine.data(), jg->EntLineN, count);
        row.search = Seconds(t0, Clock::now());
    }
    std::string want;
    {
        Collector ours;
        const auto t0 = Clock::now();
        FindCrossings(jg->EntLine.data(), jg->EntLineN, ours);
        ours.Finish();
        row.ours = Seconds(t0, Clock::now());
        row.points = ours.xs.size();
        want = ExpectedAnswer(*jg, ours, o.work / "expected.txt", row.emit, row.save);
    }
    jg.reset();

    // Our whole job.
    const fs::path jobDir = o.work / "job";
    PlaceInput(input, jobDir);
    row.job = RunProcess(Command(o.headless, {jobDir}));
    const std::string got = ReadFile(jobDir / "JWC_TEMP.TXT");
    row.same = row.job.ok && got == want;
    row.check = !row.job.ok ? "DRIVER FAILED" : row.same ? "= in-process" : "DIFFERS";

    // The same job with the literal pair loop: its answer must be the driver's, byte for byte.
    if (literal && n <= o.referenceMax) {
        const fs::path litDir = o.work / "literal";
        PlaceInput(input, litDir);
        Command lit(o.literal, {litDir});
        lit.limit = o.literalLimit;
        row.literal = RunProcess(lit);
        row.literalRun = true;
        if (row.literal.ok) {
            if (ReadFile(litDir / "JWC_TEMP.TXT") != got) {
                row.same = false;
                row.check = "LITERAL DIFFERS";
            } else if (row.same) {
                row.check = "= literal, in-process";
            }
        } else if (!row.literal.timedOut) {
            row.same = false;
            row.check = "LITERAL FAILED";
        }
    }

    // The 32-bit driver: the same bytes, or the documented answer for a file too large for
    // its memory (the attribute commands without any point).
    if (i686 && n <= o.max32) {
        const fs::path dir32 = o.work / "i686";
        PlaceInput(input, dir32);
        std::vector<fs::path> args;
        if (o.reserve32 != "0") args = {"-R", o.reserve32};
        args.push_back(o.headless32);
        args.push_back(dir32);
        row.i686 = RunProcess(Command(o.emulator, args));
        row.i686Run = true;
        if (!row.i686.ok) {
            row.same = false;
            row.check += ", I686 FAILED";
        } else if (const std::string got32 = ReadFile(dir32 / "JWC_TEMP.TXT"); got32 == got) {
            row.check += ", = i686";
        } else if (got32.find("pt ") == std::string::npos) {
            row.check += ", i686: too large, no point";
        } else {
            row.same = false;
            row.check += ", I686 DIFFERS";
        }
    }

    // GEOS reads the input itself and counts its own points.
    if (geos) {
        const fs::path out = o.work / "geos.out";
        Command peer(o.geos, {input});
        peer.out = out;
        peer.limit = o.geosLimit;
        row.geos = RunProcess(peer);
        row.geosRun = true;
        if (row.geos.ok) row.geosPoints = std::atoll(ReadFile(out).c_str());
        fs::remove(out);
    }
    if (!o.keep) fs::remove(input);
    return row;
}

void PrintHeader() {
    std::printf("%-14s %8s %8s | %7s %7s %6s %7s %6s %5s | %8s %7s %9s %8s | %9s %8s | %7s %8s | %s\n", "shape",
                "segments", "points", "job s", "user s", "sys s", "peak MB", "B/seg", "B/pt", "GEOS s", "GEOS MB",
                "GEOS/ours", "GEOS pts", "literal s", "lit/ours", "read s", "job/read", "output");
    std::printf("%-14s %8s %8s | %8s %8s\n", "", "", "", "i686 s", "i686 MB");
}

void PrintRow(const Row& r) {
    const double peak = r.job.peakMB * 1048576.0;
    std::string peakMB = "-", perSeg = "-", perPoint = "-";  // Wine does not always report the peak
    if (r.job.peakMB > 0) {
        peakMB = Format("%.1f", r.job.peakMB);
        perSeg = Format("%.0f", peak / std::max(r.segments, 1));
        if (r.points > 0) perPoint = Format("%.0f", peak / static_cast<double>(r.points));
    }
    std::string geosS = "-", geosMB = "-", geosRatio = "-", geosPts = "-";
    if (r.geosRun) {
        geosS = PeerSeconds(r.geos);
        geosMB = (r.geos.timedOut ? "> " : "") + Format("%.1f", r.geos.peakMB);
        geosRatio = PeerRatio(r.geos, r.job);
        if (r.geosPoints >= 0) geosPts = std::to_string(r.geosPoints);
    }
    std::string litS = "-", litRatio = "-";
    if (r.literalRun) {
        litS = PeerSeconds(r.literal);
        litRatio = PeerRatio(r.literal, r.job);
    }
    std::printf("%-14s %8d %8zu | %7.3f %7.3f %6.3f %7s %6s %5s | %8s %7s %9s %8s | %9s %8s | %7.4f %7.2fx | %s\n",
                r.shape.c_str(), r.segments, r.points, r.job.seconds, r.job.user, r.job.sys, peakMB.c_str(),
                perSeg.c_str(), perPoint.c_str(), geosS.c_str(), geosMB.c_str(), geosRatio.c_str(), geosPts.c_str(),
                litS.c_str(), litRatio.c_str(), r.read, r.job.seconds / std::max(r.read, 1e-9), r.check.c_str());
    if (r.i686Run)
        std::printf("%-14s %8s %8s | %8s %8s\n", "", "", "", PeerSeconds(r.i686).c_str(),
                    r.i686.peakMB > 0 ? Format("%.1f", r.i686.peakMB).c_str() : "-");
    std::fflush(stdout);
}

std::string Label(const Row& r) { return r.shape + " " + std::to_string(r.segments); }

void PrintTargets(const std::vector<Row>& rows) {
    bool identical = true;
    for (const Row& r : rows) identical = identical && r.same;
    std::printf("\ntargets:\n");
    std::printf("  %-58s %s\n", "identical output everywhere it was checked", identical ? "met" : "NOT MET");

    // GEOS is quadratic on 45-degree hatching (every line's envelope meets most
    // others'): there the job is held to GEOS's time on the plan of the same size.
    Target speed("whole job >= 4x faster than GEOS at 1e6, every shape");
    Target budget("peak <= 100 B/segment + 80 B/point at 1e6, every shape");
    Target belowGeos("peak never above GEOS's on the same file", true);
    Target literal(">= 200x the literal loop as a process at 1e5, every shape");
    Target read("whole job <= 4x the read at 1e6, every shape");
    for (const Row& r : rows) {
        const std::string label = Label(r);
        if (r.segments >= 1000000) {
            const Row* against = &r;
            if (r.shape == "hatch-45deg") {
                against = nullptr;
                for (const Row& p : rows)
                    if (p.shape == "plan" && p.size == r.size) against = &p;
            }
            const std::string whose = against && against != &r ? " (GEOS on " + Label(*against) + ")" : "";
            if (!r.job.ok) {
                speed.Missed(label + ": the job failed");
            } else if (!against || !against->geosRun || (!against->geos.ok && !against->geos.timedOut)) {
                speed.Unknown(label + ": no GEOS time" + whose);
            } else {
                const double ratio = against->geos.seconds / std::max(r.job.seconds, 1e-9);
                const std::string note = label + ": " + (against->geos.timedOut ? "> " : "") +
                                         Format("%.1fx", ratio) + whose;
                if (ratio >= 4) speed.Met(note);
                else if (against->geos.timedOut) speed.Unknown(note);
                else speed.Missed(note);
            }

            const double allowed = 100.0 * r.segments + 80.0 * static_cast<double>(r.points);
            const double peak = r.job.peakMB * 1048576.0;
            const std::string note =
                label + ": " + Format("%.1f MB", r.job.peakMB) + " of " + Format("%.1f MB", allowed / 1048576.0);
            if (!(r.job.peakMB > 0)) budget.Unknown(label + ": no peak reported");
            else if (peak <= allowed) budget.Met(note);
            else budget.Missed(note);

            const std::string rnote = label + ": " + Format("%.2fx", r.job.seconds / std::max(r.read, 1e-9));
            if (r.job.ok && r.job.seconds <= 4 * r.read) read.Met(rnote);
            else read.Missed(rnote);
        }
        if (r.geosRun && r.job.peakMB > 0 && (r.geos.ok || r.geos.timedOut)) {
            // A GEOS run stopped early had not reached its peak: only "below it" counts then.
            const std::string note = label + ": " + Format("%.1f MB", r.job.peakMB) + " against " +
                                     (r.geos.timedOut ? "> " : "") + Format("%.1f MB", r.geos.peakMB);
            if (r.job.peakMB <= r.geos.peakMB) belowGeos.Met(note);
            else if (r.geos.timedOut) belowGeos.Unknown(note);
            else belowGeos.Missed(note);
        }
        if (r.segments >= 100000 && r.literalRun) {
            const double ratio = r.literal.seconds / std::max(r.job.seconds, 1e-9);
            const std::string note = label + ": " + (r.literal.timedOut ? "> " : "") + Format("%.0fx", ratio);
            if (!r.job.ok || (!r.literal.ok && !r.literal.timedOut)) literal.Missed(label + ": a run failed");
            else if (ratio >= 200) literal.Met(note);
            else if (r.literal.timedOut) literal.Unknown(note);
            else literal.Missed(note);
        }
    }
    speed.Print();
    budget.Print();
    belowGeos.Print();
    literal.Print();
    read.Print();
}

// ---- page faults and growth ------------------------------------------------------------

bool IsGrowthShape(const std::string& name) {
    return std::find_if(std::begin(kGrowthShapes), std::end(kGrowthShapes),
                        [&](const char* g) { return name == g; }) != std::end(kGrowthShapes);
}

double PeakPages(const Row& r) { return r.job.peakMB * 1048576.0 / 4096.0; }

// Each first touch of a page is a minor fault: a job that gives memory back and takes it
// again faults more often than its peak has pages.
void PrintFaults(const std::vector<Row>& rows) {
    std::printf("\npage faults of the job: minor faults (n/a where the system does not say), the peak's pages\n"
                "(peak resident bytes / 4096) and faults per peak page.\n\n");
    std::printf("%-15s %9s %12s %11s %8s\n", "shape", "segments", "minor flt", "peak pages", "ratio");
    for (const Row& r : rows) {
        const bool known = r.job.minorFaults >= 0 && r.job.peakMB > 0;
        std::printf("%-15s %9d %12s %11.0f %8s\n", r.shape.c_str(), r.segments,
                    r.job.minorFaults >= 0 ? std::to_string(r.job.minorFaults).c_str() : "n/a", PeakPages(r),
                    known ? Format("%.2f", static_cast<double>(r.job.minorFaults) / PeakPages(r)).c_str() : "-");
    }
}

// The row of the same shape at `size`, or none.
const Row* RowAt(const std::vector<Row>& rows, const std::string& shape, int32_t size) {
    for (const Row& r : rows)
        if (r.shape == shape && r.size == size) return &r;
    return nullptr;
}

void PrintGrowth(const std::vector<Row>& rows) {
    std::printf("\ngrowth of the job from %d to %d segments: wall time, CPU time (user + system), peak.\n\n",
                kGrowthFrom, kGrowthSize);
    std::printf("%-15s %9s %9s %9s\n", "shape", "wall", "cpu", "peak");
    for (const char* shape : kGrowthShapes) {
        const Row* a = RowAt(rows, shape, kGrowthFrom);
        const Row* b = RowAt(rows, shape, kGrowthSize);
        if (!a || !b || !a->job.ok || !b->job.ok) {
            std::printf("%-15s %9s %9s %9s\n", shape, "-", "-", "-");
            continue;
        }
        std::printf("%-15s %8.2fx %8.2fx %8.2fx\n", shape, b->job.seconds / std::max(a->job.seconds, 1e-9),
                    (b->job.user + b->job.sys) / std::max(a->job.user + a->job.sys, 1e-9),
                    b->job.peakMB / std::max(a->job.peakMB, 1e-9));
    }
}

void PrintFaultAndGrowthTargets(const std::vector<Row>& rows, bool growth) {
    Target faults("minor faults <= 1.25 x peak pages at 1e6, every shape");
    for (const Row& r : rows) {
        if (r.size != kGrowthFrom) continue;
        if (r.job.minorFaults < 0 || !(r.job.peakMB > 0)) {
            faults.Unknown(Label(r) + ": no fault count or peak");
            continue;
        }
        const double ratio = static_cast<double>(r.job.minorFaults) / PeakPages(r);
        const std::string note = Label(r) + ": " + Format("%.2fx", ratio);
        if (ratio <= 1.25) faults.Met(note);
        else faults.Missed(note);
    }
    faults.Print();
    if (!growth) return;
    Target time("job time (wall and CPU) grows <= 11x from 1e6 to 1e7 (plan, random-short)");
    Target peak("job peak grows <= 10.5x from 1e6 to 1e7 (plan, random-short)");
    for (const char* shape : kGrowthShapes) {
        const Row* a = RowAt(rows, shape, kGrowthFrom);
        const Row* b = RowAt(rows, shape, kGrowthSize);
        if (!a || !b || !a->job.ok || !b->job.ok) {
            time.Unknown(std::string(shape) + ": no row at both sizes");
            peak.Unknown(std::string(shape) + ": no row at both sizes");
            continue;
        }
        // Wall time alone misleads on a shared machine: both it and the CPU time must stay within.
        const double t = b->job.seconds / std::max(a->job.seconds, 1e-9);
        const double cpu = (b->job.user + b->job.sys) / std::max(a->job.user + a->job.sys, 1e-9);
        const double m = b->job.peakMB / std::max(a->job.peakMB, 1e-9);
        const std::string tnote = std::string(shape) + ": " + Format("%.2fx wall, ", t) + Format("%.2fx CPU", cpu);
        const std::string mnote = std::string(shape) + ": " + Format("%.2fx", m);
        if (t <= 11 && cpu <= 11) time.Met(tnote);
        else time.Missed(tnote);
        if (m <= 10.5) peak.Met(mnote);
        else peak.Missed(mnote);
    }
    time.Print();
    peak.Print();
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything large is held (see StartSpawner).
    StartSpawner();
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    if (!fs::exists(o.headless)) {
        std::fprintf(stderr, "headless driver not found: %s (give --headless PATH)\n", o.headless.string().c_str());
        return 2;
    }
    const bool literal = o.reference && fs::exists(o.literal);
    const bool geos = o.useGeos && fs::exists(o.geos);
    const bool i686 = fs::exists(o.headless32) && fs::exists(o.emulator);
    const bool ownWork = o.work.empty();
    if (ownWork) o.work = fs::temp_directory_path() / ("rq62-job-bench-" + std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directories(o.work);

    std::vector<shapes::Shape> chosen;
    for (const auto& s : shapes::AllShapes())
        if (o.shapes.empty() || std::find(o.shapes.begin(), o.shapes.end(), s.name) != o.shapes.end())
            chosen.push_back(s);

    std::printf("Each program runs as a child process on the same file: job = our headless driver (read, search,\n"
                "write), with its wall, user and system time and peak resident memory, that peak per segment and\n"
                "per point written; GEOS = an STR tree and GEOS's LineIntersector over the same segments (its\n"
                "points follow none of our rules, so its count differs a little), stopped after %.0f s; literal =\n"
                "our job with the literal pair loop instead of the search, up to %d segments; ratios are the\n"
                "peer's wall time over the job's. read = reading and tokenizing the file in process (median of 3).\n",
                o.geosLimit, o.referenceMax);
    if (i686)
        std::printf("Below a row: i686 = the 32-bit driver (linux-i686) through %s -R %s, up to %d\n"
                    "segments: wall time under emulation and peak resident size of the emulator process (the\n"
                    "guest's memory and qemu's own).\n",
                    o.emulator.string().c_str(), o.reserve32.c_str(), o.max32);
    else
        std::printf("32-bit driver or emulator not found: %s, %s (its line stays out)\n", o.headless32.string().c_str(),
                    o.emulator.string().c_str());
    if (o.reference && !literal) std::printf("literal job not found: %s (its columns stay empty)\n", o.literal.string().c_str());
    if (o.useGeos && !geos)
        std::printf("GEOS peer not found: %s (its columns stay empty; it is built where GEOS's C++ library is installed)\n",
                    o.geos.string().c_str());
    std::printf("\n");
    PrintHeader();
    std::vector<Row> rows;
    for (int32_t n : o.sizes) {
        for (const auto& s : chosen) {
            rows.push_back(Measure(o, s, n, literal, geos, i686));
            PrintRow(rows.back());
        }
    }
    if (o.growth)
        for (const auto& s : shapes::AllShapes())
            if (IsGrowthShape(s.name)) {
                rows.push_back(Measure(o, s, kGrowthSize, false, geos, false));
                PrintRow(rows.back());
            }

    std::printf("\nwhere the time goes, in process (s): search alone, its dedupe, the point commands into the\n"
                "buffer, writing the file; beside the read and the whole job of the table above.\n\n");
    std::printf("%-15s %9s %8s %8s %8s %8s %8s %8s %8s\n", "shape", "segments", "read", "search", "dedupe", "emit",
                "save", "sum", "job");
    for (const Row& r : rows)
        std::printf("%-15s %9d %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f\n", r.shape.c_str(), r.segments, r.read,
                    r.search, r.ours - r.search, r.emit, r.save, r.read + r.ours + r.emit + r.save, r.job.seconds);

    PrintFaults(rows);
    if (o.growth) PrintGrowth(rows);

    PrintTargets(rows);
    PrintFaultAndGrowthTargets(rows, o.growth);
    const bool curvesChecked = bench::RunCurveRows(o.curves, o.headless, o.work, o.keep);

    StopSpawner();
    bool identical = curvesChecked;
    for (const Row& r : rows) identical = identical && r.same;
    if (ownWork && !o.keep) {
        std::error_code ec;
        fs::remove_all(o.work, ec);
    }
    return identical ? 0 : 1;
}
