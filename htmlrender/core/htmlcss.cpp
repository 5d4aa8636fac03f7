// Style-sheet parsing, declarations and CSS value parsers.
#include "htmlcss.h"

#include <cmath>

namespace {

bool isSpaceOrBrace(char16_t c) { return c == u' ' || c == u'{'; }

std::size_t findFrom(HtmlText text, char16_t c, std::size_t position)
{
    return position >= text.size() ? HtmlText::npos : text.find(c, position);
}

}  // namespace

void HtmlStyleSheet::parse(HtmlText text)
{
    mRules.clear();
    std::size_t position = 0;
    while (position < text.size()) {
        while (position < text.size() && !htmlIsTokenStart(text[position])) ++position;
        if (position >= text.size()) return;
        std::size_t start = position;
        std::size_t end = start;
        while (end < text.size() && !isSpaceOrBrace(text[end])) ++end;
        if (end >= text.size()) return;
        HtmlText selector = text.substr(start, end - start);
        std::size_t open = findFrom(text, u'{', end);
        if (open == HtmlText::npos) return;
        std::size_t close = findFrom(text, u'}', open + 1);
        if (close == HtmlText::npos) return;
        HtmlText declarations = text.substr(open + 1, close - open - 1);
        if (!declarations.empty()) addRule(selector, declarations);
        position = close + 1;  // always past the rule, even an empty one
    }
}

void HtmlStyleSheet::addRule(HtmlText selector, HtmlText declarations)
{
    mRules[htmlAsciiLower(selector)] = std::u16string(declarations);
}

std::u16string const* HtmlStyleSheet::findRule(HtmlText selector) const
{
    auto it = mRules.find(htmlAsciiLower(selector));
    return it == mRules.end() ? nullptr : &it->second;
}

std::u16string htmlDefaultStyleSheet()
{
    static char const* const kRules[] = {
        "body {font-size: 10pt; color:black; font-family:Verdana}",
        "p {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}",
        "h1 {font-size: 14pt; color:black; font-family:Verdana; font-weight:bold}",
        "h2 {font-size: 13pt; color:#ff9900; font-family:Verdana; font-weight:bold}",
        "h3 {font-size: 12pt; color:#ff9900; font-family:Arial; font-weight:bold}",
        "h4 {font-size: 10pt; color:black; font-family:Verdana; font-weight:bold}",
        "h5 {font-size: 9pt; color:#ff9900; font-family:Verdana; font-weight:bold}",
        "h6 {font-size: 65%; color:#626262; font-family:Verdana; font-weight:normal}",
        "pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}",
        "code {color:#990000; font-family:Arial}",
        "a:link {text-decoration:none; color:blue}",
        "a:hover {text-decoration:underline; color:blue}",
        "sub {font-size:65%; vertical-align:bottom}",
        "sup {font-size:65%; vertical-align:top}",
        "big {font-size:125%}",
        "small {font-size:75%}",
        ".cpp-comment {color:green; font-style:italic}",
    };
    std::u16string sheet;
    for (char const* rule : kRules) {
        sheet += htmlFromAscii(rule);
        sheet += u"\r\n";
    }
    return sheet;
}

std::int32_t htmlParseLength(HtmlDevice& device, HtmlText value, std::int32_t reference, bool isFontSize)
{
    if (value.empty()) return reference;
    if (value.back() == u'%') {
        std::int64_t percent = htmlReadInteger(value.substr(0, value.size() - 1));
        // Keep the product in range before MulDiv sees it.
        if (percent > 1000000) percent = 1000000;
        if (percent < -1000000) percent = -1000000;
        return htmlClampLength(htmlMulDiv(reference, percent, 100));
    }
    if (value[0] == u'+' || value[0] == u'-') value.remove_prefix(1);
    if (value.empty()) return reference;

    std::int64_t result = 0;
    bool haveUnit = false;
    if (value.size() >= 2) {
        HtmlText unit = value.substr(value.size() - 2);
        HtmlText number = value.substr(0, value.size() - 2);
        std::int64_t n = htmlReadDecimal(number);
        if (n > 1000000) n = 1000000;  // larger numbers saturate the length anyway
        double const dpi = device.dpiY();
        haveUnit = true;
        if (htmlEquals(unit, "px")) {
            result = n;
        } else if (htmlEquals(unit, "ex")) {
            result = n * device.textExtent(u"x").cy;
        } else if (htmlEquals(unit, "em")) {
            result = n * device.textMetrics().height;
        } else if (htmlEquals(unit, "in")) {
            result = static_cast<std::int64_t>(dpi * n);
        } else if (htmlEquals(unit, "cm")) {
            result = static_cast<std::int64_t>(dpi * n * 0.39370078740157477);
        } else if (htmlEquals(unit, "mm")) {
            result = static_cast<std::int64_t>(dpi * n * 0.03937007874015748);
        } else if (htmlEquals(unit, "pt")) {
            result = static_cast<std::int64_t>(dpi) * n / 72;
        } else if (htmlEquals(unit, "pc")) {
            result = static_cast<std::int64_t>(dpi) * n / 6;
        } else {
            haveUnit = false;
        }
    }
    if (!haveUnit) {
        result = htmlReadInteger(value);
        if (isFontSize && result >= 1 && result <= 7) {
            static std::int32_t const kHtmlSizes[] = {8, 10, 12, 14, 18, 24, 36};
            result = kHtmlSizes[result - 1];
        }
    }
    return htmlClampLength(result);
}

HtmlColor htmlParseColor(HtmlColorTable const& colors, HtmlText value, HtmlColor current)
{
    if (value.empty()) return current;
    if (value[0] == u'#') {
        if (value.size() != 7) return current;
        auto channel = [&](std::size_t at) {
            return static_cast<unsigned>(htmlReadInteger(u"0x" + std::u16string(value.substr(at, 2))));
        };
        return htmlRgb(channel(1), channel(3), channel(5));
    }
    if (value[0] >= u'0' && value[0] <= u'9') {
        return static_cast<HtmlColor>(static_cast<std::uint64_t>(htmlReadInteger(value)) & 0xFFFFFFFFu);
    }
    HtmlColor found = current;
    return colors.find(value, found) ? found : current;
}

std::int32_t htmlParseFontWeight(HtmlText value, std::int32_t current)
{
    (void)current;
    if (value.empty() || htmlEquals(value, "normal")) return 400;
    if (htmlEquals(value, "bold")) return 700;
    if (htmlEquals(value, "bolder")) return 900;
    if (htmlEquals(value, "lighter")) return 100;
    return htmlClamp(htmlReadDecimal(value), 0, 1000);
}

std::int32_t htmlParseBorderStyle(HtmlText value, std::int32_t current)
{
    if (value.empty() || htmlEquals(value, "none")) return kHtmlBorderNone;
    if (htmlEquals(value, "solid")) return kHtmlBorderSolid;
    if (htmlEquals(value, "dotted")) return kHtmlBorderDotted;
    if (htmlEquals(value, "dashed")) return kHtmlBorderDashed;
    if (htmlEquals(value, "double")) return kHtmlBorderDouble;
    return current;
}

std::int32_t htmlParseVerticalAlign(HtmlText value, std::int32_t current)
{
    if (value.empty() || htmlEquals(value, "baseline")) return kHtmlVAlignBaseline;
    if (htmlEquals(value, "middle") || htmlEquals(value, "vcenter")) return kHtmlVAlignMiddle;
    if (htmlEquals(value, "top")) return kHtmlVAlignTop;
    if (htmlEquals(value, "bottom")) return kHtmlVAlignBottom;
    return current;
}

std::int32_t htmlParseTextAlign(HtmlText value, std::int32_t current)
{
    if (value.empty() || htmlEquals(value, "left")) return kHtmlAlignLeft;
    if (htmlEquals(value, "center")) return kHtmlAlignCenter;
    if (htmlEquals(value, "right")) return kHtmlAlignRight;
    return current;
}

namespace {

void applyTextDecoration(HtmlText value, HtmlStyle& style)
{
    if (value.empty()) value = u"none";
    std::size_t position = 0;
    while (position < value.size()) {
        while (position < value.size() && (value[position] == u' ' || value[position] == u',')) ++position;
        std::size_t start = position;
        while (position < value.size() && value[position] != u' ' && value[position] != u',') ++position;
        HtmlText word = value.substr(start, position - start);
        if (htmlEquals(word, "none")) {
            style.underline = style.strikeout = style.overline = 0;
        } else if (htmlEquals(word, "underline")) {
            style.underline = 1;
        } else if (htmlEquals(word, "line-through")) {
            style.strikeout = 1;
        } else if (htmlEquals(word, "overline")) {
            style.overline = 1;
        }
    }
}

void applyProperty(HtmlDevice& device, HtmlColorTable const& colors, HtmlText name, HtmlText value,
                   HtmlStyle& style)
{
    if (htmlEquals(name, "font-size")) {
        style.fontSize = htmlClamp(htmlParseLength(device, value, style.fontSize, true), -kHtmlFontSizeLimit,
                                   kHtmlFontSizeLimit);
    } else if (htmlEquals(name, "font-family")) {
        if (!value.empty()) style.face = std::u16string(value);
    } else if (htmlEquals(name, "font-style")) {
        if (value.empty() || htmlEquals(value, "normal")) style.italic = 0;
        else if (htmlEquals(value, "italic") || htmlEquals(value, "oblique")) style.italic = 1;
    } else if (htmlEquals(name, "font-weight")) {
        style.fontWeight = htmlParseFontWeight(value, style.fontWeight);
    } else if (htmlEquals(name, "text-align")) {
        style.textAlign = htmlParseTextAlign(value, style.textAlign);
    } else if (htmlEquals(name, "text-transform")) {
        if (value.empty() || htmlEquals(value, "none")) style.textTransform = kHtmlTransformNone;
        else if (htmlEquals(value, "uppercase")) style.textTransform = kHtmlUppercase;
        else if (htmlEquals(value, "lowercase")) style.textTransform = kHtmlLowercase;
        else if (htmlEquals(value, "capitalize")) style.textTransform = kHtmlCapitalize;
    } else if (htmlEquals(name, "color")) {
        style.textColor = htmlParseColor(colors, value, style.textColor);
    } else if (htmlEquals(name, "background-color")) {
        if (htmlEquals(value, "transparent")) {
            style.backgroundMode = kHtmlTransparent;
        } else {
            style.backgroundMode = kHtmlOpaque;
            style.backgroundColor = htmlParseColor(colors, value, style.backgroundColor);
        }
    } else if (htmlEquals(name, "text-decoration")) {
        applyTextDecoration(value, style);
    } else if (htmlEquals(name, "vertical-align")) {
        style.verticalAlign = htmlParseVerticalAlign(value, style.verticalAlign);
    } else if (htmlEquals(name, "border-color")) {
        style.borderColorLight = style.borderColorDark = htmlParseColor(colors, value, style.borderColorLight);
    } else if (htmlEquals(name, "border-width") || htmlEquals(name, "size")) {
        if (htmlEquals(value, "thin")) style.borderWidth = htmlMulDiv(75, style.borderWidth, 100);
        else if (htmlEquals(value, "thick")) style.borderWidth = htmlMulDiv(125, style.borderWidth, 100);
        else if (!htmlEquals(value, "medium")) style.borderWidth = htmlParseLength(device, value, style.borderWidth, false);
    } else if (htmlEquals(name, "border-style")) {
        style.borderStyle = htmlParseBorderStyle(value, style.borderStyle);
    } else if (htmlEquals(name, "margin-left")) {
        style.marginLeft = htmlParseLength(device, value, style.marginLeft, false);
    } else if (htmlEquals(name, "margin-top")) {
        style.marginTop = htmlParseLength(device, value, style.marginTop, false);
    } else if (htmlEquals(name, "margin-right")) {
        style.marginRight = htmlParseLength(device, value, style.marginRight, false);
    } else if (htmlEquals(name, "margin-bottom")) {
        style.marginBottom = htmlParseLength(device, value, style.marginBottom, false);
    } else if (htmlEquals(name, "padding-left")) {
        style.paddingLeft = htmlParseLength(device, value, style.paddingLeft, false);
    } else if (htmlEquals(name, "padding-top")) {
        style.paddingTop = htmlParseLength(device, value, style.paddingTop, false);
    } else if (htmlEquals(name, "padding-right")) {
        style.paddingRight = htmlParseLength(device, value, style.paddingRight, false);
    } else if (htmlEquals(name, "padding-bottom")) {
        style.paddingBottom = htmlParseLength(device, value, style.paddingBottom, false);
    }
}

}  // namespace

void htmlApplyDeclarations(HtmlDevice& device, HtmlColorTable const& colors, HtmlText text, HtmlStyle& style)
{
    std::size_t position = 0;
    while (position < text.size()) {
        while (position < text.size() && !htmlIsTokenStart(text[position])) ++position;
        if (position >= text.size()) return;
        std::size_t start = position;
        while (position < text.size() && text[position] != u' ' && text[position] != u':') ++position;
        if (position >= text.size()) return;
        HtmlText name = text.substr(start, position - start);

        while (position < text.size() && text[position] == u' ') ++position;
        HtmlText value;
        if (position < text.size() && text[position] == u':') {
            ++position;
            while (position < text.size() && text[position] == u' ') ++position;
            if (position < text.size() && text[position] == u'"') {
                std::size_t close = text.find(u'"', position + 1);
                if (close == HtmlText::npos) {
                    position = text.size();
                } else {
                    value = text.substr(position + 1, close - position - 1);
                    position = close + 1;
                }
            } else {
                // A value ends at its first space, except a decoration list
                // («text-decoration:underline overline»), which runs to the ";".
                bool list = htmlEquals(name, "text-decoration");
                std::size_t valueStart = position;
                while (position < text.size() && text[position] != u';' && (list || text[position] != u' ')) ++position;
                value = text.substr(valueStart, position - valueStart);
                while (list && !value.empty() && value.back() == u' ') value.remove_suffix(1);
            }
        }
        applyProperty(device, colors, name, value, style);
    }
}
