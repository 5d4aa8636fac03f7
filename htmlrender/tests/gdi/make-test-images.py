#!/usr/bin/env python3
"""Writes the GDI tests' resource images: testbitmap.bmp and testicon.ico.

testbitmap.bmp: 16 x 16, 24-bit; the top half red (255, 0, 0), the bottom half magenta.
testicon.ico:   16 x 16, 32-bit; an opaque blue 8 x 8 square in the middle, the rest transparent.
"""
import struct


def bmp_rows(pixel):
    rows = []
    for y in range(15, -1, -1):  # bottom-up
        row = b''.join(struct.pack('BBB', *reversed(pixel(x, y))) for x in range(16))
        rows.append(row)
    return b''.join(rows)


def red_magenta(x, y):
    return (255, 0, 0) if y < 8 else (255, 0, 255)


pixels = bmp_rows(red_magenta)
header = struct.pack('<IiiHHIIiiII', 40, 16, 16, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
with open('testbitmap.bmp', 'wb') as f:
    f.write(b'BM' + struct.pack('<IHHI', 14 + len(header) + len(pixels), 0, 0, 54) + header + pixels)


def opaque(x, y):
    return 4 <= x < 12 and 4 <= y < 12


xor = b''.join(struct.pack('BBBB', 255, 0, 0, 255) if opaque(x, y) else b'\0\0\0\0'
               for y in range(15, -1, -1) for x in range(16))
mask = b''
for y in range(15, -1, -1):
    bits = 0
    for x in range(16):
        if not opaque(x, y):
            bits |= 1 << (15 - x)
    mask += struct.pack('>H', bits) + b'\0\0'  # rows padded to 32 bits
info = struct.pack('<IiiHHIIiiII', 40, 16, 32, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
image = info + xor + mask
with open('testicon.ico', 'wb') as f:
    f.write(struct.pack('<HHH', 0, 1, 1))
    f.write(struct.pack('<BBBBHHII', 16, 16, 0, 0, 1, 32, len(image), 22))
    f.write(image)
