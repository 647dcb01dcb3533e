#!/usr/bin/env python3
"""Writes the headless driver's fixture folders: each holds the input files the
host and the user leave in the program folder (in/) and the exact bytes the
program must leave there after OK (out/).

The expected answers come from a literal model of the run written here
independently of the C++ code: every pair i < j, the line-crossing test with its
1e-8 snapping and widened boxes, the curve rule, the 1e-10 duplicate rule and the
15-digit number format. Run it from anywhere; it rewrites the folders beside it.
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def snapped_zero(d):
    # trunc(d / 1e-8 + 0.5) * 1e-8 == 0
    return math.trunc(d / 1e-8 + 0.5) == 0


def line_cross(x1, y1, x2, y2, x3, y3, x4, y4):
    dx1z = snapped_zero(x1 - x2)
    dx2z = snapped_zero(x3 - x4)
    if dx1z and dx2z:
        return 0, None
    if dx1z:
        m2 = (y4 - y3) / (x4 - x3)
        cx = x1
        cy = (x1 - x3) * m2 + y3
    elif dx2z:
        m1 = (y2 - y1) / (x2 - x1)
        cx = x3
        cy = (x3 - x1) * m1 + y1
    else:
        m1 = (y2 - y1) / (x2 - x1)
        b1 = y1 - m1 * x1
        m2 = (y4 - y3) / (x4 - x3)
        b2 = y3 - m2 * x3
        if snapped_zero(m1 - m2):
            return 0, None
        cx = (b2 - b1) / (m1 - m2)
        cy = m1 * cx + b1
    e = 1e-8
    inside = (min(x1, x2) - e <= cx <= max(x1, x2) + e and min(y1, y2) - e <= cy <= max(y1, y2) + e and
              min(x3, x4) - e <= cx <= max(x3, x4) + e and min(y3, y4) - e <= cy <= max(y3, y4) + e)
    return (1 if inside else 2), (cx, cy)


def same_point(ax, ay, bx, by):
    return abs(ax - bx) <= 1e-10 and abs(ay - by) <= 1e-10


def float_str(v):
    if v == 0:
        return "0"
    s = "%.15g" % v
    if "e" in s:
        mant, exp = s.split("e")
        return mant + "E" + str(int(exp))
    return s


def crossings(segs):
    """segs: (x1, y1, x2, y2, crv, attr) in input order; the points in emission order."""
    pts = []
    n = len(segs)
    for i in range(n - 1):
        a = segs[i]
        if a[5] & 4:
            continue
        for j in range(i + 1, n):
            b = segs[j]
            if b[5] & 4:
                continue
            r, c = line_cross(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3])
            if r != 1:
                continue
            cx, cy = c
            if a[4] == b[4] and a[4] >= 1:
                ends = [(a[0], a[1]), (a[2], a[3]), (b[0], b[1]), (b[2], b[3])]
                if any(same_point(cx, cy, ex, ey) for ex, ey in ends):
                    continue
            if any(same_point(p[0], p[1], cx, cy) for p in pts):
                continue
            pts.append((cx, cy))
    return pts


def num(v):
    return float_str(v)


def seg_line(s):
    return " " + " ".join(num(v) for v in s[:4])


# The host's header with values of our own: scales of the 16 layer groups, then width,
# height, spacing and colour of text styles 1 to 10 (colours in 7-wide fields).
HEADER = [
    "hq",
    "hk 0",
    "hs 20 20 50 50 100 100 200 200 500 500 1000 1000 1 1 10 10",
    "hcw 1.8 2.2 2.7 3.2 3.8 4.5 5.5 7 9 11",
    "hch 2 2.4 3 3.6 4.2 5 6 7.5 9.5 12",
    "hcd 0 0.2 0.2 0.3 0.3 0.4 0.5 0.6 0.8 1",
    "hcc" + "".join("%7d" % c for c in (3, 3, 4, 4, 7, 7, 8, 8, 9, 9)),
    "hn -100 -100 200 200",
]


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def crlf(lines):
    return "".join(l + "\r\n" for l in lines)


def fixture_cp932_points():
    """CP932 without BOM, CR LF; point mode from a BOM-less, LF-only settings file."""
    segs = []
    body = ["lg1", "ly3", "lc7", "lt2", "cn5", 'cn"$<ＭＳ ゴシック>', "#", "ly5", "lc5", "pl"]
    square = [(0, 0, 100, 0), (100, 0, 100, 100), (100, 100, 0, 100), (0, 100, 0, 0)]
    for s in square:
        segs.append(s + (1, 0))
        body.append(seg_line(s))
    body += ["#", "lc6"]
    for s in [(0, 0, 100, 100), (0, 100, 100, 0)]:  # free diagonals
        segs.append(s + (0, 0))
        body.append(seg_line(s))
    body += ["z3", seg_line((0, 50, 100, 50))]  # dimension attribute: takes part in no pair
    segs.append((0, 50, 100, 50, 0, 4))
    body += ["lc1", seg_line((50, -10, 50, 110))]
    segs.append((50, -10, 50, 110, 0, 0))
    body.append("pl")
    bow = [(30, 10, 70, 40), (70, 40, 70, 10), (70, 10, 30, 40), (30, 40, 50, 25)]
    for s in bow:
        segs.append(s + (2, 0))
        body.append(seg_line(s))
    body += ["#", "ci 50 50 10", 'ch 10 10 4 0 "寝室 ＬＤＫ', "pt 1 1", "lyn", "lgn 設備"]
    text = crlf(HEADER + body)
    write(os.path.join(HERE, "cp932-points/in/JWC_TEMP.TXT"), text.encode("cp932"))
    write(os.path.join(HERE, "cp932-points/in/rq62.dat"), b"120\n80\n0\n3\n2.5\n10\n")

    out = ["lg1", "ly3", "lc101", "pn101", "lt1"]
    out += ["pt %s %s" % (num(x), num(y)) for x, y in crossings(segs)]
    write(os.path.join(HERE, "cp932-points/out/JWC_TEMP.TXT"), crlf(out).encode("cp932"))
    write(os.path.join(HERE, "cp932-points/out/rq62.dat"), b"\xef\xbb\xbf" + crlf(["120", "80", "0", "3", "2.5", "10"]).encode())
    return len(segs)


def fixture_utf8_markers():
    """UTF-8 with BOM, CR LF, with "bz" and line widths; marker mode from an eight-line settings file."""
    segs = []
    body = ["bz", "lgA", "lyF", "lc4", "lt2", "lw3", 'cn"$<ＭＳ 明朝>', "#", "ly0", "lc3"]
    free = [
        (0, 0, 30, 0),          # corner with the next one
        (30, 0, 30, 20),
        (0, 10, 30, 10),        # crosses the vertical
        (10, -5, 10, 25),       # three segments through (10, 10) with the next two
        (0, 0, 20, 20),
        (0, 20, 20, 0),
        (5, 10, 25, 10),        # collinear overlap with (0, 10)-(30, 10): no point of its own there
        (3, -1, 7, 24),         # a crossing with long decimals
        (10.00000000005, 0, 10.00000000005, 5),  # within 1e-10 of (10, 0): one point, the first found
        (12.0000000002, -1, 12.0000000002, 1),   # 2e-10 from (12, 0): a point of its own
        (12, -1, 12, 1),
    ]
    for s in free:
        segs.append(s + (0, 0))
        body.append(" " + " ".join(repr(v) if isinstance(v, float) else str(v) for v in s))
    body += ["pl"]
    for s in [(40, 0, 50, 10), (50, 10, 60, 0), (60, 0, 40, 6)]:
        segs.append(s + (1, 0))
        body.append(seg_line(s))
    body += ["#", 'ch 1 1 4 0 "台所 "quoted"', "z3", " 5e+01 -1e+01 5e+01 1e+01"]
    segs.append((50, -10, 50, 10, 0, 4))
    text = "\ufeff" + crlf(HEADER + body)
    write(os.path.join(HERE, "utf8bom-markers/in/JWC_TEMP.TXT"), text.encode("utf-8"))
    settings = ["-30", "700", "1", "4", "0.5", "0", "extra 7", "extra 8"]
    write(os.path.join(HERE, "utf8bom-markers/in/rq62.dat"), ("\ufeff" + crlf(settings)).encode("utf-8"))

    out = ["bz", "lgA", "lyF", "lc4", "pn4", "lt1", "lw0"]
    out += ["pt %s %s 0.5 0 -5" % (num(x), num(y)) for x, y in crossings(segs)]
    write(os.path.join(HERE, "utf8bom-markers/out/JWC_TEMP.TXT"), ("\ufeff" + crlf(out)).encode("utf-8"))
    write(os.path.join(HERE, "utf8bom-markers/out/rq62.dat"),
          ("\ufeff" + crlf(["-30", "700", "1", "4", "0.5", "0"])).encode("utf-8"))
    return len(segs)


def on_segment(p, s):
    (x, y), (x1, y1, x2, y2) = p, s
    cross = (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)
    return abs(cross) < 1e-9 and min(x1, x2) <= x <= max(x1, x2) and min(y1, y2) <= y <= max(y1, y2)


def on_curve(p, c):
    """c: (cx, cy, r, flatness, start, end) of an untilted circle, arc or ellipse; angles
    in degrees, an ellipse's as its parameter; start == end is the whole turn."""
    cx, cy, r, he, sa, ea = c
    u, v = (p[0] - cx) / r, (p[1] - cy) / (r * he)
    if abs(u * u + v * v - 1) > 1e-9:
        return False
    t = math.degrees(math.atan2(v, u)) % 360
    return sa == ea or (t - sa) % 360 <= (ea - sa) % 360


def fixture_curves():
    """Segments, a circle, two arcs and an ellipse built through chosen crossing points; CP932, marker mode. Two answers: the default run (segments only)
    and the curve mode (those points first, then each pair with a curve in entity order,
    its points by x, then y, each kept unless an earlier point lies within 1e-10)."""
    seg = {"S1": (-10, 3, 10, 3), "S2": (4, -10, 4, 4), "S3": (15, 0, 65, 0), "S4": (40, -30, 40, 30)}
    crv = {
        "C0": (0, 0, 5, 1, 0, 0),             # x^2 + y^2 = 25 through (-4, 3), (4, 3), (4, -3), (3, 4)
        "A1": (6, 0, 5, 1, 90, 180),          # its upper left quarter: (3, 4) and (2, 3); (3, -4), (10, 3) are off it
        "E": (40, 0, 20, 0.3125, 0, 0),       # (x/20)^2 + (y/6.25)^2 = 1 through (28, +-5), (52, +-5)
        # 12^2 + 5^2 = 13^2: the upper half of x^2 + y^2 = 169 about (40, 0) meets E at (28, 5) and (52, 5);
        # it ends on the line y = 0 (S3). Two crossings of one pair at nearly the same x would be ordered by
        # their last bits, so none of the curve pairs has two.
        "A2": (40, 0, 13, 1, 0, 180),
    }
    lines = {
        "S1": seg_line(seg["S1"]), "S2": seg_line(seg["S2"]), "S3": seg_line(seg["S3"]), "S4": seg_line(seg["S4"]),
        "C0": "ci 0 0 5", "A1": "ci 6 0 5 90 180 1 0", "E": "ci 40 0 20 0 360 0.3125 0", "A2": "ci 40 0 13 0 180 1 0",
    }
    order = ["S1", "C0", "S2", "A1", "E", "S3", "A2", "S4"]
    # Every crossing of every pair, chosen before the entities were placed through them.
    chosen = {
        ("S1", "S2"): [(4, 3)], ("S3", "S4"): [(40, 0)],
        ("S1", "C0"): [(-4, 3), (4, 3)], ("S1", "A1"): [(2, 3)],
        ("C0", "S2"): [(4, -3), (4, 3)], ("C0", "A1"): [(3, 4)],
        ("E", "S3"): [(20, 0), (60, 0)], ("E", "A2"): [(28, 5), (52, 5)],
        ("E", "S4"): [(40, -6.25), (40, 6.25)], ("S3", "A2"): [(27, 0), (53, 0)], ("A2", "S4"): [(40, 13)],
    }
    names = {n: ("seg", seg[n]) if n in seg else ("curve", crv[n]) for n in order}
    for (a, b), pts in chosen.items():
        for p in pts:
            for n in (a, b):
                kind, e = names[n]
                assert on_segment(p, e) if kind == "seg" else on_curve(p, e), (n, p)

    def add(points, new):
        for p in new:
            if not any(same_point(p[0], p[1], q[0], q[1]) for q in points):
                points.append(p)

    segs = [seg[n] + (0, 0) for n in order if n in seg]
    default = crossings(segs)
    assert default == [(4, 3), (40, 0)]
    curve_mode = list(default)
    for i, a in enumerate(order):
        for b in order[i + 1:]:
            if a in seg and b in seg:
                continue
            add(curve_mode, sorted(chosen.get((a, b), [])))

    body = ["lg2", "ly4", "lc2"] + [lines[n] for n in order]
    write(os.path.join(HERE, "curves-markers/in/JWC_TEMP.TXT"), crlf(HEADER + body).encode("cp932"))
    settings = ["60", "40", "1", "2", "1.5", "3"]
    write(os.path.join(HERE, "curves-markers/in/rq62.dat"), crlf(settings).encode())
    for folder, points in (("out", default), ("out-curves", curve_mode)):
        out = ["lg2", "ly4", "lc3", "pn3", "lt1"]
        out += ["pt %s %s 1.5 0 -3" % (num(x), num(y)) for x, y in points]
        write(os.path.join(HERE, "curves-markers/%s/JWC_TEMP.TXT" % folder), crlf(out).encode("cp932"))
        write(os.path.join(HERE, "curves-markers/%s/rq62.dat" % folder), b"\xef\xbb\xbf" + crlf(settings).encode())
    return len(segs), len(crv), len(curve_mode)


if __name__ == "__main__":
    print("cp932-points:", fixture_cp932_points(), "segments")
    print("utf8bom-markers:", fixture_utf8_markers(), "segments")
    print("curves-markers: %d segments, %d curves, %d points in curve mode" % fixture_curves())
