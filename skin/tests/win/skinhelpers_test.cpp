// The drawing helpers under Wine: transparent blits and the transparent draw forms, shadow text,
// the window icon, regions, window and rectangle helpers, files and the month calendar's title
// buttons. Every case must free every GDI object it made (counted by the toolkit's wrappers).
#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skinblit.h"
#include "win/skincalendar.h"
#include "win/skindraw.h"
#include "win/skinfiles.h"
#include "win/skingdi.h"
#include "win/skinregion.h"
#include "win/skinsurface.h"
#include "win/skinwindow.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Checks that a case leaves as many toolkit GDI objects alive as it found.
class SkinHelpers : public ::testing::Test {
protected:
    void SetUp() override { mLive = SkinGdiLiveObjects(); }
    void TearDown() override { EXPECT_EQ(SkinGdiLiveObjects(), mLive) << "GDI objects leaked"; }

private:
    long mLive = 0;
};

// A 16 x 16 icon of one colour.
HICON SolidIcon(COLORREF colour)
{
    DibImage img = Image(16, 16, [colour](int, int) { return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour); });
    HBITMAP colourBits = img.MakeBitmap(nullptr);
    HBITMAP mask = CreateBitmap(16, 16, 1, 1, nullptr);  // all zero: every pixel opaque
    ICONINFO info{TRUE, 0, 0, mask, colourBits};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(colourBits);
    DeleteObject(mask);
    return icon;
}

// A plain top-level window of a class registered once per name.
HWND MakeWindow(wchar_t const* className, HICON classSmallIcon, DWORD style, DWORD exStyle)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    wc.hIconSm = classSmallIcon;
    RegisterClassExW(&wc);
    return CreateWindowExW(exStyle, className, L"test", style, 100, 100, 200, 120, nullptr, nullptr, wc.hInstance, nullptr);
}

std::vector<std::uint8_t> FileBytes(std::wstring const& path)
{
    std::vector<std::uint8_t> out;
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f) return out;
    int c;
    while ((c = std::fgetc(f)) != EOF) out.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
    return out;
}

}  // namespace

TEST_F(SkinHelpers, TransparentBlitsLeaveTheKeyColourOut)
{
    // Left half magenta (the key), right half blue.
    DibImage img = Image(4, 4, [](int x, int) { return x < 2 ? 0xFF00FFu : 0x0000FFu; });
    skingdi::Bitmap source(img.MakeBitmap(nullptr));
    ASSERT_TRUE(source);
    Surface s(8, 8, RGB(0, 255, 0));
    // Colours the caller left selected must not change the result.
    SetTextColor(s.dc, RGB(255, 0, 0));
    SetBkColor(s.dc, RGB(0, 0, 255));
    ASSERT_TRUE(SkinTransparentBlt(s.dc, 0, 0, 4, 4, source.Get(), 0, 0, kMagenta));
    EXPECT_EQ(s.At(0, 0), 0x00FF00u);
    EXPECT_EQ(s.At(3, 3), 0x0000FFu);
    EXPECT_EQ(GetTextColor(s.dc), RGB(255, 0, 0));
    EXPECT_EQ(GetBkColor(s.dc), RGB(0, 0, 255));

    Surface t(8, 8, RGB(0, 255, 0));
    ASSERT_TRUE(SkinStretchTransparentBlt(t.dc, 0, 0, 8, 8, source.Get(), 0, 0, 4, 4, kMagenta));
    EXPECT_EQ(t.At(3, 7), 0x00FF00u);
    EXPECT_EQ(t.At(4, 0), 0x0000FFu);
    EXPECT_FALSE(SkinTransparentBlt(t.dc, 0, 0, 0, 4, source.Get(), 0, 0, kMagenta));

    Surface u(8, 8, RGB(0, 255, 0));
    ASSERT_TRUE(SkinDrawTransparentBitmap(u.dc, source.Get(), RECT{0, 0, 8, 8}, kMagenta));
    EXPECT_EQ(u.At(1, 1), 0x00FF00u);
    EXPECT_EQ(u.At(6, 6), 0x0000FFu);

    // The image's top-left part, as large as fits: 3 x 2 of the 4 x 4 image.
    Surface v(8, 8, RGB(0, 255, 0));
    ASSERT_TRUE(SkinDrawImagePart(v.dc, img, RECT{4, 4, 7, 6}, kMagenta));
    EXPECT_EQ(v.At(4, 4), 0x00FF00u);
    EXPECT_EQ(v.At(6, 5), 0x0000FFu);
    EXPECT_EQ(v.At(6, 6), 0x00FF00u);  // below the part
}

TEST_F(SkinHelpers, TransparentDrawFormsShowWhatLiesUnder)
{
    // A 6 x 6 frame: blue border of 2, magenta centre.
    DibImage img = Image(6, 6, [](int x, int y) { return x >= 2 && x < 4 && y >= 2 && y < 4 ? 0xFF00FFu : 0x0000AAu; });
    auto skin = SkinWith(img);
    {
        Surface s(6, 6, RGB(0, 255, 0));
        DrawSkinImageTransparent(skin.get(), s.dc, RECT{0, 0, 6, 6}, Ref(SkinRect{0, 0, 6, 6}, 0), kMagenta, false);
        EXPECT_EQ(s.At(0, 0), 0x0000AAu);
        EXPECT_EQ(s.At(3, 3), 0x00FF00u);  // the key pixels show the surface
    }
    {
        // A missing image draws nothing at all (the fill colour is the key).
        Surface s(6, 6, RGB(0, 255, 0));
        DrawSkinImageTransparent(skin.get(), s.dc, RECT{0, 0, 6, 6}, Ref(SkinRect{}, 0), kMagenta, false);
        EXPECT_EQ(s.At(2, 2), 0x00FF00u);
    }
    SkinFramedImageRef framed;
    framed.image = Ref(SkinRect{0, 0, 6, 6}, 0);
    framed.margins = SkinRect{2, 2, 2, 2};
    {
        Surface s(12, 12, RGB(0, 255, 0));
        DrawFramedImageTransparent(skin.get(), s.dc, RECT{0, 0, 12, 12}, framed, kMagenta, false);
        EXPECT_EQ(s.At(1, 1), 0x0000AAu);
        EXPECT_EQ(s.At(6, 6), 0x00FF00u);  // the tiled magenta centre is transparent
    }
    {
        // Border only: the centre is never drawn, whatever the mode.
        DibImage solid = Image(6, 6, [](int, int) { return 0x0000AAu; });
        auto solidSkin = SkinWith(solid);
        Surface s(12, 12, RGB(0, 255, 0));
        DrawFramedBorder(solidSkin.get(), s.dc, RECT{0, 0, 12, 12}, framed, 0, false);
        EXPECT_EQ(s.At(1, 1), 0x0000AAu);
        EXPECT_EQ(s.At(11, 6), 0x0000AAu);
        EXPECT_EQ(s.At(6, 6), 0x00FF00u);
        // Margins given apart from the reference: 1 pixel of border, so (1, 1) is centre.
        Surface t(12, 12, RGB(0, 255, 0));
        DrawFramedImage(solidSkin.get(), t.dc, RECT{0, 0, 12, 12}, framed.image, SkinRect{1, 1, 1, 1}, 0, false, false);
        EXPECT_EQ(t.At(6, 6), 0x0000AAu);
    }
}

TEST_F(SkinHelpers, ShadowTextDrawsTheShadowFirstAndRestoresTheContext)
{
    Surface s(120, 40, RGB(255, 255, 255));
    HFONT font = CreateFontW(-28, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, L"DejaVu Sans");
    HGDIOBJ oldFont = SelectObject(s.dc, font);
    SetTextColor(s.dc, RGB(1, 2, 3));
    SetBkMode(s.dc, OPAQUE);
    SkinTextStyle style;
    style.offset = 0x0303;  // 3 right, 3 down
    style.shadow = 1;
    style.color[2] = 255;        // blue text
    style.shadowColor[0] = 255;  // red shadow
    SkinDrawStyledText(s.dc, RECT{0, 0, 120, 40}, style, L"MW", -1, DT_LEFT | DT_TOP | DT_SINGLELINE);
    int red = 0, blue = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            std::uint32_t const c = s.At(x, y);
            red += c == 0xFF0000u;
            blue += c == 0x0000FFu;
        }
    EXPECT_GT(blue, 20);
    EXPECT_GT(red, 20);  // the shadow shows beside the text
    EXPECT_EQ(GetTextColor(s.dc), RGB(1, 2, 3));
    EXPECT_EQ(GetBkMode(s.dc), OPAQUE);

    Surface t(120, 40, RGB(255, 255, 255));
    SelectObject(t.dc, font);
    style.shadow = 0;
    SkinDrawStyledText(t.dc, RECT{0, 0, 120, 40}, style, L"MW", -1, DT_LEFT | DT_TOP | DT_SINGLELINE);
    red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) red += t.At(x, y) == 0xFF0000u;
    EXPECT_EQ(red, 0);
    SelectObject(t.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(s.dc, oldFont);
    DeleteObject(font);
}

TEST_F(SkinHelpers, WindowIconFromTheWindowThenItsClass)
{
    HICON red = SolidIcon(RGB(255, 0, 0));
    HICON blue = SolidIcon(RGB(0, 0, 255));
    HWND own = MakeWindow(L"SkinIconOwn", nullptr, WS_OVERLAPPEDWINDOW, 0);
    HWND byClass = MakeWindow(L"SkinIconClass", blue, WS_OVERLAPPEDWINDOW, 0);
    HWND none = MakeWindow(L"SkinIconNone", nullptr, WS_OVERLAPPEDWINDOW, 0);
    ASSERT_TRUE(own && byClass && none);
    SendMessageW(own, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(red));

    Surface s(40, 20, RGB(0, 255, 0));
    EXPECT_TRUE(SkinDrawWindowIcon(own, s.dc, POINT{0, 0}));
    EXPECT_TRUE(SkinDrawWindowIcon(byClass, s.dc, POINT{20, 0}));
    EXPECT_EQ(s.At(8, 8), 0xFF0000u);
    EXPECT_EQ(s.At(28, 8), 0x0000FFu);
    EXPECT_EQ(s.At(17, 8), 0x00FF00u);  // 16 x 16, nothing more
    // No icon anywhere (the test program's file holds none): nothing is drawn.
    Surface t(20, 20, RGB(0, 255, 0));
    EXPECT_FALSE(SkinDrawWindowIcon(none, t.dc, POINT{0, 0}));
    EXPECT_EQ(t.At(8, 8), 0x00FF00u);

    DestroyWindow(own);
    DestroyWindow(byClass);
    DestroyWindow(none);
    DestroyIcon(red);
    DestroyIcon(blue);
}

TEST_F(SkinHelpers, ScaledAndTiledRegions)
{
    skingdi::Region square(CreateRectRgn(0, 0, 2, 2));
    skingdi::Region scaled(SkinScaleRegion(square.Get(), 2.0f, 3.0f, 10, 10));
    ASSERT_TRUE(scaled);
    RECT box{};
    GetRgnBox(scaled.Get(), &box);
    EXPECT_EQ(box.left, 10);
    EXPECT_EQ(box.top, 10);
    EXPECT_EQ(box.right, 14);
    EXPECT_EQ(box.bottom, 16);
    EXPECT_EQ(SkinScaleRegion(nullptr, 1, 1, 0, 0), nullptr);

    skingdi::Region dot(CreateRectRgn(0, 0, 1, 1));
    skingdi::Region tiled(SkinTileRegion(dot.Get(), 2, 2, RECT{0, 0, 5, 5}));
    ASSERT_TRUE(tiled);
    EXPECT_TRUE(PtInRegion(tiled.Get(), 0, 0));
    EXPECT_TRUE(PtInRegion(tiled.Get(), 4, 2));
    EXPECT_FALSE(PtInRegion(tiled.Get(), 1, 1));
    EXPECT_FALSE(PtInRegion(tiled.Get(), 6, 6));
    // A tile larger than the rectangle is cut to it.
    skingdi::Region big(CreateRectRgn(0, 0, 10, 10));
    skingdi::Region cut(SkinTileRegion(big.Get(), 10, 10, RECT{2, 2, 5, 5}));
    ASSERT_TRUE(cut);
    GetRgnBox(cut.Get(), &box);
    EXPECT_EQ(box.right, 5);
    EXPECT_EQ(SkinTileRegion(dot.Get(), 0, 1, RECT{0, 0, 5, 5}), nullptr);  // a zero step would never end
    // Tiles every 3 pixels from a corner at (1, 1): 1, 4, 7, 10, 13 along both axes.
    skingdi::Region odd(SkinTileRegion(dot.Get(), 3, 3, RECT{1, 1, 14, 14}));
    ASSERT_TRUE(odd);
    for (int x : {1, 4, 7, 10, 13}) EXPECT_TRUE(PtInRegion(odd.Get(), x, 13)) << x;
    for (int x : {2, 3, 5, 12, 14, 16}) EXPECT_FALSE(PtInRegion(odd.Get(), x, 13)) << x;
    // A one-pixel tile over a large rectangle covers it (and does not take one combine per tile).
    skingdi::Region wide(SkinTileRegion(dot.Get(), 1, 1, RECT{0, 0, 3000, 2000}));
    ASSERT_TRUE(wide);
    GetRgnBox(wide.Get(), &box);
    EXPECT_EQ(box.right, 3000);
    EXPECT_EQ(box.bottom, 2000);
    EXPECT_TRUE(PtInRegion(wide.Get(), 2999, 1999));
    EXPECT_TRUE(PtInRegion(wide.Get(), 1234, 567));
}

TEST_F(SkinHelpers, PartRegionsCombineByMode)
{
    // Window 0..10 x 0..10, part region 5..15 x 0..10 inside the part rectangle 4..16 x 0..10.
    struct Case {
        std::uint32_t mode;
        bool at2, at7, at12, at4;
    } const table[] = {
        {0, false, true, false, false}, {1, true, false, false, true}, {2, true, true, true, true},
        {3, true, false, true, true},   {4, true, true, true, false},  {9, true, true, false, true},
    };
    for (Case const& c : table) {
        skingdi::Region window(CreateRectRgn(0, 0, 10, 10));
        skingdi::Region part(CreateRectRgn(5, 0, 15, 10));
        ASSERT_TRUE(SkinCombinePartRegion(window.Get(), part.Get(), RECT{4, 0, 16, 10}, c.mode));
        EXPECT_EQ(PtInRegion(window.Get(), 2, 5) != 0, c.at2) << c.mode;
        EXPECT_EQ(PtInRegion(window.Get(), 7, 5) != 0, c.at7) << c.mode;
        EXPECT_EQ(PtInRegion(window.Get(), 12, 5) != 0, c.at12) << c.mode;
        EXPECT_EQ(PtInRegion(window.Get(), 4, 5) != 0, c.at4) << c.mode;
    }
}

TEST_F(SkinHelpers, WindowRegionIsTheUnionOfThePartShapes)
{
    // One 4 x 4 image whose top-left pixel has the key colour.
    DibImage img = Image(4, 4, [](int x, int y) { return x == 0 && y == 0 ? 0xFF00FFu : 0x204060u; });
    auto skin = SkinWith(img);
    auto app = std::make_unique<SkinApplicationObject>();
    app->SetName("App");
    skin->AddObject(std::move(app));
    auto frameRecord = std::make_unique<SkinFrameWndObject>();
    SkinFrameWndObject* frame = frameRecord.get();
    frame->SetName("Frame");
    frame->mParts[0] = Ref(SkinRect{0, 0, 4, 4}, 0);  // top-left: unscaled
    frame->mParts[1] = Ref(SkinRect{0, 0, 4, 4}, 1);  // top: tiled
    frame->mParts[2] = Ref(SkinRect{0, 0, 4, 4}, 2);  // top-right: stretched
    skin->AddObject(std::move(frameRecord));
    skin->Link();
    ASSERT_NE(frame->mCache, nullptr);

    // A 40 x 30 window: a 4-pixel caption row, a 4-pixel left border, the rest parts 3 to 8.
    RECT const parts[9] = {{0, 0, 4, 4},   {4, 0, 32, 4},  {32, 0, 40, 4},  {0, 4, 4, 26},  {4, 4, 36, 26},
                           {36, 4, 40, 26}, {0, 26, 4, 30}, {4, 26, 36, 30}, {36, 26, 40, 30}};
    skingdi::Region region(SkinBuildPartsRegion(*frame, parts));
    ASSERT_TRUE(region);
    EXPECT_FALSE(PtInRegion(region.Get(), 0, 0));   // the key pixel of the unscaled corner
    EXPECT_TRUE(PtInRegion(region.Get(), 1, 0));
    EXPECT_FALSE(PtInRegion(region.Get(), 8, 0));   // tiled: every 4 pixels from the part's corner
    EXPECT_TRUE(PtInRegion(region.Get(), 9, 0));
    EXPECT_FALSE(PtInRegion(region.Get(), 33, 0));  // stretched 2 x 1: the key pixel covers 32..33
    EXPECT_TRUE(PtInRegion(region.Get(), 34, 0));
    EXPECT_TRUE(PtInRegion(region.Get(), 20, 20));  // parts without images: their whole rectangles
    EXPECT_TRUE(PtInRegion(region.Get(), 39, 29));
    EXPECT_FALSE(PtInRegion(region.Get(), 40, 10));
    skin->Clear();  // frees the fonts and the cached part regions
}

TEST_F(SkinHelpers, RightToLeftToolWindowsMonitorsAndRectangles)
{
    HWND rtl = MakeWindow(L"SkinRtl", nullptr, WS_POPUP, WS_EX_LAYOUTRTL);
    HWND tool = MakeWindow(L"SkinTool", nullptr, WS_POPUP | WS_THICKFRAME, WS_EX_TOOLWINDOW);
    HWND plain = MakeWindow(L"SkinPlain", nullptr, WS_POPUP, 0);
    ASSERT_TRUE(rtl && tool && plain);
    EXPECT_TRUE(SkinIsRightToLeft(rtl));
    EXPECT_FALSE(SkinIsRightToLeft(plain));
    RECT w{};
    GetWindowRect(rtl, &w);
    EXPECT_EQ(SkinMirrorX(rtl, w.left + 10), w.right - 10);
    EXPECT_EQ(SkinMirrorX(plain, 42), 42);
    RECT r{w.left + 10, 0, w.left + 30, 5};
    SkinMirrorRect(rtl, r);
    EXPECT_EQ(r.left, w.right - 30);
    EXPECT_EQ(r.right, w.right - 10);
    EXPECT_TRUE(SkinIsSizingToolWindow(tool));
    EXPECT_FALSE(SkinIsSizingToolWindow(plain));

    RECT const screen = SkinMonitorAreaOfWindow(plain, false);
    RECT const work = SkinMonitorAreaOfPoint(POINT{5, 5}, true);
    EXPECT_GT(screen.right - screen.left, 0);
    EXPECT_LE(work.right - work.left, screen.right - screen.left);
    RECT const byRect = SkinMonitorAreaOfRect(RECT{0, 0, 10, 10}, false);
    EXPECT_TRUE(EqualRect(&byRect, &screen));

    RECT big{};
    SkinSetRect(big, 50, 50, 50 + (screen.right - screen.left) + 100, 60);
    SkinKeepRectInside(screen, big);
    EXPECT_EQ(big.left, screen.left);  // wider than the bounds: aligned with their left

    RECT client{};
    GetClientRect(plain, &client);
    RECT round = client;
    SkinRectToScreen(plain, round);
    EXPECT_NE(round.left, client.left);
    SkinRectToClient(plain, round);
    EXPECT_TRUE(EqualRect(&round, &client));

    Surface s(10, 10, RGB(0, 0, 0));
    SkinFillSolidRect(s.dc, RECT{0, 0, 5, 10}, RGB(0, 0, 255));
    EXPECT_EQ(s.At(4, 4), 0x0000FFu);
    EXPECT_EQ(s.At(5, 4), 0u);
    SkinFillTriangle(s.dc, POINT{5, 0}, POINT{9, 0}, POINT{9, 4}, RGB(255, 0, 0));
    EXPECT_EQ(s.At(8, 1), 0xFF0000u);
    EXPECT_EQ(s.At(6, 3), 0u);  // below the diagonal
    DestroyWindow(rtl);
    DestroyWindow(tool);
    DestroyWindow(plain);
}

TEST_F(SkinHelpers, ResourceToFileAndTemporaryNames)
{
    std::wstring const base = SkinTempFileName(L"fallback.tmp", nullptr);
    ASSERT_FALSE(base.empty());
    EXPECT_NE(base.find(L"SM"), std::wstring::npos);
    EXPECT_NE(GetFileAttributesW(base.c_str()), INVALID_FILE_ATTRIBUTES);  // reserved by the system
    ASSERT_TRUE(SkinResourceToFile(base.c_str(), nullptr, L"SKINTESTBYTES", MAKEINTRESOURCEW(10)));
    std::vector<std::uint8_t> const bytes = FileBytes(base);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "Sorvo skin test bytes");
    EXPECT_FALSE(SkinResourceToFile(base.c_str(), nullptr, L"NOSUCHRESOURCE", MAKEINTRESOURCEW(10)));
    EXPECT_FALSE(SkinResourceToFile(L"Z:\\no\\such\\folder\\x.bin", nullptr, L"SKINTESTBYTES", MAKEINTRESOURCEW(10)));
    DeleteFileW(base.c_str());

    std::wstring const video = SkinTempFileName(L"fallback", nullptr, L"avi");
    ASSERT_GT(video.size(), 4u);
    EXPECT_EQ(video.substr(video.size() - 4), L".avi");
    std::wstring const bare = video.substr(0, video.size() - 4);
    EXPECT_EQ(GetFileAttributesW(bare.c_str()), INVALID_FILE_ATTRIBUTES);  // no empty file left behind
}

TEST_F(SkinHelpers, MonthCalendarTitleButtonsAreFoundInTheirHalves)
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_DATE_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    HWND calendar = CreateWindowExW(0, MONTHCAL_CLASSW, L"", WS_POPUP | WS_VISIBLE, 0, 0, 250, 200, nullptr, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(calendar, nullptr);
    RECT min{};
    SendMessageW(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&min));
    SetWindowPos(calendar, nullptr, 0, 0, min.right, min.bottom, SWP_NOZORDER);
    RECT client{};
    GetClientRect(calendar, &client);
    RECT prev{}, next{};
    SkinMonthCalendarTitleButtons(calendar, prev, next);
    EXPECT_FALSE(IsRectEmpty(&prev));
    EXPECT_FALSE(IsRectEmpty(&next));
    EXPECT_LT(prev.right, client.right / 2 + 2);
    EXPECT_GE(next.left, client.right / 2);
    // Each found rectangle answers its code inside (the previous one after taking back its 2 pixels).
    MCHITTESTINFO info{};
    info.cbSize = MCHITTESTINFO_V1_SIZE;
    info.pt = POINT{(prev.left + prev.right) / 2, (prev.top + prev.bottom) / 2};
    EXPECT_EQ(static_cast<std::uint32_t>(SendMessageW(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info))), 0x2010003u);
    DestroyWindow(calendar);
}
