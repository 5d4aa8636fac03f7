#include "support/skincapture.h"

#include "win/skindraw.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Lets the window's queued paints run, so the capture shows what the window shows.
void Settle(HWND window)
{
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    GdiFlush();
}

// The pixels of `source` from (x, y) on, through a top-down 32-bit DIB section.
HtmlPicture ReadPixels(HDC source, int x, int y, int width, int height)
{
    HtmlPicture picture;
    if (width <= 0 || height <= 0) return picture;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    HDC const mem = CreateCompatibleDC(source);
    void* bits = nullptr;
    HBITMAP const bitmap = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ const old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, width, height, source, x, y, SRCCOPY);
    GdiFlush();
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    auto const* words = static_cast<std::uint32_t const*>(bits);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = words ? words[i] & 0xFFFFFF : 0;
    SelectObject(mem, old);
    if (bitmap) DeleteObject(bitmap);
    DeleteDC(mem);
    return picture;
}

}  // namespace

HtmlPicture SkinCaptureWindow(HWND window)
{
    Settle(window);
    return SkinReadWindow(window);
}

HtmlPicture SkinReadWindow(HWND window)
{
    RECT wr;
    if (!GetWindowRect(window, &wr)) return HtmlPicture{};
    int const width = wr.right - wr.left, height = wr.bottom - wr.top;
    HDC const windowDC = GetWindowDC(window);
    HtmlPicture picture = ReadPixels(windowDC, 0, 0, width, height);
    ReleaseDC(window, windowDC);
    if (picture.pixels.empty()) return picture;

    HRGN const region = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(window, region) != ERROR) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (!PtInRegion(region, x, y))
                    picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
                        kSkinOutside;
    }
    DeleteObject(region);
    return picture;
}

HtmlPicture SkinReadClient(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    HDC const dc = GetDC(window);
    HtmlPicture picture = ReadPixels(dc, 0, 0, client.right, client.bottom);
    ReleaseDC(window, dc);
    return picture;
}

HtmlPicture SkinReadScreen(RECT const& rect)
{
    HDC const screen = GetDC(nullptr);
    HtmlPicture picture = ReadPixels(screen, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    ReleaseDC(nullptr, screen);
    return picture;
}

COLORREF SkinImagePixel(SkinDataManager const* skin, SkinImageRef const& ref)
{
    HDC const screen = GetDC(nullptr);
    COLORREF colour = CLR_INVALID;
    {
        SkinMemDC mem(screen, 1, 1);
        if (mem.Get()) {
            DrawSkinImage(skin, mem.Get(), RECT{0, 0, 1, 1}, ref, RGB(0, 0, 0), true, false);
            colour = GetPixel(mem.Get(), 0, 0);
        }
    }
    ReleaseDC(nullptr, screen);
    return colour;
}

::testing::AssertionResult SkinMatchesGolden(HtmlPicture const& actual, std::string const& dir, std::string const& name,
                                             int tolerance, int allowed)
{
    // The golden folder is a path of the build machine; Wine sees it under drive Z:.
    return HtmlMatchesGolden(actual, "Z:" + dir + "/" + name + ".png", name, HtmlGoldenRule{tolerance, allowed, kSkinOutside});
}
