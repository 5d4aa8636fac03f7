// The render pass and the tag interpreter with its line layout.
#include "htmlrendercore.h"

#include <algorithm>

#include "htmlimagespec.h"

HtmlRenderCore::HtmlRenderCore(std::function<HtmlColor(int)> const& sysColor) : mColors(sysColor)
{
    mSheet.parse(htmlDefaultStyleSheet());
}

void HtmlRenderCore::setStyleSheet(char16_t const* text)
{
    if (text) {
        mSheet.parse(HtmlText(text));
    } else {
        mSheet.parse(htmlDefaultStyleSheet());
    }
    ++mSheetVersion;
}

HtmlStyle HtmlRenderCore::resetStyle()
{
    return HtmlStyle();
}

HtmlSize HtmlRenderCore::measure(HtmlDevice& device, HtmlText text)
{
    HtmlSize size = render(device, text, HtmlRect{}, true);
    return {htmlAdd(size.cx, 1), htmlAdd(size.cy, 1)};
}

HtmlSize HtmlRenderCore::draw(HtmlDevice& device, HtmlText text, HtmlRect const& rect)
{
    // A paint may come after SetText or a skin change that nobody measured: lay out first, so
    // the draw reads records of this very text and sheet.
    if (!mMeasured || mMeasuredSheetVersion != mSheetVersion || HtmlText(mMeasuredText) != text) {
        render(device, text, HtmlRect{}, true);
    }
    HtmlRect inner{rect.left, rect.top, htmlAdd(rect.right, -1), htmlAdd(rect.bottom, -1)};
    return render(device, text, inner, false);
}

HtmlSize HtmlRenderCore::render(HtmlDevice& device, HtmlText text, HtmlRect const& rect, bool measureOnly)
{
    mDevice = &device;
    mMeasuring = measureOnly;
    if (measureOnly) {
        mLines.clear();
        mTables.clear();
    }
    mLineIndex = 0;
    mStyleStack.clear();
    mNextTable = 0;
    mLinkOrdinal = -1;
    mStyle = resetStyle();
    applyRule("body", mStyle);
    // The device starts with the base font; the first block's «<body>» selects the styled one.
    HtmlStyle const base = resetStyle();
    device.selectFont(HtmlFont{base.fontSize, base.fontWeight, false, false, false, base.face});
    device.setTextColors(mStyle.backgroundMode, mStyle.textColor, mStyle.backgroundColor);
    mMetrics = device.textMetrics();

    HtmlSize content = layoutFlow(text, rect, 0);

    mStyleStack.clear();
    mDevice = nullptr;
    if (measureOnly) {
        mMeasured = true;
        mMeasuredText = std::u16string(text);
        mMeasuredSheetVersion = mSheetVersion;
    }
    return {htmlAdd(content.cx, 1), htmlAdd(content.cy, 1)};
}

HtmlSize HtmlRenderCore::layoutFlow(HtmlText text, HtmlRect rect, int depth)
{
    HtmlSize total;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t table = htmlFindTable(text, position);
        std::size_t end = table == HtmlText::npos ? text.size() : table;
        auto add = [&](HtmlSize block) {
            total.cx = std::max(total.cx, block.cx);
            total.cy = htmlAdd(total.cy, block.cy);
            if (!mMeasuring) rect.top = htmlAdd(rect.top, block.cy);
        };
        if (end > position) add(layoutBlock(text.substr(position, end - position), rect));
        if (table == HtmlText::npos) break;
        position = table + 6;
        std::size_t tableEnd = htmlFindTableEnd(text, position);
        add(layoutTable(text.substr(position, tableEnd - position), rect, depth + 1));
        position = tableEnd;
    }
    return total;
}

HtmlLine const* HtmlRenderCore::record(std::int32_t index) const
{
    if (index < 0 || static_cast<std::size_t>(index) >= mLines.size()) return nullptr;
    return &mLines[static_cast<std::size_t>(index)];
}

HtmlSize HtmlRenderCore::layoutBlock(HtmlText text, HtmlRect const& rect)
{
    if (text.empty()) return {};
    Cursor cursor;
    cursor.rect = rect;
    cursor.x = rect.left;
    cursor.y = rect.top;
    std::int32_t const firstLine = mLineIndex;

    std::u16string wrapped;
    wrapped.reserve(text.size() + 13);
    wrapped += u"<body>";
    wrapped += text;
    wrapped += u"</body>";
    HtmlText view(wrapped);

    beginLine(cursor);
    std::size_t position = 0;
    HtmlToken token;
    while (htmlNextToken(view, position, token)) {
        if (!token.run.empty()) textRun(cursor, std::move(token.run), true);
        if (token.hasTag) handleTag(cursor, token.tag);
    }
    endLine(cursor, 1);

    std::int32_t height = htmlAdd(cursor.y, -static_cast<std::int64_t>(rect.top));
    std::int32_t width = cursor.contentWidth;
    for (std::int32_t i = firstLine; i < mLineIndex; ++i) {
        HtmlLine const* line = record(i);
        if (line && line->percent != 0) {
            width = std::max(width, htmlAdd(line->width, htmlMulDiv(cursor.contentWidth, line->percent, 100)));
        }
    }
    return {width, height};
}

void HtmlRenderCore::beginLine(Cursor& cursor)
{
    cursor.x = cursor.rect.left;
    if (mMeasuring) {
        mLine = HtmlLine();
        mLine.alignment = mStyle.textAlign;
        return;
    }
    // A missing record (never the case after the measure draw() insists on) is an empty,
    // left-aligned line.
    HtmlLine const* stored = record(mLineIndex);
    mLine = stored ? *stored : HtmlLine();
    if (mLine.percent != 0) {
        mLine.width = htmlAdd(mLine.width, htmlMulDiv(cursor.rect.width(), mLine.percent, 100));
    }
    if (mLine.alignment == kHtmlAlignCenter) {
        cursor.x = htmlAdd(cursor.rect.left,
                           (static_cast<std::int64_t>(cursor.rect.right) - mLine.width - cursor.rect.left) / 2);
    } else if (mLine.alignment == kHtmlAlignRight) {
        cursor.x = htmlAdd(cursor.rect.right, -static_cast<std::int64_t>(mLine.width));
    }
}

void HtmlRenderCore::endLine(Cursor& cursor, std::int64_t count)
{
    count = htmlClampCount(count);
    if (count == 0) count = 1;
    if (mMeasuring) {
        if (mLine.height == 0) mLine.height = mMetrics.height;
        mLine.width = htmlAdd(cursor.x, -static_cast<std::int64_t>(cursor.rect.left));
        mLine.height = htmlAdd(mLine.height, mLine.descent);
        std::size_t index = static_cast<std::size_t>(mLineIndex);
        if (index < mLines.size()) {
            mLines[index] = mLine;
        } else {
            mLines.push_back(mLine);
        }
    }
    cursor.contentWidth = std::max(cursor.contentWidth, htmlAdd(cursor.x, -static_cast<std::int64_t>(cursor.rect.left)));
    cursor.y = htmlAdd(cursor.y, static_cast<std::int64_t>(mLine.height) * count);
    ++mLineIndex;
    beginLine(cursor);
}

void HtmlRenderCore::placeItem(Cursor& cursor, std::int32_t height)
{
    mLine.alignment = mStyle.textAlign;
    mLine.height = std::max(mLine.height, height);
    (void)cursor;
}

void HtmlRenderCore::textRun(Cursor& cursor, std::u16string run, bool transform)
{
    HtmlDevice& device = *mDevice;
    if (transform) {
        switch (mStyle.textTransform) {
        case kHtmlUppercase: device.toUpper(run); break;
        case kHtmlLowercase: device.toLower(run); break;
        case kHtmlCapitalize:
            device.toLower(run);
            for (std::size_t i = 0; i < run.size(); ++i) {
                if ((i == 0 || run[i - 1] == u' ') && run[i] >= u'a' && run[i] <= u'z') run[i] = static_cast<char16_t>(run[i] - 32);
            }
            break;
        default: break;
        }
    }
    HtmlSize extent = device.textExtent(run);
    if (mMeasuring) {
        mLine.alignment = mStyle.textAlign;
        mLine.height = std::max(mLine.height, mMetrics.ascent);
        mLine.descent = std::max(mLine.descent, htmlAdd(extent.cy, -static_cast<std::int64_t>(mMetrics.ascent)));
    } else {
        std::int64_t y = cursor.y;
        switch (mStyle.verticalAlign) {
        case kHtmlVAlignTop: break;
        case kHtmlVAlignMiddle: y += (static_cast<std::int64_t>(mLine.height) - mMetrics.height) / 2; break;
        case kHtmlVAlignBottom: y += static_cast<std::int64_t>(mLine.height) - mMetrics.ascent; break;
        default: y += static_cast<std::int64_t>(mLine.height) - mLine.descent - mMetrics.ascent; break;
        }
        device.drawText(cursor.x, htmlClampPosition(y), run);
        if (mStyle.overline) {
            std::int32_t width = mStyle.fontWeight >= 700 ? 2 : 1;
            device.drawLine(cursor.x, cursor.y, htmlAdd(cursor.x, extent.cx), cursor.y, mStyle.textColor,
                            kHtmlBorderSolid, width);
        }
    }
    cursor.x = htmlAdd(cursor.x, extent.cx);
}

void HtmlRenderCore::applyRule(char const* selector, HtmlStyle& style)
{
    applyRule(HtmlText(htmlFromAscii(selector)), style);
}

void HtmlRenderCore::applyRule(HtmlText selector, HtmlStyle& style)
{
    std::u16string const* rule = mSheet.findRule(selector);
    if (!rule) return;
    std::u16string declarations = *rule;
    mDevice->toLower(declarations);
    htmlApplyDeclarations(*mDevice, mColors, declarations, style);
}

void HtmlRenderCore::pushStyle(char const* name)
{
    mStyleStack.push_back(mStyle);
    mStyleStack.back().name = htmlFromAscii(name);
}

bool HtmlRenderCore::popStyle(char const* name)
{
    if (mStyleStack.empty() || !htmlEquals(mStyleStack.back().name, name)) return false;
    mStyle = std::move(mStyleStack.back());
    mStyleStack.pop_back();
    return true;
}

void HtmlRenderCore::restoreTo(std::size_t depth)
{
    if (depth >= mStyleStack.size()) return;
    mStyle = mStyleStack[depth];
    mStyleStack.resize(depth);
}

void HtmlRenderCore::rebuildFont()
{
    HtmlFont font;
    font.height = htmlClamp(mStyle.fontSize, -kHtmlFontSizeLimit, kHtmlFontSizeLimit);
    font.weight = htmlClamp(mStyle.fontWeight, 0, 1000);
    font.italic = mStyle.italic != 0;
    font.underline = mStyle.underline != 0;
    font.strikeout = mStyle.strikeout != 0;
    font.face = mStyle.face;
    mDevice->selectFont(font);
    mMetrics = mDevice->textMetrics();
    mDevice->setTextColors(mStyle.backgroundMode, mStyle.textColor, mStyle.backgroundColor);
}

namespace {

enum class StyledTag { None, Bold, Italic, Underline, Strikeout, Font, Align, VAlign, Rule, Span, Link };

struct StyledTagInfo {
    char const* tag;
    StyledTag kind;
    char const* styleName;
    std::int32_t value;
};

StyledTagInfo const kStyledTags[] = {
    {"b", StyledTag::Bold, "bold", 0},
    {"i", StyledTag::Italic, "italic", 0},
    {"em", StyledTag::Italic, "italic", 0},
    {"u", StyledTag::Underline, "underline", 0},
    {"s", StyledTag::Strikeout, "strikeout", 0},
    {"strike", StyledTag::Strikeout, "strikeout", 0},
    {"font", StyledTag::Font, "font", 0},
    {"left", StyledTag::Align, "left", kHtmlAlignLeft},
    {"center", StyledTag::Align, "center", kHtmlAlignCenter},
    {"right", StyledTag::Align, "right", kHtmlAlignRight},
    {"top", StyledTag::VAlign, "top", kHtmlVAlignTop},
    {"baseline", StyledTag::VAlign, "baseline", kHtmlVAlignBaseline},
    {"bottom", StyledTag::VAlign, "bottom", kHtmlVAlignBottom},
    {"middle", StyledTag::VAlign, "vcenter", kHtmlVAlignMiddle},
    {"vcenter", StyledTag::VAlign, "vcenter", kHtmlVAlignMiddle},
    {"body", StyledTag::Rule, "body", 0},
    {"h1", StyledTag::Rule, "h1", 0},
    {"h2", StyledTag::Rule, "h2", 0},
    {"h3", StyledTag::Rule, "h3", 0},
    {"h4", StyledTag::Rule, "h4", 0},
    {"h5", StyledTag::Rule, "h5", 0},
    {"h6", StyledTag::Rule, "h6", 0},
    {"code", StyledTag::Rule, "code", 0},
    {"pre", StyledTag::Rule, "pre", 0},
    {"big", StyledTag::Rule, "big", 0},
    {"small", StyledTag::Rule, "small", 0},
    {"sub", StyledTag::Rule, "sub", 0},
    {"sup", StyledTag::Rule, "sup", 0},
    {"span", StyledTag::Span, "span", 0},
    {"a", StyledTag::Link, "link", 0},
};

StyledTagInfo const* findStyledTag(HtmlText name)
{
    for (auto const& info : kStyledTags) {
        if (htmlEquals(name, info.tag)) return &info;
    }
    return nullptr;
}

bool isLineBreakTag(HtmlText tag, char16_t c) { return tag.size() == 1 && tag[0] == c; }

}  // namespace

void HtmlRenderCore::handleTag(Cursor& cursor, HtmlText rawTag)
{
    if (isLineBreakTag(rawTag, u'\n')) return endLine(cursor, 1);
    if (isLineBreakTag(rawTag, u'\r')) return;
    std::u16string lowered(rawTag);
    mDevice->toLower(lowered);
    HtmlText tag(lowered);
    if (isLineBreakTag(tag, u'\t')) {
        tag = u"t";
    }
    HtmlTagName name = htmlTagName(tag);
    if (name.name.empty()) return;

    if (StyledTagInfo const* info = findStyledTag(name.name)) {
        if (name.closing) {
            if (popStyle(info->styleName)) rebuildFont();
            return;
        }
        switch (info->kind) {
        case StyledTag::Bold:
            pushStyle(info->styleName);
            mStyle.fontWeight = std::min(mStyle.fontWeight * 2, 900);
            break;
        case StyledTag::Italic:
            pushStyle(info->styleName);
            mStyle.italic = !mStyle.italic;
            break;
        case StyledTag::Underline:
            pushStyle(info->styleName);
            mStyle.underline = !mStyle.underline;
            break;
        case StyledTag::Strikeout:
            pushStyle(info->styleName);
            mStyle.strikeout = !mStyle.strikeout;
            break;
        case StyledTag::Font:
            pushStyle(info->styleName);
            fontTag(tag, name.attributes);
            break;
        case StyledTag::Align:
            pushStyle(info->styleName);
            mStyle.textAlign = info->value;
            break;
        case StyledTag::VAlign:
            pushStyle(info->styleName);
            mStyle.verticalAlign = info->value;
            break;
        case StyledTag::Rule:
            pushStyle(info->styleName);
            applyRule(info->tag, mStyle);
            break;
        case StyledTag::Span: {
            std::size_t position = name.attributes;
            HtmlText attribute = htmlNextWord(tag, position);
            if (!htmlEquals(attribute, "class")) return;  // saves nothing
            HtmlText value = htmlExtractValue(tag, position);
            pushStyle(info->styleName);
            applyRule(HtmlText(u"." + std::u16string(value)), mStyle);
            break;
        }
        case StyledTag::Link:
            pushStyle(info->styleName);
            mStyle.linkKind = 2;
            mStyle.linkTarget.clear();
            htmlForEachAttribute(tag, name.attributes, [&](HtmlText attribute, HtmlText value) {
                if (htmlEquals(attribute, "href")) {
                    mStyle.linkKind = 1;
                    mStyle.linkTarget = std::u16string(value);
                } else if (htmlEquals(attribute, "msg")) {
                    mStyle.linkKind = 2;
                    mStyle.linkTarget = std::u16string(value);
                }
            });
            ++mLinkOrdinal;
            applyRule("a:link", mStyle);
            break;
        default: break;
        }
        rebuildFont();
        return;
    }

    // Tags that are not styled: a closing form acts as the opening one.
    HtmlText word = name.name;
    if (htmlEquals(word, "br") || htmlEquals(word, "t")) {
        std::size_t position = name.attributes;
        // «br=2» and «t=3»: the count follows the name directly.
        std::int64_t count = 1;
        HtmlText value = htmlExtractValue(tag, position);
        if (!value.empty()) count = htmlClampCount(htmlReadInteger(value));
        if (count == 0) count = 1;
        if (htmlEquals(word, "br")) return endLine(cursor, count);
        std::int64_t offset = static_cast<std::int64_t>(cursor.x) - cursor.rect.left;
        std::int64_t next = (offset >= 0 ? offset / 32 + 1 : 0) * 32 + 32 * (count - 1);
        cursor.x = htmlAdd(cursor.rect.left, next);
        return;
    }
    if (htmlEquals(word, "hr")) return ruleTag(cursor, tag, name.attributes);
    if (htmlEquals(word, "bmp")) return imageTag(cursor, HtmlImageKind::Bitmap, tag, name.attributes);
    if (htmlEquals(word, "icon")) return imageTag(cursor, HtmlImageKind::Icon, tag, name.attributes);
    if (htmlEquals(word, "ilst")) return imageTag(cursor, HtmlImageKind::ImageList, tag, name.attributes);
    if (htmlEquals(word, "string")) {
        std::uint32_t id = 0;
        htmlForEachAttribute(tag, name.attributes, [&](HtmlText attribute, HtmlText value) {
            if (htmlEquals(attribute, "idres") || htmlEquals(attribute, "iddll")) {
                id = static_cast<std::uint32_t>(htmlReadInteger(value));
            }
        });
        std::u16string text = id == 0 ? std::u16string() : mDevice->loadString(id);
        if (!text.empty()) textRun(cursor, std::move(text), false);
        return;
    }
}

void HtmlRenderCore::fontTag(HtmlText tag, std::size_t attributes)
{
    htmlForEachAttribute(tag, attributes, [&](HtmlText name, HtmlText value) {
        if (htmlEquals(name, "face")) {
            if (!value.empty()) mStyle.face = std::u16string(value);
        } else if (htmlEquals(name, "size")) {
            mStyle.fontSize = htmlClamp(htmlParseLength(*mDevice, value, mStyle.fontSize, true), -kHtmlFontSizeLimit,
                                        kHtmlFontSizeLimit);
        } else if (htmlEquals(name, "color")) {
            mStyle.textColor = htmlParseColor(mColors, value, mStyle.textColor);
        } else if (htmlEquals(name, "weight")) {
            mStyle.fontWeight = htmlParseFontWeight(value, mStyle.fontWeight);
        } else if (htmlEquals(name, "bkgnd")) {
            if (htmlEquals(value, "transparent")) {
                mStyle.backgroundMode = kHtmlTransparent;
            } else {
                mStyle.backgroundMode = kHtmlOpaque;
                mStyle.backgroundColor = htmlParseColor(mColors, value, mStyle.backgroundColor);
            }
        } else if (htmlEquals(name, "style")) {
            bool on = true;
            for (char16_t c : value) {
                switch (c) {
                case u'-': on = false; break;
                case u'+': on = true; break;
                case u'b': mStyle.fontWeight = on ? 700 : 400; break;
                case u'i': mStyle.italic = on; break;
                case u'u': mStyle.underline = on; break;
                case u's': mStyle.strikeout = on; break;
                case u'o': mStyle.overline = on; break;
                default: break;
                }
            }
        }
    });
}

void HtmlRenderCore::ruleTag(Cursor& cursor, HtmlText tag, std::size_t attributes)
{
    HtmlStyle ruleStyle = mStyle;
    applyRule("hr", ruleStyle);
    std::int32_t thickness = ruleStyle.borderWidth;
    HtmlColor color = ruleStyle.textColor;
    // A bare «<hr>» spans the whole width.
    std::int32_t width = 100;
    bool percent = true;
    htmlForEachAttribute(tag, attributes, [&](HtmlText name, HtmlText value) {
        if (htmlEquals(name, "width")) {
            if (!value.empty() && value.back() == u'%') {
                percent = true;
                width = htmlClamp(htmlReadInteger(value.substr(0, value.size() - 1)), 0, kHtmlCountLimit);
            } else {
                percent = false;
                width = std::max(htmlParseLength(*mDevice, value, 0, false), 0);
            }
        } else if (htmlEquals(name, "size")) {
            thickness = htmlParseLength(*mDevice, value, thickness, false);
        } else if (htmlEquals(name, "color")) {
            color = htmlParseColor(mColors, value, color);
        }
    });
    if (mMeasuring) {
        if (percent) mLine.percent = htmlClamp(static_cast<std::int64_t>(mLine.percent) + width, 0, kHtmlCountLimit);
        placeItem(cursor, htmlAdd(thickness, 8));
        if (!percent) cursor.x = htmlAdd(cursor.x, width);
        return;
    }
    std::int32_t drawn = percent ? htmlMulDiv(cursor.rect.width(), width, 100) : width;
    std::int32_t y = htmlAdd(cursor.y, mLine.height / 2);
    mDevice->drawLine(cursor.x, y, htmlAdd(cursor.x, drawn), y, color, kHtmlBorderSolid, thickness);
    cursor.x = htmlAdd(cursor.x, drawn);
}

void HtmlRenderCore::imageTag(Cursor& cursor, HtmlImageKind kind, HtmlText tag, std::size_t attributes)
{
    HtmlImageSpec imageSpec = htmlReadImageSpec(*mDevice, mColors, tag, attributes);
    std::unique_ptr<HtmlImage> image = mDevice->loadImage(kind, imageSpec);
    if (!image) return;  // takes no space
    HtmlSize drawn = htmlImageDrawnSize(image->size(), imageSpec);
    bool shadowReserved = ((imageSpec.style | imageSpec.hotStyle) & kHtmlImageShadowMask) != 0;
    HtmlSize room = drawn;
    if (drawn.cx != 0 && drawn.cy != 0 && shadowReserved) {
        room.cx = htmlAdd(room.cx, mShadow.offsetX);
        room.cy = htmlAdd(room.cy, mShadow.offsetY);
    }
    if (mMeasuring) {
        placeItem(cursor, room.cy);
    } else if (drawn.cx != 0 && drawn.cy != 0) {
        std::int64_t y = cursor.y;
        switch (mStyle.verticalAlign) {
        case kHtmlVAlignTop: break;
        case kHtmlVAlignMiddle: y += (static_cast<std::int64_t>(mLine.height) - room.cy) / 2; break;
        case kHtmlVAlignBottom: y += static_cast<std::int64_t>(mLine.height) - room.cy; break;
        default: y += static_cast<std::int64_t>(mLine.height) - mLine.descent - room.cy; break;
        }
        HtmlImageDraw order;
        order.x = cursor.x;
        order.y = htmlClampPosition(y);
        order.width = drawn.cx;
        order.height = drawn.cy;
        order.hasMaskColor = imageSpec.hasMaskColor;
        order.maskColor = imageSpec.maskColor;
        order.style = imageSpec.style;
        order.shadowReserved = shadowReserved;
        order.shadow = mShadow;
        mDevice->drawImage(*image, order);
    }
    cursor.x = htmlAdd(cursor.x, room.cx);
}
