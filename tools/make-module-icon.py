#!/usr/bin/env python3
"""Draws the main view's module button icon (two stacked book pages over a small arrow pointing
down, the menu of dictionary modules) and writes it as a Windows .ico with one 16x16 image in
32-bit colour with alpha. Deterministic: the same bytes on every run.
Usage: make-module-icon.py OUT.ico"""
import sys

from iconwriter import write_icon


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


if __name__ == "__main__":
    write_icon(inside, sys.argv[1])
