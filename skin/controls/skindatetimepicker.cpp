#include "controls/skindatetimepicker.h"

#include "controls/skinstatic.h"
#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "win/skinwindow.h"

#include <commctrl.h>

namespace {

constexpr int kButtonWidth = 17;
constexpr int kPickerTextLimit = 100;

SkinTextStyle PlainStyle(COLORREF colour)
{
    SkinTextStyle style{};
    style.color[0] = GetRValue(colour);
    style.color[1] = GetGValue(colour);
    style.color[2] = GetBValue(colour);
    return style;
}

SkinFramedImageRef const* FirstImage(std::initializer_list<SkinFramedImageRef const*> images)
{
    for (SkinFramedImageRef const* image : images)
        if (!image->image.IsEmpty()) return image;
    return nullptr;
}

// Whether a button press at `target` is one for the open calendar (itself or a child of it,
// such as its year field).
bool InsideCalendar(HWND calendar, HWND target)
{
    return target == calendar || IsChild(calendar, target);
}

}  // namespace

SkinDateTimePicker::SkinDateTimePicker(SkinLiveWindow* owner) : SkinControl(owner, 31) {}

bool SkinDateTimePicker::Attach(HWND window)
{
    if (!SkinControl::Attach(window)) return false;
    LONG_PTR const style = GetWindowLongPtrW(window, GWL_STYLE);
    mRemovedAppCanParse = (style & DTS_APPCANPARSE) != 0;
    if (mRemovedAppCanParse) SetWindowLongPtrW(window, GWL_STYLE, style & ~DTS_APPCANPARSE);
    return true;
}

void SkinDateTimePicker::Detach()
{
    HWND const window = Window();
    if (mCalendar && IsWindow(mCalendar)) DestroyWindow(mCalendar);  // ends a running loop
    mCalendar = nullptr;
    if (window && mRemovedAppCanParse && !IsDestroyed() && IsWindow(window))
        SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | DTS_APPCANPARSE);
    mRemovedAppCanParse = false;
    SkinControl::Detach();
}

RECT SkinDateTimePicker::DropButton() const
{
    RECT client{};
    HWND const window = Window();
    if (!window || (GetWindowLongPtrW(window, GWL_STYLE) & DTS_UPDOWN)) return RECT{};
    GetClientRect(window, &client);
    client.left = client.right - kButtonWidth > 0 ? client.right - kButtonWidth : 0;
    return client;
}

void SkinDateTimePicker::DrawControl(HDC dc)
{
    HWND const window = Window();
    auto const* record = dynamic_cast<SkinDateTimeObject const*>(mRecord);
    if (!record) return;
    SkinDataManager const* skin = record->Owner();
    bool const rtl = SkinIsRightToLeft(window);
    bool const enabled = IsWindowEnabled(window) != FALSE;
    RECT client;
    GetClientRect(window, &client);
    if (enabled) {
        DrawFramedImage(skin, dc, client, record->mBackground, static_cast<COLORREF>(record->mColor1), true, rtl);
    } else {
        DrawSkinImage(skin, dc, client, record->mImage4, static_cast<COLORREF>(record->mFill), true, rtl);
    }
    SkinTextStyle const style = enabled ? SkinTextStyleFromRect(record->mRect1, PlainStyle(static_cast<COLORREF>(record->mColor2)))
                                        : SkinTextStyleFromRect(record->mRect2, PlainStyle(GetSysColor(COLOR_GRAYTEXT)));
    RECT const button = DropButton();
    RECT text = client;
    text.left += 2;
    if (!IsRectEmpty(&button)) text.right = button.left;
    wchar_t buffer[kPickerTextLimit + 1];
    int const length = GetWindowTextW(window, buffer, kPickerTextLimit + 1);
    if (length > 0) {
        skingdi::Select font(dc, WindowFont());
        SkinDrawStyledText(dc, text, style, buffer, length, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    if (IsRectEmpty(&button)) return;
    SkinFramedImageRef const* const normal = &record->mImages[0];
    SkinFramedImageRef const* const pressed = &record->mImages[1];
    SkinFramedImageRef const* const disabled = &record->mImages[2];
    SkinFramedImageRef const* image = nullptr;
    if (!enabled) image = FirstImage({disabled, normal, pressed});
    else if (mCalendar) image = FirstImage({pressed, normal});
    else image = FirstImage({normal, pressed});
    if (image) {
        DrawFramedImage(skin, dc, button, *image, GetSysColor(COLOR_3DFACE), true, rtl);
    } else {
        RECT r = button;
        UINT state = DFCS_SCROLLCOMBOBOX;
        if (!enabled) state |= DFCS_INACTIVE;
        if (mCalendar) state |= DFCS_PUSHED;
        DrawFrameControl(dc, &r, DFC_SCROLL, state);
    }
}

void SkinDateTimePicker::Notify(UINT code)
{
    HWND const window = Window();
    HWND const parent = GetParent(window);
    if (!parent) return;
    NMHDR header{};
    header.hwndFrom = window;
    header.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(window, GWLP_ID));
    header.code = code;
    SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

LRESULT SkinDateTimePicker::DropDown()
{
    HWND const window = Window();
    HWND const parent = GetParent(window);
    RECT picker;
    GetWindowRect(window, &picker);
    HWND const calendar = CreateWindowExW(0, MONTHCAL_CLASSW, L"MonthCal32", WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER,
                                          picker.left, picker.bottom, 0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!calendar) return 1;
    mCalendar = calendar;
    SYSTEMTIME date{};
    if (Default(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date)) != GDT_VALID) GetLocalTime(&date);  // GDT_NONE: today
    Notify(DTN_DROPDOWN);
    if (!IsWindow(window) || !IsWindow(calendar)) {
        if (IsWindow(calendar)) DestroyWindow(calendar);
        if (IsWindow(window)) mCalendar = nullptr;
        return 1;
    }
    SYSTEMTIME range[2]{};
    if (DWORD const limits = static_cast<DWORD>(Default(DTM_GETRANGE, 0, reinterpret_cast<LPARAM>(range))))
        SendMessageW(calendar, MCM_SETRANGE, limits, reinterpret_cast<LPARAM>(range));
    SendMessageW(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&date));
    RECT size{};
    SendMessageW(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&size));
    AdjustWindowRectEx(&size, WS_POPUP | WS_BORDER, FALSE, 0);
    RECT place{picker.left, picker.bottom, picker.left + (size.right - size.left), picker.bottom + (size.bottom - size.top)};
    SkinKeepRectInside(SkinMonitorAreaOfRect(picker, true), place);
    SetWindowPos(calendar, HWND_TOP, place.left, place.top, place.right - place.left, place.bottom - place.top, SWP_NOACTIVATE);
    InvalidateRect(window, nullptr, FALSE);

    bool picked = false;
    bool quit = false;
    WPARAM quitCode = 0;
    for (;;) {
        if (!IsWindow(window) || !IsWindow(calendar)) break;
        MSG msg;
        BOOL const got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            quit = true;
            quitCode = msg.wParam;
            break;
        }
        if (got == -1) break;
        if ((msg.message == WM_LBUTTONDOWN || msg.message == WM_NCLBUTTONDOWN) && !InsideCalendar(calendar, msg.hwnd)) break;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
        if (msg.message == WM_LBUTTONUP && msg.hwnd == calendar && IsWindow(calendar)) {
            MCHITTESTINFO hit{};
            hit.cbSize = MCHITTESTINFO_V1_SIZE;
            hit.pt = POINT{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
            SendMessageW(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if (hit.uHit == MCHT_CALENDARDATE) {
                picked = true;
                break;
            }
        }
    }

    SYSTEMTIME chosen{};
    if (picked && IsWindow(calendar)) picked = SendMessageW(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&chosen)) != 0;
    if (IsWindow(calendar)) DestroyWindow(calendar);
    if (IsWindow(window) && !IsDestroyed()) {
        mCalendar = nullptr;
        Notify(DTN_CLOSEUP);
        if (picked && IsWindow(window)) {
            SYSTEMTIME time{};
            if (Default(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)) != GDT_VALID) GetLocalTime(&time);
            time.wYear = chosen.wYear;
            time.wMonth = chosen.wMonth;
            time.wDayOfWeek = chosen.wDayOfWeek;
            time.wDay = chosen.wDay;
            Default(DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&time));
            // The native picker tells its parent of a date the user chose; DTM_SETSYSTEMTIME does not.
            HWND const parentNow = GetParent(window);
            if (parentNow) {
                NMDATETIMECHANGE change{};
                change.nmhdr.hwndFrom = window;
                change.nmhdr.idFrom = static_cast<UINT_PTR>(GetWindowLongPtrW(window, GWLP_ID));
                change.nmhdr.code = DTN_DATETIMECHANGE;
                change.dwFlags = GDT_VALID;
                Default(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&change.st));
                SendMessageW(parentNow, WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
            }
        }
        if (IsWindow(window)) InvalidateRect(window, nullptr, FALSE);
    }
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
    return 1;
}

LRESULT SkinDateTimePicker::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        if (!mRecord) return Default(message, wParam, lParam);
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        if (!mRecord) return Default(message, wParam, lParam);
        return 1;
    case WM_LBUTTONDOWN: {
        if (mCalendar) return 1;
        RECT const button = DropButton();
        POINT const point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (!mRecord || IsRectEmpty(&button) || !PtInRect(&button, point)) return SkinControl::WindowProc(message, wParam, lParam);
        HideTip();
        return DropDown();
    }
    case DTM_GETMONTHCAL:
        return reinterpret_cast<LRESULT>(mCalendar);
    case WM_NOTIFY: {
        LRESULT const result = Default(message, wParam, lParam);
        auto const* header = reinterpret_cast<NMHDR const*>(lParam);
        if (header && header->idFrom == 1000 && Window()) InvalidateRect(Window(), nullptr, FALSE);
        return result;
    }
    default:
        return SkinControl::WindowProc(message, wParam, lParam);
    }
}
