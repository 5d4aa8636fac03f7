// Image tags and table backgrounds: reading their attributes and the arithmetic around them.
#pragma once

#include "htmlcss.h"
#include "htmldevice.h"

// Reads the attributes of an image tag (already lower-cased) from position attributes on.
HtmlImageSpec htmlReadImageSpec(HtmlDevice& device, HtmlColorTable const& colors, HtmlText tag,
                                std::size_t attributes);

// Style letters "g", "d", "l", "s" to flags; "s" sets nothing when the shadow has no offset.
std::uint32_t htmlParseImageStyle(HtmlText letters, HtmlShadow const& shadow);

// The size an image is drawn at: a percentage of the image's own size or the given size, each
// side clamped to 0..2048.
HtmlSize htmlImageDrawnSize(HtmlSize image, HtmlImageSpec const& imageSpec);

// Cell index of a grid of cellWidth × cellHeight cells over a bitmap, counted left to right and
// top to bottom. False (no image) when a cell size is not positive or the index is outside
// the grid, negative included.
bool htmlImageGridCell(HtmlSize bitmap, std::int32_t cellWidth, std::int32_t cellHeight, std::int64_t index,
                       HtmlRect& cell);

// A table background «idres:<n>» or «file:<path>»; false for anything else or a value shorter
// than 6 characters.
bool htmlParseBackgroundImage(HtmlText value, HtmlBackgroundImage& image);
