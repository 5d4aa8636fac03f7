// Quarter turns: a 3 x 2 picture of six colours turned by 90 and 270 degrees, checked pixel by
// pixel through the canvas, onto a context and back from one.
#include "win/skingdi.h"
#include "win/skinrotate.h"
#include "win/skinsurface.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Row by row from the top: red, green, blue / yellow, cyan, magenta.
constexpr std::uint32_t kPicture[2][3] = {{0xFF0000, 0x00FF00, 0x0000FF}, {0xFFFF00, 0x00FFFF, 0xFF00FF}};

// What a 2 x 3 result holds at (x, y), per angle, row by row from the top.
// Clockwise 90: the left column (red, yellow) becomes the top row, read from the right.
constexpr std::uint32_t kTurned90[3][2] = {{0xFFFF00, 0xFF0000}, {0x00FFFF, 0x00FF00}, {0xFF00FF, 0x0000FF}};
// Clockwise 270: the left column becomes the bottom row, read from the left.
constexpr std::uint32_t kTurned270[3][2] = {{0x0000FF, 0xFF00FF}, {0x00FF00, 0x00FFFF}, {0xFF0000, 0xFFFF00}};

struct Turn {
    int degrees;
    std::uint32_t const (*expected)[2];
};
constexpr Turn kTurns[] = {{90, kTurned90}, {270, kTurned270}};

void Paint(SkinDibCanvas& canvas)
{
    std::uint32_t* p = canvas.Pixels();
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) p[y * 3 + x] = kPicture[y][x];
}

class SkinRotate : public ::testing::Test {
protected:
    void SetUp() override { mLive = SkinGdiLiveObjects(); }
    void TearDown() override { EXPECT_EQ(SkinGdiLiveObjects(), mLive) << "GDI objects leaked"; }

private:
    long mLive = 0;
};

TEST_F(SkinRotate, TurnsEveryPixelOfTheCanvasOntoAContext)
{
    for (Turn const& turn : kTurns) {
        SkinDibCanvas canvas(3, 2);
        ASSERT_TRUE(canvas.Valid());
        Paint(canvas);
        Surface target(6, 6, RGB(1, 2, 3));
        ASSERT_TRUE(SkinRotateBlt(target.dc, 2, 1, canvas, turn.degrees));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                bool const inside = x >= 2 && x < 4 && y >= 1 && y < 4;
                std::uint32_t const want = inside ? turn.expected[y - 1][x - 2] : 0x010203u;
                EXPECT_EQ(target.At(x, y), want) << turn.degrees << " degrees at " << x << "," << y;
            }
    }
}

TEST_F(SkinRotate, TurnsAPieceOfAContextIntoTheCanvas)
{
    for (Turn const& turn : kTurns) {
        Surface source(5, 4, RGB(9, 9, 9));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                std::uint32_t const c = kPicture[y][x];
                source.Fill(RECT{1 + x, 2 + y, 2 + x, 3 + y}, RGB(c >> 16, (c >> 8) & 0xFF, c & 0xFF));
            }
        SkinDibCanvas turned(2, 3);
        ASSERT_TRUE(SkinRotateFromDC(turned, source.dc, 1, 2, turn.degrees));
        std::uint32_t const* p = turned.Pixels();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 2; ++x)
                EXPECT_EQ(p[y * 2 + x] & 0xFFFFFFu, turn.expected[y][x]) << turn.degrees << " degrees at " << x << "," << y;
    }
}

TEST_F(SkinRotate, NinetyAndTwoSeventyUndoEachOther)
{
    std::uint32_t const flat[6] = {1, 2, 3, 4, 5, 6};
    std::uint32_t turned[6] = {}, back[6] = {};
    ASSERT_TRUE(SkinTurnPixels(flat, 3, 2, turned, 90));
    ASSERT_TRUE(SkinTurnPixels(turned, 2, 3, back, 270));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(back[i], flat[i]);
}

TEST_F(SkinRotate, RefusesOtherAnglesAndEmptyPictures)
{
    std::uint32_t const flat[6] = {1, 2, 3, 4, 5, 6};
    std::uint32_t out[6] = {7, 7, 7, 7, 7, 7};
    for (int degrees : {0, 45, 180, -90, 360}) EXPECT_FALSE(SkinTurnPixels(flat, 3, 2, out, degrees)) << degrees;
    EXPECT_EQ(out[0], 7u);
    EXPECT_FALSE(SkinTurnPixels(flat, 0, 2, out, 90));
    SkinDibCanvas empty(0, 5);
    EXPECT_FALSE(empty.Valid());
    Surface target(4, 4, RGB(0, 0, 0));
    EXPECT_FALSE(SkinRotateBlt(target.dc, 0, 0, empty, 90));
}

}  // namespace
