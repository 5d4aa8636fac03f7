#!/usr/bin/env python3
"""Draws toolbar.bmp: the main window's 13 toolbar images, 24 x 22 pixels each, side by side.

The background is the mask colour 0xF1F1F1 (transparent on the toolbar). The images follow the
toolbar resource's order: back (grey), back, forward (grey), forward, add entry, numbers, font,
always on top, not on top, internet examples, web translation, web site, help.

Run it after changing a picture:  python3 app/res/toolbar_images.py app/res/toolbar.bmp
"""
import math
import struct
import sys

W, H, COUNT = 24, 22, 13
MASK = (0xF1, 0xF1, 0xF1)
INK = (0x30, 0x40, 0x70)
GREY = (0xA0, 0xA0, 0xA0)
GREEN = (0x20, 0x90, 0x40)
RED = (0xC0, 0x30, 0x30)
BLUE = (0x30, 0x70, 0xD0)
GOLD = (0xE0, 0xA0, 0x20)
WHITE = (0xFF, 0xFF, 0xFF)


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[MASK] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def frame(self, x0, y0, x1, y1, colour):
        for x in range(x0, x1 + 1):
            self.put(x, y0, colour)
            self.put(x, y1, colour)
        for y in range(y0, y1 + 1):
            self.put(x0, y, colour)
            self.put(x1, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            x = round(x0 + (x1 - x0) * i / steps)
            y = round(y0 + (y1 - y0) * i / steps)
            for dx in range(width):
                for dy in range(width):
                    self.put(x + dx, y + dy, colour)

    def polygon(self, points, colour):
        ys = [p[1] for p in points]
        for y in range(min(ys), max(ys) + 1):
            crossings = []
            for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
                if (ya <= y < yb) or (yb <= y < ya):
                    crossings.append(xa + (y - ya) * (xb - xa) / (yb - ya))
            crossings.sort()
            for a, b in zip(crossings[::2], crossings[1::2]):
                for x in range(math.ceil(a), math.floor(b) + 1):
                    self.put(x, y, colour)

    def disc(self, cx, cy, r, colour):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.put(x, y, colour)

    def ring(self, cx, cy, r, colour):
        for y in range(cy - r - 1, cy + r + 2):
            for x in range(cx - r - 1, cx + r + 2):
                d = math.hypot(x - cx, y - cy)
                if r - 0.8 <= d <= r + 0.6:
                    self.put(x, y, colour)


def arrow(c, ox, left, colour):
    # A fat arrow pointing left or right, centred in its cell.
    if left:
        c.polygon([(ox + 3, 11), (ox + 11, 3), (ox + 11, 7), (ox + 20, 7), (ox + 20, 15), (ox + 11, 15), (ox + 11, 19)], colour)
    else:
        c.polygon([(ox + 20, 11), (ox + 12, 3), (ox + 12, 7), (ox + 3, 7), (ox + 3, 15), (ox + 12, 15), (ox + 12, 19)], colour)


def page(c, ox):
    c.rect(ox + 4, 2, ox + 16, 19, WHITE)
    c.frame(ox + 4, 2, ox + 16, 19, INK)
    for y in (6, 9, 12):
        c.line(ox + 7, y, ox + 13, y, GREY)


def draw(c):
    arrow(c, 0 * W, True, GREY)
    arrow(c, 1 * W, True, GREEN)
    arrow(c, 2 * W, False, GREY)
    arrow(c, 3 * W, False, GREEN)
    # Add entry: a page with a plus.
    ox = 4 * W
    page(c, ox)
    c.rect(ox + 14, 12, ox + 22, 14, GREEN)
    c.rect(ox + 17, 9, ox + 19, 17, GREEN)
    # Numbers: three blocks of rising height.
    ox = 5 * W
    c.rect(ox + 3, 13, ox + 7, 19, BLUE)
    c.rect(ox + 9, 8, ox + 13, 19, BLUE)
    c.rect(ox + 15, 3, ox + 19, 19, BLUE)
    # Font: a capital A.
    ox = 6 * W
    c.line(ox + 5, 19, ox + 11, 3, INK, 2)
    c.line(ox + 11, 3, ox + 17, 19, INK, 2)
    c.line(ox + 8, 13, ox + 15, 13, INK, 2)
    # Always on top: a pin standing up.
    ox = 7 * W
    c.disc(ox + 12, 6, 4, RED)
    c.rect(ox + 9, 10, ox + 15, 11, RED)
    c.line(ox + 12, 12, ox + 12, 20, INK)
    # Not on top: the pin lying down.
    ox = 8 * W
    c.disc(ox + 17, 11, 4, GREY)
    c.rect(ox + 12, 8, ox + 13, 14, GREY)
    c.line(ox + 3, 11, ox + 11, 11, INK)
    # Internet examples: a magnifier.
    ox = 9 * W
    c.ring(ox + 10, 9, 5, INK)
    c.line(ox + 14, 13, ox + 20, 19, INK, 2)
    # Web translation: a globe.
    ox = 10 * W
    c.disc(ox + 12, 11, 8, BLUE)
    c.ring(ox + 12, 11, 8, INK)
    c.line(ox + 4, 11, ox + 20, 11, WHITE)
    c.line(ox + 12, 3, ox + 12, 19, WHITE)
    # Web site: a house.
    ox = 11 * W
    c.polygon([(ox + 3, 11), (ox + 12, 3), (ox + 21, 11)], RED)
    c.rect(ox + 6, 11, ox + 18, 19, GOLD)
    c.rect(ox + 10, 14, ox + 13, 19, INK)
    # Help: a question mark in a disc.
    ox = 12 * W
    c.disc(ox + 12, 11, 9, BLUE)
    c.line(ox + 9, 7, ox + 11, 5, WHITE, 2)
    c.line(ox + 11, 5, ox + 14, 6, WHITE, 2)
    c.line(ox + 14, 6, ox + 14, 9, WHITE, 2)
    c.line(ox + 14, 9, ox + 12, 12, WHITE, 2)
    c.rect(ox + 11, 15, ox + 12, 16, WHITE)


def write_bmp(c, path):
    row = (c.width * 3 + 3) & ~3
    data = bytearray()
    for y in range(c.height - 1, -1, -1):  # bottom-up
        line = bytearray()
        for (r, g, b) in c.pixels[y]:
            line += bytes((b, g, r))
        data += line + bytes(row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, c.width, c.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


if __name__ == "__main__":
    canvas = Canvas(W * COUNT, H)
    draw(canvas)
    write_bmp(canvas, sys.argv[1] if len(sys.argv) > 1 else "toolbar.bmp")
