// Plain value types and bounded arithmetic shared by the whole renderer.
//
// Every number the renderer computes may come from hostile text («br=2147483647», «t=99999999»,
// percentages of huge widths), so lengths, counts and positions pass through the clamps below
// before they are used: lengths stay within ±kHtmlLengthLimit, positions within
// ±kHtmlPositionLimit (so that the sum of two positions still fits in 32 bits), counts within
// 0..kHtmlCountLimit. Handles and resource ids are not lengths and are never clamped.
#pragma once

#include <cstdint>

// A colour as Windows stores it in a COLORREF: 0x00BBGGRR.
using HtmlColor = std::uint32_t;

constexpr HtmlColor htmlRgb(unsigned red, unsigned green, unsigned blue)
{
    return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}
constexpr unsigned htmlRed(HtmlColor c) { return c & 0xFF; }
constexpr unsigned htmlGreen(HtmlColor c) { return (c >> 8) & 0xFF; }
constexpr unsigned htmlBlue(HtmlColor c) { return (c >> 16) & 0xFF; }

struct HtmlSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;
    friend bool operator==(HtmlSize a, HtmlSize b) { return a.cx == b.cx && a.cy == b.cy; }
};

struct HtmlRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    std::int32_t width() const { return right - left; }
    std::int32_t height() const { return bottom - top; }
    friend bool operator==(HtmlRect const& a, HtmlRect const& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
};

constexpr std::int32_t kHtmlLengthLimit = 32767;        // any length read from the text, in pixels
constexpr std::int32_t kHtmlFontSizeLimit = 2048;       // font heights and drawn image sides
constexpr std::int32_t kHtmlCountLimit = 1000;          // «br=n», «t=n», spans, grid size
constexpr std::int32_t kHtmlPositionLimit = 1 << 30;    // any coordinate or accumulated size
constexpr int kHtmlTableDepthLimit = 16;                // deeper tables are skipped

inline std::int32_t htmlClamp(std::int64_t value, std::int64_t low, std::int64_t high)
{
    return static_cast<std::int32_t>(value < low ? low : value > high ? high : value);
}
inline std::int32_t htmlClampLength(std::int64_t value)
{
    return htmlClamp(value, -kHtmlLengthLimit, kHtmlLengthLimit);
}
inline std::int32_t htmlClampCount(std::int64_t value) { return htmlClamp(value, 0, kHtmlCountLimit); }
inline std::int32_t htmlClampPosition(std::int64_t value)
{
    return htmlClamp(value, -kHtmlPositionLimit, kHtmlPositionLimit);
}
// a + b for coordinates and accumulated sizes, saturated instead of wrapping.
inline std::int32_t htmlAdd(std::int64_t a, std::int64_t b) { return htmlClampPosition(a + b); }

// Windows' MulDiv: a × b / c rounded to nearest, halves away from zero; -1 when c is 0.
std::int32_t htmlMulDiv(std::int64_t a, std::int64_t b, std::int64_t c);
