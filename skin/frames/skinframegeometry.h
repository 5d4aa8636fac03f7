// The arithmetic of skinned frames and dialogs, free of any window: the hit test over the nine
// laid-out border rectangles, the client rectangle a WM_NCCALCSIZE answers, the minimum and
// maximum sizes merged with the application's, the double release of a maximised caption, and
// the rows of the menu bar.
//
// One routine lays the menu bar's titles out and counts its rows: the height the non-client area
// reserves and the rows the bar draws can never disagree, whatever the width.
#ifndef SORVO_SKIN_FRAMES_SKINFRAMEGEOMETRY_H
#define SORVO_SKIN_FRAMES_SKINFRAMEGEOMETRY_H

#include "core/skinframelayout.h"

#include <algorithm>
#include <cstdint>
#include <vector>

constexpr std::uint32_t kSkinHitError = static_cast<std::uint32_t>(-2);
constexpr std::uint32_t kSkinHitClient = 1;
constexpr std::uint32_t kSkinHitMenu = 5;

struct SkinPoint32 {
    std::int32_t x = 0, y = 0;
};

inline bool SkinRectHolds(SkinRect const& r, SkinPoint32 p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// The corner grips and the top edge's strip that size a window.
constexpr std::int32_t kSkinGrip = 5;

// What the window is while a point is tested.
struct SkinHitState {
    bool sizing = false;     // a sizing border (SkinStyleHasSizingBorder)
    bool maximised = false;
};

// The frame's hit test. parts: the nine rectangles laid out for the window (window coordinates,
// left-to-right); menuBar: the bar's last rectangle; partsCode: what the frame parts answered (0
// none). Without a sizing border the top row answers the caption and the other borders nowhere.
inline std::uint32_t SkinFrameHitTest(SkinRect const (&parts)[9], SkinRect const& menuBar, std::uint32_t partsCode,
                                      SkinHitState s, SkinPoint32 p)
{
    if (SkinRectHolds(menuBar, p)) return kSkinHitMenu;
    bool const inTop = SkinRectHolds(parts[kSkinPartTopLeft], p) || SkinRectHolds(parts[kSkinPartTop], p) ||
                       SkinRectHolds(parts[kSkinPartTopRight], p);
    if (s.maximised) {
        if (partsCode == kSkinHitCaption || inTop) return kSkinHitCaption;
        return SkinRectHolds(parts[kSkinPartCentre], p) ? kSkinHitClient : std::uint32_t{kSkinHitNowhere};
    }
    if (partsCode) return partsCode;
    auto sized = [&](std::uint32_t code, std::uint32_t otherwise) { return s.sizing ? code : otherwise; };
    SkinRect const& tl = parts[kSkinPartTopLeft];
    SkinRect const& tr = parts[kSkinPartTopRight];
    SkinRect const& bl = parts[kSkinPartBottomLeft];
    SkinRect const& br = parts[kSkinPartBottomRight];
    if (SkinRectHolds(tl, p))
        return p.x < tl.left + kSkinGrip && p.y < tl.top + kSkinGrip ? sized(kSkinHitTopLeft, kSkinHitCaption) : kSkinHitCaption;
    if (SkinRectHolds(parts[kSkinPartTop], p))
        return p.y < parts[kSkinPartTop].top + kSkinGrip ? sized(kSkinHitTop, kSkinHitCaption) : kSkinHitCaption;
    if (SkinRectHolds(tr, p))
        return p.x >= tr.right - kSkinGrip && p.y < tr.top + kSkinGrip ? sized(kSkinHitTopRight, kSkinHitCaption) : kSkinHitCaption;
    if (SkinRectHolds(parts[kSkinPartRight], p)) return sized(kSkinHitRight, kSkinHitNowhere);
    if (SkinRectHolds(parts[kSkinPartLeft], p)) return sized(kSkinHitLeft, kSkinHitNowhere);
    if (SkinRectHolds(br, p))
        return sized(p.x >= br.right - kSkinGrip && p.y >= br.bottom - kSkinGrip ? kSkinHitBottomRight : kSkinHitBottom,
                     kSkinHitNowhere);
    if (SkinRectHolds(bl, p))
        return sized(p.x < bl.left + kSkinGrip && p.y >= bl.bottom - kSkinGrip ? kSkinHitBottomLeft : kSkinHitBottom,
                     kSkinHitNowhere);
    if (SkinRectHolds(parts[kSkinPartBottom], p)) return sized(kSkinHitBottom, kSkinHitNowhere);
    if (SkinRectHolds(parts[kSkinPartCentre], p)) return kSkinHitClient;
    return kSkinHitError;
}

// The dialog's hit test: of the parts' answer only the caption counts; a sizing dialog that is
// not maximised sizes from its borders, any other one moves by its top row.
inline std::uint32_t SkinDialogHitTest(SkinRect const (&parts)[9], std::uint32_t partsCode, SkinHitState s, SkinPoint32 p)
{
    if (partsCode == kSkinHitCaption) return kSkinHitCaption;
    if (SkinRectHolds(parts[kSkinPartCentre], p)) return kSkinHitClient;
    if (s.sizing && !s.maximised) {
        std::uint32_t const code = SkinFrameHitTest(parts, SkinRect{}, 0, SkinHitState{true, false}, p);
        return code == kSkinHitError ? kSkinHitNowhere : code;
    }
    bool const inTop = SkinRectHolds(parts[kSkinPartTopLeft], p) || SkinRectHolds(parts[kSkinPartTop], p) ||
                       SkinRectHolds(parts[kSkinPartTopRight], p);
    return inTop ? std::uint32_t{kSkinHitCaption} : std::uint32_t{kSkinHitNowhere};
}

// The client rectangle inside a proposed window rectangle: the side borders (swapped for a
// right-to-left window), the caption and the menu bar band above, the bottom border below.
// A window smaller than its borders gets an empty client rectangle, never an inverted one.
inline SkinRect SkinShrinkToClient(SkinRect window, SkinRect const (&design)[9], bool rightToLeft, std::int32_t bandHeight)
{
    std::int64_t left = SkinWidth64(design[kSkinPartLeft]), right = SkinWidth64(design[kSkinPartRight]);
    if (rightToLeft) std::swap(left, right);
    SkinRect r;
    r.left = SkinClampToI32(window.left + left);
    r.right = SkinClampToI32(window.right - right);
    r.top = SkinClampToI32(window.top + SkinHeight64(design[kSkinPartTopLeft]) + bandHeight);
    r.bottom = SkinClampToI32(window.bottom - SkinHeight64(design[kSkinPartBottomLeft]));
    return SkinClampEmpty(r);
}

// The width the menu bar gets in a window of that width.
inline std::int32_t SkinBarWidthForWindow(std::int32_t windowWidth, SkinRect const (&design)[9])
{
    return std::max<std::int32_t>(0, SkinClampToI32(std::int64_t{windowWidth} - SkinWidth64(design[kSkinPartLeft]) -
                                                    SkinWidth64(design[kSkinPartRight])));
}

// The sizes of WM_GETMINMAXINFO.
struct SkinMinMax {
    SkinPoint32 maxPosition;
    SkinSize maxSize, minTrack, maxTrack;
};

// The smallest tracking size the borders allow: the wider of the top and bottom corner pairs and
// the caption over the bottom row, each plus 2.
inline SkinSize SkinMinimumTrackSize(SkinRect const (&design)[9])
{
    std::int64_t const top = SkinWidth64(design[kSkinPartTopLeft]) + SkinWidth64(design[kSkinPartTopRight]);
    std::int64_t const bottom = SkinWidth64(design[kSkinPartBottomLeft]) + SkinWidth64(design[kSkinPartBottomRight]);
    return SkinSize{SkinClampToI32(std::max(top, bottom) + 2),
                    SkinClampToI32(SkinHeight64(design[kSkinPartTopLeft]) + SkinHeight64(design[kSkinPartBottomLeft]) + 2)};
}

// A top-level window maximises over the work area; MINMAXINFO places it relative to its monitor.
inline void SkinMaximiseOverWorkArea(SkinMinMax& m, SkinRect const& work, SkinRect const& monitor)
{
    m.maxPosition = SkinPoint32{work.left - monitor.left, work.top - monitor.top};
    m.maxSize = SkinSize{work.Width(), work.Height()};
}

// An MDI child maximises with its borders outside its MDI client (parent client size given), and
// tracks up to its monitor's size.
inline void SkinMaximiseMdiChild(SkinMinMax& m, SkinRect const (&design)[9], SkinSize parentClient, SkinSize monitor)
{
    m.maxPosition = SkinPoint32{SkinClampToI32(-SkinWidth64(design[kSkinPartLeft])), SkinClampToI32(-SkinHeight64(design[kSkinPartTopLeft]))};
    m.maxSize = SkinWindowSizeForClient(parentClient, design, 0);
    m.maxTrack = monitor;
}

// The application's answer merged in: its maximum tracking size wins where smaller, its minimum
// where larger.
inline SkinMinMax SkinMergeMinMax(SkinMinMax ours, SkinMinMax const& theirs)
{
    ours.maxTrack.width = std::min(ours.maxTrack.width, theirs.maxTrack.width);
    ours.maxTrack.height = std::min(ours.maxTrack.height, theirs.maxTrack.height);
    ours.minTrack.width = std::max(ours.minTrack.width, theirs.minTrack.width);
    ours.minTrack.height = std::max(ours.minTrack.height, theirs.minTrack.height);
    return ours;
}

// Two left-button releases on a maximised caption under a second apart act as a double click.
// Ticks wrap: the difference is taken modulo 2^32; without an earlier release there is none.
constexpr std::uint32_t kSkinDoubleReleaseMs = 1000;
inline bool SkinIsDoubleRelease(bool releasedBefore, std::uint32_t lastRelease, std::uint32_t now)
{
    return releasedBefore && now - lastRelease < kSkinDoubleReleaseMs;
}

// ---- the menu bar's rows

struct SkinBarMargins {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The MDI buttons of a maximised MDI child: the system-menu icon takes 16 pixels before the first
// title, the three buttons 48 after the last one.
constexpr std::int32_t kSkinBarIconRoom = 16;
constexpr std::int32_t kSkinBarButtonsRoom = 48;

struct SkinBarLayout {
    std::int32_t rows = 0;
    std::int32_t rowHeight = 0;        // the tallest title plus 2
    std::vector<SkinRect> items;       // relative to the bar's top-left corner, each its row's height
    std::int32_t height = 0;           // rows x rowHeight plus the top and bottom margins
};

// Lays titles of the given sizes out on a bar of that width: the first starts 4 pixels into the
// inner rectangle (20 with the MDI buttons); a title whose right edge would pass the inner right
// edge starts a new row at the inner left, unless it is already a row's first; with the MDI
// buttons a last row is added when they do not fit after the last title. No titles: height 0.
inline SkinBarLayout SkinLayoutMenuBar(std::vector<SkinSize> const& sizes, std::int32_t barWidth, SkinBarMargins const& m,
                                       bool mdiButtons)
{
    SkinBarLayout out;
    if (sizes.empty()) return out;
    std::int32_t tallest = 0;
    for (SkinSize const& s : sizes) tallest = std::max(tallest, s.height);
    out.rowHeight = SkinClampToI32(std::int64_t{tallest} + 2);
    std::int64_t const innerLeft = m.left, innerRight = std::int64_t{barWidth} - m.right;
    std::int64_t x = innerLeft + (mdiButtons ? 20 : 4);
    std::int64_t row = 0;
    bool rowEmpty = true;
    out.items.reserve(sizes.size());
    for (SkinSize const& s : sizes) {
        std::int64_t const w = std::max(0, s.width);
        if (!rowEmpty && x + w > innerRight) {
            ++row;
            x = innerLeft;
        }
        std::int64_t const top = m.top + row * out.rowHeight;
        out.items.push_back(SkinRect{SkinClampToI32(x), SkinClampToI32(top), SkinClampToI32(x + w),
                                     SkinClampToI32(top + out.rowHeight)});
        x += w;
        rowEmpty = false;
    }
    if (mdiButtons && x + kSkinBarButtonsRoom > innerRight) ++row;
    out.rows = static_cast<std::int32_t>(row + 1);
    out.height = SkinClampToI32(std::int64_t{out.rows} * out.rowHeight + m.top + m.bottom);
    return out;
}

#endif
