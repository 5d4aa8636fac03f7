// Regions: a bitmap's shape by a key colour, scaled and tiled copies, and the window region
// combined from the frame parts of a window record.
#include "win/skinregion.h"

#include "skinrecords.h"
#include "win/skingdi.h"
#include "win/skinpartcache.h"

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
    int rows = 0;
    {
        skingdi::DC ic(CreateICW(L"DISPLAY", nullptr, nullptr, nullptr));
        rows = GetDIBits(ic.Get(), bitmap, 0, static_cast<UINT>(bm.bmHeight), bits.data(), bi, DIB_RGB_COLORS);
    }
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

HRGN SkinScaleRegion(HRGN region, float xScale, float yScale, int dx, int dy)
{
    if (!region) return nullptr;
    DWORD const size = GetRegionData(region, 0, nullptr);
    if (size == 0) return nullptr;
    std::vector<std::uint8_t> data(size);
    if (GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data())) != size) return nullptr;
    XFORM xf{};
    xf.eM11 = xScale;
    xf.eM22 = yScale;
    HRGN const scaled = ExtCreateRegion(&xf, size, reinterpret_cast<RGNDATA const*>(data.data()));
    if (scaled) OffsetRgn(scaled, dx, dy);
    return scaled;
}

namespace {

// `count` copies of region side by side, `step` pixels apart along x (or y), united: blocks of
// 1, 2, 4 ... copies are built by doubling and the ones that make up `count` are added, so a
// small tile over a wide window costs a few dozen combines, not one per tile.
bool Repeat(HRGN region, long long count, int step, bool alongX, HRGN out)
{
    skingdi::Region block(CreateRectRgn(0, 0, 0, 0));
    skingdi::Region moved(CreateRectRgn(0, 0, 0, 0));
    if (!block || !moved || CombineRgn(block.Get(), region, nullptr, RGN_COPY) == ERROR) return false;
    if (CombineRgn(out, out, out, RGN_DIFF) == ERROR) return false;  // empty
    long long blockCopies = 1, placed = 0;
    while (count > 0) {
        if (count & 1) {
            if (CombineRgn(moved.Get(), block.Get(), nullptr, RGN_COPY) == ERROR) return false;
            int const shift = static_cast<int>(placed * step);
            OffsetRgn(moved.Get(), alongX ? shift : 0, alongX ? 0 : shift);
            if (CombineRgn(out, out, moved.Get(), RGN_OR) == ERROR) return false;
            placed += blockCopies;
        }
        count >>= 1;
        if (count == 0) break;
        if (CombineRgn(moved.Get(), block.Get(), nullptr, RGN_COPY) == ERROR) return false;
        int const shift = static_cast<int>(blockCopies * step);
        OffsetRgn(moved.Get(), alongX ? shift : 0, alongX ? 0 : shift);
        if (CombineRgn(block.Get(), block.Get(), moved.Get(), RGN_OR) == ERROR) return false;
        blockCopies *= 2;
    }
    return true;
}

}  // namespace

HRGN SkinTileRegion(HRGN region, int stepX, int stepY, RECT const& rect)
{
    if (!region || stepX < 1 || stepY < 1) return nullptr;
    long long const width = static_cast<long long>(rect.right) - rect.left;
    long long const height = static_cast<long long>(rect.bottom) - rect.top;
    skingdi::Region row(CreateRectRgn(0, 0, 0, 0));
    skingdi::Region result(CreateRectRgn(0, 0, 0, 0));
    skingdi::Region bounds(CreateRectRgnIndirect(&rect));
    if (!row || !result || !bounds) return nullptr;
    if (width > 0 && height > 0) {
        // Tiles stand at every step from the corner while their corner lies inside the rectangle.
        if (!Repeat(region, (width + stepX - 1) / stepX, stepX, true, row.Get())) return nullptr;
        if (!Repeat(row.Get(), (height + stepY - 1) / stepY, stepY, false, result.Get())) return nullptr;
        OffsetRgn(result.Get(), rect.left, rect.top);
    }
    if (CombineRgn(result.Get(), result.Get(), bounds.Get(), RGN_AND) == ERROR) return nullptr;
    return result.Release();
}

bool SkinCombinePartRegion(HRGN window, HRGN part, RECT const& partRect, std::uint32_t mode)
{
    static int const kModes[4] = {RGN_AND, RGN_DIFF, RGN_OR, RGN_XOR};
    if (!window || !part) return false;
    if (mode < 4) return CombineRgn(window, window, part, kModes[mode]) != ERROR;
    if (mode != 4) return true;
    skingdi::Region cut(CreateRectRgnIndirect(&partRect));
    if (!cut || CombineRgn(window, window, cut.Get(), RGN_DIFF) == ERROR) return false;
    return CombineRgn(window, window, part, RGN_OR) != ERROR;
}

HRGN SkinBuildPartsRegion(SkinWindowObject const& record, RECT const (&parts)[9])
{
    skingdi::Region result(CreateRectRgn(0, 0, 0, 0));
    if (!result) return nullptr;
    for (std::size_t i = 0; i < 9; ++i) {
        RECT const& r = parts[i];
        if (r.right <= r.left || r.bottom <= r.top) continue;
        SkinWindowObject::PartCache::Entry const* entry = record.mCache ? &record.mCache->entries[i] : nullptr;
        skingdi::Region shape;
        if (entry && entry->region && entry->width > 0 && entry->height > 0) {
            std::uint32_t const mode = record.mParts[i].mode;
            if (mode == 0) {
                // Drawn at its own size and cut to the rectangle: so is its shape.
                shape.Reset(SkinScaleRegion(entry->region.Get(), 1.0f, 1.0f, r.left, r.top));
                skingdi::Region bounds(CreateRectRgnIndirect(&r));
                if (shape && bounds) CombineRgn(shape.Get(), shape.Get(), bounds.Get(), RGN_AND);
            } else if (mode == 1) {
                shape.Reset(SkinTileRegion(entry->region.Get(), entry->width, entry->height, r));
            } else {
                float const xs = static_cast<float>(r.right - r.left) / static_cast<float>(entry->width);
                float const ys = static_cast<float>(r.bottom - r.top) / static_cast<float>(entry->height);
                shape.Reset(SkinScaleRegion(entry->region.Get(), xs, ys, r.left, r.top));
            }
        }
        if (!shape) shape.Reset(CreateRectRgnIndirect(&r));  // no shape of its own: the whole part
        if (!shape || CombineRgn(result.Get(), result.Get(), shape.Get(), RGN_OR) == ERROR) return nullptr;
    }
    return result.Release();
}
