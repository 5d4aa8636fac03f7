#include "controls/skintreeview.h"

#include "skinrecords.h"

#include <commctrl.h>

SkinTreeView::SkinTreeView(SkinLiveWindow* owner) : SkinBorderedControl(owner, 29) {}

bool SkinTreeView::Attach(HWND window)
{
    if (!SkinBorderedControl::Attach(window)) return false;
    if (mRecord) PostMessageW(window, kSkinSetUp, 0, 0);
    return true;
}

SkinObject* SkinTreeView::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinBorderedControl::SetSkinObject(record);
    if (Window() && mRecord) PostMessageW(Window(), kSkinSetUp, 0, 0);
    return previous;
}

void SkinTreeView::SetColours()
{
    if (!mRecord) return;
    ApplyOwnColours({{TVM_GETTEXTCOLOR, TVM_SETTEXTCOLOR, static_cast<COLORREF>(mRecord->mColor2)},
                     {TVM_GETBKCOLOR, TVM_SETBKCOLOR, static_cast<COLORREF>(mRecord->mColor1)},
                     {TVM_GETLINECOLOR, TVM_SETLINECOLOR, static_cast<COLORREF>(mRecord->mValue)}});
}

LRESULT SkinTreeView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kSkinSetUp) {
        SetColours();
        return 1;
    }
    if (!BarsAttached() || !ResyncClass()) return SkinBorderedControl::WindowProc(message, wParam, lParam);
    // The control keeps its scroll state in the skinned bars themselves: nothing to copy.
    if (CallsReachBars()) return message == kSkinResyncBars ? 0 : SkinBorderedControl::WindowProc(message, wParam, lParam);
    bool resync = false;
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL: {
        LRESULT const result = SkinBorderedControl::WindowProc(message, wParam, lParam);
        if (Window()) CopyScrollInfo(message == WM_HSCROLL ? SB_HORZ : SB_VERT);
        return result;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
        resync = KeyMovesContent(wParam);
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case TVM_DELETEITEM:
    case TVM_EXPAND:
    case TVM_SETINDENT:
    case TVM_SETIMAGELIST:
    case TVM_SELECTITEM:
    case TVM_SORTCHILDREN:
    case TVM_ENSUREVISIBLE:
    case TVM_SETINSERTMARK:
    case TVM_SETITEMHEIGHT:
    case TVM_INSERTITEMW:
    case TVM_SETITEMW:
        resync = true;
        break;
    default:
        break;
    }
    LRESULT const result = SkinBorderedControl::WindowProc(message, wParam, lParam);
    if (resync && Window()) PostMessageW(Window(), kSkinResyncBars, 0, 0);
    return result;
}
