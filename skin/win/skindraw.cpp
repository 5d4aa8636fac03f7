// DrawSkinImage and DrawFramedImage: a skin image reference drawn into a rectangle, plain and
// through a memory context with a transparent colour.
#include "win/skindraw.h"

#include "image/dibimage.h"
#include "skindatamanager.h"
#include "win/skinblit.h"
#include "win/skingdi.h"
#include "win/skinwindow.h"

#include <algorithm>

namespace {

// Splits lo..hi by two margins into four edges; margins larger than the span would make
// negative pieces, so they are clamped.
void Split(int lo, int hi, int m1, int m2, int out[4])
{
    int const size = hi - lo;
    int const a = std::max(0, std::min(m1, size));
    int const b = std::max(0, std::min(m2, size - a));
    out[0] = lo, out[1] = lo + a, out[2] = hi - b, out[3] = hi;
}

void DrawPieces(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinImageRef const& base, SkinRect const& m,
                COLORREF fillColor, bool fill, bool rightToLeft, bool withCentre)
{
    if (base.IsEmpty() || !skin || !skin->FindImage(base.name)) {
        if (withCentre) DrawSkinImage(skin, dc, rect, base, fillColor, fill, rightToLeft);
        return;
    }
    SkinRect const& s = base.source;
    int sx[4], sy[4], tx[4], ty[4];
    Split(s.left, s.right, m.left, m.right, sx);
    Split(s.top, s.bottom, m.top, m.bottom, sy);
    Split(rect.left, rect.right, m.left, m.right, tx);
    Split(rect.top, rect.bottom, m.top, m.bottom, ty);

    std::uint32_t const piecesMode = base.mode == 1 ? 2 : 1;
    // Pieces in order: top-left, top, top-right, left, centre, right, bottom-left, bottom, bottom-right.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            int const index = row * 3 + col;
            bool const centre = index == 4;
            if (centre && (base.mode == 8 || !withCentre)) continue;
            SkinImageRef piece = base;
            piece.source = SkinRect{sx[col], sy[row], sx[col + 1], sy[row + 1]};
            RECT const target{tx[col], ty[row], tx[col + 1], ty[row + 1]};
            if (piece.source.IsEmpty() || target.right <= target.left || target.bottom <= target.top) continue;
            piece.mode = piecesMode;
            bool const stretch = (base.mode == 2 && index == 7) || (base.mode == 3 && centre) || (base.mode == 4 && index == 3) ||
                                 ((base.mode == 5 || base.mode == 8) && (index == 1 || index == 3 || index == 5 || index == 7)) ||
                                 (base.mode == 6 && index == 5) || (base.mode == 7 && index == 1);
            if (stretch) piece.mode = 2;
            DrawSkinImage(skin, dc, target, piece, fillColor, false, rightToLeft);
        }
    }
}

// Draws through a memory context of rect's size filled with the key colour, then puts the result
// on dc without the key's pixels.
template <class Draw>
void DrawKeyed(HDC dc, RECT const& rect, COLORREF key, Draw draw)
{
    int const w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    SkinMemDC mem(dc, w, h);
    if (!mem.Get()) return;
    RECT const local{0, 0, w, h};
    SkinFillSolidRect(mem.Get(), local, key);
    draw(mem.Get(), local);
    SkinTransparentBltFromDC(dc, rect.left, rect.top, w, h, mem.Get(), 0, 0, key);
}

}  // namespace

void DrawSkinImage(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinImageRef const& ref, COLORREF fillColor, bool fill,
                   bool rightToLeft)
{
    DibImage const* image = skin && !ref.IsEmpty() ? skin->FindImage(ref.name) : nullptr;
    DibImage piece;
    if (!image || !const_cast<DibImage*>(image)->Crop(ref.source.left, ref.source.top, ref.source.right, ref.source.bottom, &piece) ||
        !piece.IsValid()) {
        if (fill) SkinFillSolidRect(dc, rect, fillColor);
        return;
    }
    int const w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w <= 0 || h <= 0) return;
    if (rightToLeft && (ref.mode == 0 || ref.mode == 1)) piece.Mirror();
    if (ref.mode == 0) {
        // At its own size, cut to the rectangle from the piece's top-left corner.
        int const cw = std::min(w, piece.Width()), ch = std::min(h, piece.Height());
        if (cw < piece.Width() || ch < piece.Height()) piece.Crop(0, 0, cw, ch);
        piece.Draw(dc, rect.left, rect.top, cw, ch);
    } else if (ref.mode == 1) {
        // A tiling that failed may have left the rectangle partly painted or not at all.
        if (!piece.Tile(dc, rect) && fill) SkinFillSolidRect(dc, rect, fillColor);
    } else {
        // The stretched right-to-left picture lands one pixel short on this system class.
        int const shift = rightToLeft && SkinOsClass() == 6 ? 1 : 0;
        piece.Draw(dc, rect.left + shift, rect.top, w, h);
    }
}

void DrawFramedImage(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinFramedImageRef const& ref, COLORREF fillColor,
                     bool fill, bool rightToLeft)
{
    DrawPieces(skin, dc, rect, ref.image, ref.margins, fillColor, fill, rightToLeft, true);
}

void DrawFramedImage(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinImageRef const& ref, SkinRect const& margins,
                     COLORREF fillColor, bool fill, bool rightToLeft)
{
    DrawPieces(skin, dc, rect, ref, margins, fillColor, fill, rightToLeft, true);
}

void DrawFramedBorder(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinFramedImageRef const& ref, COLORREF fillColor,
                      bool rightToLeft)
{
    DrawPieces(skin, dc, rect, ref.image, ref.margins, fillColor, false, rightToLeft, false);
}

void DrawSkinImageTransparent(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinImageRef const& ref, COLORREF key,
                              bool rightToLeft)
{
    DrawKeyed(dc, rect, key, [&](HDC mem, RECT const& local) { DrawSkinImage(skin, mem, local, ref, key, false, rightToLeft); });
}

void DrawFramedImageTransparent(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinFramedImageRef const& ref, COLORREF key,
                                bool rightToLeft)
{
    DrawKeyed(dc, rect, key, [&](HDC mem, RECT const& local) { DrawFramedImage(skin, mem, local, ref, key, false, rightToLeft); });
}

COLORREF SkinColourKey(SkinDataManager const* skin)
{
    SkinObject const* application = skin ? skin->FindObjectByType(25) : nullptr;
    return application ? application->ColorKey() : 0xFF00FF;
}
