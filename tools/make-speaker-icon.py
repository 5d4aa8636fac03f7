#!/usr/bin/env python3
"""Draws the result list's speaker icon (a dark grey loudspeaker with two sound arcs) and writes
it as a Windows .ico with one 16x16 image in 32-bit colour with alpha. Deterministic: the same
bytes on every run.  Usage: make-speaker-icon.py OUT.ico"""
import math
import struct
import sys

SIZE = 16
SAMPLES = 4  # per axis, for smooth edges


def inside(px, py):
    """Whether a point of the 16x16 design space is ink, and its colour (B, G, R)."""
    body = (60, 60, 60)
    arc = (170, 90, 30)
    # the magnet: a small box on the left
    if 1.5 <= px <= 5 and 5.5 <= py <= 10.5:
        return body
    # the cone: widening to the right
    if 5 <= px <= 9:
        spread = 2.5 + (px - 5) * 1.25
        if abs(py - 8) <= spread:
            return body
    # two arcs of sound around (8, 8)
    dx, dy = px - 8, py - 8
    r = math.hypot(dx, dy)
    if dx > 0 and abs(math.atan2(dy, dx)) < 0.9:
        if 3.4 <= r <= 4.6 + 0.2 and px > 10 or 5.9 <= r <= 7.1:
            return arc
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
