// The preferences dialog's layout as a plain function: each edition switch moves what lies
// below it, drop-down lists are tall enough to open.
#include "qwpreferenceslayout.h"

#include <gtest/gtest.h>

#include <ostream>

// Failure messages show rectangles as (x, y, width, height).
static std::ostream& operator<<(std::ostream& out, QWLayoutRect const& r)
{
    return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

namespace {

QWLayoutRect R(int x, int y, int width, int height)
{
    QWLayoutRect r;
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
    return r;
}

QWPreferencesMetrics Metrics(std::uint32_t flags)
{
    QWPreferencesMetrics m;
    m.width = 366;
    m.lineHeight = 13;
    m.explanationHeight = 39;
    m.moduleListHeight = 91;
    m.buttonWidth = 75;
    m.buttonHeight = 23;
    m.flags = flags;
    return m;
}

TEST(PreferencesLayoutTest, EveryControlWithAllSwitches)
{
    std::uint32_t const all = kQWFlagSkinningSwitchable | kQWFlagHotKeyFollowsSetting;
    QWPreferencesLayout const l = LayoutPreferences(Metrics(all));
    int const half = (366 - 50) / 2;  // 158
    EXPECT_TRUE(l.explanationShown);
    EXPECT_EQ(l.explanation, R(20, 29, 326, 39));
    EXPECT_EQ(l.methodList, R(20, 76, half, 9 * 13));  // the mended height: it opens
    EXPECT_EQ(l.methodLabel, R(half + 30, 78, half, 13));
    EXPECT_EQ(l.enabledBox, R(20, 105, 326, 13));
    EXPECT_TRUE(l.showHotkeyShown);
    EXPECT_EQ(l.showHotkeyBox, R(20, 126, 326, 26));
    EXPECT_EQ(l.hotkeyGroup, R(10, 16, 346, 156));
    EXPECT_TRUE(l.skinningShown);
    EXPECT_EQ(l.skinningBox, R(20, 168, 326, 13));
    EXPECT_EQ(l.languageList, R(20, 189, half, 117));
    EXPECT_EQ(l.languageLabel, R(half + 30, 191, half, 13));
    EXPECT_EQ(l.moduleList, R(20, 242, 326, 91));
    EXPECT_EQ(l.moduleGroup, R(10, 218, 346, 341 - 218));
    EXPECT_EQ(l.cancel, R(366 - 150 - 20, 349, 75, 23));
    EXPECT_EQ(l.ok, R(366 - 75 - 10, 349, 75, 23));
    EXPECT_EQ(l.windowWidth, 392);
    EXPECT_EQ(l.clientHeight, 349 + 23 + 8);
}

TEST(PreferencesLayoutTest, EachSwitchTakesItsRowsAway)
{
    struct Case {
        std::uint32_t flags;
        bool explanation, showHotkey, skinning;
        int enabledY, languageY, buttonsY;
    } const cases[] = {
        // No switch: no show-hot-key row (2r + 8 = 34) and no skinning row (r + 8 = 21).
        {0, true, false, false, 105, 134, 294},
        {kQWFlagHotKeyFollowsSetting, true, true, false, 105, 168, 328},
        {kQWFlagSkinningSwitchable, true, false, true, 105, 155, 315},
        // Without the explanation everything above the method row moves up by its 39 + 8.
        {kQWFlagNoPreferencesNote, false, false, false, 58, 87, 247},
        {kQWFlagNoPreferencesNote | kQWFlagSkinningSwitchable | kQWFlagHotKeyFollowsSetting, false, true,
         true, 58, 142, 302},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << std::hex << c.flags);
        QWPreferencesLayout const l = LayoutPreferences(Metrics(c.flags));
        EXPECT_EQ(l.explanationShown, c.explanation);
        EXPECT_EQ(l.showHotkeyShown, c.showHotkey);
        EXPECT_EQ(l.skinningShown, c.skinning);
        EXPECT_EQ(l.enabledBox.y, c.enabledY);
        EXPECT_EQ(l.methodList.y, c.enabledY - 13 - 16);
        EXPECT_EQ(l.languageList.y, c.languageY);
        EXPECT_EQ(l.hotkeyGroup.y + l.hotkeyGroup.height, c.languageY - (c.skinning ? 21 : 0) + 4);
        EXPECT_EQ(l.ok.y, c.buttonsY);
        EXPECT_EQ(l.cancel.y, c.buttonsY);
        EXPECT_EQ(l.clientHeight, c.buttonsY + 23 + 8);
        // The module group holds its list with 24 pixels above and 8 below.
        EXPECT_EQ(l.moduleList.y - l.moduleGroup.y, 24);
        EXPECT_EQ(l.moduleGroup.y + l.moduleGroup.height, l.moduleList.y + l.moduleList.height + 8);
    }
}

TEST(PreferencesLayoutTest, TheWidthScalesEveryColumn)
{
    QWPreferencesMetrics m = Metrics(0);
    m.width = 400;
    m.lineHeight = 20;
    QWPreferencesLayout const l = LayoutPreferences(m);
    EXPECT_EQ(l.methodList, R(20, 20 + 16 + 39 + 8, 175, 180));
    EXPECT_EQ(l.methodLabel.x, 205);
    EXPECT_EQ(l.explanation.width, 360);
    EXPECT_EQ(l.hotkeyGroup.width, 380);
    EXPECT_EQ(l.ok.x + l.ok.width, 390);
    EXPECT_EQ(l.cancel.x + l.cancel.width, l.ok.x - 10);
    EXPECT_EQ(l.windowWidth, 426);
}

}  // namespace
