// Golden pictures of tooltips as people see them, compared with a tolerance because text is
// antialiased (see htmlgolden.h for what a failure writes and how goldens change).
#include <gtest/gtest.h>

#include <string>

#include "htmlgdi_test_support.h"
#include "htmlgolden.h"
#include "htmlrenderer.h"

namespace {

struct GoldenCase {
    char const* name;
    wchar_t const* text;
};

GoldenCase const kGoldens[] = {
    {"fonts-and-spans",
     L"Plain <b>bold</b> <i>italic</i> <u>under</u> <s>struck</s><br>"
     L"<font size=18px color=#cc3300>large red</font> <font style=o>overlined</font> <small>small</small>"},
    {"classes-and-headings",
     L"<h1>Heading</h1>\n<span class=note>a note in green</span> and <code>code()</code><br>"
     L"<center>centred line</center>"},
    {"table",
     L"<table border=1 bordercolorlight=white bordercolordark=gray cellpadding=3 bgcolor=#f0f0ff>"
     L"<tr><td colspan=2 bgeffect=hgradient bgcolor=#003399 bgendcolor=white><font color=white>Spanning header</font></td></tr>"
     L"<tr><td>one</td><td rowspan=2 valign=middle bgcolor=#ffeecc>tall</td></tr>"
     L"<tr><td border=1 borderstyle=dotted>two</td></tr></table>"},
    {"link-image-rule",
     L"<a href=\"http://example.org\">a link</a> beside <bmp idres=101 mask=#ff00ff style=s><br>"
     L"above the rule<br><hr size=2 color=navy><br>below the rule"},
    {"nested-table",
     L"before<table border=1><tr><td>outer<table border=1 bgcolor=#ddffdd><tr><td>in</td><td>ner</td></tr></table></td>"
     L"<td valign=bottom>right</td></tr></table>after"},
};

class Golden : public GdiTest, public ::testing::WithParamInterface<GoldenCase> {};

TEST_P(Golden, MatchesThePicture)
{
    HtmlRenderer renderer;
    renderer.setResourceModule(GetModuleHandleW(nullptr));
    renderer.setStyleSheet(kTestSheet);
    Canvas probe(1, 1);
    SIZE size = renderer.measure(probe.dc(), GetParam().text);
    Canvas canvas(size.cx, size.cy, RGB(255, 255, 225));
    renderer.draw(canvas.dc(), GetParam().text, 0, 0, size.cx, size.cy);
    HtmlPicture actual = canvas.picture();

    // The golden folder is a path of the build machine; Wine sees it under drive Z:.
    std::string const path = std::string("Z:") + HTMLRENDER_GOLDEN_DIR + "/" + GetParam().name + ".png";
    // Antialiasing may shift edges a little: 1 % of the pixels may differ by more than 40.
    EXPECT_TRUE(HtmlMatchesGolden(actual, path, GetParam().name, HtmlGoldenRule{40, 10, std::nullopt}));
}

INSTANTIATE_TEST_SUITE_P(Tooltips, Golden, ::testing::ValuesIn(kGoldens),
                         [](::testing::TestParamInfo<GoldenCase> const& param) {
                             std::string name = param.param.name;
                             for (auto& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace
