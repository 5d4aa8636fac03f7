// Tables: measuring the grid and drawing it from the stored record.
#include <algorithm>

#include "htmlimagespec.h"
#include "htmlrendercore.h"

namespace {

std::int32_t borderFactor(HtmlStyle const& style) { return style.borderStyle == kHtmlBorderDouble ? 3 : 1; }

// The frame a cell's border takes on each side: 1 pixel, 3 for the double style.
std::int32_t cellFrame(HtmlStyle const& style)
{
    return style.borderWidth != 0 ? borderFactor(style) : 0;
}

std::int32_t parseEffect(HtmlText value, std::int32_t current)
{
    static char const* const kEffects[] = {"solid", "hgradient", "vgradient", "hcgradient",
                                           "vcgradient", "3hgradient", "3vgradient"};
    if (htmlEquals(value, "transparent")) return -1;
    for (std::int32_t i = 0; i < 7; ++i) {
        if (htmlEquals(value, kEffects[i])) return i;
    }
    if (value.empty()) return current;
    return htmlClamp(htmlReadInteger(value), -1, 1000);
}

}  // namespace

void HtmlRenderCore::applyCellAttributes(HtmlText attributes, std::int32_t* tableWidth, bool* widthIsPercent)
{
    std::u16string lowered(attributes);
    mDevice->toLower(lowered);
    HtmlText text(lowered);
    // An explicit "bgeffect" wins over the solid fill "bgcolor" implies, in either order.
    bool effectGiven = false;
    htmlForEachAttribute(text, 0, [&](HtmlText name, HtmlText value) {
        HtmlStyle& s = mStyle;
        if (htmlEquals(name, "border")) {
            s.borderWidth = htmlParseLength(*mDevice, value, s.borderWidth, false);
            s.borderStyle = s.borderWidth == 0 ? kHtmlBorderNone : kHtmlBorderSolid;
        } else if (htmlEquals(name, "borderstyle")) {
            s.borderStyle = htmlParseBorderStyle(value, s.borderStyle);
        } else if (htmlEquals(name, "bordercolor")) {
            s.borderColorLight = s.borderColorDark = htmlParseColor(mColors, value, s.borderColorLight);
        } else if (htmlEquals(name, "bordercolorlight")) {
            s.borderColorLight = htmlParseColor(mColors, value, s.borderColorLight);
        } else if (htmlEquals(name, "bordercolordark")) {
            s.borderColorDark = htmlParseColor(mColors, value, s.borderColorDark);
        } else if (htmlEquals(name, "bgcolor")) {
            s.backgroundColor = htmlParseColor(mColors, value, s.backgroundColor);
            if (!effectGiven) s.backgroundEffect = 0;
        } else if (htmlEquals(name, "bgmidcolor")) {
            s.gradientMiddleColor = htmlParseColor(mColors, value, s.gradientMiddleColor);
        } else if (htmlEquals(name, "bgendcolor")) {
            s.gradientEndColor = htmlParseColor(mColors, value, s.gradientEndColor);
        } else if (htmlEquals(name, "bgeffect")) {
            s.backgroundEffect = parseEffect(value, s.backgroundEffect);
            effectGiven = true;
        } else if (htmlEquals(name, "align")) {
            s.textAlign = htmlParseTextAlign(value, s.textAlign);
        } else if (htmlEquals(name, "valign")) {
            s.verticalAlign = htmlParseVerticalAlign(value, s.verticalAlign);
        } else if (htmlEquals(name, "cellpadding")) {
            s.marginLeft = s.marginRight = s.marginTop = s.marginBottom =
                htmlParseLength(*mDevice, value, s.marginLeft, false);
        } else if (htmlEquals(name, "cellspacing")) {
            s.paddingLeft = s.paddingRight = s.paddingTop = s.paddingBottom =
                htmlParseLength(*mDevice, value, s.paddingLeft, false);
        } else if (htmlEquals(name, "background")) {
            s.backgroundImage = std::u16string(value);
        } else if (tableWidth && htmlEquals(name, "width")) {
            if (!value.empty() && value.back() == u'%') {
                *widthIsPercent = true;
                *tableWidth = htmlClamp(htmlReadInteger(value.substr(0, value.size() - 1)), -kHtmlCountLimit,
                                        kHtmlCountLimit);
            } else {
                *widthIsPercent = false;
                *tableWidth = htmlParseLength(*mDevice, value, 0, false);
            }
        }
    });
}

HtmlSize HtmlRenderCore::layoutTable(HtmlText tableText, HtmlRect const& rect, int depth)
{
    // Each nesting level costs stack; beyond the limit a table is skipped in both passes.
    if (depth > kHtmlTableDepthLimit) return {};
    std::size_t const index = mNextTable++;
    if (mMeasuring) {
        mTables.emplace_back();
    } else if (index >= mTables.size()) {
        return {};
    }

    HtmlTableSource const source = htmlReadTableSource(tableText);
    HtmlGrid const grid = htmlPlaceCells(source);

    std::size_t const tableDepth = mStyleStack.size();
    pushStyle("table");
    mStyle = resetStyle();
    applyRule("table", mStyle);
    std::int32_t widthAttribute = 0;
    bool widthIsPercent = false;
    applyCellAttributes(source.attributes, &widthAttribute, &widthIsPercent);
    rebuildFont();
    HtmlStyle const tableStyle = mStyle;
    std::int32_t const border = htmlClampLength(static_cast<std::int64_t>(std::max(tableStyle.borderWidth, 0)) *
                                                borderFactor(tableStyle));

    // Walks the cells in source order with the row and cell styles in force, as both passes
    // must: the order decides which line and table records each cell reads.
    auto forEachCell = [&](auto&& visit) {
        std::size_t next = 0;
        for (std::int32_t r = 0; r < grid.rows; ++r) {
            auto const& row = source.rows[static_cast<std::size_t>(r)];
            std::size_t const rowDepth = mStyleStack.size();
            pushStyle("tr");
            applyRule("tr", mStyle);
            applyCellAttributes(row.attributes, nullptr, nullptr);
            for (; next < grid.cells.size() && grid.cells[next].row == r; ++next) {
                auto const& placement = grid.cells[next];
                std::size_t const cellDepth = mStyleStack.size();
                pushStyle("td");
                applyRule("td", mStyle);
                applyCellAttributes(row.cells[placement.sourceCell].attributes, nullptr, nullptr);
                rebuildFont();
                visit(next, placement, row.cells[placement.sourceCell].content);
                // Tags the content left open must not leak into the next cell.
                restoreTo(cellDepth);
                rebuildFont();
            }
            restoreTo(rowDepth);
        }
    };

    if (mMeasuring) {
        HtmlTableRecord measured;
        measured.rows = grid.rows;
        measured.columns = grid.columns;
        std::vector<HtmlSpanNeed> widthNeeds;
        std::vector<HtmlSpanNeed> heightNeeds;
        forEachCell([&](std::size_t, HtmlGridCell const& placement, HtmlText content) {
            HtmlSize size = layoutFlow(content, HtmlRect{}, depth);
            HtmlStyle const& s = mStyle;
            std::int32_t frame = cellFrame(s) * 2;
            std::int64_t needWidth = static_cast<std::int64_t>(size.cx) + s.marginLeft + s.marginRight +
                                     s.paddingLeft + s.paddingRight + frame;
            std::int64_t needHeight = static_cast<std::int64_t>(size.cy) + s.marginTop + s.marginBottom +
                                      s.paddingTop + s.paddingBottom + frame;
            widthNeeds.push_back({placement.column, placement.columnSpan, htmlClampLength(needWidth)});
            heightNeeds.push_back({placement.row, placement.rowSpan, htmlClampLength(needHeight)});
            measured.cells.push_back({placement, size});
        });
        measured.columnWidths = htmlDistributeSpans(grid.columns, widthNeeds);
        measured.rowHeights = htmlDistributeSpans(grid.rows, heightNeeds);
        std::int64_t width = static_cast<std::int64_t>(htmlSumSizes(measured.columnWidths, 0, grid.columns)) + 2 * border;
        if (!widthIsPercent && widthAttribute > 0 && widthAttribute > width) {
            htmlSpreadExtra(measured.columnWidths, widthAttribute - width);
        }
        mTables[index] = std::move(measured);
    }

    HtmlTableRecord const& stored = mTables[index];
    if (stored.rows == 0 || stored.columns == 0) {
        restoreTo(tableDepth);
        rebuildFont();
        return {};
    }
    std::vector<std::int32_t> widths = stored.columnWidths;
    std::int32_t tableWidth = htmlAdd(htmlSumSizes(widths, 0, stored.columns), 2 * static_cast<std::int64_t>(border));
    std::int32_t const tableHeight = htmlAdd(htmlSumSizes(stored.rowHeights, 0, stored.rows),
                                             2 * static_cast<std::int64_t>(border));

    if (!mMeasuring) {
        // A percentage widens the table only when drawing (a measure has no width to take it
        // from); the stored widths stay as measured.
        if (widthIsPercent && widthAttribute > 0) {
            std::int32_t target = htmlMulDiv(rect.width(), widthAttribute, 100);
            if (target > tableWidth) {
                htmlSpreadExtra(widths, static_cast<std::int64_t>(target) - tableWidth);
                tableWidth = target;
            }
        }
        HtmlRect box{rect.left, rect.top, htmlAdd(rect.left, tableWidth), htmlAdd(rect.top, tableHeight)};
        if (tableWidth < rect.width()) {
            std::int64_t shift = 0;
            if (tableStyle.textAlign == kHtmlAlignCenter) shift = (static_cast<std::int64_t>(rect.width()) - tableWidth) / 2;
            if (tableStyle.textAlign == kHtmlAlignRight) shift = static_cast<std::int64_t>(rect.width()) - tableWidth;
            box.left = htmlAdd(box.left, shift);
            box.right = htmlAdd(box.right, shift);
        }
        if (tableStyle.backgroundEffect < 0) {
            HtmlBackgroundImage image;
            if (htmlParseBackgroundImage(tableStyle.backgroundImage, image)) mDevice->tileBackground(image, box);
        } else {
            mDevice->fillBackground(tableStyle.backgroundEffect, box, tableStyle.backgroundColor,
                                    tableStyle.gradientMiddleColor, tableStyle.gradientEndColor);
        }
        mDevice->drawBorder(box, tableStyle.borderColorLight, tableStyle.borderColorDark, tableStyle.borderStyle,
                            tableStyle.borderWidth);
        HtmlRect inner{htmlAdd(box.left, border), htmlAdd(box.top, border), htmlAdd(box.right, -border),
                       htmlAdd(box.bottom, -border)};

        forEachCell([&](std::size_t cellIndex, HtmlGridCell const& placement, HtmlText content) {
            HtmlStyle const& s = mStyle;
            HtmlRect cell;
            cell.left = htmlAdd(inner.left, htmlSumSizes(widths, 0, placement.column));
            cell.right = htmlAdd(cell.left, htmlSumSizes(widths, placement.column, placement.columnSpan));
            cell.top = htmlAdd(inner.top, htmlSumSizes(stored.rowHeights, 0, placement.row));
            cell.bottom = htmlAdd(cell.top, htmlSumSizes(stored.rowHeights, placement.row, placement.rowSpan));
            cell = {htmlAdd(cell.left, s.paddingLeft), htmlAdd(cell.top, s.paddingTop),
                    htmlAdd(cell.right, -static_cast<std::int64_t>(s.paddingRight)),
                    htmlAdd(cell.bottom, -static_cast<std::int64_t>(s.paddingBottom))};
            if (s.backgroundEffect >= 0) {
                mDevice->fillBackground(s.backgroundEffect, cell, s.backgroundColor, s.gradientMiddleColor,
                                        s.gradientEndColor);
            }
            mDevice->drawBorder(cell, s.borderColorLight, s.borderColorDark, s.borderStyle, s.borderWidth);
            std::int32_t frame = cellFrame(s);
            HtmlRect area{htmlAdd(cell.left, static_cast<std::int64_t>(frame) + s.marginLeft),
                          htmlAdd(cell.top, static_cast<std::int64_t>(frame) + s.marginTop),
                          htmlAdd(cell.right, -(static_cast<std::int64_t>(frame) + s.marginRight)),
                          htmlAdd(cell.bottom, -(static_cast<std::int64_t>(frame) + s.marginBottom))};
            HtmlSize contentSize = cellIndex < stored.cells.size() ? stored.cells[cellIndex].content : HtmlSize{};
            if (s.verticalAlign == kHtmlVAlignMiddle) {
                area.top = htmlAdd(area.top, (static_cast<std::int64_t>(area.height()) - contentSize.cy) / 2);
            } else if (s.verticalAlign == kHtmlVAlignBottom) {
                area.top = htmlAdd(area.bottom, -static_cast<std::int64_t>(contentSize.cy));
            }
            layoutFlow(content, area, depth);
        });
    }

    restoreTo(tableDepth);
    rebuildFont();
    return {tableWidth, tableHeight};
}
