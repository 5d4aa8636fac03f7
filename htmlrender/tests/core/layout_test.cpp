// The render pass, the tag interpreter and the line layout on the fake device.
// Body text is 13 px (10pt at 96 dpi): 7 px a character, 8 when bold; ascent 10.
#include <gtest/gtest.h>

#include "htmlimagespec.h"
#include "htmltestsupport.h"

namespace {

FakeDrawOp opFor(std::vector<FakeDrawOp> const& ops, std::u16string const& text)
{
    for (auto const& op : ops) {
        if (op.text == text) return op;
    }
    ADD_FAILURE() << "no run drawn for the text";
    return {};
}

TEST(Render, EmptyTextMeasuresTwoByTwo)
{
    HtmlFixture f;
    EXPECT_EQ(f.measure(u""), (HtmlSize{2, 2}));
    EXPECT_EQ(f.core.render(f.device, u"", HtmlRect{}, true), (HtmlSize{1, 1}));
}

TEST(Render, MeasureIsTheLaidOutSizePlusTwo)
{
    HtmlFixture f;
    EXPECT_EQ(f.measure(u"hello"), (HtmlSize{bodyWidth(5) + 2, 13 + 2}));
    EXPECT_EQ(f.measure(u"ab\nabcd"), (HtmlSize{bodyWidth(4) + 2, 26 + 2}));
}

TEST(Render, DrawLaysOutInsideTheRectangleLessOne)
{
    HtmlFixture f;
    f.core.setStyleSheet(u"body {font-size:13px} center {text-align:center}");
    auto ops = f.draw(u"<right>ab</right>", {10, 10, 110, 40});
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].x, 109 - bodyWidth(2));  // right edge 109, not 110
    EXPECT_EQ(ops[0].y, 10);
}

TEST(Render, BoldDoublesTheWeightUpToNine)
{
    HtmlFixture f;
    auto ops = f.draw(u"a<b>b</b>c");
    EXPECT_EQ(opFor(ops, u"b").font.weight, 800);
    EXPECT_EQ(opFor(ops, u"c").font.weight, 400);
    EXPECT_EQ(opFor(f.draw(u"<b><b>x</b></b>"), u"x").font.weight, 900);
    EXPECT_EQ(opFor(ops, u"c").x, bodyWidth(1) + bodyWidth(1, 800));
}

TEST(Render, MismatchedClosingTagChangesNothing)
{
    HtmlFixture f;
    auto ops = f.draw(u"<i>x</b>y</i>z");
    EXPECT_TRUE(opFor(ops, u"x").font.italic);
    EXPECT_TRUE(opFor(ops, u"y").font.italic);
    EXPECT_FALSE(opFor(ops, u"z").font.italic);
}

TEST(Render, DoubledAngleIsOneRun)
{
    HtmlFixture f;
    auto ops = f.draw(u"a<<b");
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].text, u"a<b");
}

TEST(Render, LineBreaks)
{
    struct Case {
        char16_t const* text;
        std::int32_t secondLineY;
    } const cases[] = {
        {u"one\ntwo", 13}, {u"one<br>two", 13}, {u"one<BR>two", 13}, {u"one<br=2>two", 26},
        {u"one\r\ntwo", 13}, {u"one<br=0>two", 13}, {u"one</br>two", 13},
    };
    for (auto const& c : cases) {
        HtmlFixture f;
        auto ops = f.draw(c.text);
        EXPECT_EQ(opFor(ops, u"two").y, c.secondLineY);
        EXPECT_EQ(opFor(ops, u"two").x, 0);
    }
}

TEST(Render, TabsMoveToMultiplesOf32)
{
    struct Case {
        char16_t const* text;
        std::int32_t x;
    } const cases[] = {
        {u"x<t>y", 32}, {u"x\ty", 32}, {u"<t=3>y", 96}, {u"<t>y", 32}, {u"xxxxx<t>y", 64},
    };
    for (auto const& c : cases) {
        HtmlFixture f;
        EXPECT_EQ(opFor(f.draw(c.text), u"y").x, c.x);
    }
}

TEST(Render, CentredLineStartsHalfTheSpareWidthIn)
{
    HtmlFixture f;
    // A draw rectangle of (0, 0, 201, 100) lays out from 0 to 200.
    auto ops = f.draw(u"<center>text</center>", {0, 0, 201, 100});
    EXPECT_EQ(opFor(ops, u"text").x, (200 - bodyWidth(4)) / 2);
}

TEST(Render, HalfRuleCountsAsHalfTheWidestLine)
{
    HtmlFixture f;
    f.measure(u"<hr width=50%>");
    ASSERT_GE(f.core.lines().size(), 1u);
    EXPECT_EQ(f.core.lines()[0].percent, 50);
    EXPECT_EQ(f.core.lines()[0].height, 8);  // thickness 0 + 8
    EXPECT_EQ(f.measure(u"abcdefgh\n<hr width=50%>").cx, bodyWidth(8) + 2);

    f.core.setStyleSheet(u"hr {size:2px; color:red}");
    f.measure(u"<hr width=50%>");
    f.device.clearOps();
    f.core.draw(f.device, u"<hr width=50%>", {0, 0, 201, 100});
    ASSERT_EQ(f.device.ops().size(), 1u);
    FakeDrawOp line = f.device.ops()[0];
    EXPECT_EQ(line.kind, FakeDrawOp::Line);
    EXPECT_EQ(line.x2 - line.x, 100);
    EXPECT_EQ(line.y, 5);  // the middle of a 10-pixel line
    EXPECT_EQ(line.width, 2);
    EXPECT_EQ(line.color, 0x0000FFu);
}

TEST(Render, BareRuleIsFullWidth)
{
    HtmlFixture f;
    f.measure(u"<hr size=1>");
    ASSERT_GE(f.core.lines().size(), 1u);
    EXPECT_EQ(f.core.lines()[0].percent, 100);
    f.device.clearOps();
    f.core.draw(f.device, u"<hr size=1>", {0, 0, 151, 50});
    ASSERT_EQ(f.device.ops().size(), 1u);
    EXPECT_EQ(f.device.ops()[0].x2, 150);
}

TEST(Render, SpansApplyTheirClass)
{
    HtmlFixture f;
    FakeDrawOp plain = f.textOp(u"<span>x</span>");
    EXPECT_EQ(plain.color, 0u);
    EXPECT_FALSE(plain.font.italic);
    FakeDrawOp comment = f.textOp(u"<span class=cpp-comment>x</span>");
    EXPECT_EQ(comment.color, 0x008000u);
    EXPECT_TRUE(comment.font.italic);
    FakeDrawOp after = opFor(f.draw(u"<span class=cpp-comment>x</span>y"), u"y");
    EXPECT_FALSE(after.font.italic);
}

TEST(Render, FontTagAttributes)
{
    HtmlFixture f;
    FakeDrawOp x = opFor(f.draw(u"<b><font style=-b+i>x</font></b>"), u"x");
    EXPECT_EQ(x.font.weight, 400);
    EXPECT_TRUE(x.font.italic);
    EXPECT_EQ(f.textOp(u"<FONT COLOR=RED>x</FONT>").color, 0x0000FFu);
    FakeDrawOp sized = f.textOp(u"<font size=5 face=\"DejaVu Sans\" weight=bold bkgnd=yellow>x</font>");
    EXPECT_EQ(sized.font.height, 18);
    EXPECT_EQ(sized.font.face, u"dejavu sans");
    EXPECT_EQ(sized.font.weight, 700);
    EXPECT_EQ(sized.backgroundMode, kHtmlOpaque);
    EXPECT_EQ(sized.color2, 0x00FFFFu);
}

TEST(Render, OverlineDrawsALineAtTheLineTop)
{
    HtmlFixture f;
    f.draw(u"a<font style=o>xy</font>");
    std::vector<FakeDrawOp> lines;
    for (auto const& op : f.device.ops()) {
        if (op.kind == FakeDrawOp::Line) lines.push_back(op);
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x, bodyWidth(1));
    EXPECT_EQ(lines[0].x2, bodyWidth(3));
    EXPECT_EQ(lines[0].y, 0);
    EXPECT_EQ(lines[0].width, 1);
}

TEST(Render, HeadingsAndTransformsComeFromTheSheet)
{
    HtmlFixture f;
    FakeDrawOp h1 = f.textOp(u"<h1>x</h1>");
    EXPECT_EQ(h1.font.height, 18);  // 14pt at 96 dpi
    EXPECT_EQ(h1.font.weight, 700);
    f.core.setStyleSheet(u"body {text-transform:capitalize} code {text-transform:uppercase}");
    auto ops = f.draw(u"hello wORLD <code>up</code>");
    EXPECT_EQ(ops[0].text, u"Hello World ");
    EXPECT_EQ(ops[1].text, u"UP");
}

TEST(Render, BaselineAlignsRunsOfDifferentSizes)
{
    HtmlFixture f;
    auto ops = f.draw(u"a<font size=26px>B</font>");
    // Line ascent is that of the 26-px font (20); the small run sits on the same baseline.
    EXPECT_EQ(opFor(ops, u"B").y, 0);
    EXPECT_EQ(opFor(ops, u"a").y, 20 - 10);
}

TEST(Render, ResourceStringsAreRuns)
{
    HtmlFixture f;
    f.device.addString(5, u"Hi");
    auto ops = f.draw(u"<string idres=5>!<string idres=0><string idres=9>");
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].text, u"Hi");
    EXPECT_EQ(ops[1].x, bodyWidth(2));
}

TEST(Render, ImagesTakeTheirSizeAndShadowRoom)
{
    HtmlFixture f;
    f.device.addBitmap(7, {16, 16});
    EXPECT_EQ(f.measure(u"<bmp idres=7>"), (HtmlSize{16 + 2, 16 + 2}));
    EXPECT_EQ(f.measure(u"<bmp idres=7 width=50% height=50%>"), (HtmlSize{8 + 2, 8 + 2}));
    EXPECT_EQ(f.measure(u"<bmp idres=7 style=s>"), (HtmlSize{20 + 2, 20 + 2}));
    EXPECT_EQ(f.measure(u"<bmp idres=8>"), (HtmlSize{0 + 2, 13 + 2}));  // no such image: no space

    f.draw(u"<bmp idres=7 width=50% height=32 mask=#ff0000 style=gd>");
    ASSERT_EQ(f.device.ops().size(), 1u);
    HtmlImageDraw const& order = f.device.ops()[0].image;
    EXPECT_EQ(order.width, 8);
    EXPECT_EQ(order.height, 32);
    EXPECT_TRUE(order.hasMaskColor);
    EXPECT_EQ(order.maskColor, 0x0000FFu);  // COLORREF order: red
    EXPECT_EQ(order.style, kHtmlImageGrey | kHtmlImageDarker);
    EXPECT_FALSE(order.shadowReserved);
}

TEST(Render, ImageGridCells)
{
    HtmlRect cell;
    EXPECT_TRUE(htmlImageGridCell({64, 32}, 16, 16, 5, cell));
    EXPECT_EQ(cell, (HtmlRect{16, 16, 32, 32}));
    EXPECT_FALSE(htmlImageGridCell({64, 32}, 0, 16, 0, cell));   // no cx
    EXPECT_FALSE(htmlImageGridCell({64, 32}, 16, 0, 0, cell));
    EXPECT_FALSE(htmlImageGridCell({64, 32}, 16, 16, 8, cell));  // past the count
    EXPECT_FALSE(htmlImageGridCell({64, 32}, 16, 16, -1, cell)); // negative
    EXPECT_FALSE(htmlImageGridCell({8, 8}, 16, 16, 0, cell));    // cell larger than the bitmap

    HtmlFixture f;
    f.device.addBitmap(3, {64, 16});
    EXPECT_EQ(f.measure(u"<ilst idres=3 cx=16 cy=16 index=2>"), (HtmlSize{16 + 2, 16 + 2}));
    EXPECT_EQ(f.measure(u"<ilst idres=3 index=2>").cx, 2);
}

TEST(Render, TwoTablesAndTextBetweenStackVertically)
{
    HtmlFixture f;
    HtmlSize table = f.measure(u"<table><tr><td>ab</td></tr></table>");
    HtmlSize text = f.measure(u"a long line of text");
    HtmlSize all = f.measure(u"<table><tr><td>ab</td></tr></table>a long line of text<table><tr><td>ab</td></tr></table>");
    EXPECT_EQ(all.cx, std::max(table.cx, text.cx));
    EXPECT_EQ(all.cy, 2 * (table.cy - 2) + (text.cy - 2) + 2);
}

TEST(Render, DrawOfAnUnmeasuredTextMeasuresFirst)
{
    HtmlFixture f;
    f.measure(u"<center>a</center>");
    f.device.clearOps();
    // The tooltip's text changed after the measure: the draw must not use the old records.
    f.core.draw(f.device, u"<center>abcdef</center>\nxy", {0, 0, 101, 100});
    auto ops = f.device.textOps();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].x, (100 - bodyWidth(6)) / 2);
    EXPECT_EQ(ops[1].y, 13);

    // A new sheet invalidates the records too.
    f.measure(u"<center>abcdef</center>");
    f.core.setStyleSheet(u"body {font-size:26px}");
    f.device.clearOps();
    f.core.draw(f.device, u"<center>abcdef</center>", {0, 0, 101, 100});
    ASSERT_EQ(f.device.textOps().size(), 1u);
    EXPECT_EQ(f.device.textOps()[0].x, (100 - 6 * 13) / 2);
}

TEST(Render, LinksTakeTheLinkRule)
{
    HtmlFixture f;
    FakeDrawOp link = f.textOp(u"<a href=x><u>x</u></a>");
    EXPECT_EQ(link.color, 0xFF0000u);  // blue
}

}  // namespace
