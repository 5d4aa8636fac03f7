// The portable decisions of the skinned controls: which image set or state block a button draws
// in which situation, where a button's content goes, how a group box lays out its caption and
// frame, and the parts of a combo box. Plain functions over plain data; the window classes feed
// them what they read from their windows.
#ifndef SORVO_SKIN_CONTROLS_CONTROLLAYOUT_H
#define SORVO_SKIN_CONTROLS_CONTROLLAYOUT_H

#include "skintypes.h"

#include <cstdint>

// Button style bits the layout reads (the system's values).
constexpr std::uint32_t kBsLeft = 0x100, kBsRight = 0x200, kBsCenter = 0x300;
constexpr std::uint32_t kBsTop = 0x400, kBsBottom = 0x800, kBsVCenter = 0xC00;
constexpr std::uint32_t kBsLeftText = 0x20, kBsMultiline = 0x2000;

// Content of w x h placed in area by the style's alignment bits. Without horizontal bits it is
// centred when centreByDefault (push and push-like buttons), else left-aligned (check boxes and
// radio buttons). Content larger than the area keeps the area's extent on that axis.
SkinRect SkinPlaceContent(SkinRect const& area, std::int32_t w, std::int32_t h, std::uint32_t style, bool centreByDefault);

// The first of a list of candidate indexes whose entry is not empty; the last candidate is taken
// even when empty. `empty` has one flag per entry of the record (bit i: entry i is empty).
int SkinFirstNonEmpty(std::uint32_t empty, int const* candidates, int count);

// Push button image sets: 0 normal, 1 pressed, 2 default, 3 focused, 4 hot, 5 disabled.
struct SkinPushState {
    bool disabled = false;
    bool pushed = false;   // BST_PUSHED, or the pressed flag
    bool hover = false;
    bool checked = false;  // BST_CHECKED
    bool isDefault = false;
    bool focus = false;
};
int SkinPushButtonSet(SkinPushState const& s, std::uint32_t emptySets);
// The set of a push-like check box or radio button (Button record sets).
int SkinPushLikeSet(SkinPushState const& s, std::uint32_t emptySets);

// Check box and radio state blocks: 0 normal, 1 checked, 2 disabled, 3 disabled-unchecked,
// 4 disabled-checked, 5 hot, 6 hot-checked.
struct SkinCheckState {
    bool disabled = false;
    bool checked = false;  // BST_CHECKED or BST_INDETERMINATE
    bool pushed = false;   // BST_PUSHED
    bool pressed = false;  // the button's pressed flag (a check box shows its checked block)
    bool hover = false;
    bool focus = false;
    bool radio = false;
};
struct SkinCheckChoice {
    int background;  // block whose background image is drawn
    int glyph;       // block whose glyph is drawn
    int text;        // block whose text style is used
};
// emptyBackgrounds / emptyGlyphs: bit i set when block i's image / glyph is empty.
SkinCheckChoice SkinCheckBlock(SkinCheckState const& s, std::uint32_t emptyBackgrounds, std::uint32_t emptyGlyphs);

// The glyph and text rectangles of a check box or radio button in its content rectangle.
struct SkinCheckLayout {
    SkinRect glyph;
    SkinRect text;
};
SkinCheckLayout SkinLayoutCheck(SkinRect const& area, std::int32_t glyphW, std::int32_t glyphH, std::uint32_t style);

// A group box's caption rectangle and frame rectangle in its client rectangle, for a caption of
// textW x textH (an empty caption is measured as "A") and the caption margins.
struct SkinGroupLayout {
    SkinRect caption;
    SkinRect frame;
};
SkinGroupLayout SkinLayoutGroupBox(SkinRect const& client, std::int32_t textW, std::int32_t textH, SkinRect const& margins,
                                   std::uint32_t style);

// A combo box's parts in its client rectangle, given the margins (left, top, right, bottom as a
// rectangle's fields) and the system's vertical scroll-bar width.
struct SkinComboLayout {
    SkinRect button;  // the drop button
    SkinRect hot;     // where the pointer makes the button hot: the right 16 pixels
    SkinRect field;   // the client inset by the margins
    SkinRect text;    // where the current item's text goes
};
SkinComboLayout SkinLayoutCombo(SkinRect const& client, SkinRect const& margins, std::int32_t scrollWidth);

#endif
