// The portable decisions of a skinned tab control: which side its tabs sit on, the page
// rectangle that the tabs leave free, and where a tab's icon and text go. Plain functions over
// plain data; SkinTabControl feeds them what it reads from its window.
#ifndef SORVO_SKIN_CONTROLS_TABLAYOUT_H
#define SORVO_SKIN_CONTROLS_TABLAYOUT_H

#include "skintypes.h"

#include <cstddef>
#include <cstdint>

// Tab control style bits the layout reads (the system's values; TCS_RIGHT and TCS_BOTTOM share
// their bit).
constexpr std::uint32_t kTcsBottom = 0x0002, kTcsRight = 0x0002, kTcsVertical = 0x0080, kTcsMultiline = 0x0200;

enum class SkinTabSide { Top = 0, Left = 1, Right = 2, Bottom = 3 };

// Right needs TCS_VERTICAL, TCS_RIGHT and TCS_MULTILINE together; any other vertical style is
// left; else TCS_BOTTOM is bottom, and the rest top.
SkinTabSide SkinTabSideOf(std::uint32_t style);

// The client rectangle without the tabs: each tab moves the page's edge on its side to overlap
// the tab by one pixel (the page frame joins the tabs). No tabs: the client rectangle.
SkinRect SkinTabPageRect(SkinRect const& client, SkinRect const* tabs, std::size_t count, SkinTabSide side);

// Where a tab's icon and text go in the tab, laid out as a top tab (left and right tabs are
// composed flat and turned). With an icon, a gap of kSkinTabIconGap separates it from the text.
// When icon, gap and text fit, the group is centred horizontally; else the icon starts at the
// left edge and the text follows up to the right edge. The icon is centred vertically; the text
// rectangle spans the tab's height (the text is centred in it when drawn).
constexpr std::int32_t kSkinTabIconGap = 4;
struct SkinTabContent {
    SkinRect icon;  // empty without an icon
    SkinRect text;
};
SkinTabContent SkinLayoutTabContent(SkinRect const& tab, std::int32_t iconW, std::int32_t iconH, std::int32_t textW);

// The image set a tab draws from: 0 normal, 1 selected, 2 highlighted, 3 disabled. A disabled
// control draws every tab disabled; the selected tab and a pressed tab of a TCS_BUTTONS control
// are selected; a highlighted tab (TCIS_HIGHLIGHTED) is highlighted. A set whose image is empty
// (bit i of emptySets) falls back to the normal one.
struct SkinTabState {
    bool disabled = false;   // the tab control is disabled
    bool buttons = false;    // TCS_BUTTONS
    bool pressed = false;    // TCIS_BUTTONPRESSED
    bool selected = false;   // TCM_GETCURSEL
    bool highlighted = false;  // TCIS_HIGHLIGHTED
};
int SkinTabImageSet(SkinTabState const& s, std::uint32_t emptySets);

#endif
