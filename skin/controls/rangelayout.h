// The arithmetic of the skinned range controls, free of any window: the scroll-bar control's
// thumb, hit codes and drag position and what SBM_SETSCROLLINFO does to its copy of the values;
// the up-down control's halves; the progress bar's range keeping, fill and chunks.
//
// Lengths are along the control's own axis (its client width, or height for a vertical one).
#ifndef SORVO_SKIN_CONTROLS_RANGELAYOUT_H
#define SORVO_SKIN_CONTROLS_RANGELAYOUT_H

#include "scrollbars/scrollmath.h"

#include <cstdint>

// ---- scroll-bar control

// Hit codes of the scroll-bar control.
enum SkinBarHit : int {
    kBarHitNone = 0,
    kBarHitFirstArrow = 1,   // up or left: SB_LINEUP
    kBarHitSecondArrow = 2,  // down or right: SB_LINEDOWN
    kBarHitPageBefore = 3,   // SB_PAGEUP
    kBarHitPageAfter = 4,    // SB_PAGEDOWN
    kBarHitThumb = 5,
};

struct SkinBarThumb {
    std::int32_t start = 0;   // from the control's start, the first arrow included
    std::int32_t length = 0;  // 0: no thumb
};

// The thumb of a control of `length` with arrows of `arrow` at both ends. Its length is the page's
// share of the track, at least minThumb (minThumb alone for page 0); its offset the position's
// share of the room left, clamped into the track. A track shorter than the thumb, or none at
// all, has no thumb: it would lie over the arrows.
SkinBarThumb SkinBarControlThumb(SkinScrollValues const& v, std::int32_t length, std::int32_t arrow, std::int32_t minThumb);

// The hit code of a point `along` the axis and `across` it (0 <= across < thickness).
int SkinBarControlHit(SkinScrollValues const& v, std::int32_t length, std::int32_t arrow, std::int32_t minThumb,
                      std::int32_t along, std::int32_t across, std::int32_t thickness);

// The position while the thumb is dragged: the cursor less the offset at which it took the thumb
// gives the thumb's start; clamped to minimum ... maximum - max(page, 1) + 1.
std::int32_t SkinBarControlDragPos(SkinScrollValues const& v, std::int32_t length, std::int32_t arrow, std::int32_t thumbLength,
                                   std::int32_t cursor, std::int32_t dragOffset);

// SBM_SETSCROLLINFO's mask bits (the system's SIF_ values).
constexpr std::uint32_t kSifRange = 0x1, kSifPage = 0x2, kSifPos = 0x4, kSifDisableNoScroll = 0x8, kSifTrackPos = 0x10;

struct SkinBarSetResult {
    std::int32_t pos = 0;   // what the message answers: the new position
    bool disable = false;   // SIF_DISABLENOSCROLL and the new values need no scrolling
};
// Takes the masked values of `in` into `copy` as the system's control does: range and page
// first, the page kept within the range, then the position clamped against the new values.
SkinBarSetResult SkinBarApplyInfo(SkinScrollValues& copy, std::uint32_t mask, SkinScrollValues const& in);

// ---- up-down control

// 1 for the first half (top, or left with UDS_HORZ), 2 for the second, 0 outside.
int SkinUpDownHit(std::int32_t width, std::int32_t height, bool horizontal, std::int32_t x, std::int32_t y);

// ---- progress bar

struct SkinProgressRange {
    std::int32_t low = 0, high = 100, pos = 0, step = 10;
};
// A position kept inside low ... high (low alone for a reversed range).
std::int32_t SkinProgressClamp(SkinProgressRange const& r, std::int32_t pos);
// The filled share of an inner width of `width`: 0 for an empty or reversed range, never more
// than the width.
std::int32_t SkinProgressFill(SkinProgressRange const& r, std::int32_t width);
// Whole chunks of chunkWidth in a fill; 0 when the chunk has no width.
std::int32_t SkinProgressChunks(std::int32_t fill, std::int32_t chunkWidth);
// The bar mode drawn: 2 (chunks) falls back to 0 (one bar) for a chunk of no width; modes above
// 2 draw as 0.
std::uint32_t SkinProgressDrawMode(std::uint32_t mode, std::int32_t chunkWidth);

#endif
