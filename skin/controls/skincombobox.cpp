#include "controls/skincombobox.h"

#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skinwindow.h"

#include <vector>

SkinComboBox::SkinComboBox(SkinLiveWindow* owner) : SkinControl(owner, 6) {}

SkinComboBoxObject const* SkinComboBox::Record() const
{
    return dynamic_cast<SkinComboBoxObject const*>(mRecord);
}

bool SkinComboBox::Attach(HWND window)
{
    if (!window) return false;
    LONG_PTR const style = GetWindowLongPtrW(window, GWL_STYLE);
    if ((style & CBS_OWNERDRAWVARIABLE) || (style & 3) == CBS_SIMPLE) return false;
    mOwnerDraw = (style & CBS_OWNERDRAWFIXED) != 0;
    return SkinControl::Attach(window);
}

void SkinComboBox::Rebuild(SkinObject const* record)
{
    auto const* combo = dynamic_cast<SkinComboBoxObject const*>(record);
    if (combo) {
        mBrush.Reset(CreateSolidBrush(static_cast<COLORREF>(combo->mColor1)));
        mDisabledBrush.Reset(CreateSolidBrush(static_cast<COLORREF>(combo->mBtnFace)));
    } else {
        mBrush.Reset();
        mDisabledBrush.Reset();
    }
}

SkinObject* SkinComboBox::SetSkinObject(SkinObject* record)
{
    Rebuild(record);
    SkinObject* const previous = SkinControl::SetSkinObject(record);
    if (mRecord != record) Rebuild(mRecord);
    return previous;
}

SkinComboLayout SkinComboBox::Layout() const
{
    RECT client{};
    if (Window()) GetClientRect(Window(), &client);
    SkinComboBoxObject const* record = Record();
    SkinRect const margins = record ? record->mBackground.margins : SkinRect{};
    return SkinLayoutCombo(SkinRect{client.left, client.top, client.right, client.bottom}, margins,
                           GetSystemMetrics(SM_CXVSCROLL));
}

int SkinComboBox::ButtonImage() const
{
    SkinComboBoxObject const* record = Record();
    if (!record || !Window()) return 0;
    auto empty = [&](int i) { return record->mImages[static_cast<std::size_t>(i)].image.IsEmpty(); };
    if (!IsWindowEnabled(Window())) return empty(3) ? 0 : 3;
    if (mHot == 1) return empty(2) ? 0 : 2;
    if (mHot == 2) return empty(1) ? 0 : 1;
    return 0;
}

void SkinComboBox::DrawFrameAndButton(HDC dc, RECT const& client)
{
    SkinComboBoxObject const* record = Record();
    bool const rtl = SkinIsRightToLeft(Window());
    SkinDataManager const* skin = record->Owner();
    DrawFramedImage(skin, dc, client, record->mBackground, GetSysColor(COLOR_WINDOW), true, rtl);
    RECT const button = SkinToRect(Layout().button);
    DrawFramedImageTransparent(skin, dc, button, record->mImages[static_cast<std::size_t>(ButtonImage())], 0xFF00FF, rtl);
}

void SkinComboBox::DrawControl(HDC dc)
{
    HWND const window = Window();
    RECT client;
    GetClientRect(window, &client);
    SkinComboBoxObject const* record = Record();
    if (!record) {
        PaintBackground(dc);
        return;
    }
    bool const enabled = IsWindowEnabled(window) != 0;
    SkinComboLayout const layout = Layout();
    SkinDataManager const* skin = record->Owner();
    DrawFramedImage(skin, dc, client, record->mBackground, GetSysColor(COLOR_WINDOW), true, SkinIsRightToLeft(window));
    RECT field = SkinToRect(layout.field);
    FillRect(dc, &field, enabled ? mBrush.Get() : mDisabledBrush.Get());
    RECT text = SkinToRect(layout.text);
    bool const focus = GetFocus() == window;
    if (focus)
        SkinFillSolidRect(dc, text, static_cast<COLORREF>(record->mHighlight));
    else if (!enabled)
        SkinFillSolidRect(dc, text, static_cast<COLORREF>(record->mBtnFace));

    auto const selected = SendMessageW(window, CB_GETCURSEL, 0, 0);
    if (selected != CB_ERR) {
        auto const length = SendMessageW(window, CB_GETLBTEXTLEN, static_cast<WPARAM>(selected), 0);
        if (length != CB_ERR && length > 0) {
            std::vector<wchar_t> item(static_cast<std::size_t>(length) + 1, L'\0');
            auto const got = SendMessageW(window, CB_GETLBTEXT, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(item.data()));
            if (got != CB_ERR && got > 0) {
                COLORREF colour = static_cast<COLORREF>(record->mColor2);
                if (focus) colour = static_cast<COLORREF>(record->mHighlightText);
                if (!enabled) colour = static_cast<COLORREF>(record->mGrayText);
                skingdi::Select font(dc, WindowFont());
                int const oldMode = SetBkMode(dc, TRANSPARENT);
                COLORREF const oldColour = SetTextColor(dc, colour);
                DrawTextW(dc, item.data(), static_cast<int>(got), &text, DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
                SetTextColor(dc, oldColour);
                SetBkMode(dc, oldMode);
            }
        }
    }
    RECT const button = SkinToRect(layout.button);
    DrawFramedImageTransparent(skin, dc, button, record->mImages[static_cast<std::size_t>(ButtonImage())], 0xFF00FF,
                               SkinIsRightToLeft(window));
}

void SkinComboBox::OnPaint()
{
    if (!mOwnerDraw || !Record()) {
        SkinControl::OnPaint();
        return;
    }
    // The items stay the control's own: its picture goes inside the skin's frame and button.
    HWND const window = Window();
    PAINTSTRUCT ps;
    HDC const dc = BeginPaint(window, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(window, &client);
    if (client.right > 0 && client.bottom > 0) {
        SkinMemDC native(dc, client.right, client.bottom);
        SkinMemDC mem(dc, client.right, client.bottom);
        if (native.Get() && mem.Get()) {
            FillRect(native.Get(), &client, GetSysColorBrush(COLOR_WINDOW));
            Default(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(native.Get()), PRF_CLIENT);
            DrawFrameAndButton(mem.Get(), client);
            int const inner = client.right - 4 - GetSystemMetrics(SM_CXVSCROLL);
            if (inner > 0 && client.bottom > 4) BitBlt(mem.Get(), 2, 2, inner, client.bottom - 4, native.Get(), 2, 2, SRCCOPY);
            BitBlt(dc, 0, 0, client.right, client.bottom, mem.Get(), 0, 0, SRCCOPY);
        }
    }
    EndPaint(window, &ps);
}

void SkinComboBox::Repaint()
{
    if (!Window() || !IsWindow(Window())) return;
    InvalidateRect(Window(), nullptr, TRUE);
    UpdateWindow(Window());
}

void SkinComboBox::OnMouseLeave()
{
    mHot = 0;
    SkinControl::OnMouseLeave();
    Repaint();
}

LRESULT SkinComboBox::OnControlColor(UINT message, HDC dc, HWND control)
{
    SkinComboBoxObject const* record = Record();
    if (!record) return ParentDefault(message, dc, control);
    bool const disabled = !IsWindowEnabled(Window());
    if (message == WM_CTLCOLOREDIT) {
        SetBkColor(dc, static_cast<COLORREF>(disabled ? record->mBtnFace : record->mColor1));
        SetTextColor(dc, static_cast<COLORREF>(disabled ? record->mGrayText : record->mColor2));
        return reinterpret_cast<LRESULT>(disabled ? mDisabledBrush.Get() : mBrush.Get());
    }
    if (message == WM_CTLCOLORSTATIC && mDisabledBrush) {
        SetBkColor(dc, static_cast<COLORREF>(record->mBtnFace));
        SetTextColor(dc, static_cast<COLORREF>(record->mGrayText));
        return reinterpret_cast<LRESULT>(mDisabledBrush.Get());
    }
    return ParentDefault(message, dc, control);
}

LRESULT SkinComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // From the combo box's own edit field.
        if (Record()) return OnControlColor(message, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        break;
    case WM_MOUSEMOVE: {
        LRESULT const result = SkinControl::WindowProc(message, wParam, lParam);
        POINT const pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        RECT const hot = SkinToRect(Layout().hot);
        // Hot until the pointer leaves the control or the button is released.
        if (mHot == 0 && PtInRect(&hot, pt)) {
            mHot = 1;
            Repaint();
        }
        return result;
    }
    case WM_LBUTTONDOWN: {
        LRESULT const result = SkinControl::WindowProc(message, wParam, lParam);
        mHot = 2;
        Repaint();
        return result;
    }
    case WM_LBUTTONUP: {
        LRESULT const result = SkinControl::WindowProc(message, wParam, lParam);
        mHot = 0;
        Repaint();
        return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_COMMAND:
    case CB_SELECTSTRING:
    case CB_SETCURSEL: {
        LRESULT const result = SkinControl::WindowProc(message, wParam, lParam);
        Repaint();
        return result;
    }
    default:
        break;
    }
    return SkinControl::WindowProc(message, wParam, lParam);
}
