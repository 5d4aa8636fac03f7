// The portable decisions of the skinned static control: which way a static of a given style is
// drawn, and the text format of the text path. The style values are the system's.
#ifndef SORVO_SKIN_CONTROLS_STATICLAYOUT_H
#define SORVO_SKIN_CONTROLS_STATICLAYOUT_H

#include <cstdint>

enum class SkinStaticPath {
    Unskinned,  // simple, owner-drawn and metafile statics are not taken over
    Native,     // rectangles, frames and etched lines: the control's own painting
    Icon,
    Bitmap,
    Text,
};

// The path by the style's type (its low five bits, compared as values: SS_CENTER's bit is also
// part of SS_ICON and of the rectangle types). The icon path takes every type whose two lowest
// bits are both set and that is not kept native or unskinned.
SkinStaticPath SkinStaticPathOf(std::uint32_t style);

// DrawText flags of the text path: alignment, wrapping, vertical centring, prefixes, edit-control
// wrapping and right-to-left reading.
std::uint32_t SkinStaticTextFormat(std::uint32_t style, bool rightToLeft);

#endif
