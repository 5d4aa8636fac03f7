#include "controls/staticlayout.h"

#include <gtest/gtest.h>

namespace {

TEST(StaticLayout, PathByStyleType)
{
    struct Case {
        std::uint32_t style;
        SkinStaticPath path;
    } const cases[] = {
        {0x00, SkinStaticPath::Text},        // SS_LEFT
        {0x01, SkinStaticPath::Text},        // SS_CENTER
        {0x02, SkinStaticPath::Text},        // SS_RIGHT
        {0x03, SkinStaticPath::Icon},        // SS_ICON
        {0x203, SkinStaticPath::Icon},       // SS_ICON | SS_CENTERIMAGE
        {0x04, SkinStaticPath::Native},      // SS_BLACKRECT
        {0x05, SkinStaticPath::Native},      // SS_GRAYRECT: SS_CENTER's bit set, not a centred text
        {0x06, SkinStaticPath::Native},      // SS_WHITERECT
        {0x07, SkinStaticPath::Native},      // SS_BLACKFRAME: both low bits, still not an icon
        {0x08, SkinStaticPath::Native},
        {0x09, SkinStaticPath::Native},
        {0x0A, SkinStaticPath::Text},        // SS_USERITEM
        {0x0B, SkinStaticPath::Unskinned},   // SS_SIMPLE
        {0x0C, SkinStaticPath::Text},        // SS_LEFTNOWORDWRAP
        {0x0D, SkinStaticPath::Unskinned},   // SS_OWNERDRAW
        {0x0E, SkinStaticPath::Bitmap},      // SS_BITMAP
        {0x20E, SkinStaticPath::Bitmap},
        {0x0F, SkinStaticPath::Unskinned},   // SS_ENHMETAFILE
        {0x10, SkinStaticPath::Native},      // SS_ETCHEDHORZ
        {0x11, SkinStaticPath::Native},
        {0x12, SkinStaticPath::Native},
        {0x13, SkinStaticPath::Icon},        // no type of its own; both low bits
        {0x5000000D, SkinStaticPath::Unskinned},  // window style bits do not matter
        {0x80 | 0x01, SkinStaticPath::Text},
    };
    for (auto const& c : cases) EXPECT_EQ(SkinStaticPathOf(c.style), c.path) << std::hex << c.style;
}

TEST(StaticLayout, TextFormat)
{
    struct Case {
        std::uint32_t style;
        bool rtl;
        std::uint32_t format;
    } const cases[] = {
        {0x00, false, 0x10},                 // DT_WORDBREAK
        {0x01, false, 0x11},                 // DT_CENTER
        {0x02, false, 0x12},                 // DT_RIGHT
        {0x0C, false, 0x20},                 // no word wrap: DT_SINGLELINE
        {0x200, false, 0x34},                // SS_CENTERIMAGE: DT_SINGLELINE | DT_VCENTER
        {0x80, false, 0x810},                // SS_NOPREFIX
        {0x2000, false, 0x2010},             // SS_EDITCONTROL
        {0x0C | 0x2000, false, 0x2030},
        {0x01, true, 0x20011},               // DT_RTLREADING
    };
    for (auto const& c : cases) EXPECT_EQ(SkinStaticTextFormat(c.style, c.rtl), c.format) << std::hex << c.style;
}

}  // namespace
