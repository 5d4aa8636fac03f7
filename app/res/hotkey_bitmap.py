#!/usr/bin/env python3
"""Draws hotkey.bmp, the hot-key pop-up's picture (bitmap 706, 40 x 48 pixels): a page of text
under a magnifying glass, on the dialog's light background.

Run it after changing the picture:  python3 app/res/hotkey_bitmap.py app/res/hotkey.bmp
"""
import math
import struct
import sys

W, H = 40, 48
BACKGROUND = (0xF1, 0xF1, 0xF1)
PAGE = (0xFF, 0xFF, 0xFF)
EDGE = (0x80, 0x88, 0x98)
TEXT = (0x90, 0xA0, 0xC0)
RIM = (0x30, 0x40, 0x70)
GLASS = (0xD8, 0xE8, 0xFF)
HANDLE = (0xB0, 0x70, 0x20)


def draw():
    pixels = [[BACKGROUND] * W for _ in range(H)]
    for y in range(4, 42):
        for x in range(4, 30):
            edge = x in (4, 29) or y in (4, 41)
            pixels[y][x] = EDGE if edge else PAGE
    for y in range(9, 38, 4):
        for x in range(8, 26 if y % 8 else 20):
            pixels[y][x] = TEXT
    cx, cy, r = 22.0, 24.0, 8.5
    for y in range(H):
        for x in range(W):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d <= r - 1.6:
                pixels[y][x] = GLASS
            elif d <= r:
                pixels[y][x] = RIM
    for step in range(0, 12):
        for w in (-1, 0, 1):
            x = int(cx + 6 + step)
            y = int(cy + 6 + step) + w
            if 0 <= x < W and 0 <= y < H:
                pixels[y][x] = HANDLE
    return pixels


def write_bmp(path, pixels):
    row = (W * 3 + 3) & ~3
    data = bytearray()
    for y in reversed(range(H)):
        line = bytearray()
        for r, g, b in pixels[y]:
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + data)


if __name__ == "__main__":
    write_bmp(sys.argv[1] if len(sys.argv) > 1 else "hotkey.bmp", draw())
