// HtmlStyle: the style in force at one point of a text, and the line record of the layout.
//
// A style is a plain value: saving it on the style stack copies it whole, restoring copies it
// back. Its reset values (HtmlRenderCore::resetStyle) are fixed; tests hold them.
#pragma once

#include <cstdint>
#include <string>

#include "htmltypes.h"

enum HtmlBackgroundMode : std::int32_t { kHtmlTransparent = 1, kHtmlOpaque = 2 };
enum HtmlTextAlign : std::int32_t { kHtmlAlignLeft = 0, kHtmlAlignCenter = 1, kHtmlAlignRight = 2 };
enum HtmlVerticalAlign : std::int32_t {
    kHtmlVAlignTop = 0, kHtmlVAlignMiddle = 1, kHtmlVAlignBottom = 2, kHtmlVAlignBaseline = 3
};
enum HtmlBorderStyle : std::int32_t {
    kHtmlBorderNone = 0, kHtmlBorderSolid = 1, kHtmlBorderDashed = 2, kHtmlBorderDotted = 3,
    kHtmlBorderDashDot = 4, kHtmlBorderDashDotDot = 5, kHtmlBorderDouble = 6
};
enum HtmlTextTransform : std::int32_t {
    kHtmlTransformNone = 0, kHtmlUppercase = 1, kHtmlLowercase = 2, kHtmlCapitalize = 3
};

struct HtmlStyle {
    std::u16string name;                 // under which an opening tag saved it
    std::int32_t fontSize = 12;          // lfHeight, pixels
    std::int32_t fontWeight = 400;
    std::int32_t italic = 0;
    std::int32_t underline = 0;
    std::int32_t strikeout = 0;
    std::int32_t overline = 0;
    std::u16string face = u"Verdana";
    HtmlColor textColor = 0x000000;
    HtmlColor backgroundColor = 0xFFFFFF;
    HtmlColor borderColorLight = 0x000000;
    HtmlColor borderColorDark = 0x000000;
    HtmlColor gradientMiddleColor = 0xFFFFFF;
    HtmlColor gradientEndColor = 0xFFFFFF;
    std::int32_t backgroundMode = kHtmlTransparent;
    std::int32_t backgroundEffect = -1;  // -1 none, 0 solid, 1..6 gradients
    std::u16string backgroundImage;      // "idres:<n>" or "file:<path>"
    std::int32_t textAlign = kHtmlAlignLeft;
    std::int32_t verticalAlign = kHtmlVAlignBaseline;
    std::int32_t borderStyle = kHtmlBorderNone;
    std::int32_t borderWidth = 0;
    std::int32_t textTransform = kHtmlTransformNone;
    std::int32_t marginLeft = 2, marginRight = 2, marginTop = 2, marginBottom = 2;
    std::int32_t paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    std::int32_t linkKind = 0;           // 0 none, 1 href, 2 msg
    std::u16string linkTarget;
};

// One laid-out line. While measuring, height holds the tallest ascent (or item) and descent the
// deepest part below the baseline; the stored record's height is the full line height.
struct HtmlLine {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t descent = 0;
    std::int32_t percent = 0;            // sum of the percentage widths of the line's rules
    std::int32_t alignment = kHtmlAlignLeft;
};
