// QWFrame: the program's main window, the single-document frame around the main view.
//
// It builds the menu bar of the interface language with the edition's items removed (product
// flags), holds the toolbar and the status line, keeps its placement in the settings, answers
// the messages other programs send it (WM_APP+0x01 to +0x0E below) and runs the hot-key conflict
// protocol with every running program that knows the registered conflict message.
//
// The frame reaches its neighbours only through interfaces, so that each can be built, replaced
// and tested on its own:
//   - QWViewInterface (the view's own header): the main view, the frame's first child window
//     (GetView is null when that child is not one);
//   - QWTrayInterface: the notification-area icon in tray mode, made by the tray factory;
//   - QWPreferencesRunner: runs the preferences dialog modally;
//   - QWUpdateController: the update check and module download, made by its factory; the frame
//     owns it, forwards the update messages and commands to it, and has it finish its workers
//     before the frame goes.
// Without a tray factory there is no icon and tray mode closes like the plain mode; without a
// runner Preferences is grey and "Select Hot Key" only broadcasts again.
//
// The areas below the frame see it as QWFrameInterface. One frame exists at a time (Current());
// it owns itself like every class-library frame.
#pragma once

#include "classlib/bars.h"
#include "classlib/frame.h"
#include "qwcommands.h"
#include "qwframeinterface.h"
#include "qwlanguage.h"
#include "qwviewinterface.h"

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Resource ids of the frame.
enum QWFrameResource : UINT {
    kQWFrameResource = 500,     // menu (English), accelerators, icon
    kQWTrayMenu = 600,
    kQWFirstLanguageMenu = 601, // 601 French ... 605 Portuguese
    kQWToolBarResource = 128,
    kQWToolBarBitmap = 702,
};
constexpr COLORREF kQWToolBarMaskColor = RGB(0xF1, 0xF1, 0xF1);
constexpr UINT kQWConflictTimer = 5;

// ---- The frame's neighbours ----

// The notification-area icon of tray mode.
class QWTrayInterface {
public:
    virtual ~QWTrayInterface() = default;  // removes the icon
    // Adds the icon: callback message to the icon's own window, tip, icon, menu resource. False
    // when the icon could not be shown (the frame lives on without it).
    virtual bool Create(UINT callbackMessage, std::wstring const& tip, HICON icon, UINT menuId) = 0;
    virtual bool IsIconShown() const = 0;
    virtual bool SetMenuDefaultItem(UINT item, bool byPosition) = 0;
    virtual void MinimizeToTray(HWND window, bool forceAnimation) = 0;
    virtual void RestoreFromTray(HWND window, bool forceAnimation) = 0;
};
using QWTrayFactory = std::function<std::unique_ptr<QWTrayInterface>()>;

// Runs the preferences dialog modally over `owner`; true when it ended with OK.
using QWPreferencesRunner = std::function<bool(HWND owner)>;

class QWFrame;

// The update check and module download: the worker thread and the progress dialog live here.
class QWUpdateController {
public:
    virtual ~QWUpdateController() = default;
    // WM_APP+0x64, +0x65, +0x68 and +0x69.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void DownloadModules() = 0;   // 11300
    virtual void CheckForUpdates() = 0;   // 11310
    virtual void AutoCheckForUpdate() {}  // start-up, after the placement is restored
    // Sets the cancel flag and waits, pumping messages and bounded in time, for the workers.
    virtual void CancelAndWait() = 0;
    // Downloaded modules are being installed: the controller waits for each installer inside a
    // message handler of the frame, which must not be destroyed under it.
    virtual bool Installing() const { return false; }
};
using QWUpdateControllerFactory = std::function<std::unique_ptr<QWUpdateController>(QWFrame& frame)>;

// What every frame made from now on uses; empty members mean "not there".
struct QWFrameServices {
    QWTrayFactory makeTray;
    QWPreferencesRunner runPreferences;
    QWUpdateControllerFactory makeUpdateController;
};
void SetFrameServices(QWFrameServices services);
QWFrameServices const& FrameServices();

// ---- Plain rules of the frame ----

// Whether another program's answer to the conflict message carries a hot-key code: bits 8-15
// are 0xFF, nothing above them, a code 0 to 5 below. `code` receives the code.
bool DecodeConflictAnswer(LRESULT answer, uint32_t& code);

// Answers a toolbar tooltip request (TTN_NEEDTEXTW or TTN_NEEDTEXTA) with `text`, cut to the
// request's own 80-character buffer (79 and the terminator); the A form converts to the ANSI
// code page.
void FillToolTipRequest(NMHDR* request, std::wstring const& text);

// The menu resource of an interface language: 500 English (and any unknown code), 601 French,
// 602 Spanish, 603 German, 604 Italian, 605 Portuguese.
UINT MenuResourceFor(QWLanguage language);

// ---- The frame ----

class QWFrame : public classlib::FrameWindow, public QWFrameInterface {
    CLASSLIB_MESSAGE_MAP()

public:
    QWFrame();
    ~QWFrame() override;

    // The one frame, or null.
    static QWFrame* Current();

    // ---- QWFrameInterface ----
    classlib::FrameWindow& Window() override { return *this; }

    // The view (the first child window) when it is one, else null.
    QWViewInterface* GetView() const;
    std::wstring GetSearchText() const override;

    // Loads the menu bar of the interface language, removes what the edition leaves out and
    // puts it in place of the old bar, which is destroyed.
    void BuildMenus();
    // Stores the language, rebuilds menus and tooltips and lets the view re-read its texts.
    void ApplyInterfaceLanguage(QWLanguage language) override;

    // Placement: restored (and the window shown) once at start-up; saved from then on.
    void RestoreWindowPlacement();
    void SaveWindowPlacement();
    bool PlacementRestored() const { return placementRestored_; }

    // Asks every running program for its hot key (see the conflict protocol in qwframe.cpp).
    void BroadcastHotKeyConflict() override;
    // The history buttons: hides the live button and shows its grey twin when there is no entry.
    void SetHistoryButtons(bool noPrevious, bool noNext) override;
    // Runs the preferences dialog, applies a new interface language, broadcasts again.
    void OnPreferences();
    // 11300, also reached through the application object's map.
    void OnDownloadModules() override;

    classlib::ToolBar& GetToolBar() { return toolBar_; }
    classlib::StatusBar& GetStatusBarControl() { return statusBar_; }
    QWTrayInterface* Tray() const { return tray_.get(); }
    QWUpdateController* UpdateController() const { return updateController_.get(); }
    // The conflict timer's id while it is armed, else 0.
    UINT_PTR ConflictTimer() const { return conflictTimer_; }
    // A copy of the application object's list of other programs' hot-key codes, taken under the
    // conflict mutex (the list grows from the broadcast's callbacks).
    std::vector<uint32_t> ConflictingHotKeys() const;

    // Status prompts: nothing for the idle id, else the first line of the localized text.
    std::wstring GetMessageString(UINT id) const override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnClose(WPARAM wParam, LPARAM lParam);
    LRESULT OnMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnterSizeMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnExitSizeMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetMinMaxInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdentify(WPARAM wParam, LPARAM lParam);
    LRESULT OnPairAvailable(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetSearchLanguage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetTranslationLanguage(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetLanguagePair(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuitMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateResult(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateProgress(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateMessage68(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateMessage69(WPARAM wParam, LPARAM lParam);
    LRESULT ForwardUpdateMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void OnCheckForUpdates();
    void OnUpdateChannelBeta();
    void OnUpdateChannelOther();
    void OnHistoryBack();
    void OnHistoryForward();
    void OnNothing();
    void OnTopmost();
    void OnNotTopmost();
    void OnSearchMode(UINT id);
    void OnToggleToolBar();
    void OnExit();
    void OnTrayShow();
    void OnTrayHide();
    void OnUpdateTrayShow(classlib::CmdUI& ui);
    void OnUpdateTrayHide(classlib::CmdUI& ui);
    void OnUpdateExit(classlib::CmdUI& ui);
    void OnUpdatePreferences(classlib::CmdUI& ui);
    void OnUpdateNeedsController(classlib::CmdUI& ui);

    bool TrayIconShown() const;
    void SetTopmost(bool topmost);
    void UpdateToolTips();
    void AskAboutConflict();
    void ArmConflictTimer();
    static void CALLBACK ConflictCallback(HWND window, UINT message, ULONG_PTR data, LRESULT result);

    // Closes the frame with the class library's closing (never this class's OnClose).
    void CloseFrame();
    // The program ends for the user and for a copy started meanwhile: the frame and its icon go,
    // the running copy and the hot key are let go of. The frame itself may stay a while (workers,
    // an installer that runs).
    void EndForTheUser();

    class ConflictLock;

    classlib::ToolBar toolBar_;
    classlib::StatusBar statusBar_;
    HIMAGELIST images_ = nullptr;
    HBITMAP toolBarBitmap_ = nullptr;
    HANDLE conflictMutex_ = nullptr;
    UINT_PTR conflictTimer_ = 0;
    bool asking_ = false;  // the conflict question or the preferences dialog is up
    // The frame is being destroyed: it no longer answers as the running copy, nor with its hot
    // key, so that a copy started meanwhile starts as the only one.
    bool closing_ = false;
    bool placementRestored_ = false;
    std::unique_ptr<QWTrayInterface> tray_;
    std::unique_ptr<QWUpdateController> updateController_;
};
