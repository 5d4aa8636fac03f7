// GDI side under Wine, drawing into 24-bit DIB sections whose pixels are read back directly.
#include "image/dibimage.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "support/skinfixtures.h"
#include "win/skinsurface.h"
#include "win/skindraw.h"
#include "win/skingdi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(DibImageDraw, StretchedTransparentAndBlended)
{
    DibImage img = Image(2, 2, [](int x, int y) { return x == 0 && y == 0 ? 0xFF0000u : 0x0000FFu; });
    Surface s(8, 8, RGB(0, 255, 0));
    ASSERT_TRUE(img.Draw(s.dc, 0, 0, 8, 8));
    EXPECT_EQ(s.At(3, 3), 0xFF0000u);  // the top-left source pixel covers a 4 x 4 block
    EXPECT_EQ(s.At(4, 3), 0x0000FFu);
    EXPECT_EQ(s.At(7, 7), 0x0000FFu);

    Surface t(2, 2, RGB(0, 255, 0));
    img.SetTransIndex(0);
    img.SetTransColor(SkinRgbQuad{255, 0, 0, 0});  // blue is transparent
    ASSERT_TRUE(img.Draw(t.dc, 0, 0));
    EXPECT_EQ(t.At(0, 0), 0xFF0000u);
    EXPECT_EQ(t.At(1, 1), 0x00FF00u);

    DibImage half = Image(1, 1, [](int, int) { return 0xFFFFFFu; });
    half.AlphaCreate();
    half.AlphaSet(0, 0, 128);
    Surface u(1, 1, RGB(100, 0, 200));
    ASSERT_TRUE(half.Draw(u.dc, 0, 0));
    std::uint32_t const red = (100 * 127 + 255 * 128) >> 8, blue = (200 * 127 + 255 * 128) >> 8, green = (0 * 127 + 255 * 128) >> 8;
    EXPECT_EQ(u.At(0, 0), (red << 16) | (green << 8) | blue);
}

TEST(DibImageDraw, ClipRectangleIsUndoneAndNoRegionStaysNone)
{
    DibImage img = Image(4, 4, [](int, int) { return 0x123456u; });
    Surface s(4, 4, RGB(0, 0, 0));
    RECT const clip{0, 0, 2, 2};
    ASSERT_TRUE(img.Draw(s.dc, 0, 0, -1, -1, &clip));
    EXPECT_EQ(s.At(1, 1), 0x123456u);
    EXPECT_EQ(s.At(3, 3), 0u);
    HRGN probe = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(s.dc, probe), 0);  // no clip region afterwards
    DeleteObject(probe);
}

TEST(DrawSkinImage, ModesAndEmptyReferences)
{
    DibImage img = Image(4, 4, [](int x, int y) { return x < 2 && y < 2 ? 0xAA0000u : 0x0000AAu; });
    auto skin = SkinWith(img);
    RECT const rect{0, 0, 6, 6};
    {
        Surface s(6, 6, RGB(0, 255, 0));  // mode 0: unscaled, clipped
        DrawSkinImage(skin.get(), s.dc, rect, Ref(SkinRect{0, 0, 2, 2}, 0), RGB(1, 2, 3), true, false);
        EXPECT_EQ(s.At(1, 1), 0xAA0000u);
        EXPECT_EQ(s.At(3, 3), 0x00FF00u);
    }
    {
        Surface s(6, 6, RGB(0, 255, 0));  // mode 1: tiled
        DrawSkinImage(skin.get(), s.dc, rect, Ref(SkinRect{0, 0, 2, 2}, 1), 0, false, false);
        EXPECT_EQ(s.At(5, 5), 0xAA0000u);
    }
    {
        Surface s(6, 6, RGB(0, 255, 0));  // mode 2: stretched
        DrawSkinImage(skin.get(), s.dc, rect, Ref(SkinRect{0, 0, 4, 4}, 2), 0, false, false);
        EXPECT_EQ(s.At(0, 0), 0xAA0000u);
        EXPECT_EQ(s.At(5, 5), 0x0000AAu);
    }
    {
        Surface s(6, 6, RGB(0, 255, 0));  // empty reference: filled only when asked
        DrawSkinImage(skin.get(), s.dc, rect, Ref(SkinRect{}, 0), RGB(9, 8, 7), true, false);
        EXPECT_EQ(s.At(2, 2), 0x090807u);
        Surface t(6, 6, RGB(0, 255, 0));
        DrawSkinImage(skin.get(), t.dc, rect, Ref(SkinRect{}, 0), RGB(9, 8, 7), false, false);
        EXPECT_EQ(t.At(2, 2), 0x00FF00u);
    }
}

TEST(DrawFramedImage, ModeEightLeavesTheCentreAndMarginsAreClamped)
{
    DibImage img = Image(6, 6, [](int x, int y) { return x >= 2 && x < 4 && y >= 2 && y < 4 ? 0x0000AAu : 0xAA0000u; });
    auto skin = SkinWith(img);
    SkinFramedImageRef ref;
    ref.image = Ref(SkinRect{0, 0, 6, 6}, 8);
    ref.margins = SkinRect{2, 2, 2, 2};
    Surface s(12, 12, RGB(0, 255, 0));
    DrawFramedImage(skin.get(), s.dc, RECT{0, 0, 12, 12}, ref, 0, false, false);
    EXPECT_EQ(s.At(0, 0), 0xAA0000u);
    EXPECT_EQ(s.At(6, 1), 0xAA0000u);
    EXPECT_EQ(s.At(6, 6), 0x00FF00u);  // the centre stays as it was

    ref.image.mode = 0;
    ref.margins = SkinRect{50, 50, 50, 50};  // wider than both source and target
    Surface t(4, 4, RGB(0, 255, 0));
    DrawFramedImage(skin.get(), t.dc, RECT{0, 0, 4, 4}, ref, 0, false, false);
    EXPECT_EQ(t.At(0, 0), 0xAA0000u);
}

TEST(SkinRegion, KeyedPixelsAreLeftOut)
{
    HDC screen = GetDC(nullptr);
    // All key: an empty region.
    DibImage all = Image(3, 3, [](int, int) { return 0xFF00FFu; });
    HBITMAP b1 = all.MakeBitmap(nullptr);
    HRGN r1 = SkinRegionFromBitmap(b1, RGB(255, 0, 255));
    ASSERT_NE(r1, nullptr);
    RECT box{};
    EXPECT_EQ(GetRgnBox(r1, &box), NULLREGION);
    DeleteObject(r1);
    DeleteObject(b1);

    // 24-bit keyed magenta: the corner pixel is out, its neighbour in.
    DibImage corner = Image(3, 3, [](int x, int y) { return x == 0 && y == 0 ? 0xFF00FFu : 0x102030u; });
    HBITMAP b2 = corner.MakeBitmap(nullptr);
    HRGN r2 = SkinRegionFromBitmap(b2, RGB(255, 0, 255));
    ASSERT_NE(r2, nullptr);
    EXPECT_FALSE(PtInRegion(r2, 0, 0));
    EXPECT_TRUE(PtInRegion(r2, 1, 0));
    EXPECT_TRUE(PtInRegion(r2, 0, 1));
    DeleteObject(r2);
    DeleteObject(b2);

    // A 16-bit BI_RGB (5-5-5) bitmap keyed 0x808080.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = 2;
    bi.bmiHeader.biHeight = -1;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 16;
    void* bits = nullptr;
    HBITMAP b3 = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(b3, nullptr);
    auto* px = static_cast<std::uint16_t*>(bits);
    px[0] = (16 << 10) | (16 << 5) | 16;  // 0x808080 in 5-5-5
    px[1] = 0x001F;
    HRGN r3 = SkinRegionFromBitmap(b3, RGB(0x80, 0x80, 0x80));
    ASSERT_NE(r3, nullptr);
    EXPECT_FALSE(PtInRegion(r3, 0, 0));
    EXPECT_TRUE(PtInRegion(r3, 1, 0));
    DeleteObject(r3);
    DeleteObject(b3);
    ReleaseDC(nullptr, screen);
}

TEST(SkinTextHolder, ConvertsThroughTheSystemCodePageWithoutWrapping)
{
    SkinTextHolder holder("Gr\xF6\xDF" "e");  // Windows-1252 bytes
    EXPECT_EQ(std::wstring(holder.Wide()), std::wstring(L"Gr\u00F6\u00DF" L"e"));
    EXPECT_STREQ(holder.Narrow(), "Gr\xF6\xDF" "e");
    std::string const longText(70000, 'a');
    SkinTextHolder big(longText.c_str());
    EXPECT_EQ(big.Length(), 70000u);
    EXPECT_EQ(std::string(big.Narrow()).size(), 70000u);
}

TEST(DefaultSkin, FrameAndButtonsDrawIntoAPictureForPeople)
{
    SkinDataManager skin;
    ASSERT_TRUE(skin.LoadFromFile(SKIN_DEFAULT_SKIN)) << skin.ErrorCode();
    auto* frame = static_cast<SkinFrameWndObject*>(skin.FindObject("Dialog"));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->mCache, nullptr);  // linked: frame parts cut
    Surface s(240, 120, RGB(255, 255, 255));
    // The dialog's frame from its nine active parts, then its caption buttons and the button.
    RECT const outer{0, 0, 240, 120};
    SkinFramedImageRef whole;
    std::strcpy(whole.image.name, "frame");
    whole.image.source = SkinRect{0, 0, 96, 64};
    whole.image.mode = 5;
    whole.margins = SkinRect{8, 26, 8, 4};
    // The frame's corners and the caption buttons' rounded corners hold the skin's colour key (a
    // live window's region cuts them away): drawn transparently, what lies under shows through.
    SkinObject const* app = skin.FindObjectByType(25);
    ASSERT_NE(app, nullptr);
    COLORREF const key = app->ColorKey();
    DrawFramedImageTransparent(&skin, s.dc, outer, whole, key, false);
    EXPECT_EQ(s.At(0, 0), 0xFFFFFFu);
    int x = 240 - 22;
    for (char const* name : {"CloseButton", "MaximizeButton", "MinimizeButton"}) {
        auto* button = static_cast<SkinCaptionButtonObject*>(frame->FindChild(name));
        ASSERT_NE(button, nullptr) << name;
        DrawSkinImageTransparent(&skin, s.dc, RECT{x, 4, x + 18, 22}, button->mImage, key, false);
        EXPECT_NE(s.At(x, 4), 0xFF00FFu) << name;
        x -= 20;
    }
    auto* push = static_cast<SkinButtonObject*>(frame->FindChild("LanguageSelector"));
    ASSERT_NE(push, nullptr);
    DrawFramedImage(&skin, s.dc, RECT{80, 70, 160, 93}, push->mStates[0].image, 0, false, false);
    EXPECT_NE(s.At(120, 10), 0xFFFFFFu);  // the caption is drawn
    EXPECT_NE(s.At(120, 80), s.At(120, 50));  // the button differs from the client area

    // The picture, as a BMP beside the test (converted to PNG for people by the harness's tools).
    DibImage shot;
    ASSERT_TRUE(shot.CreateFromHBITMAP(s.bitmap));
    std::uint8_t* data = nullptr;
    std::size_t size = 0;
    ASSERT_TRUE(shot.Encode(&data, &size, kDibBmp));
    EXPECT_TRUE(WriteFileBytes("default-skin-dialog.bmp", Bytes(data, data + size)));
    std::free(data);
}

TEST(DefaultSkin, LinkingMakesFontsAndRegionsThatClearingFrees)
{
    long const before = SkinGdiLiveObjects();
    {
        SkinDataManager skin;
        ASSERT_TRUE(skin.LoadFromFile(SKIN_DEFAULT_SKIN)) << skin.ErrorCode();
        EXPECT_GT(SkinGdiLiveObjects(), before);  // control fonts and frame part regions
        skin.Clear();
        EXPECT_EQ(SkinGdiLiveObjects(), before);
        ASSERT_TRUE(skin.LoadFromFile(SKIN_DEFAULT_SKIN));
    }
    EXPECT_EQ(SkinGdiLiveObjects(), before);  // and so does destroying the manager
}
