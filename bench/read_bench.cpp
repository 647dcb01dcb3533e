// Reading a host file of a million line segments. Generates a CP932 file like the
// host's (header, attribute lines now and then, curves, texts, coordinates with a
// leading blank and up to 15 significant digits), then times in turns, keeping the
// best of seven runs of each: loading the raw bytes into memory, loading them as
// decoded UTF-16 lines (the whole-text loader), and the whole OpenTempFile; the
// figure is OpenTempFile's time as a ratio to the raw load. With --profile it only
// runs OpenTempFile twenty times and prints each time, for a profiler to look at.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "exchange/JwwGaibu.h"
#include "platform/TextFile.h"
#include "support/Shapes.h"

namespace {

constexpr int32_t kSegments = 1000000;
constexpr int kRuns = 7;

using shapes::Rng;  // deterministic, the same numbers on every platform

void AddNumber(std::string& out, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %.15g", v);
    out += buf;
}

// A coordinate as the host writes it: whole millimetres on the grid half the time,
// else a computed value with 15 significant digits.
double Coordinate(Rng& r) {
    const double grid = std::floor(r.Uniform() * 40000.0 - 20000.0) * 0.5;
    return r.Uniform() < 0.5 ? grid : grid + r.Uniform() * 1e-3 - 5e-4 + 1.0 / 3.0;
}

std::string HostFile() {
    std::string f;
    f.reserve(static_cast<size_t>(kSegments) * 48);
    f += "hq\r\nfile=C:\\jww\\\x90\x7D\x96\xCA\\\x95\xBD\x96\xCA\x90\x7D.jww\r\nhk 0\r\n";
    f += "hs 200 200 100 100 50 50 50 50 20 20 20 20 1 1 1 1\r\n";
    f += "hcw 1.7 2.3 2.9 3.5 4.3 5.1 6.2 7.4 8.8 10.4\r\nhch 1.9 2.5 3.1 3.8 4.6 5.5 6.7 8 9.5 11.2\r\n";
    f += "hcd 0.1 0.1 0.2 0.3 0.4 0.5 0.6 0.7 0.8 0.9\r\n";
    f += "hcc      5      5      3      3      6      6      2      2      7      7\r\n";
    f += "hn -12345.6789012345 -9876.54321098765 14142.1356237310 17320.5080756888\r\n";
    f += "lg2\r\nly8\r\nlc6\r\nlt3\r\ncn4\r\ncn\"$<\x82\x6C\x82\x72 \x96\xBE\x92\xA9>\r\n#\r\n";
    Rng r{62};
    int32_t curveLeft = 0;
    for (int32_t i = 0; i < kSegments; ++i) {
        if (curveLeft == 0) {
            if (i % 37 == 0) f += "ly" + std::string(1, "0123456789abcdef"[(i / 37) % 16]) + "\r\n";
            if (i % 23 == 0) f += "lc" + std::to_string(1 + (i / 23) % 9) + "\r\n";
            if (i % 101 == 0) f += "lt" + std::to_string(1 + (i / 101) % 5) + "\r\n";
            if (i % 211 == 0) {
                f += "ch";
                for (int k = 0; k < 4; ++k) AddNumber(f, Coordinate(r));
                f += " \"\x8B\x8F\x8A\xD4 \x82\x6B\x82\x63\r\n";
            }
            if (i % 53 == 0) {
                f += "pl\r\n";
                curveLeft = 4 + static_cast<int32_t>(r.Next() % 5);
            }
        }
        if (curveLeft > 0) --curveLeft;
        for (int k = 0; k < 4; ++k) AddNumber(f, Coordinate(r));
        f += "\r\n";
    }
    return f;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Only the bytes: the file read whole into memory.
size_t LoadRaw(const std::filesystem::path& p) {
    std::FILE* in = std::fopen(p.string().c_str(), "rb");
    if (!in) return 0;
    std::string bytes(static_cast<size_t>(std::filesystem::file_size(p)), '\0');
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    return got;
}

template <class F>
double Time(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return Seconds(std::chrono::steady_clock::now() - t0);
}

}  // namespace

int main(int argc, char** argv) {
    const bool profile = argc > 1 && std::string(argv[1]) == "--profile";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "rq62-read-bench";
    std::filesystem::create_directories(dir);
    const std::filesystem::path file = dir / "JWC_TEMP.TXT";
    {
        const std::string text = HostFile();
        std::FILE* out = std::fopen(file.string().c_str(), "wb");
        if (!out || std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
            std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
            return 1;
        }
        std::fclose(out);
    }
    const auto size = std::filesystem::file_size(file);
    const std::u16string path = file.u16string();

    if (profile) {
        for (int i = 0; i < 20; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            {
                TJGdata d;
                d.OpenTempFile(path);
            }
            std::printf("%.1f ms\n", Seconds(std::chrono::steady_clock::now() - t0) * 1e3);
        }
        std::filesystem::remove_all(dir);
        return 0;
    }
    size_t rawBytes = 0;
    size_t lines = 0;
    int32_t segments = 0;
    int32_t curves = 0;
    // The three are timed in turns, so that a change in the machine's speed (shared
    // machines have them) falls on all of them alike; the best of each is kept.
    double raw = 1e300, load = 1e300, open = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        raw = std::min(raw, Time([&] { rawBytes = LoadRaw(file); }));
        load = std::min(load, Time([&] {
            platform::TextLines t;
            platform::LoadTextLines(path, t);
            lines = t.Count();
        }));
        open = std::min(open, Time([&] {
            TJGdata d;
            d.OpenTempFile(path);
            segments = d.EntLineN;
            curves = d.w_CrvNo;
        }));
    }
    std::filesystem::remove_all(dir);
    if (rawBytes != size || segments != kSegments) {
        std::fprintf(stderr, "read %zu of %llu bytes, %d segments\n", rawBytes,
                     static_cast<unsigned long long>(size), segments);
        return 1;
    }
    std::printf("file: %.1f MB, %zu lines, %d segments, %d curves (best of %d runs)\n", static_cast<double>(size) / 1e6,
                lines, segments, curves, kRuns);
    std::printf("raw load of the bytes:    %8.1f ms\n", raw * 1e3);
    std::printf("decoded lines:            %8.1f ms  (%.2f x raw)\n", load * 1e3, load / raw);
    std::printf("OpenTempFile:             %8.1f ms  (%.2f x raw)\n", open * 1e3, open / raw);
    std::printf("ratio OpenTempFile / raw load: %.2f (target <= 3)\n", open / raw);
    return 0;
}
