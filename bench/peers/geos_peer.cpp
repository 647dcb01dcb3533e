// A peer for job_bench: the distinct crossing points of the line segments of a
// host-like exchange file, found as a geometry engineer would with GEOS: an STR tree
// over the segments' envelopes, GEOS's robust LineIntersector for every pair i < j
// whose envelopes meet, and a hash set of the points. It writes the points as text
// (to /dev/null unless told otherwise) and prints how many there are.
//
//   geos_peer FILE [OUT]
//
// It follows none of the program's rules (curve joints, the 1e-10 merge, parallel
// segments never crossing), so its count is close to ours, not equal.
#define USE_UNSTABLE_GEOS_CPP_API
#include <geos/algorithm/LineIntersector.h>
#include <geos/geom/Coordinate.h>
#include <geos/geom/Envelope.h>
#include <geos/index/strtree/TemplateSTRtree.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unordered_set>
#include <vector>

using geos::geom::Coordinate;
using geos::geom::Envelope;

namespace {

struct Segment {
    Coordinate p, q;
};

// Free segments and polyline pieces are the lines that start with a blank and hold
// four numbers; every other line is a header, a setting or another kind of entity.
std::vector<Segment> ReadSegments(const char* path) {
    std::vector<Segment> segs;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] != ' ') continue;
        double v[4];
        const char* s = line.c_str();
        int k = 0;
        for (; k < 4; ++k) {
            char* end = nullptr;
            v[k] = std::strtod(s, &end);
            if (end == s) break;
            s = end;
        }
        if (k == 4) segs.push_back({Coordinate(v[0], v[1]), Coordinate(v[2], v[3])});
    }
    return segs;
}

struct PointKey {
    uint64_t x, y;
    bool operator==(const PointKey& o) const { return x == o.x && y == o.y; }
};

struct PointHash {
    size_t operator()(const PointKey& k) const {
        uint64_t h = k.x * 0x9E3779B97F4A7C15ull ^ (k.y + 0x632BE59BD9B4E019ull + (k.x << 6) + (k.x >> 2));
        h ^= h >> 29;
        return static_cast<size_t>(h * 0xBF58476D1CE4E5B9ull);
    }
};

PointKey KeyOf(const Coordinate& c) {
    PointKey k;
    const double x = c.x + 0.0, y = c.y + 0.0;  // -0 and +0 are one point
    std::memcpy(&k.x, &x, sizeof x);
    std::memcpy(&k.y, &y, sizeof y);
    return k;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: geos_peer FILE [OUT]\n", stderr);
        return 2;
    }
    const std::vector<Segment> segs = ReadSegments(argv[1]);
    const auto n = static_cast<uint32_t>(segs.size());

    geos::index::strtree::TemplateSTRtree<uint32_t> tree(10, n);
    for (uint32_t i = 0; i < n; ++i) tree.insert(Envelope(segs[i].p, segs[i].q), i);
    tree.build();

    std::unordered_set<PointKey, PointHash> points;
    geos::algorithm::LineIntersector li;
    for (uint32_t i = 0; i < n; ++i) {
        const Segment& a = segs[i];
        tree.query(Envelope(a.p, a.q), [&](uint32_t j) {
            if (j <= i) return;
            const Segment& b = segs[j];
            li.computeIntersection(a.p, a.q, b.p, b.q);
            // One point, or the two ends of a collinear overlap.
            for (size_t k = 0; k < li.getIntersectionNum(); ++k) points.insert(KeyOf(li.getIntersection(k)));
        });
    }

    std::FILE* out = std::fopen(argc > 2 ? argv[2] : "/dev/null", "wb");
    if (!out) {
        std::perror("geos_peer: output");
        return 1;
    }
    std::vector<char> buf(1 << 16);
    size_t used = 0;
    for (const PointKey& k : points) {
        if (buf.size() - used < 64) {
            std::fwrite(buf.data(), 1, used, out);
            used = 0;
        }
        double x, y;
        std::memcpy(&x, &k.x, sizeof x);
        std::memcpy(&y, &k.y, sizeof y);
        char* p = buf.data() + used;
        char* const end = buf.data() + buf.size();
        p = std::to_chars(p, end, x).ptr;
        *p++ = ' ';
        p = std::to_chars(p, end, y).ptr;
        *p++ = '\n';
        used = static_cast<size_t>(p - buf.data());
    }
    std::fwrite(buf.data(), 1, used, out);
    const bool written = std::fclose(out) == 0;
    std::printf("%zu\n", points.size());
    return written ? 0 : 1;
}
