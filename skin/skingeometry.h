// Rectangle and colour arithmetic of the drawing helpers, free of any window: keeping a rectangle
// inside bounds, mirroring positions for right-to-left windows, colours as three bytes, and the
// search that finds a month calendar's title buttons through any hit test.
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

// Finds a month calendar's title buttons through hitTest(x, y) in the upper half of a width x
// height client area: the bounding rectangle of the points that answer the previous-button code
// in the left half, widened by 2 pixels on every side, and of those that answer the next-button
// code in the right half. A button not found stays empty.
//
// Every hit test is a message to the control, so the half is not tested point by point: a grid
// of kSkinTitleScanStep pixels finds one point of each button (title buttons are larger than
// that), and the rectangle grows from it while the line just outside any side still answers
// the button's code.
constexpr std::int32_t kSkinTitleScanStep = 4;

template <class HitTest>
SkinRect SkinGrowHitArea(std::int32_t x, std::int32_t y, SkinRect const& limit, std::uint32_t code, HitTest& hitTest)
{
    SkinRect r{x, y, x + 1, y + 1};
    auto rowHits = [&](std::int32_t row) {
        for (std::int32_t i = r.left; i < r.right; ++i)
            if (hitTest(i, row) == code) return true;
        return false;
    };
    auto columnHits = [&](std::int32_t column) {
        for (std::int32_t j = r.top; j < r.bottom; ++j)
            if (hitTest(column, j) == code) return true;
        return false;
    };
    for (bool grew = true; grew;) {
        grew = false;
        if (r.left > limit.left && columnHits(r.left - 1)) --r.left, grew = true;
        if (r.right < limit.right && columnHits(r.right)) ++r.right, grew = true;
        if (r.top > limit.top && rowHits(r.top - 1)) --r.top, grew = true;
        if (r.bottom < limit.bottom && rowHits(r.bottom)) ++r.bottom, grew = true;
    }
    return r;
}

template <class HitTest>
void SkinScanTitleButtons(std::int32_t width, std::int32_t height, HitTest hitTest, SkinRect& prev, SkinRect& next)
{
    prev = SkinRect{}, next = SkinRect{};
    std::int32_t const half = width / 2, upper = height / 2;
    SkinRect const leftHalf{0, 0, half, upper}, rightHalf{half, 0, width, upper};
    bool foundPrev = false, foundNext = false;
    for (std::int32_t y = 0; y < upper && !(foundPrev && foundNext); y += kSkinTitleScanStep) {
        for (std::int32_t x = 0; x < width && !(foundPrev && foundNext); x += kSkinTitleScanStep) {
            bool const left = x < half;
            if (left ? foundPrev : foundNext) continue;
            std::uint32_t const want = left ? kSkinHitTitlePrev : kSkinHitTitleNext;
            if (hitTest(x, y) != want) continue;
            if (left) {
                prev = SkinGrowHitArea(x, y, leftHalf, want, hitTest);
                prev = SkinRect{prev.left - 2, prev.top - 2, prev.right + 2, prev.bottom + 2};
                foundPrev = true;
            } else {
                next = SkinGrowHitArea(x, y, rightHalf, want, hitTest);
                foundNext = true;
            }
        }
    }
}

#endif
