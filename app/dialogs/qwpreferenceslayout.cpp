#include "qwpreferenceslayout.h"

namespace {

QWLayoutRect Rect(int x, int y, int width, int height)
{
    QWLayoutRect r;
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
    return r;
}

// A drop-down list's window height is the height of its open list: nine lines hold a few items.
constexpr int kDropDownLines = 9;

}  // namespace

QWPreferencesLayout LayoutPreferences(QWPreferencesMetrics const& m)
{
    QWPreferencesLayout layout;
    int const W = m.width;
    int const r = m.lineHeight;
    int const half = (W - 50) / 2;
    int y = r + 16;

    layout.explanationShown = (m.flags & kQWFlagNoPreferencesNote) == 0;
    if (layout.explanationShown) {
        layout.explanation = Rect(20, y, W - 40, m.explanationHeight);
        y += m.explanationHeight + 8;
    }

    layout.methodList = Rect(20, y, half, kDropDownLines * r);
    layout.methodLabel = Rect(half + 30, y + 2, half, r);
    y += r + 16;

    layout.enabledBox = Rect(20, y, W - 40, r);
    y += r + 8;
    layout.showHotkeyShown = (m.flags & kQWFlagHotKeyFollowsSetting) != 0;
    if (layout.showHotkeyShown) {
        layout.showHotkeyBox = Rect(20, y, W - 40, 2 * r);
        y += 2 * r + 8;
    }

    layout.hotkeyGroup = Rect(10, 16, W - 20, y - 4);
    y += 8;

    layout.skinningShown = (m.flags & kQWFlagSkinningSwitchable) != 0;
    if (layout.skinningShown) {
        layout.skinningBox = Rect(20, y, W - 40, r);
        y += r + 8;
    }

    layout.languageList = Rect(20, y, half, kDropDownLines * r);
    layout.languageLabel = Rect(half + 30, y + 2, half, r);

    layout.moduleList = Rect(20, y + r + 40, W - 40, m.moduleListHeight);
    int const groupTop = y + r + 16;
    int const groupBottom = layout.moduleList.y + layout.moduleList.height + 8;
    layout.moduleGroup = Rect(10, groupTop, W - 20, groupBottom - groupTop);

    int const buttonTop = groupBottom + 8;
    layout.cancel = Rect(W - 2 * m.buttonWidth - 20, buttonTop, m.buttonWidth, m.buttonHeight);
    layout.ok = Rect(W - m.buttonWidth - 10, buttonTop, m.buttonWidth, m.buttonHeight);

    layout.windowWidth = W + 26;
    layout.clientHeight = buttonTop + m.buttonHeight + 8;
    return layout;
}
