// The window-free arithmetic of the skinned popup menus and of the menu bar's popups: mnemonics,
// item sizes, where a popup, a submenu and a bar title's popup go inside a work area, the
// scrolling split of a popup too short for its items, the item under a point and the keyboard's
// walk over the items. Rectangles are SkinRects (right and bottom exclusive); sizes come measured.
#ifndef SORVO_SKIN_MENUS_SKINMENUGEOMETRY_H
#define SORVO_SKIN_MENUS_SKINMENUGEOMETRY_H

#include "core/skinframelayout.h"
#include "skintypes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// Placement flags as the platform's menu tracking takes them.
constexpr std::uint32_t kSkinMenuCenterAlign = 0x4;
constexpr std::uint32_t kSkinMenuRightAlign = 0x8;
constexpr std::uint32_t kSkinMenuVCenterAlign = 0x10;
constexpr std::uint32_t kSkinMenuBottomAlign = 0x20;

// The character after the first single '&' (a "&&" pair is a literal ampersand and is skipped),
// 0 when there is none. The caller upper-cases it in its locale.
inline wchar_t SkinMenuMnemonicChar(std::wstring const& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (i + 1 >= text.size()) return 0;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        return text[i + 1];
    }
    return 0;
}

// Every item's height: the taller of the text and an icon, plus the hot image's top and bottom
// margins and a pixel above and below.
inline std::int32_t SkinMenuItemHeight(std::int32_t textHeight, std::int32_t iconSide, std::int32_t marginTop,
                                       std::int32_t marginBottom)
{
    return std::max(textHeight, iconSide) + marginTop + marginBottom + 2;
}

// One item's text width: a text with a tab (an accelerator drawn right-aligned) keeps four spaces
// between its two halves.
inline std::int32_t SkinMenuTextWidth(std::int32_t extent, bool hasTab, std::int32_t fourSpaces)
{
    return extent + (hasTab ? fourSpaces : 0);
}

struct SkinMenuFrame {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // the frame's edge widths and heights
};
struct SkinMenuMargins {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // the hot image's margins: every item's insets
};

// The popup's window size: the widest text, the frame, the insets and a square column of the
// item height at each end (check mark and submenu arrow).
inline SkinSize SkinMeasurePopup(std::int32_t widestText, std::size_t count, std::int32_t itemHeight,
                                 SkinMenuFrame const& frame, SkinMenuMargins const& margins)
{
    SkinSize s;
    s.width = widestText + frame.left + frame.right + margins.left + margins.right + 2 * itemHeight + 1;
    s.height = static_cast<std::int32_t>(count) * itemHeight + frame.top + frame.bottom;
    return s;
}

// Places a popup of size w x h at (x, y) by the alignment flags, then inside the work area. A
// right-to-left popup reads the horizontal sense the other way round: its right edge is at x by
// default, its left edge with the right-align flag.
inline SkinRect SkinPlacePopupMenu(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t flags,
                                   bool rightToLeft, SkinRect const& work)
{
    std::int32_t left;
    if (flags & kSkinMenuCenterAlign) {
        left = x - w / 2;
    } else if (((flags & kSkinMenuRightAlign) != 0) != rightToLeft) {
        left = x - w;
    } else {
        left = x;
    }
    std::int32_t top = y;
    if (flags & kSkinMenuBottomAlign) {
        top = y - h;
    } else if (flags & kSkinMenuVCenterAlign) {
        top = y - h / 2;
    }
    SkinRect r{left, top, left + w, top + h};
    if (w > work.Width()) {
        r.left = work.left, r.right = work.right;
    } else if (r.left < work.left) {
        r.left = work.left, r.right = work.left + w;
    } else if (r.right > work.right) {
        r.right = work.right, r.left = work.right - w;
    }
    if (h > work.Height()) {
        r.top = work.top, r.bottom = work.bottom;
    } else if (r.top < work.top) {
        r.top = work.top, r.bottom = work.top + h;
    } else if (r.bottom > work.bottom) {
        r.bottom = work.bottom, r.top = work.bottom - h;
    }
    return r;
}

// A submenu beside its item (screen coordinates). Left to right it starts at the item's right
// edge, level with the item; past the work area's bottom it is pulled up (never above work top
// + 1); past its right it opens on the item's other side. Right to left the same, mirrored.
inline SkinRect SkinPlaceSubmenu(SkinRect const& item, std::int32_t w, std::int32_t h, bool rightToLeft,
                                 SkinRect const& work)
{
    SkinRect r;
    r.top = item.top;
    r.bottom = r.top + h;
    if (r.bottom > work.bottom) {
        r.bottom = work.bottom - 1;
        r.top = std::max(r.bottom - h, work.top + 1);
    }
    if (!rightToLeft) {
        r.left = item.right;
        r.right = r.left + w;
        if (r.right > work.right) {
            r.right = item.left;
            r.left = std::max(r.right - w, work.left);
            r.right = std::min(r.left + w, work.right);
        }
    } else {
        r.right = item.left;
        r.left = r.right - w;
        if (r.left < work.left) {
            r.left = item.right;
            r.right = std::min(r.left + w, work.right);
            r.left = std::max(r.right - w, work.left);
        }
    }
    return r;
}

// A bar title's popup (screen coordinates): under the title, which is first moved inside the work
// area. It ends at the title's right when it would pass the work area's right, opens upwards when
// it would pass the bottom, and is held inside a pixel of the work area's top and sides. A mirrored
// frame's popup spans mirroredX - w to mirroredX.
inline SkinRect SkinPlaceBarPopup(SkinRect title, std::int32_t w, std::int32_t h, bool mirrored, std::int32_t mirroredX,
                                  SkinRect const& work)
{
    std::int32_t const tw = title.Width(), th = title.Height();
    title.left = std::max(work.left, std::min(title.left, work.right - tw));
    title.top = std::max(work.top, std::min(title.top, work.bottom - th));
    title.right = title.left + tw;
    title.bottom = title.top + th;
    if (mirrored) return SkinRect{mirroredX - w, title.bottom, mirroredX, title.bottom + h};
    SkinRect r{title.left, title.bottom, title.left + w, title.bottom + h};
    if (r.right > work.right) r.right = title.right, r.left = title.right - w;
    if (r.bottom > work.bottom) r.bottom = title.top, r.top = title.top - h;
    if (r.top < work.top) {
        r.top = work.top + 1;
        r.bottom = std::min(r.top + h, work.bottom - 1);
    }
    if (r.left < work.left) {
        r.left = work.left - 1;
        r.right = std::min(r.left + w, work.right - 1);
    }
    return r;
}

// How a client area of a given height shows `count` items of one height. When they do not all
// fit, the visible count is what fits, one less when under 10 pixels would be left over, and the
// spare height is split between the up-scroll area (top) and the down-scroll area (bottom).
struct SkinMenuScroll {
    bool scrolling = false;
    std::int32_t visible = 0;
    std::int32_t upHeight = 0, downHeight = 0;
};
inline SkinMenuScroll SkinMenuScrollFor(std::int32_t clientHeight, std::size_t count, std::int32_t itemHeight)
{
    SkinMenuScroll s;
    auto const n = static_cast<std::int32_t>(std::min<std::size_t>(count, 0x7FFFFFFF));
    if (itemHeight <= 0 || clientHeight >= static_cast<std::int64_t>(n) * itemHeight) {
        s.visible = n;
        return s;
    }
    s.scrolling = true;
    s.visible = clientHeight / itemHeight;
    if (clientHeight % itemHeight < 10) --s.visible;
    s.visible = std::max(s.visible, 0);
    std::int32_t const spare = clientHeight - s.visible * itemHeight;
    s.upHeight = spare / 2;
    s.downHeight = spare / 2;
    return s;
}

// The item under a client point: only points between the scroll areas, on a visible item that
// exists. -1 elsewhere (the band below the last visible item included).
inline std::int32_t SkinMenuItemAt(std::int32_t x, std::int32_t y, SkinRect const& client, SkinMenuScroll const& scroll,
                                   std::int32_t first, std::size_t count, std::int32_t itemHeight)
{
    if (count == 0 || itemHeight <= 0) return -1;
    if (x < client.left || x >= client.right) return -1;
    if (y < client.top + scroll.upHeight || y >= client.bottom - scroll.downHeight) return -1;
    std::int32_t const row = (y - client.top - scroll.upHeight) / itemHeight;
    if (row >= scroll.visible) return -1;
    std::int64_t const index = static_cast<std::int64_t>(first) + row;
    if (index < 0 || index >= static_cast<std::int64_t>(count)) return -1;
    return static_cast<std::int32_t>(index);
}

// The top of item `index` in client coordinates.
inline std::int32_t SkinMenuItemTop(std::int32_t index, SkinRect const& client, SkinMenuScroll const& scroll,
                                    std::int32_t first, std::int32_t itemHeight)
{
    return client.top + scroll.upHeight + (index - first) * itemHeight;
}

// Up and Down: from the hot item (-1: none) one step in the direction, wrapping, then on past
// separators; disabled items are stops. -1 when every item is a separator.
inline std::int32_t SkinMenuStep(std::vector<bool> const& separators, std::int32_t hot, bool forward)
{
    auto const n = static_cast<std::int32_t>(separators.size());
    if (n == 0) return -1;
    std::int32_t i;
    if (hot < 0 || hot >= n) {
        i = forward ? 0 : n - 1;
    } else {
        i = forward ? (hot + 1) % n : (hot - 1 + n) % n;
    }
    for (std::int32_t steps = 0; steps < n; ++steps) {
        if (!separators[static_cast<std::size_t>(i)]) return i;
        i = forward ? (i + 1) % n : (i - 1 + n) % n;
    }
    return -1;
}

#endif
