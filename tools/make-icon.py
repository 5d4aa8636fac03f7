#!/usr/bin/env python3
"""Draws the program icon (an open book on a rounded teal tile) and writes it as a Windows .ico
with 16x16, 32x32 and 48x48 images in 32-bit colour with alpha. Deterministic: the same bytes on
every run.  Usage: make-icon.py OUT.ico"""
import struct
import sys


def draw(size):
    s = size / 32.0
    pixels = []
    for y in range(size - 1, -1, -1):  # BMP rows run bottom-up
        row = []
        for x in range(size):
            px, py = (x + 0.5) / s, (y + 0.5) / s  # position in a 32x32 design space
            colour = (0, 0, 0, 0)
            # rounded tile
            r = 6.0
            cx = min(max(px, r + 1), 31 - r)
            cy = min(max(py, r + 1), 31 - r)
            if (px - cx) ** 2 + (py - cy) ** 2 <= r * r and 1 <= px <= 31 and 1 <= py <= 31:
                shade = int(40 * py / 32)
                colour = (150 - shade, 110 - shade, 20, 255)  # B, G, R, A: deep teal
            # the book: two pages meeting at the spine, lower towards the edges
            spine = 16.0
            if 6 <= px <= 26:
                dip = abs(px - spine) * 0.18
                top, bottom = 9 + dip, 24 + dip * 0.4
                if top <= py <= bottom and abs(px - spine) > 0.6:
                    colour = (245, 250, 250, 255)
                    # text lines on each page
                    if int(py - top) % 3 == 2 and 2.5 < abs(px - spine) < 8.5 and py < bottom - 2:
                        colour = (160, 130, 90, 255)
            row.append(colour)
        pixels.append(row)
    return pixels


def bitmap(size):
    pixels = draw(size)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    xor = b"".join(bytes(c) for row in pixels for c in row)
    mask_stride = ((size + 31) // 32) * 4
    and_mask = bytearray()
    for row in pixels:
        bits = bytearray(mask_stride)
        for x, c in enumerate(row):
            if c[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        and_mask += bits
    return header + xor + bytes(and_mask)


def main():
    sizes = [16, 32, 48]
    images = [bitmap(n) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(sizes))
    offset = 6 + 16 * len(sizes)
    for n, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n % 256, n % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b"".join(images)
    with open(sys.argv[1], "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
