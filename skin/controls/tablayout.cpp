#include "controls/tablayout.h"

#include <algorithm>

SkinTabSide SkinTabSideOf(std::uint32_t style)
{
    std::uint32_t const right = kTcsVertical | kTcsRight | kTcsMultiline;
    if ((style & right) == right) return SkinTabSide::Right;
    if (style & kTcsVertical) return SkinTabSide::Left;
    if (style & kTcsBottom) return SkinTabSide::Bottom;
    return SkinTabSide::Top;
}

SkinRect SkinTabPageRect(SkinRect const& client, SkinRect const* tabs, std::size_t count, SkinTabSide side)
{
    SkinRect page = client;
    for (std::size_t i = 0; i < count; ++i) {
        SkinRect const& tab = tabs[i];
        switch (side) {
        case SkinTabSide::Top: page.top = std::max(page.top, tab.bottom - 1); break;
        case SkinTabSide::Left: page.left = std::max(page.left, tab.right - 1); break;
        case SkinTabSide::Right: page.right = std::min(page.right, tab.left + 1); break;
        case SkinTabSide::Bottom: page.bottom = std::min(page.bottom, tab.top + 1); break;
        }
    }
    return page;
}

SkinTabContent SkinLayoutTabContent(SkinRect const& tab, std::int32_t iconW, std::int32_t iconH, std::int32_t textW)
{
    bool const icon = iconW > 0 && iconH > 0;
    textW = std::max(textW, 0);
    std::int32_t const lead = icon ? iconW + kSkinTabIconGap : 0;
    bool const fits = lead + textW <= tab.Width();
    std::int32_t const left = fits ? tab.left + (tab.Width() - lead - textW) / 2 : tab.left;
    SkinTabContent out{};
    if (icon) {
        std::int32_t const top = tab.top + (tab.Height() - iconH) / 2;
        out.icon = SkinRect{left, top, left + iconW, top + iconH};
    }
    std::int32_t const textLeft = left + lead;
    out.text = SkinRect{textLeft, tab.top, fits ? textLeft + textW : std::max(textLeft, tab.right), tab.bottom};
    return out;
}

int SkinTabImageSet(SkinTabState const& s, std::uint32_t emptySets)
{
    int set = 0;
    if (s.disabled)
        set = 3;
    else if (s.selected || (s.buttons && s.pressed))
        set = 1;
    else if (s.highlighted)
        set = 2;
    return (emptySets >> set) & 1u ? 0 : set;
}
