// Style sheets, declarations and CSS values on the fake device (96 dpi, body font 13 px).
#include <gtest/gtest.h>

#include <ostream>

#include "htmlcss.h"
#include "htmltestsupport.h"

namespace {

template <typename Case>
std::ostream& printCase(std::ostream& out, Case const& c) { return out << '"' << c.value << '"'; }

struct LengthCase {
    char const* value;
    std::int32_t reference;
    bool isFontSize;
    std::int32_t expected;
};

std::ostream& operator<<(std::ostream& out, LengthCase const& c) { return printCase(out, c); }

class LengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(LengthTest, ParsesToPixels)
{
    FakeHtmlDevice device;
    HtmlFont font;
    font.height = 13;
    device.selectFont(font);
    LengthCase const& c = GetParam();
    EXPECT_EQ(htmlParseLength(device, htmlFromAscii(c.value), c.reference, c.isFontSize), c.expected) << c.value;
}

INSTANTIATE_TEST_SUITE_P(Css, LengthTest, ::testing::Values(
    LengthCase{"150%", 12, true, 18},
    LengthCase{"3", 0, true, 12},          // HTML size 3
    LengthCase{"7", 0, true, 36},
    LengthCase{"3", 0, false, 3},          // HTML sizes only for font sizes
    LengthCase{"10px", 0, true, 10},
    LengthCase{"-2px", 0, true, 2},        // the sign is dropped
    LengthCase{"10pt", 0, true, 13},
    LengthCase{"1in", 0, false, 96},
    LengthCase{"1pc", 0, false, 16},
    LengthCase{"1cm", 0, false, 37},
    LengthCase{"10mm", 0, false, 37},
    LengthCase{"2em", 0, false, 26},       // 2 × tmHeight
    LengthCase{"1ex", 0, false, 13},       // height of "x"
    LengthCase{"", 7, false, 7},
    LengthCase{"-", 7, false, 7},          // nothing after the sign: the reference
    LengthCase{"+", 7, false, 7},
    LengthCase{"-3", 7, false, 3},         // one character after the sign: no unit
    LengthCase{"0x10", 0, false, 16},
    LengthCase{"010", 0, false, 8},
    LengthCase{"99999999px", 0, false, 32767},
    LengthCase{"99999999999999999999999", 0, false, 32767},
    LengthCase{"-99999999%", 100, false, -32767},
    LengthCase{"2147483647%", 2147483647, false, 32767}));

struct ColorCase {
    char const* value;
    HtmlColor expected;
};

std::ostream& operator<<(std::ostream& out, ColorCase const& c) { return printCase(out, c); }

class ColorTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorTest, ParsesToColorref)
{
    HtmlColorTable colors(testSysColor);
    EXPECT_EQ(htmlParseColor(colors, htmlFromAscii(GetParam().value), 0x123456), GetParam().expected)
        << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Css, ColorTest, ::testing::Values(
    ColorCase{"#ff0000", 0x0000FF},
    ColorCase{"#00ff80", 0x80FF00},
    ColorCase{"#f00", 0x123456},           // not 7 characters: kept
    ColorCase{"255", 0x0000FF},            // a number is a COLORREF as it stands
    ColorCase{"0x0000ff", 0x0000FF},
    ColorCase{"windowtext", 0x090909},     // index 8 of the test's system colours
    ColorCase{"infobackground", 0x191919}, // index 24
    ColorCase{"magenta", 0xFF00FF},
    ColorCase{"lightgrey", 0xD3D3D3},
    ColorCase{"lightgray", 0x123456},      // light grey has only the one spelling
    ColorCase{"grey", 0x123456},
    ColorCase{"unknowncolour", 0x123456},
    ColorCase{"", 0x123456}));

TEST(ColorTable, HoldsTheNamedAndSystemColours)
{
    HtmlColorTable colors(testSysColor);
    EXPECT_EQ(colors.size(), 140u + 28u);
    HtmlColor aqua = 0, cyan = 1, fuchsia = 0, magenta = 1;
    ASSERT_TRUE(colors.find(u"aqua", aqua) && colors.find(u"cyan", cyan));
    ASSERT_TRUE(colors.find(u"fuchsia", fuchsia) && colors.find(u"magenta", magenta));
    EXPECT_EQ(aqua, cyan);
    EXPECT_EQ(fuchsia, magenta);
}

TEST(StyleSheet, DefaultSheetIsTheSeventeenRules)
{
    std::u16string sheet = htmlDefaultStyleSheet();
    std::size_t lines = 0;
    for (std::size_t p = 0; (p = sheet.find(u"\r\n", p)) != std::u16string::npos; p += 2) ++lines;
    EXPECT_EQ(lines, 17u);
    EXPECT_EQ(sheet.substr(0, 58), u"body {font-size: 10pt; color:black; font-family:Verdana}\r\n");
    EXPECT_NE(sheet.find(u"pre {font-size: 9pt; font-family:\"Courier\"; background-color:#fbedbb}\r\n"),
              std::u16string::npos);
    std::u16string const last = u".cpp-comment {color:green; font-style:italic}\r\n";
    ASSERT_GE(sheet.size(), last.size());
    EXPECT_EQ(sheet.substr(sheet.size() - last.size()), last);
}

TEST(StyleSheet, NullInstallsTheDefaultsAndEmptyLeavesNothing)
{
    HtmlRenderCore core(testSysColor);
    core.setStyleSheet(u"");
    EXPECT_EQ(core.styleSheet().size(), 0u);
    core.setStyleSheet(nullptr);
    EXPECT_EQ(core.styleSheet().size(), 17u);
    ASSERT_NE(core.styleSheet().findRule(u"a:hover"), nullptr);
    EXPECT_EQ(*core.styleSheet().findRule(u"small"), u"font-size:75%");
}

struct SheetCase {
    char const* text;
    char const* selector;
    char const* declarations;  // null: no such rule
    std::size_t rules;
};

std::ostream& operator<<(std::ostream& out, SheetCase const& c) { return out << '"' << c.text << '"'; }

class SheetTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetTest, Parses)
{
    HtmlStyleSheet sheet;
    sheet.parse(htmlFromAscii(GetParam().text));
    EXPECT_EQ(sheet.size(), GetParam().rules);
    std::u16string const* rule = sheet.findRule(htmlFromAscii(GetParam().selector));
    if (GetParam().declarations) {
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(*rule, htmlFromAscii(GetParam().declarations));
    } else {
        EXPECT_EQ(rule, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Css, SheetTest, ::testing::Values(
    SheetCase{"H1 {color:red}", "h1", "color:red", 1},
    SheetCase{"h1{color:red}", "H1", "color:red", 1},
    SheetCase{"b {color:red} b {color:blue}", "b", "color:blue", 1},
    SheetCase{"b {} i {color:red}", "b", nullptr, 1},
    SheetCase{"{", "b", nullptr, 0},
    SheetCase{"a{", "a", nullptr, 0},
    SheetCase{"p {color:red", "p", nullptr, 0},
    SheetCase{"p {color:red} q", "p", "color:red", 1},
    SheetCase{"  .cpp-comment {color:green}\r\n", ".cpp-comment", "color:green", 1}));

HtmlStyle applied(char const* declarations, HtmlStyle style = HtmlStyle())
{
    FakeHtmlDevice device;
    HtmlColorTable colors(testSysColor);
    std::u16string text = htmlFromAscii(declarations);
    device.toLower(text);
    htmlApplyDeclarations(device, colors, text, style);
    return style;
}

TEST(Declarations, FontFamilyEndsAtASpaceUnlessQuoted)
{
    EXPECT_EQ(applied("font-family:Courier New").face, u"courier");
    EXPECT_EQ(applied("font-family:\"Courier New\"").face, u"courier new");
    EXPECT_EQ(applied("font-family:").face, u"Verdana");
}

TEST(Declarations, TextDecorationAddsUntilNone)
{
    HtmlStyle style = applied("text-decoration:underline overline");
    EXPECT_EQ(style.underline, 1);
    EXPECT_EQ(style.overline, 1);
    style = applied("text-decoration:line-through", style);
    EXPECT_EQ(style.underline + style.overline + style.strikeout, 3);
    style = applied("text-decoration:none", style);
    EXPECT_EQ(style.underline + style.overline + style.strikeout, 0);
}

TEST(Declarations, BackgroundAndBorders)
{
    HtmlStyle style;
    style.backgroundColor = 0x112233;
    style = applied("background-color:transparent", style);
    EXPECT_EQ(style.backgroundMode, kHtmlTransparent);
    EXPECT_EQ(style.backgroundColor, 0x112233u);
    style = applied("background-color:red");
    EXPECT_EQ(style.backgroundMode, kHtmlOpaque);
    EXPECT_EQ(style.backgroundColor, 0x0000FFu);

    style.borderWidth = 4;
    EXPECT_EQ(applied("border-width:thick", style).borderWidth, 5);
    EXPECT_EQ(applied("border-width:thin", style).borderWidth, 3);
    EXPECT_EQ(applied("border-width:medium", style).borderWidth, 4);
    EXPECT_EQ(applied("size:2px", style).borderWidth, 2);
    style = applied("border-color:#00ff00; border-style:double");
    EXPECT_EQ(style.borderColorLight, 0x00FF00u);
    EXPECT_EQ(style.borderColorDark, 0x00FF00u);
    EXPECT_EQ(style.borderStyle, kHtmlBorderDouble);
}

TEST(Declarations, KeywordsAndNumbers)
{
    struct Case {
        char const* text;
        std::int32_t HtmlStyle::*field;
        std::int32_t expected;
    } const cases[] = {
        {"font-weight:bold", &HtmlStyle::fontWeight, 700},
        {"font-weight:bolder", &HtmlStyle::fontWeight, 900},
        {"font-weight:lighter", &HtmlStyle::fontWeight, 100},
        {"font-weight:600", &HtmlStyle::fontWeight, 600},
        {"font-style:oblique", &HtmlStyle::italic, 1},
        {"font-style:sideways", &HtmlStyle::italic, 0},
        {"text-align:right", &HtmlStyle::textAlign, kHtmlAlignRight},
        {"text-transform:capitalize", &HtmlStyle::textTransform, kHtmlCapitalize},
        {"vertical-align:vcenter", &HtmlStyle::verticalAlign, kHtmlVAlignMiddle},
        {"vertical-align:sideways", &HtmlStyle::verticalAlign, kHtmlVAlignBaseline},
        {"margin-left:7px", &HtmlStyle::marginLeft, 7},
        {"padding-bottom:3px", &HtmlStyle::paddingBottom, 3},
        {"font-size:99999999px", &HtmlStyle::fontSize, 2048},
        {"FONT-SIZE : 20PX", &HtmlStyle::fontSize, 20},
        {"color red; font-size:5px", &HtmlStyle::fontSize, 5},   // no colon: empty value
        {"font-family:\"unclosed; font-size:5px", &HtmlStyle::fontSize, 12},
    };
    for (auto const& c : cases) EXPECT_EQ(applied(c.text).*c.field, c.expected) << c.text;
}

TEST(Style, ResetValues)
{
    HtmlStyle s = HtmlRenderCore::resetStyle();
    EXPECT_EQ(s.fontSize, 12);
    EXPECT_EQ(s.fontWeight, 400);
    EXPECT_EQ(s.face, u"Verdana");
    EXPECT_EQ(s.textColor, 0u);
    EXPECT_EQ(s.backgroundColor, 0xFFFFFFu);
    EXPECT_EQ(s.gradientMiddleColor, 0xFFFFFFu);
    EXPECT_EQ(s.gradientEndColor, 0xFFFFFFu);
    EXPECT_EQ(s.backgroundMode, kHtmlTransparent);
    EXPECT_EQ(s.backgroundEffect, -1);
    EXPECT_EQ(s.verticalAlign, kHtmlVAlignBaseline);
    EXPECT_EQ(s.marginLeft + s.marginRight + s.marginTop + s.marginBottom, 8);
    EXPECT_EQ(s.paddingLeft + s.paddingRight + s.paddingTop + s.paddingBottom, 0);
}

}  // namespace
