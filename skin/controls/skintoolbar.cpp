#include "controls/skintoolbar.h"

#include "core/skinslots.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "win/skinrotate.h"
#include "win/skinwindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cwchar>
#include <utility>
#include <vector>

namespace {

// The longest answer taken from a parent that points at its own text.
constexpr std::size_t kTipTextLimit = 1024;

SkinToolBarObject const* ToolBarRecord(SkinObject const* record)
{
    return record && (record->TypeId() == 23 || record->TypeId() == 24) ? static_cast<SkinToolBarObject const*>(record) : nullptr;
}

bool IsDropDown(BYTE style)
{
    return (style & (BTNS_DROPDOWN | BTNS_WHOLEDROPDOWN)) != 0;
}

}  // namespace

SkinToolbar::SkinToolbar(SkinLiveWindow* owner) : SkinControl(owner, 23) {}

SkinToolbar::~SkinToolbar()
{
    SkinForgetTip(this);
}

bool SkinToolbar::Attach(HWND window)
{
    if (!SkinControl::Attach(window)) return false;
    mHot = -1;
    SetOwnTipsActive(false);
    return true;
}

void SkinToolbar::Detach()
{
    if (Window() && !IsDestroyed()) SetOwnTipsActive(true);
    SkinForgetTip(this);
    mHot = -1;
    SkinControl::Detach();
}

void SkinToolbar::OnNcDestroy()
{
    // A delay still running would ask this object for its text after its end.
    SkinForgetTip(this);
    SkinControl::OnNcDestroy();
}

void SkinToolbar::SetOwnTipsActive(bool active)
{
    auto const tips = reinterpret_cast<HWND>(CallSaved(TB_GETTOOLTIPS, 0, 0));
    if (tips && IsWindow(tips)) SendMessageW(tips, TTM_ACTIVATE, active ? TRUE : FALSE, 0);
}

void SkinToolbar::SetTipText(std::wstring text)
{
    mTipText = std::move(text);
    if (!mTipText.empty() && Window() && !IsDestroyed()) SetOwnTipsActive(false);
}

std::uint32_t SkinToolbar::DockSide() const
{
    HWND const parent = Window() ? GetParent(Window()) : nullptr;
    wchar_t name[64] = {};
    if (!parent || !GetClassNameW(parent, name, 64) || wcsncmp(name, L"AfxControlBar42", 15) != 0) return 1;
    auto const style = static_cast<std::uint32_t>(GetWindowLongPtrW(parent, GWL_STYLE));
    for (std::uint32_t bit : {0x1000u, 0x4000u, 0x2000u, 0x8000u})
        if (style & bit) return bit;
    return 1;
}

void SkinToolbar::OnMouseLeave()
{
    SkinControl::OnMouseLeave();
    mHot = -1;
}

std::wstring SkinToolbar::ButtonText(int command)
{
    // TB_GETBUTTONTEXTW takes no buffer size: the length first.
    LRESULT const length = CallSaved(TB_GETBUTTONTEXTW, static_cast<WPARAM>(command), 0);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    LRESULT const got = CallSaved(TB_GETBUTTONTEXTW, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(got > 0 && got <= length ? static_cast<std::size_t>(got) : 0);
    return text;
}

std::wstring SkinToolbar::GetTipText(POINT screen)
{
    HWND const window = Window();
    if (!window || IsDestroyed()) return {};
    POINT pt = screen;
    ScreenToClient(window, &pt);
    auto const index = static_cast<int>(CallSaved(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
    if (index < 0) return {};
    TBBUTTON button{};
    if (!CallSaved(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) return {};
    if (button.fsStyle & BTNS_SEP) return {};
    int const command = button.idCommand;

    // The parent answers in the interface language, as it does for the native toolbar's tips.
    std::wstring text;
    if (HWND const parent = GetParent(window)) {
        NMTTDISPINFOW info{};
        info.hdr.hwndFrom = SkinTipWindow();
        info.hdr.idFrom = static_cast<UINT_PTR>(command);
        info.hdr.code = TTN_GETDISPINFOW;
        info.lpszText = info.szText;
        SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(command), reinterpret_cast<LPARAM>(&info));
        info.szText[79] = L'\0';
        if (info.hinst && info.lpszText && IS_INTRESOURCE(info.lpszText)) {
            wchar_t buffer[kTipTextLimit];
            int const n = LoadStringW(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)), buffer, kTipTextLimit);
            if (n > 0) text.assign(buffer, static_cast<std::size_t>(n));
        } else if (info.lpszText && info.lpszText != info.szText && !IS_INTRESOURCE(info.lpszText)) {
            text.assign(info.lpszText, wcsnlen(info.lpszText, kTipTextLimit));
        } else {
            text = info.szText;
        }
    }
    if (text.empty()) text = SkinSharedTooltip().Renderer().loadStringPart(static_cast<UINT>(command), 1);
    return text;
}

LRESULT SkinToolbar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Window();
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC const dc = BeginPaint(window, &ps);
        if (!dc) return 0;
        RECT client;
        GetClientRect(window, &client);
        if (client.right > 0 && client.bottom > 0) {
            SkinMemDC memory(dc, client.right, client.bottom);
            // The native procedure brings its layout and states up to date, painting only into
            // the memory picture that the skin then covers.
            CallSaved(WM_PAINT, reinterpret_cast<WPARAM>(memory.Get()), 0);
            DrawControl(memory.Get());
            BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
        }
        EndPaint(window, &ps);
        return 0;
    }
    case WM_NCPAINT: {
        HDC const dc = GetWindowDC(window);
        if (!dc) return 0;
        RECT wr, client;
        GetWindowRect(window, &wr);
        GetClientRect(window, &client);
        MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
        OffsetRect(&client, -wr.left, -wr.top);
        ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
        RECT const whole{0, 0, wr.right - wr.left, wr.bottom - wr.top};
        DrawBackground(dc, whole);
        ReleaseDC(window, dc);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        SkinControl::WindowProc(message, wParam, lParam);
        if (!Window() || IsDestroyed()) return 0;
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        if (CallSaved(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)) >= 0)
            RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        return 0;
    }
    case WM_LBUTTONUP:
        SkinControl::WindowProc(message, wParam, lParam);
        return 0;
    case WM_MOUSEMOVE: {
        SkinControl::WindowProc(message, wParam, lParam);
        if (!Window() || IsDestroyed()) return 0;
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        auto const index = static_cast<int>(CallSaved(TB_HITTEST, 0, reinterpret_cast<LPARAM>(&pt)));
        TBBUTTON button{};
        bool const onButton = index >= 0 &&
                              CallSaved(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button)) &&
                              !(button.fsStyle & BTNS_SEP);
        if (!onButton) {
            // Over a gap: coming back to the same button shows its tip again.
            mHot = -1;
            HideTip();
        } else if (index != mHot) {
            mHot = index;
            SkinTooltipWindow& tip = SkinSharedTooltip();
            if (SkinTipWindow() == tip.Hwnd() && tip.Hwnd()) {
                tip.SetTipSource(this, this);
                tip.SetOwner(this);
                tip.SetSkinObject(const_cast<SkinObject*>(GetTooltipObject()));
                tip.Show(L"TB", nullptr);
            }
        }
        return 0;
    }
    default:
        return SkinControl::WindowProc(message, wParam, lParam);
    }
}

void SkinToolbar::DrawBackground(HDC dc, RECT const& rect)
{
    SkinToolBarObject const* record = ToolBarRecord(mRecord);
    if (!record) {
        SkinFillSolidRect(dc, rect, GetSysColor(COLOR_3DFACE));
        return;
    }
    auto const fill = static_cast<COLORREF>(record->mColor1);
    std::uint32_t const side = DockSide();
    if (side != 0x1000 && side != 0x4000) {
        DrawFramedImage(Skin(), dc, rect, record->mBackground, fill, true, RightToLeft());
        return;
    }
    // Docked at a side: the background is designed for a horizontal bar, so it is drawn lying
    // down (width and height swapped) and turned upright onto the target.
    int const width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    SkinDibCanvas lying(height, width);
    if (!lying.Valid()) {
        SkinFillSolidRect(dc, rect, fill);
        return;
    }
    DrawFramedImage(Skin(), lying.DC(), RECT{0, 0, height, width}, record->mBackground, fill, true, RightToLeft());
    SkinRotateBlt(dc, rect.left, rect.top, lying, 270);
}

void SkinToolbar::DrawControl(HDC dc)
{
    HWND const window = Window();
    RECT client;
    GetClientRect(window, &client);
    DrawBackground(dc, client);
    auto const count = static_cast<int>(CallSaved(TB_BUTTONCOUNT, 0, 0));
    bool anyText = false;
    for (int i = 0; i < count && !anyText; ++i) {
        TBBUTTON button{};
        if (!CallSaved(TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&button))) continue;
        if (!(button.fsStyle & BTNS_SEP) && CallSaved(TB_GETBUTTONTEXTW, static_cast<WPARAM>(button.idCommand), 0) > 0)
            anyText = true;
    }
    for (int i = 0; i < count; ++i) DrawButton(dc, i, false, anyText);
    auto const hot = static_cast<int>(CallSaved(TB_GETHOTITEM, 0, 0));
    if (hot >= 0 && hot < count) DrawButton(dc, hot, true, anyText);
}

void SkinToolbar::DrawButton(HDC dc, int index, bool hot, bool anyText)
{
    TBBUTTON button{};
    if (!CallSaved(TB_GETBUTTON, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&button))) return;
    // Separators show the background only.
    if ((button.fsStyle & BTNS_SEP) || (button.fsState & TBSTATE_HIDDEN)) return;
    RECT r{};
    if (!CallSaved(TB_GETRECT, static_cast<WPARAM>(button.idCommand), reinterpret_cast<LPARAM>(&r))) return;

    bool const enabled = (button.fsState & TBSTATE_ENABLED) && !(button.fsState & TBSTATE_INDETERMINATE);
    bool const down = (button.fsState & (TBSTATE_CHECKED | TBSTATE_PRESSED)) != 0;
    if (SkinToolBarObject const* record = ToolBarRecord(mRecord)) {
        SkinFramedImageRef const& ref = down ? record->mImages[2] : enabled ? record->mImages[hot ? 1 : 0] : record->mImages[3];
        if (!ref.image.IsEmpty()) {
            DrawFramedImageTransparent(Skin(), dc, r, ref, ColorKey(), RightToLeft());
        } else if (down || (hot && enabled)) {
            // A skin without button images still shows which button is hot or down.
            RECT edge = r;
            DrawEdge(dc, &edge, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        }
    }

    RECT content = r;
    bool const dropDown = IsDropDown(button.fsStyle);
    if (dropDown) content.right -= 6;
    DrawButtonContent(dc, button, content, hot, enabled, anyText);
    if (dropDown) {
        // Drawn last, so that an image wider than the narrowed content cannot cover it.
        int const mid = (r.top + r.bottom) / 2;
        skingdi::Pen pen(CreatePen(PS_SOLID, 1, RGB(0, 0, 0)));
        skingdi::Select selected(dc, pen.Get());
        MoveToEx(dc, r.right - 9, mid - 2, nullptr);
        LineTo(dc, r.right - 3, mid - 2);
        MoveToEx(dc, r.right - 8, mid - 1, nullptr);
        LineTo(dc, r.right - 4, mid - 1);
        MoveToEx(dc, r.right - 7, mid, nullptr);
        LineTo(dc, r.right - 5, mid);
    }
}

void SkinToolbar::DrawButtonContent(HDC dc, TBBUTTON const& button, RECT const& content, bool hot, bool enabled, bool anyText)
{
    HWND const window = Window();
    HIMAGELIST list = nullptr;
    if (hot) list = reinterpret_cast<HIMAGELIST>(CallSaved(TB_GETHOTIMAGELIST, 0, 0));
    if (!list) list = reinterpret_cast<HIMAGELIST>(CallSaved(TB_GETIMAGELIST, 0, 0));
    auto const disabledList = reinterpret_cast<HIMAGELIST>(CallSaved(TB_GETDISABLEDIMAGELIST, 0, 0));
    int cx = 0, cy = 0;
    if (list) ImageList_GetIconSize(list, &cx, &cy);

    RECT imageArea = content;
    if (anyText) {
        std::wstring const text = ButtonText(button.idCommand);
        bool const listStyle = (GetWindowLongPtrW(window, GWL_STYLE) & TBSTYLE_LIST) != 0;
        RECT textRect = content;
        UINT format;
        if (listStyle) {
            imageArea.left = content.left + 2;
            imageArea.right = imageArea.left + cx;
            textRect.left = imageArea.right + 2;
            format = DT_SINGLELINE | DT_VCENTER;
        } else {
            imageArea.top = content.top + 2;
            imageArea.bottom = imageArea.top + cy;
            textRect.top = imageArea.bottom + 2;
            textRect.bottom = content.bottom - 2;
            format = DT_CENTER | DT_VCENTER | DT_WORDBREAK;
        }
        if (!text.empty()) {
            skingdi::Select font(dc, WindowFont());
            int const mode = SetBkMode(dc, TRANSPARENT);
            // The record has one text colour, for every state; without a record, the system's.
            SkinToolBarObject const* record = ToolBarRecord(mRecord);
            COLORREF const ink = record ? static_cast<COLORREF>(record->mColor2) : GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
            COLORREF const colour = SetTextColor(dc, ink);
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect, format | DT_NOPREFIX);
            SetTextColor(dc, colour);
            SetBkMode(dc, mode);
        }
    }
    if (!list || button.iBitmap < 0) return;
    int const x = imageArea.left + ((imageArea.right - imageArea.left) - cx) / 2;
    int const y = imageArea.top + ((imageArea.bottom - imageArea.top) - cy) / 2;
    if (enabled) {
        ImageList_Draw(list, button.iBitmap, dc, x, y, ILD_TRANSPARENT);
    } else if (disabledList) {
        ImageList_Draw(disabledList, button.iBitmap, dc, x, y, ILD_TRANSPARENT);
    } else if (HICON icon = ImageList_GetIcon(list, button.iBitmap, ILD_NORMAL)) {
        DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, cx, cy, DST_ICON | DSS_DISABLED);
        DestroyIcon(icon);
    }
}
