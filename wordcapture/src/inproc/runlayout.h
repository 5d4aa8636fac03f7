// Where the characters of one text call land, as plain data: the cells a run's characters occupy
// on their surface, from the reference point, the alignment, the advances and the font's height.
// Portable: the Windows side reads these from the device context, the tests build them directly.
#pragma once

#include <cstddef>
#include <vector>

namespace wordcapture {

// A rectangle of whole pixels, right and bottom exclusive.
struct CellRect {
    long left = 0;
    long top = 0;
    long right = 0;
    long bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    bool Holds(long x, long y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The overlap of two rectangles; all zero when they do not overlap.
CellRect Intersect(CellRect const& a, CellRect const& b);

// How many device units one logical unit spans, along x and y: the viewport extent over the
// window extent, times the world transform's scale where the graphics mode has one. Magnitudes
// only: text runs left to right and upright on the device whatever the axes' directions.
struct DcScale {
    double x = 1;
    double y = 1;
};
DcScale ScaleOf(long windowExtX, long windowExtY, long viewportExtX, long viewportExtY, double worldX = 1,
                double worldY = 1);

enum class HorizontalAlign { kLeft, kCenter, kRight };
enum class VerticalAlign { kTop, kBaseline, kBottom };

// One text call's geometry, in device units (after the context's mapping).
struct RunPlacement {
    double x = 0;  // the reference point: the call's own, or the current position
    double y = 0;
    HorizontalAlign horizontal = HorizontalAlign::kLeft;
    VerticalAlign vertical = VerticalAlign::kTop;
    double ascent = 0;              // the font's, above the baseline
    double descent = 0;             // below it
    std::vector<double> advanceX;   // one per character: where the next one starts
    std::vector<double> advanceY;   // empty, or one per character: the next one starts this far up
    bool clipped = false;           // the call clips to `clip`
    CellRect clip;
    long originX = 0;               // where device (0, 0) lies on the surface
    long originY = 0;
};

// The cell of each character on the surface, clipped where the call clips (a character clipped
// away has an empty cell). A character of negative advance still gets its cell left to right.
std::vector<CellRect> PlaceCells(RunPlacement const& placement);

}  // namespace wordcapture
