// The popup menus' arithmetic: mnemonics, sizes, placement inside a work area, scrolling, the
// item under a point and the keyboard's walk.
#include "menus/skinmenugeometry.h"
#include "support/skinrectprint.h"

#include <gtest/gtest.h>

namespace {

SkinRect const kWork{0, 0, 800, 600};

}  // namespace

TEST(SkinMenuGeometry, MnemonicIsTheCharacterAfterTheFirstSingleAmpersand)
{
    struct Case {
        wchar_t const* text;
        wchar_t mnemonic;
    } const table[] = {
        {L"&File", L'F'},        {L"Save && E&xit", L'x'}, {L"a&&b", 0},   {L"\u00E9&\u00E9", 0xE9},
        {L"x&", 0},              {L"", 0},                 {L"&&&a", L'a'}, {L"plain", 0},
        {L"&&&&", 0},            {L"Op&en\tCtrl+O", L'e'},
    };
    for (Case const& c : table) EXPECT_EQ(SkinMenuMnemonicChar(c.text), c.mnemonic) << "text #" << (&c - table);
}

TEST(SkinMenuGeometry, SizesCountFrameInsetsAndBothSquareColumns)
{
    EXPECT_EQ(SkinMenuItemHeight(14, 0, 2, 3), 21);
    EXPECT_EQ(SkinMenuItemHeight(14, 16, 2, 3), 23);  // an icon taller than the text
    EXPECT_EQ(SkinMenuTextWidth(50, false, 12), 50);
    EXPECT_EQ(SkinMenuTextWidth(50, true, 12), 62);
    SkinSize const s = SkinMeasurePopup(100, 5, 20, SkinMenuFrame{2, 3, 4, 5}, SkinMenuMargins{1, 0, 6, 0});
    EXPECT_EQ(s.width, 100 + 2 + 4 + 1 + 6 + 40 + 1);
    EXPECT_EQ(s.height, 5 * 20 + 3 + 5);
    SkinSize const empty = SkinMeasurePopup(0, 0, 20, SkinMenuFrame{2, 3, 4, 5}, SkinMenuMargins{});
    EXPECT_EQ(empty.height, 8);  // the frame alone
}

TEST(SkinMenuGeometry, PlacementByFlagsDirectionAndWorkArea)
{
    struct Case {
        std::int32_t x, y, w, h;
        std::uint32_t flags;
        bool rtl;
        SkinRect out;
    } const table[] = {
        {100, 100, 50, 40, 0, false, {100, 100, 150, 140}},
        {100, 100, 50, 40, kSkinMenuRightAlign, false, {50, 100, 100, 140}},
        {100, 100, 51, 41, kSkinMenuCenterAlign, false, {75, 100, 126, 141}},  // half rounded down to the left
        {100, 100, 50, 40, kSkinMenuBottomAlign, false, {100, 60, 150, 100}},
        {100, 100, 50, 41, kSkinMenuVCenterAlign, false, {100, 80, 150, 121}},
        {100, 100, 50, 40, 0, true, {50, 100, 100, 140}},                      // right to left: right edge at x
        {100, 100, 50, 40, kSkinMenuRightAlign, true, {100, 100, 150, 140}},
        {100, 100, 50, 40, kSkinMenuCenterAlign, true, {75, 100, 125, 140}},
        {780, 590, 50, 40, 0, false, {750, 560, 800, 600}},                    // pushed back from right and bottom
        {10, 10, 50, 40, kSkinMenuRightAlign | kSkinMenuBottomAlign, false, {0, 0, 50, 40}},  // from left and top
        {300, 300, 900, 700, 0, false, {0, 0, 800, 600}},                      // larger: the whole work area
    };
    for (Case const& c : table)
        EXPECT_EQ(SkinPlacePopupMenu(c.x, c.y, c.w, c.h, c.flags, c.rtl, kWork), c.out) << "case #" << (&c - table);
    // A work area that does not start at the origin (a second monitor).
    EXPECT_EQ(SkinPlacePopupMenu(0, 0, 50, 40, 0, false, SkinRect{800, 100, 1600, 700}), (SkinRect{800, 100, 850, 140}));
}

TEST(SkinMenuGeometry, SubmenusStayInsideTheWorkArea)
{
    struct Case {
        SkinRect item;
        bool rtl;
        SkinRect out;
    } const table[] = {
        {{100, 100, 200, 120}, false, {200, 100, 280, 160}},  // beside the item
        {{100, 570, 200, 590}, false, {200, 539, 280, 599}},  // pulled up to a pixel above the bottom
        {{700, 100, 790, 120}, false, {620, 100, 700, 160}},  // flipped to the item's left
        {{700, 570, 790, 590}, false, {620, 539, 700, 599}},  // both
        {{100, 100, 200, 120}, true, {20, 100, 100, 160}},    // right to left: on the item's left
        {{30, 100, 130, 120}, true, {130, 100, 210, 160}},    // right to left, flipped at the left edge
    };
    for (Case const& c : table) EXPECT_EQ(SkinPlaceSubmenu(c.item, 80, 60, c.rtl, kWork), c.out) << "case #" << (&c - table);
    // Taller than the work area: held at a pixel below its top.
    EXPECT_EQ(SkinPlaceSubmenu(SkinRect{100, 100, 200, 120}, 80, 700, false, kWork).top, 1);
}

TEST(SkinMenuGeometry, BarPopupsOpenUnderTheirTitleOrAboveIt)
{
    struct Case {
        SkinRect title;
        SkinRect out;
    } const table[] = {
        {{10, 20, 50, 40}, {10, 40, 110, 140}},       // under the title
        {{750, 20, 790, 40}, {690, 40, 790, 140}},    // ends at the title's right
        {{10, 500, 50, 520}, {10, 400, 110, 500}},    // opens upwards
        {{-30, 20, 10, 40}, {0, 40, 100, 140}},       // the title is first moved inside
    };
    for (Case const& c : table) EXPECT_EQ(SkinPlaceBarPopup(c.title, 100, 100, false, 0, kWork), c.out) << "case #" << (&c - table);
    EXPECT_EQ(SkinPlaceBarPopup(SkinRect{10, 20, 50, 40}, 100, 100, true, 300, kWork), (SkinRect{200, 40, 300, 140}));
    // Taller than the room above and below: held a pixel inside the top.
    SkinRect const tall = SkinPlaceBarPopup(SkinRect{10, 300, 50, 320}, 100, 700, false, 0, kWork);
    EXPECT_EQ(tall.top, 1);
    EXPECT_EQ(tall.bottom, 599);
}

TEST(SkinMenuGeometry, ScrollingDropsAnItemWhenUnderTenPixelsRemain)
{
    struct Case {
        std::int32_t client;
        std::size_t count;
        bool scrolling;
        std::int32_t visible, up, down;
    } const table[] = {
        {200, 10, false, 10, 0, 0},   // all fit exactly
        {209, 20, true, 9, 14, 14},   // remainder 9: one less (spare 29)
        {210, 20, true, 10, 5, 5},    // remainder 10: all that fit
        {15, 20, true, 0, 7, 7},      // not even one
        {100, 0, false, 0, 0, 0},
    };
    for (Case const& c : table) {
        SkinMenuScroll const s = SkinMenuScrollFor(c.client, c.count, 20);
        EXPECT_EQ(s.scrolling, c.scrolling) << c.client;
        EXPECT_EQ(s.visible, c.visible) << c.client;
        EXPECT_EQ(s.upHeight, c.up) << c.client;
        EXPECT_EQ(s.downHeight, c.down) << c.client;
    }
}

TEST(SkinMenuGeometry, ItemUnderAPointIsAVisibleItemOfTheList)
{
    SkinRect const client{0, 0, 100, 209};
    SkinMenuScroll const s = SkinMenuScrollFor(209, 12, 20);  // 9 visible, scroll areas of 14
    ASSERT_EQ(s.visible, 9);
    struct Case {
        std::int32_t x, y, first;
        std::int32_t index;
    } const table[] = {
        {50, 13, 0, -1},     // up-scroll area
        {50, 14, 0, 0},      {50, 33, 0, 0},  {50, 34, 0, 1},
        {50, 193, 0, 8},     // last visible item
        {50, 194, 0, -1},    // band below the last item (was first + visible)
        {50, 195, 0, -1},    // down-scroll area
        {50, 14, 3, 3},      {50, 193, 3, 11},
        {-1, 50, 0, -1},     {100, 50, 0, -1},
    };
    for (Case const& c : table)
        EXPECT_EQ(SkinMenuItemAt(c.x, c.y, client, s, c.first, 12, 20), c.index) << c.x << "," << c.y << " first " << c.first;
    // Short list without scrolling: below the last item is nothing.
    SkinMenuScroll const plain = SkinMenuScrollFor(200, 3, 20);
    EXPECT_EQ(SkinMenuItemAt(50, 70, SkinRect{0, 0, 100, 200}, plain, 0, 3, 20), -1);
    EXPECT_EQ(SkinMenuItemAt(50, 5, SkinRect{0, 0, 100, 200}, plain, 0, 0, 20), -1);  // empty list
    EXPECT_EQ(SkinMenuItemTop(5, client, s, 3, 20), 14 + 40);
}

TEST(SkinMenuGeometry, UpAndDownWrapAndSkipSeparatorsOnly)
{
    // 0 item, 1 separator, 2 item (disabled items are ordinary stops), 3 separator, 4 item
    std::vector<bool> const seps{false, true, false, true, false};
    struct Case {
        std::int32_t hot;
        bool forward;
        std::int32_t next;
    } const table[] = {
        {-1, true, 0}, {-1, false, 4}, {0, true, 2}, {2, true, 4}, {4, true, 0},
        {0, false, 4}, {4, false, 2}, {2, false, 0},
    };
    for (Case const& c : table) EXPECT_EQ(SkinMenuStep(seps, c.hot, c.forward), c.next) << c.hot << (c.forward ? " down" : " up");
    EXPECT_EQ(SkinMenuStep(std::vector<bool>{true, true}, -1, true), -1);
    EXPECT_EQ(SkinMenuStep(std::vector<bool>{}, -1, true), -1);
    EXPECT_EQ(SkinMenuStep(std::vector<bool>{true, false}, 1, true), 1);  // the only stop
}
