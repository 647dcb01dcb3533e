// Re-emission of whole documents of 1e4, 1e5 and 1e6 mixed entities. Prints entities per
// second for S_EntAll and S_EntAllp at each size, the time per entity as a ratio to the
// smallest size measured in the same run (1.0 everywhere means linear), and the size of
// the answer.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "exchange/JwwGaibu.h"

namespace {

// Deterministic numbers with at most 15 significant digits, like the host's.
struct Rng {
    uint64_t s;
    double Next() {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>((s >> 33) % 100000000) / 1000.0;
    }
};

// A drawing of n entities: 60% line segments (half of them in curves of four), and circles,
// arcs, texts, points, markers, dimensions and solids, with attributes that change every
// few entities as in a real plan.
void Build(TJGdata& d, int32_t n) {
    d.WidF = true;
    Rng r{42};
    int32_t crv = 0;
    for (int32_t i = 0; d.EntN < n; ++i) {
        if (i % 7 == 0) d.A_Col(1 + (i / 7) % 9, 0);
        if (i % 13 == 0) d.A_Lay((i / 13) % 16);
        if (i % 31 == 0) d.A_LGrp((i / 31) % 16);
        const double x = r.Next(), y = r.Next();
        switch (i % 20) {
        case 0: case 1: case 2: case 3:
            if (i % 20 == 0) ++crv;
            d.A_Line(x, y, x + 10, y + 5);
            d.EntLine[static_cast<size_t>(d.EntLineN) - 1].CrvNo = crv;
            break;
        case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11:
            d.A_Line(x, y, x - 3.5, y + 250);
            break;
        case 12: d.A_Circle(x, y, 12.5); break;
        case 13: d.A_Arc(x, y, 40, 30, 120, 1, 0); break;
        case 14: d.A_Text(0, x, y, 500, 0, u"洋室 (7.85㎡)"); break;
        case 15: d.A_Ten(x, y); break;
        case 16: d.A_Mark(x, y, 1, 0, 3); break;
        case 17: d.A_Dim(x, y, x + 1820, y, x + 910, y + 100, 750, 0, u""); break;
        case 18: d.A_Solid4(x, y, x + 100, y, x + 100, y + 100, x, y + 100); break;
        default: d.A_Solid3(x, y, x + 100, y, x, y + 100); break;
        }
    }
}

struct Result {
    double seconds;
    int32_t lines;
    int64_t chars;  // with CR LF after every line
};

Result Measure(TJGdata& d, bool polyline) {
    double best = 1e300;
    for (int rep = 0; rep < 3; ++rep) {
        d.StopJwwGaibu();
        d.S_Init();
        const auto t0 = std::chrono::steady_clock::now();
        if (polyline) {
            d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
        } else {
            d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
        }
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    int64_t chars = 0;
    for (int32_t i = 0; i < d.t_MemN; ++i) chars += static_cast<int64_t>(d.t_Mem[static_cast<size_t>(i)].size()) + 2;
    return {best, d.t_MemN, chars};
}

}  // namespace

int main() {
    const int32_t sizes[] = {10000, 100000, 1000000};
    double ref[2] = {0, 0};
    std::printf("%-10s %-10s %14s %12s %8s %10s %14s\n", "entities", "operation", "entities/s", "ns/entity",
                "ratio", "lines", "characters");
    for (int32_t n : sizes) {
        TJGdata d;
        Build(d, n);
        for (int op = 0; op < 2; ++op) {
            const Result r = Measure(d, op == 1);
            const double perEntity = r.seconds / n;
            if (ref[op] == 0) ref[op] = perEntity;
            std::printf("%-10d %-10s %14.0f %12.1f %8.2f %10d %14lld\n", n, op == 0 ? "S_EntAll" : "S_EntAllp",
                        n / r.seconds, perEntity * 1e9, perEntity / ref[op], r.lines,
                        static_cast<long long>(r.chars));
        }
    }
    std::printf("ratio: time per entity against the 1e4 document of the same run (best of 3 runs each)\n");
    return 0;
}
