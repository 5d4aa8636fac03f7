#include "controls/skinmonthcalendar.h"

#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skincalendar.h"
#include "win/skindraw.h"
#include "win/skinwindow.h"

#include <commctrl.h>

SkinMonthCalendar::SkinMonthCalendar(SkinLiveWindow* owner) : SkinControl(owner, 35) {}

bool SkinMonthCalendar::Attach(HWND window)
{
    if (!SkinControl::Attach(window)) return false;
    SkinMonthCalendarTitleButtons(window, mPrevious, mNext);
    if (mRecord) PostMessageW(window, kSkinSetUp, 0, 0);
    return true;
}

SkinObject* SkinMonthCalendar::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinControl::SetSkinObject(record);
    if (Window() && mRecord) PostMessageW(Window(), kSkinSetUp, 0, 0);
    return previous;
}

void SkinMonthCalendar::ApplyColours()
{
    auto const* record = dynamic_cast<SkinMonthCalendarObject const*>(mRecord);
    if (!record) return;
    HWND const window = Window();
    auto set = [&](int which, SkinColor colour) { SendMessageW(window, MCM_SETCOLOR, which, static_cast<LPARAM>(colour)); };
    set(MCSC_BACKGROUND, record->mColor1);
    set(MCSC_MONTHBK, record->mColors[0]);
    set(MCSC_TEXT, record->mColor2);
    set(MCSC_TITLEBK, record->mColors[1]);
    set(MCSC_TITLETEXT, record->mColors[2]);
    set(MCSC_TRAILINGTEXT, record->mColors[3]);
}

int SkinMonthCalendar::ButtonAt(POINT point) const
{
    if (PtInRect(&mPrevious, point)) return 1;
    if (PtInRect(&mNext, point)) return 2;
    return 0;
}

void SkinMonthCalendar::SetPressed(int button)
{
    if (mPressed == button) return;
    mPressed = button;
    InvalidateRect(Window(), nullptr, FALSE);
}

void SkinMonthCalendar::DrawControl(HDC dc)
{
    HWND const window = Window();
    RECT client;
    GetClientRect(window, &client);
    auto const* record = dynamic_cast<SkinMonthCalendarObject const*>(mRecord);
    SkinDataManager const* skin = record ? record->Owner() : nullptr;
    bool const rtl = SkinIsRightToLeft(window);
    if (record) DrawFramedImage(skin, dc, client, record->mBackground, static_cast<COLORREF>(record->mColor1), true, rtl);
    else FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    Default(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    if (!record) return;
    COLORREF const key = SkinColourKey(skin);
    bool const disabled = !IsWindowEnabled(window);
    auto button = [&](RECT const& r, int which, int first) {
        if (IsRectEmpty(&r)) return;
        SkinFramedImageRef const& normal = record->mImages[first];
        SkinFramedImageRef const* image = &normal;
        if (disabled) {
            if (!record->mImages[first + 2].image.IsEmpty()) image = &record->mImages[first + 2];
        } else if (mPressed == which && !record->mImages[first + 1].image.IsEmpty()) {
            image = &record->mImages[first + 1];
        }
        if (!image->image.IsEmpty()) DrawFramedImageTransparent(skin, dc, r, *image, key, rtl);
    };
    button(mPrevious, 1, 0);
    button(mNext, 2, 3);
}

LRESULT SkinMonthCalendar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Window();
    switch (message) {
    case kSkinSetUp:
        ApplyColours();
        return 1;
    case WM_SIZE: {
        LRESULT const result = Default(message, wParam, lParam);
        SkinMonthCalendarTitleButtons(window, mPrevious, mNext);
        return result;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
        POINT const point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        int const button = ButtonAt(point);
        if (!button) {
            SetPressed(0);
            return SkinControl::WindowProc(message, wParam, lParam);
        }
        SetPressed(message == WM_LBUTTONDOWN ? button : 0);
        LRESULT const result = Hidden(message, wParam, lParam);
        if (IsWindow(window)) {
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
        }
        return result;
    }
    case WM_MOUSEMOVE:
        if (wParam & MK_LBUTTON) {
            POINT const point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            LRESULT const result = Hidden(message, wParam, lParam);
            SetPressed(ButtonAt(point));
            return result;
        }
        return SkinControl::WindowProc(message, wParam, lParam);
    default:
        return SkinControl::WindowProc(message, wParam, lParam);
    }
}
