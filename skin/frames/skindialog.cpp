#include "frames/skindialog.h"

#include <windowsx.h>

SkinDialog::SkinDialog() = default;

SkinDialog::~SkinDialog() = default;

SkinObject* SkinDialog::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinBorderedWindow::SetSkinObject(record);
    HWND const window = Window();
    if (!Alive()) return previous;
    if (IsFramedStyle(Style())) KeepClient(ClientSize());
    ClearLayoutState();
    ForgetRegionSize();
    InvalidateRect(nullptr, nullptr, TRUE);
    if (Alive())
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_ALLCHILDREN | RDW_ERASENOW | RDW_FRAME);
    return previous;
}

bool SkinDialog::Attach(HWND window)
{
    if (!window) return false;
    // The client size is the system's before the skin's borders take over.
    RECT client;
    GetClientRect(window, &client);
    // Before the first paint of the skin: a dialog without a whole caption shows no title.
    SetCaptionStyle((static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)) & WS_CAPTION) == WS_CAPTION);
    if (!SkinBorderedWindow::Attach(window)) return false;
    DWORD const style = Style();
    SaveStyle(style);
    ForgetRelease();
    SetCaptionStyle((style & WS_CAPTION) == WS_CAPTION);
    if (!Alive()) return true;
    if (IsFramedStyle(style)) KeepClient(SIZE{client.right, client.bottom});
    if (Alive())
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

void SkinDialog::Detach()
{
    HWND const window = Window();
    bool const keep = Alive() && IsFramedStyle(Style()) && !Sizing();
    SIZE const client = ClientSize();
    SkinBorderedWindow::Detach();
    if (keep) RestoreSystemClient(window, client);
}

LRESULT SkinDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Window()) return SkinBorderedWindow::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_CTLCOLORSTATIC:
    case kSkinChildDestroyed:
    case kSkinToolkitNotify:
    case WM_NCDESTROY:
        return SkinBorderedWindow::WindowProc(message, wParam, lParam);
    case WM_SKIN_PAINTBKGND:
        return PaintChildBackground(wParam, lParam);
    case WM_SKIN_GETSTYLE:
        return static_cast<LRESULT>(SavedStyle());
    case WM_ERASEBKGND:
        if (EraseBackground(reinterpret_cast<HDC>(wParam))) return 1;
        return Default(message, wParam, lParam);
    default:
        return IsFramedStyle(Style()) ? FramedProc(message, wParam, lParam) : PlainProc(message, wParam, lParam);
    }
}

LRESULT SkinDialog::PlainProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORDLG:
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    case WM_SETTEXT: {
        // The system's own border stays: it repaints it.
        LRESULT const result = DefaultWithStyle(message, wParam, lParam, WS_POPUP);
        if (Alive()) SendMessageW(Window(), WM_NCPAINT, 1, 0);
        return result;
    }
    default:
        return Default(message, wParam, lParam);
    }
}

LRESULT SkinDialog::DefaultThenPaint(UINT message, WPARAM wParam, LPARAM lParam, DWORD substitute)
{
    LRESULT const result = DefaultWithStyle(message, wParam, lParam, substitute);
    if (Alive()) NcPaint(1);
    return result;
}

LRESULT SkinDialog::FramedProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_NCCALCSIZE: {
        auto* const r = reinterpret_cast<RECT*>(lParam);
        if (!r) return 0;
        SkinRect design[9];
        DesignRects(design);
        SkinRect const c = SkinShrinkToClient(SkinRect{r->left, r->top, r->right, r->bottom}, design, RightToLeft(), 0);
        *r = RECT{c.left, c.top, c.right, c.bottom};
        return 0;
    }
    case WM_NCHITTEST: {
        POINT const pt = WindowPoint(lParam);
        RECT wr;
        GetWindowRect(Window(), &wr);
        LayoutForSize(wr.right - wr.left, wr.bottom - wr.top);
        SkinRect parts[9];
        for (int i = 0; i < 9; ++i) parts[i] = SkinRect{PartRect(i).left, PartRect(i).top, PartRect(i).right, PartRect(i).bottom};
        SkinHitState const s{Sizing(), IsZoomed(Window()) != 0};
        return static_cast<LRESULT>(SkinDialogHitTest(parts, HitTestParts(pt), s, SkinPoint32{pt.x, pt.y}));
    }
    case WM_NCPAINT:
        NcPaint(wParam);
        return 0;
    case WM_NCACTIVATE:
        SetCaptionActive(wParam != 0);
        return DefaultThenPaint(message, wParam, lParam, WS_POPUP);
    case WM_SETTEXT:
        return DefaultThenPaint(message, wParam, lParam, WS_POPUP);
    case WM_ENABLE:
    case WM_SETICON:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
        return DefaultThenPaint(message, wParam, lParam, Style() & ~static_cast<DWORD>(WS_SYSMENU));
    case WM_SETCURSOR:
        return DefaultWithoutSysMenu(message, wParam, lParam);
    case WM_NCMOUSEMOVE:
        DefaultWithoutSysMenu(message, wParam, lParam);
        if (Alive() && CaptionActive()) DispatchPartMouse(WM_MOUSEMOVE, WindowPoint(lParam));
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
        if (DispatchPartMouse(message == WM_NCLBUTTONDOWN ? WM_LBUTTONDOWN : WM_LBUTTONUP, WindowPoint(lParam))) return 0;
        if (!Alive() || IsZoomed(Window())) return 0;
        DefaultWithoutSysMenu(message, wParam, lParam);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        if (DispatchPartMouse(WM_LBUTTONDBLCLK, WindowPoint(lParam)) || !Alive()) return 0;
        CaptionDoubleClick(wParam, lParam);
        return 0;
    case WM_NCRBUTTONDOWN:
        return 0;
    case WM_GETMINMAXINFO:
        MinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam), false);
        return 0;
    default:
        return SkinBorderedWindow::WindowProc(message, wParam, lParam);
    }
}

void SkinDialog::NcPaint(WPARAM update)
{
    if (!Alive()) return;
    if (WindowSizeChanged()) {
        RebuildForSize();
        if (!Alive()) return;
        SendMessageW(Window(), WM_NCPAINT, 1, 0);
        // The client shows the new background and its children paint over it, in the queue's
        // order. Painting them now would not last: the system may still erase the client once it
        // has this paint behind it (on the first show it does), and a dialog clips no children.
        if (Alive()) RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return;
    }
    LayoutForWindow();
    PaintBorders(update, PartRect(kSkinPartTopLeft).bottom);
}
