// HtmlRenderCore: measures and draws a text in the renderer's HTML subset through an HtmlDevice.
//
// Every text is laid out twice: a measure records each line's width, height, descent and
// alignment and each table's column widths, row heights and cell content sizes; a draw reads
// the records back in the same order. Lines break only where the text asks for it. A table
// takes its record index at its «<table» in both passes, so nested tables never lend an outer
// table their widths. The core remembers which text and sheet the records belong to: a draw of
// anything else measures first, and a draw never reads outside the records.
//
// Tables nested deeper than 16 levels are skipped (in both passes); every length, count and
// position is clamped as htmltypes.h describes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "htmlcss.h"
#include "htmldevice.h"
#include "htmlstyle.h"
#include "htmltablegrid.h"
#include "htmltext.h"

struct HtmlTableCellRecord {
    HtmlGridCell placement;
    HtmlSize content;   // the cell's content size (vertical alignment needs it)
};

struct HtmlTableRecord {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    std::vector<std::int32_t> columnWidths;
    std::vector<std::int32_t> rowHeights;
    std::vector<HtmlTableCellRecord> cells;
};

class HtmlRenderCore {
public:
    // sysColor answers a Windows colour index; it is asked once per system colour, here.
    explicit HtmlRenderCore(std::function<HtmlColor(int)> const& sysColor);

    // Replaces the style sheet; null installs the default sheet, "" leaves it empty.
    void setStyleSheet(char16_t const* text);
    HtmlStyleSheet const& styleSheet() const { return mSheet; }
    HtmlColorTable const& colors() const { return mColors; }
    HtmlShadow const& shadow() const { return mShadow; }

    // Forget the records: something the layout depends on (the resource module) changed.
    void invalidateMeasure() { mMeasured = false; }

    // The laid-out size + 2 in each direction.
    HtmlSize measure(HtmlDevice& device, HtmlText text);
    // Draws into (left, top, right − 1, bottom − 1); returns the rendered size.
    HtmlSize draw(HtmlDevice& device, HtmlText text, HtmlRect const& rect);
    // One pass; returns the laid-out size + 1 in each direction.
    HtmlSize render(HtmlDevice& device, HtmlText text, HtmlRect const& rect, bool measureOnly);

    // The style every render and table starts from.
    static HtmlStyle resetStyle();

    std::vector<HtmlLine> const& lines() const { return mLines; }
    std::vector<HtmlTableRecord> const& tables() const { return mTables; }

private:
    struct Cursor {
        HtmlRect rect;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t contentWidth = 0;
    };

    HtmlSize layoutFlow(HtmlText text, HtmlRect rect, int depth);
    HtmlSize layoutBlock(HtmlText text, HtmlRect const& rect);
    HtmlSize layoutTable(HtmlText tableText, HtmlRect const& rect, int depth);

    void beginLine(Cursor& cursor);
    void endLine(Cursor& cursor, std::int64_t count);
    void textRun(Cursor& cursor, std::u16string run, bool transform);
    void handleTag(Cursor& cursor, HtmlText tag);
    void imageTag(Cursor& cursor, HtmlImageKind kind, HtmlText tag, std::size_t attributes);
    void ruleTag(Cursor& cursor, HtmlText tag, std::size_t attributes);
    void fontTag(HtmlText tag, std::size_t attributes);
    void placeItem(Cursor& cursor, std::int32_t height);

    void applyRule(char const* selector, HtmlStyle& style);
    void applyRule(HtmlText selector, HtmlStyle& style);
    void applyCellAttributes(HtmlText attributes, std::int32_t* tableWidth, bool* widthIsPercent);
    void pushStyle(char const* name);
    bool popStyle(char const* name);
    void restoreTo(std::size_t depth);
    void rebuildFont();
    HtmlLine const* record(std::int32_t index) const;

    HtmlColorTable mColors;
    HtmlStyleSheet mSheet;
    HtmlShadow mShadow;
    std::uint64_t mSheetVersion = 0;

    // Records of the last measure, and what it measured.
    std::vector<HtmlLine> mLines;
    std::vector<HtmlTableRecord> mTables;
    bool mMeasured = false;
    std::u16string mMeasuredText;
    std::uint64_t mMeasuredSheetVersion = 0;

    // State of the pass in progress.
    HtmlDevice* mDevice = nullptr;
    bool mMeasuring = false;
    HtmlStyle mStyle;
    std::vector<HtmlStyle> mStyleStack;
    HtmlTextMetrics mMetrics;
    std::int32_t mLineIndex = 0;
    HtmlLine mLine;
    std::size_t mNextTable = 0;
    std::int32_t mLinkOrdinal = -1;
};
