#include "controls/skintrackbar.h"

#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skinrotate.h"

#include <commctrl.h>

namespace {

// A rectangle of a vertical control in the horizontal picture that a 270-degree turn puts back
// on it (height: the control's client height).
RECT Flatten(RECT const& r, LONG height)
{
    return RECT{height - r.bottom, r.left, height - r.top, r.right};
}

}  // namespace

SkinTrackbar::SkinTrackbar(SkinLiveWindow* owner) : SkinControl(owner, 13) {}

bool SkinTrackbar::Attach(HWND window)
{
    if (!window) return false;
    LONG_PTR const style = GetWindowLongPtrW(window, GWL_STYLE);
    bool const adding = !(style & TBS_BOTH);
    // Ticks on both sides give the thumb its plain (pointless) rectangular shape.
    if (adding) SetWindowLongPtrW(window, GWL_STYLE, style | TBS_BOTH);
    if (!SkinControl::Attach(window)) {
        if (adding) SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) & ~static_cast<LONG_PTR>(TBS_BOTH));
        return false;
    }
    mAddedBoth = adding;
    return true;
}

void SkinTrackbar::Detach()
{
    HWND const window = Window();
    // Only the bit Attach added goes: visibility and enabling stay as they are now.
    if (window && mAddedBoth && !IsDestroyed() && IsWindow(window))
        SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) & ~static_cast<LONG_PTR>(TBS_BOTH));
    mAddedBoth = false;
    SkinControl::Detach();
}

LRESULT SkinTrackbar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        LRESULT const result = SkinControl::WindowProc(message, wParam, lParam);
        if (!(wParam & MK_LBUTTON) && Window()) InvalidateRect(Window(), nullptr, FALSE);
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
        LRESULT const result = SkinControl::WindowProc(message, wParam, lParam);
        if (Window()) InvalidateRect(Window(), nullptr, FALSE);
        return result;
    }
    default:
        return SkinControl::WindowProc(message, wParam, lParam);
    }
}

void SkinTrackbar::DrawFlat(HDC dc, RECT const& area, RECT const& channel, RECT const& thumb, bool backgroundDone)
{
    SkinDataManager const* skin = Skin();
    auto const* slider = dynamic_cast<SkinSliderObject const*>(mRecord);
    COLORREF const face = GetSysColor(COLOR_3DFACE);
    bool const rtl = RightToLeft();
    if (!backgroundDone) {
        FillRect(dc, &area, GetSysColorBrush(COLOR_3DFACE));
        if (slider) DrawFramedImage(skin, dc, area, slider->mBackground, face, true, rtl);
    }
    if (!slider) return;
    DrawFramedImage(skin, dc, channel, slider->mChannel, face, true, rtl);
    DrawFramedImageTransparent(skin, dc, thumb, slider->mThumb, SkinColourKey(skin), rtl);
}

void SkinTrackbar::DrawControl(HDC dc)
{
    HWND const window = Window();
    auto const* slider = dynamic_cast<SkinSliderObject const*>(mRecord);
    bool const transparent = slider && slider->mValues[0] != 0;
    RECT client{};
    GetClientRect(window, &client);
    RECT channel{}, thumb{};
    SendMessageW(window, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(window, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    if (!(GetWindowLongPtrW(window, GWL_STYLE) & TBS_VERT)) {
        if (transparent) PaintBackground(dc);
        DrawFlat(dc, client, channel, thumb, transparent);
        return;
    }
    // The channel rectangle of a vertical trackbar comes as if the control were horizontal
    // (the system's long-standing answer): its long side is turned to lie along the height.
    if (channel.right - channel.left > channel.bottom - channel.top)
        channel = RECT{channel.top, channel.left, channel.bottom, channel.right};
    SkinDibCanvas flat(client.bottom, client.right);
    if (!flat.Valid()) return;
    if (transparent) {
        // What lies under the control, fetched upright and turned flat like the rest.
        SkinDibCanvas under(client.right, client.bottom);
        if (under.Valid()) {
            PaintBackground(under.DC());
            SkinRotateFromDC(flat, under.DC(), 0, 0, 90);
        }
    }
    RECT const area{0, 0, client.bottom, client.right};
    DrawFlat(flat.DC(), area, Flatten(channel, client.bottom), Flatten(thumb, client.bottom), transparent);
    SkinRotateBlt(dc, 0, 0, flat, 270);
}
