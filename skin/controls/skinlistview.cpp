#include "controls/skinlistview.h"

#include "hooks/realuser32.h"
#include "scrollbars/ncscrollbar.h"
#include "skinrecords.h"

#include <commctrl.h>

SkinListView::SkinListView(SkinLiveWindow* owner) : SkinBorderedControl(owner, 28) {}

bool SkinReadOwnScrollInfo(HWND window, int bar, bool callsReachBars, SCROLLINFO& info)
{
    info = SCROLLINFO{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    return (callsReachBars ? SkinNcGetScrollInfo(window, bar, &info) : skinreal::GetScrollInfo(window, bar, &info)) != FALSE;
}

bool SkinListView::Attach(HWND window)
{
    if (!window) return false;
    if ((GetWindowLongPtrW(window, GWL_STYLE) & LVS_OWNERDRAWFIXED) == LVS_OWNERDRAWFIXED) return false;
    if (!SkinBorderedControl::Attach(window)) return false;
    if (mRecord) SendMessageW(window, kSkinSetUp, 0, 0);
    return true;
}

SkinObject* SkinListView::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinBorderedControl::SetSkinObject(record);
    if (Window() && mRecord) SendMessageW(Window(), kSkinSetUp, 0, 0);
    return previous;
}

void SkinListView::SetColours()
{
    if (!mRecord) return;
    auto const back = static_cast<COLORREF>(mRecord->mColor1);
    ApplyOwnColours({{LVM_GETBKCOLOR, LVM_SETBKCOLOR, back},
                     {LVM_GETTEXTBKCOLOR, LVM_SETTEXTBKCOLOR, back},
                     {LVM_GETTEXTCOLOR, LVM_SETTEXTCOLOR, static_cast<COLORREF>(mRecord->mColor2)}});
}

LRESULT SkinListView::OnEraseBackground(HDC dc)
{
    return Default(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
}

int SkinListView::VerticalUnit() const
{
    HWND const window = Window();
    DWORD const view = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) & LVS_TYPEMASK;
    if (view == LVS_ICON || view == LVS_SMALLICON) return 1;
    // LVM_SCROLL moves report views by whole items of the control's real height.
    RECT item{};
    item.left = LVIR_BOUNDS;
    if (SendMessageW(window, LVM_GETITEMCOUNT, 0, 0) <= 0 ||
        !SendMessageW(window, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)) || item.bottom <= item.top)
        return 1;
    return item.bottom - item.top;
}

int SkinListView::ThumbPosition(int bar, WPARAM wParam) const
{
    int const message = HIWORD(wParam);
    if (!BarsAttached()) return message;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    if (!SkinNcGetScrollInfo(Window(), bar, &info)) return message;
    // The message carries 16 bits of the position; the bar being dragged knows all of them.
    return (info.nTrackPos & 0xFFFF) == message ? info.nTrackPos : message;
}

LRESULT SkinListView::OnScroll(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Window();
    int const bar = message == WM_HSCROLL ? SB_HORZ : SB_VERT;
    bool const reach = CallsReachBars();
    SCROLLINFO own;
    SkinReadOwnScrollInfo(window, bar, reach, own);
    LRESULT result = 0;
    if (LOWORD(wParam) == SB_THUMBTRACK) {
        int const moved = ThumbPosition(bar, wParam) - own.nPos;
        if (bar == SB_HORZ)
            Default(LVM_SCROLL, static_cast<WPARAM>(moved), 0);
        else
            Default(LVM_SCROLL, 0, static_cast<LPARAM>(moved * VerticalUnit()));
    } else {
        result = SkinBorderedControl::WindowProc(message, wParam, lParam);
    }
    if (Window() && !reach) CopyScrollInfo(bar);
    return result;
}

LRESULT SkinListView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kSkinSetUp) {
        SetColours();
        return 1;
    }
    if (!BarsAttached() || !ResyncClass()) return SkinBorderedControl::WindowProc(message, wParam, lParam);
    // The control keeps its scroll state in the skinned bars themselves: nothing to copy.
    if (message == kSkinResyncBars && CallsReachBars()) return 0;
    bool resync = false;
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
        return OnScroll(message, wParam, lParam);
    case WM_MOUSEWHEEL: {
        LRESULT const result = SkinBorderedControl::WindowProc(message, wParam, lParam);
        bool const list = (GetWindowLongPtrW(Window(), GWL_STYLE) & LVS_TYPEMASK) == LVS_LIST;
        if (Window() && !CallsReachBars()) CopyScrollInfo(list ? SB_HORZ : SB_VERT);
        return result;
    }
    case WM_NOTIFY:
        resync = lParam && reinterpret_cast<NMHDR const*>(lParam)->code == static_cast<UINT>(NM_RELEASEDCAPTURE);
        break;
    case WM_STYLECHANGED: {
        auto const* change = reinterpret_cast<STYLESTRUCT const*>(lParam);
        resync = wParam == static_cast<WPARAM>(GWL_STYLE) && change->styleOld != change->styleNew;
        break;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
        resync = KeyMovesContent(wParam);
        break;
    case WM_LBUTTONDBLCLK:
    case LVM_DELETEITEM:
    case LVM_DELETEALLITEMS:
    case LVM_SETITEMPOSITION:
    case LVM_ENSUREVISIBLE:
    case LVM_DELETECOLUMN:
    case LVM_SETCOLUMNWIDTH:
    case LVM_SETICONSPACING:
    case LVM_SETCOLUMNORDERARRAY:
    case LVM_SETITEMW:
    case LVM_INSERTITEMW:
    case LVM_FINDITEMW:
    case LVM_SETCOLUMNW:
    case LVM_INSERTCOLUMNW:
        resync = true;
        break;
    default:
        break;
    }
    LRESULT const result = SkinBorderedControl::WindowProc(message, wParam, lParam);
    if (resync && Window()) PostMessageW(Window(), kSkinResyncBars, 0, 0);
    return result;
}
