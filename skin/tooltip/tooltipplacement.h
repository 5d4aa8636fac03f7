// Where the shared tooltip goes: a tip of a measured size beside an anchor point (the pointer),
// inside the work area of the anchor's monitor. Plain arithmetic, free of any window.
//
// Placements: 0 below right (and any unknown value), 1 below centred, 2 below left, 3 right and
// 4 left (centred vertically), 5 above right, 6 above centred, 7 above left. Below means 22
// pixels under the anchor (clear of the pointer's arrow), beside and above 2 pixels away.
#ifndef SORVO_SKIN_TOOLTIP_TOOLTIPPLACEMENT_H
#define SORVO_SKIN_TOOLTIP_TOOLTIPPLACEMENT_H

#include "skintypes.h"

#include <cstdint>

// The rectangle of a placement for a tip of w x h at the anchor (x, y); halves round toward zero.
SkinRect SkinTipRectForPlacement(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t placement);

// Whether r lies inside the work area; a tip whose right or bottom edge meets the area's right or
// bottom edge still lies inside (rectangles exclude their right and bottom edges).
bool SkinTipFits(SkinRect const& r, SkinRect const& workArea);

// The preferred placement when it fits, else the first of 0 to 7 that does; a tip that fits
// nowhere takes placement 7 moved inside the work area (aligned with its left and top when
// larger), so no part of it is ever off the screen where the area allows.
SkinRect SkinPlaceTip(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, SkinRect const& workArea,
                      std::uint32_t preferred);

#endif
