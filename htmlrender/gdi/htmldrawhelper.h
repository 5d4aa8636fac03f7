// HtmlDrawHelper: the renderer's pixel work on device contexts — images with a transparent
// colour, colour effects and a drop shadow, gradient fills, styled lines and borders, tiling.
//
// It has no state: every routine takes what it needs and frees what it made before returning.
// Colours are COLORREF values (red in the low byte); the mask colour is compared in that order
// too, so «mask=#ff0000» makes red transparent. Flags are HtmlImageFlags.
#pragma once

#include <windows.h>

#include <cstdint>

#include "htmlgdiobjects.h"

class HtmlDrawHelper {
public:
    virtual ~HtmlDrawHelper() = default;

    static SIZE bitmapSize(HBITMAP bitmap);
    static SIZE iconSize(HICON icon);

    struct ImageOptions {
        bool hasMaskColor = false;
        COLORREF maskColor = RGB(255, 0, 255);
        std::uint32_t style = 0;
        bool shadowReserved = false;
        int shadowX = 4;
        int shadowY = 4;
        int depthX = 7;
        int depthY = 7;
        COLORREF shadowColor = RGB(127, 127, 127);
    };

    // Draws the bitmap scaled to width × height (StretchBlt when the size differs, else BitBlt).
    void drawBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap, ImageOptions const& options) const;
    // The same from an icon's colour and mask bitmaps.
    void drawIcon(HDC dc, int x, int y, int width, int height, HICON icon, ImageOptions const& options) const;

    // A new 32-bit bitmap of the given size holding bitmap with the flags applied (empty when a
    // section cannot be made).
    htmlgdi::Bitmap styleBitmap(HBITMAP bitmap, int width, int height, std::uint32_t flags, bool hasMaskColor,
                        COLORREF maskColor, COLORREF fillColor) const;

    // 64 bands across the width (horizontal) or height.
    void fillGradient(HDC dc, RECT const& rect, COLORREF start, COLORREF end, bool horizontal) const;
    // Effect 1..6 gradients (see the table in the implementation), anything else solid.
    void fillBackground(HDC dc, int effect, RECT const& rect, COLORREF color, COLORREF middle, COLORREF end) const;
    void drawBorder(HDC dc, RECT const& rect, COLORREF light, COLORREF dark, int borderStyle, int width) const;
    void drawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF color, int borderStyle, int width) const;
    // Tiles the source over (x, y, width, height), but only where the clip box of dc lets
    // anything show: a tiny bitmap under a huge table costs no more than the visible part.
    void tile(HDC dc, int x, int y, int width, int height, HDC source, int tileWidth, int tileHeight) const;

private:
    void drawScaled(HDC dc, int x, int y, HBITMAP scaled, int width, int height, ImageOptions const& options) const;
    void drawShadow(HDC dc, int x, int y, HBITMAP shape, int width, int height, ImageOptions const& options) const;
};
