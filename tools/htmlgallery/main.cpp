// htmlgallery: draws every sample tooltip beside its source text onto one page and writes the
// page as a PNG (the first argument, "htmlgallery.png" by default). Text uses DejaVu faces so
// the page looks the same under Wine as in the golden pictures.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "htmlpng.h"
#include "htmlrenderer.h"

namespace {

wchar_t const kSheet[] =
    L"body {font-size:13px; color:black; font-family:\"DejaVu Sans\"}\r\n"
    L"h1 {font-size:18px; font-family:\"DejaVu Sans\"; font-weight:bold}\r\n"
    L"h2 {font-size:16px; color:#ff9900; font-family:\"DejaVu Sans\"; font-weight:bold}\r\n"
    L"code {font-family:\"DejaVu Sans Mono\"; color:#990000}\r\n"
    L"pre {font-family:\"DejaVu Sans Mono\"; background-color:#fbedbb}\r\n"
    L".note {color:green; font-style:italic}\r\n"
    L"a:link {text-decoration:underline; color:blue}\r\n"
    L"hr {size:1px; color:gray}\r\n";

// A 24 × 24 picture of our own: a red disc on magenta (the mask colour) for the image samples.
class SampleBitmap {
public:
    SampleBitmap()
    {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = 24;
        info.bmiHeader.biHeight = -24;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        mBitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        auto* pixels = static_cast<DWORD*>(bits);
        for (int y = 0; y < 24; ++y) {
            for (int x = 0; x < 24; ++x) {
                int dx = x - 12, dy = y - 12;
                bool inside = dx * dx + dy * dy < 100;
                pixels[y * 24 + x] = inside ? (0xD02020 + static_cast<DWORD>(y * 4)) : 0xFF00FF;
            }
        }
    }
    ~SampleBitmap() { DeleteObject(mBitmap); }
    SampleBitmap(SampleBitmap const&) = delete;
    SampleBitmap& operator=(SampleBitmap const&) = delete;
    std::wstring handle() const
    {
        return std::to_wstring(static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(mBitmap)));
    }

private:
    HBITMAP mBitmap = nullptr;
};

std::vector<std::wstring> samples(SampleBitmap const& bitmap)
{
    std::wstring const image = L"handle=" + bitmap.handle();
    return {
        L"Plain <b>bold</b> <b><b>bolder</b></b> <i>italic</i> <u>under</u> <s>struck</s>",
        L"<font size=18px color=#cc3300>large red</font> <font style=o>overlined</font> <big>big</big> <small>small</small>",
        L"<font face=\"DejaVu Serif\" size=5>Serif 18</font> <font style=-b+iu>italic underlined</font>",
        L"<h1>Heading 1</h1>\n<h2>Heading 2</h2>\n<span class=note>a note</span> and <code>code()</code>",
        L"x<sub>2</sub> + y<sup>3</sup><br><pre>pre text</pre>",
        L"<left>left</left>\n<center>centred line</center>\n<right>right</right>",
        L"tab<t>stop<t=2>two stops\nline<br=2>after an empty line",
        L"<a href=\"http://example.org\">a link</a> and <a msg=1>a message link</a>",
        L"above<br><hr><br>half:<hr width=50% size=2 color=navy><br>below",
        L"<table border=1 bordercolorlight=white bordercolordark=gray cellpadding=3 bgcolor=#f0f0ff>"
        L"<tr><td colspan=2 bgeffect=hgradient bgcolor=#003399 bgendcolor=white><font color=white>Header</font></td></tr>"
        L"<tr><td>one</td><td rowspan=2 valign=middle bgcolor=#ffeecc>tall</td></tr>"
        L"<tr><td border=1 borderstyle=dotted>two</td></tr></table>",
        L"<table cellspacing=2><tr>"
        L"<td bgeffect=hgradient bgcolor=red bgendcolor=yellow>1</td>"
        L"<td bgeffect=vgradient bgcolor=red bgendcolor=yellow>2</td>"
        L"<td bgeffect=hcgradient bgcolor=red bgendcolor=yellow>3</td>"
        L"<td bgeffect=vcgradient bgcolor=red bgendcolor=yellow>4</td>"
        L"<td bgeffect=3hgradient bgcolor=red bgmidcolor=white bgendcolor=blue>5</td>"
        L"<td bgeffect=3vgradient bgcolor=red bgmidcolor=white bgendcolor=blue>6</td></tr></table>",
        L"<table width=100% align=center border=2 borderstyle=double><tr><td align=center>width=100%</td></tr></table>",
        L"before<table border=1><tr><td>outer<table border=1 bgcolor=#ddffdd><tr><td>in</td><td>ner</td></tr></table></td>"
        L"<td valign=bottom>bottom</td></tr></table>after",
        L"<bmp " + image + L"> <bmp " + image + L" mask=#ff00ff> <bmp " + image +
            L" mask=#ff00ff style=g> <bmp " + image + L" mask=#ff00ff style=gd> <bmp " + image +
            L" mask=#ff00ff style=l> <bmp " + image + L" mask=#ff00ff style=s>",
        L"<bmp " + image + L" width=50% height=50% mask=#ff00ff> half, <bmp " + image +
            L" width=48 height=32 mask=#ff00ff> stretched",
        L"<ilst " + image + L" cx=12 cy=12 index=0><ilst " + image + L" cx=12 cy=12 index=3> grid cells 0 and 3",
    };
}

// Draws plain lines of source text in a monospaced face; returns the size they took.
SIZE drawSource(HDC dc, std::wstring const& source, int x, int y, int wrap, bool draw)
{
    LOGFONTW logFont{};
    logFont.lfHeight = 12;
    logFont.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(logFont.lfFaceName, L"DejaVu Sans Mono", LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&logFont);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(40, 40, 40));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SIZE total{0, 0};
    std::wstring shown = source;
    for (auto& c : shown) {
        if (c == L'\n') c = L'\x21B5';  // show line feeds as a return arrow
    }
    for (std::size_t start = 0; start < shown.size(); start += static_cast<std::size_t>(wrap)) {
        std::wstring line = shown.substr(start, static_cast<std::size_t>(wrap));
        SIZE extent{};
        GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &extent);
        if (draw) TextOutW(dc, x, y + total.cy, line.c_str(), static_cast<int>(line.size()));
        total.cx = std::max(total.cx, extent.cx);
        total.cy += metrics.tmHeight;
    }
    SelectObject(dc, old);
    DeleteObject(font);
    return total;
}

void frame(HDC dc, RECT rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &rect, brush);
    DeleteObject(brush);
}

void fill(HDC dc, RECT rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    std::wstring const outputWide = argc > 1 ? argv[1] : L"htmlgallery.png";
    std::string output(outputWide.begin(), outputWide.end());

    SampleBitmap bitmap;
    std::vector<std::wstring> const texts = samples(bitmap);
    HtmlRenderer renderer;
    renderer.setResourceModule(GetModuleHandleW(nullptr));
    renderer.setStyleSheet(kSheet);

    int const margin = 12, gap = 16, wrap = 64;
    HDC probe = CreateCompatibleDC(nullptr);
    std::vector<SIZE> sources, tips;
    int sourceWidth = 0, tipWidth = 0, height = margin;
    for (auto const& text : texts) {
        sources.push_back(drawSource(probe, text, 0, 0, wrap, false));
        tips.push_back(renderer.measure(probe, text.c_str()));
        sourceWidth = std::max(sourceWidth, static_cast<int>(sources.back().cx));
        tipWidth = std::max(tipWidth, static_cast<int>(tips.back().cx) + 2);
        height += std::max(sources.back().cy, tips.back().cy + 2) + gap;
    }
    DeleteDC(probe);
    int const width = margin + sourceWidth + gap + tipWidth + margin;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP page = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!page) {
        std::fprintf(stderr, "htmlgallery: cannot make a %d x %d page\n", width, height);
        return 1;
    }
    HGDIOBJ oldPage = SelectObject(dc, page);
    fill(dc, RECT{0, 0, width, height}, RGB(255, 255, 255));

    int y = margin;
    int const tipLeft = margin + sourceWidth + gap;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        drawSource(dc, texts[i], margin, y, wrap, true);
        RECT tip{tipLeft, y, tipLeft + tips[i].cx + 2, y + tips[i].cy + 2};
        fill(dc, tip, RGB(255, 255, 225));
        frame(dc, tip, RGB(118, 118, 118));
        renderer.draw(dc, texts[i].c_str(), tip.left + 1, tip.top + 1, tip.right - 1, tip.bottom - 1);
        y += std::max(sources[i].cy, tips[i].cy + 2) + gap;
    }
    GdiFlush();

    HtmlPicture picture;
    picture.width = width;
    picture.height = height;
    auto const* pixels = static_cast<std::uint32_t const*>(bits);
    picture.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (auto& p : picture.pixels) p &= 0xFFFFFF;
    SelectObject(dc, oldPage);
    DeleteObject(page);
    DeleteDC(dc);

    if (!htmlWritePng(output, picture)) {
        std::fprintf(stderr, "htmlgallery: cannot write %s\n", output.c_str());
        return 1;
    }
    std::printf("htmlgallery: %zu samples, %d x %d, written to %s\n", texts.size(), width, height, output.c_str());
    return 0;
}
