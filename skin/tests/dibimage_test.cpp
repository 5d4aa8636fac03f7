// DibImage: the codecs on hand-made files (not our encoder), hostile images, round trips through
// our encoders, Create's limits and the geometry.
#include "image/dibimage.h"
#include "support/skinfixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct BmpSpec {
    std::int32_t width = 1, height = 1;
    std::uint16_t bpp = 24;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    Bytes pixels;
    bool fileHeader = true;
    bool core = false;
    std::uint32_t clrUsed = 0;
    std::uint32_t sizeImage = 0;
    std::vector<std::uint32_t> masks;  // written after the header (bit fields)
};

Bytes MakeBmp(BmpSpec const& s)
{
    ByteWriter info;
    if (s.core) {
        info.u32(12).u16(static_cast<std::uint32_t>(s.width)).u16(static_cast<std::uint32_t>(s.height)).u16(1).u16(s.bpp);
    } else {
        info.u32(40).i32(s.width).i32(s.height).u16(1).u16(s.bpp).u32(s.compression).u32(s.sizeImage);
        info.i32(3780).i32(3780).u32(s.clrUsed).u32(0);
    }
    for (std::uint32_t m : s.masks) info.u32(m);
    for (std::uint32_t c : s.palette) {
        info.u8(c).u8(c >> 8).u8(c >> 16);
        if (!s.core) info.u8(0);
    }
    ByteWriter w;
    if (s.fileHeader) {
        std::uint32_t const offset = 14 + static_cast<std::uint32_t>(info.size());
        w.u8('B').u8('M').u32(offset + static_cast<std::uint32_t>(s.pixels.size())).u32(0).u32(offset);
    }
    w.raw(info.bytes).raw(s.pixels);
    return w.bytes;
}

std::uint32_t Rgb(DibImage const& img, int x, int y)
{
    SkinRgbQuad const c = img.GetPixelColor(x, y);
    return (static_cast<std::uint32_t>(c.red) << 16) | (c.green << 8) | c.blue;
}

bool Decode(DibImage& img, Bytes const& bytes, std::uint32_t type = kDibUnknown)
{
    return img.Decode(bytes.data(), bytes.size(), type);
}

}  // namespace

TEST(DibImageBmp, PalettedDepthsDecodeWithTheirPalettes)
{
    // 3 x 2 pixels, bottom row first; each row padded to 4 bytes.
    BmpSpec one;
    one.bpp = 1, one.width = 3, one.height = 2;
    one.palette = {0x000000, 0xFF0000};
    one.pixels = {0xA0, 0, 0, 0, 0x40, 0, 0, 0};  // bottom: 1 0 1, top: 0 1 0
    BmpSpec four;
    four.bpp = 4, four.width = 3, four.height = 2;
    four.palette = std::vector<std::uint32_t>(16, 0);
    four.palette[1] = 0x00FF00, four.palette[2] = 0x0000FF, four.palette[15] = 0xFFFFFF;
    four.pixels = {0x12, 0xF0, 0, 0, 0x21, 0x00, 0, 0};
    BmpSpec eight;
    eight.bpp = 8, eight.width = 3, eight.height = 2, eight.clrUsed = 3;
    eight.palette = {0x101010, 0x202020, 0x303030};
    eight.pixels = {0, 1, 2, 0, 2, 1, 0, 0};

    DibImage img;
    ASSERT_TRUE(Decode(img, MakeBmp(one))) << img.LastError();
    EXPECT_EQ(img.Bpp(), 1u);
    EXPECT_EQ(Rgb(img, 0, 0), 0xFF0000u);
    EXPECT_EQ(Rgb(img, 1, 0), 0u);
    EXPECT_EQ(Rgb(img, 1, 1), 0xFF0000u);

    ASSERT_TRUE(Decode(img, MakeBmp(four))) << img.LastError();
    EXPECT_EQ(Rgb(img, 0, 0), 0x00FF00u);
    EXPECT_EQ(Rgb(img, 1, 0), 0x0000FFu);
    EXPECT_EQ(Rgb(img, 2, 0), 0xFFFFFFu);
    EXPECT_EQ(Rgb(img, 0, 1), 0x0000FFu);

    ASSERT_TRUE(Decode(img, MakeBmp(eight))) << img.LastError();
    EXPECT_EQ(img.ColorsUsed(), 256u);
    EXPECT_EQ(Rgb(img, 2, 0), 0x303030u);
    EXPECT_EQ(Rgb(img, 1, 1), 0x202020u);
    EXPECT_EQ(img.Type(), static_cast<std::uint32_t>(kDibBmp));
}

TEST(DibImageBmp, TrueColourDepthsDecodeToBlueGreenRed)
{
    BmpSpec s24;
    s24.width = 2, s24.height = 1;
    s24.pixels = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0, 0};
    BmpSpec s32;
    s32.bpp = 32, s32.width = 2, s32.height = 1;
    s32.pixels = {0x01, 0x02, 0x03, 0xAA, 0x04, 0x05, 0x06, 0xBB};
    BmpSpec s555;  // no bit fields: 5-5-5
    s555.bpp = 16, s555.width = 2, s555.height = 1;
    s555.pixels = {0x00, 0x7C, 0x1F, 0x00};  // pure red, pure blue
    BmpSpec s565;
    s565.bpp = 16, s565.width = 1, s565.height = 1, s565.compression = 3;
    s565.masks = {0xF800, 0x07E0, 0x001F};
    s565.pixels = {0xE0, 0x07, 0, 0};  // pure green, 6 bits
    struct Case {
        char const* what;
        BmpSpec layout;
        int x;
        std::uint32_t rgb;
    };
    Case const cases[] = {
        {"24-bit", s24, 1, 0x060504}, {"32-bit drops the fourth byte", s32, 1, 0x060504},
        {"5-5-5 red", s555, 0, 0xF80000}, {"5-5-5 blue", s555, 1, 0x0000F8}, {"5-6-5 green", s565, 0, 0x00FC00},
    };
    for (Case const& c : cases) {
        DibImage img;
        ASSERT_TRUE(Decode(img, MakeBmp(c.layout))) << c.what << ": " << img.LastError();
        EXPECT_EQ(img.Bpp(), 24u) << c.what;
        EXPECT_EQ(Rgb(img, c.x, 0), c.rgb) << c.what;
    }
}

TEST(DibImageBmp, BareDibCoreHeaderAndTopDownFiles)
{
    BmpSpec bare;
    bare.fileHeader = false, bare.width = 1, bare.height = 2;
    bare.pixels = {1, 2, 3, 0, 4, 5, 6, 0};
    DibImage img;
    ASSERT_TRUE(Decode(img, MakeBmp(bare), kDibBmp)) << img.LastError();
    EXPECT_EQ(Rgb(img, 0, 1), 0x060504u);

    BmpSpec core;
    core.core = true, core.bpp = 8, core.width = 2, core.height = 1;
    core.palette = std::vector<std::uint32_t>(256, 0);
    core.palette[7] = 0x123456;
    core.pixels = {7, 0, 0, 0};
    ASSERT_TRUE(Decode(img, MakeBmp(core))) << img.LastError();
    EXPECT_EQ(Rgb(img, 0, 0), 0x123456u);
    EXPECT_EQ(img.GetPaletteColor(7).reserved, 0);

    BmpSpec topDown;
    topDown.width = 1, topDown.height = -2;
    topDown.pixels = {1, 2, 3, 0, 4, 5, 6, 0};  // first row is the top
    ASSERT_TRUE(Decode(img, MakeBmp(topDown))) << img.LastError();
    EXPECT_EQ(img.Height(), 2);
    EXPECT_EQ(Rgb(img, 0, 1), 0x030201u);
    EXPECT_EQ(Rgb(img, 0, 0), 0x060504u);
}

TEST(DibImageBmp, RunLengthEncodingsWithDelta)
{
    BmpSpec rle8;
    rle8.bpp = 8, rle8.width = 4, rle8.height = 3, rle8.compression = 1;
    rle8.palette = {0, 0x111111, 0x222222, 0x333333};
    rle8.clrUsed = 4;
    // Row 0: run of 2 x index 1; absolute 3 pixels (2, 3, 0: the last falls outside and is
    // dropped; padded to 16 bits); end of line; delta (1, 1) to (1, 2); run 1 x index 3; end.
    rle8.pixels = {2, 1, 0, 3, 2, 3, 0, 0, 0, 0, 0, 2, 1, 1, 1, 3, 0, 1};
    DibImage img;
    ASSERT_TRUE(Decode(img, MakeBmp(rle8))) << img.LastError();
    EXPECT_EQ(img.GetPixelIndex(0, 0), 1);
    EXPECT_EQ(img.GetPixelIndex(1, 0), 1);
    EXPECT_EQ(img.GetPixelIndex(2, 0), 2);
    EXPECT_EQ(img.GetPixelIndex(3, 0), 3);
    EXPECT_EQ(img.GetPixelIndex(0, 1), 0);  // skipped by the delta: zero
    EXPECT_EQ(img.GetPixelIndex(1, 2), 3);

    BmpSpec rle4;
    rle4.bpp = 4, rle4.width = 6, rle4.height = 2, rle4.compression = 2;
    rle4.palette = std::vector<std::uint32_t>(16, 0);
    // Row 0: run of 3 alternating (1, 2); absolute 3 nibbles 4 5 6 (2 bytes, padded); end of line;
    // delta (2, 0); run of 2 x (7, 7); end.
    rle4.pixels = {3, 0x12, 0, 3, 0x45, 0x60, 0, 0, 0, 2, 2, 0, 2, 0x77, 0, 1};
    ASSERT_TRUE(Decode(img, MakeBmp(rle4))) << img.LastError();
    int const row0[6] = {1, 2, 1, 4, 5, 6};
    for (int x = 0; x < 6; ++x) EXPECT_EQ(img.GetPixelIndex(x, 0), row0[x]) << x;
    EXPECT_EQ(img.GetPixelIndex(1, 1), 0);
    EXPECT_EQ(img.GetPixelIndex(2, 1), 7);
    EXPECT_EQ(img.GetPixelIndex(3, 1), 7);
}

TEST(DibImageBmp, HostileFilesAreRefusedOrReadSafely)
{
    BmpSpec overBlock;  // claims an image size far beyond the rows
    overBlock.width = 1, overBlock.height = 1, overBlock.sizeImage = 0x7FFFFFFF;
    overBlock.pixels = {1, 2, 3, 0};
    BmpSpec colours;  // 1000 palette entries for an 8-bit image
    colours.bpp = 8, colours.width = 1, colours.height = 1, colours.clrUsed = 1000;
    colours.palette = std::vector<std::uint32_t>(1000, 0x445566);
    colours.pixels = {9, 0, 0, 0};
    BmpSpec giant;
    giant.width = 60000, giant.height = 60000;
    BmpSpec depth7;
    depth7.bpp = 7;
    BmpSpec truncated;  // the last row's bytes are missing
    truncated.width = 2, truncated.height = 2;
    truncated.pixels = {1, 2, 3, 4, 5, 6, 0, 0, 9};
    BmpSpec minHeight;
    minHeight.height = INT32_MIN;
    auto masked = [](std::uint32_t mask) {
        BmpSpec s;
        s.bpp = 16, s.compression = 3, s.masks = {mask, 0x03E0, 0x001F}, s.pixels = {0xFF, 0xFF, 0, 0};
        return s;
    };
    struct Case {
        char const* what;
        BmpSpec layout;
        bool decodes;
    };
    Case const cases[] = {
        {"image size over the block", overBlock, true}, {"1000 colours", colours, true},
        {"60000 x 60000", giant, false},                {"depth 7", depth7, false},
        {"truncated rows", truncated, true},            {"height INT_MIN", minHeight, false},
        {"mask 0xFFFF", masked(0xFFFF), false},         {"mask 1", masked(1), true},
        {"mask 0", masked(0), false},
    };
    for (Case const& c : cases) {
        DibImage img;
        EXPECT_EQ(Decode(img, MakeBmp(c.layout), kDibBmp), c.decodes) << c.what << ": " << img.LastError();
    }
    DibImage img;
    ASSERT_TRUE(Decode(img, MakeBmp(colours)));
    EXPECT_EQ(Rgb(img, 0, 0), 0x445566u);
    ASSERT_TRUE(Decode(img, MakeBmp(truncated)));
    EXPECT_EQ(Rgb(img, 0, 1), 0x000009u);  // the bytes that were there, then zero
    EXPECT_EQ(Rgb(img, 1, 1), 0u);
    ASSERT_TRUE(Decode(img, MakeBmp(masked(1))));
    EXPECT_EQ(img.GetPixelColor(0, 0).red, 0x80);  // one bit of red, scaled to 8 bits
}

namespace {

struct TgaSpec {
    std::uint8_t type = 2;
    std::uint8_t depth = 24;
    std::uint16_t width = 1, height = 1;
    std::uint8_t descriptor = 0;
    std::uint8_t mapType = 0;
    std::uint16_t mapLength = 0;
    std::uint8_t mapEntry = 0;
    Bytes map, id, pixels;
};

Bytes MakeTga(TgaSpec const& s)
{
    ByteWriter w;
    w.u8(static_cast<std::uint32_t>(s.id.size())).u8(s.mapType).u8(s.type).u16(0).u16(s.mapLength).u8(s.mapEntry);
    w.u16(0).u16(0).u16(s.width).u16(s.height).u8(s.depth).u8(s.descriptor);
    w.raw(s.id).raw(s.map).raw(s.pixels);
    return w.bytes;
}

}  // namespace

TEST(DibImageTga, UncompressedTypes)
{
    TgaSpec mapped;  // type 1, a 3-entry map of 24-bit entries
    mapped.type = 1, mapped.depth = 8, mapped.width = 2, mapped.mapType = 1, mapped.mapLength = 3, mapped.mapEntry = 24;
    mapped.id = {'h', 'i'};
    mapped.map = {0, 0, 0, 0x30, 0x20, 0x10, 0x60, 0x50, 0x40};
    mapped.pixels = {2, 1};
    TgaSpec grey;
    grey.type = 3, grey.depth = 8, grey.width = 2, grey.pixels = {0x80, 0xFF};
    TgaSpec hi;  // 16-bit 5-5-5
    hi.depth = 16, hi.pixels = {0x1F, 0x7C};  // red 31, blue 31 -> 0xF800F8? see below
    struct Case {
        char const* what;
        TgaSpec layout;
        int x;
        std::uint32_t rgb;
    };
    Case const cases[] = {
        {"mapped", mapped, 0, 0x405060}, {"mapped 2", mapped, 1, 0x102030},
        {"grey", grey, 0, 0x808080},     {"grey white", grey, 1, 0xFFFFFF},
        {"16-bit", hi, 0, 0xF800F8},
    };
    for (Case const& c : cases) {
        DibImage img;
        ASSERT_TRUE(Decode(img, MakeTga(c.layout), kDibTga)) << c.what << ": " << img.LastError();
        EXPECT_EQ(Rgb(img, c.x, 0), c.rgb) << c.what;
        EXPECT_EQ(img.Type(), static_cast<std::uint32_t>(kDibTga));
    }
}

TEST(DibImageTga, TopLeftWithAlphaKeepsAlphaWithItsPixels)
{
    TgaSpec s;
    s.depth = 32, s.width = 1, s.height = 2, s.descriptor = 0x28;
    s.pixels = {1, 2, 3, 0x11, 4, 5, 6, 0x22};  // top row first
    DibImage img;
    ASSERT_TRUE(Decode(img, MakeTga(s))) << img.LastError();
    ASSERT_TRUE(img.HasAlpha());
    EXPECT_EQ(Rgb(img, 0, 1), 0x030201u);
    EXPECT_EQ(img.AlphaGet(0, 1), 0x11);
    EXPECT_EQ(Rgb(img, 0, 0), 0x060504u);
    EXPECT_EQ(img.AlphaGet(0, 0), 0x22);
}

TEST(DibImageTga, RunLengthTypesWithRunsAcrossRowsAndAtTheEnd)
{
    TgaSpec rgb;  // 2 x 2: one run of 3 crosses into row 1, one literal ends the data
    rgb.type = 10, rgb.width = 2, rgb.height = 2;
    rgb.pixels = {0x82, 1, 2, 3, 0x00, 7, 8, 9};
    TgaSpec mapped;
    mapped.type = 9, mapped.depth = 8, mapped.width = 3, mapped.mapType = 1, mapped.mapLength = 2, mapped.mapEntry = 24;
    mapped.map = {0, 0, 0, 0xCC, 0xBB, 0xAA};
    mapped.pixels = {0x82, 1};
    TgaSpec grey;  // a run longer than the image is clipped; a run ending the data covers row 1
    grey.type = 11, grey.depth = 8, grey.width = 2, grey.height = 2;
    grey.pixels = {0xFF, 0x40};
    DibImage img;
    ASSERT_TRUE(Decode(img, MakeTga(rgb))) << img.LastError();
    EXPECT_EQ(Rgb(img, 0, 0), 0x030201u);
    EXPECT_EQ(Rgb(img, 1, 0), 0x030201u);
    EXPECT_EQ(Rgb(img, 0, 1), 0x030201u);
    EXPECT_EQ(Rgb(img, 1, 1), 0x090807u);
    ASSERT_TRUE(Decode(img, MakeTga(mapped))) << img.LastError();
    EXPECT_EQ(Rgb(img, 2, 0), 0xAABBCCu);
    ASSERT_TRUE(Decode(img, MakeTga(grey))) << img.LastError();
    EXPECT_EQ(Rgb(img, 1, 1), 0x404040u);
}

TEST(DibImageTga, HostileFiles)
{
    TgaSpec truecolourWithMap;  // 1 x 1 true colour carrying a 256-entry map: skipped
    truecolourWithMap.mapType = 1, truecolourWithMap.mapLength = 256, truecolourWithMap.mapEntry = 24;
    truecolourWithMap.map = Bytes(768, 0xEE);
    truecolourWithMap.pixels = {1, 2, 3};
    DibImage img;
    ASSERT_TRUE(Decode(img, MakeTga(truecolourWithMap))) << img.LastError();
    EXPECT_EQ(Rgb(img, 0, 0), 0x030201u);

    TgaSpec big;
    big.width = 65535, big.height = 65535;
    EXPECT_FALSE(Decode(img, MakeTga(big)));
    TgaSpec type5;
    type5.type = 5;
    EXPECT_FALSE(Decode(img, MakeTga(type5), kDibTga));
    EXPECT_STREQ(img.LastError(), "Unknown TGA image type");
    TgaSpec noPixels;
    noPixels.width = 2, noPixels.height = 2;
    EXPECT_FALSE(Decode(img, MakeTga(noPixels), kDibTga));
    EXPECT_STREQ(img.LastError(), "corrupted TGA");
    EXPECT_FALSE(Decode(img, Bytes{1, 2, 3}, kDibUnknown));
    EXPECT_STREQ(img.LastError(), "Decode: Unknown or wrong format");
}

TEST(DibImage, RoundTripsThroughOurEncoders)
{
    struct Case {
        std::uint32_t bpp, type;
        bool alpha;
    };
    Case const cases[] = {{1, kDibBmp, false}, {4, kDibBmp, false}, {8, kDibBmp, false}, {24, kDibBmp, false},
                          {8, kDibTga, false}, {24, kDibTga, false}, {24, kDibTga, true}};
    for (Case const& c : cases) {
        DibImage img(5, 3, c.bpp, c.type);
        for (std::uint32_t i = 0; i < img.ColorsUsed(); ++i)
            img.SetPaletteColor(i, static_cast<std::uint8_t>(i * 3), static_cast<std::uint8_t>(i * 5), static_cast<std::uint8_t>(255 - i));
        if (c.alpha) img.AlphaCreate();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                if (c.bpp < 24) img.SetPixelIndex(x, y, static_cast<std::uint8_t>((x + y * 5) % img.ColorsUsed()));
                else img.SetPixelColor(x, y, SkinRgbQuad{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 80), 7, 0});
                img.AlphaSet(x, y, static_cast<std::uint8_t>(x * 50 + y));
            }
        std::uint8_t* buffer = nullptr;
        std::size_t size = 0;
        ASSERT_TRUE(img.Encode(&buffer, &size, c.type)) << img.LastError();
        DibImage back;
        bool const ok = back.Decode(buffer, size, c.type);
        std::free(buffer);
        ASSERT_TRUE(ok) << back.LastError();
        EXPECT_EQ(back.Bpp(), c.bpp);
        EXPECT_EQ(back.HasAlpha(), c.alpha);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(Rgb(back, x, y), Rgb(img, x, y)) << c.bpp << "/" << c.type;
                EXPECT_EQ(back.AlphaGet(x, y), img.AlphaGet(x, y));
            }
    }
    DibImage four(2, 2, 4, kDibTga);
    std::uint8_t* buffer = nullptr;
    std::size_t size = 0;
    EXPECT_FALSE(four.Encode(&buffer, &size, kDibTga));
    EXPECT_STREQ(four.LastError(), "Bit depth must be 8 or 24");
    EXPECT_FALSE(four.Encode(&buffer, &size, 7));
    EXPECT_STREQ(four.LastError(), "Encode: Unknown format");
}

TEST(DibImage, CreateNormalisesDepthsAndRefusesHugeOrEmptySizes)
{
    DibImage img;
    ASSERT_TRUE(img.Create(3, 3, 2, kDibBmp));
    EXPECT_EQ(img.Bpp(), 4u);
    EXPECT_EQ(img.ColorsUsed(), 16u);
    EXPECT_EQ(img.EffWidth(), 4u);
    ASSERT_TRUE(img.Create(3, 3, 16, kDibBmp));
    EXPECT_EQ(img.Bpp(), 24u);
    EXPECT_EQ(img.EffWidth(), 12u);
    ASSERT_TRUE(img.Create(3, 3, 32, kDibBmp));
    EXPECT_EQ(img.Bpp(), 24u);
    for (std::uint8_t const* p = img.Bits(0); p < img.Bits(0) + 36; ++p) ASSERT_EQ(*p, 0);  // zeroed

    EXPECT_FALSE(img.Create(65536, 65536, 24, kDibBmp));
    EXPECT_STREQ(img.LastError(), "DIBIMAGE_MAX_MEMORY exceeded");
    EXPECT_FALSE(img.IsValid());
    EXPECT_FALSE(img.Create(0, 5, 24, kDibBmp));
    EXPECT_FALSE(img.Create(5, -1, 24, kDibBmp));
    // Without data, pixel queries answer the background.
    img.SetTransColor(SkinRgbQuad{1, 2, 3, 0});
    EXPECT_EQ(Rgb(img, 0, 0), 0x030201u);
    EXPECT_EQ(img.GetPixelIndex(0, 0), 0);
    EXPECT_EQ(img.Bits(0), nullptr);
}

TEST(DibImage, GeometryMovesPixelsAndAlphaTogether)
{
    auto make = [] {
        auto img = std::make_unique<DibImage>(3, 2, 24, kDibBmp);
        img->AlphaCreate();
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                img->SetPixelColor(x, y, SkinRgbQuad{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 0, 0});
                img->AlphaSet(x, y, static_cast<std::uint8_t>(10 * y + x));
            }
        return img;
    };
    auto flip = make();
    flip->Flip();
    EXPECT_EQ(Rgb(*flip, 2, 0), 0x000102u);
    EXPECT_EQ(flip->AlphaGet(2, 0), 12);
    auto mirror = make();
    mirror->Mirror();
    EXPECT_EQ(Rgb(*mirror, 0, 1), 0x000102u);
    EXPECT_EQ(mirror->AlphaGet(0, 1), 12);
    auto rot = make();
    rot->Rotate180();
    EXPECT_EQ(Rgb(*rot, 0, 0), 0x000102u);
    EXPECT_EQ(rot->AlphaGet(0, 0), 12);
    auto crop = make();
    DibImage piece;
    ASSERT_TRUE(crop->Crop(1, 0, 3, 1, &piece));  // the top row, columns 1 and 2
    EXPECT_EQ(piece.Width(), 2);
    EXPECT_EQ(piece.Height(), 1);
    EXPECT_EQ(Rgb(piece, 0, 0), 0x000101u);
    EXPECT_EQ(piece.AlphaGet(1, 0), 12);
    EXPECT_FALSE(crop->Crop(2, 0, 2, 2, &piece));  // empty width
    DibImage quarter(4, 2, 8, kDibBmp);
    ASSERT_TRUE(quarter.Rotate(90));
    EXPECT_EQ(quarter.Bpp(), 8u);
    EXPECT_GE(quarter.Height(), 4);
}

TEST(DibImage, SelectionFollowsThePixelsThroughCopiesAndGeometry)
{
    // A 3 x 2 image whose selection byte at (x, y) is 10y + x + 1.
    auto make = [] {
        auto img = std::make_unique<DibImage>(3, 2, 8, kDibBmp);
        EXPECT_TRUE(img->SelectionCreate());
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) img->SelectionSet(x, y, static_cast<std::uint8_t>(10 * y + x + 1));
        return img;
    };
    auto src = make();
    EXPECT_EQ(src->SelectionGet(3, 0), 0);  // outside
    DibImage with(*src, true, true, false), without(*src, true, false, true);
    EXPECT_EQ(with.SelectionGet(2, 1), 13);
    EXPECT_NE(with.SelectionBits(), src->SelectionBits());
    EXPECT_FALSE(without.HasSelection());

    auto flip = make();
    flip->Flip();
    EXPECT_EQ(flip->SelectionGet(2, 0), 13);
    auto mirror = make();
    mirror->Mirror();
    EXPECT_EQ(mirror->SelectionGet(0, 1), 13);
    auto rot = make();
    rot->Rotate180();
    EXPECT_EQ(rot->SelectionGet(0, 0), 13);
    auto crop = make();
    ASSERT_TRUE(crop->Crop(1, 0, 3, 1));  // the top row (y = 1), columns 1 and 2
    EXPECT_EQ(crop->SelectionGet(0, 0), 12);
    EXPECT_EQ(crop->SelectionGet(1, 0), 13);
    auto turned = make();
    ASSERT_TRUE(turned->Rotate(0));  // a 5 x 4 result; target (X, Y) samples (trunc(X - 0.5), trunc(Y - 0.5))
    EXPECT_EQ(turned->SelectionGet(2, 2), 12);
    EXPECT_EQ(turned->SelectionGet(4, 3), 0);  // sampled outside the source

    src->SelectionClear();
    EXPECT_EQ(src->SelectionGet(1, 1), 0);
    src->SelectionDelete();
    EXPECT_FALSE(src->HasSelection());
    DibImage empty;
    EXPECT_FALSE(empty.SelectionCreate());  // no pixels, no selection
}

TEST(DibImage, LayersAreOwnedKeptByInPlaceGeometryAndMovedByTransfer)
{
    DibImage img(4, 4, 24, kDibTga);
    DibImage* a = img.LayerCreate();
    DibImage* c = img.LayerCreate();
    DibImage* b = img.LayerCreate(1);  // inserted between
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(img.LayerCount(), 3);
    EXPECT_EQ(img.Layer(0), a);
    EXPECT_EQ(img.Layer(1), b);
    EXPECT_EQ(img.Layer(2), c);
    EXPECT_EQ(img.Layer(3), nullptr);
    EXPECT_EQ(b->Parent(), &img);
    EXPECT_EQ(b->Type(), static_cast<std::uint32_t>(kDibTga));
    ASSERT_TRUE(b->Create(2, 2, 8, kDibTga));

    ASSERT_TRUE(img.Crop(0, 0, 2, 2));  // replaced in place: the layers stay
    EXPECT_EQ(img.LayerCount(), 3);
    EXPECT_EQ(img.Layer(1), b);

    DibImage ghost;
    ghost.Ghost(img);
    EXPECT_EQ(ghost.LayerCount(), 3);
    EXPECT_EQ(ghost.Layer(2), c);
    EXPECT_EQ(ghost.LayerCreate(), nullptr);  // a ghost owns nothing
    ghost.Destroy();
    EXPECT_EQ(img.LayerCount(), 3);

    DibImage copy(img);
    EXPECT_EQ(copy.LayerCount(), 0);  // copies take pixels, not layers

    DibImage moved;
    moved.Transfer(img);
    EXPECT_EQ(img.LayerCount(), 0);
    ASSERT_EQ(moved.LayerCount(), 3);
    EXPECT_EQ(moved.Layer(1)->Parent(), &moved);

    EXPECT_TRUE(moved.LayerDelete(0));
    EXPECT_EQ(moved.Layer(0), b);
    EXPECT_TRUE(moved.LayerDelete());  // the last one
    EXPECT_EQ(moved.LayerCount(), 1);
    EXPECT_FALSE(moved.LayerDelete(5));
    moved.Destroy();
    EXPECT_EQ(moved.LayerCount(), 0);
}

TEST(MemoryFileHandler, ReadsWholeElementsAndGrowsOnWrite)
{
    std::uint8_t const data[5] = {1, 2, 3, 4, 5};
    MemoryFileHandler in(data, sizeof data);
    std::uint8_t buf[8] = {};
    EXPECT_EQ(in.Read(buf, 2, 3), 2u);  // 5 bytes: two whole elements of 2
    EXPECT_EQ(in.GetC(), -1);
    EXPECT_TRUE(in.Eof());
    EXPECT_FALSE(in.Seek(-1, 0));
    EXPECT_TRUE(in.Seek(10, 0));
    EXPECT_EQ(in.Read(buf, 1, 1), 0u);
    EXPECT_EQ(in.Error(), 1);

    MemoryFileHandler out;
    EXPECT_EQ(out.Tell(), -1);
    std::vector<std::uint8_t> big(5000, 7);
    EXPECT_EQ(out.Write(big.data(), 1, big.size()), big.size());
    EXPECT_EQ(out.Size(), 5000);
    EXPECT_TRUE(out.PutC(9));
    EXPECT_EQ(out.Buffer()[5000], 9);
}
