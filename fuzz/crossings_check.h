// The crossing search against the literal pair loop on small inputs. Input: one byte
// picking the grid cell (the search's own choice or a forced size) and the frame's
// origin, then up to 64 segments of five bytes: four coordinates and a flag byte
// (curve number in bits 0-1, "z3" in bit 2).
//
// A coordinate byte below 0x80 is a point near the frame's origin: a small integer plus
// an offset on a tolerance edge; from 0x80 on it is an entry of a table of nasty values
// (both zeros, neighbours by a few ulps, huge, tiny, 17-digit values, the snapping
// window's edges, NaN, infinities).
//
// Property: FindCrossings and FindCrossingsWithCellSize report the same events (every
// first segment and every crossing, with its coordinates to the bit) in the same order
// as FindCrossingsReference, and the statistics count the crossings reported.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "crossing/CrossingSearch.h"
#include "fuzz/fuzz_support.h"

namespace fuzzcheck {

struct EventRecorder final : CrossingVisitor {
    struct Event {
        int32_t first;  // FirstSegment's index, or -1 for a crossing
        uint64_t x, y;
    };
    std::vector<Event> events;
    int64_t crossings = 0;
    void FirstSegment(int32_t i) override { events.push_back({i, 0, 0}); }
    void Crossing(double cx, double cy) override {
        events.push_back({-1, Bits(cx), Bits(cy)});
        ++crossings;
    }
};

inline double NastyValue(uint8_t k) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    static const double kTable[] = {
        0.0, -0.0, 1.0, -1.0, 10.0, 0.5, 1e300, -1e300, 1e-300, -1e-300, 5e-324, std::numeric_limits<double>::max(),
        -std::numeric_limits<double>::max(), kInf, -kInf, kNaN, 1e150, std::nextafter(1e150, kInf), -1e150,
        std::nextafter(1e150, 0.0), 1e-8, -1e-8, 0.5e-8, -0.5e-8, 1.4e-8, -1.4e-8, 1.5e-8, -1.5e-8, 1.6e-8, 0.6e-8,
        0.4e-8, -1.6e-8, 1e-10, -1e-10, std::nextafter(1e-10, 1.0), std::nextafter(1e-10, 0.0), 2e-10, 1e-12,
        1.0000000000000002, 0.99999999999999989, std::nextafter(10.0, 11.0), std::nextafter(10.0, 9.0),
        3712345.6789012345, 3712345.6789012349, -8123456.7890123456, 0.1, 0.30000000000000004, 1e15, 1e16,
        9007199254740993.0, 1.7976931348623e308, 2.2250738585072014e-308, 123456.78901234567, 1e8 + 0.5e-8,
        1e8, 1e6 + 1e-10, 1e6, 1e-9, 3.0, 7.0, 1e4, 1e-4, 1.0000001e-8, 0.99e-8,
    };
    return kTable[k % (sizeof kTable / sizeof kTable[0])];
}

inline double FrameOrigin(uint8_t k) {
    static constexpr double kOrigins[] = {0.0, 3712345.6789012345, -8123456.7890123456, 1e8, 1e-3, 9876543.2109876543,
                                          -1e12, 0.5e-8};
    return kOrigins[k % 8];
}

inline double Coordinate(uint8_t b, double origin) {
    if (b & 0x80) return NastyValue(b & 0x7F);
    // A small integer and an offset on an edge of the 1e-8 box slack, the snapping window
    // or the 1e-10 point tolerance.
    static constexpr double kOffsets[] = {0, 0.5e-8, -0.5e-8, 1e-8, -1.01e-8, 1.4e-8, 1e-10, -1.5e-8};
    return origin + static_cast<double>(b & 15) + kOffsets[(b >> 4) & 7];
}

inline std::vector<TJwwEntLine> DecodeSegments(const uint8_t* p, size_t n, double ox, double oy) {
    std::vector<TJwwEntLine> lines;
    for (size_t k = 0; k + 5 <= n && lines.size() < 64; k += 5) {
        TJwwEntLine s;
        s.x1 = Coordinate(p[k], ox);
        s.y1 = Coordinate(p[k + 1], oy);
        s.x2 = Coordinate(p[k + 2], ox);
        s.y2 = Coordinate(p[k + 3], oy);
        s.CrvNo = p[k + 4] & 3;
        s.att.Attr = p[k + 4] & 4;
        lines.push_back(s);
    }
    return lines;
}

inline std::string CompareEvents(const char* which, const EventRecorder& ref, const EventRecorder& got) {
    const size_t common = std::min(ref.events.size(), got.events.size());
    for (size_t k = 0; k < common; ++k) {
        const auto& r = ref.events[k];
        const auto& g = got.events[k];
        if (r.first != g.first || r.x != g.x || r.y != g.y)
            return Fail() << which << ": event " << k << " is (" << g.first << ", " << std::hex << g.x << ", " << g.y
                          << "), the pair loop gives (" << std::dec << r.first << ", " << std::hex << r.x << ", " << r.y
                          << ")";
    }
    if (ref.events.size() != got.events.size())
        return Fail() << which << ": " << got.events.size() << " events, the pair loop gives " << ref.events.size();
    return {};
}

inline std::string CheckCrossings(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    static constexpr double kCells[] = {0, 2.5e-6, 1e-3, 0.5, 1, 7, 1e4, 1e-8};
    const double cell = kCells[data[0] & 7];
    const double ox = FrameOrigin(data[0] >> 3);
    const double oy = FrameOrigin((data[0] >> 5) + 3);
    const std::vector<TJwwEntLine> lines = DecodeSegments(data + 1, size - 1, ox, oy);
    const auto n = static_cast<int32_t>(lines.size());

    EventRecorder ref, fast, forced;
    FindCrossingsReference(lines.data(), n, ref);
    CrossingStats stats;
    FindCrossings(lines.data(), n, fast, &stats);
    if (std::string bad = CompareEvents("FindCrossings", ref, fast); !bad.empty()) return bad;
    if (stats.pairsFound != fast.crossings)
        return Fail() << "statistics count " << stats.pairsFound << " pairs for " << fast.crossings << " crossings";
    if (cell > 0) {
        FindCrossingsWithCellSize(lines.data(), n, forced, cell);
        if (std::string bad = CompareEvents("FindCrossingsWithCellSize", ref, forced); !bad.empty())
            return Fail() << bad << " (cell " << cell << ")";
    }
    return {};
}

}  // namespace fuzzcheck
