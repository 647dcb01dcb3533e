// PointSet: the "is this crossing new?" test of AddPoint through a hash grid, with the
// same answers as comparing against every recorded point with SamePoint.
#include <bit>
#include <cmath>

#include "crossing/PointSet.h"
#include "util/MyFunc.h"

namespace {

constexpr uint32_t kNone = 0xFFFFFFFFu;
// Cells are 2^-28 (about 3.7e-9) wide: far wider than the 1e-10 window, so a query
// usually touches one cell, and v * 2^28 is exact, so the key is a plain floor.
constexpr double kCellScale = 0x1p28;
// From here on neighbouring doubles are much more than 1e-10 apart: two coordinates are
// then within 1e-10 only when they are equal, and the key is the bit pattern.
constexpr double kFineLimit = 0x1p33;
// Beyond this only the point's own cell can hold a match (see AxisKey).
constexpr double kSingleCellLimit = 0x1p32;
// Wider than 1e-10 plus rounding: every double within 1e-10 of v lies in
// [v - kWindow, v + kWindow] even after those two sums are rounded.
constexpr double kWindow = 1.5e-10;

uint32_t Head(uint64_t slot) { return static_cast<uint32_t>(slot) - 1; }
uint64_t Tag(uint64_t hash) { return hash & 0xFFFFFFFF00000000ull; }

}  // namespace

PointSet::PointSet() : points_(&own_) { slots_.assign(1024, 0); }

PointSet::PointSet(const T1pList& points) : points_(&points) { slots_.assign(1024, 0); }

void PointSet::Clear() {
    own_.resize(0);
    next_.clear();
    slots_.assign(1024, 0);
    usedSlots_ = 0;
    recorded_ = 0;
}

int64_t PointSet::AxisKey(double v) {
    if (std::fabs(v) < kFineLimit) return static_cast<int64_t>(std::floor(v * kCellScale));
    return static_cast<int64_t>(std::bit_cast<uint64_t>(v));
}

uint64_t PointSet::Hash(int64_t kx, int64_t ky) {
    uint64_t h = static_cast<uint64_t>(kx) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<uint64_t>(ky) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return h;
}

// The slot that holds the cell (kx, ky), or the empty slot where it would go.
size_t PointSet::FindSlot(int64_t kx, int64_t ky, uint64_t hash) const {
    const size_t mask = slots_.size() - 1;
    size_t s = static_cast<size_t>(hash >> 32) & mask;
    while (slots_[s] != 0) {
        if ((slots_[s] & 0xFFFFFFFF00000000ull) == Tag(hash)) {
            const uint32_t head = Head(slots_[s]);
            if (AxisKey(Point(head).x) == kx && AxisKey(Point(head).y) == ky) return s;
        }
        s = (s + 1) & mask;
    }
    return s;
}

bool PointSet::CellHasMatch(int64_t kx, int64_t ky, double x, double y) const {
    const uint64_t slot = slots_[FindSlot(kx, ky, Hash(kx, ky))];
    if (slot == 0) return false;
    for (uint32_t p = Head(slot); p != kNone; p = next_[p]) {
        if (MyFunc::SamePoint(x, y, Point(p).x, Point(p).y)) return true;
    }
    return false;
}

// The home slot comes from the tag's bits, so moving a cell needs none of its points.
void PointSet::Grow() {
    std::vector<uint64_t> old;
    old.swap(slots_);
    slots_.assign(old.size() * 2, 0);
    const size_t mask = slots_.size() - 1;
    for (uint64_t entry : old) {
        if (entry == 0) continue;
        size_t s = static_cast<size_t>(entry >> 32) & mask;
        while (slots_[s] != 0) s = (s + 1) & mask;
        slots_[s] = entry;
    }
}

bool PointSet::IsNew(double x, double y) const {
    // Not a number or infinite: every difference with it is NaN or infinite, so SamePoint
    // is false against everything; Add leaves it out of the grid, changing no later answer.
    if (!std::isfinite(x) || !std::isfinite(y)) return true;
    // The key ranges to look at on each axis. Keys are monotone in the coordinate, so a
    // point inside the window has a key inside the range.
    int64_t kx0, kx1, ky0, ky1;
    if (std::fabs(x) < kSingleCellLimit) {
        kx0 = AxisKey(x - kWindow);
        kx1 = AxisKey(x + kWindow);
    } else {
        kx0 = kx1 = AxisKey(x);
    }
    if (std::fabs(y) < kSingleCellLimit) {
        ky0 = AxisKey(y - kWindow);
        ky1 = AxisKey(y + kWindow);
    } else {
        ky0 = ky1 = AxisKey(y);
    }
    for (int64_t kx = kx0; kx <= kx1; ++kx) {
        for (int64_t ky = ky0; ky <= ky1; ++ky) {
            if (CellHasMatch(kx, ky, x, y)) return false;
        }
    }
    return true;
}

void PointSet::Add(uint32_t index) {
    ++recorded_;
    const double x = Point(index).x, y = Point(index).y;
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (next_.size() <= index) next_.resize(static_cast<size_t>(index) + 1, kNone);
    const int64_t kx = AxisKey(x), ky = AxisKey(y);
    const uint64_t hash = Hash(kx, ky);
    const size_t s = FindSlot(kx, ky, hash);
    if (slots_[s] == 0) {
        slots_[s] = Tag(hash) | (index + 1);
        if (++usedSlots_ * 10 > slots_.size() * 7) Grow();
    } else {
        next_[index] = Head(slots_[s]);
        slots_[s] = Tag(hash) | (index + 1);
    }
}

bool PointSet::Insert(double x, double y) {
    if (!IsNew(x, y)) return false;
    const size_t index = recorded_;
    own_.resize(index + 1);
    own_[index] = T1pField{x, y, 0};
    Add(static_cast<uint32_t>(index));
    return true;
}
