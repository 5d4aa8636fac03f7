// SkinDialog: the skin of dialog windows ("#32770"), chosen on every message by the current
// style. A framed dialog (WS_DLGFRAME or DS_MODALFRAME) has its border, caption and client
// background drawn from the FrameWnd record; a plain one (a child or frameless dialog, like the
// main view) keeps the system's non-client behaviour and only shows the skin's background behind
// its controls: its WM_CTLCOLORDLG answer is the hollow brush, and what it does not handle goes
// straight to its own procedure. The core's child bookkeeping (a child control destroyed, the
// toolkit's notification, WM_NCDESTROY) runs in both modes.
#ifndef SORVO_SKIN_FRAMES_SKINDIALOG_H
#define SORVO_SKIN_FRAMES_SKINDIALOG_H

#include "frames/skinborderedwindow.h"

class SkinDialog : public SkinBorderedWindow {
public:
    SkinDialog();
    ~SkinDialog() override;

    // Re-applies a new skin: the cache dropped, a framed dialog kept at its client size, the
    // dialog redrawn.
    SkinObject* SetSkinObject(SkinObject* record) override;
    bool Attach(HWND window) override;
    // The core's detach; a framed dialog without a sizing border keeps its client size.
    void Detach() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Whether a style is a framed dialog's.
    static bool IsFramedStyle(DWORD style) { return (style & (WS_DLGFRAME | DS_MODALFRAME)) != 0; }

private:
    LRESULT PlainProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT FramedProc(UINT message, WPARAM wParam, LPARAM lParam);
    void NcPaint(WPARAM update);
    // Default processing under a style, then the skin's non-client paint.
    LRESULT DefaultThenPaint(UINT message, WPARAM wParam, LPARAM lParam, DWORD substitute);
};

#endif
