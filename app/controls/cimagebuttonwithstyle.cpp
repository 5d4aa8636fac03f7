#include "cimagebuttonwithstyle.h"

#include "classlib/gdi.h"
#include "cvisualstylesloader.h"

#include <vssym32.h>

#include <algorithm>

POINT PlaceButtonImage(RECT const& content, SIZE image, LONG_PTR style)
{
    LONG const width = content.right - content.left;
    LONG const height = content.bottom - content.top;
    POINT at{};
    // BS_LEFT, BS_RIGHT and BS_CENTER share two bits (BS_CENTER is both), as do the vertical ones.
    LONG_PTR const horizontal = style & BS_CENTER;
    LONG_PTR const vertical = style & BS_VCENTER;
    if (image.cx > width || horizontal == BS_LEFT) at.x = content.left;
    else if (horizontal == BS_RIGHT) at.x = content.right - image.cx;
    else at.x = content.left + (width - image.cx) / 2;
    LONG const shown = std::min(image.cy, height);
    if (vertical == BS_TOP) at.y = content.top;
    else if (vertical == BS_BOTTOM) at.y = content.bottom - shown;
    else at.y = content.top + (height - shown) / 2;
    return at;
}

int ButtonThemeState(LONG_PTR style, UINT itemState)
{
    if (style & WS_DISABLED) return PBS_DISABLED;
    if (itemState & CDIS_SELECTED) return PBS_PRESSED;
    if (itemState & CDIS_HOT) return PBS_HOT;
    if ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return PBS_DEFAULTED;
    return PBS_NORMAL;
}

bool ButtonImageSize(HANDLE image, bool bitmap, SIZE& size)
{
    size = SIZE{0, 0};
    if (!image) return false;
    BITMAP header{};
    if (bitmap) {
        if (!GetObjectW(image, sizeof header, &header)) return false;
        size = SIZE{header.bmWidth, header.bmHeight};
        return true;
    }
    ICONINFO info{};
    if (!GetIconInfo(static_cast<HICON>(image), &info)) return false;
    // GetIconInfo hands the caller copies of both bitmaps: they are ours to free.
    classlib::GdiObject<HBITMAP> const colour(info.hbmColor);
    classlib::GdiObject<HBITMAP> const mask(info.hbmMask);
    if (colour && GetObjectW(colour.Get(), sizeof header, &header)) {
        size = SIZE{header.bmWidth, header.bmHeight};
        return true;
    }
    // A monochrome icon: the mask holds the AND and the XOR image, one above the other.
    if (mask && GetObjectW(mask.Get(), sizeof header, &header)) {
        size = SIZE{header.bmWidth, header.bmHeight / 2};
        return true;
    }
    return false;
}

classlib::MessageMap const& CImageButtonWithStyle::ClassMap()
{
    using On = classlib::Handlers<CImageButtonWithStyle>;
    static classlib::MessageMap const map(&classlib::Window::ClassMap(), {
        On::Reflected(WM_NOTIFY, NM_CUSTOMDRAW, &CImageButtonWithStyle::OnCustomDraw),
    });
    return map;
}

bool CImageButtonWithStyle::OnCustomDraw(classlib::Message& message)
{
    message.result = CustomDraw(*reinterpret_cast<NMCUSTOMDRAW const*>(message.lParam));
    return true;
}

LRESULT CImageButtonWithStyle::CustomDraw(NMCUSTOMDRAW const& draw)
{
    HWND const button = Handle();
    LONG_PTR const style = button ? GetWindowLongPtrW(button, GWL_STYLE) : 0;
    if (!(style & (BS_BITMAP | BS_ICON)) || !CVisualStylesLoader::IsThemeActive() ||
        !CVisualStylesLoader::IsAppThemed())
        return CDRF_DODEFAULT;
    if (draw.dwDrawStage == CDDS_PREERASE)
        CVisualStylesLoader::DrawThemeParentBackground(button, draw.hdc, &draw.rc);
    if (draw.dwDrawStage != CDDS_PREERASE && draw.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;

    HTHEME const theme = CVisualStylesLoader::OpenThemeData(button, L"BUTTON");
    if (!theme) return CDRF_DODEFAULT;
    int const state = ButtonThemeState(style, draw.uItemState);
    CVisualStylesLoader::DrawThemeBackground(theme, draw.hdc, BP_PUSHBUTTON, state, &draw.rc, nullptr);
    RECT content = draw.rc;
    if (FAILED(CVisualStylesLoader::GetThemeBackgroundContentRect(theme, draw.hdc, BP_PUSHBUTTON, state, &draw.rc,
                                                                  &content)))
        content = draw.rc;
    CVisualStylesLoader::CloseThemeData(theme);

    DrawImage(draw.hdc, content, style);
    if (draw.uItemState & CDIS_FOCUS) DrawFocusRect(draw.hdc, &content);
    return CDRF_SKIPDEFAULT;
}

void CImageButtonWithStyle::DrawImage(HDC dc, RECT const& content, LONG_PTR style)
{
    bool const bitmap = (style & BS_BITMAP) != 0;
    auto const image = reinterpret_cast<HANDLE>(Send(BM_GETIMAGE, bitmap ? IMAGE_BITMAP : IMAGE_ICON, 0));
    SIZE size{};
    if (!ButtonImageSize(image, bitmap, size)) return;  // no image: nothing to draw
    POINT const at = PlaceButtonImage(content, size, style);
    UINT flags = bitmap ? DST_BITMAP : DST_ICON;
    if (style & WS_DISABLED) flags |= DSS_DISABLED;
    DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(image), 0, at.x, at.y, size.cx, size.cy, flags);
}
