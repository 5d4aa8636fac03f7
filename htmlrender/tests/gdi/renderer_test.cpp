// HtmlRenderer and HtmlDrawHelper on real GDI (run under Wine): sizes against GDI's own
// extents, sampled pixels of fills, images, borders and lines, resources, and GDI balance.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "htmlgdi_test_support.h"
#include "htmlrenderer.h"

namespace {

class Renderer : public GdiTest {
protected:
    void SetUp() override
    {
        GdiTest::SetUp();
        renderer.setResourceModule(GetModuleHandleW(nullptr));
        renderer.setStyleSheet(kTestSheet);
    }

    // Measures text, draws it into a canvas of the measured size filled with background.
    std::unique_ptr<Canvas> render(std::wstring const& text, COLORREF background = RGB(255, 255, 255))
    {
        Canvas probe(1, 1);
        SIZE size = renderer.measure(probe.dc(), text.c_str());
        auto canvas = std::make_unique<Canvas>(size.cx, size.cy, background);
        renderer.draw(canvas->dc(), text.c_str(), 0, 0, size.cx, size.cy);
        return canvas;
    }

    SIZE measure(std::wstring const& text)
    {
        Canvas probe(1, 1);
        return renderer.measure(probe.dc(), text.c_str());
    }

    HtmlRenderer renderer;
};

TEST_F(Renderer, SizesFollowGdiExtents)
{
    SIZE plain = gdiExtent(L"DejaVu Sans", 13, 400, L"Hello world");
    SIZE measured = measure(L"Hello world");
    EXPECT_EQ(measured.cx, plain.cx + 2);
    EXPECT_EQ(measured.cy, plain.cy + 2);

    SIZE a = gdiExtent(L"DejaVu Sans", 13, 400, L"a");
    SIZE b = gdiExtent(L"DejaVu Sans", 13, 800, L"b");
    EXPECT_EQ(measure(L"a<b>b</b>").cx, a.cx + b.cx + 2);

    SIZE first = gdiExtent(L"DejaVu Sans", 13, 400, L"first line");
    SIZE second = gdiExtent(L"DejaVu Sans", 13, 400, L"2nd");
    SIZE both = measure(L"first line<br>2nd");
    EXPECT_EQ(both.cx, first.cx + 2);
    EXPECT_EQ(both.cy, first.cy + second.cy + 2);
    EXPECT_EQ(measure(L"").cx, 2);
}

TEST_F(Renderer, EmptyAndNullTextsMeasureTwoByTwo)
{
    SIZE empty = measure(L"");
    EXPECT_EQ(empty.cx, 2);
    EXPECT_EQ(empty.cy, 2);
    Canvas probe(1, 1);
    SIZE null = renderer.measure(probe.dc(), nullptr);
    EXPECT_EQ(null.cx, 2);
}

TEST_F(Renderer, DeviceContextStateIsRestored)
{
    Canvas canvas(50, 20);
    HGDIOBJ font = GetCurrentObject(canvas.dc(), OBJ_FONT);
    SetBkMode(canvas.dc(), OPAQUE);
    SetTextColor(canvas.dc(), RGB(1, 2, 3));
    renderer.draw(canvas.dc(), L"<b>x</b><font bkgnd=red color=blue>y", 0, 0, 50, 20);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), font);
    EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(1, 2, 3));
}

TEST_F(Renderer, RedCellIsFilledRed)
{
    auto canvas = render(L"<table><tr><td bgcolor=#ff0000>cell</td></tr></table>");
    EXPECT_EQ(canvas->pixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas->pixel(canvas->width() - 1, 1), RGB(255, 255, 255));  // outside the table
}

TEST_F(Renderer, GradientBand63OfBlackToWhiteIs251)
{
    Canvas canvas(64, 4);
    RECT rect{0, 0, 64, 4};
    renderer.drawHelper().fillGradient(canvas.dc(), rect, RGB(0, 0, 0), RGB(255, 255, 255), true);
    EXPECT_EQ(canvas.pixel(0, 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas.pixel(32, 1), RGB(127, 127, 127));
    EXPECT_EQ(canvas.pixel(63, 1), RGB(251, 251, 251));

    Canvas narrow(10, 2, RGB(9, 9, 9));
    RECT small{0, 0, 10, 2};
    renderer.drawHelper().fillGradient(narrow.dc(), small, RGB(0, 0, 0), RGB(255, 255, 255), true);
    for (int x = 0; x < 10; ++x) EXPECT_NE(narrow.pixel(x, 0), RGB(9, 9, 9)) << x;  // every pixel in a band

    auto cell = render(L"<table><tr><td bgeffect=hgradient bgcolor=black bgendcolor=white>gradient cell</td></tr></table>");
    EXPECT_LT(GetRValue(cell->pixel(1, 1)), 16);
    EXPECT_GT(GetRValue(cell->pixel(cell->width() - 4, 1)), 230);
}

TEST_F(Renderer, MaskColourLetsTheBackgroundThrough)
{
    COLORREF const green = RGB(0, 255, 0);
    auto plain = render(L"<bmp idres=101>", green);
    EXPECT_EQ(plain->pixel(8, 2), RGB(255, 0, 0));
    EXPECT_EQ(plain->pixel(8, 12), RGB(255, 0, 255));
    auto masked = render(L"<bmp idres=101 mask=#ff00ff>", green);
    EXPECT_EQ(masked->pixel(8, 2), RGB(255, 0, 0));
    EXPECT_EQ(masked->pixel(8, 12), green);
    auto redMasked = render(L"<bmp idres=101 mask=#ff0000>", green);  // COLORREF order: red
    EXPECT_EQ(redMasked->pixel(8, 2), green);
    EXPECT_EQ(redMasked->pixel(8, 12), RGB(255, 0, 255));
}

TEST_F(Renderer, ColourEffects)
{
    struct Case {
        wchar_t const* text;
        COLORREF top;
    } const cases[] = {
        {L"<bmp idres=101 style=g>", RGB(76, 76, 76)},
        {L"<bmp idres=101 style=gd>", RGB(57, 57, 57)},   // grey at 75 %
        {L"<bmp idres=101 style=d>", RGB(191, 0, 0)},
        {L"<bmp idres=101 style=l>", RGB(255, 0, 0)},
    };
    for (auto const& c : cases) {
        auto canvas = render(c.text);
        EXPECT_EQ(canvas->pixel(8, 2), c.top);
    }
}

TEST_F(Renderer, RaisedBorder)
{
    Canvas canvas(40, 40, RGB(0, 0, 0));
    RECT rect{10, 10, 30, 30};
    renderer.drawHelper().drawBorder(canvas.dc(), rect, RGB(255, 255, 255), RGB(128, 128, 128), 1, 1);
    EXPECT_EQ(canvas.pixel(10, 20), RGB(255, 255, 255));  // left
    EXPECT_EQ(canvas.pixel(20, 10), RGB(255, 255, 255));  // top
    EXPECT_EQ(canvas.pixel(30, 20), RGB(128, 128, 128));  // right
    EXPECT_EQ(canvas.pixel(20, 30), RGB(128, 128, 128));  // bottom
    EXPECT_EQ(canvas.pixel(20, 20), RGB(0, 0, 0));

    Canvas none(10, 10, RGB(0, 0, 0));
    renderer.drawHelper().drawLine(none.dc(), 0, 5, 10, 5, RGB(255, 255, 255), 1, 0);  // width 0: nothing
    renderer.drawHelper().drawBorder(none.dc(), RECT{0, 0, 9, 9}, RGB(255, 255, 255), RGB(255, 255, 255), 0, 3);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(none.pixel(x, 5), RGB(0, 0, 0));
}

int darkPixelsInRow(Canvas const& canvas, int y, int from, int to)
{
    int dark = 0;
    for (int x = from; x < to; ++x) {
        if (GetRValue(canvas.pixel(x, y)) < 64) ++dark;
    }
    return dark;
}

TEST_F(Renderer, OverlineRunsAlongTheLineTop)
{
    SIZE extent = gdiExtent(L"DejaVu Sans", 13, 400, L"xxxx");
    auto over = render(L"<font style=o>xxxx</font>");
    EXPECT_EQ(darkPixelsInRow(*over, 0, 0, extent.cx), extent.cx);
    auto plain = render(L"xxxx");
    EXPECT_LT(darkPixelsInRow(*plain, 0, 0, extent.cx), extent.cx / 2);
}

TEST_F(Renderer, RuleOfSizeTwoIsDrawnAcross)
{
    auto canvas = render(L"some text above<br><hr size=2 color=red>");
    int redRows = 0, firstRed = -1;
    for (int y = 0; y < canvas->height(); ++y) {
        if (canvas->pixel(canvas->width() / 2, y) == RGB(255, 0, 0)) {
            if (firstRed < 0) firstRed = y;
            ++redRows;
        }
    }
    EXPECT_EQ(redRows, 2);
    SIZE line = gdiExtent(L"DejaVu Sans", 13, 400, L"some text above");
    // The rule's line is 2 + 8 high; the pen runs through its middle.
    EXPECT_NEAR(firstRed, line.cy + 5, 1);
    EXPECT_EQ(canvas->pixel(2, firstRed), RGB(255, 0, 0));
}

TEST_F(Renderer, SoftShadowFallsBelowRight)
{
    SIZE size = measure(L"<bmp idres=101 style=s>");
    EXPECT_EQ(size.cx, 16 + 4 + 2);
    EXPECT_EQ(size.cy, 16 + 4 + 2);
    auto canvas = render(L"<bmp idres=101 style=s>");
    EXPECT_EQ(canvas->pixel(2, 2), RGB(255, 0, 0));          // the image at its place
    COLORREF shadow = canvas->pixel(16, 10);                 // right of the image
    EXPECT_EQ(GetRValue(shadow), GetGValue(shadow));
    EXPECT_LT(GetRValue(shadow), 230);
    EXPECT_GT(GetRValue(shadow), 100);
    EXPECT_LT(GetRValue(canvas->pixel(10, 17)), 230);        // below it
    EXPECT_EQ(canvas->pixel(1, 18), RGB(255, 255, 255));     // not below-left
    EXPECT_EQ(canvas->pixel(18, 1), RGB(255, 255, 255));     // nor above-right
}

TEST_F(Renderer, ImagesSmallerThanTheShadowDepthKeepTheirShape)
{
    // A 4 × 4 image is smaller than the 7-pixel depth: its shadow shape is not shrunk away.
    HDC screen = GetDC(nullptr);
    HBITMAP tiny = CreateCompatibleBitmap(screen, 4, 4);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, tiny);
    PatBlt(dc, 0, 0, 4, 4, BLACKNESS);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    wchar_t text[100];
    std::swprintf(text, 100, L"<bmp handle=%llu style=s>",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(tiny)));
    auto canvas = render(text);
    EXPECT_EQ(canvas->width(), 4 + 4 + 2);
    EXPECT_EQ(canvas->pixel(1, 1), RGB(0, 0, 0));
    EXPECT_LT(GetRValue(canvas->pixel(6, 6)), 255);  // the shadow below-right of the image
    DeleteObject(tiny);
}

TEST_F(Renderer, HandleOfTheTestsOwnBitmapDrawsAtHalfSize)
{
    Canvas source(16, 16, RGB(0, 0, 255));
    HBITMAP bitmap = static_cast<HBITMAP>(GetCurrentObject(source.dc(), OBJ_BITMAP));
    wchar_t text[100];
    std::swprintf(text, 100, L"<bmp handle=%llu width=50%% height=50%%>",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(bitmap)));
    // A bitmap selected into a DC cannot be selected into another: copy it out first.
    HDC screen = GetDC(nullptr);
    HBITMAP copy = CreateCompatibleBitmap(screen, 16, 16);
    HDC copyDC = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(copyDC, copy);
    BitBlt(copyDC, 0, 0, 16, 16, source.dc(), 0, 0, SRCCOPY);
    SelectObject(copyDC, old);
    DeleteDC(copyDC);
    ReleaseDC(nullptr, screen);
    std::swprintf(text, 100, L"<bmp handle=%llu width=50%% height=50%%>",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(copy)));

    SIZE size = measure(text);
    EXPECT_EQ(size.cx, 8 + 2);
    EXPECT_EQ(size.cy, 8 + 2);
    auto canvas = render(text);
    EXPECT_EQ(canvas->pixel(7, 7), RGB(0, 0, 255));
    EXPECT_EQ(canvas->pixel(8, 8), RGB(255, 255, 255));
    EXPECT_NE(GetObjectType(copy), 0u) << "a handle from the text is never freed";
    DeleteObject(copy);

    EXPECT_EQ(measure(L"<bmp handle=12345>").cx, 2);  // not a bitmap: no image
}

TEST_F(Renderer, ResourceStringsAndParts)
{
    EXPECT_EQ(renderer.loadString(100), L"Open\nOpen a file");
    EXPECT_EQ(renderer.loadStringPart(100, 0), L"Open");
    EXPECT_EQ(renderer.loadStringPart(100, 1), L"Open a file");
    EXPECT_EQ(renderer.loadStringPart(100, 2), L"");
    EXPECT_EQ(renderer.loadString(0), L"");
    EXPECT_EQ(renderer.loadString(4000), L"");
    SIZE tip = gdiExtent(L"DejaVu Sans", 13, 400, L"Tip text");
    EXPECT_EQ(measure(L"<string idres=101>").cx, tip.cx + 2);
}

TEST_F(Renderer, IconOfOurOwnResources)
{
    COLORREF const green = RGB(0, 255, 0);
    SIZE size = measure(L"<icon idres=201 cx=16 cy=16>");
    EXPECT_EQ(size.cx, 16 + 2);
    auto canvas = render(L"<icon idres=201 cx=16 cy=16>", green);
    EXPECT_EQ(canvas->pixel(8, 8), RGB(0, 0, 255));
    EXPECT_EQ(canvas->pixel(1, 1), green);
}

TEST_F(Renderer, ImageGridCellsComeFromTheBitmap)
{
    // Cells of 16 × 8 over the 16 × 16 bitmap: cell 1 is the magenta half.
    auto canvas = render(L"<ilst idres=101 cx=16 cy=8 index=1>");
    EXPECT_EQ(canvas->width(), 16 + 2);
    EXPECT_EQ(canvas->pixel(4, 4), RGB(255, 0, 255));
    EXPECT_EQ(measure(L"<ilst idres=101 index=1>").cx, 2);  // no cx: no image
}

TEST_F(Renderer, TiledBackgroundStopsAtTheClipBox)
{
    // A 30000-pixel table over a 16 × 16 tile: only the visible part is tiled.
    std::wstring text = L"<table background=idres:101 width=30000><tr><td>x</td></tr></table>";
    Canvas canvas(40, 30);
    renderer.draw(canvas.dc(), text.c_str(), 0, 0, 40, 30);
    EXPECT_EQ(canvas.pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(canvas.pixel(39, 10), RGB(255, 0, 255));
}

TEST_F(Renderer, DrawAfterTheTextChangedMeasuresFirst)
{
    Canvas canvas(200, 40);
    SIZE measured = renderer.measure(canvas.dc(), L"<center>a</center>");
    (void)measured;
    renderer.draw(canvas.dc(), L"<right>wide text here</right>", 0, 0, 200, 40);
    SIZE wide = gdiExtent(L"DejaVu Sans", 13, 400, L"wide text here");
    EXPECT_LT(darkPixelsInRow(canvas, 7, 0, 199 - wide.cx - 1), 1);
    EXPECT_GT(darkPixelsInRow(canvas, 7, 199 - wide.cx, 199), 0);
}

}  // namespace
