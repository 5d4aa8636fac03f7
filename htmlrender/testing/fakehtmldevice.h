// FakeHtmlDevice: an HtmlDevice with fixed metrics that records what is drawn.
//
// A character is (|font height| + 1) / 2 pixels wide, one pixel more at weight 700 or above;
// a line of text is |font height| high with an ascent of four fifths of it; the dpi is 96.
// Case mapping covers ASCII only. Images are registered by resource id (bitmaps and icons) or
// by handle; strings by id. Every drawing order lands in ops() for tests to inspect.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "htmldevice.h"

struct FakeDrawOp {
    enum Kind { Text, Line, Border, Fill, Tile, Image } kind = Text;
    std::int32_t x = 0, y = 0, x2 = 0, y2 = 0;
    std::u16string text;
    HtmlFont font;                 // for Text: the font in force
    HtmlColor color = 0;           // Text: text colour; Line: colour; Border: light; Fill: colour
    HtmlColor color2 = 0;          // Border: dark; Fill: middle
    HtmlColor color3 = 0;          // Fill: end
    std::int32_t backgroundMode = 0;
    std::int32_t style = 0;        // border style, or fill effect
    std::int32_t width = 0;        // line or border width
    HtmlRect rect;
    HtmlImageDraw image;
    HtmlBackgroundImage background;
};

class FakeHtmlDevice : public HtmlDevice {
public:
    static std::int32_t charWidth(HtmlFont const& font);

    void selectFont(HtmlFont const& font) override;
    HtmlTextMetrics textMetrics() override;
    HtmlSize textExtent(std::u16string const& text) override;
    void setTextColors(std::int32_t backgroundMode, HtmlColor text, HtmlColor background) override;
    void drawText(std::int32_t x, std::int32_t y, std::u16string const& text) override;
    std::int32_t dpiY() override { return 96; }
    void toUpper(std::u16string& text) override;
    void toLower(std::u16string& text) override;
    void drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, HtmlColor color,
                  std::int32_t borderStyle, std::int32_t width) override;
    void drawBorder(HtmlRect const& rect, HtmlColor light, HtmlColor dark, std::int32_t borderStyle,
                    std::int32_t width) override;
    void fillBackground(std::int32_t effect, HtmlRect const& rect, HtmlColor color, HtmlColor middle,
                        HtmlColor end) override;
    void tileBackground(HtmlBackgroundImage const& image, HtmlRect const& rect) override;
    std::unique_ptr<HtmlImage> loadImage(HtmlImageKind kind, HtmlImageSpec const& imageSpec) override;
    void drawImage(HtmlImage& image, HtmlImageDraw const& order) override;
    std::u16string loadString(std::uint32_t id) override;

    void addBitmap(std::uint32_t id, HtmlSize size) { mBitmaps[id] = size; }
    void addString(std::uint32_t id, std::u16string text) { mStrings[id] = std::move(text); }

    std::vector<FakeDrawOp> const& ops() const { return mOps; }
    std::vector<FakeDrawOp> textOps() const;
    void clearOps() { mOps.clear(); }
    HtmlFont const& font() const { return mFont; }
    int fontSelections() const { return mFontSelections; }

private:
    HtmlFont mFont;
    HtmlColor mTextColor = 0;
    HtmlColor mBackgroundColor = 0xFFFFFF;
    std::int32_t mBackgroundMode = 1;
    int mFontSelections = 0;
    std::map<std::uint32_t, HtmlSize> mBitmaps;
    std::map<std::uint32_t, std::u16string> mStrings;
    std::vector<FakeDrawOp> mOps;
};
