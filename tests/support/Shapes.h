// Host-like sets of line segments for the crossing search's tests and benchmark: each
// generator takes a seed and a count and returns exactly `count` segments, with the
// coordinates rounded to the host's 15 significant digits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exchange/JwwGaibu.h"

namespace shapes {

// A small deterministic generator (splitmix64): the same numbers on every platform.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    double Uniform();                     // [0, 1)
    double Range(double lo, double hi);   // [lo, hi)
    int32_t Int(int32_t lo, int32_t hi);  // [lo, hi]
    bool Chance(double p) { return Uniform() < p; }

private:
    uint64_t state_;
};

// The value as the host would write it: 15 significant digits.
double HostNumber(double v);
TJwwEntLine Segment(double x1, double y1, double x2, double y2, int32_t crvNo = 0);

// The wall axes of a plan's rooms: grid + 1 lines each way from (ox, oy), 3 to 6 m apart
// in steps of 5.
void RoomGrid(Rng& rng, size_t grid, double ox, double oy, std::vector<double>& xs, std::vector<double>& ys);

// Walls as pairs of faces with door gaps and jambs on a grid of rooms, some diagonals.
std::vector<TJwwEntLine> BuildingPlan(uint64_t seed, int32_t count);
// Short segments of random direction scattered over a square.
std::vector<TJwwEntLine> RandomShort(uint64_t seed, int32_t count);
// Horizontal hatch lines across the whole drawing over two rectangles and a diagonal.
std::vector<TJwwEntLine> HorizontalHatch(uint64_t seed, int32_t count);
// 45-degree hatch lines over a square, over two rectangles and a horizontal line.
std::vector<TJwwEntLine> DiagonalHatch(uint64_t seed, int32_t count);
// A building plan with 30% of the segments in polylines (curve numbers 1, 2, ...):
// polygons, arcs and self-crossing stars.
std::vector<TJwwEntLine> PlanWithPolylines(uint64_t seed, int32_t count);
// Short parallel hatch lines along a long band, crossed by three long lines: each hatch
// line crosses two or three of them, so the answer has more points than the input has
// segments.
std::vector<TJwwEntLine> CrossedHatch(uint64_t seed, int32_t count);

struct Shape {
    std::string name;
    std::vector<TJwwEntLine> (*make)(uint64_t seed, int32_t count);
};
const std::vector<Shape>& AllShapes();

}  // namespace shapes
