// The pair test of a curve that is an ellipse against another curve: the first curve
// parametrised, the roots of the second's implicit form along it isolated and bisected,
// neighbours within the touching tolerance joined. The method and its bounds are
// described in CurveGeometry.h. Plain double operations only, as in CurveGeometry.cpp.
#include "crossing/CurveInternal.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "crossing/CurveGeometry.h"

namespace curves {

namespace {

using detail::kDegToRad;
using detail::ToUnit;

constexpr double kUlp = 1.0 / 9007199254740992.0;  // 2^-53
constexpr int kFirstSplit = 32;                     // first intervals of the parameter turn
constexpr double kMinInterval = 360.0 / 68719476736.0;  // 360 / 2^36 degrees
constexpr int64_t kEvalBudget = 200000;

// The first curve parametrised, the second's implicit form along it:
// w(t) = w0 + A cos t + B sin t, g(t) = |w|^2 - 1.
class Along {
public:
    Along(const Curve& p, const Curve& q) : q_(q) {
        ToUnit(q, p.cx - q.cx, p.cy - q.cy, w0x_, w0y_);
        ToUnit(q, p.a * p.cosK, p.a * p.sinK, ax_, ay_);
        ToUnit(q, -p.b * p.sinK, p.b * p.cosK, bx_, by_);
        const double la = std::sqrt(ax_ * ax_ + ay_ * ay_), lb = std::sqrt(bx_ * bx_ + by_ * by_);
        // W bounds |w| and V |w'|: the size of g's rounding and of its derivative's.
        const double w = std::sqrt(w0x_ * w0x_ + w0y_ * w0y_) + la + lb;
        const double v = la + lb;
        // g = k0 + k1c cos t + k1s sin t + k2c cos 2t + k2s sin 2t; the amplitudes h1, h2 of
        // its harmonics bound |g'| by h1 + 2 h2 and |g''| by h1 + 4 h2 (per radian).
        const double k1c = 2 * (w0x_ * ax_ + w0y_ * ay_), k1s = 2 * (w0x_ * bx_ + w0y_ * by_);
        const double k2c = (la * la - lb * lb) / 2, k2s = ax_ * bx_ + ay_ * by_;
        const double h1 = std::sqrt(k1c * k1c + k1s * k1s), h2 = std::sqrt(k2c * k2c + k2s * k2s);
        // Per degree of t, with a thousandth to spare for the bounds' own rounding.
        m1_ = (h1 + 2 * h2) * 1.001 * kDegToRad;
        m2_ = (h1 + 4 * h2) * 1.001 * kDegToRad * kDegToRad;
        noise_ = 16 * kUlp * (w * w + 1);
        noiseD_ = 16 * kUlp * 2 * w * v * kDegToRad;
        ok_ = std::isfinite(m1_) && std::isfinite(m2_) && std::isfinite(noise_);
    }
    bool Ok() const { return ok_; }
    double M1() const { return m1_; }
    double M2() const { return m2_; }
    double Noise() const { return noise_; }
    double NoiseD() const { return noiseD_; }
    int64_t evals = 0;

    double G(double t) {
        ++evals;
        double wx, wy;
        W(t, wx, wy);
        return wx * wx + wy * wy - 1;
    }
    // dg/dt per degree.
    double D(double t) const {
        double s, c;
        SinCosDeg(t, s, c);
        const double wx = w0x_ + ax_ * c + bx_ * s, wy = w0y_ + ay_ * c + by_ * s;
        const double dx = -ax_ * s + bx_ * c, dy = -ay_ * s + by_ * c;
        return 2 * (wx * dx + wy * dy) * kDegToRad;
    }
    // Distance estimate |g| / |grad g| in drawing units.
    double Dist(double t) {
        ++evals;
        double wx, wy;
        W(t, wx, wy);
        const double g = wx * wx + wy * wy - 1;
        const double gx = wx / q_.a, gy = wy / q_.b;
        const double grad = 2 * std::sqrt(gx * gx + gy * gy);
        return std::fabs(g) / grad;
    }

private:
    void W(double t, double& wx, double& wy) const {
        double s, c;
        SinCosDeg(t, s, c);
        wx = w0x_ + ax_ * c + bx_ * s;
        wy = w0y_ + ay_ * c + by_ * s;
    }
    const Curve& q_;
    double w0x_ = 0, w0y_ = 0, ax_ = 0, ay_ = 0, bx_ = 0, by_ = 0;
    double m1_ = 0, m2_ = 0, noise_ = 0, noiseD_ = 0;
    bool ok_ = false;
};

struct Event {
    double t;
    bool root;  // a sign change; otherwise an interval too small to decide
};

// Events of one pair: a pair has at most four crossings, and rounding near a touch adds
// a few more; more than this many means curves that run together (taken as overlapping).
constexpr int kMaxEvents = 64;
struct Events {
    Event e[kMaxEvents];
    int n = 0;
    bool Push(Event v) {
        if (n == kMaxEvents) return false;
        e[n++] = v;
        return true;
    }
};

// The last bit of t at which g changes sign between lo and hi (g(lo) = glo != 0).
double Bisect(Along& f, double lo, double hi, double glo) {
    for (int k = 0; k < 200; ++k) {
        const double mid = lo + (hi - lo) / 2;
        if (!(mid > lo && mid < hi)) break;
        const double gm = f.G(mid);
        if (gm == 0) return mid;
        if ((gm < 0) == (glo < 0)) {
            lo = mid;
            glo = gm;
        } else {
            hi = mid;
        }
    }
    return lo + (hi - lo) / 2;
}

// The roots of g over [0, 360), each interval half-open so that a root on a boundary is
// found once; false when the budget ran out.
bool Isolate(Along& f, Events& events) {
    struct Interval { double t0, t1, g0, g1; };
    // Depth first, so the stack holds the first intervals and one per level of splitting.
    constexpr int kStack = kFirstSplit + 40;
    Interval stack[kStack];
    int top = 0;
    const double step = 360.0 / kFirstSplit;
    double g[kFirstSplit + 1];
    for (int k = 0; k < kFirstSplit; ++k) g[k] = f.G(k * step);
    g[kFirstSplit] = g[0];  // the turn closes on t = 0
    for (int k = kFirstSplit - 1; k >= 0; --k) stack[top++] = {k * step, (k + 1) * step, g[k], g[k + 1]};
    while (top > 0) {
        if (f.evals > kEvalBudget) return false;
        const Interval iv = stack[--top];
        const double len = iv.t1 - iv.t0;
        const double mid = iv.t0 + len / 2;
        const double gm = f.G(mid);
        if (std::fabs(gm) > f.M1() * len / 2 + f.Noise()) continue;  // no root here
        const bool change = iv.g0 == 0 || (iv.g0 < 0) != (iv.g1 < 0);
        const bool monotone = std::fabs(f.D(mid)) > f.M2() * len / 2 + f.NoiseD();
        if (monotone || len <= kMinInterval) {
            bool room = true;
            if (iv.g0 == 0) {
                room = events.Push({iv.t0, true});
            } else if (change && iv.g1 != 0) {
                room = events.Push({monotone ? Bisect(f, iv.t0, iv.t1, iv.g0) : mid, true});
            } else if (!monotone) {
                room = events.Push({mid, false});
            }
            if (!room) return false;
            continue;
        }
        if (top + 2 > kStack) return false;  // cannot happen: 31 levels split 11.25 down to the least
        stack[top++] = {mid, iv.t1, gm, iv.g1};
        stack[top++] = {iv.t0, mid, iv.g0, gm};
    }
    return true;
}

}  // namespace

namespace detail {

// A curve that is an ellipse, or a pair of them, against another curve.
int EllipseCurve(const Curve& p, const Curve& q, double tol, double* x, double* y) {
    // Curves whose enclosing circles are clearly apart cannot meet.
    const double dx = q.cx - p.cx, dy = q.cy - p.cy;
    const double reach = (Max(p.a, p.b) + Max(q.a, q.b)) * (1 + 1e-9) + tol;
    if (std::sqrt(dx * dx + dy * dy) > reach) return 0;
    Along f(p, q);
    if (!f.Ok()) return 0;
    Events events;
    if (!Isolate(f, events)) return 0;  // overlapping curves
    // Intervals that stayed undecided count only where the curves touch within tol.
    Events kept;
    for (int k = 0; k < events.n; ++k)
        if (events.e[k].root || f.Dist(events.e[k].t) <= tol) kept.Push(events.e[k]);
    const size_t n = static_cast<size_t>(kept.n);
    if (n == 0) return 0;
    // Neighbours (cyclically) with the curves within tol between them are one point.
    bool joined[kMaxEvents] = {};  // joined[i]: kept[i] and kept[i + 1] are one
    size_t links = 0;
    if (n >= 2) {
        for (size_t i = 0; i < n; ++i) {
            const double t0 = kept.e[i].t;
            const double t1 = i + 1 < n ? kept.e[i + 1].t : kept.e[0].t + 360.0;
            joined[i] = f.Dist(t0 + (t1 - t0) / 2) <= tol;
            if (joined[i]) ++links;
        }
        if (links == n) return 0;  // within tol all round: overlapping
    }
    // Start after a break so that no group wraps past the start.
    size_t start = 0;
    if (n >= 2)
        while (joined[(start + n - 1) % n]) start = (start + 1) % n;
    int count = 0;
    for (size_t k = 0; k < n && count < 4;) {
        const size_t first = (start + k) % n;
        size_t last = first;
        size_t span = 1;
        while (span < n && joined[last]) {
            last = (last + 1) % n;
            ++span;
        }
        double t0 = kept.e[first].t, t1 = kept.e[last].t;
        if (t1 < t0) t1 += 360.0;
        CurvePoint(p, t0 + (t1 - t0) / 2, x[count], y[count]);
        ++count;
        k += span;
    }
    return count;
}

}  // namespace detail

}  // namespace curves
