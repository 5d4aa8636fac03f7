// The hot-key pop-up's plain rules: cutting a captured text down to one word, where the pop-up
// goes beside the pointer, and the zone the pointer may roam before the pop-up hides. No window
// handle and no system call here: the rules build and are tested in every tree.
#pragma once

#include <string>

// Cuts `text` (UTF-16 units) down to one word. Pieces are cut off at stop characters from the
// left until a stop character has no more text after it than before it; of the pieces, the
// longest wins, the later of equally long ones. A stop character is none of the engine's word characters,
// digits or spaces; "." and "," are none either after a digit, or followed by a digit with at
// least two characters after them (a decimal point). A surrogate unit is a stop character. So
// "(house)." gives "house" and "3.14" stays whole. Linear in the length.
std::u16string TrimToWord(std::u16string const& text);

struct QWPopupPoint {
    int x = 0;
    int y = 0;
};

struct QWPopupRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool Contains(QWPopupPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
};

// Where the pop-up shows and how far the hover zone reaches beyond its edges at first.
struct QWPopupPlacement {
    int x = 0;  // the window's top left corner, screen coordinates
    int y = 0;
    int marginAbove = 0;  // the extra hide margins: the gap the pointer crosses to the window
    int marginBelow = 0;
};

// The pop-up (width x height) beside the pointer, within the pointer's monitor: 15 pixels below
// it, or above it when it would pass the monitor's bottom; moved left to stay on the monitor and
// never left of or above the monitor's edges; the window's frame of 3 pixels taken off.
QWPopupPlacement PlaceNearPointer(QWPopupPoint pointer, QWPopupRect monitor, int width, int height);

// The auto-hide state of a shown pop-up.
struct QWAutoHideState {
    int marginAbove = 0;
    int marginBelow = 0;
    bool dragging = false;  // the user moves the window by its caption
};

// The hover zone: the window grown by 15 pixels on every side and by the margins.
QWPopupRect HoverZone(QWPopupRect window, QWAutoHideState const& state);

// One tick of the hide timer: false when the pop-up hides now. The pointer once inside the window
// drops both margins; outside the zone only a drag with the primary button down keeps it (and
// hiding ends the drag).
bool AutoHideTick(QWAutoHideState& state, QWPopupRect window, QWPopupPoint pointer, bool primaryButtonDown);
