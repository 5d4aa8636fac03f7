#!/usr/bin/env python3
"""Draws the result list's speaker icon (a dark grey loudspeaker with two sound arcs) and writes
it as a Windows .ico with one 16x16 image in 32-bit colour with alpha. Deterministic: the same
bytes on every run.  Usage: make-speaker-icon.py OUT.ico"""
import math
import sys

from iconwriter import write_icon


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


if __name__ == "__main__":
    write_icon(inside, sys.argv[1])
