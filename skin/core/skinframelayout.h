// The arithmetic of a skinned window's non-client area, free of any window: the nine frame parts
// laid out for a window size, the smallest window a record allows, the window size that keeps a
// client size, frame parts moved by their anchors, the visibility conditions of frame parts,
// caption texts laid out by their design window, and what caption buttons and caption texts do.
//
// Every laid-out rectangle is clamped to empty where the window is too small for it (a window
// smaller than the corners, a skin with larger corners): an inverted rectangle would make drawing
// mirror the image and region scaling flip the shape. Empty parts draw nothing and add no region.
#ifndef SORVO_SKIN_CORE_SKINFRAMELAYOUT_H
#define SORVO_SKIN_CORE_SKINFRAMELAYOUT_H

#include "skintypes.h"

#include <cstdint>
#include <cstring>
#include <limits>

// The nine frame parts: corners, edges and the centre, row by row.
enum SkinFramePartIndex : int {
    kSkinPartTopLeft = 0, kSkinPartTop, kSkinPartTopRight,
    kSkinPartLeft, kSkinPartCentre, kSkinPartRight,
    kSkinPartBottomLeft, kSkinPartBottom, kSkinPartBottomRight,
};

struct SkinSize {
    std::int32_t width = 0, height = 0;
    bool operator==(SkinSize const& o) const { return width == o.width && height == o.height; }
};

// Records are untrusted: rectangles near the ends of the i32 range would overflow the sums below,
// so they are computed in 64 bits and brought back into range.
inline std::int32_t SkinClampToI32(std::int64_t v)
{
    std::int64_t const lo = std::numeric_limits<std::int32_t>::min(), hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v < lo ? lo : v > hi ? hi : v);
}
inline std::int64_t SkinWidth64(SkinRect const& r)
{
    return static_cast<std::int64_t>(r.right) - r.left;
}
inline std::int64_t SkinHeight64(SkinRect const& r)
{
    return static_cast<std::int64_t>(r.bottom) - r.top;
}

// An inverted rectangle made empty at its left and top corner.
inline SkinRect SkinClampEmpty(SkinRect r)
{
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// The nine part rectangles for a width x height window from the record's design rectangles:
// corners keep their sizes, the right column moves to the right edge and the bottom row to the
// bottom edge (by the height of the bottom-left part), the top and middle rows end where the
// right column begins, the middle row ends where the bottom row begins.
inline void SkinLayoutNineParts(SkinRect const (&design)[9], std::int32_t width, std::int32_t height, SkinRect (&out)[9])
{
    for (int i = 0; i < 9; ++i) out[i] = design[i];
    std::int32_t const bottomTop = SkinClampToI32(height - SkinHeight64(design[kSkinPartBottomLeft]));
    for (int right = kSkinPartTopRight; right <= kSkinPartBottomRight; right += 3) {
        out[right].left = SkinClampToI32(width - SkinWidth64(design[right]));
        out[right].right = width;
        out[right - 1].right = out[right].left;
    }
    for (int i = kSkinPartBottomLeft; i <= kSkinPartBottomRight; ++i) {
        out[i].top = bottomTop;
        out[i].bottom = height;
    }
    for (int i = kSkinPartLeft; i <= kSkinPartRight; ++i) out[i].bottom = bottomTop;
    for (auto& r : out) r = SkinClampEmpty(r);
}

// The smallest window a record allows: the two top corners and 10 pixels wide, the top-left
// corner and 5 pixels high; 10 x 10 without a record.
inline SkinSize SkinMinimumWindowSize(SkinRect const (*design)[9])
{
    if (!design) return SkinSize{10, 10};
    SkinRect const* p = *design;
    return SkinSize{SkinClampToI32(SkinWidth64(p[kSkinPartTopLeft]) + SkinWidth64(p[kSkinPartTopRight]) + 10),
                    SkinClampToI32(SkinHeight64(p[kSkinPartTopLeft]) + 5)};
}

// The window size that keeps a client size inside the frame parts (and an extra band below the
// caption, the frame's menu bar).
inline SkinSize SkinWindowSizeForClient(SkinSize client, SkinRect const (&design)[9], std::int32_t bandHeight)
{
    return SkinSize{SkinClampToI32(std::int64_t{client.width} + SkinWidth64(design[kSkinPartLeft]) + SkinWidth64(design[kSkinPartRight])),
                    SkinClampToI32(std::int64_t{client.height} + SkinHeight64(design[kSkinPartTopLeft]) +
                                   SkinHeight64(design[kSkinPartBottomLeft]) + bandHeight)};
}

// A frame part's rectangle for a width x height frame. Parts of a window record (the frame, popup
// menu and type-45 records) follow the frame's edges by their anchor, the record's rectangle being
// the design window: 4 and 6 the right edge, 2 and 8 the bottom edge, 5 both; other anchors, and
// parts of other owners, keep their design rectangle.
inline SkinRect SkinAnchorFramePart(SkinRect const& design, std::uint32_t anchor, bool ownerIsWindowRecord,
                                    SkinRect const& designWindow, std::int32_t width, std::int32_t height)
{
    SkinRect r = design;
    if (!ownerIsWindowRecord) return SkinClampEmpty(r);
    bool const right = anchor == 4 || anchor == 6 || anchor == 5;
    bool const bottom = anchor == 2 || anchor == 8 || anchor == 5;
    if (right) {
        r.right = SkinClampToI32(std::int64_t{design.right} + width - designWindow.right);
        r.left = SkinClampToI32(r.right - SkinWidth64(design));
    }
    if (bottom) {
        r.bottom = SkinClampToI32(std::int64_t{design.bottom} + height - designWindow.bottom);
        r.top = SkinClampToI32(r.bottom - SkinHeight64(design));
    }
    return SkinClampEmpty(r);
}

// A caption button as the caption band sees it: its laid-out rectangle and its kind.
struct SkinCaptionCut {
    SkinRect rect;
    std::uint32_t kind = 0;
};

// Where a frame or dialog draws its title for a window `width` wide, from the laid-out nine
// parts: from the top to the height of the top-left part (the band above the menu bar), between
// the left part's width and the width less the right part's. Each of the given (visible) caption
// buttons that lies in that band cuts it: a window-icon or system-menu button (kinds 2 and 5)
// moves its left edge to the button's right edge, any other kind its right edge to the button's
// left edge. Empty where nothing is left.
inline SkinRect SkinCaptionBand(SkinRect const (&parts)[9], std::int32_t width, SkinCaptionCut const* buttons,
                                std::size_t count)
{
    SkinRect band;
    band.left = SkinClampToI32(SkinWidth64(parts[kSkinPartLeft]));
    band.top = 0;
    band.right = SkinClampToI32(width - SkinWidth64(parts[kSkinPartRight]));
    band.bottom = SkinClampToI32(SkinHeight64(parts[kSkinPartTopLeft]));
    band = SkinClampEmpty(band);
    SkinRect const whole = band;
    for (std::size_t i = 0; buttons && i < count; ++i) {
        SkinRect const& b = buttons[i].rect;
        bool const inBand = b.left < b.right && b.top < b.bottom && b.left < whole.right && b.right > whole.left &&
                            b.top < whole.bottom && b.bottom > whole.top;
        if (!inBand) continue;
        if (buttons[i].kind == 2 || buttons[i].kind == 5) {
            if (b.right > band.left) band.left = b.right;
        } else if (b.left < band.right) {
            band.right = b.left;
        }
    }
    return SkinClampEmpty(band);
}

// Whether the owner record's type moves its parts with the frame's edges.
inline bool SkinIsWindowRecordType(std::uint32_t type)
{
    return type == 1 || type == 17 || type == 45;
}

// The frame's state that the visibility conditions read.
struct SkinFrameState {
    bool iconic = false;
    bool zoomed = false;
    bool sizingBorder = false;
    bool enabled = true;
};

// A window style has a sizing border: the thick frame, except in a window with both the dialog
// frame and style bit 0x80.
inline bool SkinStyleHasSizingBorder(std::uint32_t style)
{
    constexpr std::uint32_t kThickFrame = 0x40000, kDlgFrame = 0x400000;
    if (!(style & kThickFrame)) return false;
    return !((style & kDlgFrame) && (style & 0x80));
}

// A frame part's visibility condition: 0 always, 1 iconic, 2 not iconic, 3 zoomed, 4 not zoomed,
// 5 with a sizing border, 6 without, 7 enabled, 8 disabled, 9 neither zoomed nor iconic; other
// values never. A part that is not shown is never visible.
inline bool SkinFramePartVisible(std::uint32_t condition, bool shown, SkinFrameState const& s)
{
    if (!shown) return false;
    switch (condition) {
    case 0: return true;
    case 1: return s.iconic;
    case 2: return !s.iconic;
    case 3: return s.zoomed;
    case 4: return !s.zoomed;
    case 5: return s.sizingBorder;
    case 6: return !s.sizingBorder;
    case 7: return s.enabled;
    case 8: return !s.enabled;
    case 9: return !s.zoomed && !s.iconic;
    default: return false;
    }
}

// The 20 bytes of a caption text record after its kind: the design window's rectangle (four
// little-endian i32) and four one-byte switches anchoring the text to the window's left, top,
// right and bottom edges.
struct SkinCaptionAnchors {
    SkinRect window;
    bool left = false, top = false, right = false, bottom = false;
};

inline SkinCaptionAnchors SkinDecodeCaptionAnchors(std::uint8_t const (&bytes)[20])
{
    auto i32 = [&](int at) {
        std::uint32_t const u = static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8) |
                                (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
        std::int32_t v;
        std::memcpy(&v, &u, sizeof v);
        return v;
    };
    SkinCaptionAnchors a;
    a.window = SkinRect{i32(0), i32(4), i32(8), i32(12)};
    a.left = bytes[16] != 0, a.top = bytes[17] != 0, a.right = bytes[18] != 0, a.bottom = bytes[19] != 0;
    return a;
}

// A caption text's rectangle for a width x height window. Horizontally: with the left anchor at
// its design distance from the design window's left edge (and with the right anchor too, its
// right edge at its design distance from the window's right edge: it stretches); with only the
// right anchor at its design distance from the right edge; without either at its design place.
// Vertically the same with top and bottom, the top anchor winning where only one may.
inline SkinRect SkinLayoutCaptionText(SkinRect const& design, SkinCaptionAnchors const& a, std::int32_t width, std::int32_t height)
{
    std::int64_t const w = SkinWidth64(design), h = SkinHeight64(design);
    std::int64_t const rightGap = std::int64_t{a.window.right} - design.right;
    std::int64_t const bottomGap = std::int64_t{a.window.bottom} - design.bottom;
    std::int64_t left, top;
    if (a.left) left = std::int64_t{design.left} - a.window.left;
    else if (a.right) left = width - w - rightGap;
    else left = design.left;
    top = a.bottom && !a.top ? height - h - bottomGap : std::int64_t{design.top} - a.window.top;
    SkinRect r;
    r.left = SkinClampToI32(left);
    r.top = SkinClampToI32(top);
    r.right = SkinClampToI32(a.right ? width - rightGap : left + w);
    r.bottom = SkinClampToI32(a.bottom ? height - bottomGap : top + h);
    return SkinClampEmpty(r);
}

// Hit-test codes (the values of the system's HT* constants).
enum : std::uint32_t {
    kSkinHitNowhere = 0, kSkinHitCaption = 2, kSkinHitLeft = 10, kSkinHitRight = 11, kSkinHitTop = 12,
    kSkinHitTopLeft = 13, kSkinHitTopRight = 14, kSkinHitBottom = 15, kSkinHitBottomLeft = 16, kSkinHitBottomRight = 17,
};

// What a caption text of a kind answers to a hit test: 1 and 10 the caption, 2 to 9 the sizing
// edges and corners, anything else (11, owner-drawn, among them) nowhere.
inline std::uint32_t SkinCaptionTextHitCode(std::uint32_t kind)
{
    switch (kind) {
    case 1: case 10: return kSkinHitCaption;
    case 2: return kSkinHitLeft;
    case 3: return kSkinHitTopLeft;
    case 4: return kSkinHitTop;
    case 5: return kSkinHitTopRight;
    case 6: return kSkinHitRight;
    case 7: return kSkinHitBottomRight;
    case 8: return kSkinHitBottom;
    case 9: return kSkinHitBottomLeft;
    default: return kSkinHitNowhere;
    }
}

// The caption button kinds.
enum : std::uint32_t {
    kSkinButtonCommand = 0, kSkinButtonClose = 1, kSkinButtonIcon = 2, kSkinButtonMaximize = 3,
    kSkinButtonMinimize = 4, kSkinButtonSystemMenu = 5,
};

// What a caption button's command does.
enum class SkinButtonAction { None, PostCommand, Close, Maximize, Minimize, Restore, SystemMenu };

inline SkinButtonAction SkinCaptionButtonAction(std::uint32_t kind, bool zoomed, bool iconic)
{
    switch (kind) {
    case kSkinButtonCommand: return SkinButtonAction::PostCommand;
    case kSkinButtonClose: return SkinButtonAction::Close;
    case kSkinButtonIcon: case kSkinButtonSystemMenu: return SkinButtonAction::SystemMenu;
    case kSkinButtonMaximize: return zoomed ? SkinButtonAction::Restore : SkinButtonAction::Maximize;
    case kSkinButtonMinimize: return iconic ? SkinButtonAction::Restore : SkinButtonAction::Minimize;
    default: return SkinButtonAction::None;
    }
}

// The style bit that enables a caption button of a kind at attach time (the system menu for the
// close and system-menu buttons, the maximise and minimise boxes), or 0 for kinds the style
// leaves alone.
inline std::uint32_t SkinCaptionButtonStyleBit(std::uint32_t kind)
{
    switch (kind) {
    case kSkinButtonClose: case kSkinButtonSystemMenu: return 0x80000;  // WS_SYSMENU
    case kSkinButtonMaximize: return 0x10000;                            // WS_MAXIMIZEBOX
    case kSkinButtonMinimize: return 0x20000;                            // WS_MINIMIZEBOX
    default: return 0;
    }
}

// Two presses of a system-menu button less than 500 ms apart close the window. Tick counts wrap
// after 49.7 days, so the difference is taken modulo 2^32; without an earlier press there is no
// double press, whatever the tick count.
constexpr std::uint32_t kSkinDoublePressMs = 500;
inline bool SkinIsDoublePress(bool pressedBefore, std::uint32_t lastPress, std::uint32_t now)
{
    return pressedBefore && now - lastPress < kSkinDoublePressMs;
}

#endif
