// Images, shadows, gradients, borders, lines and tiles on GDI device contexts.
#include "htmldrawhelper.h"

#include <algorithm>
#include <vector>

#include "htmldevice.h"
#include "htmlstyle.h"
#include "htmlgdiobjects.h"

namespace {

using htmlgdi::Bitmap;
using htmlgdi::Brush;
using htmlgdi::MemoryDC;
using htmlgdi::Pen;
using htmlgdi::Section;
using htmlgdi::Selection;

// A COLORREF as a section stores it: blue in the low byte.
DWORD toPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

DWORD applyEffects(DWORD pixel, std::uint32_t flags)
{
    int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    if (flags & kHtmlImageGrey) {
        int luminance = static_cast<int>(0.299 * r + 0.587 * g + 0.114 * b);
        r = g = b = luminance;
    }
    if (flags & kHtmlImageDarker) {
        r = static_cast<int>(r * 0.75);
        g = static_cast<int>(g * 0.75);
        b = static_cast<int>(b * 0.75);
    }
    if (flags & kHtmlImageLighter) {
        r = std::min(static_cast<int>(r * 1.25), 255);
        g = std::min(static_cast<int>(g * 1.25), 255);
        b = std::min(static_cast<int>(b * 1.25), 255);
    }
    return (static_cast<DWORD>(r) << 16) | (static_cast<DWORD>(g) << 8) | static_cast<DWORD>(b);
}

int penStyle(int borderStyle)
{
    switch (borderStyle) {
    case kHtmlBorderDashed: return PS_DASH;
    case kHtmlBorderDotted: return PS_DOT;
    case kHtmlBorderDashDot: return PS_DASHDOT;
    case kHtmlBorderDashDotDot: return PS_DASHDOTDOT;
    default: return PS_SOLID;
    }
}

void solidFill(HDC dc, RECT const& rect, COLORREF color)
{
    Brush brush(CreateSolidBrush(color));
    if (brush) FillRect(dc, &rect, brush.get());
}

}  // namespace

SIZE HtmlDrawHelper::bitmapSize(HBITMAP bitmap)
{
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return {0, 0};
    return {info.bmWidth, info.bmHeight < 0 ? -info.bmHeight : info.bmHeight};
}

SIZE HtmlDrawHelper::iconSize(HICON icon)
{
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return {0, 0};
    // GetIconInfo hands out copies of the icon's bitmaps: free them here.
    Bitmap color(info.hbmColor);
    Bitmap mask(info.hbmMask);
    return {static_cast<LONG>(info.xHotspot * 2), static_cast<LONG>(info.yHotspot * 2)};
}

Bitmap HtmlDrawHelper::styleBitmap(HBITMAP bitmap, int width, int height, std::uint32_t flags, bool hasMaskColor,
                                   COLORREF maskColor, COLORREF fillColor) const
{
    HDC screen = GetDC(nullptr);
    Section section(screen, width, height);
    if (section) {
        MemoryDC source(screen), target(screen);
        Selection selectSource(source.get(), bitmap);
        Selection selectTarget(target.get(), section.get());
        BitBlt(target.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
    }
    ReleaseDC(nullptr, screen);
    if (!section) return Bitmap();
    GdiFlush();
    DWORD const mask = toPixel(maskColor);
    DWORD const fill = toPixel(fillColor);
    DWORD* bits = section.bits();
    std::size_t const count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        DWORD pixel = bits[i] & 0xFFFFFF;
        if (hasMaskColor && pixel == mask) {
            pixel = 0;
        } else {
            pixel = applyEffects(pixel, flags);
            if (flags & kHtmlImageFill) pixel = fill;
        }
        if (flags & kHtmlImageInvert) pixel = ~pixel & 0xFFFFFF;
        bits[i] = pixel;
    }
    return section.take();
}

void HtmlDrawHelper::drawBitmap(HDC dc, int x, int y, int width, int height, HBITMAP bitmap,
                                ImageOptions const& options) const
{
    if (!bitmap || width <= 0 || height <= 0) return;
    SIZE const size = bitmapSize(bitmap);
    if (size.cx <= 0 || size.cy <= 0) return;
    Section scaled(dc, width, height);
    if (!scaled) return;
    {
        MemoryDC source(dc), target(dc);
        Selection selectSource(source.get(), bitmap);
        Selection selectTarget(target.get(), scaled.get());
        if (size.cx != width || size.cy != height) {
            SetStretchBltMode(target.get(), COLORONCOLOR);
            StretchBlt(target.get(), 0, 0, width, height, source.get(), 0, 0, size.cx, size.cy, SRCCOPY);
        } else {
            BitBlt(target.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
        }
    }
    drawScaled(dc, x, y, scaled.get(), width, height, options);
}

void HtmlDrawHelper::drawIcon(HDC dc, int x, int y, int width, int height, HICON icon,
                              ImageOptions const& options) const
{
    if (!icon || width <= 0 || height <= 0) return;
    // The icon drawn over white gives its colours; drawn over black where the mask lets the
    // background through, both agree only on opaque pixels. Compose the transparent pixels
    // into the mask colour so the common path can treat an icon like a bitmap.
    Section scaled(dc, width, height);
    Section probe(dc, width, height);
    if (!scaled || !probe) return;
    {
        MemoryDC target(dc);
        Selection selectTarget(target.get(), scaled.get());
        RECT all{0, 0, width, height};
        solidFill(target.get(), all, RGB(0, 0, 0));
        DrawIconEx(target.get(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
        Selection selectProbe(target.get(), probe.get());
        solidFill(target.get(), all, RGB(255, 255, 255));
        DrawIconEx(target.get(), 0, 0, icon, width, height, 0, nullptr, DI_NORMAL);
    }
    GdiFlush();
    ImageOptions iconOptions = options;
    DWORD const transparent = toPixel(RGB(255, 0, 255));
    if (!options.hasMaskColor) {
        iconOptions.hasMaskColor = true;
        iconOptions.maskColor = RGB(255, 0, 255);
    }
    DWORD const maskPixel = toPixel(iconOptions.maskColor);
    std::size_t const count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) {
        DWORD overBlack = scaled.bits()[i] & 0xFFFFFF;
        DWORD overWhite = probe.bits()[i] & 0xFFFFFF;
        if (overBlack == 0 && overWhite == 0xFFFFFF) scaled.bits()[i] = options.hasMaskColor ? maskPixel : transparent;
    }
    drawScaled(dc, x, y, scaled.get(), width, height, iconOptions);
}

void HtmlDrawHelper::drawScaled(HDC dc, int x, int y, HBITMAP scaled, int width, int height,
                                ImageOptions const& options) const
{
    COLORREF const white = RGB(255, 255, 255);
    Bitmap mask = styleBitmap(scaled, width, height, kHtmlImageFill | kHtmlImageInvert, options.hasMaskColor,
                              options.maskColor, white);
    Bitmap image = styleBitmap(scaled, width, height, options.style & (kHtmlImageGrey | kHtmlImageDarker |
                                                                       kHtmlImageLighter),
                               options.hasMaskColor, options.maskColor, white);
    if (!mask || !image) return;
    if (options.shadowReserved) {
        if (options.style & kHtmlImageShadowMask) {
            COLORREF inverted = RGB(255 - GetRValue(options.shadowColor), 255 - GetGValue(options.shadowColor),
                                    255 - GetBValue(options.shadowColor));
            Bitmap shape = styleBitmap(scaled, width, height, kHtmlImageFill | kHtmlImageInvert, options.hasMaskColor,
                                       options.maskColor, inverted);
            if (shape) drawShadow(dc, x + options.shadowX, y + options.shadowY, shape.get(), width, height, options);
        } else {
            x += options.shadowX;
            y += options.shadowY;
        }
    }
    MemoryDC source(dc);
    {
        Selection selectMask(source.get(), mask.get());
        BitBlt(dc, x, y, width, height, source.get(), 0, 0, SRCAND);
    }
    Selection selectImage(source.get(), image.get());
    BitBlt(dc, x, y, width, height, source.get(), 0, 0, SRCPAINT);
}

void HtmlDrawHelper::drawShadow(HDC dc, int x, int y, HBITMAP shape, int width, int height,
                                ImageOptions const& options) const
{
    bool const soft = (options.style & kHtmlImageSoftShadow) != 0;
    int depthX = std::max(options.depthX, 1);
    int depthY = std::max(options.depthY, 1);
    if (depthX % 2 == 0) ++depthX;
    if (depthY % 2 == 0) ++depthY;

    Section shadow(dc, width, height);
    Section under(dc, width, height);
    if (!shadow || !under) return;
    {
        MemoryDC source(dc), target(dc);
        Selection selectSource(source.get(), shape);
        Selection selectTarget(target.get(), shadow.get());
        // The soft shadow shrinks the shape by its depth so the blur stays under the image;
        // an image smaller than the depth keeps its shape as it is.
        if (soft && width > depthX && height > depthY) {
            PatBlt(target.get(), 0, 0, width, height, WHITENESS);
            SetStretchBltMode(target.get(), COLORONCOLOR);
            StretchBlt(target.get(), depthX / 2, depthY / 2, width - depthX, height - depthY, source.get(), 0, 0,
                       width, height, SRCCOPY);
        } else {
            BitBlt(target.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
        }
        Selection selectUnder(target.get(), under.get());
        BitBlt(target.get(), 0, 0, width, height, dc, x, y, SRCCOPY);
    }
    GdiFlush();

    // Factor per pixel: the shape's low byte / 255, averaged over the depth window for a soft
    // shadow (outside the shape counts as 255). A summed-area table keeps it linear in the size.
    std::size_t const w = static_cast<std::size_t>(width);
    std::size_t const h = static_cast<std::size_t>(height);
    std::vector<double> factor(w * h);
    if (soft) {
        std::vector<std::uint64_t> sum((w + 1) * (h + 1), 0);
        for (std::size_t row = 0; row < h; ++row) {
            std::uint64_t line = 0;
            for (std::size_t col = 0; col < w; ++col) {
                line += shadow.bits()[row * w + col] & 0xFF;
                sum[(row + 1) * (w + 1) + col + 1] = sum[row * (w + 1) + col + 1] + line;
            }
        }
        int const halfX = depthX / 2, halfY = depthY / 2;
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                int x0 = std::max(col - halfX, 0), x1 = std::min(col + halfX + 1, width);
                int y0 = std::max(row - halfY, 0), y1 = std::min(row + halfY + 1, height);
                std::uint64_t inside = sum[static_cast<std::size_t>(y1) * (w + 1) + static_cast<std::size_t>(x1)] -
                                       sum[static_cast<std::size_t>(y0) * (w + 1) + static_cast<std::size_t>(x1)] -
                                       sum[static_cast<std::size_t>(y1) * (w + 1) + static_cast<std::size_t>(x0)] +
                                       sum[static_cast<std::size_t>(y0) * (w + 1) + static_cast<std::size_t>(x0)];
                std::uint64_t cells = static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
                std::uint64_t outside = static_cast<std::uint64_t>(depthX) * static_cast<std::uint64_t>(depthY) - cells;
                factor[static_cast<std::size_t>(row) * w + static_cast<std::size_t>(col)] =
                    static_cast<double>(inside + outside * 255) / (static_cast<double>(depthX) * depthY * 255.0);
            }
        }
    } else {
        for (std::size_t i = 0; i < w * h; ++i) factor[i] = (shadow.bits()[i] & 0xFF) / 255.0;
    }
    for (std::size_t i = 0; i < w * h; ++i) {
        double f = factor[i];
        if (f < 0.0 || f >= 1.0) continue;
        DWORD p = under.bits()[i];
        DWORD r = static_cast<DWORD>(((p >> 16) & 0xFF) * f);
        DWORD g = static_cast<DWORD>(((p >> 8) & 0xFF) * f);
        DWORD b = static_cast<DWORD>((p & 0xFF) * f);
        under.bits()[i] = (r << 16) | (g << 8) | b;
    }
    MemoryDC source(dc);
    Selection selectUnder(source.get(), under.get());
    BitBlt(dc, x, y, width, height, source.get(), 0, 0, SRCCOPY);
}

void HtmlDrawHelper::fillGradient(HDC dc, RECT const& rect, COLORREF start, COLORREF end, bool horizontal) const
{
    long long const origin = horizontal ? rect.left : rect.top;
    long long const extent = horizontal ? rect.right - rect.left : rect.bottom - rect.top;
    if (extent <= 0) return;
    for (int i = 0; i < 64; ++i) {
        long long from = origin + ((extent * i) >> 6);
        long long to = origin + ((extent * (i + 1)) >> 6);
        if (to <= from) continue;
        COLORREF color = RGB((GetRValue(start) * (64 - i) + GetRValue(end) * i) / 64,
                             (GetGValue(start) * (64 - i) + GetGValue(end) * i) / 64,
                             (GetBValue(start) * (64 - i) + GetBValue(end) * i) / 64);
        RECT band = rect;
        if (horizontal) {
            band.left = static_cast<LONG>(from);
            band.right = static_cast<LONG>(to);
        } else {
            band.top = static_cast<LONG>(from);
            band.bottom = static_cast<LONG>(to);
        }
        solidFill(dc, band, color);
    }
}

void HtmlDrawHelper::fillBackground(HDC dc, int effect, RECT const& rect, COLORREF color, COLORREF middle,
                                    COLORREF end) const
{
    LONG const midX = rect.left + (rect.right - rect.left) / 2;
    LONG const midY = rect.top + (rect.bottom - rect.top) / 2;
    RECT first = rect, second = rect;
    switch (effect) {
    case 1: fillGradient(dc, rect, color, end, true); break;
    case 2: fillGradient(dc, rect, color, end, false); break;
    case 3:
        first.right = second.left = midX;
        fillGradient(dc, first, color, end, true);
        fillGradient(dc, second, end, color, true);
        break;
    case 4:
        first.bottom = second.top = midY;
        fillGradient(dc, first, color, end, false);
        fillGradient(dc, second, end, color, false);
        break;
    case 5:
        first.right = second.left = midX;
        fillGradient(dc, first, color, middle, true);
        fillGradient(dc, second, middle, end, true);
        break;
    case 6:
        first.bottom = second.top = midY;
        fillGradient(dc, first, color, middle, false);
        fillGradient(dc, second, middle, end, false);
        break;
    default: solidFill(dc, rect, color); break;
    }
}

void HtmlDrawHelper::drawBorder(HDC dc, RECT const& rect, COLORREF light, COLORREF dark, int borderStyle,
                                int width) const
{
    if (borderStyle == kHtmlBorderNone || width < 1) return;
    Pen lightPen(CreatePen(penStyle(borderStyle), width, light));
    Pen darkPen;
    if (dark != light) darkPen = Pen(CreatePen(penStyle(borderStyle), width, dark));
    HPEN darkHandle = darkPen ? darkPen.get() : lightPen.get();
    if (!lightPen) return;
    int const passes = borderStyle == kHtmlBorderDouble ? 2 : 1;
    Selection keepPen(dc, GetStockObject(BLACK_PEN));
    for (int pass = 0; pass < passes; ++pass) {
        int const h = width / 2 + pass * 2 * width;
        int const left = rect.left + h, top = rect.top + h, right = rect.right - h, bottom = rect.bottom - h;
        SelectObject(dc, lightPen.get());
        MoveToEx(dc, left, bottom, nullptr);
        LineTo(dc, left, top);
        LineTo(dc, right, top);
        SelectObject(dc, darkHandle);
        LineTo(dc, right, bottom);
        LineTo(dc, left, bottom);
    }
}

void HtmlDrawHelper::drawLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF color, int borderStyle,
                              int width) const
{
    if (borderStyle == kHtmlBorderNone || width < 1) return;
    Pen pen(CreatePen(penStyle(borderStyle), width, color));
    if (!pen) return;
    Selection selectPen(dc, pen.get());
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    if (borderStyle == kHtmlBorderDouble) {
        int const dy = x1 != x2 ? width : 0;  // down when the line is not vertical
        int const dx = y1 != y2 ? width : 0;  // right when it is not horizontal
        MoveToEx(dc, x1 + dx, y1 + dy, nullptr);
        LineTo(dc, x2 + dx, y2 + dy);
    }
}

void HtmlDrawHelper::tile(HDC dc, int x, int y, int width, int height, HDC source, int tileWidth,
                          int tileHeight) const
{
    if (tileWidth <= 0 || tileHeight <= 0 || width <= 0 || height <= 0) return;
    RECT clip{};
    if (GetClipBox(dc, &clip) == ERROR) return;
    long long const right = static_cast<long long>(x) + width;
    long long const bottom = static_cast<long long>(y) + height;
    long long const visibleLeft = std::max<long long>(x, clip.left);
    long long const visibleTop = std::max<long long>(y, clip.top);
    long long const visibleRight = std::min<long long>(right, clip.right);
    long long const visibleBottom = std::min<long long>(bottom, clip.bottom);
    if (visibleLeft >= visibleRight || visibleTop >= visibleBottom) return;
    // Start at the first tile that reaches into the visible part, keeping the tiles' grid.
    long long const firstX = x + (visibleLeft - x) / tileWidth * tileWidth;
    long long const firstY = y + (visibleTop - y) / tileHeight * tileHeight;
    for (long long ty = firstY; ty < visibleBottom; ty += tileHeight) {
        int const th = static_cast<int>(std::min<long long>(tileHeight, bottom - ty));
        for (long long tx = firstX; tx < visibleRight; tx += tileWidth) {
            int const tw = static_cast<int>(std::min<long long>(tileWidth, right - tx));
            BitBlt(dc, static_cast<int>(tx), static_cast<int>(ty), tw, th, source, 0, 0, SRCCOPY);
        }
    }
}
