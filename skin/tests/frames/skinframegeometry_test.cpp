// The frame's arithmetic over the default skin's nine rectangles: hit codes at the grips and one
// pixel beside them, the client rectangle of WM_NCCALCSIZE, the min/max merge, the double
// release and the menu bar's rows.
#include "frames/skinframegeometry.h"
#include "support/skinrectprint.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A 400 x 300 window: corners 8 x 26 above, 8 x 4 below, sides 4 wide.
struct Laid {
    SkinRect parts[9];
    Laid(std::int32_t w, std::int32_t h) { SkinLayoutNineParts(kDefaultFrameDesign, w, h, parts); }
};

struct HitCase {
    std::int32_t x, y;
    std::uint32_t sizing, fixed, maximised;
};

// Sizing, non-sizing and maximised answers at the same points of a 400 x 300 window with a menu
// bar from (4, 26) to (396, 46).
HitCase const kHits[] = {
    {0, 0, kSkinHitTopLeft, kSkinHitCaption, kSkinHitCaption},
    {4, 4, kSkinHitTopLeft, kSkinHitCaption, kSkinHitCaption},
    {5, 4, kSkinHitCaption, kSkinHitCaption, kSkinHitCaption},  // one pixel outside the square
    {4, 5, kSkinHitCaption, kSkinHitCaption, kSkinHitCaption},
    {100, 0, kSkinHitTop, kSkinHitCaption, kSkinHitCaption},
    {100, 4, kSkinHitTop, kSkinHitCaption, kSkinHitCaption},
    {100, 5, kSkinHitCaption, kSkinHitCaption, kSkinHitCaption},
    {399, 0, kSkinHitTopRight, kSkinHitCaption, kSkinHitCaption},
    {395, 4, kSkinHitTopRight, kSkinHitCaption, kSkinHitCaption},
    {394, 4, kSkinHitCaption, kSkinHitCaption, kSkinHitCaption},
    {0, 100, kSkinHitLeft, kSkinHitNowhere, kSkinHitNowhere},
    {399, 100, kSkinHitRight, kSkinHitNowhere, kSkinHitNowhere},
    {399, 299, kSkinHitBottomRight, kSkinHitNowhere, kSkinHitNowhere},
    {395, 296, kSkinHitBottomRight, kSkinHitNowhere, kSkinHitNowhere},
    {394, 299, kSkinHitBottom, kSkinHitNowhere, kSkinHitNowhere},  // corner rectangle, outside its square
    {0, 299, kSkinHitBottomLeft, kSkinHitNowhere, kSkinHitNowhere},
    {5, 299, kSkinHitBottom, kSkinHitNowhere, kSkinHitNowhere},
    {200, 298, kSkinHitBottom, kSkinHitNowhere, kSkinHitNowhere},
    {200, 30, kSkinHitMenu, kSkinHitMenu, kSkinHitMenu},
    {200, 200, kSkinHitClient, kSkinHitClient, kSkinHitClient},
    {400, 100, kSkinHitError, kSkinHitError, kSkinHitNowhere},
};

TEST(FrameHitTest, AnswersByBorderAndSizingBorder)
{
    Laid const l(400, 300);
    SkinRect const bar{4, 26, 396, 46};
    for (HitCase const& c : kHits) {
        SkinPoint32 const p{c.x, c.y};
        EXPECT_EQ(SkinFrameHitTest(l.parts, bar, 0, SkinHitState{true, false}, p), c.sizing) << c.x << "," << c.y;
        EXPECT_EQ(SkinFrameHitTest(l.parts, bar, 0, SkinHitState{false, false}, p), c.fixed) << c.x << "," << c.y;
        EXPECT_EQ(SkinFrameHitTest(l.parts, bar, 0, SkinHitState{true, true}, p), c.maximised) << c.x << "," << c.y;
    }
}

TEST(FrameHitTest, PartsAnswerFirstButAMaximisedFrameTakesOnlyTheCaption)
{
    Laid const l(400, 300);
    SkinPoint32 const edge{0, 100};
    EXPECT_EQ(SkinFrameHitTest(l.parts, SkinRect{}, kSkinHitTopLeft, SkinHitState{true, false}, edge), kSkinHitTopLeft);
    EXPECT_EQ(SkinFrameHitTest(l.parts, SkinRect{}, kSkinHitTopLeft, SkinHitState{true, true}, edge), kSkinHitNowhere);
    EXPECT_EQ(SkinFrameHitTest(l.parts, SkinRect{}, kSkinHitCaption, SkinHitState{true, true}, edge), kSkinHitCaption);
}

TEST(DialogHitTest, TakesOnlyTheCaptionFromPartsAndSizesOnlyWhenNotMaximised)
{
    Laid const l(400, 300);
    struct {
        std::int32_t x, y;
        std::uint32_t parts, sizing, maximised, fixed;
    } const cases[] = {
        {0, 0, 0, kSkinHitTopLeft, kSkinHitCaption, kSkinHitCaption},
        {100, 10, 0, kSkinHitCaption, kSkinHitCaption, kSkinHitCaption},
        {0, 100, kSkinHitTopLeft, kSkinHitLeft, kSkinHitNowhere, kSkinHitNowhere},  // a sizing text is ignored
        {399, 299, 0, kSkinHitBottomRight, kSkinHitNowhere, kSkinHitNowhere},
        {200, 200, 0, kSkinHitClient, kSkinHitClient, kSkinHitClient},
        {200, 200, kSkinHitCaption, kSkinHitCaption, kSkinHitCaption, kSkinHitCaption},
        {400, 100, 0, kSkinHitNowhere, kSkinHitNowhere, kSkinHitNowhere},
    };
    for (auto const& c : cases) {
        SkinPoint32 const p{c.x, c.y};
        EXPECT_EQ(SkinDialogHitTest(l.parts, c.parts, SkinHitState{true, false}, p), c.sizing) << c.x << "," << c.y;
        EXPECT_EQ(SkinDialogHitTest(l.parts, c.parts, SkinHitState{true, true}, p), c.maximised) << c.x << "," << c.y;
        EXPECT_EQ(SkinDialogHitTest(l.parts, c.parts, SkinHitState{false, false}, p), c.fixed) << c.x << "," << c.y;
    }
}

TEST(ShrinkToClient, TakesBordersAndBandAndNeverInverts)
{
    struct {
        SkinRect window;
        bool rtl;
        std::int32_t band;
        SkinRect expected;
    } const cases[] = {
        {{100, 50, 500, 350}, false, 0, {104, 76, 496, 346}},
        {{100, 50, 500, 350}, false, 20, {104, 96, 496, 346}},
        {{100, 50, 500, 350}, true, 0, {104, 76, 496, 346}},
        {{0, 0, 6, 20}, false, 0, {4, 26, 4, 26}},        // narrower than the sides, lower than the caption
        {{0, 0, 160, 24}, false, 0, {4, 26, 156, 26}},    // an iconic window's height
        {{0, 0, 1, 1}, false, 40, {4, 66, 4, 66}},
    };
    for (auto const& c : cases) {
        SkinRect const r = SkinShrinkToClient(c.window, kDefaultFrameDesign, c.rtl, c.band);
        EXPECT_EQ(r, c.expected);
        EXPECT_GE(r.right, r.left);
        EXPECT_GE(r.bottom, r.top);
    }
    SkinRect lopsided[9];
    for (int i = 0; i < 9; ++i) lopsided[i] = kDefaultFrameDesign[i];
    lopsided[kSkinPartLeft].right = 10;  // left border 10, right 4
    EXPECT_EQ(SkinShrinkToClient(SkinRect{0, 0, 100, 100}, lopsided, false, 0), (SkinRect{10, 26, 96, 96}));
    EXPECT_EQ(SkinShrinkToClient(SkinRect{0, 0, 100, 100}, lopsided, true, 0), (SkinRect{4, 26, 90, 96}));
}

TEST(MinMax, BordersMergedWithTheApplicationsAnswer)
{
    SkinMinMax ours;
    ours.minTrack = SkinMinimumTrackSize(kDefaultFrameDesign);
    EXPECT_EQ(ours.minTrack, (SkinSize{18, 32}));
    ours.maxTrack = SkinSize{1920, 1080};
    SkinMaximiseOverWorkArea(ours, SkinRect{1920, 0, 3840, 1040}, SkinRect{1920, 0, 3840, 1080});
    EXPECT_EQ(ours.maxPosition.x, 0);  // relative to the second monitor, not the virtual screen
    EXPECT_EQ(ours.maxSize, (SkinSize{1920, 1040}));

    SkinMinMax theirs = ours;
    theirs.minTrack = SkinSize{300, 10};
    theirs.maxTrack = SkinSize{2000, 800};
    SkinMinMax const merged = SkinMergeMinMax(ours, theirs);
    EXPECT_EQ(merged.minTrack, (SkinSize{300, 32}));
    EXPECT_EQ(merged.maxTrack, (SkinSize{1920, 800}));

    SkinMinMax child;
    SkinMaximiseMdiChild(child, kDefaultFrameDesign, SkinSize{600, 400}, SkinSize{1024, 768});
    EXPECT_EQ(child.maxPosition.x, -4);
    EXPECT_EQ(child.maxPosition.y, -26);
    EXPECT_EQ(child.maxSize, (SkinSize{608, 430}));
    EXPECT_EQ(child.maxTrack, (SkinSize{1024, 768}));
}

TEST(DoubleRelease, UnderASecondByTicksOnly)
{
    EXPECT_TRUE(SkinIsDoubleRelease(true, 5000, 5999));
    EXPECT_FALSE(SkinIsDoubleRelease(true, 5000, 6000));
    EXPECT_FALSE(SkinIsDoubleRelease(true, 5000, 5000 + 3600 * 1000 - 1));  // an hour later, a second earlier
    EXPECT_FALSE(SkinIsDoubleRelease(false, 0, 0));
    EXPECT_TRUE(SkinIsDoubleRelease(true, 0xFFFFFF00u, 0x100u));  // across the wrap
    EXPECT_FALSE(SkinIsDoubleRelease(true, 5000, 4999));          // a clock that went back
}

std::vector<SkinSize> Titles()
{
    // File Edit View Tools Help, as a fake measure: 7 pixels a character plus 8 of margins.
    return {{36, 16}, {36, 16}, {36, 16}, {43, 16}, {36, 16}};
}

TEST(MenuBarLayout, WrapsTitlesIntoRows)
{
    SkinBarMargins const m{1, 2, 3, 4};
    SkinBarLayout const wide = SkinLayoutMenuBar(Titles(), 400, m, false);
    EXPECT_EQ(wide.rows, 1);
    EXPECT_EQ(wide.rowHeight, 18);
    EXPECT_EQ(wide.height, 18 + 6);
    ASSERT_EQ(wide.items.size(), 5u);
    EXPECT_EQ(wide.items[0], (SkinRect{5, 2, 41, 20}));
    EXPECT_EQ(wide.items[1], (SkinRect{41, 2, 77, 20}));

    SkinBarLayout const narrow = SkinLayoutMenuBar(Titles(), 120, m, false);
    EXPECT_EQ(narrow.rows, 2);
    EXPECT_EQ(narrow.height, 2 * 18 + 6);
    EXPECT_EQ(narrow.items[3], (SkinRect{1, 20, 44, 38}));  // the fourth starts the second row at the inner left

    // One title wider than the bar stays on the first row; nothing: no bar.
    SkinBarLayout const huge = SkinLayoutMenuBar({{500, 16}}, 100, m, false);
    EXPECT_EQ(huge.rows, 1);
    EXPECT_EQ(SkinLayoutMenuBar({}, 400, m, false).height, 0);

    // The MDI buttons start the titles after the icon and take a row of their own when the last
    // title leaves no room for them.
    SkinBarLayout const mdi = SkinLayoutMenuBar(Titles(), 400, m, true);
    EXPECT_EQ(mdi.items[0].left, 1 + 20);
    EXPECT_EQ(mdi.rows, 1);
    EXPECT_EQ(SkinLayoutMenuBar(Titles(), 240, m, true).rows, 2);
}

TEST(MenuBarLayout, RowsMatchTheLaidOutTitlesAtEveryWidth)
{
    std::vector<SkinSize> titles = Titles();
    titles.push_back({90, 20});
    for (bool mdi : {false, true}) {
        for (std::int32_t width = 40; width <= 1200; ++width) {
            SkinBarLayout const l = SkinLayoutMenuBar(titles, width, SkinBarMargins{2, 1, 2, 1}, mdi);
            std::int32_t bottom = 0;
            for (SkinRect const& r : l.items) bottom = std::max(bottom, r.bottom);
            // Every title lies inside the height reserved for the bar, above its bottom margin.
            EXPECT_LE(bottom, l.height - 1) << width;
            EXPECT_EQ(l.height, l.rows * l.rowHeight + 2) << width;
            // The rows the titles take (the top margin is 1), and the buttons' row at most.
            std::int32_t const titleRows = (bottom - 1) / l.rowHeight;
            EXPECT_TRUE(l.rows == titleRows || (mdi && l.rows == titleRows + 1)) << width;
        }
    }
}

}  // namespace
