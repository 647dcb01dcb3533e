#!/usr/bin/env python3
"""Writes curve_cross_table.txt, the rows of CurveTable.* (tests/curve_geometry_test.cpp).

Each row is a pair of entities and the crossings that lie on both, worked out here with
mpmath at 50 significant digits from the exact values of the doubles in the row, without
the program's formulas:
  segment and ellipse  the quadratic of the line in the ellipse's own frame, solved exactly;
  circle and circle    the same for the radical line;
  any pair with an     the first ellipse parametrised, the other curve's implicit form along
  ellipse              it sampled at 7200 and 14400 points (both must agree on the sign
                       changes) and each root refined to 45 digits by bisection; every root
                       must be simple (|g'| not small), so no row sits near a touch.
Then the parts the program keeps: on the segment (parameter in [0, 1]) and on each arc
(the exact parameter angle, from atan2 in the arc's own frame, within the closed range
from start to end, angles mod 360, equal ones a whole turn). The touching rule of
crossing/CurveGeometry.h is applied where a row asks for it: a segment's line or a
circle within 1e-12 * S of touching gives the one documented point (the foot of the
perpendicular, the point of the centre line at the radical line), S being the pair's
coordinate size. Points are sorted by x, then y.

Entities: L x1 y1 x2 y2 | C cx cy r | A cx cy r sa ea he ka (angles in degrees).
Row: name;entity;entity;n;x y;x y...  (n points, printed with 25 significant digits).

Run: python3 curve_cross_table.py > curve_cross_table.txt
"""
import mpmath as mp

mp.mp.dps = 50
TOUCH = mp.mpf("1e-12")


def F(v):
    """The exact value of a double (Python floats are IEEE doubles)."""
    return mp.mpf(float(v))


class Ent:
    def __init__(self, text):
        self.text = text
        t = text.split()
        self.kind = t[0]
        v = [float(x) for x in t[1:]]
        self.v = v
        if self.kind == "L":
            self.p = [F(x) for x in v]
        elif self.kind == "C":
            self.cx, self.cy, self.a = F(v[0]), F(v[1]), F(v[2])
            self.b, self.ka, self.whole = self.a, mp.mpf(0), True
        else:
            self.cx, self.cy, self.a = F(v[0]), F(v[1]), F(v[2])
            self.b = self.a * F(v[5])
            self.ka = F(v[6])
            self.sa, self.ea = mp.fmod(F(v[3]), 360), mp.fmod(F(v[4]), 360)
            if self.sa < 0:
                self.sa += 360
            if self.ea < 0:
                self.ea += 360
            self.whole = self.sa == self.ea
            self.circle = v[5] == 1.0
        if self.kind == "C":
            self.circle = True

    def size(self):
        if self.kind == "L":
            return max(abs(x) for x in self.p)
        return max(abs(self.cx), abs(self.cy)) + max(self.a, self.b)

    def to_unit(self, x, y):
        """A drawing point into the curve's frame scaled to the unit circle."""
        k = mp.radians(self.ka)
        dx, dy = x - self.cx, y - self.cy
        return ((dx * mp.cos(k) + dy * mp.sin(k)) / self.a, (-dx * mp.sin(k) + dy * mp.cos(k)) / self.b)

    def point(self, t):
        k = mp.radians(self.ka)
        px, py = self.a * mp.cos(t), self.b * mp.sin(t)
        return (self.cx + px * mp.cos(k) - py * mp.sin(k), self.cy + px * mp.sin(k) + py * mp.cos(k))

    def on_arc(self, x, y):
        if self.kind == "C" or self.whole:
            return True
        u, v = self.to_unit(x, y)
        t = mp.degrees(mp.atan2(v, u))
        if t < 0:
            t += 360
        sweep = self.ea - self.sa if self.ea > self.sa else self.ea - self.sa + 360
        rel = t - self.sa
        if rel < 0:
            rel += 360
        eps = mp.mpf("1e-30")
        return rel <= sweep + eps or rel >= 360 - eps


def seg_curve(s, c, touch):
    x1, y1, x2, y2 = s.p
    (fx, fy), (gx, gy) = c.to_unit(x1, y1), c.to_unit(x2, y2)
    dx, dy = gx - fx, gy - fy
    dd = dx * dx + dy * dy
    t0 = -(fx * dx + fy * dy) / dd
    hx, hy = fx + t0 * dx, fy + t0 * dy
    h2 = hx * hx + hy * hy
    S = max(s.size(), c.size())
    ts = []
    if touch:
        assert c.circle
        gap = mp.sqrt(h2) * c.a - c.a
        if abs(gap) <= TOUCH * S:
            ts = [t0]
    if not ts and h2 < 1:
        w = mp.sqrt((1 - h2) / dd)
        ts = [t0 - w, t0 + w]
    eps = mp.mpf("1e-30")
    pts = []
    for t in ts:
        if -eps <= t <= 1 + eps:
            pts.append((x1 + t * (x2 - x1), y1 + t * (y2 - y1)))
    return pts


def circle_circle(p, q, touch):
    dx, dy = q.cx - p.cx, q.cy - p.cy
    d = mp.sqrt(dx * dx + dy * dy)
    S = max(p.size(), q.size())
    if d == 0:
        return []
    along = (d * d + p.a * p.a - q.a * q.a) / (2 * d)
    ux, uy = dx / d, dy / d
    mx, my = p.cx + along * ux, p.cy + along * uy
    if touch:
        if abs(p.a + q.a - d) <= TOUCH * S or abs(d - abs(p.a - q.a)) <= TOUCH * S:
            return [(mx, my)]
    h2 = p.a * p.a - along * along
    if h2 <= 0:
        return []
    h = mp.sqrt(h2)
    return [(mx - h * uy, my + h * ux), (mx + h * uy, my - h * ux)]


def ellipse_curve(p, q):
    """p parametrised (an ellipse), q's implicit form along it."""
    def g(t):
        u, v = q.to_unit(*p.point(t))
        return u * u + v * v - 1

    def roots(n):
        ts = [2 * mp.pi * k / n for k in range(n + 1)]
        gs = [g(t) for t in ts]
        found = []
        for k in range(n):
            lo, hi, glo = ts[k], ts[k + 1], gs[k]
            if glo == 0:
                found.append(lo)
                continue
            if (glo < 0) == (gs[k + 1] < 0):
                continue
            for _ in range(160):
                mid = (lo + hi) / 2
                gm = g(mid)
                if (gm < 0) == (glo < 0):
                    lo, glo = mid, gm
                else:
                    hi = mid
            found.append((lo + hi) / 2)
        return found

    mp.mp.dps = 20
    coarse = roots(7200)
    fine = roots(14400)
    mp.mp.dps = 50
    assert len(coarse) == len(fine), "sampling does not resolve the roots"
    out = []
    for t in fine:
        # Refine at full precision, then check the root is simple.
        t = mp.findroot(g, t, tol=mp.mpf("1e-45"))
        assert abs(mp.diff(g, t)) > mp.mpf("1e-3"), "near a touch"
        out.append(p.point(t))
    return out


def crossings(e1, e2, touch):
    if e1.kind == "L" or e2.kind == "L":
        s, c = (e1, e2) if e1.kind == "L" else (e2, e1)
        pts = [pt for pt in seg_curve(s, c, touch) if c.on_arc(*pt)]
    elif e1.circle and e2.circle:
        pts = [pt for pt in circle_circle(e1, e2, touch) if e1.on_arc(*pt) and e2.on_arc(*pt)]
    else:
        p, q = (e1, e2) if not e1.circle else (e2, e1)
        pts = [pt for pt in ellipse_curve(p, q) if e1.on_arc(*pt) and e2.on_arc(*pt)]
    return sorted(pts)


# name, first, second, whether the touching rule is at play (circles only)
ROWS = [
    ("segment crosses circle twice", "L -10 3 10 4", "C 1 2 5", False),
    ("segment ends inside the circle", "L -10 3 1 3.5", "C 1 2 5", False),
    ("segment misses the circle", "L -10 30 10 40", "C 1 2 5", False),
    ("arc ends exactly on the crossing", "L 0 -10 0 10", "A 0 0 5 0 90 1 0", False),
    ("arc ends just before the crossing", "L 0 -10 0 10", "A 0 0 5 0 89.9 1 0", False),
    ("arc starts exactly on the crossing", "L -10 0 10 0", "A 0 0 5 0 90 1 0", False),
    ("angles beyond 360 and negative", "L -10 1 10 1", "A 0 0 5 -90 450 1 0", False),
    ("start after end wraps through 0", "L -10 0 10 0", "A 0 0 5 300 60 1 0", False),
    ("angles -400 and 770 mod 360", "L -10 0.5 10 0.5", "A 0 0 5 -400 770 1 0", False),
    ("tilted circular arc", "L -10 3 10 3", "A 0 0 5 0 90 1 90", False),
    ("host floor-plan arc shape, vertical", "L 130 150 130 260", "A 100 200 50 285.029296875 15.029296875 1 74.9706878662109", False),
    ("host floor-plan arc shape, horizontal", "L 20 230 180 230", "A 100 200 50 285.029296875 15.029296875 1 74.9706878662109", False),
    ("equal angles are the whole turn", "L -10 1 10 1", "A 0 0 5 30 390 1 0", False),
    ("segment touches within tolerance, inside", "L -2000 999.999999999 2000 999.999999999", "C 0 0 1000", True),
    ("segment touches within tolerance, outside", "L -2000 1000.000000001 2000 1000.000000001", "C 0 0 1000", True),
    ("segment just beyond the tolerance, inside", "L -2000 999.999999996 2000 999.999999996", "C 0 0 1000", True),
    ("segment just beyond the tolerance, outside", "L -2000 1000.000000004 2000 1000.000000004", "C 0 0 1000", True),
    ("segment exactly tangent", "L -2000 1000 2000 1000", "C 0 0 1000", True),
    ("circles cross twice", "C 1 1 5", "C 4 5 3", False),
    ("circles touch outside within tolerance, apart", "C 0 0 1000", "C 2000.000000002 0 1000", True),
    ("circles touch outside within tolerance, overlapping", "C 0 0 1000", "C 1999.999999998 0 1000", True),
    ("circles beyond the tolerance, apart", "C 0 0 1000", "C 2000.00000001 0 1000", True),
    ("circles beyond the tolerance, overlapping", "C 0 0 1000", "C 1999.99999999 0 1000", True),
    ("circles touch inside within tolerance", "C 0 0 1000", "C 499.9999999995 0 500", True),
    ("concentric circles", "C 7 8 5", "C 7 8 3", False),
    ("coincident circles", "C 7 8 5", "C 7 8 5", False),
    ("an arc and its own circle", "A 3 4 2 0 90 1 0", "C 3 4 2", False),
    ("two arcs of one circle", "A 3 4 2 0 90 1 0", "A 3 4 2 45 200 1 0", False),
    ("arcs cross where both run", "A 0 0 5 0 180 1 0", "A 6 0 5 90 270 1 0", False),
    ("arcs whose circles cross off one arc", "A 0 0 5 180 360 1 0", "A 6 0 5 90 270 1 0", False),
    ("segment and tilted ellipse", "L 0 -10 20 0", "A 10 -5 4 0 0 0.5 30", False),
    ("segment and elliptical arc", "L 0 -10 20 0", "A 10 -5 4 0 180 0.5 30", False),
    ("segment and flat ellipse", "L 0 -1 1000 1", "A 500 0 400 0 360 0.001 0", False),
    ("circle and concentric ellipse, four points", "C 2 3 4", "A 2 3 5 0 360 0.6 30", False),
    ("ellipse and circle apart from it", "A 0 0 5 0 360 0.4 20", "C 6 1 3", False),
    ("two crossed ellipses, four points", "A 1 1 5 0 360 0.4 0", "A 1 1 5 0 360 0.4 90", False),
    ("tilted elliptical arcs", "A 0 0 6 10 200 0.5 15", "A 2 1 4 -60 120 0.7 -40", False),
    ("elliptical arc and circular arc", "A 0 0 6 0 90 0.5 0", "A 5 2 2.5 90 270 1 0", False),
    ("small circle near 1e-3", "L 0 0.0021 0.002 0.0019", "C 0.001 0.002 0.0005", False),
    ("segment and arc far out", "L 9999970 10000003 10000030 10000004", "A 10000001 10000002 5 -30 100 1 12.5", False),
    ("circles far out", "C 12345678.5 -9876543.25 1000.5", "C 12346000 -9876000 800", False),
    ("tilted elliptical arc and circle far out", "A 1234567.5 7654321.25 300 10 250 0.45 33.3", "C 1234700 7654400 200", False),
]


def fmt(v):
    return mp.nstr(v, 25, min_fixed=-30, max_fixed=30)


def main():
    print("# Written by curve_cross_table.py; do not edit.")
    for name, a, b, touch in ROWS:
        pts = crossings(Ent(a), Ent(b), touch)
        cols = [name, a, b, str(len(pts))] + ["%s %s" % (fmt(x), fmt(y)) for x, y in pts]
        print(";".join(cols))


if __name__ == "__main__":
    main()
