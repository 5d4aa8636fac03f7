// Image tag attributes, drawn sizes, image grids and table backgrounds.
#include "htmlimagespec.h"

namespace {

void readSide(HtmlDevice& device, HtmlText value, std::int32_t& side, bool& isPercent)
{
    if (!value.empty() && value.back() == u'%') {
        // «width=50%» keeps 50 and marks it a percentage of the image's own width.
        isPercent = true;
        side = htmlClampLength(htmlReadInteger(value.substr(0, value.size() - 1)));
    } else {
        isPercent = false;
        side = htmlParseLength(device, value, 0, false);
    }
}

}  // namespace

std::uint32_t htmlParseImageStyle(HtmlText letters, HtmlShadow const& shadow)
{
    std::uint32_t flags = 0;
    for (char16_t c : letters) {
        switch (c) {
        case u'g': flags |= kHtmlImageGrey; break;
        case u'd': flags |= kHtmlImageDarker; break;
        case u'l': flags |= kHtmlImageLighter; break;
        case u's':
            if (shadow.offsetX != 0 || shadow.offsetY != 0) flags |= kHtmlImageSoftShadow;
            break;
        default: break;
        }
    }
    return flags;
}

HtmlImageSpec htmlReadImageSpec(HtmlDevice& device, HtmlColorTable const& colors, HtmlText tag,
                                std::size_t attributes)
{
    HtmlImageSpec imageSpec;
    HtmlShadow const shadow;
    bool hotStyleGiven = false;
    htmlForEachAttribute(tag, attributes, [&](HtmlText name, HtmlText value) {
        if (htmlEquals(name, "index")) imageSpec.index = htmlReadInteger(value);
        else if (htmlEquals(name, "idres")) imageSpec.resourceId = static_cast<std::uint32_t>(htmlReadInteger(value));
        else if (htmlEquals(name, "iddll")) imageSpec.libraryResourceId = static_cast<std::uint32_t>(htmlReadInteger(value));
        else if (htmlEquals(name, "handle")) imageSpec.handle = static_cast<std::uint64_t>(htmlReadInteger(value));
        else if (htmlEquals(name, "cx")) imageSpec.cellWidth = htmlParseLength(device, value, 0, false);
        else if (htmlEquals(name, "cy")) imageSpec.cellHeight = htmlParseLength(device, value, 0, false);
        else if (htmlEquals(name, "width")) readSide(device, value, imageSpec.width, imageSpec.widthIsPercent);
        else if (htmlEquals(name, "height")) readSide(device, value, imageSpec.height, imageSpec.heightIsPercent);
        else if (htmlEquals(name, "style")) imageSpec.style = htmlParseImageStyle(value, shadow);
        else if (htmlEquals(name, "hotstyle")) {
            imageSpec.hotStyle = htmlParseImageStyle(value, shadow);
            hotStyleGiven = true;
        } else if (htmlEquals(name, "mask")) {
            imageSpec.hasMaskColor = true;
            imageSpec.maskColor = htmlParseColor(colors, value, imageSpec.maskColor);
        } else if (htmlEquals(name, "file")) imageSpec.file = std::u16string(value);
        else if (htmlEquals(name, "srcdll")) imageSpec.library = std::u16string(value);
    });
    if (!hotStyleGiven) imageSpec.hotStyle = imageSpec.style;
    return imageSpec;
}

HtmlSize htmlImageDrawnSize(HtmlSize image, HtmlImageSpec const& imageSpec)
{
    std::int64_t width = imageSpec.widthIsPercent ? htmlMulDiv(image.cx, imageSpec.width, 100) : imageSpec.width;
    std::int64_t height = imageSpec.heightIsPercent ? htmlMulDiv(image.cy, imageSpec.height, 100) : imageSpec.height;
    return {htmlClamp(width, 0, kHtmlFontSizeLimit), htmlClamp(height, 0, kHtmlFontSizeLimit)};
}

bool htmlImageGridCell(HtmlSize bitmap, std::int32_t cellWidth, std::int32_t cellHeight, std::int64_t index,
                       HtmlRect& cell)
{
    if (cellWidth <= 0 || cellHeight <= 0 || index < 0) return false;
    std::int64_t columns = bitmap.cx / cellWidth;
    std::int64_t rows = bitmap.cy / cellHeight;
    if (columns <= 0 || rows <= 0 || index >= columns * rows) return false;
    std::int32_t column = static_cast<std::int32_t>(index % columns);
    std::int32_t row = static_cast<std::int32_t>(index / columns);
    cell = {column * cellWidth, row * cellHeight, (column + 1) * cellWidth, (row + 1) * cellHeight};
    return true;
}

bool htmlParseBackgroundImage(HtmlText value, HtmlBackgroundImage& image)
{
    if (value.size() < 6) return false;
    std::size_t start = 0;
    while (start < value.size() && !((value[start] >= u'a' && value[start] <= u'z') ||
                                      (value[start] >= u'A' && value[start] <= u'Z'))) {
        ++start;
    }
    std::size_t colon = value.find(u':', start);
    if (colon == HtmlText::npos) return false;
    std::u16string key = htmlAsciiLower(value.substr(start, colon - start));
    HtmlText rest = value.substr(colon + 1);
    if (htmlEquals(key, "idres")) {
        image.fromResource = true;
        image.resourceId = static_cast<std::uint32_t>(htmlReadInteger(rest));
        return image.resourceId != 0;
    }
    if (htmlEquals(key, "file")) {
        image.fromResource = false;
        image.path = std::u16string(rest);
        return !image.path.empty();
    }
    return false;
}
