// QWProgressDialog: the modeless window that shows how far an update check, a module-list fetch
// or a download has come: a label, a progress bar and Cancel (template 2000).
//
// The controller creates it with the frame as notify window and the desktop as parent, forwards
// the workers' progress (WM_APP+0x67) and label (WM_APP+0x68) to it and destroys it when a result
// arrives or the user cancels. It never ends itself: Cancel, Escape and the close box post
// WM_APP+0x69 (wParam the bar's position, lParam this dialog's window, so that the frame can
// tell a late cancel of an earlier dialog from one of the current) and hide it.
//
// The label is set by SetLabel only. Any program can send or post WM_APP+0x68 to this window, so
// its lParam is never read as a pointer: the message only shows the label again.
#pragma once

#include "classlib/dialog.h"
#include "qwcommands.h"

#include <string>

class QWProgressDialog : public classlib::Dialog {
    CLASSLIB_MESSAGE_MAP()

public:
    static constexpr UINT kStepMessage = WM_APP + 0x67;   // wParam done, lParam total
    static constexpr UINT kLabelMessage = WM_APP + 0x68;  // shows the label again; lParam unused
    static constexpr UINT kCancelMessage = kQWMsgUpdateCloseProgress;  // to the notify window

    // Creates the window at once (modeless).
    QWProgressDialog(HWND notify, HWND parent);

    std::wstring const& Label() const { return label_; }
    void SetLabel(std::wstring const& label);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(classlib::DataExchange& exchange) override;
    void OnCancel() override;

private:
    LRESULT OnProgressStep(WPARAM done, LPARAM total);
    LRESULT OnProgressLabel(WPARAM, LPARAM);

    std::wstring label_;
    HWND notify_;
};
