// How fast the answer is built and written: a million points through S_Ten, then the
// buffer saved in the ANSI code page and in UTF-8. Each figure is set against a
// reference measured in the same run: printf-style formatting of the same numbers, and
// a plain write of the same bytes, ready-made, by one stream write. Best of three runs.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"

namespace {

using Clock = std::chrono::steady_clock;

double Best(const std::function<void()>& run) {
    double best = 1e300;
    for (int rep = 0; rep < 3; ++rep) {
        const auto t0 = Clock::now();
        run();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - t0).count());
    }
    return best;
}

// Coordinates with the digits a real drawing has.
double X(int i) { return 1000.0 + i * 0.123456789; }
double Y(int i) { return -500.0 + i * 0.987654321; }

}  // namespace

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000000;
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::filesystem::path target = dir / "rq62-writer-bench.txt";
    const std::filesystem::path plain = dir / "rq62-writer-bench-plain.txt";

    std::vector<std::string> ref;
    const double fmtRef = Best([&] {
        ref.assign(static_cast<size_t>(n), std::string());
        char buf[64];
        for (int i = 0; i < n; ++i) {
            std::snprintf(buf, sizeof buf, "pt %.15g %.15g", X(i), Y(i));
            ref[static_cast<size_t>(i)] = buf;
        }
    });

    TJGdata d;
    const double sTen = Best([&] {
        d.StopJwwGaibu();
        for (int i = 0; i < n; ++i) d.S_Ten(X(i), Y(i));
    });

    std::string bytes;
    for (const auto& l : ref) bytes.append(l).append("\r\n");
    const double writeRef = Best([&] {
        std::ofstream out(plain, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    });

    bool ok = true;
    d.MojiCode = false;
    const double ansi = Best([&] { ok = d.SaveTempFile(target.u16string()) && ok; });
    const auto ansiSize = std::filesystem::file_size(target);
    d.MojiCode = true;
    const double utf8 = Best([&] { ok = d.SaveTempFile(target.u16string()) && ok; });

    std::printf("points: %d, answer %llu bytes (ANSI; the snprintf text has %zu), saved: %s\n", n,
                static_cast<unsigned long long>(ansiSize), bytes.size(), ok ? "yes" : "NO");
    std::printf("S_Ten into the buffer   %8.3f s   reference snprintf %8.3f s   ratio %.2f\n", sTen, fmtRef,
                sTen / fmtRef);
    std::printf("SaveTempFile ANSI       %8.3f s   reference write    %8.3f s   ratio %.2f\n", ansi, writeRef,
                ansi / writeRef);
    std::printf("SaveTempFile UTF-8 BOM  %8.3f s   reference write    %8.3f s   ratio %.2f\n", utf8, writeRef,
                utf8 / writeRef);

    std::error_code ec;
    std::filesystem::remove(target, ec);
    std::filesystem::remove(plain, ec);
    return ok ? 0 : 1;
}
