// Transparent blits through a monochrome mask: the key pixels of a copy of the source are
// blacked out, the target is cut by the mask, and the copy is added.
#include "win/skinblit.h"

#include "image/dibimage.h"
#include "win/skingdi.h"

#include <algorithm>

namespace {

// Puts `copy` (a context holding width x height pixels) on target without its key pixels.
bool MaskedPut(HDC target, int x, int y, int width, int height, HDC copy, COLORREF key)
{
    skingdi::DC maskDC = skingdi::DC::Compatible(target);
    skingdi::Bitmap mask(CreateBitmap(width, height, 1, 1, nullptr));
    if (!maskDC || !mask) return false;
    skingdi::Select selectMask(maskDC.Get(), mask.Get());
    // Key pixels become white in the mask, all others black.
    COLORREF const oldBk = SetBkColor(copy, key);
    BitBlt(maskDC.Get(), 0, 0, width, height, copy, 0, 0, SRCCOPY);
    // Black out the key pixels of the copy: white mask bits take the black background colour.
    SetBkColor(copy, RGB(0, 0, 0));
    COLORREF const oldText = SetTextColor(copy, RGB(255, 255, 255));
    BitBlt(copy, 0, 0, width, height, maskDC.Get(), 0, 0, SRCAND);
    SetBkColor(copy, oldBk);
    SetTextColor(copy, oldText);
    // Cut the target where the copy has pixels, then add the copy.
    COLORREF const targetBk = SetBkColor(target, RGB(255, 255, 255));
    COLORREF const targetText = SetTextColor(target, RGB(0, 0, 0));
    BitBlt(target, x, y, width, height, maskDC.Get(), 0, 0, SRCAND);
    BitBlt(target, x, y, width, height, copy, 0, 0, SRCPAINT);
    SetBkColor(target, targetBk);
    SetTextColor(target, targetText);
    return true;
}

bool BlitFrom(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, int sourceWidth,
              int sourceHeight, COLORREF key, HPALETTE palette)
{
    if (!target || !source || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return false;
    skingdi::DC copyDC = skingdi::DC::Compatible(target);
    skingdi::Bitmap copy(CreateCompatibleBitmap(target, width, height));
    if (!copyDC || !copy) return false;
    skingdi::Select selectCopy(copyDC.Get(), copy.Get());
    HPALETTE oldPalette = nullptr;
    if (palette && (GetDeviceCaps(target, RASTERCAPS) & RC_PALETTE)) {
        oldPalette = SelectPalette(copyDC.Get(), palette, FALSE);
        RealizePalette(copyDC.Get());
    }
    if (width == sourceWidth && height == sourceHeight) {
        BitBlt(copyDC.Get(), 0, 0, width, height, source, sourceX, sourceY, SRCCOPY);
    } else {
        SetStretchBltMode(copyDC.Get(), COLORONCOLOR);
        StretchBlt(copyDC.Get(), 0, 0, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, SRCCOPY);
    }
    bool const ok = MaskedPut(target, x, y, width, height, copyDC.Get(), key);
    if (oldPalette) SelectPalette(copyDC.Get(), oldPalette, FALSE);
    return ok;
}

bool Blit(HDC target, int x, int y, int width, int height, HBITMAP source, int sourceX, int sourceY, int sourceWidth,
          int sourceHeight, COLORREF key, HPALETTE palette)
{
    if (!target || !source) return false;
    skingdi::DC sourceDC = skingdi::DC::Compatible(target);
    if (!sourceDC) return false;
    skingdi::Select selectSource(sourceDC.Get(), source);
    return BlitFrom(target, x, y, width, height, sourceDC.Get(), sourceX, sourceY, sourceWidth, sourceHeight, key, palette);
}

}  // namespace

bool SkinTransparentBlt(HDC target, int x, int y, int width, int height, HBITMAP source, int sourceX, int sourceY, COLORREF key,
                        HPALETTE palette)
{
    return Blit(target, x, y, width, height, source, sourceX, sourceY, width, height, key, palette);
}

bool SkinTransparentBltFromDC(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, COLORREF key)
{
    return BlitFrom(target, x, y, width, height, source, sourceX, sourceY, width, height, key, nullptr);
}

bool SkinStretchTransparentBlt(HDC target, int x, int y, int width, int height, HBITMAP source, int sourceX, int sourceY,
                               int sourceWidth, int sourceHeight, COLORREF key, HPALETTE palette)
{
    return Blit(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, key, palette);
}

bool SkinDrawTransparentBitmap(HDC dc, HBITMAP bitmap, RECT const& rect, COLORREF key)
{
    DibImage image;
    if (!image.CreateFromHBITMAP(bitmap)) return false;
    // Any index marks the image as keyed; 24-bit images compare the colour, paletted ones the
    // palette entry nearest to it.
    SkinRgbQuad const colour{GetBValue(key), GetGValue(key), GetRValue(key), 0};
    image.SetTransColor(colour);
    image.SetTransIndex(image.ColorsUsed() ? image.GetNearestIndex(colour) : 0);
    return image.DrawTransparent(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

bool SkinDrawImagePart(HDC dc, DibImage const& image, RECT const& rect, COLORREF key)
{
    if (!image.IsValid()) return false;
    int const width = std::min<int>(rect.right - rect.left, image.Width());
    int const height = std::min<int>(rect.bottom - rect.top, image.Height());
    if (width <= 0 || height <= 0) return false;
    skingdi::Bitmap bitmap(image.MakeBitmap(nullptr));
    if (!bitmap) return false;
    return SkinTransparentBlt(dc, rect.left, rect.top, width, height, bitmap.Get(), 0, 0, key);
}
