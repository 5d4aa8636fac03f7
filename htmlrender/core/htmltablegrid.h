// The grid of an HTML table: its structure read from the text, the placement of cells, and the
// distribution of sizes over columns and rows.
//
// Cells are placed left to right within their row (a row span does not push the cells of later
// rows aside). Spans are clamped to 1..1000 and cut at the grid's edge, the grid holds at most
// 1000 rows and 1000 columns, so no cell ever lies outside it and every size vector is indexed
// within bounds.
#pragma once

#include <cstdint>
#include <vector>

#include "htmltext.h"
#include "htmltypes.h"

struct HtmlTableSource {
    struct Cell {
        HtmlText attributes;     // tag text after the name
        HtmlText content;        // from after «<td ...>» to «</td» (or the next row, cell or end)
        std::int32_t columnSpan = 1;
        std::int32_t rowSpan = 1;
    };
    struct Row {
        HtmlText attributes;
        std::vector<Cell> cells;
    };
    HtmlText attributes;         // the text up to the first ">"
    std::vector<Row> rows;
};

// tableText starts just after «<table» and ends after the matching «</table>» (or at the end of
// the text). Nested tables are skipped over, not counted.
HtmlTableSource htmlReadTableSource(HtmlText tableText);

struct HtmlGridCell {
    std::int32_t row = 0;
    std::int32_t column = 0;
    std::int32_t rowSpan = 1;
    std::int32_t columnSpan = 1;
    std::size_t sourceRow = 0;   // where the cell is in the source
    std::size_t sourceCell = 0;
};

struct HtmlGrid {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::vector<HtmlGridCell> cells;  // in source order
};

HtmlGrid htmlPlaceCells(HtmlTableSource const& source);

// One cell's claim on a run of columns (or rows).
struct HtmlSpanNeed {
    std::int32_t start = 0;
    std::int32_t span = 1;
    std::int32_t need = 0;
};

// Sizes of count columns: single spans raise their column to their need first; then each wider
// span adds its shortfall, the first of its columns taking the remainder of shortfall / n and
// every one of them shortfall / n. Needs below 0 count as 0; sizes saturate at the length limit.
std::vector<std::int32_t> htmlDistributeSpans(std::int32_t count, std::vector<HtmlSpanNeed> const& needs);

// Spreads extra over sizes the same way (first gets the remainder).
void htmlSpreadExtra(std::vector<std::int32_t>& sizes, std::int64_t extra);

// Sum of sizes[first, first + n), saturated.
std::int32_t htmlSumSizes(std::vector<std::int32_t> const& sizes, std::int32_t first, std::int32_t n);
