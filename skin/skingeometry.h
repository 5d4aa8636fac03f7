// Rectangle and colour arithmetic of the drawing helpers, free of any window: keeping a rectangle
// inside bounds, mirroring positions for right-to-left windows, colours as three bytes, and the
// scan that finds a month calendar's title buttons through any hit test.
#ifndef SORVO_SKIN_SKINGEOMETRY_H
#define SORVO_SKIN_SKINGEOMETRY_H

#include "skintypes.h"

#include <algorithm>
#include <cstdint>

// Moves r (never resizes it) so that it lies inside bounds where it fits; a rectangle larger than
// the bounds is aligned with their left and top.
inline SkinRect SkinKeepInside(SkinRect const& bounds, SkinRect r)
{
    std::int32_t const w = r.Width(), h = r.Height();
    std::int32_t const left = std::max(bounds.left, std::min(r.left, bounds.right - w));
    std::int32_t const top = std::max(bounds.top, std::min(r.top, bounds.bottom - h));
    return SkinRect{left, top, left + w, top + h};
}

// A position or rectangle mirrored inside a window whose left and right edges are given (the
// layout of a right-to-left window runs from its right edge).
inline std::int32_t SkinMirrorX(std::int32_t x, std::int32_t windowLeft, std::int32_t windowRight)
{
    return windowRight - x + windowLeft;
}
inline SkinRect SkinMirrorRect(SkinRect r, std::int32_t windowLeft, std::int32_t windowRight)
{
    std::int32_t const left = SkinMirrorX(r.right, windowLeft, windowRight);
    r.right = SkinMirrorX(r.left, windowLeft, windowRight);
    r.left = left;
    return r;
}

// A COLORREF from red, green and blue bytes, and back.
inline SkinColor SkinColorFromBytes(std::uint8_t const (&rgb)[3])
{
    return SkinRgb(rgb[0], rgb[1], rgb[2]);
}
inline void SkinColorToBytes(SkinColor c, std::uint8_t (&rgb)[3])
{
    rgb[0] = SkinRed(c), rgb[1] = SkinGreen(c), rgb[2] = SkinBlue(c);
}

// The shadow offset of a text style: low byte x, next byte y, both signed.
inline std::int32_t SkinShadowDx(std::uint32_t offset)
{
    return static_cast<std::int8_t>(offset & 0xFF);
}
inline std::int32_t SkinShadowDy(std::uint32_t offset)
{
    return static_cast<std::int8_t>((offset >> 8) & 0xFF);
}

// The hit codes of a month calendar's title buttons.
constexpr std::uint32_t kSkinHitTitlePrev = 0x2010003;
constexpr std::uint32_t kSkinHitTitleNext = 0x1010003;

// Scans the upper half of a width x height client area point by point with hitTest(x, y) and
// collects the bounding rectangles of the points that answer the previous-button code (in the
// left half) and the next-button code (in the right half). The previous button's rectangle is
// widened by 2 pixels on every side. A button not found stays empty.
template <class HitTest>
void SkinScanTitleButtons(std::int32_t width, std::int32_t height, HitTest hitTest, SkinRect& prev, SkinRect& next)
{
    prev = SkinRect{}, next = SkinRect{};
    bool foundPrev = false, foundNext = false;
    auto grow = [](SkinRect& r, bool& found, std::int32_t x, std::int32_t y) {
        if (!found) {
            r = SkinRect{x, y, x + 1, y + 1};
            found = true;
            return;
        }
        r.left = std::min(r.left, x), r.top = std::min(r.top, y);
        r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
    };
    std::int32_t const half = width / 2;
    for (std::int32_t y = 0; y < height / 2; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t const code = hitTest(x, y);
            if (x < half && code == kSkinHitTitlePrev) grow(prev, foundPrev, x, y);
            else if (x >= half && code == kSkinHitTitleNext) grow(next, foundNext, x, y);
        }
    }
    if (foundPrev) prev = SkinRect{prev.left - 2, prev.top - 2, prev.right + 2, prev.bottom + 2};
}

#endif
