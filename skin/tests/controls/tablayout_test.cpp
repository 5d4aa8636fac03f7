#include "controls/tablayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

::testing::AssertionResult Is(SkinRect const& r, SkinRect const& e)
{
    if (r == e) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ") expected ("
                                         << e.left << "," << e.top << "," << e.right << "," << e.bottom << ")";
}

TEST(TabLayoutTest, SideFromStyle)
{
    struct Case {
        std::uint32_t style;
        SkinTabSide side;
    } const cases[] = {
        {0, SkinTabSide::Top},
        {kTcsMultiline, SkinTabSide::Top},
        {kTcsBottom, SkinTabSide::Bottom},
        {kTcsBottom | kTcsMultiline, SkinTabSide::Bottom},
        {kTcsVertical, SkinTabSide::Left},
        {kTcsVertical | kTcsMultiline, SkinTabSide::Left},
        {kTcsVertical | kTcsRight, SkinTabSide::Left},  // right needs the multi-line bit too
        {kTcsVertical | kTcsRight | kTcsMultiline, SkinTabSide::Right},
        {kTcsVertical | kTcsRight | kTcsMultiline | 0x0100, SkinTabSide::Right},
    };
    for (Case const& c : cases) EXPECT_EQ(SkinTabSideOf(c.style), c.side) << "style " << std::hex << c.style;
}

TEST(TabLayoutTest, PageRectanglePerSide)
{
    SkinRect const client{0, 0, 200, 100};
    struct Case {
        SkinTabSide side;
        std::vector<SkinRect> tabs;
        SkinRect page;
    } const cases[] = {
        // Two rows of top tabs: the lower row decides.
        {SkinTabSide::Top, {{2, 2, 60, 22}, {60, 2, 120, 22}, {2, 20, 80, 40}}, {0, 39, 200, 100}},
        {SkinTabSide::Bottom, {{2, 78, 60, 98}, {2, 60, 60, 80}}, {0, 0, 200, 61}},
        {SkinTabSide::Left, {{2, 2, 30, 50}, {2, 50, 34, 90}}, {33, 0, 200, 100}},
        {SkinTabSide::Right, {{170, 2, 198, 50}, {166, 50, 198, 90}}, {0, 0, 167, 100}},
        // No tabs, and a tab that lies beyond the client edge on its side: the client rectangle.
        {SkinTabSide::Top, {}, client},
        {SkinTabSide::Top, {{0, -30, 40, -10}}, client},
        {SkinTabSide::Right, {{260, 0, 300, 20}}, client},
    };
    for (Case const& c : cases)
        EXPECT_TRUE(Is(SkinTabPageRect(client, c.tabs.data(), c.tabs.size(), c.side), c.page)) << "side " << static_cast<int>(c.side);
}

TEST(TabLayoutTest, ContentCentredWhenItFits)
{
    SkinRect const tab{10, 0, 110, 20};  // 100 x 20
    SkinTabContent const both = SkinLayoutTabContent(tab, 16, 16, 40);
    // 16 + 4 + 40 = 60, centred: starts at 10 + 20.
    EXPECT_TRUE(Is(both.icon, {30, 2, 46, 18}));
    EXPECT_TRUE(Is(both.text, {50, 0, 90, 20}));

    SkinTabContent const textOnly = SkinLayoutTabContent(tab, 0, 0, 40);
    EXPECT_TRUE(textOnly.icon.IsEmpty());
    EXPECT_TRUE(Is(textOnly.text, {40, 0, 80, 20}));

    // Exactly fitting is still centred (no slack).
    SkinTabContent const exact = SkinLayoutTabContent(tab, 16, 16, 80);
    EXPECT_TRUE(Is(exact.icon, {10, 2, 26, 18}));
    EXPECT_TRUE(Is(exact.text, {30, 0, 110, 20}));
}

TEST(TabLayoutTest, ContentThatDoesNotFitStartsAtTheLeftEdge)
{
    SkinRect const tab{10, 0, 110, 20};
    SkinTabContent const wide = SkinLayoutTabContent(tab, 16, 16, 5000);
    EXPECT_TRUE(Is(wide.icon, {10, 2, 26, 18}));
    EXPECT_TRUE(Is(wide.text, {30, 0, 110, 20})) << "the text is cut at the tab's right edge";

    // An icon wider than the tab leaves an empty text rectangle, never an inverted one.
    SkinTabContent const bigIcon = SkinLayoutTabContent(tab, 200, 16, 10);
    EXPECT_TRUE(bigIcon.text.IsEmpty());
    EXPECT_GE(bigIcon.text.right, bigIcon.text.left);
}

TEST(TabLayoutTest, IconCentredVerticallyEitherWay)
{
    // A text taller than the icon and an icon taller than the tab both centre the icon.
    EXPECT_TRUE(Is(SkinLayoutTabContent({0, 10, 100, 30}, 8, 8, 20).icon, {34, 16, 42, 24}));
    EXPECT_TRUE(Is(SkinLayoutTabContent({0, 10, 100, 30}, 8, 30, 20).icon, {34, 5, 42, 35}));
}

TEST(TabLayoutTest, ImageSetByState)
{
    struct Case {
        SkinTabState state;
        std::uint32_t empty;
        int set;
    } const cases[] = {
        {{}, 0, 0},
        {{false, false, false, true, false}, 0, 1},   // selected
        {{false, false, true, false, false}, 0, 0},   // pressed means nothing without TCS_BUTTONS
        {{false, true, true, false, false}, 0, 1},    // a pressed button
        {{false, false, false, false, true}, 0, 2},   // highlighted
        {{false, false, false, true, true}, 0, 1},    // selected wins over highlighted
        {{true, true, true, true, true}, 0, 3},       // a disabled control: every tab disabled
        {{true, false, false, false, false}, 1u << 3, 0},  // empty sets fall back to normal
        {{false, false, false, true, false}, 1u << 1, 0},
        {{false, false, false, false, true}, 1u << 2, 0},
        {{false, false, false, true, false}, 1u << 0, 1},  // an empty normal set changes nothing
    };
    for (Case const& c : cases) EXPECT_EQ(SkinTabImageSet(c.state, c.empty), c.set) << "case " << (&c - cases);
}

}  // namespace
