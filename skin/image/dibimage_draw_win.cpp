// DibImage's Windows side: bitmaps from and to GDI, and drawing with stretching, tiling,
// a transparent colour and alpha.
#include "dibimage.h"

#include "imagegdi.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

std::atomic<unsigned long> gBlits{0};
std::atomic<DibImage::GdiHook*> gHook{nullptr};

bool MayAllocate(std::size_t bytes)
{
    DibImage::GdiHook* const hook = gHook.load(std::memory_order_acquire);
    return !hook || hook->Allocate(bytes);
}

bool MayBlit(HDC dc)
{
    DibImage::GdiHook* const hook = gHook.load(std::memory_order_acquire);
    return !hook || hook->Blit(dc);
}

// Every blit of this file goes through one of these, so that benchmarks can count them.
int DibToDevice(HDC dc, int x, int y, int w, int h, int srcY, int rows, void const* bits, BITMAPINFO const* bi)
{
    if (!MayBlit(dc)) return 0;
    gBlits.fetch_add(1, std::memory_order_relaxed);
    return SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, srcY, 0, static_cast<UINT>(rows), bits,
                             bi, DIB_RGB_COLORS);
}

BOOL Blit(HDC dc, int x, int y, int w, int h, HDC from, int fromX, int fromY, DWORD rop)
{
    if (!MayBlit(dc)) return FALSE;
    gBlits.fetch_add(1, std::memory_order_relaxed);
    return BitBlt(dc, x, y, w, h, from, fromX, fromY, rop);
}

BOOL StretchBlit(HDC dc, int x, int y, int w, int h, HDC from, int fromW, int fromH, DWORD rop)
{
    if (!MayBlit(dc)) return FALSE;
    gBlits.fetch_add(1, std::memory_order_relaxed);
    return StretchBlt(dc, x, y, w, h, from, 0, 0, fromW, fromH, rop);
}

// Bytes a bitmap like a context's takes, counted at four bytes a pixel (the deepest a context
// can be) so that the bound holds whatever the context. In 64 bits: with a 32-bit size_t a
// wide area times a tall piece would wrap round to a small figure that passes for the bound.
std::uint64_t ContextBitmapBytes(int w, int h)
{
    return static_cast<std::uint64_t>(w) * 4 * static_cast<std::uint64_t>(h);
}

// Bytes of a 24-bit pixel row, padded to four bytes as DIBs are.
std::size_t Stride24(int w)
{
    return ((static_cast<std::size_t>(w) * 3) + 3) & ~static_cast<std::size_t>(3);
}

// Rows of `rowBytes` each that fit the drawing buffer's bound: at least one, at most `rows`.
int RowsThatFit(std::uint64_t rowBytes, int rows)
{
    std::uint64_t const fit = std::max<std::uint64_t>(1, kDibDrawBufferBytes / std::max<std::uint64_t>(1, rowBytes));
    return static_cast<int>(std::min<std::uint64_t>(fit, static_cast<std::uint64_t>(rows)));
}

// A part of the context's area that no clip hides wholly: SetDIBitsToDevice may answer 0 lines
// for a part drawn nowhere, which is no failure.
bool Shows(HDC dc, int x, int y, int w, int h)
{
    RECT const r{x, y, x + w, y + h};
    return RectVisible(dc, &r) != FALSE;
}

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

unsigned long DibImage::GdiBlits()
{
    return gBlits.load(std::memory_order_relaxed);
}

void DibImage::SetGdiHook(GdiHook* hook)
{
    gHook.store(hook, std::memory_order_release);
}

bool DibImage::Stretch(HDC dc, int x, int y, int width, int height) const
{
    if (!mDib || !dc) return false;
    SetStretchBltMode(dc, COLORONCOLOR);
    gBlits.fetch_add(1, std::memory_order_relaxed);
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
    Blit(maskDC.Get(), 0, 0, width, height, mem.Get(), 0, 0, SRCCOPY);
    // White mask bits keep the target (its background colour white), black ones clear it.
    COLORREF const oldBk = SetBkColor(dc, RGB(255, 255, 255));
    COLORREF const oldText = SetTextColor(dc, RGB(0, 0, 0));
    StretchBlit(dc, x, y, width, height, mem.Get(), width, height, SRCINVERT);
    StretchBlit(dc, x, y, width, height, maskDC.Get(), width, height, SRCAND);
    StretchBlit(dc, x, y, width, height, mem.Get(), width, height, SRCINVERT);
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

    if (IsOpaque() && width == W && height == H) {
        SetStretchBltMode(dc, COLORONCOLOR);
        DibToDevice(dc, x, y, W, H, 0, H, mInfo.pixels, reinterpret_cast<BITMAPINFO const*>(mDib));
        return true;
    }
    // Nearest-neighbour mapping from a target position to a source column / row (as held).
    std::vector<int> columns(static_cast<std::size_t>(vw)), rows(static_cast<std::size_t>(vh));
    for (int tx = 0; tx < vw; ++tx)
        columns[static_cast<std::size_t>(tx)] =
            std::min(W - 1, static_cast<int>(static_cast<long long>(vis.left + tx - x) * W / width));
    for (int ty = 0; ty < vh; ++ty)
        rows[static_cast<std::size_t>(ty)] =
            H - 1 - std::min(H - 1, static_cast<int>(static_cast<long long>(vis.top + ty - y) * H / height));
    return PutMapped(dc, vis, columns, rows) == PutResult::Done;
}

DibImage::PutResult DibImage::PutMapped(HDC dc, RECT const& vis, std::vector<int> const& columns, std::vector<int> const& rows) const
{
    int const vw = vis.right - vis.left, vh = vis.bottom - vis.top;
    std::size_t const stride = Stride24(vw);
    int const strip = RowsThatFit(stride, vh);
    std::size_t const bytes = stride * static_cast<std::size_t>(strip);
    if (!MayAllocate(bytes)) return PutResult::NoMemory;
    if (IsOpaque()) {
        std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[bytes]);
        if (!buffer) return PutResult::NoMemory;
        for (int top = 0; top < vh; top += strip) {
            int const n = std::min(strip, vh - top);
            if (!Shows(dc, vis.left, vis.top + top, vw, n)) continue;
            CopyMapped(buffer.get(), stride, columns, rows.data() + top, static_cast<std::size_t>(n));
            BITMAPINFO bi = TopDown24(vw, n);
            if (DibToDevice(dc, vis.left, vis.top + top, vw, n, 0, n, buffer.get(), &bi) == 0) return PutResult::BlitFailed;
        }
        return PutResult::Done;
    }
    // Blend into a copy of what the context already shows, a strip at a time.
    BITMAPINFO bi = TopDown24(vw, strip);
    skingdi::DC mem = skingdi::DC::Compatible(dc);
    void* bitsPtr = nullptr;
    skingdi::Bitmap section(CreateDIBSection(mem.Get(), &bi, DIB_RGB_COLORS, &bitsPtr, nullptr, 0));
    if (!mem || !section || !bitsPtr) return PutResult::NoMemory;
    skingdi::Select selectSection(mem.Get(), section.Get());
    for (int top = 0; top < vh; top += strip) {
        int const n = std::min(strip, vh - top);
        if (!Shows(dc, vis.left, vis.top + top, vw, n)) continue;  // e.g. between two corners of an update region
        if (!Blit(mem.Get(), 0, 0, vw, n, dc, vis.left, vis.top + top, SRCCOPY)) return PutResult::BlitFailed;
        GdiFlush();
        BlendMapped(static_cast<std::uint8_t*>(bitsPtr), stride, columns, rows.data() + top, static_cast<std::size_t>(n));
        if (!Blit(dc, vis.left, vis.top + top, vw, n, mem.Get(), 0, 0, SRCCOPY)) return PutResult::BlitFailed;
    }
    return PutResult::Done;
}

void DibImage::CopyMapped(std::uint8_t* bits, std::size_t stride, std::vector<int> const& columns, int const* rows,
                          std::size_t rowCount) const
{
    for (std::size_t ty = 0; ty < rowCount; ++ty) {
        std::uint8_t* out = bits + stride * ty;
        for (std::size_t tx = 0; tx < columns.size(); ++tx) {
            SkinRgbQuad const c = GetPixelColor(columns[tx], rows[ty]);
            out[tx * 3] = c.blue, out[tx * 3 + 1] = c.green, out[tx * 3 + 2] = c.red;
        }
    }
}

void DibImage::BlendMapped(std::uint8_t* bits, std::size_t stride, std::vector<int> const& columns, int const* rows,
                           std::size_t rowCount) const
{
    int const W = Width();
    SkinRgbQuad const key = mHeader.clrUsed && mInfo.backgroundIndex >= 0
                                ? GetPaletteColor(static_cast<std::uint32_t>(mInfo.backgroundIndex))
                                : mInfo.backgroundColor;
    for (std::size_t ty = 0; ty < rowCount; ++ty) {
        std::uint8_t* out = bits + stride * ty;
        int const sy = rows[ty];
        for (std::size_t tx = 0; tx < columns.size(); ++tx) {
            int const sx = columns[tx];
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
}

bool DibImage::Tile(HDC dc, RECT const& rect) const
{
    if (!mDib || Width() <= 0 || Height() <= 0) return false;
    if (!dc) return false;
    if (!mInfo.enabled || rect.left >= rect.right || rect.top >= rect.bottom) return true;
    // The copies' clips together are rect: one clip to it does for all of them.
    ClipKeeper keep(dc);
    skingdi::Region area(CreateRectRgnIndirect(&rect));
    ExtSelectClipRgn(dc, area.Get(), RGN_AND);
    RECT box{};
    if (GetClipBox(dc, &box) == ERROR) return false;
    RECT vis{};
    if (!IntersectRect(&vis, &rect, &box)) return true;
    int const vw = vis.right - vis.left, vh = vis.bottom - vis.top;
    int const W = Width(), H = Height();
    // The pattern's phase at the visible part's corner.
    int const phaseX = (vis.left - rect.left) % W, phaseY = (vis.top - rect.top) % H;

    PutResult result = PutResult::NoMemory;
    if (!IsOpaque()) {
        // What shows through differs from copy to copy: every pixel of the visible part is
        // blended over a copy of what the context shows, a strip of rows at a time.
        std::vector<int> columns(static_cast<std::size_t>(vw)), rows(static_cast<std::size_t>(vh));
        for (int tx = 0; tx < vw; ++tx) columns[static_cast<std::size_t>(tx)] = (phaseX + tx) % W;
        for (int ty = 0; ty < vh; ++ty) rows[static_cast<std::size_t>(ty)] = H - 1 - (phaseY + ty) % H;
        result = PutMapped(dc, vis, columns, rows);
    } else {
        result = TileComposed(dc, vis, phaseX, phaseY);
    }
    if (result == PutResult::NoMemory) return TileEachCopy(dc, rect, vis);
    return result == PutResult::Done;
}

DibImage::PutResult DibImage::TileComposed(HDC dc, RECT const& vis, int phaseX, int phaseY) const
{
    int const vw = vis.right - vis.left, vh = vis.bottom - vis.top;
    int const W = Width(), H = Height();
    int const periodW = std::min(W, vw), periodH = std::min(H, vh);
    // The block: a band across the visible width as many whole copies high as the bound
    // allows; when not even one row of copies fits across, as many whole copies wide as fit.
    int blockW = vw;
    if (ContextBitmapBytes(vw, periodH) > kDibDrawBufferBytes) {
        blockW = static_cast<int>(kDibDrawBufferBytes / ContextBitmapBytes(1, periodH) / static_cast<std::uint64_t>(W)) * W;
        if (blockW == 0) return PutResult::NoMemory;  // a piece larger than the bound
    }
    int blockH = RowsThatFit(ContextBitmapBytes(blockW, 1), vh);
    if (blockH < vh) blockH = blockH / H * H;
    // Opaque copies are composed in a bitmap like the context's, so that its pixels convert as
    // they would drawn straight onto it: the copies that meet its first period (one to four),
    // then that period doubled along the first row of copies and the rows doubled down.
    if (!MayAllocate(static_cast<std::size_t>(ContextBitmapBytes(blockW, blockH)))) return PutResult::NoMemory;
    skingdi::DC mem = skingdi::DC::Compatible(dc);
    skingdi::Bitmap canvas(CreateCompatibleBitmap(dc, blockW, blockH));
    if (!mem || !canvas) return PutResult::NoMemory;
    skingdi::Select selectCanvas(mem.Get(), canvas.Get());
    for (int cy = -phaseY; cy < periodH; cy += H)
        for (int cx = -phaseX; cx < periodW; cx += W)
            if (DibToDevice(mem.Get(), cx, cy, W, H, 0, H, mInfo.pixels, reinterpret_cast<BITMAPINFO const*>(mDib)) == 0)
                return PutResult::BlitFailed;
    // Each copy starts a whole number of periods on, so the pattern runs on unbroken.
    for (int filled = periodW; filled < blockW;) {
        int const n = std::min(filled, blockW - filled);
        if (!Blit(mem.Get(), filled, 0, n, periodH, mem.Get(), 0, 0, SRCCOPY)) return PutResult::BlitFailed;
        filled += n;
    }
    for (int filled = periodH; filled < blockH;) {
        int const n = std::min(filled, blockH - filled);
        if (!Blit(mem.Get(), 0, filled, blockW, n, mem.Get(), 0, 0, SRCCOPY)) return PutResult::BlitFailed;
        filled += n;
    }
    // The block is whole copies wide and high unless it spans the visible part, so it goes down
    // and across the context under its clip with the pattern unbroken.
    for (int top = 0; top < vh; top += blockH)
        for (int left = 0; left < vw; left += blockW)
            if (!Blit(dc, vis.left + left, vis.top + top, std::min(blockW, vw - left), std::min(blockH, vh - top), mem.Get(), 0, 0,
                      SRCCOPY))
                return PutResult::BlitFailed;
    return PutResult::Done;
}

bool DibImage::TileEachCopy(HDC dc, RECT const& rect, RECT const& vis) const
{
    // Only the copies that meet the visible part; the context is clipped to rect already.
    int const W = Width(), H = Height();
    int const firstX = vis.left - (vis.left - rect.left) % W, firstY = vis.top - (vis.top - rect.top) % H;
    bool const opaque = IsOpaque();
    for (int y = firstY; y < vis.bottom; y += H) {
        for (int x = firstX; x < vis.right; x += W) {
            if (opaque) {
                if (Shows(dc, x, y, W, H) &&
                    DibToDevice(dc, x, y, W, H, 0, H, mInfo.pixels, reinterpret_cast<BITMAPINFO const*>(mDib)) == 0)
                    return false;
            } else {
                RECT const piece{x, y, std::min<LONG>(x + W, rect.right), std::min<LONG>(y + H, rect.bottom)};
                if (!Draw(dc, x, y, W, H, &piece)) return false;
            }
        }
    }
    return true;
}
