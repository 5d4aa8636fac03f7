#include "qwsystemtray.h"

#include "qwapp.h"
#include "qwlocalized.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace {

constexpr size_t kMaxTip = 127;  // characters; the record's field holds 128 with the zero
constexpr int kClockSlack = 5;

// The registered id exists from the start, so that an icon window made later still knows it.
UINT const gTaskbarCreated = RegisterWindowMessageW(L"TaskbarCreated");

QWShellNotify& ShellNotify()
{
    static QWShellNotify notify;
    return notify;
}

bool Notify(DWORD message, NOTIFYICONDATAW const& data)
{
    if (QWShellNotify const& notify = ShellNotify()) return notify(message, data) != FALSE;
    return Shell_NotifyIconW(message, const_cast<NOTIFYICONDATAW*>(&data)) != FALSE;
}

// A loaded menu, destroyed with its submenus when the holder goes.
class LoadedMenu {
public:
    explicit LoadedMenu(UINT id) : menu_(LoadMenuW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id))) {}
    ~LoadedMenu()
    {
        if (menu_) DestroyMenu(menu_);
    }
    LoadedMenu(LoadedMenu const&) = delete;
    LoadedMenu& operator=(LoadedMenu const&) = delete;
    // The first submenu, its items' texts in the interface language; null without one.
    HMENU Popup() const
    {
        HMENU const popup = menu_ ? GetSubMenu(menu_, 0) : nullptr;
        if (!popup) return nullptr;
        int const count = GetMenuItemCount(popup);
        for (int i = 0; i < count; ++i) {
            UINT const id = GetMenuItemID(popup, i);
            if (id == 0 || id == static_cast<UINT>(-1)) continue;
            std::wstring const text = LoadLocalizedString(id);
            if (text.empty()) continue;
            MENUITEMINFOW item{};
            item.cbSize = sizeof item;
            item.fMask = MIIM_STRING;
            item.dwTypeData = const_cast<wchar_t*>(text.c_str());
            SetMenuItemInfoW(popup, static_cast<UINT>(i), TRUE, &item);
        }
        return popup;
    }

private:
    HMENU menu_;
};

struct ChildSearch {
    RECT* rect;
};

BOOL CALLBACK CutClockProc(HWND child, LPARAM lParam)
{
    auto& search = *reinterpret_cast<ChildSearch*>(lParam);
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (wcscmp(name, L"TrayNotifyWnd") == 0) {
        GetWindowRect(child, search.rect);
    } else if (wcscmp(name, L"TrayClockWClass") == 0) {
        RECT clock{};
        GetWindowRect(child, &clock);
        *search.rect = TrayRectWithoutClock(*search.rect, clock);
        return FALSE;
    }
    return TRUE;
}

bool AnimationWanted(bool force)
{
    if (force) return true;
    ANIMATIONINFO animation{};
    animation.cbSize = sizeof animation;
    return SystemParametersInfoW(SPI_GETANIMATION, sizeof animation, &animation, 0) && animation.iMinAnimate != 0;
}

}  // namespace

QWShellNotify SetShellNotify(QWShellNotify notify)
{
    return std::exchange(ShellNotify(), std::move(notify));
}

UINT TaskbarCreatedMessage()
{
    return gTaskbarCreated;
}

RECT TrayRectWithoutClock(RECT area, RECT clock)
{
    if (clock.bottom >= area.bottom - kClockSlack)
        area.right = clock.left;
    else
        area.top = clock.bottom;
    return area;
}

RECT TrayRectFromTaskbar(RECT taskbar, UINT edge)
{
    if (edge == ABE_LEFT || edge == ABE_RIGHT)
        return RECT{taskbar.left, taskbar.bottom - 100, taskbar.right, taskbar.bottom - 16};
    return RECT{taskbar.right - 100, taskbar.top, taskbar.right - 16, taskbar.bottom};
}

RECT TrayRectFromWorkArea(RECT workArea)
{
    workArea.left = workArea.right - 150;
    workArea.top = workArea.bottom - 30;
    return workArea;
}

// ---- CSystemTray ----

const classlib::MessageMap& CSystemTray::ClassMap()
{
    using On = classlib::Handlers<CSystemTray>;
    static const classlib::MessageMap map(&classlib::Window::ClassMap(), {
        On::Message(WM_SETTINGCHANGE, &CSystemTray::OnSettingChange),
    });
    return map;
}

CSystemTray::CSystemTray() = default;

CSystemTray::~CSystemTray()
{
    RemoveIcon();
    Destroy();
}

bool CSystemTray::Create(UINT callbackMessage, std::wstring const& tip, HICON icon, UINT menuId)
{
    if (LOBYTE(LOWORD(GetVersion())) < 4) return false;
    if (!Handle() && !CreateEx(0, classlib::PlainWindowClass(0).c_str(), std::wstring(), WS_POPUP, RECT{}, nullptr, 0))
        return false;

    // The record's size is the shell's second version at this pointer size (936 bytes in the
    // 32-bit build), whatever the headers' newest record is.
    data_ = NOTIFYICONDATAW{};
    data_.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data_.hWnd = Handle();
    data_.uID = menuId;
    data_.uCallbackMessage = callbackMessage;
    data_.hIcon = icon;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    size_t const tipLength = std::min(tip.size(), kMaxTip);
    std::copy_n(tip.c_str(), tipLength, data_.szTip);
    data_.szTip[tipLength] = L'\0';
    menuId_ = menuId;
    savedFlags_ = data_.uFlags;

    bool const added = Notify(NIM_ADD, data_);
    hidden_ = removed_ = !added;
    removedOnPurpose_ = false;
    return added;
}

void CSystemTray::RemoveIcon()
{
    // Also an icon that never came stays away: the taskbar's start must not bring it back.
    removedOnPurpose_ = true;
    if (hidden_) return;
    NOTIFYICONDATAW data = data_;
    data.uFlags = 0;
    Notify(NIM_DELETE, data);
    hidden_ = removed_ = true;
}

void CSystemTray::ShowIconAgain()
{
    if (!Handle() || removedOnPurpose_) return;
    // After a work-area change the icon usually still lives and an add would fail: modify it
    // first, and add it only when the shell no longer knows it (Explorer restarted).
    data_.uFlags = savedFlags_;
    bool const shown = Notify(NIM_MODIFY, data_) || Notify(NIM_ADD, data_);
    hidden_ = removed_ = !shown;
}

bool CSystemTray::SetMenuDefaultItem(UINT item, bool byPosition)
{
    if (item == defaultItem_ && byPosition == defaultByPosition_) return true;
    LoadedMenu const menu(menuId_ ? menuId_ : kQWTrayMenu);
    HMENU const popup = menu.Popup();
    // Only an item the menu has becomes the default.
    if (!popup || !::SetMenuDefaultItem(popup, item, byPosition ? TRUE : FALSE)) return false;
    defaultItem_ = item;
    defaultByPosition_ = byPosition;
    return true;
}

LRESULT CSystemTray::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == gTaskbarCreated && gTaskbarCreated != 0) {
        ShowIconAgain();
        return 0;
    }
    if (message == data_.uCallbackMessage && message != 0) return OnIconNotification(wParam, lParam);
    return classlib::Window::WindowProc(message, wParam, lParam);
}

LRESULT CSystemTray::OnSettingChange(WPARAM wParam, LPARAM)
{
    if (wParam == SPI_SETWORKAREA) ShowIconAgain();
    return 0;
}

HWND CSystemTray::Target() const
{
    if (target_) return target_;
    classlib::Window const* main = theApp.MainWindow();
    return main ? main->Handle() : nullptr;
}

UINT CSystemTray::DefaultCommand() const
{
    if (!defaultByPosition_) return defaultItem_;
    LoadedMenu const menu(menuId_);
    HMENU const popup = menu.Popup();
    return popup ? GetMenuItemID(popup, static_cast<int>(defaultItem_)) : 0;
}

void CSystemTray::ShowMenu(HWND target)
{
    LoadedMenu const menu(menuId_);
    HMENU const popup = menu.Popup();
    if (!popup) return;
    ::SetMenuDefaultItem(popup, defaultItem_, defaultByPosition_ ? TRUE : FALSE);
    POINT cursor{};
    GetCursorPos(&cursor);
    // The menu only closes on a click elsewhere when its owner is in front, and the posted null
    // message lets it close properly after a choice.
    SetForegroundWindow(target);
    TrackPopupMenu(popup, 0, cursor.x, cursor.y, 0, target, nullptr);
    PostMessageW(target, WM_NULL, 0, 0);
}

LRESULT CSystemTray::OnIconNotification(WPARAM wParam, LPARAM lParam)
{
    if (wParam != data_.uID) return 0;
    HWND const target = Target();
    if (!target) return 0;
    switch (static_cast<UINT>(lParam)) {
    case WM_RBUTTONUP:
        ShowMenu(target);
        return 1;
    case WM_LBUTTONDBLCLK:
        SetForegroundWindow(target);
        PostMessageW(target, WM_COMMAND, DefaultCommand(), 0);
        return 1;
    default:
        return 0;
    }
}

// ---- Hiding in the tray ----

void CSystemTray::FindTrayRect(RECT& rect)
{
    if (HWND const taskbar = FindWindowW(L"Shell_TrayWnd", nullptr)) {
        GetWindowRect(taskbar, &rect);
        ChildSearch search{&rect};
        EnumChildWindows(taskbar, &CutClockProc, reinterpret_cast<LPARAM>(&search));
        return;
    }
    APPBARDATA bar{};
    bar.cbSize = sizeof bar;
    if (SHAppBarMessage(ABM_GETTASKBARPOS, &bar)) {
        rect = TrayRectFromTaskbar(bar.rc, bar.uEdge);
        return;
    }
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    rect = TrayRectFromWorkArea(work);
}

namespace {

// One per process, never shown, kept until the process ends.
classlib::Window& OwnerWindow()
{
    static classlib::Window owner;
    return owner;
}

}  // namespace

HWND CSystemTray::TrayOwner()
{
    classlib::Window& owner = OwnerWindow();
    if (!owner.Handle())
        owner.CreateEx(0, classlib::PlainWindowClass(0).c_str(), GetProductName() + L"_tray", WS_POPUP, RECT{},
                       nullptr, 0);
    return owner.Handle();
}

void CSystemTray::MinimizeToTray(HWND window, bool forceAnimation)
{
    if (!window) return;
    if (AnimationWanted(forceAnimation)) {
        RECT from{};
        RECT to{};
        GetWindowRect(window, &from);
        FindTrayRect(to);
        DrawAnimatedRects(window, IDANI_CAPTION, &from, &to);
    }
    if (HWND const owner = TrayOwner()) SetParent(window, owner);
    // Without an owner the window stays where it is, only no longer styled as visible.
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VISIBLE));
}

void CSystemTray::RestoreFromTray(HWND window, bool forceAnimation)
{
    if (!window) return;
    if (AnimationWanted(forceAnimation)) {
        RECT windowRect{};
        RECT trayRect{};
        GetWindowRect(window, &windowRect);
        FindTrayRect(trayRect);
        SetParent(window, nullptr);
        DrawAnimatedRects(window, IDANI_CAPTION, &trayRect, &windowRect);
    } else {
        SetParent(window, nullptr);
    }
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_VISIBLE);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    if (HWND const owner = OwnerWindow().Handle()) SetActiveWindow(owner);
    SetActiveWindow(window);
    SetForegroundWindow(window);
}

std::unique_ptr<QWTrayInterface> MakeSystemTray()
{
    return std::make_unique<CSystemTray>();
}
