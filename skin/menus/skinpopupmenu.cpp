#include "menus/skinpopupmenu.h"

#include "core/skinslots.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "skingeometry.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "win/skinwindow.h"

#include <windowsx.h>

#include <algorithm>

wchar_t const kSkinPopupMenuClass[] = L"VellumKitPopupMenuWnd";

namespace {

HINSTANCE gInstance = nullptr;
SkinMenuTrackHook gTrackHook = nullptr;

// The owner's top-level window while roots are open over it: its own procedure, and how many
// roots hold it (a second root must not save SkinMenuOwnerProc as "the" procedure).
wchar_t const kSavedProcProperty[] = L"SKIN_WNDPROC";
wchar_t const kRootCountProperty[] = L"SKIN_MENUROOTS";

constexpr WPARAM kMenuEnd = 0xFFFF0000;
constexpr std::uint32_t kMouseSelect = 0x80800000;  // MF_HILITE | MF_MOUSESELECT in the high word
constexpr std::uint32_t kKeySelect = 0x00800000;    // MF_HILITE
constexpr LPARAM kAltHeld = 1 << 29;
constexpr int kMenuCopyDepth = 64;

LPARAM PackPoint(POINT p)
{
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// A window's DC, released at the end of the scope.
class WindowDC {
public:
    explicit WindowDC(HWND window) : mWindow(window), mDC(GetWindowDC(window)) {}
    ~WindowDC()
    {
        if (mDC) ReleaseDC(mWindow, mDC);
    }
    WindowDC(WindowDC const&) = delete;
    WindowDC& operator=(WindowDC const&) = delete;
    HDC Get() const { return mDC; }

private:
    HWND mWindow;
    HDC mDC;
};

HWND TopLevelOf(HWND window)
{
    while (window && (GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) {
        HWND const parent = GetParent(window);
        if (!parent) break;
        window = parent;
    }
    return window;
}

// Puts the owner's procedure back, but only while ours is the one in place: a procedure set over
// ours after us still calls ours, which keeps forwarding to the saved one.
void RestoreOwnerProc(HWND top)
{
    auto const saved = reinterpret_cast<WNDPROC>(GetPropW(top, kSavedProcProperty));
    if (!saved) return;
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(top, GWLP_WNDPROC)) != &SkinMenuOwnerProc) return;
    SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(saved));
    RemovePropW(top, kSavedProcProperty);
}

void HookOwner(HWND top)
{
    auto const count = reinterpret_cast<UINT_PTR>(GetPropW(top, kRootCountProperty));
    if (count == 0 && !GetPropW(top, kSavedProcProperty)) {
        auto const current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(top, GWLP_WNDPROC));
        if (current && current != &SkinMenuOwnerProc) {
            SetPropW(top, kSavedProcProperty, reinterpret_cast<HANDLE>(current));
            SetWindowLongPtrW(top, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinMenuOwnerProc));
        }
    }
    SetPropW(top, kRootCountProperty, reinterpret_cast<HANDLE>(count + 1));
}

void UnhookOwner(HWND top)
{
    if (!IsWindow(top)) return;
    auto const count = reinterpret_cast<UINT_PTR>(GetPropW(top, kRootCountProperty));
    if (count > 1) {
        SetPropW(top, kRootCountProperty, reinterpret_cast<HANDLE>(count - 1));
        return;
    }
    RemovePropW(top, kRootCountProperty);
    RestoreOwnerProc(top);
}

// A copy of a menu and its submenus (strings, ids, states, types).
HMENU CopyMenuTree(HMENU source, int depth)
{
    HMENU const copy = CreatePopupMenu();
    if (!copy) return nullptr;
    int const count = GetMenuItemCount(source);
    for (int i = 0; i < count; ++i) {
        auto const position = static_cast<UINT>(i);
        std::wstring const text = SkinMenuItem::ReadText(source, position);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        if (!GetMenuItemInfoW(source, position, TRUE, &info)) continue;
        HMENU sub = nullptr;
        if (info.hSubMenu && depth < kMenuCopyDepth) sub = CopyMenuTree(info.hSubMenu, depth + 1);
        MENUITEMINFOW out{};
        out.cbSize = sizeof out;
        out.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU;
        out.fType = info.fType & (MFT_SEPARATOR | MFT_RADIOCHECK | MFT_RIGHTJUSTIFY);
        out.fState = info.fState;
        out.wID = info.wID;
        out.hSubMenu = sub;
        if (!(info.fType & MFT_SEPARATOR)) {
            out.fMask |= MIIM_STRING;
            out.dwTypeData = const_cast<wchar_t*>(text.c_str());
        }
        if (!InsertMenuItemW(copy, position, TRUE, &out) && sub) DestroyMenu(sub);
    }
    return copy;
}

}  // namespace

// ---- the owner's procedure

LRESULT CALLBACK SkinMenuOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto const saved = reinterpret_cast<WNDPROC>(GetPropW(window, kSavedProcProperty));
    if (message == WM_NCACTIVATE && wParam == 0) return 1;
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE)
        SkinPopupMenuWindow::OwnerDeactivated(window, reinterpret_cast<HWND>(lParam));
    if (message == WM_NCDESTROY) {
        RemovePropW(window, kRootCountProperty);
        RestoreOwnerProc(window);
    }
    return saved ? CallWindowProcW(saved, window, message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

// ---- SkinPopupMenuWindow

SkinPopupMenuWindow::SkinPopupMenuWindow(HWND owner, SkinPopupMenuWindow* parent, SkinMenuMode mode)
    : SkinWindowCore(17, nullptr), mParent(parent), mOwner(owner), mMode(mode)
{
    // The default look: a one-pixel frame, black text, grey when disabled, a light hot band.
    mDefault.mValue6 = 0xFAE6E6;
    for (int i = 0; i < 9; ++i) {
        static std::int32_t const edges[4] = {0, 1, 31, 32};
        int const col = i % 3, row = i / 3;
        mDefault.mPartRects[static_cast<std::size_t>(i)] = SkinRect{edges[col], edges[row], edges[col + 1], edges[row + 1]};
    }
    mDefault.mFrameActive = 0x808080;
    mDefault.mClientFill = 0xFFFFFF;
    SkinColorToBytes(0x808080, mDefault.mDisabled.color);
}

SkinPopupMenuWindow::~SkinPopupMenuWindow()
{
    Close();
    UnlistRoot();
}

SkinPopupMenuWindow* SkinPopupMenuWindow::Root()
{
    SkinPopupMenuWindow* p = this;
    while (p->mParent) p = p->mParent;
    return p;
}

bool SkinPopupMenuWindow::Create()
{
    HWND const parent = mParent ? mParent->Hwnd() : mOwner;
    DWORD exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    if (parent && (GetWindowLongPtrW(parent, GWL_EXSTYLE) & WS_EX_LAYOUTRTL)) exStyle |= WS_EX_LAYOUTRTL;
    HWND const window = CreateWindowExW(exStyle, kSkinPopupMenuClass, L"", WS_POPUP | WS_BORDER | WS_SYSMENU, 0, 0, 100, 100,
                                        parent, nullptr, gInstance, this);
    return window != nullptr;
}

void SkinPopupMenuWindow::Fill(HMENU menu)
{
    mMenu = menu;
    mItems.Fill(menu);
    mFirst = 0;
    mHot = -1;
    mItemHeight = 0;
}

void SkinPopupMenuWindow::UseCurrentSkin()
{
    SkinDataManager* const skin = SkinRegistry().CurrentSkin();
    SetSkinObject(skin ? skin->FindObjectByType(17) : nullptr);
}

SkinObject* SkinPopupMenuWindow::SetSkinObject(SkinObject* record)
{
    mRecordSkin = record ? record->Owner() : nullptr;
    return SkinWindowCore::SetSkinObject(record);
}

SkinDataManager const* SkinPopupMenuWindow::SkinInUse() const
{
    // A record of a skin that is no longer current may be gone: it is not even looked at.
    SkinDataManager const* const current = SkinRegistry().CurrentSkin();
    if (!mRecord || !mRecordSkin || mRecordSkin != current) return nullptr;
    return mRecord->TypeId() == 17 ? current : nullptr;
}

SkinPopupMenuObject const& SkinPopupMenuWindow::Record() const
{
    return SkinInUse() ? static_cast<SkinPopupMenuObject const&>(*mRecord) : mDefault;
}

RECT SkinPopupMenuWindow::FrameWidths() const
{
    auto const& rects = Record().mPartRects;
    return RECT{rects[3].Width(), rects[1].Height(), rects[5].Width(), rects[7].Height()};
}

int SkinPopupMenuWindow::ItemHeight()
{
    if (mItemHeight > 0) return mItemHeight;
    SkinPopupMenuObject const& record = Record();
    skingdi::ScreenDC screen;
    skingdi::Object<HFONT> font(CreateSkinFont(record.mFont));
    skingdi::Select selected(screen.Get(), font.Get());
    SIZE text{};
    GetTextExtentPoint32W(screen.Get(), L"TEST", 4, &text);
    // No operation fills the image lists, so there is no icon side to count.
    mItemHeight = SkinMenuItemHeight(text.cy, 0, record.mImage1.margins.top, record.mImage1.margins.bottom);
    return mItemHeight;
}

SkinSize SkinPopupMenuWindow::Measure()
{
    SkinPopupMenuObject const& record = Record();
    int const height = ItemHeight();
    skingdi::ScreenDC screen;
    skingdi::Object<HFONT> font(CreateSkinFont(record.mFont));
    skingdi::Select selected(screen.Get(), font.Get());
    SIZE spaces{};
    GetTextExtentPoint32W(screen.Get(), L"    ", 4, &spaces);
    std::int32_t widest = 0;
    for (std::size_t i = 0; i < mItems.Count(); ++i) {
        std::wstring const& text = mItems[i].text;
        SIZE extent{};
        if (!text.empty()) GetTextExtentPoint32W(screen.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
        widest = std::max(widest, SkinMenuTextWidth(extent.cx, text.find(L'\t') != std::wstring::npos, spaces.cx));
    }
    RECT const frame = FrameWidths();
    SkinRect const& m = record.mImage1.margins;
    return SkinMeasurePopup(widest, mItems.Count(), height, SkinMenuFrame{frame.left, frame.top, frame.right, frame.bottom},
                            SkinMenuMargins{m.left, m.top, m.right, m.bottom});
}

void SkinPopupMenuWindow::PlaceAndShow(int x, int y, UINT flags)
{
    HWND const window = Hwnd();
    if (!window) return;
    SkinSize const size = Measure();
    SkinRect const work = SkinRectOf(SkinMonitorAreaOfPoint(POINT{x, y}, true));
    SkinRect const r = SkinPlacePopupMenu(x, y, size.width, size.height, flags, RightToLeft(), work);
    SetWindowPos(window, nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(window, SW_SHOWNOACTIVATE);
}

void SkinPopupMenuWindow::Close()
{
    mNotifyOwner = false;
    CloseChild();
    HWND const window = Hwnd();
    if (!window) return;
    KillTimer(window, kSkinMenuSubmenuTimer);
    if (!mParent && IsWindowVisible(window)) ShowWindow(window, SW_HIDE);
    if (IsWindow(window)) DestroyWindow(window);
}

void SkinPopupMenuWindow::CloseChild()
{
    if (!mChild) return;
    std::unique_ptr<SkinPopupMenuWindow> child = std::move(mChild);
    child->Close();
    child.reset();
}

void SkinPopupMenuWindow::NotifyEnd()
{
    SkinPopupMenuWindow* const root = Root();
    if (root->mEndSent) return;
    root->mEndSent = true;
    SendMessageW(mOwner, WM_MENUSELECT, kMenuEnd, 0);
}

void SkinPopupMenuWindow::EndChain(bool postClosed)
{
    SkinPopupMenuWindow* const root = Root();
    bool const notify = root->mNotifyOwner;
    // Hiding the active root deactivates it: that must not tell the owner a second time.
    root->mNotifyOwner = false;
    root->NotifyEnd();
    if (root->Hwnd() && IsWindowVisible(root->Hwnd())) ShowWindow(root->Hwnd(), SW_HIDE);
    if (postClosed && notify) PostMessageW(mOwner, kSkinMenuClosed, 0, 0);
    root->mDone = true;
}

void SkinPopupMenuWindow::Cancel()
{
    EndChain(true);
}

void SkinPopupMenuWindow::Deliver(std::uint32_t id)
{
    switch (mMode) {
    case SkinMenuMode::System:
        PostMessageW(mOwner, WM_SYSCOMMAND, id, 0);
        break;
    case SkinMenuMode::Return:
        mResult = id;
        break;
    default:
        PostMessageW(mOwner, WM_COMMAND, id, 0);
        break;
    }
}

void SkinPopupMenuWindow::Choose(std::uint32_t id)
{
    NotifyEnd();
    HWND const target = mParent ? mParent->Hwnd() : Hwnd();
    PostMessageW(target, kSkinMenuChoose, id, 0);
}

// ---- geometry

RECT SkinPopupMenuWindow::ClientRect() const
{
    RECT r{};
    if (Hwnd()) GetClientRect(Hwnd(), &r);
    return r;
}

void SkinPopupMenuWindow::LayoutScroll()
{
    RECT const client = ClientRect();
    mScroll = SkinMenuScrollFor(client.bottom - client.top, mItems.Count(), ItemHeight());
    mFirst = std::clamp(mFirst, 0, std::max(0, static_cast<int>(mItems.Count()) - mScroll.visible));
}

RECT SkinPopupMenuWindow::ItemRect(int index) const
{
    RECT const client = ClientRect();
    std::int32_t const top = SkinMenuItemTop(index, SkinRectOf(client), mScroll, mFirst, mItemHeight);
    return RECT{client.left, top, client.right, top + mItemHeight};
}

int SkinPopupMenuWindow::HitTest(POINT client) const
{
    return SkinMenuItemAt(client.x, client.y, SkinRectOf(ClientRect()), mScroll, mFirst, mItems.Count(), mItemHeight);
}

bool SkinPopupMenuWindow::ContainsScreenPoint(POINT screen) const
{
    RECT r{};
    return Hwnd() && IsWindowVisible(Hwnd()) && GetWindowRect(Hwnd(), &r) && PtInRect(&r, screen);
}

// ---- mouse

void SkinPopupMenuWindow::SetHot(int index, bool byMouse)
{
    HWND const window = Hwnd();
    KillTimer(window, kSkinMenuSubmenuTimer);
    if (mHot >= 0 && mHot < static_cast<int>(mItems.Count())) mItems[static_cast<std::size_t>(mHot)].hot = 0;
    mHot = index;
    if (index < 0) return;
    SkinMenuItem& item = mItems[static_cast<std::size_t>(index)];
    item.hot = 1;
    WPARAM const select = (item.id & 0xFFFF) | (byMouse ? kMouseSelect : kKeySelect);
    SendMessageW(mOwner, WM_MENUSELECT, select, byMouse ? reinterpret_cast<LPARAM>(mMenu) : 0);
    if (byMouse && Hwnd()) SetTimer(Hwnd(), kSkinMenuSubmenuTimer, kSkinMenuSubmenuDelay, nullptr);
}

void SkinPopupMenuWindow::RedrawItem(int index)
{
    if (!Hwnd() || index < 0) return;
    RECT const r = ItemRect(index);
    InvalidateRect(Hwnd(), &r, FALSE);
}

bool SkinPopupMenuWindow::MouseMoveAt(POINT screen)
{
    HWND const window = Hwnd();
    if (!window) return false;
    if (mChild && mChild->ContainsScreenPoint(screen) && mChild->MouseMoveAt(screen)) return true;
    POINT client = screen;
    ScreenToClient(window, &client);
    int const index = HitTest(client);
    if (index < 0) {
        if (mChild && mChild->MouseMoveAt(screen)) return true;
        bool const inside = ContainsScreenPoint(screen);
        if (!mChild && !inside && mHot >= 0) {
            int const old = mHot;
            SetHot(-1, true);
            RedrawItem(old);
        }
        return inside;
    }
    if (index == mHot) return true;
    if (mHot >= 0) {
        int const old = mHot;
        bool const hadSubmenu = mItems[static_cast<std::size_t>(old)].HasSubmenu();
        KillTimer(window, kSkinMenuSubmenuTimer);
        RedrawItem(old);
        mItems[static_cast<std::size_t>(old)].hot = 0;
        if (hadSubmenu && mChild) CloseChild();
    }
    SetHot(index, true);
    RedrawItem(index);
    UpdateWindow(window);
    return true;
}

int SkinPopupMenuWindow::ButtonDownAt(POINT screen, bool right, std::uint32_t& id)
{
    HWND const window = Hwnd();
    if (!window) return 0;
    if (mChild) {
        int const taken = mChild->ButtonDownAt(screen, right, id);
        if (taken == 1) {
            if (mParent) return 1;
            CloseChild();
            EndChain(true);
            Deliver(id);
            return 1;
        }
        if (taken == 2) return 2;
    }
    POINT client = screen;
    ScreenToClient(window, &client);
    if (!mChild && mScroll.scrolling) {
        RECT const c = ClientRect();
        bool const inX = client.x >= c.left && client.x < c.right;
        if (inX && client.y >= c.bottom - mScroll.downHeight && client.y < c.bottom) {
            if (mFirst + mScroll.visible < static_cast<int>(mItems.Count())) ++mFirst;
            InvalidateRect(window, nullptr, FALSE);
            return 2;
        }
        if (inX && client.y >= c.top && client.y < c.top + mScroll.upHeight) {
            if (mFirst > 0) --mFirst;
            InvalidateRect(window, nullptr, FALSE);
            return 2;
        }
    }
    int const index = HitTest(client);
    if (index >= 0) {
        SkinMenuItem const& item = mItems[static_cast<std::size_t>(index)];
        // A submenu opens on its timer, as when hovering.
        if (item.HasSubmenu() || item.IsSeparator() || !item.IsEnabled()) return 2;
        id = item.id;
        if (mParent) {
            mNotifyOwner = false;
            ShowWindow(window, SW_HIDE);
            return 1;
        }
        EndChain(true);
        Deliver(id);
        return 1;
    }
    if (ContainsScreenPoint(screen)) return 2;
    if (mParent) return 0;
    if (mMode == SkinMenuMode::Bar) {
        // The press reaches the frame before the end does: a press on the open title closes the
        // menu there and leaves the title lit, and the close notice then finds nothing open.
        PostMessageW(mOwner, right ? kSkinMenuRClickOutside : kSkinMenuLClickOutside, 0, PackPoint(screen));
        EndChain(true);
    } else {
        EndChain(true);
        PostMessageW(mOwner, WM_NCLBUTTONDOWN, HTNOWHERE, PackPoint(screen));
    }
    return 0;
}

// ---- keys

void SkinPopupMenuWindow::OnKeyDown(UINT key)
{
    HWND const window = Hwnd();
    if (!window) return;
    bool const hotValid = mHot >= 0 && mHot < static_cast<int>(mItems.Count());
    switch (key) {
    case VK_RETURN: {
        if (!hotValid) return;
        SkinMenuItem const& item = mItems[static_cast<std::size_t>(mHot)];
        if (!item.IsEnabled()) return;
        if (item.HasSubmenu()) {
            OpenSubmenu(mHot);
        } else {
            Choose(item.id);
        }
        break;
    }
    case VK_ESCAPE:
    case VK_LEFT:
        if (mParent) {
            SendMessageW(mOwner, WM_MENUSELECT, kMenuEnd, 0);
            PostMessageW(mParent->Hwnd(), kSkinMenuCloseSubmenu, 0, 0);
        } else if (key == VK_ESCAPE) {
            EndChain(true);
            return;
        } else {
            PostMessageW(mOwner, kSkinMenuKey, VK_LEFT, 0);
            return;
        }
        break;
    case VK_RIGHT:
        if (hotValid && mItems[static_cast<std::size_t>(mHot)].HasSubmenu() && mItems[static_cast<std::size_t>(mHot)].IsEnabled()) {
            OpenSubmenu(mHot);
            break;
        }
        PostMessageW(mOwner, kSkinMenuKey, VK_RIGHT, 0);
        return;
    case VK_UP:
    case VK_DOWN: {
        std::vector<bool> separators(mItems.Count());
        for (std::size_t i = 0; i < mItems.Count(); ++i) separators[i] = mItems[i].IsSeparator();
        int const next = SkinMenuStep(separators, hotValid ? mHot : -1, key == VK_DOWN);
        if (hotValid) RedrawItem(mHot);
        SetHot(next, false);
        break;
    }
    default:
        for (std::size_t i = 0; i < mItems.Count(); ++i) {
            SkinMenuItem const& item = mItems[i];
            if (!item.mnemonic || item.mnemonic != key) continue;
            if (!item.IsEnabled()) break;
            if (item.HasSubmenu()) {
                // The mnemonic of a submenu item opens it, as Enter does.
                SetHot(static_cast<int>(i), false);
                OpenSubmenu(static_cast<int>(i));
            } else {
                Choose(item.id);
            }
            break;
        }
        break;
    }
    if (IsWindow(window)) {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
    }
}

LRESULT SkinPopupMenuWindow::OnAltMnemonic(WPARAM character, LPARAM keyData)
{
    if (!(keyData & kAltHeld)) return 0;
    std::uint32_t const wanted = SkinMenuItem::Mnemonic(std::wstring(L"&") + static_cast<wchar_t>(character & 0xFFFF));
    for (std::size_t i = 0; i < mItems.Count(); ++i) {
        SkinMenuItem const& item = mItems[i];
        if (!item.mnemonic || item.mnemonic != wanted) continue;
        if (!item.IsEnabled()) return 0;
        if (item.HasSubmenu()) {
            SetHot(static_cast<int>(i), false);
            OpenSubmenu(static_cast<int>(i));
        } else {
            Choose(item.id);
        }
        return 1;
    }
    if (mMode == SkinMenuMode::Command) {
        Root()->mDone = true;
    } else {
        PostMessageW(mOwner, kSkinMenuKey, character, keyData);
    }
    return 0;
}

// ---- submenus

void SkinPopupMenuWindow::OpenSubmenu(int index)
{
    HWND const window = Hwnd();
    if (!window || index < 0 || index >= static_cast<int>(mItems.Count())) return;
    CloseChild();
    SkinMenuItem const item = mItems[static_cast<std::size_t>(index)];
    SendMessageW(mOwner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(item.submenu), static_cast<LPARAM>(item.position));
    // The owner may have destroyed the submenu, ended the menu or taken this window away.
    if (!IsMenu(item.submenu) || !IsWindow(window) || Root()->mDone) return;
    auto child = std::make_unique<SkinPopupMenuWindow>(mOwner, this, mMode);
    if (!child->Create()) return;
    child->Fill(item.submenu);
    child->SetSkinObject(SkinInUse() ? mRecord : nullptr);
    SkinSize const size = child->Measure();
    RECT r = ItemRect(index);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    if (r.left > r.right) std::swap(r.left, r.right);
    SkinRect const work = SkinRectOf(SkinMonitorAreaOfWindow(window, true));
    SkinRect const placed = SkinPlaceSubmenu(SkinRectOf(r), size.width, size.height, RightToLeft(), work);
    SetWindowPos(child->Hwnd(), nullptr, placed.left, placed.top, placed.Width(), placed.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // Recorded before it shows: keys go to the deepest popup from then on.
    mChild = std::move(child);
    ShowWindow(mChild->Hwnd(), SW_SHOWNOACTIVATE);
}

// ---- painting

void SkinPopupMenuWindow::DrawItem(HDC dc, int index, RECT const& r, HFONT font)
{
    SkinPopupMenuObject const& record = Record();
    SkinDataManager const* skin = SkinInUse();
    SkinMenuItem const& item = mItems[static_cast<std::size_t>(index)];
    bool const rtl = RightToLeft();
    int const h = r.bottom - r.top;
    SkinRect const& m = record.mImage1.margins;
    if (item.IsSeparator()) {
        SkinFramedImageRef const& image = record.mImage2;
        if (!skin || image.image.IsEmpty()) {
            RECT line{r.left, (r.top + r.bottom) / 2, r.right, (r.top + r.bottom) / 2 + 2};
            DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        } else {
            RECT band = r;
            int const ih = image.image.source.Height();
            if (h > ih) {
                band.top = r.top + (h - ih) / 2;
                band.bottom = band.top + ih;
            }
            DrawFramedImage(skin, dc, band, image, 0, false, rtl);
        }
        return;
    }
    RECT text{r.left + m.left + h + 1, r.top + m.top, r.right - m.right - h, r.bottom - m.bottom};
    bool const enabled = item.IsEnabled();
    COLORREF colour;
    if (item.hot) {
        if (skin && !record.mImage1.image.IsEmpty()) {
            DrawFramedImage(skin, dc, r, record.mImage1, record.mValue6, false, rtl);
        } else {
            skingdi::Brush band(CreateSolidBrush(record.mValue6));
            FillRect(dc, &r, band.Get());
        }
        colour = SkinColorFromBytes(enabled ? record.mHot.color : record.mDisabled.color);
    } else {
        colour = SkinColorFromBytes(enabled ? record.mNormal.color : record.mDisabled.color);
    }
    skingdi::Select selected(dc, font);
    int const oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF const oldColour = SetTextColor(dc, colour);
    std::size_t const tab = item.text.find(L'\t');
    if (tab == std::wstring::npos) {
        DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &text, DT_SINGLELINE | DT_VCENTER);
    } else {
        DrawTextW(dc, item.text.c_str(), static_cast<int>(tab), &text, DT_SINGLELINE | DT_VCENTER);
        std::wstring const keys = item.text.substr(tab + 1);
        DrawTextW(dc, keys.c_str(), static_cast<int>(keys.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);

    if (item.IsChecked()) {
        if (skin && !record.mImage4.IsEmpty()) {
            int const top = r.top + m.top + 1;
            int const side = r.bottom - m.bottom - 1 - top;
            RECT const square{r.left + m.left + 1, top, r.left + m.left + 1 + side, top + side};
            DrawSkinImageTransparent(skin, dc, square, record.mImage4, ColorKey(), rtl);
        } else {
            int const cx = r.left + m.left + h / 2, cy = (r.top + r.bottom) / 2;
            RECT const square{cx - 3, cy - 3, cx + 3, cy + 3};
            FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        }
    }
    // Unchecked items would show their command's image here; no image table is ever filled.

    if (item.HasSubmenu()) {
        if (skin && !record.mImage3.IsEmpty()) {
            int const top = r.top + m.top + 1;
            int const side = r.bottom - m.bottom - 1 - top;
            int const right = r.right - m.right - 2;
            RECT const square{right - side, top, right, top + side};
            DrawSkinImageTransparent(skin, dc, square, record.mImage3, ColorKey(), rtl);
        } else {
            int const x = r.right - m.right - 4, mid = (r.top + r.bottom) / 2;
            POINT const triangle[3] = {{x - 4, mid - 4}, {x - 4, mid + 4}, {x, mid}};
            skingdi::Select brush(dc, GetStockObject(BLACK_BRUSH));
            skingdi::Select pen(dc, GetStockObject(BLACK_PEN));
            Polygon(dc, triangle, 3);
        }
    }
}

void SkinPopupMenuWindow::OnPaint()
{
    HWND const window = Hwnd();
    PAINTSTRUCT ps;
    HDC const dc = BeginPaint(window, &ps);
    RECT const client = ClientRect();
    int const width = client.right - client.left, height = client.bottom - client.top;
    if (dc && width > 0 && height > 0) {
        SkinMemDC mem(dc, width, height);
        if (mem.Get()) {
            SkinPopupMenuObject const& record = Record();
            SkinDataManager const* skin = SkinInUse();
            DrawSkinImage(skin, mem.Get(), client, record.mParts[kSkinPartCentre], record.mClientFill, true, RightToLeft());
            skingdi::Object<HFONT> font(CreateSkinFont(record.mFont));
            int const last = std::min(static_cast<int>(mItems.Count()), mFirst + mScroll.visible);
            for (int i = mFirst; i < last; ++i) DrawItem(mem.Get(), i, ItemRect(i), font.Get());
            if (mScroll.scrolling) {
                int const mid = (client.left + client.right) / 2;
                int const top = client.top, bottom = client.bottom;
                POINT const up[3] = {{mid - 4, top + 4}, {mid, top}, {mid + 4, top + 4}};
                POINT const down[3] = {{mid - 4, bottom - 5}, {mid + 4, bottom - 5}, {mid, bottom - 1}};
                skingdi::Select brush(mem.Get(), GetStockObject(BLACK_BRUSH));
                skingdi::Select pen(mem.Get(), GetStockObject(BLACK_PEN));
                Polygon(mem.Get(), up, 3);
                Polygon(mem.Get(), down, 3);
            }
            BitBlt(dc, 0, 0, width, height, mem.Get(), 0, 0, SRCCOPY);
        }
    }
    EndPaint(window, &ps);
}

void SkinPopupMenuWindow::PaintFrame(HDC windowDC)
{
    HWND const window = Hwnd();
    RECT wr;
    GetWindowRect(window, &wr);
    int const width = wr.right - wr.left, height = wr.bottom - wr.top;
    if (width <= 0 || height <= 0) return;
    SkinPopupMenuObject const& record = Record();
    bool const skinned = &record != &mDefault;
    if (skinned && (mRegionSize.cx != width || mRegionSize.cy != height)) {
        mRegionSize = SIZE{width, height};
        ApplyWindowRegion(false);
    }
    SkinMemDC mem(windowDC, width, height);
    if (!mem.Get()) return;
    if (skinned) {
        LayoutForSize(width, height);
        DrawFrameParts(mem.Get());
    } else {
        RECT const whole{0, 0, width, height};
        skingdi::Brush fill(CreateSolidBrush(record.mFrameActive));
        FillRect(mem.Get(), &whole, fill.Get());
    }
    RECT const frame = FrameWidths();
    skingdi::SavedState state(windowDC);
    ExcludeClipRect(windowDC, frame.left, frame.top, width - frame.right, height - frame.bottom);
    BitBlt(windowDC, 0, 0, width, height, mem.Get(), 0, 0, SRCCOPY);
}

LRESULT SkinPopupMenuWindow::OnNcCalcSize(WPARAM wParam, LPARAM lParam)
{
    if (!wParam) return Default(WM_NCCALCSIZE, wParam, lParam);
    auto* const params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
    RECT const frame = FrameWidths();
    RECT& r = params->rgrc[0];
    bool const rtl = RightToLeft();
    r.left += rtl ? frame.right : frame.left;
    r.right -= rtl ? frame.left : frame.right;
    r.top += frame.top;
    r.bottom -= frame.bottom;
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return 0;
}

void SkinPopupMenuWindow::OnShow(bool shown)
{
    HWND const window = Hwnd();
    if (!mParent) {
        if (shown && !mHookedTop) {
            mHookedTop = TopLevelOf(mOwner);
            if (mHookedTop) HookOwner(mHookedTop);
            TakeOwnerFocus();
            ListRoot();
        } else if (!shown) {
            // Still shown: hiding an active popup would leave the next active window to chance.
            GiveBackActivation();
            UnlistRoot();
            if (mHookedTop) UnhookOwner(mHookedTop);
            mHookedTop = nullptr;
        }
    }
    mItemHeight = 0;
    LayoutScroll();
    for (std::size_t i = 0; i < mItems.Count(); ++i) mItems[i].hot = 0;
    mHot = -1;
    if (!mParent) {
        if (shown) {
            // Where the pointer rests as the menu opens is no move (a title's menu opened from
            // the keyboard while the pointer rests on another title must stay open).
            GetCursorPos(&mLastMouse);
            SetCapture(window);
        } else if (GetCapture() == window) {
            ReleaseCapture();
        }
    }
}

LRESULT SkinPopupMenuWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Hwnd();
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_SHOWWINDOW:
        OnShow(wParam != 0);
        return Default(message, wParam, lParam);
    case WM_DRAWITEM:
        return SendMessageW(mOwner, message, wParam, lParam);
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_WINDOWPOSCHANGING:
        // However a popup is shown or moved (a menu bar shows its root with SW_SHOW), it does not
        // take activation.
        if (lParam) reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOACTIVATE;
        return SkinWindowCore::WindowProc(message, wParam, lParam);
    case WM_NCDESTROY:
        KillTimer(window, kSkinMenuSubmenuTimer);
        if (!mParent) {
            UnlistRoot();
            if (mHookedTop) UnhookOwner(mHookedTop);
            mHookedTop = nullptr;
            // The root's window is gone (its owner was destroyed): the chain cannot go on.
            mDone = true;
        }
        {
            LRESULT const result = SkinWindowCore::WindowProc(message, wParam, lParam);
            // The handle is no longer this popup's (an owner destroyed takes its popups along).
            SetClassWindow(nullptr);
            return result;
        }
    case WM_NCCALCSIZE:
        return OnNcCalcSize(wParam, lParam);
    case WM_NCPAINT: {
        WindowDC dc(window);
        if (dc.Get()) PaintFrame(dc.Get());
        return 0;
    }
    case WM_NCACTIVATE:
        if (!wParam && !mChild && mNotifyOwner) {
            // A popup made active all the same lost it to another window: the chain ends here.
            mNotifyOwner = false;
            NotifyEnd();
            PostMessageW(mOwner, kSkinMenuClosed, 0, 0);
            Root()->mDone = true;
        }
        return 1;
    case WM_KEYDOWN:
        OnKeyDown(static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+letter is the popup's Alt mnemonic (the modal loop translates nothing, so the key
        // code stands for the character); no Alt key reaches the popup's own system menu.
        if ((lParam & kAltHeld) && ((wParam >= '0' && wParam <= '9') || (wParam >= 'A' && wParam <= 'Z')))
            OnAltMnemonic(wParam, lParam);
        return 0;
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(window, &screen);
        if (mParent) {
            // The root owns the chain's mouse; it may close this popup while handling it.
            SkinPopupMenuWindow* const root = Root();
            POINT at = screen;
            ScreenToClient(root->Hwnd(), &at);
            PostMessageW(root->Hwnd(), message, wParam, PackPoint(at));
            return 0;
        }
        if (message == WM_MOUSEMOVE) {
            if (screen.x == mLastMouse.x && screen.y == mLastMouse.y) return 0;
            mLastMouse = screen;
            MouseMoveAt(screen);
            bool inChain = false;
            for (SkinPopupMenuWindow* p = this; p && !inChain; p = p->mChild.get()) inChain = p->ContainsScreenPoint(screen);
            if (!inChain && mMode == SkinMenuMode::Bar && !mDone) PostMessageW(mOwner, kSkinMenuMouseOutside, 0, PackPoint(screen));
        } else {
            std::uint32_t id = 0;
            ButtonDownAt(screen, message == WM_RBUTTONDOWN, id);
        }
        return 0;
    }
    case WM_TIMER:
        if (wParam == kSkinMenuSubmenuTimer) {
            KillTimer(window, kSkinMenuSubmenuTimer);
            if (!mChild && mHot >= 0 && mHot < static_cast<int>(mItems.Count())) {
                SkinMenuItem const& item = mItems[static_cast<std::size_t>(mHot)];
                if (item.HasSubmenu() && item.IsEnabled()) OpenSubmenu(mHot);
            }
        }
        return Default(message, wParam, lParam);
    case kSkinMenuCloseSubmenu:
        CloseChild();
        return 0;
    case kSkinMenuChoose: {
        auto const id = static_cast<std::uint32_t>(wParam);
        if (mParent) {
            PostMessageW(mParent->Hwnd(), kSkinMenuChoose, wParam, 0);
            return 0;
        }
        CloseChild();
        EndChain(true);
        Deliver(id);
        return 0;
    }
    case kSkinMenuKey:
        return OnAltMnemonic(wParam, lParam);
    default:
        return SkinWindowCore::WindowProc(message, wParam, lParam);
    }
}

// ---- tracking

namespace {

SkinMenuMode ModeFor(UINT flags, bool systemMenu)
{
    if (systemMenu) return SkinMenuMode::System;
    return (flags & TPM_RETURNCMD) ? SkinMenuMode::Return : SkinMenuMode::Command;
}

}  // namespace

int TrackSkinPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner, bool systemMenu)
{
    if (!menu || !IsMenu(menu) || !owner || !IsWindow(owner)) return 0;
    SkinMenuMode const mode = ModeFor(flags, systemMenu);
    auto root = std::make_unique<SkinPopupMenuWindow>(owner, nullptr, mode);
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), systemMenu ? 0x10000 : 0);
    if (!IsMenu(menu) || !IsWindow(owner) || !root->Create()) return 0;
    root->Fill(menu);
    root->UseCurrentSkin();
    root->PlaceAndShow(x, y, flags);
    HWND const window = root->Hwnd();
    if (gTrackHook) gTrackHook(window);

    // Every end of this chain sets its done flag. A close notice is only dispatched: it may be a
    // late one of an earlier chain or of another root over the same owner.
    bool cancelled = false;
    MSG msg;
    while (!root->Done()) {
        BOOL const got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            // The quit belongs to the program's own loop: leave it there.
            PostQuitMessage(static_cast<int>(msg.wParam));
            cancelled = true;
            break;
        }
        if (got == -1) {
            cancelled = true;
            break;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            cancelled = true;
            break;
        }
        if (systemMenu && (msg.message == WM_NCLBUTTONDOWN || msg.message == WM_NCLBUTTONDBLCLK)) {
            root->NotifyEnd();
            root->Close();
            root.reset();
            DispatchMessageW(&msg);
            return 0;
        }
        DispatchMessageW(&msg);
    }
    if (!IsWindow(window)) cancelled = true;
    root->NotifyEnd();
    root->Close();
    std::uint32_t const result = root->Result();
    root.reset();
    if (cancelled) return 0;
    return mode == SkinMenuMode::Return ? static_cast<int>(result) : 1;
}

int ShowSkinSystemMenu(HWND window)
{
    if (!window || !IsWindow(window)) return 0;
    HMENU const system = GetSystemMenu(window, FALSE);
    if (!system || !IsMenu(system)) return 0;
    HMENU const copy = CopyMenuTree(system, 0);
    if (!copy) return 0;
    bool const zoomed = IsZoomed(window) != 0, iconic = IsIconic(window) != 0;
    UINT const onWhenSized = (zoomed || iconic) ? MF_ENABLED : MF_GRAYED;
    UINT const offWhenSized = (zoomed || iconic) ? MF_GRAYED : MF_ENABLED;
    EnableMenuItem(copy, SC_RESTORE, MF_BYCOMMAND | onWhenSized);
    EnableMenuItem(copy, SC_MOVE, MF_BYCOMMAND | offWhenSized);
    EnableMenuItem(copy, SC_SIZE, MF_BYCOMMAND | offWhenSized);
    EnableMenuItem(copy, SC_MINIMIZE, MF_BYCOMMAND | (iconic ? MF_GRAYED : MF_ENABLED));
    EnableMenuItem(copy, SC_MAXIMIZE, MF_BYCOMMAND | (zoomed ? MF_GRAYED : MF_ENABLED));
    POINT at{};
    GetCursorPos(&at);
    int const result = TrackSkinPopupMenu(copy, 0, at.x + 2, at.y, window, true);
    DestroyMenu(copy);
    return result;
}

// ---- the class

namespace {

SkinSystemMenuSlot gPreviousSystemMenu = nullptr;
bool gOwnSlot = false;

}  // namespace

bool RegisterSkinPopupMenuClass(HINSTANCE instance)
{
    gInstance = instance;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS | CS_CLASSDC;
    wc.lpfnWndProc = &SkinClassWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpszClassName = kSkinPopupMenuClass;
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
    // A recorder a test put into the slot keeps it.
    gPreviousSystemMenu = SetSkinSystemMenuSlot(&ShowSkinSystemMenu);
    gOwnSlot = gPreviousSystemMenu == nullptr;
    if (!gOwnSlot) SetSkinSystemMenuSlot(gPreviousSystemMenu);
    return true;
}

void UnregisterSkinPopupMenuClass(HINSTANCE instance)
{
    if (gOwnSlot) SetSkinSystemMenuSlot(nullptr);
    gOwnSlot = false;
    UnregisterClassW(kSkinPopupMenuClass, instance);
}

SkinMenuTrackHook SetSkinMenuTrackHook(SkinMenuTrackHook hook)
{
    SkinMenuTrackHook const previous = gTrackHook;
    gTrackHook = hook;
    return previous;
}
