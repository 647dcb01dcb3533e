// Hostile and huge inputs, run through the whole job. For each input it writes a
// JWC_TEMP.TXT into a folder of its own, runs the headless driver on that folder as a
// child process (with a deadline and a cap on its address space), and prints what the
// program must do with the input, what it did (the segments it read, from its first
// status text "線分：N"; the points it wrote, the `pt` lines of the answer; the answer's
// first lines), whether the two agree, and the job's wall and CPU time and peak memory.
// The expectations are worked out here from how each input is built, not by running
// the crossing search. Exits with 1 when an input crashed or gave another result than
// the documented one; inputs that only ran out of time are shown in the table, as
// figures are.
//
//   hostile_bench [--only NAME,...] [--keep DIR] [--sizes N,N,...] [--deadline S]
//                 [--memory-limit MB] [--headless PATH] [--list]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "support/Child.h"
#include "support/Options.h"
#include "support/Text.h"
#include "support/Shapes.h"

#ifdef _WIN32
#error "hostile_bench caps the driver's memory and tells a replaced answer by its inode, both POSIX"
#endif
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// ---- options -----------------------------------------------------------------------------

struct Options {
    fs::path headless;
    fs::path keep;  // empty: a temporary folder, removed at the end
    std::vector<std::string> only;
    std::vector<int32_t> sizes = {10000, 100000, 1000000};
    double deadline = 60;
    double memoryLimitMB = 4096;
    bool list = false;
};

// Parses the command line; false after printing the usage.
bool ParseOptions(int argc, char** argv, Options& o) {
    using bench::Option;
    const std::vector<Option> options = {
        {"--only", "NAME,...",
         "run only these inputs; a sweep's name (star, collinear, identical,\nfar-1e300) runs all its sizes "
         "(default: everything)",
         [&](const std::string& v) {
             const auto names = bench::SplitCommas(v);
             o.only.insert(o.only.end(), names.begin(), names.end());
         }},
        {"--keep", "DIR",
         "generate in DIR and keep every input (NAME/input.txt), answer\n(NAME/JWC_TEMP.TXT) and status texts "
         "(NAME/status.txt)",
         [&](const std::string& v) { o.keep = v; }},
        {"--sizes", "N,N,...", "segment counts of the sweeps (default 10000,100000,1000000)",
         [&](const std::string& v) { o.sizes = bench::ParseSizes(v); }},
        {"--deadline", "S", "seconds before a run is killed and counted as failed (default 60)",
         [&](const std::string& v) { o.deadline = std::atof(v.c_str()); }},
        {"--memory-limit", "MB", "address space allowed to the driver, in MB (default 4096)",
         [&](const std::string& v) { o.memoryLimitMB = std::atof(v.c_str()); }},
        {"--headless", "PATH", "the rq62-headless driver (default: ../app/ beside this program)",
         [&](const std::string& v) { o.headless = v; }},
        {"--list", "", "print the inputs and exit", [&](const std::string&) { o.list = true; }},
    };
    if (!bench::ParseOptions(argc, argv, "hostile_bench", options)) return false;
    if (o.headless.empty()) o.headless = bench::Beside("../app/rq62-headless");
    return true;
}

// ---- writing the inputs --------------------------------------------------------------------

// Streams a generated file, so that even the largest input never sits in this
// program's memory.
class Out {
public:
    explicit Out(const fs::path& p) : f_(std::fopen(p.c_str(), "wb")), ok_(f_ != nullptr) {}
    ~Out() { Close(); }
    bool Ok() const { return ok_; }
    void Put(std::string_view s) {
        buf_.append(s);
        if (buf_.size() >= (1u << 20)) Flush();
    }
    void Close() {
        if (!f_) return;
        Flush();
        ok_ = std::fclose(f_) == 0 && ok_;
        f_ = nullptr;
    }

private:
    void Flush() {
        if (f_ && !buf_.empty()) ok_ = std::fwrite(buf_.data(), 1, buf_.size(), f_) == buf_.size() && ok_;
        buf_.clear();
    }
    std::FILE* f_;
    std::string buf_;
    bool ok_;
};

// The host's header with distinctive current settings (layer group 3, layer 5, colour 4),
// so that the answer's first lines show whether the file was read at all.
constexpr std::string_view kHeader = "hq\r\nhk 0\r\nlg3\r\nly5\r\nlc4\r\nlt1\r\n";
// What the answer begins with: the settings of the header, or the defaults of a
// document that read nothing.
constexpr std::string_view kReadHead = "lg3 ly5 lc4 pn4 lt1";
constexpr std::string_view kEmptyHead = "lg0 ly0 lc1 pn1 lt1";

// A k x k grid: k horizontal segments y = v(i), x from v(0) to v(k-1), then k vertical
// ones x = v(j): k*k distinct crossings, the first one found at (v(0), v(0)). `spell`
// writes each coordinate (it gets the value's index and a running count to vary by).
using Sink = std::function<void(std::string_view)>;
void Grid(const Sink& put, int32_t k, const std::function<std::string(int32_t index, int32_t count)>& spell,
          std::string_view before = "", std::string_view between = " ", std::string_view after = "") {
    int32_t count = 0;
    auto line = [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        std::string s(before);
        s += spell(a, count++);
        s += between;
        s += spell(b, count++);
        s += ' ';
        s += spell(c, count++);
        s += between;
        s += spell(d, count++);
        s += after;
        s += "\r\n";
        put(s);
    };
    for (int32_t i = 0; i < k; ++i) line(0, i, k - 1, i);
    for (int32_t j = 0; j < k; ++j) line(j, 0, j, k - 1);
}

std::string Plain(int32_t index, int32_t) { return std::to_string(index); }

using shapes::Rng;  // deterministic, the same numbers on every platform

std::string Host(double v) {  // as the host writes numbers: 15 significant digits
    char b[40];
    std::snprintf(b, sizeof b, "%.15g", v);
    return b;
}

using testsupport::Utf16FileBytes;
using testsupport::Widen;

// A 30 x 30 grid (60 segments, 900 points) as text.
std::string SmallGrid() {
    std::string grid;
    Grid([&](std::string_view s) { grid += s; }, 30, Plain);
    return grid;
}

Sink To(Out& o) {
    return [&o](std::string_view s) { o.Put(s); };
}

// ---- the inputs ------------------------------------------------------------------------------

struct Expect {
    int64_t segments = 0;
    int64_t points = 0;
    std::string head;     // the answer's attribute lines, joined by blanks
    std::string firstPt;  // the first point line, when there is one to check
    bool bom = false;     // the answer starts with a UTF-8 byte-order mark
};

// The header's settings read, `segments` and `points` found, the first point `firstPt`.
Expect Read(int64_t segments, int64_t points, std::string firstPt, bool bom = false) {
    return {segments, points, std::string(kReadHead), std::move(firstPt), bom};
}
// Nothing read: the empty document's answer.
const Expect kNothing{0, 0, std::string(kEmptyHead), "", false};

struct Input {
    std::string name;
    std::string group;       // the sweep it belongs to, or empty
    std::string documented;  // short: what the program must do with it
    std::function<void(Out&)> write;
    Expect expect;
    int64_t size = 0;  // segments of a sweep's input
};

std::string Pad30(int32_t v, int32_t count) {
    // Thirty digits that still read as v exactly: zeros in front, or behind a point.
    const std::string s = std::to_string(v);
    if (count % 2 == 0) return std::string(30 - s.size(), '0') + s;
    return s + "." + std::string(30 - s.size(), '0');
}

// "1e4" for a power of ten, else the digits.
std::string SizeTag(int32_t n) {
    int32_t exponent = 0;
    int64_t power = 1;
    while (power < n) {
        power *= 10;
        ++exponent;
    }
    if (power == n && n >= 10) return std::string("1e").append(std::to_string(exponent));
    return std::to_string(n);
}

// One line of 50 MB: numbers and blanks, no line end.
void OneLine50MB(Out& o) {
    std::string chunk;
    for (int k = 0; k < 1000; ++k) chunk += "0 0 10 10 ";
    for (int64_t n = 0; n < 50000000 / static_cast<int64_t>(chunk.size()); ++n) o.Put(chunk);
    o.Put("0 0 10 10");
}

// A line of 50 MB that holds four numbers of 12.5 MB each: a segment from (0, 0) to
// (1e9, 1e9) (a long run of zeros; a 1 with 12.5 million zeros and an exponent that
// takes them back); a second segment crosses it at (5e8, 5e8).
void FourNumbers50MB(Out& o) {
    o.Put(kHeader);
    const int64_t zeros = 12500000;
    const std::string zeroRun(static_cast<size_t>(zeros), '0');
    const std::string billion = "1" + zeroRun + "e-" + std::to_string(zeros - 9);
    for (const std::string* v : {&zeroRun, &zeroRun, &billion}) {
        o.Put(*v);
        o.Put(" ");
    }
    o.Put(billion);
    o.Put("\r\n0 1000000000 1000000000 0\r\n");
}

// 100,000 lines of 2,000 numbers: each line is cut at 400 tokens and then matches no
// rule; two crossing segments at the end must still be read.
void LongLines(Out& o) {
    o.Put(kHeader);
    std::string line;
    for (int k = 0; k < 2000; ++k) line += std::to_string(k % 10) + (k + 1 < 2000 ? " " : "\r\n");
    for (int n = 0; n < 100000; ++n) o.Put(line);
    o.Put("0 0 10 10\r\n0 10 10 0\r\n");
}

// NUL bytes inside numbers, between tokens and at both ends of lines: dropped, so
// "1<NUL>5" reads as 15 and a NUL between blanks is no token.
void NulBytes(Out& o) {
    o.Put(kHeader);
    using namespace std::string_literals;
    Grid(
        To(o), 100,
        [](int32_t v, int32_t) {
            std::string s = std::to_string(v);
            s.insert(s.size() >= 2 ? 1 : 0, 1, '\0');
            return s;
        },
        "\0"s, " \0 "s, "\0"s);
}

// UTF-8 with a byte-order mark: read, and answered in UTF-8; one overlong sequence
// breaks the encoding, and then the whole file counts as unreadable.
constexpr std::string_view kUtf8Text = "ch 0 0 1 1 \"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\xA0\x80\x8B\r\n";
void Utf8Bom(Out& o) {
    o.Put("\xEF\xBB\xBF");
    o.Put(kHeader);
    o.Put(kUtf8Text);
    o.Put(SmallGrid());
}
void Utf8BomInvalid(Out& o) {
    o.Put("\xEF\xBB\xBF");
    o.Put(kHeader);
    o.Put(SmallGrid());
    o.Put("ch 0 0 1 1 \"a\xC0\xAF" "b\r\n");  // "/" as an overlong sequence
    o.Put(kUtf8Text);
}

// UTF-16 of both byte orders: read when well formed; an odd byte count or a lone
// surrogate breaks the encoding.
void Utf16File(Out& o, bool bigEndian, std::string_view breakWith = "", std::u16string_view extraLine = u"") {
    const std::u16string text =
        Widen(kHeader) + u"ch 0 0 1 1 \"日本語 \U0002000B\r\n" + Widen(SmallGrid()) + std::u16string(extraLine);
    o.Put(Utf16FileBytes(text, bigEndian));
    o.Put(breakWith);
}
const std::u16string kLoneHigh = std::u16string(u"ch 0 0 1 1 \"a") + char16_t(0xD83D) + u"\r\n";
const std::u16string kLoneLow = std::u16string(u"ch 0 0 1 1 \"a") + char16_t(0xDE00) + u"b\r\n";

// Numbers out of range or 30 digits long in segment lines: 0 is spelled 1e400,
// -1e400, 1e-400 or -1e-400 (all read as 0), every other value with 30 digits; one
// more segment lies at y = 123456789012345678901234567890 and crosses nothing.
void Numbers1e400(Out& o) {
    o.Put(kHeader);
    static const char* const kZero[] = {"1e400", "-1e400", "1e-400", "-1e-400"};
    Grid(To(o), 100,
         [](int32_t v, int32_t count) { return v == 0 ? std::string(kZero[count % 4]) : Pad30(v, count); });
    o.Put("-5 123456789012345678901234567890 -4 123456789012345678901234567890\r\n");
}

// Spellings of NaN and infinity for 0: none is a number, so each reads as 0.
void NanSpellings(Out& o) {
    o.Put(kHeader);
    static const char* const kZero[] = {"nan", "NaN", "inf", "-inf", "1e999", "-1e999", "Infinity", "-nan"};
    Grid(To(o), 100,
         [](int32_t v, int32_t count) { return v == 0 ? std::string(kZero[count % 8]) : std::to_string(v); });
}

// A grid at 1e298 to 1e300: every crossing computed from such numbers is exact here
// (a vertical partner gives x, the horizontal line's own y), so 10000 points.
void Coords1e300(Out& o) {
    o.Put(kHeader);
    Grid(To(o), 100, [](int32_t v, int32_t) { return std::to_string(v + 1) + "e298"; });
}

// The inputs of one size each.
struct FixedInput {
    const char* name;
    const char* documented;
    std::function<void(Out&)> write;
    Expect expect;
};

const FixedInput kFixed[] = {
    {"one-line-50MB", "cut at 400 tokens: nothing read", OneLine50MB, kNothing},
    {"four-numbers-50MB", "4 huge numbers: 2 segs, 1 pt", FourNumbers50MB, Read(2, 1, "pt 500000000 500000000")},
    {"long-lines-2000", "lines cut at 400: 2 segs, 1 pt", LongLines, Read(2, 1, "pt 5 5")},
    {"nul-bytes", "NULs dropped: 200 segs, 10000 pts", NulBytes, Read(200, 10000, "pt 0 0")},
    {"utf8-bom", "UTF-8: 60 segs, 900 pts, BOM back", Utf8Bom, Read(60, 900, "pt 0 0", true)},
    {"utf8-bom-invalid", "broken encoding: empty document", Utf8BomInvalid, kNothing},
    {"utf16le", "UTF-16 LE: 60 segs, 900 pts", [](Out& o) { Utf16File(o, false); }, Read(60, 900, "pt 0 0")},
    {"utf16be", "UTF-16 BE: 60 segs, 900 pts", [](Out& o) { Utf16File(o, true); }, Read(60, 900, "pt 0 0")},
    {"utf16le-odd-length", "odd length: empty document",
     [](Out& o) { Utf16File(o, false, std::string_view("\0", 1)); }, kNothing},
    {"utf16be-odd-length", "odd length: empty document", [](Out& o) { Utf16File(o, true, "\n"); }, kNothing},
    {"utf16le-lone-high", "lone surrogate: empty document", [](Out& o) { Utf16File(o, false, "", kLoneHigh); },
     kNothing},
    {"utf16be-lone-low", "lone surrogate: empty document", [](Out& o) { Utf16File(o, true, "", kLoneLow); },
     kNothing},
    {"numbers-1e400", "1e400 -> 0: 201 segs, 10000 pts", Numbers1e400, Read(201, 10000, "pt 0 0")},
    {"nan-spellings", "nan/inf -> 0: 200 segs, 10000 pts", NanSpellings, Read(200, 10000, "pt 0 0")},
    {"coords-1e300", "read as is: 200 segs, 10000 pts", Coords1e300, Read(200, 10000, "pt 1E298 1E298")},
};

// n segments through (0, 0): from (-1024, -k) to (1024, k) for k = -n/2 .. n/2 - 1.
// Each slope k/1024 and each intercept (exactly 0) is exact, so every pair meets at
// exactly (0, 0): one point. Every pair of the n really crosses.
void Star(Out& o, int32_t n) {
    o.Put(kHeader);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t k = i - n / 2;
        o.Put("-1024 " + std::to_string(-k) + " 1024 " + std::to_string(k) + "\r\n");
    }
}

// n segments on the line y = 0.3x + 7, overlapping, end points rounded to 15 digits as
// the host writes them (so their slopes differ in the last bits); then the vertical
// x = 500. Collinear pairs are parallel (no point); the vertical meets every one that
// spans x = 500 at (500, 157 +- a few 1e-14): one point.
void Collinear(Out& o, int32_t n) {
    o.Put(kHeader);
    Rng r{uint64_t(n)};
    o.Put("0 7 1000 307\r\n");
    for (int32_t i = 1; i < n; ++i) {
        const double a = r.Uniform() * 1000, b = a + 100 + r.Uniform() * 900;
        const double x1 = (i & 1) ? a : b, x2 = (i & 1) ? b : a;
        o.Put(Host(x1) + " " + Host(0.3 * x1 + 7) + " " + Host(x2) + " " + Host(0.3 * x2 + 7) + "\r\n");
    }
    o.Put("500 0 500 400\r\n");
}

// n identical segments and one that crosses them: identical pairs are parallel; each
// crossing pair computes the same point from the same numbers: one point.
void Identical(Out& o, int32_t n) {
    o.Put(kHeader);
    for (int32_t i = 0; i < n; ++i) o.Put("12.5 3.25 987.75 654.5\r\n");
    o.Put("12.5 654.5 987.75 3.25\r\n");
}

// n segments beyond 1e150 (too large for the crossing search's grid): a 50 x 50 grid
// from 1e298 to 5e299 (2500 exact crossings) and short horizontal segments near -1e300
// on 1000 rows, which cross nothing.
void Far1e300(Out& o, int32_t n) {
    o.Put(kHeader);
    Grid(To(o), 50, [](int32_t v, int32_t) { return std::to_string(v + 1) + "e298"; });
    for (int32_t t = 0; t < n - 100; ++t) {
        const double x = -1e300 + (t / 1000) * 3e295, y = -1e300 + (t % 1000) * 1e295;
        char b[96];
        std::snprintf(b, sizeof b, "%.15g %.15g %.15g %.15g\r\n", x, y, x + 1e295, y);
        o.Put(b);
    }
}

// The sweeps: one input of n segments for each size of --sizes.
struct Sweep {
    const char* group;
    const char* documented;
    void (*write)(Out&, int32_t n);
    Expect (*expect)(int32_t n);
};

const Sweep kSweeps[] = {
    {"star", "all through (0,0): 1 pt", Star, [](int32_t n) { return Read(n, 1, "pt 0 0"); }},
    {"collinear", "parallel: none; + crossing: 1 pt", Collinear,
     [](int32_t n) { return Read(int64_t(n) + 1, 1, "pt 500 157"); }},
    {"identical", "parallel: none; + crossing: 1 pt", Identical,
     [](int32_t n) { return Read(int64_t(n) + 1, 1, "pt 500.125 328.875"); }},
    {"far-1e300", "huge coords: 2500 pts", Far1e300,
     [](int32_t n) { return Read(std::max(n, 100), 2500, "pt 1E298 1E298"); }},
};

std::vector<Input> AllInputs(const Options& opt) {
    std::vector<Input> in;
    for (const FixedInput& f : kFixed) in.push_back({f.name, "", f.documented, f.write, f.expect});
    for (const Sweep& s : kSweeps) {
        for (const int32_t n : opt.sizes) {
            in.push_back({std::string(s.group) + "-" + SizeTag(n), s.group, s.documented,
                          [&s, n](Out& o) { s.write(o, n); }, s.expect(n), n});
        }
    }
    return in;
}

// ---- running the driver ----------------------------------------------------------------------

using RunResult = bench::ChildResult;

// The driver on `dir` with the deadline and the address-space cap; its standard error
// (the status texts) goes to dir/status.txt.
RunResult RunDriver(const Options& o, const fs::path& dir) {
    bench::Command c(o.headless, {dir});
    c.limit = o.deadline;
    c.err = dir / "status.txt";
    c.memoryMB = o.memoryLimitMB;
    return bench::RunProcess(c);
}

// ---- what the driver did ---------------------------------------------------------------------

struct Seen {
    int64_t segments = -1;  // from "線分：N"; -1 when it never said
    bool answered = false;  // JWC_TEMP.TXT was replaced
    int64_t points = 0;
    std::string head;
    std::string firstPt;
    bool bom = false;
};

Seen Inspect(const fs::path& dir) {
    Seen s;
    {
        std::ifstream status(dir / "status.txt", std::ios::binary);
        std::string first;
        std::getline(status, first);
        const std::string prefix = "線分：";
        if (first.compare(0, prefix.size(), prefix) == 0) s.segments = std::atoll(first.c_str() + prefix.size());
    }
    // The answer replaces the input in one step: a new file, not the input's.
    struct stat in;
    struct stat out;
    if (stat((dir / "input.txt").c_str(), &in) != 0 || stat((dir / "JWC_TEMP.TXT").c_str(), &out) != 0) return s;
    if (in.st_ino == out.st_ino && in.st_dev == out.st_dev) return s;
    s.answered = true;
    std::ifstream answer(dir / "JWC_TEMP.TXT", std::ios::binary);
    std::string line;
    bool firstLine = true;
    while (std::getline(answer, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (firstLine && line.compare(0, 3, "\xEF\xBB\xBF") == 0) {
            s.bom = true;
            line.erase(0, 3);
        }
        firstLine = false;
        if (line.compare(0, 3, "pt ") == 0) {
            if (s.points++ == 0) s.firstPt = line;
        } else if (s.points == 0) {
            if (!s.head.empty()) s.head += ' ';
            s.head += line;
        }
    }
    return s;
}

// ---- the table -------------------------------------------------------------------------------

struct Row {
    const Input* input;
    int64_t bytes = 0;
    bool generated = false;
    RunResult run;
    Seen seen;
    bool ok = false;
    std::string why;
};

std::string Size(int64_t bytes) {
    char b[32];
    if (bytes >= 1000000)
        std::snprintf(b, sizeof b, "%.1f MB", static_cast<double>(bytes) / 1e6);
    else if (bytes >= 1000)
        std::snprintf(b, sizeof b, "%.1f kB", static_cast<double>(bytes) / 1e3);
    else
        std::snprintf(b, sizeof b, "%lld B", static_cast<long long>(bytes));
    return b;
}

std::string Shorten(const std::string& s, size_t n) { return s.size() <= n ? s : s.substr(0, n - 2) + ".."; }

void Judge(Row& row) {
    const Expect& e = row.input->expect;
    const RunResult& r = row.run;
    const Seen& s = row.seen;
    std::vector<std::string> wrong;
    if (!row.generated)
        wrong.push_back("input not written");
    else if (!r.started)
        wrong.push_back("driver not started");
    else if (r.timedOut)
        wrong.push_back("killed at the deadline");
    else if (r.signal != 0)
        wrong.push_back("crashed (signal " + std::to_string(r.signal) + ")");
    else if (r.exitCode != 0)
        wrong.push_back("exit code " + std::to_string(r.exitCode));
    if (wrong.empty()) {
        if (s.segments != e.segments) wrong.push_back("read " + std::to_string(s.segments) + " segments");
        if (!s.answered)
            wrong.push_back("no answer written");
        else {
            if (s.points != e.points) wrong.push_back(std::to_string(s.points) + " points");
            if (s.head != e.head) wrong.push_back("answer begins \"" + s.head + "\"");
            if (!e.firstPt.empty() && s.firstPt != e.firstPt) wrong.push_back("first point \"" + s.firstPt + "\"");
            if (s.bom != e.bom) wrong.push_back(s.bom ? "answer has a BOM" : "answer has no BOM");
        }
    }
    row.ok = wrong.empty();
    for (const auto& w : wrong) row.why += (row.why.empty() ? "" : "; ") + w;
}

void PrintHeader() {
    std::printf("%-18s %9s  %-34s %9s %7s  %-44s %-3s %8s %8s %8s %7s %7s %8s\n", "input", "size", "documented result",
                "read", "points", "answer (first lines)", "=", "wall s", "cpu s", "peak MB", "B/byte", "B/seg",
                "us/seg");
}

void PrintRow(const Row& row) {
    const Input& in = *row.input;
    const RunResult& r = row.run;
    const Seen& s = row.seen;
    char read[32] = "-", pts[32] = "-", bpb[32] = "-", bps[32] = "-", us[32] = "-";
    if (s.segments >= 0) std::snprintf(read, sizeof read, "%lld", static_cast<long long>(s.segments));
    if (s.answered) std::snprintf(pts, sizeof pts, "%lld", static_cast<long long>(s.points));
    const double peak = r.peakMB * 1048576.0;
    if (row.bytes >= 1000000) std::snprintf(bpb, sizeof bpb, "%.2f", peak / static_cast<double>(row.bytes));
    if (s.segments >= 1000) {  // per segment only where segments are what the input is made of
        std::snprintf(bps, sizeof bps, "%.0f", peak / static_cast<double>(s.segments));
        std::snprintf(us, sizeof us, "%.3f", r.seconds * 1e6 / static_cast<double>(s.segments));
    }
    std::string answer = "-";
    if (s.answered) {
        answer = (s.bom ? "[BOM] " : "") + s.head;
        if (!s.firstPt.empty()) answer += " | " + s.firstPt;
    } else if (r.timedOut) {
        answer = "(killed after " + std::to_string(static_cast<int>(r.seconds + 0.5)) + " s)";
    }
    std::printf("%-18s %9s  %-34s %9s %7s  %-44s %-3s %8.3f %8.3f %8.1f %7s %7s %8s\n", in.name.c_str(),
                Size(row.bytes).c_str(), Shorten(in.documented, 34).c_str(), read, pts, Shorten(answer, 44).c_str(),
                row.ok ? "yes" : "no", r.seconds, r.user + r.sys, peak / 1048576.0, bpb, bps, us);
    if (row.ok)
        std::printf("  OK      %s\n", in.name.c_str());
    else
        std::printf("  NOT OK  %s: %s\n", in.name.c_str(), row.why.c_str());
    std::fflush(stdout);
}

bool Selected(const Options& o, const Input& in) {
    if (o.only.empty()) return true;
    return std::any_of(o.only.begin(), o.only.end(),
                       [&](const std::string& n) { return n == in.name || (!in.group.empty() && n == in.group); });
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    const std::vector<Input> inputs = AllInputs(o);
    if (o.list) {
        for (const Input& in : inputs) std::printf("%-20s %s\n", in.name.c_str(), in.documented.c_str());
        return 0;
    }
    if (!fs::exists(o.headless)) {
        std::fprintf(stderr, "headless driver not found: %s (give --headless PATH)\n", o.headless.string().c_str());
        return 2;
    }
    if (std::none_of(inputs.begin(), inputs.end(), [&](const Input& in) { return Selected(o, in); })) {
        std::fprintf(stderr, "no input matches --only (see --list)\n");
        return 2;
    }
    o.headless = fs::absolute(o.headless);
    bench::StartSpawner();
    const bool ownWork = o.keep.empty();
    const fs::path work = ownWork
                              ? fs::temp_directory_path() /
                                    ("rq62-hostile-bench-" + std::to_string(Clock::now().time_since_epoch().count()))
                              : fs::absolute(o.keep);
    fs::create_directories(work);

    std::printf(
        "Each input is written to its own folder and run through the headless driver as a child\n"
        "process (killed after %.0f s; address space capped at %.0f MB). read = segments in its first\n"
        "status text; points = pt lines of the answer; = : both, and the answer's first lines, agree\n"
        "with the documented result (its attribute lines show whether the host's settings were read:\n"
        "%s, or the defaults %s). wall and cpu (user + system) time and\n"
        "peak resident memory are the child's; B/byte = peak per input byte (inputs of 1 MB or more),\n"
        "B/seg = peak per segment and us/seg = wall time per segment (1000 segments or more).\n\n",
        o.deadline, o.memoryLimitMB, std::string(kReadHead).c_str(), std::string(kEmptyHead).c_str());
    PrintHeader();

    std::vector<Row> rows;
    for (const Input& in : inputs) {
        if (!Selected(o, in)) continue;
        Row row;
        row.input = &in;
        const fs::path dir = work / in.name;
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            Out out(dir / "input.txt");
            in.write(out);
            out.Close();
            row.generated = out.Ok();
        }
        if (row.generated) {
            row.bytes = static_cast<int64_t>(fs::file_size(dir / "input.txt"));
            // A second name for the input: the answer replaces JWC_TEMP.TXT, input.txt stays.
            std::error_code ec;
            fs::create_hard_link(dir / "input.txt", dir / "JWC_TEMP.TXT", ec);
            if (ec) fs::copy_file(dir / "input.txt", dir / "JWC_TEMP.TXT");
            row.run = RunDriver(o, dir);
            row.seen = Inspect(dir);
        }
        Judge(row);
        rows.push_back(row);
        PrintRow(rows.back());
        if (ownWork) fs::remove_all(dir);
    }

    // How the sweeps scale: time and memory per segment from one size to the next.
    std::vector<std::string> groups;
    for (const Row& r : rows)
        if (!r.input->group.empty() && std::find(groups.begin(), groups.end(), r.input->group) == groups.end())
            groups.push_back(r.input->group);
    if (!groups.empty()) {
        std::printf("\nsweeps: wall time and peak memory per segment as the size grows\n");
        for (const std::string& g : groups) {
            std::printf("  %-10s", g.c_str());
            bool finished = true;
            double prevUs = 0, prevN = 0, worst = 0;
            for (const Row& r : rows) {
                if (r.input->group != g) continue;
                const std::string label = r.input->name.substr(g.size() + 1);
                if (r.run.timedOut && r.seen.segments > 0) {
                    std::printf("  %s: > %.0f us (killed);", label.c_str(),
                                r.run.seconds * 1e6 / static_cast<double>(r.seen.segments));
                    finished = false;
                    continue;
                }
                if (r.seen.segments <= 0 || !r.ok) {
                    std::printf("  %s: failed;", label.c_str());
                    finished = false;
                    continue;
                }
                const double n = static_cast<double>(r.seen.segments);
                const double us = r.run.seconds * 1e6 / n;
                std::printf("  %s: %.3f us, %.0f B;", label.c_str(), us,
                            r.run.peakMB * 1048576.0 / n);
                // The change of time per segment, per tenfold size.
                if (prevUs > 0 && n > prevN) worst = std::max(worst, std::pow(us / prevUs, 1 / std::log10(n / prevN)));
                prevUs = us;
                prevN = n;
            }
            if (!finished)
                std::printf("\n  %-10s  -> not every size finished within the deadline\n", "");
            else if (worst == 0)
                std::printf("\n  %-10s  -> one size only\n", "");
            else
                std::printf("\n  %-10s  -> %s: time per segment x%.1f at most per tenfold size\n", "",
                            worst <= 2 ? "near-linear" : "faster than linear", worst);
        }
    }

    int bad = 0, slow = 0;
    for (const Row& r : rows) {
        bad += r.ok ? 0 : 1;
        slow += !r.ok && r.run.timedOut ? 1 : 0;
    }
    std::printf("\n%zu inputs, %d OK, %d NOT OK (%d of them by the deadline alone)\n", rows.size(),
                static_cast<int>(rows.size()) - bad, bad, slow);

    bench::StopSpawner();
    if (ownWork) {
        std::error_code ec;
        fs::remove_all(work, ec);
    }
    return bad == slow ? 0 : 1;
}
