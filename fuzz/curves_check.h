// The curve search against the curves' literal pair loop on small drawings. Input: one
// byte picking the starting cell size and the frame's origin, then up to 16 entities of
// seven bytes: a kind byte and six parameter bytes.
//
// Kind byte: bits 0-1 the kind (0, 1 segment, 2 circle, 3 arc or ellipse), bits 2-3 the
// curve number, bit 4 the dimension attribute, bits 5-7 how a segment is placed: from
// four coordinates (as in crossings_check.h), tangent to the last curve within a few
// touching tolerances, ending a few box slacks short of the last curve, or starting at
// the previous segment's end. Curves take their centre from two coordinate bytes and
// their radius, flatness, tilt and angles from tables of nasty values.
//
// Property: FindCurveCrossings and FindCurveCrossingsWithCellSize report the same points,
// to the bit, in the same order as FindCurveCrossingsReference.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "crossing/CurveSearch.h"
#include "fuzz/crossings_check.h"

namespace fuzzcheck {

struct CurvePointRecorder final : curves::CurvePointVisitor {
    std::vector<uint64_t> bits;  // x, y, x, y, ...
    void Crossing(double x, double y) override {
        bits.push_back(Bits(x));
        bits.push_back(Bits(y));
    }
};

// A drawing for the curve pass: its segments and the combined list.
struct CurveDrawing {
    std::vector<TJwwEntLine> lines;
    curves::CurveInput in;

    void AddSegment(const TJwwEntLine& s) {
        in.order.push_back({false, static_cast<int32_t>(lines.size())});
        lines.push_back(s);
    }
    void AddCurve(const curves::Curve& c) {
        in.order.push_back({true, static_cast<int32_t>(in.curves.size())});
        in.curves.push_back(c);
    }
};

// Compares the grid search (its own cell size, and `cell` when above 0) with the loop.
inline std::string CompareCurveSearch(const CurveDrawing& d, double cell, size_t* points = nullptr) {
    CurvePointRecorder ref, fast, forced;
    curves::FindCurveCrossingsReference(d.lines.data(), d.in, ref);
    curves::FindCurveCrossings(d.lines.data(), d.in, fast);
    if (points) *points = ref.bits.size() / 2;
    const auto compare = [&](const char* which, const CurvePointRecorder& got) -> std::string {
        for (size_t k = 0; k < ref.bits.size() && k < got.bits.size(); ++k)
            if (ref.bits[k] != got.bits[k])
                return Fail() << which << ": point " << k / 2 << (k % 2 ? " y " : " x ") << std::hex << got.bits[k]
                              << ", the pair loop gives " << ref.bits[k];
        if (ref.bits.size() != got.bits.size())
            return Fail() << which << ": " << got.bits.size() / 2 << " points, the pair loop gives "
                          << ref.bits.size() / 2;
        return {};
    };
    if (std::string bad = compare("FindCurveCrossings", fast); !bad.empty()) return bad;
    if (cell > 0) {
        curves::FindCurveCrossingsWithCellSize(d.lines.data(), d.in, forced, cell);
        if (std::string bad = compare("FindCurveCrossingsWithCellSize", forced); !bad.empty())
            return Fail() << bad << " (cell " << cell << ")";
    }
    return {};
}

inline double CurveRadiusValue(uint8_t k) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    static const double kTable[] = {1, 2, 3, 5, 0.5, 7, 10, 1e-3, 1e6, 1e7, 0, -1, kNaN, 1e150, 1e-150, 1e-10,
                                    std::nextafter(1.0, 2.0), std::nextafter(2.0, 1.0), 4.5, 1.5, 1e-8, 2e-8, 100, 1e4};
    return kTable[k % (sizeof kTable / sizeof kTable[0])];
}

inline double FlatnessValue(uint8_t k) {
    static const double kTable[] = {1, 0.5, 2, 1e-6, 0, -1, std::nextafter(1.0, 0.0), 0.999999, 0.1, 3};
    return kTable[k % (sizeof kTable / sizeof kTable[0])];
}

inline double AngleValue(uint8_t k) {
    static const double kTable[] = {0,   90,  180,  270,    360,      -90, 450, 45, 30.000000000001,
                                    1e-10, 720, -360, 135.5, 359.99999999, 60, 300};
    return kTable[k % (sizeof kTable / sizeof kTable[0])];
}

// Offsets from the tolerance edges: touching (times 1e-12 S) and the box slack (times 1e-8).
inline double EdgeFactor(uint8_t k) {
    static const double kTable[] = {0, 1, -1, 0.5, -0.5, 0.999, 1.001, -0.999, -1.001, 2, -2, 1e-3};
    return kTable[k % (sizeof kTable / sizeof kTable[0])];
}

inline void DecodeCurveEntity(const uint8_t* p, double ox, double oy, CurveDrawing& d, const curves::Curve* last) {
    const int32_t crv = (p[0] >> 2) & 3;
    const int32_t attr = p[0] & 16;
    const int variant = p[0] >> 5;
    if ((p[0] & 3) >= 2) {
        TJwwEntArc a;
        a.att.Attr = attr;
        a.cx = Coordinate(p[1], ox);
        a.cy = Coordinate(p[2], oy);
        a.cr = CurveRadiusValue(p[3]);
        if ((p[0] & 3) == 2) {
            TJwwEntCircle c;
            c.att = a.att;
            c.cx = a.cx, c.cy = a.cy, c.cr = a.cr;
            d.AddCurve(curves::CurveFromCircle(c, crv));
            return;
        }
        a.he = FlatnessValue(p[4] & 15);
        a.ka = AngleValue(p[4] >> 4);
        a.sa = AngleValue(p[5]);
        a.ea = AngleValue(p[6]);
        d.AddCurve(curves::CurveFromArc(a, crv));
        return;
    }
    TJwwEntLine s;
    s.CrvNo = crv;
    s.att.Attr = attr;
    s.x1 = Coordinate(p[1], ox), s.y1 = Coordinate(p[2], oy);
    s.x2 = Coordinate(p[3], ox), s.y2 = Coordinate(p[4], oy);
    if ((variant == 1 || variant == 2) && last && last->valid) {
        // A point of the last curve, its unit normal and tangent there.
        const double t = AngleValue(p[1]);
        double px, py, ts, tc;
        curves::CurvePoint(*last, t, px, py);
        curves::SinCosDeg(t, ts, tc);
        const double nx0 = last->b * tc, ny0 = last->a * ts;
        const double nl = std::sqrt(nx0 * nx0 + ny0 * ny0);
        const double nx = (nx0 * last->cosK - ny0 * last->sinK) / nl, ny = (nx0 * last->sinK + ny0 * last->cosK) / nl;
        const double len = CurveRadiusValue(p[3]);
        if (variant == 1) {  // tangent, moved off by a few touching tolerances
            const double off = EdgeFactor(p[2]) * 1e-12 * std::fmax(last->size, std::fabs(px) + len);
            s.x1 = px + nx * off - ny * len, s.y1 = py + ny * off + nx * len;
            s.x2 = px + nx * off + ny * len, s.y2 = py + ny * off - nx * len;
        } else {  // along the normal, ending a few box slacks short of (or past) the curve
            const double gap = 1e-8 * (1 + 1e-3 * EdgeFactor(p[2])) * (p[4] & 1 ? 1 : -1);
            s.x1 = px + nx * gap, s.y1 = py + ny * gap;
            s.x2 = px + nx * len, s.y2 = py + ny * len;
        }
    } else if (variant == 3 && !d.lines.empty()) {
        s.x1 = d.lines.back().x2, s.y1 = d.lines.back().y2;
    }
    d.AddSegment(s);
}

inline std::string CheckCurves(const uint8_t* data, size_t size) {
    if (size == 0) return {};
    static constexpr double kCells[] = {0, 1e-3, 0.5, 1, 3, 7, 1e4, 1e-6};
    const double cell = kCells[data[0] & 7];
    const double ox = FrameOrigin(data[0] >> 3);
    const double oy = FrameOrigin((data[0] >> 5) + 3);
    CurveDrawing d;
    for (size_t k = 1; k + 7 <= size && d.in.order.size() < 16; k += 7)
        DecodeCurveEntity(data + k, ox, oy, d, d.in.curves.empty() ? nullptr : &d.in.curves.back());
    return CompareCurveSearch(d, cell);
}

}  // namespace fuzzcheck
