"""Shared by the icon scripts: samples a drawing function over a 16x16 design space (4x4 samples a
pixel, for smooth edges) and writes a Windows .ico with one 16x16 image in 32-bit colour with alpha.
Deterministic: the same bytes on every run. A drawing function takes a point and answers its colour
(B, G, R), or None where there is no ink."""
import struct

SIZE = 16
SAMPLES = 4  # per axis


def draw(inside):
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


def write_icon(inside, path):
    """Writes `inside`, sampled over the 16x16 design space, as a one-image .ico at `path`."""
    pixels = draw(inside)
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
    with open(path, "wb") as f:
        f.write(out)
