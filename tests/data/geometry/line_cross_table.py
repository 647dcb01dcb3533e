#!/usr/bin/env python3
"""Prints the rows of LineCross.ExactRowsFromRationalArithmetic (tests/geometry_test.cpp).

Each result is worked out here with exact rational arithmetic (fractions.Fraction),
rounded to an IEEE double after every operation, in the order util/MyFunc_geometry.cpp
evaluates LineCross: SnapsToZero(x1 - x2), SnapsToZero(x3 - x4), then the slope of the
sloping segment(s), the intercepts, the slope difference, the crossing, and the four
widened boxes. LineCross computes on doubles only, so every step rounds to 53 bits.

Two other ways of evaluating the same source are modelled as well, only to pick rows
that tell them apart from the plain double steps and to say so in each row's note:
  x87  intermediates of an expression kept in 80-bit extended precision (64-bit
       mantissa, round half to even) and rounded to double where the code assigns to
       a double or passes one (what a 32-bit x87 build with standard excess precision does);
  fma  a*b + c contracted into one fused multiply-add (what -ffp-contract=fast allows).
The expected values are always those of the plain double steps.

As a check of the rational model, every row also goes through the model on Python's
own floats (IEEE doubles) in tests/data/app/make_fixtures.py; both must agree bit for bit.

Run: python3 line_cross_table.py > rows.txt, then paste the rows into the test.
"""
import math
import os
import random
import runpy
import struct
from fractions import Fraction as Q


def load_float_model():
    """The names of tests/data/app/make_fixtures.py, whose line_cross works on Python floats."""
    return runpy.run_path(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "make_fixtures.py"))


class Fmt:
    def __init__(self, prec, emin, emax):
        self.prec, self.emin, self.emax = prec, emin, emax


DOUBLE = Fmt(53, -1022, 1023)
X87 = Fmt(64, -16382, 16383)


class V:
    """A finite IEEE value: an exact rational and, for zero, its sign."""

    __slots__ = ("q", "neg")

    def __init__(self, q, neg=None):
        self.q = Q(q)
        self.neg = (self.q < 0) if neg is None else neg

    @staticmethod
    def of(x):
        return V(Q(x), math.copysign(1.0, x) < 0)

    def to_float(self):
        f = float(self.q)  # exact: callers only convert values that are doubles
        assert Q(f) == self.q, "not a double"
        return -0.0 if self.q == 0 and self.neg else f


def floor_log2(a):
    """floor(log2(a)) for a positive rational."""
    e = a.numerator.bit_length() - a.denominator.bit_length()
    if Q(2) ** e > a:
        e -= 1
    elif Q(2) ** (e + 1) <= a:
        e += 1
    return e


def round_to(x, neg_if_zero, fmt):
    """x rounded to the format, to nearest with ties to even; overflow is refused."""
    if x == 0:
        return V(0, neg_if_zero)
    neg = x < 0
    a = -x if neg else x
    e = max(floor_log2(a), fmt.emin)      # below the normal range the quantum stays put
    quantum = Q(2) ** (e - fmt.prec + 1)
    scaled = a / quantum
    n = scaled.numerator // scaled.denominator
    rest = scaled - n
    if rest > Q(1, 2) or (rest == Q(1, 2) and n % 2 == 1):
        n += 1
    r = n * quantum
    if r >= Q(2) ** (fmt.emax + 1):
        raise OverflowError("the row overflows")
    return V(-r if neg else r, neg)


def add(a, b, fmt):
    s = a.q + b.q
    if s == 0:
        # An exact zero sum is +0 unless both terms are -0.
        return V(0, a.neg and b.neg and a.q == 0 and b.q == 0)
    return round_to(s, s < 0, fmt)


def neg(a):
    return V(-a.q, not a.neg)


def sub(a, b, fmt):
    return add(a, neg(b), fmt)


def mul(a, b, fmt):
    return round_to(a.q * b.q, a.neg != b.neg, fmt)


def div(a, b, fmt):
    assert b.q != 0, "division by zero"
    return round_to(a.q / b.q, a.neg != b.neg, fmt)


def trunc(a):
    n = a.q.numerator // a.q.denominator if a.q >= 0 else -((-a.q.numerator) // a.q.denominator)
    return V(n, a.neg)


def to_double(a):
    return round_to(a.q, a.neg, DOUBLE)


SNAP = V.of(1e-8)   # the double nearest 1e-8, as the C++ constant
HALF = V.of(0.5)


def line_cross(p, mode="double"):
    """LineCross on the eight inputs; mode is "double", "x87" or "fma".
    Returns (result, cx, cy) with cx, cy as V, or (0, None, None)."""
    E = X87 if mode == "x87" else DOUBLE
    x1, y1, x2, y2, x3, y3, x4, y4 = (V.of(v) for v in p)

    def snaps_to_zero(d):
        # trunc(d / kSnapStep + 0.5) * kSnapStep == 0.0; trunc takes a double.
        t = to_double(add(div(d, SNAP, E), HALF, E))
        return mul(trunc(t), SNAP, E).q == 0

    def mul_add(a, b, c):
        # a * b + c
        if mode == "fma":
            return round_to(a.q * b.q + c.q, (a.q * b.q + c.q < 0) if a.q * b.q + c.q != 0 else
                            ((a.neg != b.neg) and c.neg), DOUBLE)
        return add(mul(a, b, E), c, E)

    def slope(ya, yb, xa, xb):
        # (yb - ya) / (xb - xa)
        return to_double(div(sub(yb, ya, E), sub(xb, xa, E), E))

    vertical1 = snaps_to_zero(to_double(sub(x1, x2, E)))
    vertical2 = snaps_to_zero(to_double(sub(x3, x4, E)))
    if vertical1 and vertical2:
        return 0, None, None
    if vertical1:
        m2 = slope(y3, y4, x3, x4)
        rx = x1
        ry = to_double(mul_add(sub(x1, x3, E), m2, y3))
    elif vertical2:
        m1 = slope(y1, y2, x1, x2)
        rx = x3
        ry = to_double(mul_add(sub(x3, x1, E), m1, y1))
    else:
        m1 = slope(y1, y2, x1, x2)
        b1 = to_double(mul_add(neg(m1), x1, y1))   # y1 - m1 * x1
        m2 = slope(y3, y4, x3, x4)
        b2 = to_double(mul_add(neg(m2), x3, y3))
        if snaps_to_zero(to_double(sub(m1, m2, E))):
            return 0, None, None
        rx = to_double(div(sub(b2, b1, E), sub(m1, m2, E), E))
        ry = to_double(mul_add(m1, rx, b1))

    def in_box(c, a, b):
        lo = a if a.q < b.q else b
        hi = a if a.q > b.q else b
        return sub(lo, SNAP, E).q <= c.q <= add(hi, SNAP, E).q

    inside = in_box(rx, x1, x2) and in_box(ry, y1, y2) and in_box(rx, x3, x4) and in_box(ry, y3, y4)
    return (1 if inside else 2), rx, ry


def bits(f):
    return struct.unpack("<Q", struct.pack("<d", f))[0]


def key(r):
    """A result as comparable bits."""
    code, cx, cy = r
    if code == 0:
        return (0,)
    return (code, bits(cx.to_float()), bits(cy.to_float()))


def hexf(f):
    """A C++ hexadecimal floating literal, without trailing zeros."""
    if f == 0:
        return "-0x0p+0" if math.copysign(1.0, f) < 0 else "0x0p+0"
    h = float.hex(f)
    mant, exp = h.split("p")
    if "." in mant:
        mant = mant.rstrip("0").rstrip(".")
    return mant + "p" + exp


def next_up(f, k=1):
    b = bits(f)
    b = b + k if f >= 0 else b - k
    return struct.unpack("<d", struct.pack("<Q", b))[0]


# ---- the rows -----------------------------------------------------------------------

FIXED = [
    ("X crossing, both sloping, at an inexact point",
     (0.1, 0.2, 3.7, 1.9), (0.3, 2.5, 2.9, -0.4)),
    ("first segment vertical",
     (2.5, -1.0, 2.5, 4.0), (0.3, 0.7, 5.1, 3.3)),
    ("second segment vertical",
     (0.3, 0.7, 5.1, 3.3), (2.5, -1.0, 2.5, 4.0)),
    ("x difference of -1e-8 counts as vertical",
     (0.1, -1.0, 0.1 + 1e-8, 1.0), (-1.0, -0.5, 1.0, 1.5)),
    ("x difference of +1e-8 does not",
     (0.1 + 1e-8, -1.0, 0.1, 1.0), (-1.0, -0.5, 1.0, 1.5)),
    ("both vertical, far apart",
     (3.0, 0.0, 3.0, 1.0), (7.25, -5.0, 7.25, 5.0)),
    ("near parallel: slopes 1e-9 apart, taken as parallel",
     (0.0, 0.0, 4.0, 1.0), (0.0, 1.0, 4.0, 2.0 + 4e-9)),
    ("near parallel: slope difference -1.4e-8 is still parallel",
     (0.0, 0.0, 4.0, 1.0), (0.0, 1.0, 4.0, 2.0 + 5.6e-8)),
    ("near parallel: slope difference +0.6e-8 is not",
     (0.0, 0.0, 4.0, 1.0), (0.0, 1.0, 4.0, 2.0 - 2.4e-8)),
    ("near parallel: slopes 1e-7 apart cross far away",
     (0.0, 0.0, 4.0, 1.0), (0.0, 1.0, 4.0, 2.0 + 4e-7)),
    ("crossing at a shared end point",
     (0.0, 0.0, 0.7, 0.3), (0.7, 0.3, 1.9, -2.2)),
    ("crossing at one segment's end, inside the other",
     (0.2, 0.1, 1.1, 2.9), (-0.4, 0.9, 2.6, 1.7)),
    ("crossing 1e-6 beyond an end",
     (0.0, 0.0, 1.0 - 1e-6, 1.0 - 1e-6), (0.0, 2.0, 2.0, 0.0)),
    ("huge coordinates near 1e15",
     (1.234567e15, -2.5e14, 1.334567e15, 3.5e14), (1.2e15, 1.0e14, 1.4e15, 0.0)),
    ("huge coordinates near 1e200",
     (-3e200, -1e200, 5e200, 2e200), (-1e200, 4e200, 2e200, -6e200)),
    ("tiny drawing: every x difference snaps, all vertical",
     (1e-9, 0.0, 3e-9, 5e-9), (0.0, 1e-9, 4e-9, 2e-9)),
    ("tiny slopes of 2e-12 and -2e-12 snap together",
     (0.0, 1e-12, 1.0, 3e-12), (0.0, 3e-12, 1.0, 1e-12)),
    ("small slopes of 1e-7 and -1e-7 cross",
     (0.0, 0.0, 1.0, 1e-7), (0.0, 1e-7, 1.0, 0.0)),
    ("first vertical, crossing y below the smallest normal double",
     (0.0, -1.0, 0.0, 1.0), (-1.0, 3e-308, 1.0, -1e-308)),
    ("crossing x is -0 (0 divided by a negative slope difference)",
     (-1.0, 1.0, 1.0, -1.0), (-1.0, -1.0, 1.0, 1.0)),
    ("vertical segment at x = -0 keeps the sign",
     (-0.0, -1.0, -0.0, 1.0), (-1.0, -0.0, 1.0, -0.0)),
]


def differs(p, mode):
    return key(line_cross(p, mode)) != key(line_cross(p, "double"))


def search_rows(rng):
    """Rows that the x87 and fma evaluations get wrong, found by a seeded search."""
    found = []

    def dec(lo, hi, digits=3):
        return round(rng.uniform(lo, hi), digits)

    wanted = [
        ("x87", "slope", "both sloping: 80-bit intermediates give another crossing"),
        ("x87", "v1", "first vertical: 80-bit intermediates give another y"),
        ("x87", "v2", "second vertical: 80-bit intermediates give another y"),
        ("fma", "slope", "both sloping: a fused multiply-add gives another crossing"),
        ("fma", "v1", "first vertical: a fused multiply-add gives another y"),
    ]
    for mode, branch, what in wanted:
        for _ in range(200000):
            a = [dec(-100, 100) for _ in range(4)]
            b = [dec(-100, 100) for _ in range(4)]
            if branch == "v1":
                a[2] = a[0]
            elif branch == "v2":
                b[2] = b[0]
            p = tuple(a + b)
            try:
                base = line_cross(p, "double")
            except (OverflowError, AssertionError):
                continue
            if base[0] != 1:
                continue
            if differs(p, mode):
                found.append((what, tuple(a), tuple(b)))
                break
        else:
            raise SystemExit("no row found for: " + what)

    # The widened box's edge: Min(x3, x4) - 1e-8 rounds down onto the crossing in double,
    # but stays just above it in 80 bits, so an x87 build would miss this crossing. The
    # vertical segment stands at x = c; the horizontal one starts about 1e-8 right of it.
    for c in (1.0, 0.75, 10.0, 3.0):
        for k in range(-8, 9):
            x3 = next_up(c + 1e-8, k)
            p = (c, -1.0, c, 1.0, x3, 0.0, c + 1.0, 0.0)
            if line_cross(p, "double")[0] == 1 and line_cross(p, "x87")[0] == 2:
                found.append(("box edge: 80-bit arithmetic would put the crossing outside", p[:4], p[4:]))
                break
        else:
            continue
        break
    else:
        raise SystemExit("no box-edge row found")
    return found


def main():
    floats = load_float_model()
    rows = [(w, a, b) for w, a, b in FIXED] + search_rows(random.Random(20240611))
    print("    // Generated by tests/data/geometry/line_cross_table.py.")
    for what, a, b in rows:
        p = tuple(a) + tuple(b)
        r = line_cross(p, "double")
        code, point = floats["line_cross"](*p)
        assert r[0] == code, what
        if code != 0:
            assert (bits(r[1].to_float()), bits(r[2].to_float())) == (bits(point[0]), bits(point[1])), what
        notes = [m for m in ("x87", "fma") if differs(p, m)]
        note = " [%s differ]" % ", ".join(notes) if notes else ""
        code = r[0]
        cx = hexf(r[1].to_float()) if code else "0"
        cy = hexf(r[2].to_float()) if code else "0"
        print('    {"%s%s",' % (what, note))
        print("     {%s}," % ", ".join(hexf(v) for v in a))
        print("     {%s}," % ", ".join(hexf(v) for v in b))
        print("     %d, %s, %s}," % (code, cx, cy))


if __name__ == "__main__":
    main()
