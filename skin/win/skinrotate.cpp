// Quarter turns through 32-bit DIB sections, pixel for pixel.
#include "win/skinrotate.h"

#include <cstddef>

SkinDibCanvas::SkinDibCanvas(int width, int height)
    : mWidth(width > 0 ? width : 0), mHeight(height > 0 ? height : 0), mDC(skingdi::DC::Compatible(nullptr))
{
    if (!mWidth || !mHeight || !mDC) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = mWidth;
    info.bmiHeader.biHeight = -mHeight;  // top-down: row 0 is the top row
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    mBitmap.Reset(CreateDIBSection(mDC.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!mBitmap || !bits) return;
    mOld = SelectObject(mDC.Get(), mBitmap.Get());
    mPixels = static_cast<std::uint32_t*>(bits);
}

SkinDibCanvas::~SkinDibCanvas()
{
    // The bitmap must leave the context before either is deleted.
    if (mOld) SelectObject(mDC.Get(), mOld);
}

std::uint32_t* SkinDibCanvas::Pixels()
{
    GdiFlush();
    return mPixels;
}

std::uint32_t const* SkinDibCanvas::Pixels() const
{
    GdiFlush();
    return mPixels;
}

bool SkinTurnPixels(std::uint32_t const* source, int width, int height, std::uint32_t* target, int degrees)
{
    if (!source || !target || width <= 0 || height <= 0) return false;
    if (degrees != 90 && degrees != 270) return false;
    auto const w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    // The target is h pixels wide. Clockwise 90: source (x, y) goes to (h - 1 - y, x);
    // clockwise 270: to (y, w - 1 - x).
    for (std::size_t y = 0; y < h; ++y) {
        std::uint32_t const* row = source + y * w;
        for (std::size_t x = 0; x < w; ++x) {
            std::size_t const at = degrees == 90 ? x * h + (h - 1 - y) : (w - 1 - x) * h + y;
            target[at] = row[x];
        }
    }
    return true;
}

bool SkinRotateBlt(HDC target, int x, int y, SkinDibCanvas const& source, int degrees)
{
    if (!target || !source.Valid() || (degrees != 90 && degrees != 270)) return false;
    SkinDibCanvas turned(source.Height(), source.Width());
    if (!turned.Valid()) return false;
    SkinTurnPixels(source.Pixels(), source.Width(), source.Height(), turned.Pixels(), degrees);
    return BitBlt(target, x, y, turned.Width(), turned.Height(), turned.DC(), 0, 0, SRCCOPY) != FALSE;
}

bool SkinRotateFromDC(SkinDibCanvas& target, HDC source, int sourceX, int sourceY, int degrees)
{
    if (!source || !target.Valid() || (degrees != 90 && degrees != 270)) return false;
    SkinDibCanvas flat(target.Height(), target.Width());
    if (!flat.Valid()) return false;
    if (!BitBlt(flat.DC(), 0, 0, flat.Width(), flat.Height(), source, sourceX, sourceY, SRCCOPY)) return false;
    return SkinTurnPixels(flat.Pixels(), flat.Width(), flat.Height(), target.Pixels(), degrees);
}
