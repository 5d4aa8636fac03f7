#include "frames/skinframe.h"

#include "frames/skinmdiclient.h"
#include "menus/skinpopupmenu.h"
#include "registry/skinregistry.h"
#include "skinrecords.h"
#include "win/skinwindow.h"

#include <windowsx.h>

#include <algorithm>
#include <cwchar>

namespace {

// The two steps of turning the system's keyboard menu mode into the bar's (kSkinMenuKey with
// VK_MENU): the loop has started, the loop has ended.
constexpr LPARAM kSystemLoopStarted = 0x5EC0;
constexpr LPARAM kSystemLoopEnded = 0x5EC1;

// The substitute style of a top-level frame while the system's default processing paints:
// a visible popup that clips its children and siblings.
constexpr DWORD kTopLevelSubstitute = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;

bool IsClass(HWND window, wchar_t const* name)
{
    wchar_t cls[101];
    int const n = GetClassNameW(window, cls, 101);
    return n > 0 && _wcsicmp(cls, name) == 0;
}

}  // namespace

SkinFrame::SkinFrame() : mBar(*this) {}

SkinFrame::~SkinFrame() = default;

// ---- record and attachment

SkinObject* SkinFrame::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinBorderedWindow::SetSkinObject(record);
    auto* const frame = record && record->TypeId() == 1 ? static_cast<SkinFrameWndObject*>(record) : nullptr;
    mBar.SetSkinObject(frame ? &frame->mMenuBar : nullptr);
    mBarRect = RECT{};
    if (Alive()) ReapplyToWindow();
    return previous;
}

void SkinFrame::ReapplyToWindow()
{
    HWND const window = Window();
    if (mMdiClient && IsWindow(mMdiClient)) {
        InvalidateRect(mMdiClient, nullptr, TRUE);
        UpdateWindow(mMdiClient);
    }
    if (!Alive()) return;
    if (!IsIconic(window)) {
        if (Sizing()) {
            RECT wr;
            GetWindowRect(window, &wr);
            SkinSize const least = MinimumSize();
            if (wr.right - wr.left < least.width || wr.bottom - wr.top < least.height) {
                POINT at{wr.left, wr.top};
                if (mMdiChild && GetParent(window)) ScreenToClient(GetParent(window), &at);
                MoveWindow(window, at.x, at.y, std::max<LONG>(wr.right - wr.left, least.width),
                           std::max<LONG>(wr.bottom - wr.top, least.height), TRUE);
            }
        } else {
            KeepClient(ClientSize());
            ForgetRegionSize();
            RedrawWindow(window, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_ALLCHILDREN | RDW_ERASENOW | RDW_FRAME);
        }
    }
    if (!Alive()) return;
    // In every case: a window that needed no growing still takes the new skin's borders.
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

bool SkinFrame::Attach(HWND window)
{
    if (!window) return false;
    DWORD const style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    SaveStyle(style);
    SetCaptionStyle((style & WS_CAPTION) == WS_CAPTION);
    mMdiChild = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0;
    mSubstitute = mMdiChild ? style & ~static_cast<DWORD>(WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX) : kTopLevelSubstitute;
    ForgetRelease();
    // The client size is taken before the menu leaves the window (which grows the client).
    SIZE client{};
    {
        RECT r;
        GetClientRect(window, &r);
        client = SIZE{r.right, r.bottom};
    }
    bool const topLevel = !mMdiChild && !(style & WS_CHILD);
    if (topLevel) {
        HMENU const menu = ::GetMenu(window);
        mAttachMenu = menu && IsMenu(menu) ? menu : nullptr;
        mBar.SetMenu(mAttachMenu);
        if (mAttachMenu) {
            ::SetMenu(window, nullptr);
            DrawMenuBar(window);
        }
    }
    if (!SkinBorderedWindow::Attach(window)) {
        if (topLevel && mBar.Menu()) {
            ::SetMenu(window, mBar.Menu());
            DrawMenuBar(window);
        }
        mBar.ForgetMenu();
        mAttachMenu = nullptr;
        return false;
    }
    if (topLevel) AttachMdiClient();
    if (!Alive()) return true;
    if (!Sizing()) {
        KeepClient(client);
        ForgetRegionSize();
        RedrawWindow(window, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_ALLCHILDREN | RDW_ERASENOW | RDW_FRAME);
        InvalidateRect(nullptr, nullptr, TRUE);
    } else {
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    return true;
}

void SkinFrame::AttachMdiClient()
{
    HWND const window = Window();
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsClass(child, L"MDIClient")) continue;
        if (SkinRegistry().FindObject(child)) return;
        SetWindowLongPtrW(child, GWL_STYLE, GetWindowLongPtrW(child, GWL_STYLE) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        auto* const client = new SkinMdiClient(*this);
        if (!SkinRegistry().SetWindowObject(client, child)) {
            SkinLiveWindow::Destroy(client);
            return;
        }
        if (!client->Attach(child)) {
            SkinRegistry().Detach(child, true);
            return;
        }
        mMdiClient = child;
        InvalidateRect(child, nullptr, TRUE);
        UpdateWindow(child);
        return;
    }
}

void SkinFrame::Detach()
{
    HWND const window = Window();
    if (!window) {
        SkinBorderedWindow::Detach();
        return;
    }
    // A popup of the bar holds the window's procedure (to keep its caption active): it gives it
    // back before the skin takes its own away.
    mBar.CloseOpenPopup();
    bool const alive = Alive();
    bool const fixed = !Sizing();
    SIZE const client = ClientSize();
    if (alive && mMdiClient) SkinRegistry().Detach(mMdiClient, false);
    mMdiClient = nullptr;
    SkinBorderedWindow::Detach();
    HMENU const menu = mBar.Menu();
    mBar.ForgetMenu();
    mAttachMenu = nullptr;
    if (!alive || !IsWindow(window)) return;
    if (menu) {
        ::SetMenu(window, menu);
        DrawMenuBar(window);
    }
    if (fixed) RestoreSystemClient(window, client);
}

// ---- menu

HMENU SkinFrame::GetMenu() const
{
    return mBar.Menu();
}

bool SkinFrame::SetMenu(HMENU menu)
{
    HWND const window = Window();
    if (!window || mBar.HasOpenPopup() || !menu || !IsMenu(menu)) return false;
    mBar.SetMenu(menu);
    if (::GetMenu(window)) ::SetMenu(window, nullptr);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    return true;
}

void SkinFrame::AdoptWindowMenu(bool take)
{
    HWND const window = Window();
    if (!window || mDestroying || mMdiChild || (Style() & WS_CHILD) || mBar.HasOpenPopup()) return;
    HMENU const menu = ::GetMenu(window);
    if (!menu || !IsMenu(menu)) return;
    if (menu != mBar.Menu()) mBar.SetMenu(menu);
    if (take) ::SetMenu(window, nullptr);
}

// ---- geometry

std::int32_t SkinFrame::BarWidth(std::int32_t windowWidth) const
{
    SkinRect design[9];
    DesignRects(design);
    return SkinBarWidthForWindow(windowWidth, design);
}

RECT SkinFrame::MenuArea(std::int32_t windowWidth) const
{
    SkinRect design[9];
    DesignRects(design);
    std::int32_t const left = design[kSkinPartLeft].Width();
    std::int32_t const top = design[kSkinPartTopLeft].Height();
    return RECT{left, top, left + SkinBarWidthForWindow(windowWidth, design), top};
}

std::int32_t SkinFrame::BandHeight(std::int32_t windowWidth)
{
    return mBar.HeightForWindowWidth(windowWidth);
}

RECT SkinFrame::GetExtraBandRect()
{
    RECT wr{};
    if (Hwnd()) GetWindowRect(Hwnd(), &wr);
    mBar.Layout(wr.right - wr.left, wr.bottom - wr.top);
    return mBar.Rect();
}

void SkinFrame::DrawOverlay(HDC dc)
{
    mBar.Paint(dc);
    mBarRect = mBar.Rect();
}

HWND SkinFrame::ActiveMdiChild() const
{
    if (!mMdiClient || !IsWindow(mMdiClient)) return nullptr;
    return reinterpret_cast<HWND>(SendMessageW(mMdiClient, WM_MDIGETACTIVE, 0, 0));
}

RECT SkinFrame::MaximisedChildRect() const
{
    HWND const window = Hwnd();
    SkinRect design[9];
    DesignRects(design);
    RECT parent{};
    if (GetParent(window)) GetClientRect(GetParent(window), &parent);
    SkinMinMax m;
    SkinMaximiseMdiChild(m, design, SkinSize{parent.right, parent.bottom}, SkinSize{});
    return RECT{m.maxPosition.x, m.maxPosition.y, m.maxPosition.x + m.maxSize.width, m.maxPosition.y + m.maxSize.height};
}

// ---- the window procedure

LRESULT SkinFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!Window()) return SkinBorderedWindow::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_NCCALCSIZE:
        NcCalcSize(reinterpret_cast<RECT*>(lParam));
        return 0;
    case WM_NCHITTEST:
        return static_cast<LRESULT>(static_cast<std::int32_t>(HitTest(WindowPoint(lParam))));
    case WM_NCPAINT:
        NcPaint(wParam);
        return 0;
    case WM_NCACTIVATE:
        return NcActivate(wParam, lParam);
    case WM_NCMOUSEMOVE:
        NcMouseMove(wParam, lParam);
        return 0;
    case WM_NCLBUTTONDOWN:
        NcLButtonDown(wParam, lParam);
        return 0;
    case WM_NCLBUTTONUP:
        NcLButtonUp(wParam, lParam);
        return 0;
    case WM_NCLBUTTONDBLCLK:
        NcLButtonDblClk(wParam, lParam);
        return 0;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONDBLCLK:
        return 0;
    case WM_SETCURSOR:
        return DefaultWithoutSysMenu(message, wParam, lParam);
    case WM_SETTEXT:
    case WM_SETICON:
        return SetTextOrIcon(message, wParam, lParam);
    case WM_INITMENU:
    case WM_INITMENUPOPUP: {
        // The system's own system menu dropped (Alt+Space): the keyboard wants it, not the bar.
        if (message == WM_INITMENUPOPUP && HIWORD(lParam)) mSystemKeyLoop = false;
        LRESULT const result = DefaultWithStyle(message, wParam, lParam, mSubstitute);
        if (Alive()) SendMessageW(Window(), WM_NCPAINT, 1, 0);
        return result;
    }
    case WM_GETMINMAXINFO:
        MinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam), mMdiChild);
        return 0;
    case WM_SIZE:
        if (mMdiChild && IsZoomed(Window())) {
            RECT const r = MaximisedChildRect();
            SetWindowPos(Window(), nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, 0);
            if (!Alive()) return 0;
        }
        return Default(message, wParam, lParam);
    case WM_WINDOWPOSCHANGING:
        if (mMdiChild && IsZoomed(Window()) && lParam) {
            auto* const pos = reinterpret_cast<WINDOWPOS*>(lParam);
            RECT const r = MaximisedChildRect();
            pos->x = r.left;
            pos->y = r.top;
            pos->cx = r.right - r.left;
            pos->cy = r.bottom - r.top;
        }
        return Default(message, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
        if (mMdiChild) {
            LRESULT const result = DefaultWithoutSysMenu(message, wParam, lParam);
            if (Alive()) SendMessageW(Window(), WM_NCPAINT, 1, 0);
            return result;
        }
        return Default(message, wParam, lParam);
    case WM_ERASEBKGND:
        if (EraseBackground(reinterpret_cast<HDC>(wParam))) return 1;
        return Default(message, wParam, lParam);
    case WM_DESTROY:
        OnDestroy();
        return Alive() ? Default(message, wParam, lParam) : 0;
    case WM_SKIN_PAINTBKGND:
        return PaintChildBackground(wParam, lParam);
    case WM_SKIN_GETSTYLE:
        return static_cast<LRESULT>(SavedStyle());
    case kSkinMenuLClickOutside:
    case kSkinMenuRClickOutside:
        MenuClickOutside(lParam);
        return 0;
    case kSkinMenuMouseOutside:
        MenuMouseOutside(lParam);
        return 0;
    case kSkinMenuClosed:
        mBar.PopupClosed();
        return Alive() ? Default(message, wParam, lParam) : 0;
    case kSkinMenuKey:
        return MenuKey(wParam, lParam);
    case WM_SYSCOMMAND:
        return SysCommand(wParam, lParam);
    case WM_MENUCHAR:
        mSystemKeyLoop = false;
        return MenuChar(wParam, lParam);
    case WM_ENTERMENULOOP:
        // Alt alone or F10 in a child window: the system's keyboard menu mode starts on the
        // frame's system menu (the frame carries no menu). Unless a character follows at once,
        // it is ended and the bar entered instead.
        if (!wParam && !mMdiChild && !(Style() & WS_CHILD) && !mBar.Items().empty()) {
            mSystemKeyLoop = true;
            PostMessageW(Window(), kSkinMenuKey, VK_MENU, kSystemLoopStarted);
        }
        return Default(message, wParam, lParam);
    case WM_EXITMENULOOP:
        mSystemKeyLoop = false;
        return Default(message, wParam, lParam);
    default:
        return SkinBorderedWindow::WindowProc(message, wParam, lParam);
    }
}

void SkinFrame::NcCalcSize(RECT* proposed)
{
    if (!proposed) return;
    AdoptWindowMenu(false);
    SkinRect design[9];
    DesignRects(design);
    SkinRect const window{proposed->left, proposed->top, proposed->right, proposed->bottom};
    std::int32_t const band = mBar.HeightForWindowWidth(window.Width());
    SkinRect const r = SkinShrinkToClient(window, design, RightToLeft(), band);
    *proposed = RECT{r.left, r.top, r.right, r.bottom};
}

std::uint32_t SkinFrame::HitTest(POINT pt)
{
    RECT wr;
    GetWindowRect(Window(), &wr);
    LayoutForSize(wr.right - wr.left, wr.bottom - wr.top);
    SkinRect parts[9];
    for (int i = 0; i < 9; ++i) {
        RECT const& r = PartRect(i);
        parts[i] = SkinRect{r.left, r.top, r.right, r.bottom};
    }
    SkinHitState const s{Sizing(), IsZoomed(Window()) != 0};
    SkinRect const bar{mBarRect.left, mBarRect.top, mBarRect.right, mBarRect.bottom};
    return SkinFrameHitTest(parts, bar, HitTestParts(pt), s, SkinPoint32{pt.x, pt.y});
}

void SkinFrame::NcPaint(WPARAM update)
{
    AdoptWindowMenu(true);
    if (!Alive()) return;
    if (WindowSizeChanged()) {
        RebuildForSize();
        if (Alive()) SendMessageW(Window(), WM_NCPAINT, 1, 0);
        return;
    }
    RECT wr;
    GetWindowRect(Window(), &wr);
    mBar.Layout(wr.right - wr.left, wr.bottom - wr.top);
    std::int32_t const bottom = std::max<std::int32_t>(PartRect(kSkinPartTopLeft).bottom, mBar.Rect().bottom);
    PaintBorders(update, bottom);
}

LRESULT SkinFrame::NcActivate(WPARAM wParam, LPARAM lParam)
{
    HWND const window = Window();
    SetCaptionActive(wParam != 0);
    LRESULT result;
    if (mMdiChild) {
        result = DefaultWithStyle(WM_NCACTIVATE, wParam, lParam, mSubstitute);
    } else {
        if (mBar.HasOpenPopup()) return 1;
        bool const locked = LockWindowUpdate(GetDesktopWindow()) != 0;
        result = Default(WM_NCACTIVATE, wParam, lParam);
        if (locked) LockWindowUpdate(nullptr);
    }
    // The system may have drawn its own caption: the skin covers all of it.
    if (Alive()) SendMessageW(window, WM_NCPAINT, 1, 0);
    return result;
}

void SkinFrame::NcMouseMove(WPARAM hit, LPARAM lParam)
{
    DefaultWithoutSysMenu(WM_NCMOUSEMOVE, hit, lParam);
    // The caption state the core keeps, not the system's active flag: while a bar popup is the
    // active window the frame's caption is held active, and the bar must see the slide.
    if (!Alive() || !CaptionActive()) return;
    POINT const pt = WindowPoint(lParam);
    DispatchPartMouse(WM_MOUSEMOVE, pt);
    if (Alive()) mBar.OnMouseMove(pt);
}

void SkinFrame::NcLButtonDown(WPARAM hit, LPARAM lParam)
{
    POINT const pt = WindowPoint(lParam);
    if (DispatchPartMouse(WM_LBUTTONDOWN, pt)) return;
    if (!Alive()) return;
    if (mBar.HitTest(pt)) {
        mBar.HitButtonDown(pt);
        return;
    }
    if (IsZoomed(Window())) return;
    HWND const window = Window();
    HWND top = nullptr;
    DWORD topStyle = 0;
    if (mMdiChild) {
        top = GetAncestor(window, GA_ROOT);
        if (top == window) top = nullptr;
        if (top) {
            topStyle = static_cast<DWORD>(GetWindowLongPtrW(top, GWL_STYLE));
            SetWindowLongPtrW(top, GWL_STYLE, static_cast<LONG_PTR>(topStyle & ~static_cast<DWORD>(WS_SYSMENU)));
        }
    }
    ++mInButtonDown;
    DefaultWithoutSysMenu(WM_NCLBUTTONDOWN, hit, lParam);
    --mInButtonDown;
    if (top && IsWindow(top)) {
        DWORD const now = static_cast<DWORD>(GetWindowLongPtrW(top, GWL_STYLE));
        SetWindowLongPtrW(top, GWL_STYLE, static_cast<LONG_PTR>(topStyle ^ (now ^ (topStyle & ~static_cast<DWORD>(WS_SYSMENU)))));
    }
}

void SkinFrame::NcLButtonUp(WPARAM hit, LPARAM lParam)
{
    POINT const pt = WindowPoint(lParam);
    if (DispatchPartMouse(WM_LBUTTONUP, pt)) return;
    if (!Alive()) return;
    if (mBar.HitTest(pt)) {
        mBar.OnButtonUp(pt);
        if (!Alive()) return;
    }
    if (IsZoomed(Window()))
        MaximisedRelease(hit, lParam);
    else
        DefaultWithoutSysMenu(WM_NCLBUTTONUP, hit, lParam);
}

void SkinFrame::NcLButtonDblClk(WPARAM hit, LPARAM lParam)
{
    POINT const pt = WindowPoint(lParam);
    if (DispatchPartMouse(WM_LBUTTONDBLCLK, pt)) return;
    if (!Alive()) return;
    // The second press of a quick pair on a title is a press like the first.
    if (mBar.HitTest(pt)) {
        mBar.HitButtonDown(pt);
        return;
    }
    CaptionDoubleClick(hit, lParam);
}

LRESULT SkinFrame::SetTextOrIcon(UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD const substitute = message == WM_SETTEXT && mMdiChild ? mSubstitute : static_cast<DWORD>(WS_POPUP);
    LRESULT const result = DefaultWithStyle(message, wParam, lParam, substitute);
    if (!Alive()) return result;
    RECT wr;
    GetWindowRect(Window(), &wr);
    LayoutForSize(wr.right - wr.left, wr.bottom - wr.top);
    mBar.Layout(wr.right - wr.left, wr.bottom - wr.top);
    RECT const strip{0, 0, PartRect(kSkinPartTopRight).right,
                     std::max<LONG>(PartRect(kSkinPartTopLeft).bottom, mBar.Rect().bottom)};
    RepaintNonClientPart(strip);
    return result;
}

void SkinFrame::OnDestroy()
{
    HWND const window = Window();
    mDestroying = true;
    if (mMdiChild && GetParent(window)) {
        RECT r;
        GetWindowRect(window, &r);
        MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
        SendMessageW(GetParent(window), WM_SKIN_MDICHILDCLOSED, 0, reinterpret_cast<LPARAM>(&r));
        if (!Alive()) return;
    }
    // The window takes the bar's current menu with it (the one it was given last), never the one
    // it had when it was skinned.
    if (!mMdiChild && !(Style() & WS_CHILD)) {
        HMENU const menu = mBar.Menu();
        mBar.ForgetMenu();
        mAttachMenu = nullptr;
        if (menu && IsMenu(menu)) ::SetMenu(window, menu);
    }
}

// ---- menu routing

void SkinFrame::MenuClickOutside(LPARAM lParam)
{
    HWND const window = Window();
    POINT const screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT wr{};
    GetWindowRect(window, &wr);
    if (!PtInRect(&wr, screen)) return;
    POINT client = screen;
    ScreenToClient(window, &client);
    RECT cr{};
    GetClientRect(window, &cr);
    if (PtInRect(&cr, client)) {
        // The press closes the bar's menu and goes on to the client area.
        mBar.HitButtonDown(POINT{-1, -1});
        if (Alive()) SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)));
        return;
    }
    auto const code = static_cast<std::int32_t>(HitTest(WindowPoint(lParam)));
    SendMessageW(window, WM_NCLBUTTONDOWN, static_cast<WPARAM>(code), lParam);
}

void SkinFrame::MenuMouseOutside(LPARAM lParam)
{
    auto const code = static_cast<std::int32_t>(HitTest(WindowPoint(lParam)));
    NcMouseMove(static_cast<WPARAM>(code), lParam);
}

LRESULT SkinFrame::MenuKey(WPARAM key, LPARAM keyData)
{
    constexpr LPARAM kAltHeld = 1 << 29;
    if (key == VK_MENU && keyData == kSystemLoopStarted) {
        // Dispatched inside the system's menu loop: it is ended first (its cancel message comes
        // before the next one posted), the bar opens once the loop has let the capture go.
        if (!mSystemKeyLoop) return 1;
        mSystemKeyLoop = false;
        EndMenu();
        PostMessageW(Window(), kSkinMenuKey, VK_MENU, kSystemLoopEnded);
        return 1;
    }
    if (key == VK_MENU && keyData == kSystemLoopEnded) {
        mBar.EnterByKey();
        return 1;
    }
    if (key == VK_LEFT || key == VK_RIGHT) {
        mBar.OnKey(static_cast<int>(key));
        return 1;
    }
    if (key == VK_F10) return 1;
    if (keyData & kAltHeld) return mBar.OnKey(static_cast<int>(key & 0xFFFF)) ? 1 : 0;
    return 0;
}

LRESULT SkinFrame::SysCommand(WPARAM wParam, LPARAM lParam)
{
    // Alt alone and F10 (no character) drop the first title's menu; Alt+letter opens the title
    // of that mnemonic. Alt+Space and characters no title takes go on to the system.
    if ((wParam & 0xFFF0) == SC_KEYMENU && !mMdiChild && !mBar.Items().empty()) {
        if (lParam == 0 && mBar.EnterByKey()) return 0;
        if (lParam != 0 && lParam != L' ' && mBar.OnKey(static_cast<int>(lParam & 0xFFFF))) return 0;
    }
    return SkinBorderedWindow::WindowProc(WM_SYSCOMMAND, wParam, lParam);
}

LRESULT SkinFrame::MenuChar(WPARAM wParam, LPARAM lParam)
{
    // A child window's Alt+letter: the system tracks the frame's system menu (the frame carries no
    // menu of its own) and asks for the character. A title that has it is opened once that
    // tracking has ended (it holds the capture until then).
    auto const character = static_cast<std::uint32_t>(LOWORD(wParam));
    if ((HIWORD(wParam) & MF_SYSMENU) && character != L' ' && mBar.TakesMnemonic(static_cast<int>(character))) {
        PostMessageW(Window(), kSkinMenuKey, character, 1 << 29);
        return MAKELRESULT(0, MNC_CLOSE);
    }
    return SkinBorderedWindow::WindowProc(WM_MENUCHAR, wParam, lParam);
}

void SkinFrame::ShowMdiChildSystemMenu()
{
    HWND const child = ActiveMdiChild();
    if (!child) return;
    ShowSkinSystemMenu(child);
    if (mMdiClient && IsWindow(mMdiClient))
        RedrawWindow(mMdiClient, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_ERASENOW);
}

void SkinFrame::MinimiseMdiChild()
{
    if (HWND const child = ActiveMdiChild()) SendMessageW(child, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void SkinFrame::RestoreMdiChild()
{
    if (HWND const child = ActiveMdiChild()) SendMessageW(mMdiClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(child), 0);
}

void SkinFrame::CloseMdiChild()
{
    if (HWND const child = ActiveMdiChild()) SendMessageW(child, WM_SYSCOMMAND, SC_CLOSE, 0);
}
