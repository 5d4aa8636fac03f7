// The window-free arithmetic of the skinned scroll bars: clamps, visibility, thumb geometry and
// its inverse, the part hit test and the layout of the bars in a window.
#include "scrollbars/scrollmath.h"

#include <gtest/gtest.h>

namespace {

SkinScrollValues Values(std::int32_t min, std::int32_t max, std::uint32_t page, std::int32_t pos)
{
    SkinScrollValues v;
    v.min = min;
    v.max = max;
    v.page = page;
    v.pos = pos;
    return v;
}

}  // namespace

TEST(ScrollMath, MulDivRoundsAndRefusesZero)
{
    EXPECT_EQ(SkinMulDiv(10, 3, 4), 8);    // 7.5 rounds up
    EXPECT_EQ(SkinMulDiv(-10, 3, 4), -8);  // away from zero
    EXPECT_EQ(SkinMulDiv(5, 5, 0), -1);
    EXPECT_EQ(SkinMulDiv(0x40000000, 8, 1), -1);
}

TEST(ScrollMath, PositionAndPageClamps)
{
    struct Case {
        SkinScrollValues v;
        std::int32_t in, out;
    } const table[] = {
        {Values(0, 100, 10, 0), 500, 91},   // max - page + 1
        {Values(0, 100, 0, 0), 500, 100},   // page 0: max itself, never max + 1
        {Values(0, 100, 1, 0), 500, 100},
        {Values(10, 20, 0, 0), -5, 10},     // raised to min
        {Values(10, 20, 50, 0), 15, 10},    // page past the range: never below min
    };
    for (Case const& c : table) EXPECT_EQ(SkinScrollClampPos(c.v, c.in), c.out) << c.v.max << "/" << c.v.page;
    EXPECT_EQ(SkinScrollClampPage(Values(0, 39, 0, 0), 100), 40u);
    EXPECT_EQ(SkinScrollClampPage(Values(0, 39, 0, 0), 10), 10u);
    EXPECT_EQ(SkinScrollClampPage(Values(5, 4, 0, 0), 10), 0u);  // empty range
}

TEST(ScrollMath, ShowAndActiveRules)
{
    struct Case {
        std::uint32_t flags;
        SkinScrollValues v;
        bool show, active;
    } const table[] = {
        {0, Values(0, 100, 10, 0), true, true},
        {0, Values(0, 0, 0, 0), false, false},   // min = max with page 0: inactive
        {0, Values(5, 5, 0, 0), false, false},
        {0, Values(0, 9, 10, 0), false, false},  // a page past max: hidden and inactive
        {0, Values(0, 9, 11, 0), false, false},
        {kScrollAlwaysShowThumb, Values(0, 0, 0, 0), false, true},
        {kScrollFirstArrowDisabled | kScrollSecondArrowDisabled, Values(0, 100, 10, 0), true, false},
        {kScrollFirstArrowDisabled, Values(0, 100, 10, 0), true, true},
    };
    for (Case const& c : table) {
        EXPECT_EQ(SkinScrollWantsShow(c.v), c.show) << c.v.max << "/" << c.v.page;
        EXPECT_EQ(SkinScrollActive(c.flags, c.v), c.active) << c.flags << " " << c.v.max << "/" << c.v.page;
    }
    EXPECT_EQ(SkinScrollSize(-2, 17), 34);
    EXPECT_EQ(SkinScrollSize(12, 17), 12);
}

TEST(ScrollMath, ThumbLengthAndOffset)
{
    // A 200-pixel bar with 16-pixel arrows: a 168-pixel track.
    struct Case {
        SkinScrollValues v;
        std::int32_t minThumb, offset, length;
    } const table[] = {
        {Values(0, 99, 10, 0), 6, 0, 17},       // MulDiv(10, 168, 100)
        {Values(0, 99, 10, 90), 6, 151, 17},    // last position: thumb at the end
        {Values(0, 99, 10, 45), 6, 76, 17},     // MulDiv(45, 151, 90) = 75.5, rounded up
        {Values(0, 9999, 1, 0), 6, 0, 6},       // minimum thumb
        {Values(0, 9999, 1, 0), 8, 0, 8},
        {Values(0, 99, 0, 50), 6, 77, 16},      // page 0: arrow-sized thumb
        {Values(0, 99, 100, 0), 6, 0, 168},     // the whole range: as long as the track
        {Values(5, 4, 3, 0), 6, 0, 0},          // empty range: no thumb
        {Values(0, 99, 10, 500), 6, 151, 17},   // position past the end stays in the track
    };
    for (Case const& c : table) {
        SkinThumb const t = SkinScrollThumb(c.v, 200, 16, c.minThumb);
        EXPECT_EQ(t.offset, c.offset) << c.v.max << "/" << c.v.page << "/" << c.v.pos;
        EXPECT_EQ(t.length, c.length) << c.v.max << "/" << c.v.page << "/" << c.v.pos;
    }
    // A track shorter than the minimum thumb draws no thumb over the arrows.
    EXPECT_EQ(SkinScrollThumb(Values(0, 99, 10, 0), 36, 16, 6).length, 0);
    EXPECT_EQ(SkinScrollThumb(Values(0, 99, 10, 0), 38, 16, 6).length, 6);
}

TEST(ScrollMath, DragInverseRoundTrips)
{
    SkinScrollValues const v = Values(0, 99, 10, 0);
    for (std::int32_t pos : {0, 1, 30, 45, 89, 90}) {
        SkinScrollValues at = v;
        at.pos = pos;
        SkinThumb const t = SkinScrollThumb(at, 200, 16, 6);
        EXPECT_EQ(SkinScrollPosFromThumb(v, 200, 16, 6, t.offset), pos);
    }
    EXPECT_EQ(SkinScrollPosFromThumb(v, 200, 16, 6, -40), 0);
    EXPECT_EQ(SkinScrollPosFromThumb(v, 200, 16, 6, 4000), 90);
}

TEST(ScrollMath, PartHitTest)
{
    SkinScrollValues const v = Values(0, 99, 10, 45);  // thumb from 16 + 76 to 16 + 93
    struct Case {
        std::int32_t barLength, along, across;
        SkinScrollValues values;
        int part;
    } const table[] = {
        {200, 0, 5, v, kScrollPartFirstArrow},
        {200, 15, 5, v, kScrollPartFirstArrow},
        {200, 16, 5, v, kScrollPartPageBefore},
        {200, 92, 5, v, kScrollPartThumb},
        {200, 108, 5, v, kScrollPartThumb},
        {200, 109, 5, v, kScrollPartPageAfter},
        {200, 184, 5, v, kScrollPartSecondArrow},
        {200, 100, -1, v, kScrollPartNone},                    // beside the bar
        {200, 100, 16, v, kScrollPartNone},
        {200, 100, 5, Values(0, 99, 100, 0), kScrollPartNone}, // thumb as long as the track
        {20, 9, 5, v, kScrollPartFirstArrow},                  // too short for two arrows: halves
        {20, 10, 5, v, kScrollPartSecondArrow},
    };
    for (Case const& c : table)
        EXPECT_EQ(SkinScrollHitPart(c.values, c.barLength, 16, 6, c.along, c.across, 16), c.part) << c.barLength << " at " << c.along;
}

TEST(ScrollMath, PartRectangles)
{
    SkinScrollValues const v = Values(0, 99, 10, 45);
    SkinRect const bar{10, 100, 210, 116};
    EXPECT_EQ(SkinScrollPartRect(bar, false, v, 16, 6, kScrollPartFirstArrow), (SkinRect{10, 100, 26, 116}));
    EXPECT_EQ(SkinScrollPartRect(bar, false, v, 16, 6, kScrollPartThumb), (SkinRect{102, 100, 119, 116}));
    EXPECT_EQ(SkinScrollPartRect(bar, false, v, 16, 6, kScrollPartPageAfter), (SkinRect{119, 100, 194, 116}));
    SkinRect const vbar{0, 0, 16, 200};
    EXPECT_EQ(SkinScrollPartRect(vbar, true, v, 16, 6, kScrollPartSecondArrow), (SkinRect{0, 184, 16, 200}));
    EXPECT_TRUE(SkinScrollPartRect(vbar, true, Values(5, 4, 3, 0), 16, 6, kScrollPartThumb).IsEmpty());
}

TEST(ScrollMath, LayoutTakesRoomOnlyWhereItFits)
{
    struct Case {
        SkinScrollLayoutInput in;
        SkinRect client;
        bool h, v;
    } const table[] = {
        {{{0, 0, 100, 80}, true, true, 16, 16, false}, {0, 0, 84, 64}, true, true},
        {{{0, 0, 100, 80}, true, true, 16, 16, true}, {16, 0, 100, 64}, true, true},  // left bar
        {{{0, 0, 100, 16}, true, false, 16, 16, false}, {0, 0, 100, 16}, false, false},  // height not above thickness
        {{{0, 0, 16, 80}, false, true, 16, 16, false}, {0, 0, 0, 80}, false, true},    // width equal: still fits
        {{{0, 0, 100, 80}, false, false, 16, 16, false}, {0, 0, 100, 80}, false, false},
    };
    for (Case const& c : table) {
        SkinScrollLayout const out = SkinScrollLayoutClient(c.in);
        EXPECT_EQ(out.client, c.client);
        EXPECT_EQ(out.hVisible, c.h);
        EXPECT_EQ(out.vVisible, c.v);
    }
}

TEST(ScrollMath, BarsInTheWindow)
{
    SkinRect const window{100, 50, 300, 200};
    SkinRect const insets{2, 20, 2, 2};
    SkinScrollBarRects const right = SkinScrollBarsInWindow(window, insets, true, true, 16, 17, false);
    EXPECT_EQ(right.horizontal, (SkinRect{102, 182, 281, 198}));
    EXPECT_EQ(right.vertical, (SkinRect{281, 70, 298, 182}));
    EXPECT_EQ(right.corner, (SkinRect{281, 182, 298, 198}));
    SkinScrollBarRects const left = SkinScrollBarsInWindow(window, insets, true, true, 16, 17, true);
    EXPECT_EQ(left.horizontal, (SkinRect{119, 182, 298, 198}));
    EXPECT_EQ(left.vertical, (SkinRect{102, 70, 119, 182}));
    SkinScrollBarRects const none = SkinScrollBarsInWindow(window, insets, false, true, 16, 17, false);
    EXPECT_TRUE(none.horizontal.IsEmpty());
    EXPECT_TRUE(none.corner.IsEmpty());
    EXPECT_EQ(none.vertical.bottom, 198);
}

TEST(ScrollMath, DragReach)
{
    SkinRect const bar{100, 100, 300, 116};
    EXPECT_TRUE(SkinScrollDragInReach(bar, false, 53, 139));
    EXPECT_FALSE(SkinScrollDragInReach(bar, false, 51, 110));
    EXPECT_FALSE(SkinScrollDragInReach(bar, false, 200, 140));
    EXPECT_TRUE(SkinScrollDragInReach(bar, true, 77, 53));   // vertical: 24 across, 48 along
    EXPECT_FALSE(SkinScrollDragInReach(bar, true, 75, 110));
}
