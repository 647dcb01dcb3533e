// PointSet: the "is this crossing new?" test of AddPoint through a hash grid, with the
// same answers as comparing against every recorded point with SamePoint.
#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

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

// A record of the sorted pass: the high half of a cell's hash, then a flag set when the
// record is a probe (a point looking into a neighbouring cell its window reaches) rather
// than the point's own cell, then the point's index.
constexpr uint64_t kProbe = 0x80000000u;
constexpr uint64_t kIndexMask = 0x7FFFFFFFu;
// A closed cell with more points than this goes to the table instead of a linear scan.
constexpr size_t kLocalMax = 64;

// Records are placed by the top bits of their cell's hash as they are made, then each
// bucket is sorted on its own: no second array, and a bucket is small enough for the
// caches.
constexpr int kBucketBits = 12;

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

// The key ranges to look at on an axis. Keys are monotone in the coordinate, so a point
// inside the window has a key inside the range.
void PointSet::KeyRange(double v, int64_t& k0, int64_t& k1) {
    if (std::fabs(v) < kSingleCellLimit) {
        k0 = AxisKey(v - kWindow);
        k1 = AxisKey(v + kWindow);
    } else {
        k0 = k1 = AxisKey(v);
    }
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
    int64_t kx0, kx1, ky0, ky1;
    KeyRange(x, kx0, kx1);
    KeyRange(y, ky0, ky1);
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

// Why the sorted pass decides as the table does: a point j within 1e-10 of point i has
// its own cell among the cells of i's window (the invariant IsNew relies on), and i has
// its own among j's, the rule being symmetric. Each point makes one record for its own
// cell and one probe for each other cell of its window, and the records are sorted by
// cell. So when two points of different cells match, each cell's group holds a probe
// of the other: a group without probes is closed (every point that can match one of its
// points is in it) and is decided on its own, in the points' order. The points of the
// groups with probes form a closed set too and go through a table, in order. A hash
// collision only merges groups, which keeps every group closed.
void PointSet::KeepFirstDistinct(const T1pList& points, size_t n, std::vector<uint8_t>& keep) {
    keep.assign(n, 0);
    if (n > kIndexMask) {  // beyond the records' index field: the table alone
        PointSet set(points);
        for (size_t k = 0; k < n; ++k) {
            if (!set.IsNew(points[k].x, points[k].y)) continue;
            keep[k] = 1;
            set.Add(static_cast<uint32_t>(k));
        }
        return;
    }
    // Calls f with each record of point k: its own cell, then a probe for each other
    // cell of its window. A point that is not finite never equals anything (see IsNew):
    // it is new and has no record.
    const auto forEachRecord = [&](size_t k, auto&& f) {
        const double x = points[k].x, y = points[k].y;
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        const int64_t hx = AxisKey(x), hy = AxisKey(y);
        f((Hash(hx, hy) & 0xFFFFFFFF00000000ull) | k);
        int64_t kx0, kx1, ky0, ky1;
        KeyRange(x, kx0, kx1);
        KeyRange(y, ky0, ky1);
        for (int64_t kx = kx0; kx <= kx1; ++kx)
            for (int64_t ky = ky0; ky <= ky1; ++ky)
                if (kx != hx || ky != hy) f((Hash(kx, ky) & 0xFFFFFFFF00000000ull) | kProbe | k);
        return true;
    };
    const auto bucketOf = [](uint64_t rec) { return static_cast<size_t>(rec >> (64 - kBucketBits)); };
    std::vector<size_t> start((size_t{1} << kBucketBits) + 1, 0);
    for (size_t k = 0; k < n; ++k)
        if (!forEachRecord(k, [&](uint64_t rec) { ++start[bucketOf(rec) + 1]; })) keep[k] = 1;
    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    // Every record is written before it is read: no zero fill.
    std::unique_ptr<uint64_t[]> recs = std::make_unique_for_overwrite<uint64_t[]>(start.back());
    std::vector<size_t> fill(start.begin(), start.end() - 1);
    for (size_t k = 0; k < n; ++k) forEachRecord(k, [&](uint64_t rec) { recs[fill[bucketOf(rec)]++] = rec; });
    // Closed cells decided in place, the rest gathered for the table. A cell's records
    // all lie in one bucket, sorted while it is in the caches; whole records compared:
    // by cell, then a cell's own points before its probes, each in the points' order.
    std::vector<uint32_t> rest, kept;
    for (size_t b = 0; b + 1 < start.size(); ++b) {
        std::sort(recs.get() + start[b], recs.get() + start[b + 1]);
        for (size_t g = start[b], e; g < start[b + 1]; g = e) {
            size_t homes = 0;
            bool closed = true;
            for (e = g; e < start[b + 1] && (recs[e] >> 32) == (recs[g] >> 32); ++e) {
                if (recs[e] & kProbe) closed = false;
                else ++homes;
            }
            if (closed && homes == 1) {
                keep[recs[g] & kIndexMask] = 1;  // alone within its window: no need to look at it
            } else if (closed && homes <= kLocalMax) {
                kept.clear();
                for (size_t r = g; r < e; ++r) {
                    const uint32_t i = static_cast<uint32_t>(recs[r] & kIndexMask);
                    const T1pField& p = points[i];
                    bool seen = false;
                    for (uint32_t j : kept)
                        if (MyFunc::SamePoint(p.x, p.y, points[j].x, points[j].y)) {
                            seen = true;
                            break;
                        }
                    if (seen) continue;
                    keep[i] = 1;
                    kept.push_back(i);
                }
            } else {
                for (size_t r = g; r < e; ++r)
                    if (!(recs[r] & kProbe)) rest.push_back(static_cast<uint32_t>(recs[r] & kIndexMask));
            }
        }
    }
    recs.reset();
    std::sort(rest.begin(), rest.end());
    PointSet set;
    for (uint32_t i : rest) keep[i] = set.Insert(points[i].x, points[i].y) ? 1 : 0;
}
