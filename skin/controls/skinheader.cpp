#include "controls/skinheader.h"

#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skingdi.h"

#include <commctrl.h>

SkinHeader::SkinHeader(SkinLiveWindow* owner) : SkinControl(owner, 37) {}

UINT SkinHeaderTextFormat(int format)
{
    UINT flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
    if (format & HDF_CENTER) flags |= DT_CENTER;
    if (format & HDF_RIGHT) flags |= DT_RIGHT;
    return flags;
}

LRESULT SkinHeader::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if ((message == WM_PAINT || message == WM_ERASEBKGND) && !dynamic_cast<SkinRebarObject const*>(mRecord))
        return Default(message, wParam, lParam);
    return SkinControl::WindowProc(message, wParam, lParam);
}

void SkinHeader::DrawControl(HDC dc)
{
    auto const* record = dynamic_cast<SkinRebarObject const*>(mRecord);
    if (!record) return;
    HWND const window = Window();
    COLORREF const face = GetSysColor(COLOR_3DFACE);
    bool const rtl = RightToLeft();
    RECT client;
    GetClientRect(window, &client);
    DrawFramedImage(Skin(), dc, client, record->mBackground, face, true, rtl);

    skingdi::Select font(dc, WindowFont());
    COLORREF const oldColour = SetTextColor(dc, static_cast<COLORREF>(record->mColor2));
    int const oldMode = SetBkMode(dc, TRANSPARENT);
    auto const count = static_cast<int>(SendMessageW(window, HDM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[kTextLimit] = {};
        // Zeroed, and without HDI_FILTER: that one writes through pszText's neighbour pvFilter.
        HDITEMW item{};
        item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT | HDI_LPARAM | HDI_BITMAP | HDI_IMAGE | HDI_ORDER;
        item.pszText = text;
        item.cchTextMax = kTextLimit;
        if (!SendMessageW(window, HDM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item))) continue;
        RECT r{};
        if (!SendMessageW(window, HDM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
        DrawFramedImage(Skin(), dc, r, record->mImage, face, true, rtl);
        r.left += record->mRect1.left;
        r.right -= record->mRect1.right;
        if (r.right <= r.left || !(item.mask & HDI_TEXT) || !item.pszText) continue;
        if (item.pszText == LPSTR_TEXTCALLBACKW) continue;
        if (item.pszText == text) text[kTextLimit - 1] = 0;
        DrawTextW(dc, item.pszText, -1, &r, SkinHeaderTextFormat(item.fmt));
    }
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
}
