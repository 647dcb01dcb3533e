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


if __name__ == "__main__":
    print("cp932-points:", fixture_cp932_points(), "segments")
    print("utf8bom-markers:", fixture_utf8_markers(), "segments")
