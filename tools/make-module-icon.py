#!/usr/bin/env python3
"""Draws the main view's module button icon (two stacked book pages over a small arrow pointing
down, the menu of dictionary modules) and writes it as a Windows .ico with one 16x16 image in
32-bit colour with alpha. Deterministic: the same bytes on every run.
Usage: make-module-icon.py OUT.ico"""
import math
import struct
import sys

SIZE = 16
SAMPLES = 4  # per axis, for smooth edges


def inside(px, py):
    """Whether a point of the 16x16 design space is ink, and its colour (B, G, R)."""
    page = (150, 80, 30)
    back = (200, 150, 90)
    arrow = (50, 50, 50)
    # the arrow: a triangle pointing down at the bottom
    if 11 <= py <= 15 and abs(px - 8) <= (15 - py) * 1.2:
        return arrow
    # the front page and the page behind it, offset up and right
    if 2 <= px <= 10 and 4 <= py <= 10:
        return page
    if 5 <= px <= 13 and 1 <= py <= 7:
        return back
    return None


def draw():
    rows = []
    for y in range(SIZE - 1, -1, -1):  # BMP rows run bottom-up
        row = []
        for x in range(SIZE):
            hits = []
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = inside(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    if c:
                        hits.append(c)
            if not hits:
                row.append((0, 0, 0, 0))
                continue
            b = sum(c[0] for c in hits) // len(hits)
            g = sum(c[1] for c in hits) // len(hits)
            r = sum(c[2] for c in hits) // len(hits)
            alpha = 255 * len(hits) // (SAMPLES * SAMPLES)
            row.append((b, g, r, alpha))
        rows.append(row)
    return rows


def main():
    pixels = draw()
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(bytes(c) for row in pixels for c in row)
    mask = bytearray()
    for row in pixels:
        bits = bytearray(4)
        for x, c in enumerate(row):
            if c[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    data = header + xor + bytes(mask)
    out = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(data), 22) + data
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
