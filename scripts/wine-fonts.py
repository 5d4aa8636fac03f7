#!/usr/bin/python3
"""Writes the copies of the DejaVu fonts that the Wine prefixes draw with.

    scripts/wine-fonts.py FOLDER

Wine 8's OpenType positioning attaches a mark to the glyph before it without checking that there
is one: when the first glyph of a left-to-right run is a mark of a mark-to-base, mark-to-ligature
or mark-to-mark lookup, it reads the glyph before it with an unsigned index, 2^33 bytes away in
64-bit code, and the program that measures the text ends. Single-line edits measure their text on
every caret move, so the End key in a search box can end the program. Which text does it depends
on the glyphs Wine's shaping leaves in its buffers and on what happens to be mapped that far away,
so it cannot be told from the text alone; the fault needs such a lookup in the font, and the
prefixes draw nearly everything with DejaVu Sans: the skin names it, and "Verdana", "Lucida Sans
Unicode" and "Tahoma", which Wine lacks, fall back to it.

The copies written here are the installed DejaVu fonts with those three kinds of lookup emptied:
the same names, outlines, metrics and kerning, so every picture of text without combining marks
stays as it was; a combining mark is drawn where its glyph puts it instead of being fitted to its
base letter. Each copy's revision is one step above the original's: of two faces of one name and
style Wine keeps the later revision, so a copy in a prefix's Fonts folder stands in for the
system's file in that prefix and nowhere else. Files are written beside and renamed into place,
so a reader never sees half a file, and a second run rewrites them.
"""
import glob
import os
import sys

from fontTools.ttLib import TTFont

SOURCE_FOLDER = "/usr/share/fonts/truetype/dejavu"
MARK_ATTACHMENT = {4, 5, 6}  # mark-to-base, mark-to-ligature, mark-to-mark
EXTENSION = 9
REVISION_STEP = 0.001


def empty_mark_attachment(font):
    """Empties every mark attachment lookup; returns how many there were."""
    if "GPOS" not in font:
        return 0
    emptied = 0
    for lookup in font["GPOS"].table.LookupList.Lookup:
        kind = lookup.LookupType
        if kind == EXTENSION and lookup.SubTable:
            kind = lookup.SubTable[0].ExtensionLookupType
        if kind in MARK_ATTACHMENT and lookup.SubTable:
            lookup.SubTable = []
            lookup.SubTableCount = 0
            emptied += 1
    return emptied


def main():
    if len(sys.argv) != 2:
        print("usage: wine-fonts.py FOLDER", file=sys.stderr)
        return 2
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    sources = sorted(glob.glob(os.path.join(SOURCE_FOLDER, "*.ttf")))
    if not sources:
        print("wine-fonts: no fonts in %s" % SOURCE_FOLDER, file=sys.stderr)
        return 1
    for source in sources:
        font = TTFont(source)
        if not empty_mark_attachment(font):
            continue  # nothing Wine could trip over: the system's file serves
        font["head"].fontRevision += REVISION_STEP
        name = os.path.basename(source)
        staged = os.path.join(folder, ".%s.%d" % (name, os.getpid()))
        font.save(staged)
        os.replace(staged, os.path.join(folder, name))
    return 0


if __name__ == "__main__":
    sys.exit(main())
