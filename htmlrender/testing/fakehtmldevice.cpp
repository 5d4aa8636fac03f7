// The fake device of the renderer's native tests and fuzz target.
#include "fakehtmldevice.h"

#include <cstdlib>

#include "htmlimagespec.h"

namespace {

class FakeImage : public HtmlImage {
public:
    explicit FakeImage(HtmlSize size) : mSize(size) {}
    HtmlSize size() const override { return mSize; }

private:
    HtmlSize mSize;
};

std::int32_t absHeight(HtmlFont const& font) { return font.height < 0 ? -font.height : font.height; }

}  // namespace

std::int32_t FakeHtmlDevice::charWidth(HtmlFont const& font)
{
    std::int32_t width = (absHeight(font) + 1) / 2;
    if (font.weight >= 700) ++width;
    return width < 1 ? 1 : width;
}

void FakeHtmlDevice::selectFont(HtmlFont const& font)
{
    mFont = font;
    ++mFontSelections;
}

HtmlTextMetrics FakeHtmlDevice::textMetrics()
{
    std::int32_t height = absHeight(mFont);
    return {height, height * 4 / 5};
}

HtmlSize FakeHtmlDevice::textExtent(std::u16string const& text)
{
    std::int64_t width = static_cast<std::int64_t>(charWidth(mFont)) * static_cast<std::int64_t>(text.size());
    return {htmlClampPosition(width), absHeight(mFont)};
}

void FakeHtmlDevice::setTextColors(std::int32_t backgroundMode, HtmlColor text, HtmlColor background)
{
    mBackgroundMode = backgroundMode;
    mTextColor = text;
    mBackgroundColor = background;
}

void FakeHtmlDevice::drawText(std::int32_t x, std::int32_t y, std::u16string const& text)
{
    FakeDrawOp op;
    op.kind = FakeDrawOp::Text;
    op.x = x;
    op.y = y;
    op.text = text;
    op.font = mFont;
    op.color = mTextColor;
    op.color2 = mBackgroundColor;
    op.backgroundMode = mBackgroundMode;
    mOps.push_back(op);
}

void FakeHtmlDevice::toUpper(std::u16string& text)
{
    for (auto& c : text) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    }
}

void FakeHtmlDevice::toLower(std::u16string& text)
{
    for (auto& c : text) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    }
}

void FakeHtmlDevice::drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, HtmlColor color,
                              std::int32_t borderStyle, std::int32_t width)
{
    FakeDrawOp op;
    op.kind = FakeDrawOp::Line;
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.color = color;
    op.style = borderStyle;
    op.width = width;
    mOps.push_back(op);
}

void FakeHtmlDevice::drawBorder(HtmlRect const& rect, HtmlColor light, HtmlColor dark, std::int32_t borderStyle,
                                std::int32_t width)
{
    if (borderStyle == 0 || width < 1) return;  // as the real border routine: nothing to draw
    FakeDrawOp op;
    op.kind = FakeDrawOp::Border;
    op.rect = rect;
    op.color = light;
    op.color2 = dark;
    op.style = borderStyle;
    op.width = width;
    mOps.push_back(op);
}

void FakeHtmlDevice::fillBackground(std::int32_t effect, HtmlRect const& rect, HtmlColor color, HtmlColor middle,
                                    HtmlColor end)
{
    FakeDrawOp op;
    op.kind = FakeDrawOp::Fill;
    op.style = effect;
    op.rect = rect;
    op.color = color;
    op.color2 = middle;
    op.color3 = end;
    mOps.push_back(op);
}

void FakeHtmlDevice::tileBackground(HtmlBackgroundImage const& image, HtmlRect const& rect)
{
    FakeDrawOp op;
    op.kind = FakeDrawOp::Tile;
    op.rect = rect;
    op.background = image;
    mOps.push_back(op);
}

std::unique_ptr<HtmlImage> FakeHtmlDevice::loadImage(HtmlImageKind kind, HtmlImageSpec const& imageSpec)
{
    auto it = mBitmaps.find(imageSpec.resourceId);
    if (imageSpec.resourceId == 0 || it == mBitmaps.end()) return nullptr;
    if (kind != HtmlImageKind::ImageList) return std::make_unique<FakeImage>(it->second);
    HtmlRect cell;
    if (!htmlImageGridCell(it->second, imageSpec.cellWidth, imageSpec.cellHeight, imageSpec.index, cell)) return nullptr;
    return std::make_unique<FakeImage>(HtmlSize{cell.width(), cell.height()});
}

void FakeHtmlDevice::drawImage(HtmlImage&, HtmlImageDraw const& order)
{
    FakeDrawOp op;
    op.kind = FakeDrawOp::Image;
    op.image = order;
    mOps.push_back(op);
}

std::u16string FakeHtmlDevice::loadString(std::uint32_t id)
{
    auto it = mStrings.find(id);
    return it == mStrings.end() ? std::u16string() : it->second;
}

std::vector<FakeDrawOp> FakeHtmlDevice::textOps() const
{
    std::vector<FakeDrawOp> texts;
    for (auto const& op : mOps) {
        if (op.kind == FakeDrawOp::Text) texts.push_back(op);
    }
    return texts;
}
