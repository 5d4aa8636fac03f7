// The window-free arithmetic of the drawing helpers: keeping rectangles inside bounds, mirroring
// for right-to-left windows, shadow offsets, colour bytes and the title-button scan.
#include "skingeometry.h"

#include <gtest/gtest.h>

TEST(SkinGeometry, KeepInsideMovesWithoutResizing)
{
    SkinRect const bounds{0, 0, 100, 80};
    struct Case {
        SkinRect in, out;
    } const table[] = {
        {{10, 10, 30, 30}, {10, 10, 30, 30}},      // already inside
        {{90, 70, 120, 100}, {70, 50, 100, 80}},   // past the right and bottom
        {{-20, -5, 10, 15}, {0, 0, 30, 20}},       // past the left and top
        {{50, 50, 250, 150}, {0, 0, 200, 100}},    // larger than the bounds: left and top aligned
    };
    for (Case const& c : table) EXPECT_EQ(SkinKeepInside(bounds, c.in), c.out) << c.in.left << "," << c.in.top;
}

TEST(SkinGeometry, MirroringAgainstTheWindowEdges)
{
    // A window from 100 to 300: x 110 lies 10 pixels inside its left edge, so 10 inside its right.
    EXPECT_EQ(SkinMirrorX(110, 100, 300), 290);
    EXPECT_EQ(SkinMirrorRect(SkinRect{110, 5, 150, 25}, 100, 300), (SkinRect{250, 5, 290, 25}));
}

TEST(SkinGeometry, ShadowOffsetsAreSignedBytesAndColoursRoundTrip)
{
    EXPECT_EQ(SkinShadowDx(0x0201), 1);
    EXPECT_EQ(SkinShadowDy(0x0201), 2);
    EXPECT_EQ(SkinShadowDx(0xFEFF), -1);
    EXPECT_EQ(SkinShadowDy(0xFEFF), -2);
    EXPECT_EQ(SkinShadowDx(0xFFFF0003), 3);  // bytes above the second play no part
    std::uint8_t bytes[3] = {};
    SkinColorToBytes(0x00332211, bytes);
    EXPECT_EQ(bytes[0], 0x11);
    EXPECT_EQ(bytes[2], 0x33);
    EXPECT_EQ(SkinColorFromBytes(bytes), 0x00332211u);
}

TEST(SkinGeometry, TitleButtonSearchFindsEachButtonInItsHalf)
{
    // A 100 x 60 calendar: "previous" at 5..15 x 3..10 and an L-shaped "next" (81..90 x 5..11
    // and 86..90 x 11..14). A "next" code in the left half and both codes in the lower half are
    // not buttons.
    int calls = 0;
    auto hit = [&calls](std::int32_t x, std::int32_t y) -> std::uint32_t {
        ++calls;
        if (y >= 3 && y < 10 && x >= 5 && x < 15) return kSkinHitTitlePrev;
        if ((y >= 5 && y < 11 && x >= 81 && x < 90) || (y >= 11 && y < 14 && x >= 86 && x < 90)) return kSkinHitTitleNext;
        if (y >= 12 && y < 20 && x >= 20 && x < 30) return kSkinHitTitleNext;
        if (y >= 30) return kSkinHitTitlePrev;
        return 0;
    };
    SkinRect prev, next;
    SkinScanTitleButtons(100, 60, hit, prev, next);
    EXPECT_EQ(prev, (SkinRect{3, 1, 17, 12}));  // widened by 2 on every side
    EXPECT_EQ(next, (SkinRect{81, 5, 90, 14}));
    EXPECT_LT(calls, 100 * 30 / 4);  // far fewer hit tests than points in the upper half

    SkinScanTitleButtons(100, 60, [](std::int32_t, std::int32_t) { return 0u; }, prev, next);
    EXPECT_TRUE(prev.IsEmpty());
    EXPECT_TRUE(next.IsEmpty());
}
