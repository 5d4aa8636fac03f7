// The tiling DibImage::Tile replaces, kept as the reference its pixels are held to (tests) and
// as the "before" of its benchmark: one Draw per copy of the picture, each clipped to its part of
// the rectangle.
#ifndef SORVO_SKIN_TESTS_WIN_TILEREFERENCE_H
#define SORVO_SKIN_TESTS_WIN_TILEREFERENCE_H

#include "image/dibimage.h"

#include <windows.h>

#include <algorithm>

inline void TileCopyByCopy(DibImage const& image, HDC dc, RECT const& rect)
{
    for (int y = rect.top; y < rect.bottom; y += image.Height()) {
        for (int x = rect.left; x < rect.right; x += image.Width()) {
            RECT const piece{x, y, std::min<LONG>(x + image.Width(), rect.right), std::min<LONG>(y + image.Height(), rect.bottom)};
            image.Draw(dc, x, y, -1, -1, &piece);
        }
    }
}

#endif
