// Transparent blits: a bitmap put on a context without the pixels of a key colour.
#ifndef SORVO_SKIN_WIN_SKINBLIT_H
#define SORVO_SKIN_WIN_SKINBLIT_H

#include <windows.h>

class DibImage;

// The width x height piece of `source` at (sourceX, sourceY) put at (x, y) on target, leaving
// the target as it was where the piece has the key colour. The palette, when given, is selected
// and realized for the copy on palette devices.
bool SkinTransparentBlt(HDC target, int x, int y, int width, int height, HBITMAP source, int sourceX, int sourceY, COLORREF key,
                        HPALETTE palette = nullptr);
// The same from a context that holds the source (a bitmap cannot be selected into two contexts).
bool SkinTransparentBltFromDC(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, COLORREF key);
// The same with the sourceWidth x sourceHeight piece stretched to width x height first.
bool SkinStretchTransparentBlt(HDC target, int x, int y, int width, int height, HBITMAP source, int sourceX, int sourceY,
                               int sourceWidth, int sourceHeight, COLORREF key, HPALETTE palette = nullptr);
// The whole bitmap stretched into rect through an image whose transparent colour is the key.
bool SkinDrawTransparentBitmap(HDC dc, HBITMAP bitmap, RECT const& rect, COLORREF key);
// The image's top-left part, as large as fits rect, put at rect's corner without the key colour.
bool SkinDrawImagePart(HDC dc, DibImage const& image, RECT const& rect, COLORREF key);

#endif
