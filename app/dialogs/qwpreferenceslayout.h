// The layout of the preferences dialog: where each control goes, in window pixels of the
// dialog's client area, from the dialog's width at start, the height of one check box line and
// the heights the explanation and the module list have in the template. A plain function over
// plain data, built and tested natively as well; the dialog only measures and applies it.
#pragma once

#include "qwproductflags.h"

#include <cstdint>

struct QWLayoutRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(QWLayoutRect const& o) const
    {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};

struct QWPreferencesMetrics {
    int width = 0;              // W: the dialog's window width at start
    int lineHeight = 0;         // r: the height of the "hot key enabled" box
    int explanationHeight = 0;  // the explanation's height in the template
    int moduleListHeight = 0;   // the module list's height in the template
    int buttonWidth = 0;        // OK's size in the template (Cancel takes it too)
    int buttonHeight = 0;
    // The product-flags word; the layout reads kQWFlagSkinningSwitchable (the skinning box
    // shows), kQWFlagHotKeyFollowsSetting (the "show hot key" box shows) and
    // kQWFlagNoPreferencesNote (the explanation is hidden).
    std::uint32_t flags = 0;
};

struct QWPreferencesLayout {
    QWLayoutRect explanation;     // 1611
    bool explanationShown = false;
    QWLayoutRect methodList;      // 1603 (a drop-down list: its height holds the open list)
    QWLayoutRect methodLabel;     // 1609
    QWLayoutRect enabledBox;      // 1601
    QWLayoutRect showHotkeyBox;   // 1612
    bool showHotkeyShown = false;
    QWLayoutRect hotkeyGroup;     // 1608
    QWLayoutRect skinningBox;     // 1613
    bool skinningShown = false;
    QWLayoutRect languageList;    // 1602
    QWLayoutRect languageLabel;   // 1607
    QWLayoutRect moduleList;      // 1605
    QWLayoutRect moduleGroup;     // 1610
    QWLayoutRect cancel;          // 2
    QWLayoutRect ok;              // 1
    int windowWidth = 0;          // the dialog's new window width
    int clientHeight = 0;         // the client height it needs (add the non-client height)
};

QWPreferencesLayout LayoutPreferences(QWPreferencesMetrics const& metrics);
