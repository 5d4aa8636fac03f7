// Hostile texts and sheets: no crash, no hang, sane sizes. Run under ASan/UBSan in the asan
// build; the fuzz target explores further.
#include <gtest/gtest.h>

#include <string>

#include "htmltestsupport.h"

namespace {

std::u16string repeat(std::u16string const& piece, std::size_t n)
{
    std::u16string out;
    out.reserve(piece.size() * n);
    for (std::size_t i = 0; i < n; ++i) out += piece;
    return out;
}

struct HostileCase {
    char const* name;
    std::u16string text;
};

std::vector<HostileCase> hostileCases()
{
    return {
        {"unterminated tag", u"abc<font color=red"},
        {"unterminated table", u"<table><tr><td>cell"},
        {"nested bold", repeat(u"<b>", 10000) + u"x" + repeat(u"</b>", 10000)},
        {"nested tables", repeat(u"<table><tr><td>", 10000) + u"deep"},
        {"nested closed tables", repeat(u"<table><tr><td>", 40) + u"x" + repeat(u"</td></tr></table>", 40)},
        {"huge attribute", u"<font face=\"" + std::u16string(1 << 20, u'a') + u"\">x</font>"},
        {"huge tab", u"x<t=99999999>y<t=2147483647>z"},
        {"huge break", u"x<br=2147483647>y<br=-5>z"},
        {"spans", u"<table><tr><td colspan=0>a</td><td colspan=-5>b</td><td colspan=999999999>c</td></tr></table>"},
        {"rowspan", u"<table><tr><td rowspan=50>a</td></tr><tr><td>b</td></tr></table>"},
        {"ilst without cx", u"<ilst idres=3 index=4><ilst idres=3 cx=0 cy=0 index=-1>"},
        {"huge font", u"<font size=99999999px>x</font><font size=-99999999>y</font>"},
        {"huge image", u"<bmp idres=3 width=2147483647 height=99999999%>"},
        {"huge rule", u"<hr width=99999999 size=99999999><hr width=2147483647%>"},
        {"huge table width", u"<table width=2147483647 border=99999999 cellpadding=99999 cellspacing=-99999>"
                             u"<tr><td>x</td></tr></table>"},
        {"huge percent table", u"<table width=999999999%><tr><td>x</td></tr></table>"},
        {"many rows", repeat(u"<tr><td>x", 1500)},
        {"closing only", u"</b></i></table></td></tr></span></font>"},
        {"lone angles", u"<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<<"},
        {"stray table words", u"<TABLE><tr><td>x</td></tr></TABLE><table"},
        {"empty tags", u"<><//><=><\"><='>"},
        {"big line count", repeat(u"\n", 100000)},
    };
}

TEST(Hostile, TextsLayOutWithinLimits)
{
    for (auto const& c : hostileCases()) {
        HtmlFixture f;
        f.device.addBitmap(3, {64, 64});
        std::u16string table = u"<table><tr><td>" + c.text + u"</td></tr></table>";
        for (std::u16string const& text : {c.text, table}) {
            HtmlSize size = f.measure(text);
            EXPECT_GE(size.cx, 2) << c.name;
            EXPECT_GE(size.cy, 2) << c.name;
            EXPECT_LE(size.cx, kHtmlPositionLimit) << c.name;
            EXPECT_LE(size.cy, kHtmlPositionLimit) << c.name;
            f.core.draw(f.device, text, {0, 0, 500, 400});
            f.device.clearOps();
        }
    }
}

TEST(Hostile, DeepTablesAreSkippedBeyondSixteenLevels)
{
    HtmlFixture f;
    std::u16string text = repeat(u"<table><tr><td>", 20) + u"x" + repeat(u"</td></tr></table>", 20);
    f.draw(text);
    EXPECT_EQ(f.core.tables().size(), 16u);
    EXPECT_TRUE(f.device.textOps().empty());  // "x" sits in the skipped 17th level
}

TEST(Hostile, BrokenSheetsEnd)
{
    char16_t const* const sheets[] = {
        u"b {}", u"{", u"}", u"b {color:red", u"b", u"b {\"}", u"body {font-size:99999999px}",
        u"body {font-family:\"unclosed}", u"body {color:#gggggg; font-weight:99999999999}",
        u"...... {{{{ }}}}", u"body {font-size:-}",
    };
    for (char16_t const* sheet : sheets) {
        HtmlFixture f;
        f.core.setStyleSheet(sheet);
        HtmlSize size = f.measure(u"<b>x</b>");
        EXPECT_LE(size.cx, 4 * kHtmlFontSizeLimit);
        EXPECT_LE(size.cy, 4 * kHtmlFontSizeLimit);
        f.core.draw(f.device, u"<b>x</b>", {0, 0, 100, 100});
    }
}

TEST(Hostile, HugeCountsSaturate)
{
    HtmlFixture f;
    HtmlSize size = f.measure(u"x<br=2147483647>y");
    EXPECT_EQ(size.cy, 13 * 1000 + 13 + 2);  // counts are capped at 1000
    size = f.measure(u"x<t=99999999>y");
    EXPECT_EQ(size.cx, 32 * 1000 + bodyWidth(1) + 2);
}

}  // namespace
