// The arithmetic of the skinned scroll bars, free of any window: scroll values and their clamps,
// when a bar shows and takes presses, the thumb's length and place, the drag's inverse, which
// part of a bar a point falls on, and where the bars lie in a window.
//
// Every length is along the bar's own axis; "across" is its thickness.
#ifndef SORVO_SKIN_SCROLLBARS_SCROLLMATH_H
#define SORVO_SKIN_SCROLLBARS_SCROLLMATH_H

#include "skintypes.h"

#include <cstdint>

// Parts of a bar; 0 to 3 are also the scroll codes a press sends.
enum SkinScrollPart : int {
    kScrollPartNone = -1,
    kScrollPartFirstArrow = 0,   // left or up; SB_LINEUP
    kScrollPartSecondArrow = 1,  // right or down; SB_LINEDOWN
    kScrollPartPageBefore = 2,   // SB_PAGEUP
    kScrollPartPageAfter = 3,    // SB_PAGEDOWN
    kScrollPartThumb = 5,
};

// Bits of a bar's flag word.
enum : std::uint32_t {
    kScrollFirstArrowDisabled = 1,   // ESB_DISABLE_LTUP
    kScrollSecondArrowDisabled = 2,  // ESB_DISABLE_RTDN
    kScrollAlwaysShowThumb = 4,
    kScrollShown = 8,
};

struct SkinScrollValues {
    std::int32_t min = 0, max = 0;
    std::uint32_t page = 0;
    std::int32_t pos = 0, trackPos = 0;
};

// The count of positions from min to max, which may not fit in 32 bits.
inline std::int64_t SkinScrollRange(SkinScrollValues const& v) { return static_cast<std::int64_t>(v.max) - v.min + 1; }

// a * b / c rounded to nearest, -1 when c is 0 or the result does not fit in 32 bits.
std::int32_t SkinMulDiv(std::int32_t a, std::int32_t b, std::int32_t c);

// The highest position: max less (page - 1) (nothing for page 0), never below min.
std::int32_t SkinScrollMaxPos(SkinScrollValues const& v);
// A position kept between min and the highest position.
std::int32_t SkinScrollClampPos(SkinScrollValues const& v, std::int32_t pos);
// A page no larger than the range max - min + 1 (0 for an empty or reversed range).
std::uint32_t SkinScrollClampPage(SkinScrollValues const& v, std::uint32_t page);
// Whether the values alone make a bar show: page <= max, max > min, and not page = max = 0.
bool SkinScrollWantsShow(SkinScrollValues const& v);
// Whether a bar takes presses: not with both arrows disabled; always with the always-show-thumb
// flag; otherwise when its values make it show.
bool SkinScrollActive(std::uint32_t flags, SkinScrollValues const& v);

// The size (arrow length or thickness) of a record value: n > 0 as it is, -n as n times the
// system metric.
std::int32_t SkinScrollSize(std::int32_t value, std::int32_t metric);

struct SkinThumb {
    std::int32_t offset = 0;  // from the start of the track (after the first arrow)
    std::int32_t length = 0;  // 0: no thumb
};
// The thumb of a bar of length barLength with arrows of arrowLength. A track shorter than the
// minimum thumb has no thumb at all (it would cover the arrows).
SkinThumb SkinScrollThumb(SkinScrollValues const& v, std::int32_t barLength, std::int32_t arrowLength, std::int32_t minThumb);
// The position whose thumb starts at thumbOffset into the track (the inverse of SkinScrollThumb),
// clamped to the positions the bar can take.
std::int32_t SkinScrollPosFromThumb(SkinScrollValues const& v, std::int32_t barLength, std::int32_t arrowLength,
                                    std::int32_t minThumb, std::int32_t thumbOffset);
// The part at distance `along` from the bar's start; across is checked against the thickness.
int SkinScrollHitPart(SkinScrollValues const& v, std::int32_t barLength, std::int32_t arrowLength, std::int32_t minThumb,
                      std::int32_t along, std::int32_t across, std::int32_t thickness);
// The rectangle of a part inside a bar rectangle (horizontal when vertical is false); empty when
// the part has no room.
SkinRect SkinScrollPartRect(SkinRect const& bar, bool vertical, SkinScrollValues const& v, std::int32_t arrowLength,
                            std::int32_t minThumb, int part);

// Where the bars of a window lie. Insets are what the window's own frame takes on each side.
struct SkinScrollLayoutInput {
    SkinRect client;         // the client rectangle the frame alone leaves
    bool hShown = false, vShown = false;
    std::int32_t hThickness = 0, vThickness = 0;
    bool vOnLeft = false;    // exactly one of the left-scroll-bar style and right-to-left layout
};
struct SkinScrollLayout {
    SkinRect client;         // what remains for the client area
    bool hVisible = false, vVisible = false;
};
SkinScrollLayout SkinScrollLayoutClient(SkinScrollLayoutInput const& in);

struct SkinScrollBarRects {
    SkinRect horizontal, vertical, corner;  // empty when not visible
};
// The bars in window coordinates from the window rectangle and the frame's insets.
SkinScrollBarRects SkinScrollBarsInWindow(SkinRect const& window, SkinRect const& insets, bool hVisible, bool vVisible,
                                          std::int32_t hThickness, std::int32_t vThickness, bool vOnLeft);

// The drag keeps going while the cursor lies within the bar grown by 48 pixels at both ends and
// by 24 on both sides; beyond that the thumb snaps back.
bool SkinScrollDragInReach(SkinRect const& bar, bool vertical, std::int32_t x, std::int32_t y);

#endif
