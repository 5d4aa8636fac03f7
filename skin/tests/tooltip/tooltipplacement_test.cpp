#include "tooltip/tooltipplacement.h"

#include <gtest/gtest.h>

namespace {

struct FormulaCase {
    std::uint32_t placement;
    std::int32_t left, top;
};

// A 31 x 17 tip at (500, 400): odd sizes show the halves rounding toward zero.
TEST(TipPlacement, EachPlacementHasItsFormula)
{
    FormulaCase const cases[] = {
        {0, 502, 422}, {1, 485, 422}, {2, 467, 422}, {3, 502, 392}, {4, 467, 392},
        {5, 502, 381}, {6, 485, 381}, {7, 467, 381}, {8, 502, 422}, {0xFFFFFFFFu, 502, 422},
    };
    for (auto const& c : cases) {
        SkinRect const r = SkinTipRectForPlacement(500, 400, 31, 17, c.placement);
        EXPECT_EQ(r.left, c.left) << "placement " << c.placement;
        EXPECT_EQ(r.top, c.top) << "placement " << c.placement;
        EXPECT_EQ(r.Width(), 31) << "placement " << c.placement;
        EXPECT_EQ(r.Height(), 17) << "placement " << c.placement;
    }
}

TEST(TipPlacement, HalvesRoundTowardZeroAtNegativeAnchors)
{
    SkinRect const r = SkinTipRectForPlacement(-100, -50, 31, 17, 1);
    EXPECT_EQ(r.left, -115);
    SkinRect const s = SkinTipRectForPlacement(-100, -50, 31, 17, 3);
    EXPECT_EQ(s.top, -58);
}

SkinRect const kArea{0, 0, 1024, 740};

TEST(TipPlacement, APreferredPlacementThatFitsIsKept)
{
    for (std::uint32_t placement = 0; placement < 8; ++placement) {
        SkinRect const r = SkinPlaceTip(500, 400, 60, 30, kArea, placement);
        SkinRect const expected = SkinTipRectForPlacement(500, 400, 60, 30, placement);
        EXPECT_EQ(r.left, expected.left) << placement;
        EXPECT_EQ(r.top, expected.top) << placement;
    }
}

TEST(TipPlacement, ABottomRightAnchorTakesTheFirstFitInOrder)
{
    // Below is off the bottom (0, 1, 2 fail), right is off the right (3 fails): 4 is the first.
    SkinRect const r = SkinPlaceTip(1000, 730, 60, 16, kArea, 0);
    EXPECT_EQ(r.left, 1000 - 2 - 60);
    EXPECT_EQ(r.top, 730 - 8);
    // A taller tip does not fit left and centred either (its bottom passes the area's): 7.
    SkinRect const t = SkinPlaceTip(1000, 730, 60, 40, kArea, 0);
    EXPECT_EQ(t.left, 1000 - 2 - 60);
    EXPECT_EQ(t.top, 730 - 2 - 40);
}

TEST(TipPlacement, EdgesMeetingTheAreaCountAsInside)
{
    // Placement 0 ends exactly on the right and bottom edges.
    SkinRect const r = SkinPlaceTip(1024 - 2 - 60, 740 - 22 - 30, 60, 30, kArea, 0);
    EXPECT_EQ(r.right, 1024);
    EXPECT_EQ(r.bottom, 740);
    EXPECT_TRUE(SkinTipFits(r, kArea));
    EXPECT_FALSE(SkinTipFits(SkinRect{1, 1, 1025, 20}, kArea));
}

TEST(TipPlacement, ATipThatFitsNowhereIsKeptInsideTheArea)
{
    // Top-left anchor, a tip taller than the whole area: aligned with the area's top-left.
    SkinRect const r = SkinPlaceTip(3, 3, 200, 900, kArea, 0);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.Height(), 900);
    // A wide tip at the top-left: moved right into the area, never off its left edge.
    SkinRect const w = SkinPlaceTip(5, 5, 1000, 800, kArea, 5);
    EXPECT_GE(w.left, 0);
    EXPECT_GE(w.top, 0);
}

TEST(TipPlacement, ASecondMonitorWithNegativeCoordinates)
{
    SkinRect const left{-1280, -200, 0, 824};
    SkinRect const r = SkinPlaceTip(-10, 810, 80, 20, left, 0);
    EXPECT_TRUE(SkinTipFits(r, left));
    // 0 to 3 pass the right or bottom edge; 4, left and centred vertically, fits.
    EXPECT_EQ(r.left, -10 - 2 - 80);
    EXPECT_EQ(r.top, 800);
    SkinRect const kept = SkinPlaceTip(-1270, -190, 80, 20, left, 6);
    EXPECT_EQ(kept.left, -1268);
    EXPECT_EQ(kept.top, -168);
}

}  // namespace
