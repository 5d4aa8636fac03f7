// Regions of the toolkit (Windows only): the shape of a bitmap's pixels that differ from a key
// colour, scaled and tiled copies of a region, and the window region combined from the frame parts.
#ifndef SORVO_SKIN_WIN_SKINREGION_H
#define SORVO_SKIN_WIN_SKINREGION_H

#include <windows.h>

#include <cstdint>

class SkinWindowObject;

// The region of the pixels of `bitmap` that differ from `key`, one rectangle per run; null when
// GetDIBits fails or the image is too noisy (more than 100,000 runs). The caller deletes it.
HRGN SkinRegionFromBitmap(HBITMAP bitmap, COLORREF key);
// A copy of region scaled by (xScale, yScale) and moved by (dx, dy); null on failure.
HRGN SkinScaleRegion(HRGN region, float xScale, float yScale, int dx, int dy);
// region repeated from rect's top-left corner every stepX, stepY pixels while inside rect, cut to
// rect; null for steps below 1 or on failure.
HRGN SkinTileRegion(HRGN region, int stepX, int stepY, RECT const& rect);
// Merges a part's region into a window region by a combine mode: 0 AND, 1 DIFF, 2 OR, 3 XOR,
// 4 the part's rectangle cut out of the window region and the part's region added; other modes
// leave the window region as it is. False when GDI failed.
bool SkinCombinePartRegion(HRGN window, HRGN part, RECT const& partRect, std::uint32_t mode);
// The window region of a linked window record laid out in `parts` (its nine part rectangles in
// window coordinates): the union of each part's shape, that is the region cached for the part's
// active image placed by the image's draw mode (0 at the rectangle's corner, cut to it; 1 tiled
// over it; others scaled to it), or the whole rectangle when the part has no region. Empty parts
// add nothing. The caller deletes the result; null on failure.
HRGN SkinBuildPartsRegion(SkinWindowObject const& record, RECT const (&parts)[9]);

#endif
