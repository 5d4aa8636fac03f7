// Table structure, cell placement and size distribution.
#include "htmltablegrid.h"

#include <algorithm>

namespace {

std::int32_t readSpan(HtmlText attributes, char const* name)
{
    std::int32_t span = 1;
    std::u16string lowered = htmlAsciiLower(attributes);
    htmlForEachAttribute(HtmlText(lowered), 0, [&](HtmlText attribute, HtmlText value) {
        if (htmlEquals(attribute, name)) span = htmlClamp(htmlReadInteger(value), 1, kHtmlCountLimit);
    });
    return span;
}

bool nameIs(HtmlText name, char const* ascii) { return htmlEquals(htmlAsciiLower(name), ascii); }

}  // namespace

HtmlTableSource htmlReadTableSource(HtmlText tableText)
{
    HtmlTableSource source;
    std::size_t open = tableText.find(u'>');
    if (open == HtmlText::npos) {
        source.attributes = tableText;
        return source;
    }
    source.attributes = tableText.substr(0, open);

    HtmlTableSource::Row* row = nullptr;
    HtmlTableSource::Cell* cell = nullptr;
    std::size_t cellStart = 0;
    auto closeCell = [&](std::size_t end) {
        if (cell) cell->content = tableText.substr(cellStart, end - cellStart);
        cell = nullptr;
    };

    std::size_t position = open + 1;
    HtmlToken token;
    while (htmlNextToken(tableText, position, token)) {
        bool lineBreak = token.tag.size() == 1 && (token.tag[0] == u'\n' || token.tag[0] == u'\r' ||
                                                   token.tag[0] == u'\t');
        if (!token.hasTag || lineBreak) continue;
        HtmlTagName tag = htmlTagName(token.tag);
        HtmlText attributes = token.tag.substr(tag.attributes);
        if (nameIs(tag.name, "table")) {
            if (tag.closing) {
                closeCell(token.tagStart);
                return source;
            }
            // A nested table belongs to the cell it stands in.
            position = htmlFindTableEnd(tableText, token.tagStart + 6);
            continue;
        }
        if (nameIs(tag.name, "tr")) {
            closeCell(token.tagStart);
            if (tag.closing) {
                row = nullptr;
            } else {
                source.rows.push_back({attributes, {}});
                row = &source.rows.back();
            }
        } else if (nameIs(tag.name, "td")) {
            closeCell(token.tagStart);
            if (!tag.closing && row) {
                HtmlTableSource::Cell added;
                added.attributes = attributes;
                added.columnSpan = readSpan(attributes, "colspan");
                added.rowSpan = readSpan(attributes, "rowspan");
                row->cells.push_back(added);
                cell = &row->cells.back();
                cellStart = position;
            }
        }
    }
    closeCell(tableText.size());
    return source;
}

HtmlGrid htmlPlaceCells(HtmlTableSource const& source)
{
    HtmlGrid grid;
    grid.rows = static_cast<std::int32_t>(std::min<std::size_t>(source.rows.size(), kHtmlCountLimit));
    for (std::int32_t r = 0; r < grid.rows; ++r) {
        auto const& row = source.rows[static_cast<std::size_t>(r)];
        std::int32_t column = 0;
        for (std::size_t c = 0; c < row.cells.size() && column < kHtmlCountLimit; ++c) {
            HtmlGridCell cell;
            cell.row = r;
            cell.column = column;
            cell.columnSpan = std::min(row.cells[c].columnSpan, kHtmlCountLimit - column);
            cell.rowSpan = std::min(row.cells[c].rowSpan, grid.rows - r);
            cell.sourceRow = static_cast<std::size_t>(r);
            cell.sourceCell = c;
            grid.cells.push_back(cell);
            column += cell.columnSpan;
        }
        grid.columns = std::max(grid.columns, column);
    }
    return grid;
}

std::int32_t htmlSumSizes(std::vector<std::int32_t> const& sizes, std::int32_t first, std::int32_t n)
{
    std::int64_t sum = 0;
    for (std::int32_t i = first; i < first + n && i < static_cast<std::int32_t>(sizes.size()); ++i) {
        if (i >= 0) sum += sizes[static_cast<std::size_t>(i)];
    }
    return htmlClampPosition(sum);
}

void htmlSpreadExtra(std::vector<std::int32_t>& sizes, std::int64_t extra)
{
    if (sizes.empty() || extra <= 0) return;
    std::int64_t n = static_cast<std::int64_t>(sizes.size());
    std::int64_t each = extra / n;
    sizes[0] = htmlClampLength(sizes[0] + extra % n);
    for (auto& size : sizes) size = htmlClampLength(size + each);
}

std::vector<std::int32_t> htmlDistributeSpans(std::int32_t count, std::vector<HtmlSpanNeed> const& needs)
{
    std::vector<std::int32_t> sizes(static_cast<std::size_t>(std::max(count, 0)), 0);
    auto inGrid = [&](HtmlSpanNeed const& n) { return n.start >= 0 && n.span >= 1 && n.start + n.span <= count; };
    for (auto const& n : needs) {
        if (!inGrid(n) || n.span != 1) continue;
        auto& size = sizes[static_cast<std::size_t>(n.start)];
        size = std::max(size, htmlClampLength(std::max(n.need, 0)));
    }
    for (auto const& n : needs) {
        if (!inGrid(n) || n.span == 1) continue;
        std::int64_t have = htmlSumSizes(sizes, n.start, n.span);
        std::int64_t shortfall = static_cast<std::int64_t>(std::max(n.need, 0)) - have;
        if (shortfall <= 0) continue;
        std::int64_t each = shortfall / n.span;
        auto& first = sizes[static_cast<std::size_t>(n.start)];
        first = htmlClampLength(first + shortfall % n.span);
        for (std::int32_t i = n.start; i < n.start + n.span; ++i) {
            auto& size = sizes[static_cast<std::size_t>(i)];
            size = htmlClampLength(size + each);
        }
    }
    return sizes;
}
