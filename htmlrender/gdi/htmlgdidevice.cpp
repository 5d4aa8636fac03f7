// The layout core's device over a GDI device context.
#include "htmlgdidevice.h"

#include <vector>

#include "htmlimagespec.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows text is 16-bit");

namespace {

LPCWSTR wide(std::u16string const& text) { return reinterpret_cast<LPCWSTR>(text.c_str()); }

int clampInt(std::size_t n) { return n > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(n); }

RECT toRect(HtmlRect const& r) { return {r.left, r.top, r.right, r.bottom}; }

// An image loaded for one tag: a bitmap or an icon, owned or borrowed from the text.
class GdiImage : public HtmlImage {
public:
    HtmlSize size() const override { return mSize; }

    static std::unique_ptr<GdiImage> ownedBitmap(HBITMAP bitmap)
    {
        if (!bitmap) return nullptr;
        auto image = std::make_unique<GdiImage>();
        image->mOwnedBitmap = htmlgdi::Bitmap(bitmap);
        image->mBitmap = bitmap;
        image->measure();
        return image;
    }
    static std::unique_ptr<GdiImage> ownedBitmap(htmlgdi::Bitmap bitmap)
    {
        if (!bitmap) return nullptr;
        auto image = std::make_unique<GdiImage>();
        image->mBitmap = bitmap.get();
        image->mOwnedBitmap = std::move(bitmap);
        image->measure();
        return image;
    }
    static std::unique_ptr<GdiImage> borrowedBitmap(HBITMAP bitmap)
    {
        auto image = std::make_unique<GdiImage>();
        image->mBitmap = bitmap;
        image->measure();
        return image;
    }
    static std::unique_ptr<GdiImage> ownedIcon(HICON icon)
    {
        if (!icon) return nullptr;
        auto image = std::make_unique<GdiImage>();
        image->mOwnedIcon = std::make_unique<htmlgdi::Icon>(icon);
        image->mIcon = icon;
        image->measure();
        return image;
    }
    static std::unique_ptr<GdiImage> borrowedIcon(HICON icon)
    {
        auto image = std::make_unique<GdiImage>();
        image->mIcon = icon;
        image->measure();
        return image;
    }

    HBITMAP bitmap() const { return mBitmap; }
    HICON icon() const { return mIcon; }

private:
    void measure()
    {
        SIZE s = mBitmap ? HtmlDrawHelper::bitmapSize(mBitmap) : HtmlDrawHelper::iconSize(mIcon);
        mSize = {s.cx, s.cy};
    }

    HBITMAP mBitmap = nullptr;
    HICON mIcon = nullptr;
    htmlgdi::Bitmap mOwnedBitmap;
    std::unique_ptr<htmlgdi::Icon> mOwnedIcon;
    HtmlSize mSize;
};

bool namesResource(std::uint32_t id) { return id != 0 && id <= 0xFFFF; }

HBITMAP loadBitmap(HMODULE module, std::uint32_t id, std::u16string const& file)
{
    if (namesResource(id)) {
        return static_cast<HBITMAP>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
    }
    if (!file.empty()) {
        return static_cast<HBITMAP>(
            LoadImageW(nullptr, wide(file), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    }
    return nullptr;
}

HBITMAP handleAsBitmap(std::uint64_t handle)
{
    HGDIOBJ object = reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(handle));
    return handle != 0 && GetObjectType(object) == OBJ_BITMAP ? static_cast<HBITMAP>(object) : nullptr;
}

HICON handleAsIcon(std::uint64_t handle)
{
    if (handle == 0) return nullptr;
    HICON icon = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(handle));
    ICONINFO info{};
    if (!GetIconInfo(icon, &info)) return nullptr;
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return icon;
}

}  // namespace

HtmlGdiDevice::HtmlGdiDevice(HDC dc, HMODULE resources, HtmlDrawHelper const& helper)
    : mDC(dc),
      mResources(resources),
      mHelper(helper),
      mSavedFont(GetCurrentObject(dc, OBJ_FONT)),
      mSavedBackgroundMode(GetBkMode(dc)),
      mSavedTextColor(GetTextColor(dc)),
      mSavedBackgroundColor(GetBkColor(dc))
{
}

HtmlGdiDevice::~HtmlGdiDevice()
{
    SetBkMode(mDC, mSavedBackgroundMode);
    SetBkColor(mDC, mSavedBackgroundColor);
    SetTextColor(mDC, mSavedTextColor);
    if (mSavedFont) SelectObject(mDC, mSavedFont);
}

void HtmlGdiDevice::selectFont(HtmlFont const& font)
{
    LOGFONTW logFont{};
    logFont.lfHeight = font.height;
    logFont.lfWeight = font.weight;
    logFont.lfItalic = font.italic ? 1 : 0;
    logFont.lfUnderline = font.underline ? 1 : 0;
    logFont.lfStrikeOut = font.strikeout ? 1 : 0;
    logFont.lfCharSet = DEFAULT_CHARSET;
    std::size_t const length = std::min<std::size_t>(font.face.size(), LF_FACESIZE - 1);
    for (std::size_t i = 0; i < length; ++i) logFont.lfFaceName[i] = static_cast<wchar_t>(font.face[i]);
    htmlgdi::Font created(CreateFontIndirectW(&logFont));
    if (!created) return;
    SelectObject(mDC, created.get());
    mFont = std::move(created);  // the previous font is no longer selected: delete it
}

HtmlTextMetrics HtmlGdiDevice::textMetrics()
{
    TEXTMETRICW metrics{};
    GetTextMetricsW(mDC, &metrics);
    return {metrics.tmHeight, metrics.tmAscent};
}

HtmlSize HtmlGdiDevice::textExtent(std::u16string const& text)
{
    SIZE size{};
    if (!text.empty()) GetTextExtentPoint32W(mDC, wide(text), clampInt(text.size()), &size);
    else GetTextExtentPoint32W(mDC, L"", 0, &size);
    return {size.cx, size.cy};
}

void HtmlGdiDevice::setTextColors(std::int32_t backgroundMode, HtmlColor text, HtmlColor background)
{
    SetBkMode(mDC, backgroundMode);
    SetTextColor(mDC, text);
    SetBkColor(mDC, background);
}

void HtmlGdiDevice::drawText(std::int32_t x, std::int32_t y, std::u16string const& text)
{
    if (!text.empty()) TextOutW(mDC, x, y, wide(text), clampInt(text.size()));
}

std::int32_t HtmlGdiDevice::dpiY() { return GetDeviceCaps(mDC, LOGPIXELSY); }

void HtmlGdiDevice::toUpper(std::u16string& text)
{
    if (!text.empty()) CharUpperBuffW(reinterpret_cast<LPWSTR>(&text[0]), static_cast<DWORD>(text.size()));
}

void HtmlGdiDevice::toLower(std::u16string& text)
{
    if (!text.empty()) CharLowerBuffW(reinterpret_cast<LPWSTR>(&text[0]), static_cast<DWORD>(text.size()));
}

void HtmlGdiDevice::drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, HtmlColor color,
                             std::int32_t borderStyle, std::int32_t width)
{
    mHelper.drawLine(mDC, x1, y1, x2, y2, color, borderStyle, width);
}

void HtmlGdiDevice::drawBorder(HtmlRect const& rect, HtmlColor light, HtmlColor dark, std::int32_t borderStyle,
                               std::int32_t width)
{
    mHelper.drawBorder(mDC, toRect(rect), light, dark, borderStyle, width);
}

void HtmlGdiDevice::fillBackground(std::int32_t effect, HtmlRect const& rect, HtmlColor color, HtmlColor middle,
                                   HtmlColor end)
{
    mHelper.fillBackground(mDC, effect, toRect(rect), color, middle, end);
}

void HtmlGdiDevice::tileBackground(HtmlBackgroundImage const& image, HtmlRect const& rect)
{
    htmlgdi::Bitmap bitmap(loadBitmap(mResources, image.fromResource ? image.resourceId : 0,
                                      image.fromResource ? std::u16string() : image.path));
    if (!bitmap) return;
    SIZE size = HtmlDrawHelper::bitmapSize(bitmap.get());
    htmlgdi::MemoryDC source(mDC);
    htmlgdi::Selection select(source.get(), bitmap.get());
    mHelper.tile(mDC, rect.left, rect.top, rect.width(), rect.height(), source.get(), size.cx, size.cy);
}

std::unique_ptr<HtmlImage> HtmlGdiDevice::loadImage(HtmlImageKind kind, HtmlImageSpec const& imageSpec)
{
    switch (kind) {
    case HtmlImageKind::Bitmap: {
        if (HBITMAP loaded = loadBitmap(mResources, imageSpec.resourceId, imageSpec.file)) return GdiImage::ownedBitmap(loaded);
        if (HBITMAP handle = handleAsBitmap(imageSpec.handle)) return GdiImage::borrowedBitmap(handle);
        return nullptr;
    }
    case HtmlImageKind::Icon: {
        int cx = imageSpec.cellWidth > 0 ? imageSpec.cellWidth : GetSystemMetrics(SM_CXICON);
        int cy = imageSpec.cellHeight > 0 ? imageSpec.cellHeight : GetSystemMetrics(SM_CYICON);
        HICON loaded = nullptr;
        if (namesResource(imageSpec.resourceId)) {
            loaded = static_cast<HICON>(LoadImageW(mResources, MAKEINTRESOURCEW(imageSpec.resourceId), IMAGE_ICON, cx, cy, 0));
        } else if (!imageSpec.file.empty()) {
            loaded = static_cast<HICON>(LoadImageW(nullptr, wide(imageSpec.file), IMAGE_ICON, cx, cy, LR_LOADFROMFILE));
        }
        if (loaded) return GdiImage::ownedIcon(loaded);
        if (HICON handle = handleAsIcon(imageSpec.handle)) return GdiImage::borrowedIcon(handle);
        return nullptr;
    }
    case HtmlImageKind::ImageList: {
        // Without a source the icon would come from the renderer's image list, and no list is
        // ever set in this program.
        htmlgdi::Bitmap loaded(loadBitmap(mResources, imageSpec.resourceId, imageSpec.file));
        HBITMAP grid = loaded ? loaded.get() : handleAsBitmap(imageSpec.handle);
        if (!grid) return nullptr;
        SIZE size = HtmlDrawHelper::bitmapSize(grid);
        HtmlRect cell;
        if (!htmlImageGridCell({size.cx, size.cy}, imageSpec.cellWidth, imageSpec.cellHeight, imageSpec.index, cell)) return nullptr;
        htmlgdi::Section copy(mDC, cell.width(), cell.height());
        if (!copy) return nullptr;
        {
            htmlgdi::MemoryDC source(mDC), target(mDC);
            htmlgdi::Selection selectSource(source.get(), grid);
            htmlgdi::Selection selectTarget(target.get(), copy.get());
            BitBlt(target.get(), 0, 0, cell.width(), cell.height(), source.get(), cell.left, cell.top, SRCCOPY);
        }
        return GdiImage::ownedBitmap(copy.take());
    }
    }
    return nullptr;
}

void HtmlGdiDevice::drawImage(HtmlImage& image, HtmlImageDraw const& order)
{
    auto& gdiImage = static_cast<GdiImage&>(image);
    HtmlDrawHelper::ImageOptions options;
    options.hasMaskColor = order.hasMaskColor;
    options.maskColor = order.maskColor;
    options.style = order.style;
    options.shadowReserved = order.shadowReserved;
    options.shadowX = order.shadow.offsetX;
    options.shadowY = order.shadow.offsetY;
    options.depthX = order.shadow.depthX;
    options.depthY = order.shadow.depthY;
    options.shadowColor = order.shadow.color;
    if (gdiImage.bitmap()) {
        mHelper.drawBitmap(mDC, order.x, order.y, order.width, order.height, gdiImage.bitmap(), options);
    } else if (gdiImage.icon()) {
        mHelper.drawIcon(mDC, order.x, order.y, order.width, order.height, gdiImage.icon(), options);
    }
}

std::u16string HtmlGdiDevice::loadString(std::uint32_t id)
{
    std::wstring text = htmlLoadResourceString(mResources, id);
    return std::u16string(text.begin(), text.end());
}

std::wstring htmlLoadResourceString(HMODULE module, UINT id)
{
    if (id == 0 || id > 0xFFFF) return {};
    HRSRC block = FindResourceW(module, MAKEINTRESOURCEW((id >> 4) + 1), MAKEINTRESOURCEW(6));
    if (!block) return {};
    DWORD const bytes = SizeofResource(module, block);
    if (bytes == 0) return {};
    std::vector<wchar_t> buffer(bytes + 1, L'\0');
    int length = LoadStringW(module, id, buffer.data(), static_cast<int>(buffer.size()));
    return std::wstring(buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}
