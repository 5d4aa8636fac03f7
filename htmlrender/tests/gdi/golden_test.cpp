// Golden pictures of tooltips as people see them, compared with a tolerance because text is
// antialiased. A failure writes <name>.actual.png and <name>.diff.png into the working folder.
// Goldens change only when SORVO_UPDATE_GOLDENS=1 is set; look at them before committing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "htmlgdi_test_support.h"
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

std::string goldenPath(char const* name)
{
    // The golden folder is a path of the build machine; Wine sees it under drive Z:.
    return std::string("Z:") + HTMLRENDER_GOLDEN_DIR + "/" + name + ".png";
}

bool updating()
{
    char const* flag = std::getenv("SORVO_UPDATE_GOLDENS");
    return flag && std::string(flag) == "1";
}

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

    std::string const path = goldenPath(GetParam().name);
    if (updating()) {
        ASSERT_TRUE(htmlWritePng(path, actual)) << path;
        return;
    }
    HtmlPicture golden;
    ASSERT_TRUE(htmlReadPng(path, golden)) << "no golden " << path << " (SORVO_UPDATE_GOLDENS=1 writes it)";

    bool sameSize = golden.width == actual.width && golden.height == actual.height;
    int differing = 0;
    HtmlPicture diff = actual;
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            std::uint32_t a = actual.at(x, y);
            std::uint32_t g = sameSize ? golden.at(x, y) : 0xFFFFFFFF;
            int worst = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((g >> shift) & 0xFF);
                worst = std::max(worst, d < 0 ? -d : d);
            }
            bool bad = worst > 40;  // antialiasing may shift edges a little
            differing += bad ? 1 : 0;
            diff.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(actual.width) + static_cast<std::size_t>(x)] =
                bad ? 0xFF0000 : (a & 0xFEFEFE) / 2 + 0x7F7F7F;
        }
    }
    int const allowed = actual.width * actual.height / 100;  // 1 % of the pixels
    if (!sameSize || differing > allowed) {
        htmlWritePng(std::string(GetParam().name) + ".actual.png", actual);
        htmlWritePng(std::string(GetParam().name) + ".diff.png", diff);
    }
    EXPECT_TRUE(sameSize) << "golden " << golden.width << "x" << golden.height << ", drawn " << actual.width << "x"
                          << actual.height;
    EXPECT_LE(differing, allowed) << differing << " pixels differ from " << path;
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
