// GDI side under Wine, drawing into DIB sections whose pixels are read back directly.
#include "image/dibimage.h"
#include "image/imagegdi.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "support/skinfixtures.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "win/skinsurface.h"
#include "win/tilereference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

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

// ---- Tiling ----
// DibImage::Tile against the copy-by-copy tiling it replaces (one Draw per copy, each clipped to
// its part of the rectangle): the same pixels, byte for byte, for small and larger pieces over a
// large area and over a 4K one, paletted pieces on a context of another depth, pieces with alpha
// or a transparent colour over an uneven background, contexts clipped to a region that cuts the
// copies, and areas whose memory is refused; the context's clip comes back as it was and nothing
// is left over. What it asks of GDI is watched through the drawing's hook: the memory it takes
// whatever the area, and what it answers when a blit fails.

namespace tile_test {

// About a megabyte: the most tiling may ask for at once, however large the area.
constexpr std::size_t kMostBytes = std::size_t{1} << 20;
constexpr std::size_t kRefuseNothing = std::numeric_limits<std::size_t>::max();

// Installed for its lifetime: notes the largest allocation asked for, refuses those above a
// limit, and fails every blit onto one context after the first `passFirst` of them.
class GdiWatch : public DibImage::GdiHook {
public:
    explicit GdiWatch(std::size_t refuseAbove = kRefuseNothing, HDC failBlitsOnto = nullptr, int passFirst = 0)
        : refuseAbove_(refuseAbove), failOnto_(failBlitsOnto), passFirst_(passFirst)
    {
        DibImage::SetGdiHook(this);
    }
    ~GdiWatch() override { DibImage::SetGdiHook(nullptr); }
    GdiWatch(GdiWatch const&) = delete;
    GdiWatch& operator=(GdiWatch const&) = delete;

    bool Allocate(std::size_t bytes) override
    {
        largest = std::max(largest, bytes);
        if (bytes <= refuseAbove_) return true;
        ++refused;
        return false;
    }
    bool Blit(HDC target) override
    {
        if (target != failOnto_) return true;
        if (passFirst_ > 0) {
            --passFirst_;
            return true;
        }
        ++failedBlits;
        return false;
    }

    std::size_t largest = 0;
    int refused = 0;
    int failedBlits = 0;

private:
    std::size_t refuseAbove_;
    HDC failOnto_;
    int passFirst_;
};

// A memory context over a top-down DIB section of the given depth, filled with an uneven
// background (no two neighbours alike), whose pixel bytes can be compared whole.
class TileSurface {
public:
    TileSurface(int w, int h, int depth) : width_(w), height_(h)
    {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = w;
        bi.bmiHeader.biHeight = -h;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = static_cast<WORD>(depth);
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<std::uint8_t*>(bits);
        old_ = SelectObject(dc_, bitmap_);
        size_ = static_cast<std::size_t>(((w * depth + 31) / 32) * 4) * static_cast<std::size_t>(h);
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(((w * 3) + 3) & ~3) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y) {
            std::uint8_t* row = rgb.data() + static_cast<std::size_t>(((w * 3) + 3) & ~3) * static_cast<std::size_t>(y);
            for (int x = 0; x < w; ++x) {
                row[x * 3] = static_cast<std::uint8_t>(x * 7 + y * 3);
                row[x * 3 + 1] = static_cast<std::uint8_t>((x * 13) ^ (y * 5));
                row[x * 3 + 2] = static_cast<std::uint8_t>(x + y * 11);
            }
        }
        BITMAPINFO from = bi;
        from.bmiHeader.biBitCount = 24;
        SetDIBitsToDevice(dc_, 0, 0, static_cast<DWORD>(w), static_cast<DWORD>(h), 0, 0, 0, static_cast<UINT>(h), rgb.data(), &from,
                          DIB_RGB_COLORS);
        GdiFlush();
    }
    ~TileSurface()
    {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    TileSurface(TileSurface const&) = delete;
    TileSurface& operator=(TileSurface const&) = delete;

    HDC Dc() const { return dc_; }
    // The first pixel (x, y from the top) where the two differ, or an empty text.
    std::string FirstDifference(TileSurface const& other) const
    {
        GdiFlush();
        if (std::memcmp(bits_, other.bits_, size_) == 0) return std::string();
        std::size_t const stride = size_ / static_cast<std::size_t>(height_);
        for (std::size_t i = 0; i < size_; ++i)
            if (bits_[i] != other.bits_[i])
                return "byte " + std::to_string(i % stride) + " of row " + std::to_string(i / stride);
        return std::string();
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    std::uint8_t* bits_ = nullptr;
    std::size_t size_ = 0;
};

std::uint32_t TileColour(int x, int y)
{
    return (static_cast<std::uint32_t>(x * 40 + 17) << 16) | (static_cast<std::uint32_t>(y * 60 + 9) << 8) |
           static_cast<std::uint32_t>((x * y * 23) & 0xFF);
}

// An 8-bit paletted piece whose indexes run through a palette of 256 grey-blue shades.
DibImage PalettedPiece(int w, int h)
{
    DibImage image(w, h, 8, kDibBmp);
    for (std::uint32_t i = 0; i < 256; ++i)
        image.SetPaletteColor(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                              static_cast<std::uint8_t>(i / 2));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.SetPixelIndex(x, y, static_cast<std::uint8_t>(x * 8 + y * 3));
    return image;
}

// A piece whose alpha runs from fully transparent to opaque.
DibImage AlphaPiece(int w, int h)
{
    DibImage image = Image(w, h, TileColour);
    image.AlphaCreate();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.AlphaSet(x, y, static_cast<std::uint8_t>(w * h == 1 ? 128 : (x + y * w) * 255 / (w * h - 1)));
    return image;
}

// A piece with a transparent colour, which two of its pixels have.
DibImage KeyedPiece()
{
    DibImage image = Image(4, 4, [](int x, int y) { return x == y ? 0x00FF00u : TileColour(x, y); });
    image.SetTransIndex(0);
    image.SetTransColor(SkinRgbQuad{0, 255, 0, 0});
    return image;
}

struct TileCase {
    char const* name;
    std::function<DibImage()> piece;
    RECT rect;
    int depth;                      // of the context
    std::vector<RECT> clip;         // the context's clip region (none when empty)
    SIZE surface = {1000, 800};
    std::size_t refuseAbove = kRefuseNothing;  // allocations larger than this are refused
};

void PrintTo(TileCase const& c, std::ostream* out)
{
    *out << c.name;
}

class DibImageTile : public ::testing::TestWithParam<TileCase> {};

TEST_P(DibImageTile, GivesThePixelsOfOneDrawPerCopy)
{
    TileCase const& c = GetParam();
    DibImage const piece = c.piece();
    ASSERT_TRUE(piece.IsValid());
    TileSurface expected(c.surface.cx, c.surface.cy, c.depth);
    TileSurface seen(c.surface.cx, c.surface.cy, c.depth);
    skingdi::Region clip;
    for (RECT const& r : c.clip) {
        skingdi::Region part(CreateRectRgnIndirect(&r));
        if (!clip) clip.Reset(CreateRectRgn(0, 0, 0, 0));
        CombineRgn(clip.Get(), clip.Get(), part.Get(), RGN_OR);
    }
    for (HDC dc : {expected.Dc(), seen.Dc()})
        if (clip) SelectClipRgn(dc, clip.Get());
    long const objects = SkinGdiLiveObjects();

    TileCopyByCopy(piece, expected.Dc(), c.rect);
    {
        GdiWatch watch(c.refuseAbove);
        ASSERT_TRUE(piece.Tile(seen.Dc(), c.rect));
        EXPECT_LE(watch.largest, kMostBytes);
        if (c.refuseAbove != kRefuseNothing) {
            EXPECT_GT(watch.refused, 0);  // the case went the way it means to show
        }
    }
    EXPECT_EQ(seen.FirstDifference(expected), std::string());

    // Nothing the tiling made is left; the clip is the caller's again, none staying none.
    EXPECT_EQ(SkinGdiLiveObjects(), objects);
    skingdi::Region after(CreateRectRgn(0, 0, 0, 0));
    int const has = GetClipRgn(seen.Dc(), after.Get());
    EXPECT_EQ(has, clip ? 1 : 0);
    if (clip && has == 1) {
        EXPECT_TRUE(EqualRgn(after.Get(), clip.Get()));
    }
}

TileCase const kTileCases[] = {
    {"OnePixelOverTheWhole", [] { return Image(1, 1, TileColour); }, {0, 0, 1000, 800}, 24, {}},
    {"ThreeByTwoFromAnOddCorner", [] { return Image(3, 2, TileColour); }, {1, 2, 998, 797}, 24, {}},
    {"ThirtyTwoSquare", [] { return Image(32, 32, TileColour); }, {0, 0, 1000, 800}, 24, {}},
    {"ThirtyTwoPalettedOnSixteenBitsClipped", [] { return PalettedPiece(32, 32); }, {5, 3, 1000, 800}, 16, {{40, 50, 700, 600}}},
    {"ThirtyTwoOnThirtyTwoBits", [] { return Image(32, 32, TileColour); }, {7, 0, 993, 790}, 32, {}},
    {"LargerThanTheRectangle", [] { return Image(32, 32, TileColour); }, {101, 203, 121, 213}, 24, {}},
    {"AlphaOverAnUnevenBackground", [] { return AlphaPiece(5, 3); }, {2, 1, 603, 400}, 24, {}},
    {"OnePixelAlphaOverAnUnevenBackground", [] { return AlphaPiece(1, 1); }, {30, 40, 250, 190}, 24, {}},
    {"TransparentColourOverAnUnevenBackground", KeyedPiece, {0, 0, 599, 399}, 24, {}},
    {"OnePixelInAClippedContext", [] { return Image(1, 1, TileColour); }, {0, 0, 1000, 800}, 24,
     {{10, 11, 300, 200}, {250, 150, 621, 480}}},
    // The clips start inside a copy, not on its corner.
    {"ThreeByTwoInAClippedContext", [] { return Image(3, 2, TileColour); }, {1, 1, 1000, 800}, 24,
     {{11, 12, 300, 200}, {250, 150, 621, 480}, {900, 700, 1200, 900}}},
    {"AlphaInAClippedContext", [] { return AlphaPiece(5, 3); }, {0, 0, 700, 600}, 24, {{12, 13, 300, 200}, {250, 150, 621, 480}}},
    {"TransparentColourInAClippedContextOnSixteenBits", KeyedPiece, {3, 3, 800, 600}, 16,
     {{12, 13, 300, 200}, {250, 150, 621, 480}}},
    {"OutsideTheClip", [] { return Image(3, 2, TileColour); }, {0, 0, 100, 100}, 24, {{500, 500, 600, 600}}},
    // A whole 4K screen: composed a band at a time.
    {"ThirtyTwoSquareOverFourK", [] { return Image(32, 32, TileColour); }, {0, 0, 3840, 2160}, 32, {}, {3840, 2160}},
    // Pieces so tall that not one row of copies across the screen fits: blocks narrower than it.
    {"TallPieceOverFourK", [] { return Image(7, 100, TileColour); }, {3, 5, 3840, 2160}, 32, {}, {3840, 2160}},
    {"TallPieceInAClippedFourK", [] { return Image(7, 100, TileColour); }, {0, 0, 3840, 2160}, 16,
     {{10, 20, 900, 700}, {2000, 1500, 3800, 2100}}, {3840, 2160}},
    {"AlphaOverFourK", [] { return AlphaPiece(33, 17); }, {1, 2, 3840, 2160}, 24, {}, {3840, 2160}},
    // From a negative origin: every band and block starts inside a copy, and the last is cut.
    {"NegativeOriginOverFourK", [] { return Image(32, 32, TileColour); }, {-5, -7, 3840, 2160}, 32, {}, {3840, 2160}},
    {"TallPieceFromANegativeOrigin", [] { return Image(7, 100, TileColour); }, {-4, -30, 3840, 2160}, 32, {}, {3840, 2160}},
    // A piece larger than the bound is put copy by copy.
    {"PieceLargerThanTheBound", [] { return Image(700, 400, TileColour); }, {5, 6, 2000, 1200}, 32, {}, {2000, 1200}},
    // Memory refused: the copies are drawn one after the other.
    {"RefusedOverFourK", [] { return Image(32, 32, TileColour); }, {2, 3, 3840, 2160}, 32, {}, {3840, 2160}, 0},
    {"RefusedInAClippedContext", [] { return Image(3, 2, TileColour); }, {1, 1, 1000, 800}, 24,
     {{11, 12, 300, 200}, {250, 150, 621, 480}}, {1000, 800}, 0},
    {"AlphaRefusedOverTheWhole", [] { return AlphaPiece(5, 3); }, {2, 1, 603, 400}, 24, {}, {1000, 800}, 4096},
    {"TransparentColourRefusedInAClippedContext", KeyedPiece, {3, 3, 800, 600}, 16,
     {{12, 13, 300, 200}, {250, 150, 621, 480}}, {1000, 800}, 4096},
};

INSTANTIATE_TEST_SUITE_P(Pieces, DibImageTile, ::testing::ValuesIn(kTileCases),
                         [](::testing::TestParamInfo<TileCase> const& param) { return std::string(param.param.name); });

TEST(DibImageTileCost, AOnePixelPieceTakesAFewBlitsNotOnePerCopy)
{
    DibImage const piece = Image(1, 1, TileColour);
    TileSurface surface(1000, 800, 24);
    unsigned long const before = DibImage::GdiBlits();
    ASSERT_TRUE(piece.Tile(surface.Dc(), RECT{0, 0, 1000, 800}));
    // One copy, ten doublings along the row, nine down a band of about 260 rows, and that band
    // four times down the context.
    EXPECT_LE(DibImage::GdiBlits() - before, 24ul);
}

TEST(DibImageTileCost, EmptyAndDisabledDrawNothing)
{
    DibImage piece = Image(2, 2, TileColour);
    TileSurface surface(10, 10, 24);
    TileSurface untouched(10, 10, 24);
    unsigned long const before = DibImage::GdiBlits();
    EXPECT_TRUE(piece.Tile(surface.Dc(), RECT{5, 5, 5, 9}));
    EXPECT_TRUE(piece.Tile(surface.Dc(), RECT{8, 8, 2, 2}));
    piece.Enable(false);
    EXPECT_TRUE(piece.Tile(surface.Dc(), RECT{0, 0, 10, 10}));
    EXPECT_FALSE(piece.Tile(nullptr, RECT{0, 0, 10, 10}));
    EXPECT_EQ(DibImage::GdiBlits(), before);
    EXPECT_EQ(surface.FirstDifference(untouched), std::string());
}

// ---- Failures ----

struct FailCase {
    char const* name;
    std::function<DibImage()> piece;
    std::size_t refuseAbove;
};

void PrintTo(FailCase const& c, std::ostream* out)
{
    *out << c.name;
}

class DibImageTileFailure : public ::testing::TestWithParam<FailCase> {};

// Composed, blended, or copy by copy after a refusal: a blit onto the context that fails makes
// the tiling answer false, whether it is the first or a later one (every way puts the area down
// in more than one blit), and what it made is still freed and the clip given back.
TEST_P(DibImageTileFailure, ABlitOntoTheContextThatFailsIsReported)
{
    FailCase const& c = GetParam();
    DibImage const piece = c.piece();
    for (int const passFirst : {0, 1}) {
        SCOPED_TRACE(passFirst ? "blits after the first fail" : "every blit fails");
        TileSurface surface(1000, 800, 24);
        long const objects = SkinGdiLiveObjects();
        {
            GdiWatch watch(c.refuseAbove, surface.Dc(), passFirst);
            EXPECT_FALSE(piece.Tile(surface.Dc(), RECT{3, 4, 990, 780}));
            EXPECT_GT(watch.failedBlits, 0);
        }
        EXPECT_EQ(SkinGdiLiveObjects(), objects);
        skingdi::Region after(CreateRectRgn(0, 0, 0, 0));
        EXPECT_EQ(GetClipRgn(surface.Dc(), after.Get()), 0);
    }
}

FailCase const kFailCases[] = {
    {"Composed", [] { return Image(32, 32, TileColour); }, kRefuseNothing},
    {"ComposedInNarrowBlocks", [] { return Image(9, 300, TileColour); }, kRefuseNothing},
    {"Blended", [] { return AlphaPiece(5, 3); }, kRefuseNothing},
    {"CopyByCopy", [] { return Image(32, 32, TileColour); }, 0},
    {"BlendedCopyByCopy", [] { return AlphaPiece(5, 3); }, 4096},
};

INSTANTIATE_TEST_SUITE_P(Ways, DibImageTileFailure, ::testing::ValuesIn(kFailCases),
                         [](::testing::TestParamInfo<FailCase> const& param) { return std::string(param.param.name); });

// A tiled reference whose tiling fails is filled with the fill colour when the fill flag is
// set, and left alone otherwise.
TEST(DrawSkinImage, TilingThatFailsFillsTheRectangle)
{
    DibImage img = Image(4, 4, TileColour);
    auto skin = SkinWith(img);
    RECT const rect{5, 6, 35, 26};
    for (bool const fill : {true, false}) {
        Surface s(40, 30, RGB(0, 255, 0));
        {
            GdiWatch watch(kRefuseNothing, s.dc);
            DrawSkinImage(skin.get(), s.dc, rect, Ref(SkinRect{0, 0, 4, 4}, 1), RGB(9, 8, 7), fill, false);
        }
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                POINT const p{x, y};
                std::uint32_t const want = fill && PtInRect(&rect, p) ? 0x090807u : 0x00FF00u;
                ASSERT_EQ(s.At(x, y), want) << "at " << x << ", " << y << (fill ? " with" : " without") << " the fill flag";
            }
    }
    // Nothing refused: the same call tiles the picture.
    Surface t(40, 30, RGB(0, 255, 0));
    DrawSkinImage(skin.get(), t.dc, rect, Ref(SkinRect{0, 0, 4, 4}, 1), RGB(9, 8, 7), true, false);
    EXPECT_EQ(t.At(5, 6), TileColour(0, 0));
    EXPECT_EQ(t.At(34, 25), TileColour(1, 3));
}

}  // namespace tile_test
