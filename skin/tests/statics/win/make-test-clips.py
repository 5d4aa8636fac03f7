#!/usr/bin/env python3
"""Writes the animation tests' clips: small uncompressed AVI files, 16 x 12 pixels, 24 bits.

Every frame is one colour (frame i: FRAME_COLOURS[i]) but for pixel (0, 0), which is the key
colour KEY, the colour a transparent animation leaves out.

  four.avi     4 frames at rate 10, scale 1 (ten frames a second)
  slow.avi     2 frames at rate 1, scale 2 (one frame every two seconds)
  norate.avi   4 frames at rate 0
  novideo.avi  an audio stream only
  short.avi    four.avi cut off in the middle of its second frame
  fps25.avi    4 frames at 25 frames a second (the benchmark's)

usage: make-test-clips.py <folder>
"""
import os
import struct
import sys

WIDTH, HEIGHT = 16, 12
KEY = (255, 0, 255)
FRAME_COLOURS = [(255, 0, 0), (0, 160, 0), (0, 0, 255), (255, 200, 0)]


def chunk(fourcc, data):
    pad = b'\0' if len(data) % 2 else b''
    return fourcc + struct.pack('<I', len(data)) + data + pad


def riff_list(kind, fourcc, *parts):
    body = fourcc + b''.join(parts)
    return kind + struct.pack('<I', len(body)) + body


def frame_bits(colour):
    row_bytes = (WIDTH * 3 + 3) & ~3
    rows = []
    for y in range(HEIGHT - 1, -1, -1):  # bottom-up
        row = b''.join(struct.pack('BBB', *reversed(KEY if (x, y) == (0, 0) else colour)) for x in range(WIDTH))
        rows.append(row + b'\0' * (row_bytes - len(row)))
    return b''.join(rows)


def clip(rate, scale, frames, video=True):
    frame_size = len(frame_bits(FRAME_COLOURS[0]))
    avih = struct.pack('<IIIIIIIIII16x', (1000000 * scale // rate) if rate else 0, 0, 0, 0x10, frames, 0, 1,
                       frame_size, WIDTH, HEIGHT)
    if video:
        strh = struct.pack('<4s4sIHHIIIIIIIIhhhh', b'vids', b'DIB ', 0, 0, 0, 0, scale, rate, 0, frames, frame_size,
                           0xFFFFFFFF, 0, 0, 0, WIDTH, HEIGHT)
        strf = struct.pack('<IiiHHIIiiII', 40, WIDTH, HEIGHT, 1, 24, 0, frame_size, 0, 0, 0, 0)
        payload = [frame_bits(FRAME_COLOURS[i % len(FRAME_COLOURS)]) for i in range(frames)]
        ckid = b'00db'
    else:
        strh = struct.pack('<4s4sIHHIIIIIIIIhhhh', b'auds', b'\0\0\0\0', 0, 0, 0, 0, 1, 8000, 0, 800, 800,
                           0xFFFFFFFF, 1, 0, 0, 0, 0)
        strf = struct.pack('<HHIIHH', 1, 1, 8000, 8000, 1, 8)  # PCM, mono, 8 kHz, 8 bits
        payload = [b'\x80' * 800]
        ckid = b'01wb'
    hdrl = riff_list(b'LIST', b'hdrl', chunk(b'avih', avih), riff_list(b'LIST', b'strl', chunk(b'strh', strh), chunk(b'strf', strf)))
    movi_chunks = []
    index = []
    offset = 4  # from the 'movi' fourcc
    for data in payload:
        c = chunk(ckid, data)
        index.append(struct.pack('<4sIII', ckid, 0x10, offset, len(data)))
        movi_chunks.append(c)
        offset += len(c)
    movi = riff_list(b'LIST', b'movi', *movi_chunks)
    return riff_list(b'RIFF', b'AVI ', hdrl, movi, chunk(b'idx1', b''.join(index)))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else '.'
    os.makedirs(folder, exist_ok=True)
    four = clip(10, 1, 4)
    files = {
        'four.avi': four,
        'slow.avi': clip(1, 2, 2),
        'norate.avi': clip(0, 1, 4),
        'novideo.avi': clip(10, 1, 1, video=False),
        'fps25.avi': clip(25, 1, 4),
    }
    first_frame_end = four.index(b'00db') + 8 + len(frame_bits(FRAME_COLOURS[0]))
    files['short.avi'] = four[:first_frame_end + 8 + 100]
    for name, data in files.items():
        with open(os.path.join(folder, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
