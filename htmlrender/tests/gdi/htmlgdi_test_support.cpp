// The GDI tests' canvas and font helpers.
#include "htmlgdi_test_support.h"

wchar_t const kTestSheet[] =
    L"body {font-size:13px; color:black; font-family:\"DejaVu Sans\"}\r\n"
    L"h1 {font-size:18px; font-family:\"DejaVu Sans\"; font-weight:bold}\r\n"
    L"code {font-family:\"DejaVu Sans Mono\"; color:#990000}\r\n"
    L".note {color:green; font-style:italic}\r\n"
    L"a:link {text-decoration:underline; color:blue}\r\n";

Canvas::Canvas(int width, int height, COLORREF fill) : mWidth(width), mHeight(height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    mDC = CreateCompatibleDC(nullptr);
    mBitmap = CreateDIBSection(mDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    mBits = static_cast<std::uint32_t*>(bits);
    mOld = SelectObject(mDC, mBitmap);
    HBRUSH brush = CreateSolidBrush(fill);
    RECT all{0, 0, width, height};
    FillRect(mDC, &all, brush);
    DeleteObject(brush);
}

Canvas::~Canvas()
{
    SelectObject(mDC, mOld);
    DeleteObject(mBitmap);
    DeleteDC(mDC);
}

COLORREF Canvas::pixel(int x, int y) const
{
    GdiFlush();
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return CLR_INVALID;
    std::uint32_t p = mBits[static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x)];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

HtmlPicture Canvas::picture() const
{
    GdiFlush();
    HtmlPicture picture;
    picture.width = mWidth;
    picture.height = mHeight;
    picture.pixels.assign(mBits, mBits + static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight));
    for (auto& p : picture.pixels) p &= 0xFFFFFF;
    return picture;
}

SIZE gdiExtent(wchar_t const* face, int height, int weight, std::wstring const& text)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = weight;
    logFont.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(logFont.lfFaceName, face, LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&logFont);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    return size;
}
