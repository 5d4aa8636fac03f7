// CSystemTray: the notification-area icon of tray mode and hiding a window "in the tray".
//
// The icon's callbacks go to a hidden pop-up window of the class library's plain class, which
// this object is bound to. A right click on the icon opens the tray menu (resource 600: Hide,
// Show, in the interface language), a double click posts its default item; both go to the
// target window, else the application's main window. Explorer restarting ("TaskbarCreated") or
// the work area changing brings the icon back, also one whose first add failed (a start before
// the shell's tray), but not one that RemoveIcon took away.
//
// MinimizeToTray and RestoreFromTray move a top-level window out of sight and back: hidden, the
// window is a child of the tray owner, a never-shown pop-up titled product name + "_tray" that
// another running copy finds by its class and title. The owner lives until the process ends.
//
// Every Shell_NotifyIconW goes through one replaceable function, so that tests record the icon
// records instead of talking to the shell. User-interface thread only.
#pragma once

#include "classlib/window.h"
#include "qwframe.h"

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <memory>
#include <string>

// The shell seam: every icon record goes through it. Returns the previous function; an empty
// one restores Shell_NotifyIconW.
using QWShellNotify = std::function<BOOL(DWORD message, NOTIFYICONDATAW const& data)>;
QWShellNotify SetShellNotify(QWShellNotify notify);

// The registered "TaskbarCreated" message, registered when the program starts.
UINT TaskbarCreatedMessage();

// The roads of FindTrayRect as plain functions.
// The notification area with the clock cut off: a clock whose bottom is at least 5 pixels below
// the area's bottom is beside it (horizontal taskbar), else under it.
RECT TrayRectWithoutClock(RECT area, RECT clock);
// From the taskbar's rectangle and edge (ABE_*) when no tray window can be found.
RECT TrayRectFromTaskbar(RECT taskbar, UINT edge);
// The bottom right corner of the work area, when even the taskbar cannot be asked.
RECT TrayRectFromWorkArea(RECT workArea);

class CSystemTray : public classlib::Window, public QWTrayInterface {
    CLASSLIB_MESSAGE_MAP()

public:
    CSystemTray();
    ~CSystemTray() override;  // removes the icon and destroys the icon window
    CSystemTray(CSystemTray const&) = delete;
    CSystemTray& operator=(CSystemTray const&) = delete;

    // ---- QWTrayInterface ----
    bool Create(UINT callbackMessage, std::wstring const& tip, HICON icon, UINT menuId) override;
    bool IsIconShown() const override { return !hidden_; }
    bool SetMenuDefaultItem(UINT item, bool byPosition) override;
    void MinimizeToTray(HWND window, bool forceAnimation) override;
    void RestoreFromTray(HWND window, bool forceAnimation) override;

    // Deletes the icon when it is shown.
    void RemoveIcon();
    // Where the menu commands go; null: the application's main window.
    void SetTargetWindow(HWND target) { target_ = target; }
    // The notification area's rectangle on the screen, for the animation.
    static void FindTrayRect(RECT& rect);
    // The tray owner, created on first use; null when it cannot be created.
    static HWND TrayOwner();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnSettingChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnIconNotification(WPARAM wParam, LPARAM lParam);
    // Brings the icon back after the shell lost or moved it: modify a live icon, add a lost one.
    void ShowIconAgain();
    HWND Target() const;
    UINT DefaultCommand() const;
    void ShowMenu(HWND target);

    NOTIFYICONDATAW data_{};
    UINT menuId_ = 0;
    bool hidden_ = true;   // no icon is shown
    bool removed_ = true;  // the icon was deleted (or never added)
    // RemoveIcon was called: unlike an icon whose add failed, this one is not brought back when
    // the taskbar starts or the work area changes.
    bool removedOnPurpose_ = false;
    HWND target_ = nullptr;
    UINT defaultItem_ = 0;
    bool defaultByPosition_ = false;
    UINT savedFlags_ = 0;  // the flags the icon is re-added with
};

// The frame's tray factory (QWFrameServices::makeTray).
std::unique_ptr<QWTrayInterface> MakeSystemTray();
