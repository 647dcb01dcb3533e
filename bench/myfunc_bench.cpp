// Speed of the number conversions on the volumes of a million-segment drawing, each
// against the standard library's bare conversion of the same numbers in the same run
// (ratio 1.0 = as fast as from_chars / to_chars on plain chars), and of LineCross.
// Each figure is the best of five rounds, the two sides measured alternately, so that a
// busy machine disturbs the ratios as little as possible.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/MyFunc.h"

namespace {

using Clock = std::chrono::steady_clock;

// Elapsed seconds between two clock readings, as a double.
double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

constexpr int kRounds = 5;

// Best time of kRounds runs of each function, run alternately.
template <typename A, typename B>
void Best(A a, B b, double& ta, double& tb) {
    // The huge start values make the first round's time always the minimum so far.
    ta = tb = 1e300;
    for (int k = 0; k < kRounds; ++k) {
        // Within each round, `a` runs just before `b`, so both see nearly the same machine load.
        auto t0 = Clock::now();
        a();
        auto t1 = Clock::now();
        b();
        auto t2 = Clock::now();
        ta = std::min(ta, Seconds(t0, t1));
        tb = std::min(tb, Seconds(t1, t2));
    }
}

struct Rng {
    uint64_t s;
    // Each step multiplies and adds, then drops the 11 low bits before returning.
    uint64_t Next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return s >> 11;
    }
};

// Host-style coordinates: at most 15 significant digits, a few decimals.
std::vector<double> Coordinates(size_t n, uint64_t seed) {
    Rng r{seed};
    std::vector<double> v(n);
    // Integers in [-1e8, 1e8) divided by 1000 give at most three decimals and magnitudes below
    // 1e5. For example, 123456789 minus 1e8 gives 23456.789.
    for (double& x : v) x = static_cast<double>(static_cast<int64_t>(r.Next() % 200000000) - 100000000) / 1000.0;
    return v;
}

// Computed crossings: full-precision doubles that need the 15-digit rounding.
std::vector<double> Computed(size_t n, uint64_t seed) {
    Rng r{seed};
    std::vector<double> v(n);
    // Dividing by 3 and then by 7 usually leaves a repeating fraction, e.g. 1 gives 0.047619…, so
    // all digits are needed.
    for (double& x : v) x = static_cast<double>(r.Next() % 100000000) / 3.0 / 7.0;
    return v;
}

// Results go to volatile globals so the timed loops cannot be dropped as unused.
volatile double g_sink;
volatile size_t g_sinkSize;

// Texts lie one after another in one buffer, as the reader's lines do.
struct Texts {
    std::string narrow;
    std::u16string wide;
    std::vector<std::pair<size_t, size_t>> spans;
    // Characters are ASCII digits and signs, so widening one by one keeps the same offsets. Each
    // span is therefore valid in both `narrow` and `wide`.
    void Add(std::string_view t) {
        spans.emplace_back(narrow.size(), t.size());
        narrow += t;
        wide.append(t.begin(), t.end());
    }
};

void BenchRead(const char* label, const std::vector<double>& values) {
    Texts texts;
    char buf[64];
    // `to_chars` without a format gives the shortest text that reads back to the same double.
    for (double v : values) texts.Add(std::string_view(buf, std::to_chars(buf, buf + sizeof buf, v).ptr));
    double sum = 0, ref = 0, ours = 0;
    // The reference is `from_chars` on `narrow`, and the measured side reads `wide`. A ratio above
    // 1 means slower than the reference.
    Best(
        [&] {
            for (const auto& [pos, len] : texts.spans) {
                double v = 0;
                std::from_chars(texts.narrow.data() + pos, texts.narrow.data() + pos + len, v);
                sum += v;
            }
        },
        [&] {
            for (const auto& [pos, len] : texts.spans)
                sum += MyFunc::StrToFloat0(std::u16string_view(texts.wide).substr(pos, len));
        },
        ref, ours);
    g_sink = sum;
    std::printf("StrToFloat0 %-12s %9zu numbers  %7.1f ns/number  from_chars %6.1f ns  ratio %.2f\n", label,
                values.size(), ours / static_cast<double>(values.size()) * 1e9,
                ref / static_cast<double>(values.size()) * 1e9, ours / ref);
}

void BenchWrite(const char* label, const std::vector<double>& values) {
    char buf[64];
    size_t total = 0;
    std::u16string line;
    double ref = 0, app = 0, ref2 = 0, str = 0;
    // `line` is cleared for each value, so the append side measures one number at a time.
    Best(
        [&] {
            for (double v : values) total += static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
        },
        [&] {
            for (double v : values) {
                line.clear();
                MyFunc::AppendFloatStr(line, v);
                total += line.size();
            }
        },
        ref, app);
    // A second pass measures the returning form against `to_chars` again. The faster of the two
    // `to_chars` times becomes the reference for both ratios.
    Best(
        [&] {
            for (double v : values) total += static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, v).ptr - buf);
        },
        [&] {
            for (double v : values) total += MyFunc::FloatStr(v).size();
        },
        ref2, str);
    ref = std::min(ref, ref2);
    g_sinkSize = total;
    const double n = static_cast<double>(values.size());
    std::printf("FloatStr    %-12s %9zu numbers  append %6.1f ns (ratio %.2f)  string %6.1f ns (ratio %.2f)  "
                "to_chars shortest %6.1f ns\n",
                label, values.size(), app / n * 1e9, app / ref, str / n * 1e9, str / ref, ref / n * 1e9);
}

void BenchInt(size_t n) {
    Rng r{5};
    Texts texts;
    // Values range from -10000 to 9999, at most five digits plus a sign.
    for (size_t i = 0; i < n; ++i) texts.Add(std::to_string(static_cast<int32_t>(r.Next() % 20000) - 10000));
    int64_t sum = 0;
    double ref = 0, ours = 0;
    Best(
        [&] {
            for (const auto& [pos, len] : texts.spans) {
                int32_t v = 0;
                std::from_chars(texts.narrow.data() + pos, texts.narrow.data() + pos + len, v);
                sum += v;
            }
        },
        [&] {
            for (const auto& [pos, len] : texts.spans)
                sum += MyFunc::StrToInt0(std::u16string_view(texts.wide).substr(pos, len));
        },
        ref, ours);
    g_sink = static_cast<double>(sum);
    std::printf("StrToInt0   %-12s %9zu numbers  %7.1f ns/number  from_chars %6.1f ns  ratio %.2f\n", "small", n,
                ours / static_cast<double>(n) * 1e9, ref / static_cast<double>(n) * 1e9, ours / ref);
}

// Reference: a textbook cross-product intersection of the same pairs, no tolerances.
int32_t PlainCross(const double* p, double& cx, double& cy) {
    // `p` holds two segments: (p0,p1)–(p2,p3) and (p4,p5)–(p6,p7). `d` is the cross product of
    // their directions and is 0 when they are parallel.
    const double d = (p[2] - p[0]) * (p[7] - p[5]) - (p[3] - p[1]) * (p[6] - p[4]);
    if (d == 0) return 0;
    const double t = ((p[4] - p[0]) * (p[7] - p[5]) - (p[5] - p[1]) * (p[6] - p[4])) / d;
    const double u = ((p[4] - p[0]) * (p[3] - p[1]) - (p[5] - p[1]) * (p[2] - p[0])) / d;
    cx = p[0] + t * (p[2] - p[0]);
    cy = p[1] + t * (p[3] - p[1]);
    // The point is computed even when `t` or `u` falls outside [0,1]. It then returns 2; it
    // returns 1 only when the crossing lies on both segments.
    return t >= 0 && t <= 1 && u >= 0 && u <= 1 ? 1 : 2;
}

void BenchLineCross(size_t n) {
    // Eight coordinates for each pair, read in consecutive blocks of eight.
    const std::vector<double> c = Coordinates(n * 8, 11);
    double sum = 0, ref = 0, ours = 0;
    int32_t hits = 0;
    Best(
        [&] {
            for (size_t i = 0; i < n; ++i) {
                double cx = 0, cy = 0;
                // Both sides count a return of 1 and sum the point, so neither loop can be
                // skipped.
                hits += PlainCross(&c[i * 8], cx, cy) == 1;
                sum += cx + cy;
            }
        },
        [&] {
            for (size_t i = 0; i < n; ++i) {
                const double* p = &c[i * 8];
                double cx = 0, cy = 0;
                hits += MyFunc::LineCross(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], cx, cy) == 1;
                sum += cx + cy;
            }
        },
        ref, ours);
    g_sink = sum + hits;
    std::printf("LineCross   %-12s %9zu pairs    %7.1f ns/pair    cross product %6.1f ns  ratio %.2f\n", "random", n,
                ours / static_cast<double>(n) * 1e9, ref / static_cast<double>(n) * 1e9, ours / ref);
}

}  // namespace

int main() {
    const size_t n = 1000000;  // per round; a million segments carry about four million numbers
    BenchRead("coordinates", Coordinates(n, 1));
    BenchRead("computed", Computed(n, 2));
    BenchInt(n);
    BenchWrite("coordinates", Coordinates(n, 3));
    BenchWrite("computed", Computed(n, 4));
    BenchLineCross(n);
    return 0;
}
