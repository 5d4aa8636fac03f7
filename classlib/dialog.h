// Dialog: modal and modeless dialogs from a dialog template, with data exchange.
//
//   - DoModal(parent) runs the platform's modal loop and returns the end code. A null parent
//     means the application's main window as owner; GetDesktopWindow() means no owner at all.
//     Once the dialog is up the layer calls the dialog-up hook (modal.h) from inside the loop,
//     and arms the watchdog when one is set.
//   - CreateModeless(parent) creates the dialog and returns; the pump's pre-translation gives it
//     its dialog keys. Ending a modeless dialog only hides it.
//   - WM_INITDIALOG pushes the members into the controls (UpdateData(false)) through
//     OnInitDialog; OK (IDOK, Enter) reads them back and ends with 1 only when that succeeds;
//     Cancel (IDCANCEL, Escape, the close box) ends with 2 without reading anything. EndDialog
//     ends with any code.
//   - A modal dialog, right after its OnInitDialog, and a modeless one the first time it is
//     shown, is centred on its owner (the application's main window when it has none, as with
//     GetDesktopWindow() as parent, or when the owner is hidden) and kept inside that monitor's
//     work area; a dialog that sizes itself in OnInitDialog is placed with its final size. With
//     the main window minimised or hidden in the tray as well, the dialog is centred in the
//     work area of the monitor the main window comes back on (its restored rectangle's).
//   - A modeless dialog shown again opens where it was left (the user may have moved it), only
//     moved back inside the work area of the monitor it lies most on.
//     DS_CENTER templates and dialogs whose PlacesItself() says true keep their own placement.
// The object must outlive the dialog's window; DoModal's window is gone when it returns.
#pragma once

#include "classlib/data_exchange.h"
#include "classlib/window.h"

#include <functional>

namespace classlib {

class Dialog : public Window {
    CLASSLIB_MESSAGE_MAP()

public:
    explicit Dialog(UINT templateId);
    ~Dialog() override;

    INT_PTR DoModal(HWND parent = nullptr);
    bool CreateModeless(HWND parent = nullptr);
    void EndDialog(int code);

    bool IsModal() const { return modal_; }
    UINT TemplateId() const { return templateId_; }
    // The code the dialog ended with (modeless dialogs included); 0 before.
    int EndCode() const { return endCode_; }

    bool UpdateData(bool save);
    bool PreTranslateMessage(MSG& message) override;

protected:
    virtual void DoDataExchange(DataExchange& exchange);
    // Pushes the members; returns true to let the platform focus the first control.
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // True for a dialog that puts itself where it belongs (at the mouse pointer, say): the layer
    // then leaves its position alone.
    virtual bool PlacesItself() const { return false; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    void HandleOK() { OnOK(); }
    void HandleCancel() { OnCancel(); }
    bool PlacedByTheLayer();
    void PlaceOverOwner();
    void KeepInsideWorkArea();

    UINT templateId_;
    bool modal_ = false;
    int endCode_ = 0;
    bool shownBefore_ = false;  // modeless: placed once, then left where it is
};

// The top-left corner that centres a window of `size` on `over` and keeps it inside
// `workArea`; a window larger than the work area keeps its top-left corner in it.
POINT CenteredInside(SIZE size, RECT const& over, RECT const& workArea);

// The work area of the monitor a rectangle lies most on (the nearest one when it lies on
// none). The platform's by default; tests stand in for a machine with several monitors. An
// empty finder restores the platform's; the previous finder is returned.
using WorkAreaFinder = std::function<RECT(RECT const& rect)>;
WorkAreaFinder SetWorkAreaFinder(WorkAreaFinder finder);

// Where a window comes back when it is restored: its restored rectangle in screen coordinates
// while it is minimised, else its window rectangle (also while it is hidden).
RECT RestoredWindowRect(HWND window);

namespace detail {
// The dialog procedure of every dialog and form view of the layer: at WM_INITDIALOG it binds the
// Window passed as the creation parameter (by subclassing) and hands the message to it.
INT_PTR CALLBACK BindingDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}  // namespace detail

}  // namespace classlib
