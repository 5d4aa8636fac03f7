// DibImage's Windows side: bitmaps from and to GDI, and drawing with stretching, tiling,
// a transparent colour and alpha.
#include "dibimage.h"

#include "imagegdi.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// A top-down 24-bit DIB header for a buffer of w x h pixels.
BITMAPINFO TopDown24(int w, int h)
{
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    return bi;
}

// Restores a context's clip region as it was, none staying none.
class ClipKeeper {
public:
    explicit ClipKeeper(HDC dc) : mDC(dc), mSaved(CreateRectRgn(0, 0, 0, 0))
    {
        mHad = GetClipRgn(dc, mSaved.Get()) == 1;
    }
    ~ClipKeeper() { SelectClipRgn(mDC, mHad ? mSaved.Get() : nullptr); }
    ClipKeeper(ClipKeeper const&) = delete;
    ClipKeeper& operator=(ClipKeeper const&) = delete;

private:
    HDC mDC;
    skingdi::Region mSaved;
    bool mHad = false;
};

}  // namespace

HBITMAP DibImage::MakeBitmap(HDC dc) const
{
    if (!mDib) return nullptr;
    auto const* bi = reinterpret_cast<BITMAPINFO const*>(mDib);
    if (dc) return CreateDIBitmap(dc, &bi->bmiHeader, CBM_INIT, mInfo.pixels, bi, DIB_RGB_COLORS);
    skingdi::ScreenDC screen;
    skingdi::DC mem = skingdi::DC::Compatible(screen.Get());
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(mem.Get(), bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && bits) std::memcpy(bits, mInfo.pixels, mHeader.sizeImage);
    return bitmap;
}

bool DibImage::CreateFromHBITMAP(HBITMAP bitmap, HPALETTE palette)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return false;
    if (!Create(bm.bmWidth, bm.bmHeight, bm.bmBitsPixel, mInfo.type)) return false;
    HDC dc = GetDC(nullptr);
    HPALETTE old = nullptr;
    if (palette) {
        old = SelectPalette(dc, palette, FALSE);
        RealizePalette(dc);
    }
    int const rows = GetDIBits(dc, bitmap, 0, static_cast<UINT>(Height()), mInfo.pixels, reinterpret_cast<BITMAPINFO*>(mDib),
                               DIB_RGB_COLORS);
    if (old) SelectPalette(dc, old, FALSE);
    ReleaseDC(nullptr, dc);
    std::memcpy(mDib, &mHeader, sizeof mHeader);  // GetDIBits may have rewritten the block's header
    if (rows == 0) {
        SetError("GetDIBits failed");
        return false;
    }
    return true;
}

bool DibImage::Stretch(HDC dc, int x, int y, int width, int height) const
{
    if (!mDib || !dc) return false;
    SetStretchBltMode(dc, COLORONCOLOR);
    return StretchDIBits(dc, x, y, width, height, 0, 0, Width(), Height(), mInfo.pixels, reinterpret_cast<BITMAPINFO const*>(mDib),
                         DIB_RGB_COLORS, SRCCOPY) != 0;
}

bool DibImage::DrawTransparent(HDC dc, int x, int y, int width, int height) const
{
    if (!mDib || !dc || !mInfo.enabled) return false;
    if (width < 0) width = Width();
    if (height < 0) height = Height();
    if (width == 0 || height == 0) return false;
    if (mInfo.backgroundIndex < 0) return Stretch(dc, x, y, width, height);
    RECT const target{x, y, x + width, y + height};
    if (!RectVisible(dc, &target)) return true;
    skingdi::DC mem = skingdi::DC::Compatible(dc);
    skingdi::Bitmap colour(CreateCompatibleBitmap(dc, width, height));
    skingdi::DC maskDC = skingdi::DC::Compatible(dc);
    skingdi::Bitmap mask(CreateBitmap(width, height, 1, 1, nullptr));
    if (!mem || !colour || !maskDC || !mask) return false;
    skingdi::Select selectColour(mem.Get(), colour.Get());
    skingdi::Select selectMask(maskDC.Get(), mask.Get());
    Stretch(mem.Get(), 0, 0, width, height);
    SkinRgbQuad const key = mHeader.clrUsed ? GetPaletteColor(static_cast<std::uint32_t>(mInfo.backgroundIndex)) : mInfo.backgroundColor;
    SetBkColor(mem.Get(), RGB(key.red, key.green, key.blue));
    BitBlt(maskDC.Get(), 0, 0, width, height, mem.Get(), 0, 0, SRCCOPY);
    // White mask bits keep the target (its background colour white), black ones clear it.
    COLORREF const oldBk = SetBkColor(dc, RGB(255, 255, 255));
    COLORREF const oldText = SetTextColor(dc, RGB(0, 0, 0));
    StretchBlt(dc, x, y, width, height, mem.Get(), 0, 0, width, height, SRCINVERT);
    StretchBlt(dc, x, y, width, height, maskDC.Get(), 0, 0, width, height, SRCAND);
    StretchBlt(dc, x, y, width, height, mem.Get(), 0, 0, width, height, SRCINVERT);
    SetBkColor(dc, oldBk);
    SetTextColor(dc, oldText);
    return true;
}

bool DibImage::Draw(HDC dc, int x, int y, int width, int height, RECT const* clip) const
{
    if (!mDib || !dc || !mInfo.enabled) return false;
    if (width < 0) width = Width();
    if (height < 0) height = Height();
    if (width == 0 || height == 0) return false;
    ClipKeeper keep(dc);
    if (clip) {
        skingdi::Region r(CreateRectRgnIndirect(clip));
        ExtSelectClipRgn(dc, r.Get(), RGN_AND);
    }
    RECT box{};
    if (GetClipBox(dc, &box) == ERROR) return false;
    RECT const target{std::min(x, x + width), std::min(y, y + height), std::max(x, x + width), std::max(y, y + height)};
    RECT vis{};
    if (!IntersectRect(&vis, &target, &box)) return true;
    int const vw = vis.right - vis.left, vh = vis.bottom - vis.top;
    int const W = Width(), H = Height();
    // Nearest-neighbour mapping from a target position to a source column / row from the top.
    auto srcX = [&](int tx) { return std::min(W - 1, static_cast<int>(static_cast<long long>(tx - x) * W / width)); };
    auto srcY = [&](int ty) { return std::min(H - 1, static_cast<int>(static_cast<long long>(ty - y) * H / height)); };

    bool const plain = mInfo.backgroundIndex < 0 && !mAlpha && !mInfo.paletteAlpha;
    if (plain && width == W && height == H) {
        SetStretchBltMode(dc, COLORONCOLOR);
        SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(W), static_cast<DWORD>(H), 0, 0, 0, static_cast<UINT>(H), mInfo.pixels,
                          reinterpret_cast<BITMAPINFO const*>(mDib), DIB_RGB_COLORS);
        return true;
    }
    std::size_t const stride = ((static_cast<std::size_t>(vw) * 3) + 3) & ~static_cast<std::size_t>(3);
    BITMAPINFO bi = TopDown24(vw, vh);
    if (plain) {
        std::vector<std::uint8_t> buffer(stride * static_cast<std::size_t>(vh));
        for (int ty = 0; ty < vh; ++ty) {
            std::uint8_t* out = buffer.data() + stride * static_cast<std::size_t>(ty);
            int const sy = H - 1 - srcY(vis.top + ty);
            for (int tx = 0; tx < vw; ++tx) {
                SkinRgbQuad const c = GetPixelColor(srcX(vis.left + tx), sy);
                out[tx * 3] = c.blue, out[tx * 3 + 1] = c.green, out[tx * 3 + 2] = c.red;
            }
        }
        SetDIBitsToDevice(dc, vis.left, vis.top, static_cast<DWORD>(vw), static_cast<DWORD>(vh), 0, 0, 0, static_cast<UINT>(vh),
                          buffer.data(), &bi, DIB_RGB_COLORS);
        return true;
    }
    // Blend into a copy of what the context already shows.
    skingdi::DC mem = skingdi::DC::Compatible(dc);
    void* bitsPtr = nullptr;
    skingdi::Bitmap section(CreateDIBSection(mem.Get(), &bi, DIB_RGB_COLORS, &bitsPtr, nullptr, 0));
    if (!mem || !section || !bitsPtr) return false;
    skingdi::Select selectSection(mem.Get(), section.Get());
    BitBlt(mem.Get(), 0, 0, vw, vh, dc, vis.left, vis.top, SRCCOPY);
    GdiFlush();
    auto* bits = static_cast<std::uint8_t*>(bitsPtr);
    SkinRgbQuad const key = mHeader.clrUsed && mInfo.backgroundIndex >= 0
                                ? GetPaletteColor(static_cast<std::uint32_t>(mInfo.backgroundIndex))
                                : mInfo.backgroundColor;
    for (int ty = 0; ty < vh; ++ty) {
        std::uint8_t* out = bits + stride * static_cast<std::size_t>(ty);
        int const sy = H - 1 - srcY(vis.top + ty);
        for (int tx = 0; tx < vw; ++tx) {
            int const sx = srcX(vis.left + tx);
            SkinRgbQuad c;
            std::uint32_t palAlpha = 255;
            if (mHeader.clrUsed) {
                std::uint8_t const index = GetPixelIndex(sx, sy);
                c = GetPaletteColor(index);
                palAlpha = c.reserved;
            } else {
                std::uint8_t const* p = Bits(sy) + sx * 3;
                c = SkinRgbQuad{p[0], p[1], p[2], 0};
            }
            std::uint32_t a = mAlpha ? mAlpha[static_cast<std::size_t>(sy) * W + sx] : 255;
            a = ((mInfo.alphaMax + 1u) * a) >> 8;
            if (mInfo.paletteAlpha) a = ((palAlpha + 1u) * a) >> 8;
            if (a == 0) continue;
            if (mInfo.backgroundIndex >= 0 && c.red == key.red && c.green == key.green && c.blue == key.blue) continue;
            std::uint8_t* t = out + tx * 3;
            if (a >= 255) {
                t[0] = c.blue, t[1] = c.green, t[2] = c.red;
            } else {
                t[0] = static_cast<std::uint8_t>((t[0] * (255 - a) + c.blue * a) >> 8);
                t[1] = static_cast<std::uint8_t>((t[1] * (255 - a) + c.green * a) >> 8);
                t[2] = static_cast<std::uint8_t>((t[2] * (255 - a) + c.red * a) >> 8);
            }
        }
    }
    BitBlt(dc, vis.left, vis.top, vw, vh, mem.Get(), 0, 0, SRCCOPY);
    return true;
}

bool DibImage::Tile(HDC dc, RECT const& rect) const
{
    if (!mDib || Width() <= 0 || Height() <= 0) return false;
    for (int y = rect.top; y < rect.bottom; y += Height()) {
        for (int x = rect.left; x < rect.right; x += Width()) {
            RECT const piece{x, y, std::min<LONG>(x + Width(), rect.right), std::min<LONG>(y + Height(), rect.bottom)};
            Draw(dc, x, y, -1, -1, &piece);
        }
    }
    return true;
}
