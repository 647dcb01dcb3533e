#!/usr/bin/env python3
"""Writes JWC_TEMP.TXT beside this script: the file that Jw_cad hands to rq62 when the
user has selected a small single-storey floor plan (7,280 x 5,460 mm, walls 120 mm
thick, drawn at 1:50 in layer group 1) and started the command.

CP932, CR LF, coordinate lines beginning with a space, attribute lines only where an
entity's attributes change, as the host writes them.  Run: python3 make_sample.py
"""
import os


def seg(x1, y1, x2, y2):
    return f" {x1} {y1} {x2} {y2}"


def rect(x1, y1, x2, y2):
    """A closed rectangle as four consecutive segments (one polyline after "pl")."""
    return [seg(x1, y1, x2, y1), seg(x2, y1, x2, y2),
            seg(x2, y2, x1, y2), seg(x1, y2, x1, y1)]


lines = [
    # Header: the drawing's file, axis angle, the 16 layer-group scales (group 1 at 1:50),
    # the ten text styles (widths, heights, spacings, colours) and the selected area.
    "hq",
    r"file=C:\jww\作図例\平屋プラン.jww",
    "hk 0",
    "hs 200 50" + " 100" * 14,
    "hcw 1.8 2.2 2.6 3.2 4 4.5 5 6 8 10",
    "hch 1.8 2.2 2.6 3.2 4 4.5 5 6 8 10",
    "hcd 0 0 0.3 0.3 0.5 0.5 0.8 0.8 1 1",
    "hcc" + "".join(f"{c:7d}" for c in (2, 2, 2, 3, 3, 4, 4, 5, 6, 7)),
    "hn -1365 -1820 8645 6825",
    # The host's current layer group, layer, colour, line type, text style and font.
    "lg1", "ly8", "lc2", "lt1", "cn4", 'cn"$<ＭＳ 明朝>', "#",
    # Layer 0: grid lines X1-X3 and Y1-Y3 (dot-dash), running past the walls.
    "ly0", "lc1", "lt6",
    seg(0, -1365, 0, 6370), seg(3640, -1365, 3640, 6370), seg(7280, -1365, 7280, 6370),
    seg(-910, 0, 8190, 0), seg(-910, 2730, 8190, 2730), seg(-910, 5460, 8190, 5460),
    # Layer 1: outer wall, its outer and inner faces each one closed polyline.
    "ly1", "lc6", "lt1",
    "pl", *rect(-60, -60, 7340, 5520),
    "pl", *rect(60, 60, 7220, 5400),
    "#",
    # A round column of 300 mm on grids X2 and Y1, standing in the south wall.
    "ci 3640 0 150",
    # Partition on grid X2 with a door opening from 3,640 to 4,550,
    # and the wall on grid Y2 between the two rooms on the right.
    seg(3580, 60, 3580, 3640), seg(3580, 4550, 3580, 5400),
    seg(3700, 60, 3700, 3640), seg(3700, 4550, 3700, 5400),
    seg(3700, 2670, 7220, 2670), seg(3700, 2790, 7220, 2790),
    # Layer 2: fittings.  Door: the opening's two jambs, the leaf and its swing (arc).
    "ly2", "lc3",
    seg(3580, 3640, 3700, 3640), seg(3580, 4550, 3700, 4550),
    seg(3700, 3640, 4610, 3640),
    "ci 3700 3640 910 0 90 1 0",
    # Door from the hall down onto the entrance floor, hinged at the step's corner: its
    # swing sweeps over the floor's hatch.
    "ci 5460 1365 800 270 360 1 0",
    # Sliding windows in the south and north walls: two jambs and two sashes each.
    seg(910, -60, 910, 60), seg(2730, -60, 2730, 60),
    seg(910, -15, 1865, -15), seg(1775, 15, 2730, 15),
    seg(4550, 5400, 4550, 5520), seg(6370, 5400, 6370, 5520),
    seg(4550, 5445, 5505, 5445), seg(5415, 5475, 6370, 5475),
    # Entrance sliding door in the east wall, and the edges of the entrance floor.
    seg(7220, 455, 7340, 455), seg(7220, 1365, 7340, 1365),
    seg(7265, 455, 7265, 955), seg(7295, 865, 7295, 1365),
    seg(5460, 1365, 7220, 1365), seg(5460, 60, 5460, 1365),
    # Layer 3: hatch of the entrance floor, 45 degree lines from edge to wall ("z1").
    "ly3", "lc4",
    *(l for a, b, c, d in ((5460, 910, 5915, 1365), (5460, 455, 6370, 1365),
                           (5520, 60, 6825, 1365), (5975, 60, 7220, 1305),
                           (6430, 60, 7220, 850), (6885, 60, 7220, 395))
      for l in ("z1", seg(a, b, c, d))),
    # Layer 4: the room name, text style 5.
    "ly4", "lc2", "cn5",
    'ch 1365 3185 500 0 "居間',
    # Layer 7: overall dimension below the plan: its line and figure carry "z3".
    "ly7", "lc1", "cn3",
    "z3", seg(0, -910, 7280, -910),
    "z3", 'cs 3390 -860 500 0 "7,280',
]

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "JWC_TEMP.TXT")
with open(out, "wb") as f:
    f.write("".join(l + "\r\n" for l in lines).encode("cp932"))
