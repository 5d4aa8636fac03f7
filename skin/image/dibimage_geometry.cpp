// DibImage geometry: flip, mirror, crop and rotation.
#include "dibimage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

bool DibImage::Flip()
{
    if (!mDib) return false;
    std::vector<std::uint8_t> tmp(mInfo.effWidth);
    for (std::int32_t top = Height() - 1, bottom = 0; bottom < top; --top, ++bottom) {
        std::memcpy(tmp.data(), Bits(top), mInfo.effWidth);
        std::memcpy(Bits(top), Bits(bottom), mInfo.effWidth);
        std::memcpy(Bits(bottom), tmp.data(), mInfo.effWidth);
    }
    AlphaFlip();
    if (mSelection) {
        std::size_t const w = static_cast<std::size_t>(Width());
        for (std::int32_t top = 0, bottom = Height() - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(mSelection + top * w, mSelection + top * w + w, mSelection + bottom * w);
    }
    return true;
}

bool DibImage::Mirror()
{
    if (!mDib) return false;
    std::int32_t const w = Width();
    for (std::int32_t y = 0; y < Height(); ++y) {
        std::uint8_t* row = Bits(y);
        for (std::int32_t l = 0, r = w - 1; l < r; ++l, --r) {
            if (Bpp() == 24) {
                for (int k = 0; k < 3; ++k) std::swap(row[l * 3 + k], row[r * 3 + k]);
            } else if (Bpp() == 8) {
                std::swap(row[l], row[r]);
            } else {
                std::uint8_t const a = GetPixelIndex(l, y), b = GetPixelIndex(r, y);
                SetPixelIndex(l, y, b);
                SetPixelIndex(r, y, a);
            }
        }
    }
    AlphaMirror();
    if (mSelection) {
        std::size_t const rowBytes = static_cast<std::size_t>(w);
        for (std::int32_t y = 0; y < Height(); ++y) std::reverse(mSelection + y * rowBytes, mSelection + (y + 1) * rowBytes);
    }
    return true;
}

bool DibImage::Crop(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, DibImage* target)
{
    if (!mDib) return false;
    auto clamp = [](std::int32_t v, std::int32_t hi) { return std::min(std::max(v, 0), hi); };
    left = clamp(left, Width()), right = clamp(right, Width());
    top = clamp(top, Height()), bottom = clamp(bottom, Height());
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    std::int32_t const w = right - left, h = bottom - top;
    if (w == 0 || h == 0) return false;

    DibImage out(mInfo.type);
    if (!out.Create(w, h, Bpp(), mInfo.type)) return false;
    out.SetPalette(Palette(), mHeader.clrUsed);
    if (mAlpha) out.AlphaCreate();
    // Top and bottom count from the top of the picture; rows are held bottom-up.
    std::int32_t const firstRow = Height() - bottom;
    for (std::int32_t y = 0; y < h; ++y) {
        std::int32_t const sy = firstRow + y;
        if (Bpp() >= 8) {
            std::size_t const bpp = Bpp() / 8;
            std::memcpy(out.Bits(y), Bits(sy) + left * bpp, static_cast<std::size_t>(w) * bpp);
        } else {
            for (std::int32_t x = 0; x < w; ++x) out.SetPixelIndex(x, y, GetPixelIndex(left + x, sy));
        }
        if (mAlpha) std::memcpy(out.mAlpha + static_cast<std::size_t>(y) * w, mAlpha + static_cast<std::size_t>(sy) * Width() + left, w);
    }
    Info info = mInfo;
    info.effWidth = out.mInfo.effWidth;
    info.pixels = out.mInfo.pixels;
    info.ghost = nullptr;
    info.lastValid = 0;
    out.mInfo = info;
    MapSelection(out, [&](std::int32_t x, std::int32_t y, std::int32_t& sx, std::int32_t& sy) { sx = left + x, sy = firstRow + y; });
    if (target) target->Transfer(out);
    else ReplaceBy(out);
    return true;
}

bool DibImage::Rotate180()
{
    if (!mDib) return false;
    DibImage out(mInfo.type);
    if (!out.Create(Width(), Height(), Bpp(), mInfo.type)) return false;
    Info info = mInfo;
    info.pixels = out.mInfo.pixels;
    info.ghost = nullptr;
    out.mInfo = info;
    out.SetPalette(Palette(), mHeader.clrUsed);
    if (mAlpha) out.AlphaCreate();
    std::int32_t const w = Width(), h = Height();
    for (std::int32_t y = 0; y < h; ++y) {
        mInfo.progress = static_cast<std::int32_t>(100LL * y / h);
        for (std::int32_t x = 0; x < w; ++x) {
            if (Bpp() == 24) out.SetPixelColor(w - 1 - x, h - 1 - y, GetPixelColor(x, y));
            else out.SetPixelIndex(w - 1 - x, h - 1 - y, GetPixelIndex(x, y));
            if (mAlpha) out.AlphaSet(w - 1 - x, h - 1 - y, AlphaGet(x, y));
        }
    }
    MapSelection(out, [&](std::int32_t x, std::int32_t y, std::int32_t& sx, std::int32_t& sy) { sx = w - 1 - x, sy = h - 1 - y; });
    ReplaceBy(out);
    return true;
}

bool DibImage::Rotate(float angle, DibImage* target)
{
    if (!mDib) return false;
    double const a = -angle * 3.14159265358979323846 / 180.0;
    double const cosA = std::cos(a), sinA = std::sin(a);
    double const w = Width(), h = Height();
    double const cx[4] = {0, w, 0, w - 1}, cy[4] = {0, 0, h, h};
    std::int64_t minX = INT64_MAX, maxX = INT64_MIN, minY = INT64_MAX, maxY = INT64_MIN;
    for (int i = 0; i < 4; ++i) {
        auto const x = static_cast<std::int64_t>(std::floor(cx[i] * cosA - cy[i] * sinA));
        auto const y = static_cast<std::int64_t>(std::floor(cx[i] * sinA + cy[i] * cosA));
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    std::int64_t const nw = maxX + 2 - minX, nh = maxY + 2 - minY;
    if (nw > kDibMaxSide * 2 || nh > kDibMaxSide * 2) {
        SetError("DIBIMAGE_MAX_MEMORY exceeded");
        return false;
    }
    DibImage out(mInfo.type);
    if (!out.Create(static_cast<std::int32_t>(nw), static_cast<std::int32_t>(nh), Bpp(), mInfo.type)) {
        SetError(out.LastError());
        return false;
    }
    Info info = mInfo;
    info.effWidth = out.mInfo.effWidth;
    info.pixels = out.mInfo.pixels;
    info.ghost = nullptr;
    out.mInfo = info;
    out.SetPalette(Palette(), mHeader.clrUsed);
    if (mAlpha) out.AlphaCreate();
    for (std::int64_t Y = 0; Y < nh; ++Y) {
        if (mInfo.escape) break;
        mInfo.progress = static_cast<std::int32_t>(100 * Y / nh);
        for (std::int64_t X = 0; X < nw; ++X) {
            double const x = static_cast<double>(minX + X), y = static_cast<double>(minY + Y);
            auto const sx = static_cast<std::int32_t>(std::trunc(x * cosA + y * sinA - 0.5));
            auto const sy = static_cast<std::int32_t>(std::trunc(y * cosA - x * sinA - 0.5));
            auto const tx = static_cast<std::int32_t>(X), ty = static_cast<std::int32_t>(Y);
            if (mHeader.clrUsed) out.SetPixelIndex(tx, ty, GetPixelIndex(sx, sy));
            else out.SetPixelColor(tx, ty, GetPixelColor(sx, sy));
            if (mAlpha) out.AlphaSet(tx, ty, AlphaGet(sx, sy));
        }
    }
    mInfo.progress = 100;
    MapSelection(out, [&](std::int32_t X, std::int32_t Y, std::int32_t& sx, std::int32_t& sy) {
        double const x = static_cast<double>(minX + X), y = static_cast<double>(minY + Y);
        sx = static_cast<std::int32_t>(std::trunc(x * cosA + y * sinA - 0.5));
        sy = static_cast<std::int32_t>(std::trunc(y * cosA - x * sinA - 0.5));
    });
    if (target) target->Transfer(out);
    else ReplaceBy(out);
    return true;
}
