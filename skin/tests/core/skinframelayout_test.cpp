// The non-client arithmetic of skinned windows: nine parts, minimum and client-keeping sizes,
// anchors, visibility, caption-text layout and the buttons' and texts' tables.
#include "core/skinframelayout.h"
#include "support/skinrectprint.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

namespace {

struct NinePartCase {
    char const* what;
    std::int32_t width, height;
    SkinRect expected[9];
};

NinePartCase const kNineParts[] = {
    {"design size", 96, 64,
     {{0, 0, 8, 26}, {8, 0, 88, 26}, {88, 0, 96, 26},
      {0, 26, 4, 60}, {4, 26, 92, 60}, {92, 26, 96, 60},
      {0, 60, 8, 64}, {8, 60, 88, 64}, {88, 60, 96, 64}}},
    {"larger", 400, 300,
     {{0, 0, 8, 26}, {8, 0, 392, 26}, {392, 0, 400, 26},
      {0, 26, 4, 296}, {4, 26, 396, 296}, {396, 26, 400, 296},
      {0, 296, 8, 300}, {8, 296, 392, 300}, {392, 296, 400, 300}}},
    // Narrower than the two corners and lower than the caption: the edges and the centre are
    // empty instead of inverted; the corners keep their sizes.
    {"smaller than the corners", 12, 20,
     {{0, 0, 8, 26}, {8, 0, 8, 26}, {4, 0, 12, 26},
      {0, 26, 4, 26}, {4, 26, 8, 26}, {8, 26, 12, 26},
      {0, 16, 8, 20}, {8, 16, 8, 20}, {4, 16, 12, 20}}},
};

TEST(SkinFrameLayout, NinePartsFollowTheWindowSize)
{
    for (auto const& c : kNineParts) {
        SkinRect out[9];
        SkinLayoutNineParts(kDefaultFrameDesign, c.width, c.height, out);
        for (int i = 0; i < 9; ++i) EXPECT_EQ(out[i], c.expected[i]) << c.what << ", part " << i;
    }
}

TEST(SkinFrameLayout, NoLaidOutPartIsEverInverted)
{
    for (std::int32_t w : {0, 1, 7, 15, 16, 17, 96}) {
        for (std::int32_t h : {0, 3, 29, 30, 31, 64}) {
            SkinRect out[9];
            SkinLayoutNineParts(kDefaultFrameDesign, w, h, out);
            for (int i = 0; i < 9; ++i) {
                EXPECT_GE(out[i].Width(), 0) << w << " x " << h << ", part " << i;
                EXPECT_GE(out[i].Height(), 0) << w << " x " << h << ", part " << i;
            }
        }
    }
}

TEST(SkinFrameLayout, MinimumAndClientKeepingSizes)
{
    EXPECT_EQ(SkinMinimumWindowSize(&kDefaultFrameDesign), (SkinSize{8 + 8 + 10, 26 + 5}));
    EXPECT_EQ(SkinMinimumWindowSize(nullptr), (SkinSize{10, 10}));
    EXPECT_EQ(SkinWindowSizeForClient(SkinSize{300, 200}, kDefaultFrameDesign, 0), (SkinSize{308, 230}));
    EXPECT_EQ(SkinWindowSizeForClient(SkinSize{300, 200}, kDefaultFrameDesign, 20), (SkinSize{308, 250}));
}

TEST(SkinFrameLayout, AnchorsMoveFramePartsWithTheEdges)
{
    // The design window 400 x 300 shown at 600 x 500: 200 more each way.
    SkinRect const window{0, 0, 400, 300};
    SkinRect const part{350, 250, 370, 270};
    struct {
        std::uint32_t anchor;
        SkinRect expected;
    } const cases[] = {
        {0, part},
        {1, part},
        {2, {350, 450, 370, 470}},
        {3, part},
        {4, {550, 250, 570, 270}},
        {5, {550, 450, 570, 470}},
        {6, {550, 250, 570, 270}},
        {7, part},
        {8, {350, 450, 370, 470}},
        {99, part},
    };
    for (auto const& c : cases)
        EXPECT_EQ(SkinAnchorFramePart(part, c.anchor, true, window, 600, 500), c.expected) << "anchor " << c.anchor;
    // Parts of a record that is no window record stay where they were designed.
    EXPECT_EQ(SkinAnchorFramePart(part, 5, false, window, 600, 500), part);
    EXPECT_TRUE(SkinIsWindowRecordType(1) && SkinIsWindowRecordType(17) && SkinIsWindowRecordType(45));
    EXPECT_FALSE(SkinIsWindowRecordType(4) || SkinIsWindowRecordType(42) || SkinIsWindowRecordType(0));
}

TEST(SkinFrameLayout, AnchoredPartsOfAShrunkWindowNeverInvert)
{
    // A button anchored right in a 96-wide design lies left of the window in a 10-wide one;
    // it keeps its size (it is merely off the window), and a part wider than its design window
    // does as well.
    SkinRect const r = SkinAnchorFramePart(SkinRect{74, 4, 92, 22}, 5, true, SkinRect{0, 0, 96, 64}, 10, 10);
    EXPECT_EQ(r, (SkinRect{-12, -50, 6, -32}));
    SkinRect const inverted = SkinAnchorFramePart(SkinRect{10, 10, 5, 5}, 0, true, SkinRect{0, 0, 96, 64}, 96, 64);
    EXPECT_TRUE(inverted.IsEmpty());
    EXPECT_GE(inverted.Width(), 0);
    EXPECT_GE(inverted.Height(), 0);
}

TEST(SkinFrameLayout, ExtremeRecordRectanglesStayInRange)
{
    std::int32_t const big = 2000000000;
    SkinRect const huge{-big, -big, big, big};
    SkinRect const a = SkinAnchorFramePart(huge, 5, true, SkinRect{-big, -big, big, big}, 100, 100);
    EXPECT_GE(a.right, a.left);
    EXPECT_GE(a.bottom, a.top);
    SkinCaptionAnchors anchors;
    anchors.window = SkinRect{-big, -big, big, big};
    anchors.right = anchors.bottom = true;
    SkinRect const t = SkinLayoutCaptionText(SkinRect{big, 0, -big, 10}, anchors, 100, 100);
    EXPECT_GE(t.right, t.left);
    EXPECT_GE(t.bottom, t.top);
    SkinRect design[9];
    for (auto& r : design) r = huge;
    SkinRect out[9];
    SkinLayoutNineParts(design, 100, 100, out);
    for (auto const& r : out) EXPECT_GE(r.right, r.left);
    EXPECT_EQ(SkinMinimumWindowSize(&design).width, std::numeric_limits<std::int32_t>::max());
}

TEST(SkinFrameLayout, VisibilityConditionsReadTheFrameState)
{
    // States: iconic, zoomed, sizing border, enabled.
    SkinFrameState const states[] = {
        {false, false, false, true},  // 0 plain
        {true, false, false, true},   // 1 iconic
        {false, true, true, true},    // 2 zoomed with a sizing border
        {false, false, true, false},  // 3 disabled with a sizing border
    };
    // Expected visibility per condition 0..10 in the four states above.
    bool const expected[11][4] = {
        {true, true, true, true},      // 0 always
        {false, true, false, false},   // 1 iconic
        {true, false, true, true},     // 2 not iconic
        {false, false, true, false},   // 3 zoomed
        {true, true, false, true},     // 4 not zoomed
        {false, false, true, true},    // 5 sizing border
        {true, true, false, false},    // 6 no sizing border
        {true, true, true, false},     // 7 enabled
        {false, false, false, true},   // 8 disabled
        {true, false, false, true},    // 9 neither zoomed nor iconic
        {false, false, false, false},  // 10 never
    };
    for (std::uint32_t condition = 0; condition <= 10; ++condition) {
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(SkinFramePartVisible(condition, true, states[s]), expected[condition][s])
                << "condition " << condition << ", state " << s;
            EXPECT_FALSE(SkinFramePartVisible(condition, false, states[s])) << "a part not shown, condition " << condition;
        }
    }
    EXPECT_FALSE(SkinFramePartVisible(0xFFFFFFFF, true, states[0]));
}

TEST(SkinFrameLayout, SizingBorderFromTheStyle)
{
    EXPECT_TRUE(SkinStyleHasSizingBorder(0x40000));
    EXPECT_TRUE(SkinStyleHasSizingBorder(0x40000 | 0x400000));
    EXPECT_TRUE(SkinStyleHasSizingBorder(0x40000 | 0x80));
    EXPECT_FALSE(SkinStyleHasSizingBorder(0x40000 | 0x400000 | 0x80));
    EXPECT_FALSE(SkinStyleHasSizingBorder(0x400000));
}

std::uint8_t const kNoAnchors[20] = {};

SkinCaptionAnchors Anchors(bool left, bool top, bool right, bool bottom)
{
    SkinCaptionAnchors a;
    a.window = SkinRect{0, 0, 96, 64};
    a.left = left, a.top = top, a.right = right, a.bottom = bottom;
    return a;
}

TEST(SkinFrameLayout, CaptionTextAnchors)
{
    // A text 8..26 x 4..22 in a 96 x 64 design window (70 from its right edge, 42 from its
    // bottom), laid out at 400 x 300.
    SkinRect const design{8, 4, 26, 22};
    struct {
        char const* what;
        SkinCaptionAnchors anchors;
        SkinRect expected;
    } const cases[] = {
        {"none", Anchors(false, false, false, false), {8, 4, 26, 22}},
        {"left, top", Anchors(true, true, false, false), {8, 4, 26, 22}},
        {"left, top, right: stretches", Anchors(true, true, true, false), {8, 4, 330, 22}},
        {"right only: keeps its size", Anchors(false, false, true, false), {312, 4, 330, 22}},
        {"bottom only", Anchors(false, false, false, true), {8, 240, 26, 258}},
        {"top and bottom: stretches", Anchors(false, true, false, true), {8, 4, 26, 258}},
        {"all four", Anchors(true, true, true, true), {8, 4, 330, 258}},
    };
    for (auto const& c : cases) EXPECT_EQ(SkinLayoutCaptionText(design, c.anchors, 400, 300), c.expected) << c.what;

    // The design window's own corner is subtracted where an edge is anchored to it.
    SkinCaptionAnchors moved = Anchors(true, true, false, false);
    moved.window = SkinRect{4, 2, 100, 66};
    EXPECT_EQ(SkinLayoutCaptionText(design, moved, 400, 300), (SkinRect{4, 2, 22, 20}));

    // A window narrower than the text's stretch: empty, never inverted.
    SkinRect const tiny = SkinLayoutCaptionText(design, Anchors(true, true, true, true), 60, 20);
    EXPECT_EQ(tiny, (SkinRect{8, 4, 8, 4}));
}

TEST(SkinFrameLayout, CaptionBandBetweenTheSidesLessTheButtonsInIt)
{
    // The default frame's parts at 400 x 300: sides 4 wide, the top band 26 high.
    SkinRect parts[9];
    SkinLayoutNineParts(kDefaultFrameDesign, 400, 300, parts);
    SkinCaptionCut const close{{378, 4, 396, 22}, 1}, maximize{{358, 4, 376, 22}, 3}, minimize{{338, 4, 356, 22}, 4};
    SkinCaptionCut const icon{{6, 4, 24, 22}, 2}, systemMenu{{4, 2, 30, 24}, 5}, command{{100, 4, 118, 22}, 0};
    SkinCaptionCut const underBand{{200, 30, 218, 48}, 1}, outside{{396, 4, 420, 22}, 4}, empty{{300, 4, 300, 22}, 1};
    struct {
        char const* what;
        std::int32_t width;
        std::vector<SkinCaptionCut> buttons;
        SkinRect expected;
    } const cases[] = {
        {"no buttons", 400, {}, {4, 0, 396, 26}},
        {"the right-hand buttons, in any order", 400, {minimize, close, maximize}, {4, 0, 338, 26}},
        {"a window icon cuts from the left", 400, {close, icon}, {24, 0, 378, 26}},
        {"so does a system-menu button", 400, {systemMenu, minimize}, {30, 0, 338, 26}},
        {"any other kind cuts from the right, wherever it stands", 400, {close, command}, {4, 0, 100, 26}},
        {"a button under the band or beside it cuts nothing", 400, {underBand, outside}, {4, 0, 396, 26}},
        {"an empty button cuts nothing", 400, {empty}, {4, 0, 396, 26}},
        {"nothing left between the cuts", 400, {SkinCaptionCut{{350, 4, 396, 22}, 5}, minimize}, {396, 0, 396, 26}},
        {"narrower than the two sides", 6, {}, {4, 0, 4, 26}},
    };
    for (auto const& c : cases) {
        SkinLayoutNineParts(kDefaultFrameDesign, c.width, 300, parts);
        SkinRect const band = SkinCaptionBand(parts, c.width, c.buttons.data(), c.buttons.size());
        EXPECT_EQ(band, c.expected) << c.what;
        EXPECT_GE(band.Width(), 0) << c.what;
    }
}

TEST(SkinFrameLayout, CaptionAnchorsDecodeFromTheRecordBytes)
{
    std::uint8_t const bytes[20] = {0xFC, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 0x60, 0, 0, 0, 0x40, 0, 0, 0, 1, 0, 7, 0};
    SkinCaptionAnchors const a = SkinDecodeCaptionAnchors(bytes);
    EXPECT_EQ(a.window, (SkinRect{-4, 2, 96, 64}));
    EXPECT_TRUE(a.left);
    EXPECT_FALSE(a.top);
    EXPECT_TRUE(a.right);
    EXPECT_FALSE(a.bottom);
    SkinCaptionAnchors const none = SkinDecodeCaptionAnchors(kNoAnchors);
    EXPECT_TRUE(none.window.IsEmpty());
    EXPECT_FALSE(none.left || none.top || none.right || none.bottom);
}

TEST(SkinFrameLayout, CaptionTextKindsToHitCodes)
{
    std::uint32_t const expected[] = {0, 2, 10, 13, 12, 14, 11, 17, 15, 16, 2, 0, 0};
    for (std::uint32_t kind = 0; kind < 13; ++kind) EXPECT_EQ(SkinCaptionTextHitCode(kind), expected[kind]) << "kind " << kind;
    EXPECT_EQ(SkinCaptionTextHitCode(0xFFFFFFFF), 0u);
}

TEST(SkinFrameLayout, CaptionButtonKindsAndWindowStatesToActions)
{
    struct {
        std::uint32_t kind;
        bool zoomed, iconic;
        SkinButtonAction expected;
        std::uint32_t styleBit;
    } const cases[] = {
        {0, false, false, SkinButtonAction::PostCommand, 0},
        {1, false, false, SkinButtonAction::Close, 0x80000},
        {2, false, false, SkinButtonAction::SystemMenu, 0},
        {3, false, false, SkinButtonAction::Maximize, 0x10000},
        {3, true, false, SkinButtonAction::Restore, 0x10000},
        {4, false, false, SkinButtonAction::Minimize, 0x20000},
        {4, false, true, SkinButtonAction::Restore, 0x20000},
        {4, true, false, SkinButtonAction::Minimize, 0x20000},
        {5, false, false, SkinButtonAction::SystemMenu, 0x80000},
        {6, false, false, SkinButtonAction::None, 0},
        {0x80000000u, false, false, SkinButtonAction::None, 0},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(SkinCaptionButtonAction(c.kind, c.zoomed, c.iconic), c.expected) << "kind " << c.kind;
        EXPECT_EQ(SkinCaptionButtonStyleBit(c.kind), c.styleBit) << "kind " << c.kind;
    }
}

TEST(SkinFrameLayout, DoublePressNeedsAnEarlierPress)
{
    EXPECT_FALSE(SkinIsDoublePress(false, 0, 100));  // first press soon after the tick count wrapped
    EXPECT_TRUE(SkinIsDoublePress(true, 1000, 1499));
    EXPECT_FALSE(SkinIsDoublePress(true, 1000, 1500));
    EXPECT_TRUE(SkinIsDoublePress(true, 0xFFFFFF00u, 0x50));  // across the wrap
    EXPECT_FALSE(SkinIsDoublePress(true, 0x50, 0xFFFFFF00u));
}

}  // namespace
