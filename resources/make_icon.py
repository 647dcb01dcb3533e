#!/usr/bin/env python3
"""Writes rq62.ico next to this script: two line segments crossing, with a red dot
where they cross, at 32x32 and 16x16, each in 256 colours and in 32-bit colour.

The picture is drawn in 32-pixel units and scaled, so both sizes show the same shapes;
run it again after changing a shape and commit the .ico it writes (same bytes every run).
"""
import math
import os
import struct

BACKGROUND = (0xC0, 0xDC, 0xC0)  # the dialog's own pale green
BORDER = (0x30, 0x48, 0x30)
LINE_A = (0x00, 0x00, 0x80)
LINE_B = (0x10, 0x10, 0x10)
DOT = (0xE0, 0x00, 0x00)

# Both segments pass through (16, 16), so the dot sits on a pixel corner at either size
# and comes out symmetric.
SEGMENT_A = ((5, 23), (27, 9))
SEGMENT_B = ((9, 5), (23, 27))
CROSSING = (16, 16)


def blank(size):
    """A fully transparent picture: rows of [r, g, b, a]."""
    return [[[0, 0, 0, 0] for _ in range(size)] for _ in range(size)]


def put(image, x, y, rgb):
    image[y][x] = [*rgb, 255]


def square(image, fill, border):
    """The whole icon as a filled square with a 1-pixel border; its corner pixels stay
    transparent to soften the outline."""
    n = len(image)
    for y in range(n):
        for x in range(n):
            if x in (0, n - 1) and y in (0, n - 1):
                continue
            put(image, x, y, border if x in (0, n - 1) or y in (0, n - 1) else fill)


def segment(image, p, q, width, rgb):
    """Every pixel whose centre lies within width/2 of the segment pq (pixel units)."""
    (x0, y0), (x1, y1) = p, q
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy
    for y in range(len(image)):
        for x in range(len(image)):
            cx, cy = x + 0.5, y + 0.5
            t = max(0.0, min(1.0, ((cx - x0) * dx + (cy - y0) * dy) / length2))
            if math.hypot(cx - x0 - t * dx, cy - y0 - t * dy) <= width / 2:
                put(image, x, y, rgb)


def disc(image, centre, radius, rgb):
    for y in range(len(image)):
        for x in range(len(image)):
            if math.hypot(x + 0.5 - centre[0], y + 0.5 - centre[1]) <= radius:
                put(image, x, y, rgb)


def draw(size):
    k = size / 32
    scale = lambda pt: (pt[0] * k, pt[1] * k)
    image = blank(size)
    square(image, BACKGROUND, BORDER)
    line_width = 2 if size >= 32 else 1
    segment(image, *map(scale, SEGMENT_A), line_width, LINE_A)
    segment(image, *map(scale, SEGMENT_B), line_width, LINE_B)
    disc(image, scale(CROSSING), 1 + 2.2 * k, DOT)  # 3.2 px at 32, 2.1 at 16
    return image


def and_mask(image):
    """1 bit per pixel, set where the screen shows through; rows bottom-up, 4-byte padded."""
    out = bytearray()
    for row in reversed(image):
        bits = bytearray((len(row) + 31) // 32 * 4)
        for x, px in enumerate(row):
            if px[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        out += bits
    return bytes(out)


def bitmap_header(size, bits, image_bytes):
    # The height counts the colour bitmap and the mask together.
    return struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, bits, 0, image_bytes, 0, 0, 0, 0)


def encode_8bit(image):
    size = len(image)
    # Transparent pixels must be black in the colour bitmap, so black is always listed.
    colours = sorted({tuple(px[:3]) for row in image for px in row if px[3]} | {(0, 0, 0)})
    assert len(colours) <= 256
    index = {c: i for i, c in enumerate(colours)}
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in colours)
    palette += bytes(4 * (256 - len(colours)))
    stride = (size + 3) // 4 * 4
    pixels = bytearray()
    for row in reversed(image):
        line = bytes(index[tuple(px[:3])] if px[3] else index[(0, 0, 0)] for px in row)
        pixels += line + bytes(stride - size)
    mask = and_mask(image)
    return bitmap_header(size, 8, len(pixels) + len(mask)) + palette + bytes(pixels) + mask


def encode_32bit(image):
    size = len(image)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(image) for r, g, b, a in row)
    mask = and_mask(image)
    return bitmap_header(size, 32, len(pixels) + len(mask)) + pixels + mask


def icon(entries):
    """entries: (size, bits per pixel, encoded bitmap) in the order they are listed."""
    head = struct.pack("<HHH", 0, 1, len(entries))
    offset = len(head) + 16 * len(entries)
    directory, data = b"", b""
    for size, bits, blob in entries:
        colour_count = 0  # 0 both for 256 colours and for true colour
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colour_count, 0, 1, bits,
                                 len(blob), offset + len(data))
        data += blob
    return head + directory + data


def main():
    images = {size: draw(size) for size in (32, 16)}
    entries = [(size, 8, encode_8bit(images[size])) for size in (32, 16)]
    entries += [(size, 32, encode_32bit(images[size])) for size in (32, 16)]
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "rq62.ico")
    with open(path, "wb") as f:
        f.write(icon(entries))
    print(path)


if __name__ == "__main__":
    main()
