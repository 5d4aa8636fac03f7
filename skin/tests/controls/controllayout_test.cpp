#include "controls/controllayout.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kNone = 0;

bool Same(SkinRect const& a, SkinRect const& b)
{
    return a == b;
}

TEST(ControlLayoutTest, ContentPlacementByStyle)
{
    SkinRect const area{10, 20, 110, 60};  // 100 x 40
    struct Case {
        std::uint32_t style;
        bool centreByDefault;
        SkinRect expected;
    } const cases[] = {
        {0, true, {40, 35, 80, 45}},                  // push button: centred both ways
        {0, false, {10, 35, 50, 45}},                 // check box: left, centred vertically
        {kBsLeft, true, {10, 35, 50, 45}},
        {kBsRight, false, {70, 35, 110, 45}},
        {kBsCenter, false, {40, 35, 80, 45}},
        {kBsTop, true, {40, 20, 80, 30}},
        {kBsBottom, true, {40, 50, 80, 60}},
        {kBsVCenter | kBsRight, true, {70, 35, 110, 45}},
        {kBsTop | kBsLeft, false, {10, 20, 50, 30}},
    };
    for (Case const& c : cases)
        EXPECT_TRUE(Same(SkinPlaceContent(area, 40, 10, c.style, c.centreByDefault), c.expected)) << "style " << c.style;
}

TEST(ControlLayoutTest, ContentLargerThanTheAreaKeepsTheAreaExtent)
{
    SkinRect const area{0, 0, 50, 20};
    for (std::uint32_t style : {kNone, kBsLeft, kBsRight, kBsCenter, kBsTop, kBsBottom}) {
        SkinRect const r = SkinPlaceContent(area, 10000, 100, style, true);
        EXPECT_TRUE(Same(r, area)) << "style " << style;
    }
}

TEST(ControlLayoutTest, FirstNonEmptyTakesTheLastEvenWhenEmpty)
{
    int const list[] = {4, 2, 0};
    EXPECT_EQ(SkinFirstNonEmpty(0, list, 3), 4);
    EXPECT_EQ(SkinFirstNonEmpty(1u << 4, list, 3), 2);
    EXPECT_EQ(SkinFirstNonEmpty((1u << 4) | (1u << 2), list, 3), 0);
    EXPECT_EQ(SkinFirstNonEmpty(0x7F, list, 3), 0);
}

TEST(ControlLayoutTest, PushButtonSetByState)
{
    // Sets: 0 normal, 1 pressed, 2 default, 3 focused, 4 hot, 5 disabled.
    struct Case {
        char const* what;
        SkinPushState s;
        std::uint32_t empty;
        int expected;
    };
    auto st = [](bool disabled, bool pushed, bool hover, bool checked, bool isDefault, bool focus) {
        SkinPushState s;
        s.disabled = disabled;
        s.pushed = pushed;
        s.hover = hover;
        s.checked = checked;
        s.isDefault = isDefault;
        s.focus = focus;
        return s;
    };
    Case const cases[] = {
        {"plain", st(false, false, false, false, false, false), 0, 0},
        {"disabled", st(true, true, true, false, true, true), 0, 5},
        {"disabled without its set", st(true, false, false, false, false, false), 1u << 5, 0},
        {"pushed", st(false, true, true, false, false, false), 0, 1},
        {"pushed without its set", st(false, true, false, false, false, false), 1u << 1, 0},
        {"hot", st(false, false, true, false, true, true), 0, 4},
        {"hot and checked", st(false, false, true, true, false, false), 0, 4},
        {"hot set empty, checked", st(false, false, true, true, false, false), 1u << 4, 1},
        {"checked", st(false, false, false, true, false, false), 0, 1},
        {"default without focus", st(false, false, false, false, true, false), 0, 2},
        {"default with focus", st(false, false, false, false, true, true), 0, 3},
        {"default with focus, no focused set", st(false, false, false, false, true, true), 1u << 3, 2},
        {"focus", st(false, false, false, false, false, true), 0, 3},
        {"focus, no focused set", st(false, false, false, false, false, true), 1u << 3, 0},
    };
    for (Case const& c : cases) EXPECT_EQ(SkinPushButtonSet(c.s, c.empty), c.expected) << c.what;
}

TEST(ControlLayoutTest, PushLikeSetByState)
{
    auto st = [](bool disabled, bool pushed, bool hover, bool checked) {
        SkinPushState s;
        s.disabled = disabled;
        s.pushed = pushed;
        s.hover = hover;
        s.checked = checked;
        return s;
    };
    EXPECT_EQ(SkinPushLikeSet(st(false, true, false, false), 0), 1);
    EXPECT_EQ(SkinPushLikeSet(st(false, false, true, false), 0), 4);
    EXPECT_EQ(SkinPushLikeSet(st(false, false, true, false), 1u << 4), 0);
    EXPECT_EQ(SkinPushLikeSet(st(false, false, false, true), 0), 1);
    EXPECT_EQ(SkinPushLikeSet(st(true, false, false, true), 0), 2);  // the default set
    EXPECT_EQ(SkinPushLikeSet(st(true, false, false, false), 0), 5);
    EXPECT_EQ(SkinPushLikeSet(st(true, false, false, false), 1u << 5), 0);
}

TEST(ControlLayoutTest, CheckBoxAndRadioBlocksByTheNineSituations)
{
    // Blocks: 0 normal, 1 checked, 2 disabled, 3 disabled-unchecked, 4 disabled-checked, 5 hot,
    // 6 hot-checked. Every image present, then the fallbacks.
    struct Case {
        char const* what;
        bool disabled, checked, pushed, pressed, hover, focus;
        SkinCheckChoice box, radio;
    };
    Case const cases[] = {
        {"disabled checked", true, true, false, false, false, false, {4, 4, 4}, {4, 4, 4}},
        {"disabled unchecked", true, false, false, false, false, false, {3, 3, 3}, {3, 3, 3}},
        {"pushed", false, false, true, false, false, false, {1, 1, 1}, {1, 1, 1}},
        {"checked", false, true, false, false, false, false, {1, 1, 1}, {1, 1, 1}},
        {"pressed unchecked", false, false, false, true, false, false, {1, 1, 1}, {0, 0, 0}},
        {"hot checked", false, true, false, false, true, false, {6, 6, 6}, {6, 6, 6}},
        {"unchecked", false, false, false, false, false, false, {0, 0, 0}, {0, 0, 0}},
        {"hot unchecked", false, false, false, false, true, false, {5, 5, 5}, {5, 5, 5}},
        {"focus unchecked", false, false, false, false, false, true, {5, 5, 5}, {5, 5, 5}},
        {"focus checked", false, true, false, false, false, true, {6, 6, 6}, {6, 6, 6}},
        {"focus pressed", false, false, false, true, false, true, {6, 6, 6}, {5, 5, 5}},
    };
    for (Case const& c : cases) {
        for (bool radio : {false, true}) {
            SkinCheckState s;
            s.disabled = c.disabled;
            s.checked = c.checked;
            s.pushed = c.pushed;
            s.pressed = c.pressed;
            s.hover = c.hover;
            s.focus = c.focus;
            s.radio = radio;
            SkinCheckChoice const got = SkinCheckBlock(s, 0, 0);
            SkinCheckChoice const& want = radio ? c.radio : c.box;
            EXPECT_EQ(got.background, want.background) << c.what << (radio ? " radio" : " box");
            EXPECT_EQ(got.glyph, want.glyph) << c.what << (radio ? " radio" : " box");
            EXPECT_EQ(got.text, want.text) << c.what << (radio ? " radio" : " box");
        }
    }
}

TEST(ControlLayoutTest, CheckBlockFallbacks)
{
    SkinCheckState s;
    s.disabled = true;
    s.checked = true;
    // The disabled-checked images missing: the box falls to disabled, then normal / checked.
    SkinCheckChoice c = SkinCheckBlock(s, 1u << 4, 1u << 4);
    EXPECT_EQ(c.background, 2);
    EXPECT_EQ(c.glyph, 2);
    c = SkinCheckBlock(s, (1u << 4) | (1u << 2), (1u << 4) | (1u << 2));
    EXPECT_EQ(c.background, 0);
    EXPECT_EQ(c.glyph, 1);
    s.radio = true;
    c = SkinCheckBlock(s, 1u << 4, 1u << 4);
    EXPECT_EQ(c.background, 1);
    EXPECT_EQ(c.glyph, 1);
    // Hot without hot images: normal.
    SkinCheckState hot;
    hot.hover = true;
    c = SkinCheckBlock(hot, 1u << 5, 1u << 5);
    EXPECT_EQ(c.background, 0);
    EXPECT_EQ(c.glyph, 0);
    EXPECT_EQ(c.text, 5);
}

TEST(ControlLayoutTest, CheckGlyphAndTextPlaces)
{
    SkinRect const area{0, 0, 100, 20};
    struct Case {
        std::uint32_t style;
        SkinRect glyph, text;
    } const cases[] = {
        {0, {0, 3, 13, 16}, {15, 0, 100, 20}},
        {kBsLeftText, {87, 3, 100, 16}, {0, 0, 87, 20}},
        {kBsTop, {0, 0, 13, 13}, {15, 0, 100, 20}},
        {kBsBottom, {0, 7, 13, 20}, {15, 0, 100, 20}},
        {kBsVCenter | kBsLeftText, {87, 3, 100, 16}, {0, 0, 87, 20}},
    };
    for (Case const& c : cases) {
        SkinCheckLayout const l = SkinLayoutCheck(area, 13, 13, c.style);
        EXPECT_TRUE(Same(l.glyph, c.glyph)) << "style " << c.style;
        EXPECT_TRUE(Same(l.text, c.text)) << "style " << c.style;
    }
}

TEST(ControlLayoutTest, GroupBoxCaptionLayout)
{
    SkinRect const client{0, 0, 200, 100};
    SkinRect const margins{3, 1, 3, 1};
    struct Case {
        char const* what;
        std::int32_t textW;
        std::uint32_t style;
        SkinRect caption;
    } const cases[] = {
        {"left", 50, 0, {4, 0, 60, 16}},
        {"centre", 50, kBsCenter, {72, 0, 128, 16}},
        {"right", 50, kBsRight, {140, 0, 196, 16}},
        {"left, too long", 1000, 0, {4, 0, 198, 16}},
        {"right, too long", 1000, kBsRight, {2, 0, 196, 16}},
    };
    for (Case const& c : cases) {
        SkinGroupLayout const l = SkinLayoutGroupBox(client, c.textW, 14, margins, c.style);
        EXPECT_TRUE(Same(l.caption, c.caption)) << c.what << ": " << l.caption.left << "," << l.caption.right;
        EXPECT_TRUE(Same(l.frame, (SkinRect{0, 8, 200, 100}))) << c.what;
    }
}

TEST(ControlLayoutTest, ComboParts)
{
    SkinComboLayout const l = SkinLayoutCombo(SkinRect{0, 0, 120, 22}, SkinRect{2, 2, 2, 2}, 17);
    EXPECT_TRUE(Same(l.field, (SkinRect{2, 2, 118, 20})));
    EXPECT_TRUE(Same(l.button, (SkinRect{101, 2, 118, 20})));
    EXPECT_TRUE(Same(l.hot, (SkinRect{104, 2, 118, 20})));
    EXPECT_TRUE(Same(l.text, (SkinRect{3, 3, 99, 19})));
}

}  // namespace
