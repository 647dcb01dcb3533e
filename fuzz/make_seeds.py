#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets: fuzz/corpus/<target>/ (starting points for
scripts/fuzz.sh) and two of them per target into tests/data/fuzz/<target>/, where
tests/fuzz_regressions_test.cpp replays them with any crash inputs kept there.

Every input begins with the byte that the target's check reads first (see the comment at
the top of fuzz/<target>_check.h). The drawings are our own."""
import os
import struct

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# A small host file with every kind of line the reader knows.
DRAWING = "\r\n".join([
    "hk 0",
    "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1",
    "hzs 420 297",
    "hcw 1 2 3 4 5 6 7 8 9 10",
    "hp1 10 20",
    "hp2ln 30 40",
    "bz",
    "lg2 1",
    "lgn壁",
    "ly5 1",
    "lyn通り芯",
    "lc3",
    "lt1",
    "lw0",
    "cn1",
    "cn$<ＭＳ ゴシック>",
    " 0 0 100 100",
    " 0 100 100 0",
    "pl",
    " 0 50 100 50",
    " 100 50 100 0",
    "#",
    "ch 10 20 5 0 \"テスト 文字",
    "msg",
    " 0 -10 100 -10",
    "cs 50 -8 5 0 \"100",
    "#",
    "z3",
    " 50 -20 50 120",
    "pn2",
    "pt 50 50",
    "pt 10 10 1 0 3",
    "ci 50 50 20",
    "ci 50 50 30 0 90 1 0",
    "lc10 255",
    "sl 0 0 10 0 10 10 0 10",
    "sl 0 0 0 0 10 10",
    "sc 5 5 2 1 0 0 360 1",
    "so 5 5 2 1 0 0 360 1.5",
    "BL 5 5 blk",
    " 1.5e2 -2.25E-1 .5 7.",
    " 12345678901234567 0.30000000000000004 1e400 -0",
    "",
]) + "\r\n"

# Lines that sit on the reader's byte paths: a lone CR, tabs, a lead byte before the line end.
EDGES = b" 0 0 10 10\r 0 10 10 0\n 5\t0 5 10\r\n\x83\r\n 1 1 2 2 \r\n\"=x\r\n 1e4 2e-4 +3 -4"


# Segments among circles, arcs and ellipses: crossings of a segment and a curve, of two
# curves, a tangency, an arc's end, and curve crossings on points found before (the
# diagonals' crossing, the two circles' touching point).
CURVES = "\r\n".join([
    "hk 0",
    "ly3 1",
    " 0 0 100 100",
    " 0 100 100 0",
    " 20 50 80 50",
    "ci 50 50 20",
    "ci 90 50 20",
    "ci 60 50 10",
    "ci 50 50 30 0 90 1 0",
    " 0 80 100 80",
    "ci 50 20 30 0 360 0.5 30",
    "ci 20 80 15 200 340 0.4 0",
    "pl",
    " 10 10 40 5",
    " 40 5 60 30",
    "#",
    "",
]) + "\r\n"


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def seeds():
    s = {}
    s["reader"] = {
        "cp932": b"\x00" + DRAWING.encode("cp932"),
        "utf8": b"\x01" + DRAWING.encode("utf-8"),
        "utf16le": b"\x02" + DRAWING.encode("utf-16-le"),
        "utf16be": b"\x03" + DRAWING.encode("utf-16-be"),
        "edges": b"\x00" + EDGES,
        # Twice, around 1 MiB of blanks ended by CR LF: segments, a text, a curve, a lead
        # byte before CR, in the part the reader parses itself and in the second thread's.
        "large": b"\xfc\xff\x02" + b" 0 0 10 10\r\n 0 10 10 0\r\nch 1 2 3 4 \"x\r\npl\r\n 1 1 2 2\r\n#\r\n 5 0 5 10 \r\n\x83\r\n",
    }
    # First byte: encoding in bits 0-1, S_EntAllp in bit 2, overrides in bit 3 (values from bits 4-7).
    s["roundtrip"] = {
        "cp932-all": b"\x00" + DRAWING.encode("cp932"),
        "utf8-polylines": b"\x05" + DRAWING.encode("utf-8"),
        "utf16le-polylines-overrides": b"\x3e" + DRAWING.encode("utf-16-le"),
        "edges-overrides": b"\x58" + EDGES,
    }
    s["settings"] = {
        "markers": b"\x00120\r\n80\r\n1\r\n3\r\n2.5\r\n7\r\n",
        "odd-values": b"\x01-5\n$1F\n1\n9\n1e-320\n300",
        "utf16le": b"\x02" + "1\r\n2\r\n0\r\n-1\r\n0.5\r\n265\r\n".encode("utf-16-le"),
        "short": b"\x0030\r70",
    }
    s["numbers"] = {
        "texts": b"\x00" + b"\n".join([b"1.5", b"-.5", b"1e3", b"1.", b" 12", b"12 ", b"$1F", b"0x1f", b"xFFFFFFFF",
                                        b"2147483648", b"-2147483648", b"1e400", b"4.9e-324", b"1,5", b"-",
                                        b"0.1234567890123455", b"12345678901234567890"]),
        "alphabet": b"\x02" + bytes(range(0, 60)),
        "values": b"\x03" + b"".join(struct.pack("<d", v) for v in
                                      [1.0, 2 / 3, 1e15, 1e-5, 0.00001, 1.5e-7, 5e-324, 1.7976931348623157e308,
                                       -0.0, 999999999999999.5, 0.1234567890123455]),
    }
    s["tokenizer"] = {
        "host-lines": b"\x01" + b"\xff".join([b'ch 1 2 3 4 "ab  c"d', b'cn"$<x>', b"file=C:\\jww\\a b\\c.jww",
                                              b"a\tb\t\t c", b" -5000 0 5000 0", b"a\x01b c\x1bd e"]),
        "alphabet": b"\x00" + bytes(range(0, 90)),
        "utf16": b"\x02" + "ｱｲ ｳ\u3000x \U0001F600 y \"z\"".encode("utf-16-le"),
        "many-words": b"\x01" + b" ".join(str(i).encode() for i in range(1, 420)),
    }

    def seg(x1, y1, x2, y2, flags=0):
        return bytes([x1, y1, x2, y2, flags])

    s["crossings"] = {
        # An X, a segment through its centre, and two pieces of one curve meeting at a corner.
        "cross": b"\x00" + seg(0, 0, 10, 10) + seg(0, 10, 10, 0) + seg(5, 0, 5, 10) + seg(0, 0, 10, 0, 1) +
                 seg(10, 0, 10, 10, 1),
        # Offsets on the tolerance edges, a skipped segment and nasty values.
        "edges": b"\x09" + seg(0, 0, 15, 15) + seg(0x10, 15, 0x1F, 0) + seg(0x30, 0, 0x30, 15, 4) +
                 seg(0x80, 0x81, 0x82, 0x83) + seg(0x86, 0x86, 0x87, 0x87) + seg(0x8D, 0, 0x8E, 5) +
                 seg(0x50, 0x60, 0x70, 0x05),
    }
    plain = DRAWING.encode("cp932")
    OWN_SETTINGS = b"10\n20\n1\n4\n0\n9\n"
    s["headless"] = {
        "points-cp932": b"\x00" + plain,
        "markers-utf8": b"\x05" + DRAWING.encode("utf-8"),
        "own-settings": b"\x0c" + bytes([len(OWN_SETTINGS)]) + OWN_SETTINGS + plain,
    }
    # The same layout as the headless target's, run in curve mode.
    s["headless_curves"] = {
        "points-cp932": b"\x00" + CURVES.encode("cp932"),
        "markers-utf8": b"\x05" + CURVES.encode("utf-8"),
        "every-kind-utf16le": b"\x02" + DRAWING.encode("utf-16-le"),
    }
    return s


def main():
    regression = {"reader": ["cp932", "utf16be", "large"],
                  "roundtrip": ["utf8-polylines", "utf16le-polylines-overrides"], "settings": ["markers", "odd-values"],
                  "numbers": ["texts", "values"], "tokenizer": ["host-lines", "many-words"],
                  "crossings": ["cross", "edges"], "headless": ["points-cp932", "markers-utf8"],
                  "headless_curves": ["points-cp932", "markers-utf8"]}
    for target, files in seeds().items():
        for name, data in files.items():
            # The large reader input is replayed by the tests only (see fuzz/reader_fuzz.cpp).
            if not (target == "reader" and name == "large"):
                write(os.path.join(ROOT, "fuzz", "corpus", target, name), data)
            if name in regression[target]:
                write(os.path.join(ROOT, "tests", "data", "fuzz", target, "seed-" + name), data)


if __name__ == "__main__":
    main()
