#include "win/skindraw.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {
constexpr std::size_t kMaxRegionRects = 100000;
}

HRGN SkinRegionFromBitmap(HBITMAP bitmap, COLORREF key)
{
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return nullptr;
    int const depth = bm.bmBitsPixel <= 8 ? 8 : bm.bmBitsPixel == 16 ? 16 : bm.bmBitsPixel == 24 ? 24 : 32;
    // Header and a full colour table, read top-down so row 0 is the top line.
    std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi->bmiHeader.biWidth = bm.bmWidth;
    bi->bmiHeader.biHeight = -bm.bmHeight;
    bi->bmiHeader.biPlanes = 1;
    bi->bmiHeader.biBitCount = static_cast<WORD>(depth);
    bi->bmiHeader.biCompression = BI_RGB;
    std::size_t const stride = ((static_cast<std::size_t>(bm.bmWidth) * depth + 31) / 32) * 4;
    std::vector<std::uint8_t> bits(stride * static_cast<std::size_t>(bm.bmHeight));
    HDC ic = CreateICW(L"DISPLAY", nullptr, nullptr, nullptr);
    int const rows = GetDIBits(ic, bitmap, 0, static_cast<UINT>(bm.bmHeight), bits.data(), bi, DIB_RGB_COLORS);
    DeleteDC(ic);
    if (rows == 0) return nullptr;

    BYTE const r = GetRValue(key), g = GetGValue(key), b = GetBValue(key);
    // BI_RGB 16-bit pixels are 5-5-5; 24- and 32-bit ones hold blue in the low byte.
    std::uint32_t const key16 = (static_cast<std::uint32_t>(r >> 3) << 10) | (static_cast<std::uint32_t>(g >> 3) << 5) | (b >> 3);
    std::uint32_t const key24 = b | (g << 8) | (static_cast<std::uint32_t>(r) << 16);
    RGBQUAD const* table = bi->bmiColors;
    auto isKey = [&](std::uint8_t const* row, int x) {
        switch (depth) {
        case 8: {
            RGBQUAD const& c = table[row[x]];
            return c.rgbRed == r && c.rgbGreen == g && c.rgbBlue == b;
        }
        case 16: return ((row[x * 2] | (row[x * 2 + 1] << 8)) & 0x7FFF) == key16;
        case 24: return (row[x * 3] | (row[x * 3 + 1] << 8) | (static_cast<std::uint32_t>(row[x * 3 + 2]) << 16)) == key24;
        default: return (row[x * 4] | (row[x * 4 + 1] << 8) | (static_cast<std::uint32_t>(row[x * 4 + 2]) << 16)) == key24;
        }
    };

    std::vector<RECT> rects;  // grows geometrically; a noisy image is refused, not crawled through
    for (int y = 0; y < bm.bmHeight; ++y) {
        std::uint8_t const* row = bits.data() + stride * static_cast<std::size_t>(y);
        for (int x = 0; x < bm.bmWidth;) {
            while (x < bm.bmWidth && isKey(row, x)) ++x;
            int const start = x;
            while (x < bm.bmWidth && !isKey(row, x)) ++x;
            if (x > start) {
                if (rects.size() >= kMaxRegionRects) return nullptr;
                rects.push_back(RECT{start, y, x, y + 1});
            }
        }
    }
    std::vector<std::uint8_t> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
    rgn->rdh.dwSize = sizeof(RGNDATAHEADER);
    rgn->rdh.iType = RDH_RECTANGLES;
    rgn->rdh.nCount = static_cast<DWORD>(rects.size());
    rgn->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    SetRect(&rgn->rdh.rcBound, 0, 0, bm.bmWidth, bm.bmHeight);
    if (!rects.empty()) std::memcpy(rgn->Buffer, rects.data(), rects.size() * sizeof(RECT));
    return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), rgn);
}
