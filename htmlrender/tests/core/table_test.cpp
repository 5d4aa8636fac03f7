// Tables on the fake device: grid arithmetic, measuring, and drawing from the records.
#include <gtest/gtest.h>

#include "htmltablegrid.h"
#include "htmltestsupport.h"

namespace {

std::vector<FakeDrawOp> fills(FakeHtmlDevice const& device)
{
    std::vector<FakeDrawOp> out;
    for (auto const& op : device.ops()) {
        if (op.kind == FakeDrawOp::Fill) out.push_back(op);
    }
    return out;
}

FakeDrawOp runOf(FakeHtmlDevice const& device, std::u16string const& text)
{
    for (auto const& op : device.textOps()) {
        if (op.text == text) return op;
    }
    ADD_FAILURE() << "run not drawn";
    return {};
}

TEST(TableGrid, DistributesShortfallsWithTheRemainderFirst)
{
    // Two single cells of 10 and 20, a colspan-2 cell needing 41: shortfall 11 → 6 and 5.
    auto widths = htmlDistributeSpans(2, {{0, 1, 10}, {1, 1, 20}, {0, 2, 41}});
    EXPECT_EQ(widths, (std::vector<std::int32_t>{16, 25}));
    // Needs outside the grid or with no span are ignored rather than indexed.
    widths = htmlDistributeSpans(2, {{1, 5, 100}, {-1, 1, 100}, {0, 0, 100}});
    EXPECT_EQ(widths, (std::vector<std::int32_t>{0, 0}));
    std::vector<std::int32_t> sizes{1, 1, 1};
    htmlSpreadExtra(sizes, 7);
    EXPECT_EQ(sizes, (std::vector<std::int32_t>{4, 3, 3}));
}

TEST(TableGrid, ClampsSpansAndCutsThemAtTheEdge)
{
    std::u16string text =
        u" border=1><tr><td colspan=0>a</td><td colspan=-5>b</td><td colspan=999999999>c</td></tr>"
        u"<tr><td rowspan=50>d</td></tr></table>";
    HtmlTableSource source = htmlReadTableSource(text);
    ASSERT_EQ(source.rows.size(), 2u);
    EXPECT_EQ(source.attributes, u" border=1");
    HtmlGrid grid = htmlPlaceCells(source);
    EXPECT_EQ(grid.rows, 2);
    EXPECT_EQ(grid.columns, 1000);
    ASSERT_EQ(grid.cells.size(), 4u);
    EXPECT_EQ(grid.cells[0].columnSpan, 1);
    EXPECT_EQ(grid.cells[1].columnSpan, 1);
    EXPECT_EQ(grid.cells[2].column, 2);
    EXPECT_EQ(grid.cells[2].columnSpan, 998);  // cut at the grid's edge
    EXPECT_EQ(grid.cells[3].rowSpan, 1);       // only one row left below it
    EXPECT_EQ(source.rows[0].cells[1].content, u"b");
}

TEST(TableGrid, CellsWithoutClosingTagsEndAtTheNextCell)
{
    HtmlTableSource source = htmlReadTableSource(u"><tr><td>a<td>b<tr><td>c");
    ASSERT_EQ(source.rows.size(), 2u);
    ASSERT_EQ(source.rows[0].cells.size(), 2u);
    EXPECT_EQ(source.rows[0].cells[0].content, u"a");
    EXPECT_EQ(source.rows[1].cells[0].content, u"c");
}

TEST(Table, TwoCellsAreTheirTextPlusTwoPixelMargins)
{
    HtmlFixture f;
    HtmlSize size = f.measure(u"<table><tr><td>a</td><td>bb</td></tr></table>");
    ASSERT_EQ(f.core.tables().size(), 1u);
    HtmlTableRecord const& table = f.core.tables()[0];
    EXPECT_EQ(table.rows, 1);
    EXPECT_EQ(table.columns, 2);
    EXPECT_EQ(table.columnWidths, (std::vector<std::int32_t>{bodyWidth(1) + 4, bodyWidth(2) + 4}));
    EXPECT_EQ(table.rowHeights, (std::vector<std::int32_t>{13 + 4}));
    EXPECT_EQ(size, (HtmlSize{bodyWidth(3) + 8 + 2, 17 + 2}));
}

TEST(Table, OddShortfallGivesTheFirstColumnOneMore)
{
    HtmlFixture f;
    f.measure(u"<table><tr><td>a</td><td>a</td></tr><tr><td colspan=2>abcdef</td></tr></table>");
    auto const& widths = f.core.tables()[0].columnWidths;
    // Columns of 11 each; the wide cell needs 46: shortfall 24 → 12 each. Make it odd:
    std::int32_t need = bodyWidth(6) + 4;
    std::int32_t shortfall = need - 2 * (bodyWidth(1) + 4);
    ASSERT_EQ(widths.size(), 2u);
    EXPECT_EQ(widths[0], bodyWidth(1) + 4 + shortfall / 2 + shortfall % 2);
    EXPECT_EQ(widths[1], bodyWidth(1) + 4 + shortfall / 2);

    f.measure(u"<table><tr><td>a</td><td>a</td></tr><tr><td colspan=2>abcdefg</td></tr></table>");
    auto const& odd = f.core.tables()[0].columnWidths;
    EXPECT_EQ(odd[0] - odd[1], (bodyWidth(7) + 4 - 2 * (bodyWidth(1) + 4)) % 2);
    EXPECT_EQ(odd[0] - odd[1], 1);
}

TEST(Table, PercentWidthWidensOnlyWhenDrawing)
{
    HtmlFixture f;
    std::u16string text = u"<table width=100%><tr><td bgcolor=red>a</td><td bgcolor=blue>b</td></tr></table>";
    HtmlSize natural = f.measure(text);
    EXPECT_EQ(natural.cx, 2 * (bodyWidth(1) + 4) + 2);
    f.device.clearOps();
    f.core.draw(f.device, text, {0, 0, 301, 200});
    auto cells = fills(f.device);
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].rect.left, 0);
    EXPECT_EQ(cells[1].rect.right, 300);
    EXPECT_EQ(cells[0].rect.width(), 150);
    // The records keep the measured widths: a second draw spreads the same difference.
    EXPECT_EQ(f.core.tables()[0].columnWidths[0], bodyWidth(1) + 4);

    f.measure(u"<table width=0%><tr><td>a</td></tr></table>");  // no division by zero
    f.measure(u"<table width=-50%><tr><td>a</td></tr></table>");
    EXPECT_EQ(f.core.tables()[0].columnWidths[0], bodyWidth(1) + 4);
}

TEST(Table, PixelWidthSpreadsInBothPasses)
{
    HtmlFixture f;
    HtmlSize size = f.measure(u"<table width=100><tr><td>a</td><td>b</td></tr></table>");
    EXPECT_EQ(size.cx, 100 + 2);
    EXPECT_EQ(f.core.tables()[0].columnWidths, (std::vector<std::int32_t>{50, 50}));
}

TEST(Table, AlignCentresTheTable)
{
    HtmlFixture f;
    std::u16string text = u"<table align=center><tr><td bgcolor=red>ab</td></tr></table>";
    f.measure(text);
    f.device.clearOps();
    f.core.draw(f.device, text, {0, 0, 201, 100});
    auto cells = fills(f.device);
    ASSERT_EQ(cells.size(), 1u);
    std::int32_t width = bodyWidth(2) + 4;
    EXPECT_EQ(cells[0].rect.left, (200 - width) / 2);
}

TEST(Table, BottomAlignedCellContentSitsAtTheRowBottom)
{
    HtmlFixture f;
    std::u16string text = u"<table><tr><td valign=bottom>x</td><td>a\nb\nc</td></tr></table>";
    f.draw(text);
    // Row height: 3 lines + margins = 43; content rectangle 2..41; the line of "x" (13 high)
    // starts at 28, and the cell's bottom alignment puts the run at line bottom − ascent.
    EXPECT_EQ(runOf(f.device, u"x").y, 41 - 13 + 13 - 10);
    EXPECT_EQ(runOf(f.device, u"a").y, 2);
    f.draw(u"<table><tr><td valign=middle>x</td><td>a\nb\nc</td></tr></table>");
    EXPECT_EQ(runOf(f.device, u"x").y, 2 + (39 - 13) / 2);
}

TEST(Table, NestedTableIsLaidOutBelowTheTextWithItsOwnWidths)
{
    HtmlFixture f;
    std::u16string text =
        u"<table><tr><td>top<table><tr><td bgcolor=red>in</td></tr></table></td></tr>"
        u"<tr><td>a much longer line of text</td></tr></table>";
    f.draw(text);
    ASSERT_EQ(f.core.tables().size(), 2u);
    // The outer table takes index 0 at its «<table», the inner one index 1.
    EXPECT_EQ(f.core.tables()[0].rows, 2);
    EXPECT_EQ(f.core.tables()[1].rows, 1);
    auto cells = fills(f.device);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].rect.width(), bodyWidth(2) + 4);  // the inner table's own column
    EXPECT_EQ(runOf(f.device, u"in").y, 2 + 13 + 2);     // below "top"
    EXPECT_GT(runOf(f.device, u"a much longer line of text").y, runOf(f.device, u"in").y);
}

TEST(Table, BackgroundEffects)
{
    struct Case {
        char16_t const* cell;
        std::int32_t effect;
        HtmlColor color;
        HtmlColor end;
    } const cases[] = {
        {u"<td bgcolor=#ff0000>", 0, 0x0000FF, 0xFFFFFF},
        {u"<td bgeffect=hgradient bgcolor=white bgendcolor=black>", 1, 0xFFFFFF, 0x000000},
        {u"<td bgcolor=white bgeffect=hgradient bgendcolor=black>", 1, 0xFFFFFF, 0x000000},
        {u"<td bgcolor=white bgeffect=3vgradient>", 6, 0xFFFFFF, 0xFFFFFF},
        {u"<td bgeffect=2>", 2, 0xFFFFFF, 0xFFFFFF},
    };
    for (auto const& c : cases) {
        HtmlFixture f;
        f.draw(u"<table><tr>" + std::u16string(c.cell) + u"x</td></tr></table>");
        auto cells = fills(f.device);
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0].style, c.effect);
        EXPECT_EQ(cells[0].color, c.color);
        EXPECT_EQ(cells[0].color3, c.end);
    }
}

TEST(Table, BordersShrinkTheContentArea)
{
    HtmlFixture f;
    std::u16string text = u"<table border=2 bordercolorlight=white bordercolordark=gray><tr><td border=1>x</td></tr></table>";
    HtmlSize size = f.measure(text);
    // Cell: 7 + 2×2 margins + 2×1 frame = 13 wide; table border 2 on each side.
    EXPECT_EQ(size.cx, bodyWidth(1) + 4 + 2 + 4 + 2);
    f.device.clearOps();
    f.core.draw(f.device, text, {0, 0, 200, 100});
    std::vector<FakeDrawOp> borders;
    for (auto const& op : f.device.ops()) {
        if (op.kind == FakeDrawOp::Border) borders.push_back(op);
    }
    ASSERT_EQ(borders.size(), 2u);
    EXPECT_EQ(borders[0].color, 0xFFFFFFu);
    EXPECT_EQ(borders[0].color2, 0x808080u);
    EXPECT_EQ(borders[1].rect.left, 2);
    EXPECT_EQ(runOf(f.device, u"x").x, 2 + 1 + 2);
}

TEST(Table, BackgroundImageIsTiledOverTheTable)
{
    HtmlFixture f;
    f.draw(u"<table background=idres:101><tr><td>x</td></tr></table>");
    ASSERT_FALSE(f.device.ops().empty());
    EXPECT_EQ(f.device.ops()[0].kind, FakeDrawOp::Tile);
    EXPECT_TRUE(f.device.ops()[0].background.fromResource);
    EXPECT_EQ(f.device.ops()[0].background.resourceId, 101u);
    f.draw(u"<table background=id:1><tr><td>x</td></tr></table>");  // under 6 characters
    EXPECT_EQ(f.device.ops()[0].kind, FakeDrawOp::Text);
}

TEST(Table, OpenTagsInACellDoNotLeakIntoTheNext)
{
    HtmlFixture f;
    f.draw(u"<table><tr><td><b><i>a</td><td>b</td></tr></table>c");
    EXPECT_TRUE(runOf(f.device, u"a").font.italic);
    EXPECT_FALSE(runOf(f.device, u"b").font.italic);
    EXPECT_EQ(runOf(f.device, u"b").font.weight, 400);
    EXPECT_FALSE(runOf(f.device, u"c").font.italic);
}

TEST(Table, TextAfterATableResumesBelowItAtTheLeft)
{
    HtmlFixture f;
    // The cells lay out in rectangles of their own; the render's rectangle is left as it was.
    f.draw(u"<table cellpadding=5><tr><td>cell</td></tr></table>after", {3, 4, 304, 204});
    EXPECT_EQ(runOf(f.device, u"after").x, 3);
    EXPECT_EQ(runOf(f.device, u"after").y, 4 + 13 + 10);
}

TEST(Table, TableWithoutRowsTakesNoSpace)
{
    HtmlFixture f;
    EXPECT_EQ(f.measure(u"<table border=3></table>"), (HtmlSize{2, 2}));
    EXPECT_EQ(f.measure(u"<table"), (HtmlSize{2, 2}));
}

}  // namespace
