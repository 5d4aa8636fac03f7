// HtmlGdiDevice: the layout core's device over a Windows device context.
//
// One device serves one render. It remembers the context's font, background mode and colours
// when it is made and puts them back when it is destroyed, deleting the fonts it created.
// Images named by the text come from the resource module, from files, or from handles written
// in the text; a handle is used only when GDI confirms it is a bitmap (or an icon) and is never
// freed here.
#pragma once

#include <windows.h>

#include "htmldevice.h"
#include "htmldrawhelper.h"
#include "htmlgdiobjects.h"

class HtmlGdiDevice : public HtmlDevice {
public:
    HtmlGdiDevice(HDC dc, HMODULE resources, HtmlDrawHelper const& helper);
    ~HtmlGdiDevice() override;
    HtmlGdiDevice(HtmlGdiDevice const&) = delete;
    HtmlGdiDevice& operator=(HtmlGdiDevice const&) = delete;

    void selectFont(HtmlFont const& font) override;
    HtmlTextMetrics textMetrics() override;
    HtmlSize textExtent(std::u16string const& text) override;
    void setTextColors(std::int32_t backgroundMode, HtmlColor text, HtmlColor background) override;
    void drawText(std::int32_t x, std::int32_t y, std::u16string const& text) override;
    std::int32_t dpiY() override;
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

private:
    HDC mDC;
    HMODULE mResources;
    HtmlDrawHelper const& mHelper;
    htmlgdi::Font mFont;
    HGDIOBJ mSavedFont = nullptr;
    int mSavedBackgroundMode = 0;
    COLORREF mSavedTextColor = 0;
    COLORREF mSavedBackgroundColor = 0;
};

// A string resource of module: empty for id 0, a missing block, or an id that cannot name one.
std::wstring htmlLoadResourceString(HMODULE module, UINT id);
