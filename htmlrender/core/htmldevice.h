// HtmlDevice: the one seam between the portable layout core and a real drawing surface.
//
// The core never sees a window handle or a device context: it measures text, asks for font
// metrics, the vertical dpi and case mapping, selects fonts, and hands finished drawing orders
// (text at a point, styled lines, borders, fills, images) to this interface. The GDI side
// implements it over a device context; tests implement it with fixed metrics and record what
// is drawn. A device belongs to one render: it may keep the device context's state and restore
// it when it is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "htmltypes.h"

struct HtmlFont {
    std::int32_t height = 12;
    std::int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeout = false;
    std::u16string face;
};

struct HtmlTextMetrics {
    std::int32_t height = 0;  // tmHeight
    std::int32_t ascent = 0;  // tmAscent
};

// Image style flags of an image tag's "style" and "hotstyle".
enum HtmlImageFlags : std::uint32_t {
    kHtmlImageGrey = 0x0001,
    kHtmlImageDarker = 0x0002,
    kHtmlImageLighter = 0x0004,
    kHtmlImageFill = 0x0008,         // internal: pixel becomes the fill colour
    kHtmlImageHardShadow = 0x0100,
    kHtmlImageSoftShadow = 0x0200,
    kHtmlImageInvert = 0x8000,       // internal: every channel inverted
    kHtmlImageShadowMask = kHtmlImageHardShadow | kHtmlImageSoftShadow,
};

enum class HtmlImageKind { Bitmap, Icon, ImageList };

// The attributes of an image tag ("bmp", "icon", "ilst").
struct HtmlImageSpec {
    std::int64_t index = 0;
    std::uint32_t resourceId = 0;        // "idres"
    std::uint32_t libraryResourceId = 0; // "iddll": read, never loads anything by itself
    std::uint64_t handle = 0;            // a bitmap or icon handle written as a number, not owned
    std::int32_t cellWidth = 0;          // "cx"; 0: for icons the system icon size
    std::int32_t cellHeight = 0;         // "cy"
    std::int32_t width = 100;
    std::int32_t height = 100;
    std::uint32_t style = 0;
    std::uint32_t hotStyle = 0;
    bool hasMaskColor = false;
    bool widthIsPercent = true;
    bool heightIsPercent = true;
    HtmlColor maskColor = 0xFF00FF;      // COLORREF order: «mask=#ff0000» is red
    std::u16string file;
    std::u16string library;              // "srcdll"
};

// A table's background image: a bitmap resource or a bitmap file.
struct HtmlBackgroundImage {
    bool fromResource = false;
    std::uint32_t resourceId = 0;
    std::u16string path;
};

// Drop-shadow parameters: fixed by the renderer at construction.
struct HtmlShadow {
    std::int32_t offsetX = 4;
    std::int32_t offsetY = 4;
    std::int32_t depthX = 7;
    std::int32_t depthY = 7;
    HtmlColor color = htmlRgb(127, 127, 127);
    bool soft = true;
};

// An image the device loaded for one image tag; freed when the tag is done.
class HtmlImage {
public:
    virtual ~HtmlImage() = default;
    virtual HtmlSize size() const = 0;
};

struct HtmlImageDraw {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;              // the image's drawn size, without shadow room
    std::int32_t height = 0;
    bool hasMaskColor = false;
    HtmlColor maskColor = 0xFF00FF;
    std::uint32_t style = 0;             // flags of the style being drawn
    bool shadowReserved = false;         // the tag's style or hot style asks for a shadow
    HtmlShadow shadow;
};

class HtmlDevice {
public:
    virtual ~HtmlDevice() = default;

    // Text.
    virtual void selectFont(HtmlFont const& font) = 0;
    virtual HtmlTextMetrics textMetrics() = 0;
    virtual HtmlSize textExtent(std::u16string const& text) = 0;
    virtual void setTextColors(std::int32_t backgroundMode, HtmlColor text, HtmlColor background) = 0;
    virtual void drawText(std::int32_t x, std::int32_t y, std::u16string const& text) = 0;
    virtual std::int32_t dpiY() = 0;
    virtual void toUpper(std::u16string& text) = 0;
    virtual void toLower(std::u16string& text) = 0;

    // Drawing effects.
    virtual void drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          HtmlColor color, std::int32_t borderStyle, std::int32_t width) = 0;
    virtual void drawBorder(HtmlRect const& rect, HtmlColor light, HtmlColor dark,
                            std::int32_t borderStyle, std::int32_t width) = 0;
    virtual void fillBackground(std::int32_t effect, HtmlRect const& rect, HtmlColor color,
                                HtmlColor middle, HtmlColor end) = 0;
    virtual void tileBackground(HtmlBackgroundImage const& image, HtmlRect const& rect) = 0;

    // Resources named in the text. loadImage returns null when there is no image.
    virtual std::unique_ptr<HtmlImage> loadImage(HtmlImageKind kind, HtmlImageSpec const& imageSpec) = 0;
    virtual void drawImage(HtmlImage& image, HtmlImageDraw const& order) = 0;
    virtual std::u16string loadString(std::uint32_t id) = 0;
};
