#include "classlib/gdi.h"

#include "classlib/strings.h"

#include <vector>

namespace classlib {

int PointFontHeight(int tenths, int dpi)
{
    return -MulDiv(tenths, dpi, 720);
}

Font CreatePointFont(int tenths, std::wstring const& face, HDC dc)
{
    int dpi;
    if (dc) {
        dpi = GetDeviceCaps(dc, LOGPIXELSY);
    } else {
        WindowDC screen(nullptr);
        dpi = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    }
    LOGFONTW font{};
    font.lfHeight = PointFontHeight(tenths, dpi);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    return Font(CreateFontIndirectW(&font));
}

void DrawDragRect(HDC dc, RECT const& rect)
{
    static WORD const kHalftone[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    Bitmap pattern(CreateBitmap(8, 8, 1, 1, kHalftone));
    Brush brush(CreatePatternBrush(pattern.Get()));
    SelectScope select(dc, brush.Get());
    PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATINVERT);
}

namespace {

// A 32 x 32 cursor with a two-headed arrow and a double bar through its middle, hot spot in the
// centre. AND mask 1 = transparent; XOR mask 1 = white where the AND mask is 0.
HCURSOR DrawSplitterCursor(bool vertical)
{
    int const size = 32;
    std::vector<BYTE> andMask(size * size / 8, 0xFF);
    std::vector<BYTE> xorMask(size * size / 8, 0x00);
    auto const set = [&](int x, int y, bool white) {
        if (x < 0 || y < 0 || x >= size || y >= size) return;
        // `vertical` moves left and right: draw the horizontal-moving shape by swapping axes.
        int const column = vertical ? x : y;
        int const row = vertical ? y : x;
        size_t const bit = static_cast<size_t>(row * size + column);
        andMask[bit / 8] &= static_cast<BYTE>(~(0x80 >> (bit % 8)));
        if (white) xorMask[bit / 8] |= static_cast<BYTE>(0x80 >> (bit % 8));
        else xorMask[bit / 8] &= static_cast<BYTE>(~(0x80 >> (bit % 8)));
    };
    int const centre = size / 2;
    // Two bars across the movement, black with a white outline.
    for (int y = 6; y <= 25; ++y) {
        for (int x = centre - 3; x <= centre + 2; ++x) set(x, y, true);
    }
    for (int y = 7; y <= 24; ++y) {
        set(centre - 2, y, false);
        set(centre + 1, y, false);
    }
    // The arrow shaft and heads along the movement.
    for (int x = 4; x <= 27; ++x) {
        set(x, centre - 1, false);
        set(x, centre, false);
    }
    for (int step = 0; step < 5; ++step) {
        for (int dy = -step; dy <= step; ++dy) {
            set(4 + step, centre + dy, false);
            set(27 - step, centre + dy, false);
        }
    }
    return CreateCursor(GetModuleHandleW(nullptr), centre, centre, size, size, andMask.data(), xorMask.data());
}

}  // namespace

HCURSOR SplitterCursor(bool vertical)
{
    static HCURSOR cursors[2] = {nullptr, nullptr};
    HCURSOR& cursor = cursors[vertical ? 0 : 1];
    if (!cursor) {
        cursor = LoadCursorW(ResourceModule(), MAKEINTRESOURCEW(vertical ? 30980 : 30981));
        if (!cursor) cursor = DrawSplitterCursor(vertical);
    }
    return cursor;
}

}  // namespace classlib
