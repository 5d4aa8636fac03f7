// QWFrameInterface: the main window as the areas below it see it. The frame implements it and
// names itself the current one while it lives, so that the application object, help, the view
// and the pop-up reach it without knowing the frame's class; a view hosted by another kind of
// frame (or by none, as in tests) finds no current frame there and does without.
#pragma once

#include "qwlanguage.h"

#include <windows.h>

#include <string>

namespace classlib {
class FrameWindow;
}

class QWFrameInterface {
public:
    // The one frame, or null before it is made and once it is being destroyed.
    static QWFrameInterface* Current();

    // The frame's window: its handle, its status line and posting to it.
    virtual classlib::FrameWindow& Window() = 0;
    // The history buttons: hides the live button and shows its grey twin when there is no entry.
    virtual void SetHistoryButtons(bool noPrevious, bool noNext) = 0;
    // Stores the interface language, rebuilds the menus and lets the view re-read its texts.
    virtual void ApplyInterfaceLanguage(QWLanguage language) = 0;
    // Asks every running program for its hot key again.
    virtual void BroadcastHotKeyConflict() = 0;
    // Starts the module download (nothing when the edition has none).
    virtual void OnDownloadModules() = 0;
    // The text of the view's search box (empty without a view).
    virtual std::wstring GetSearchText() const = 0;

protected:
    ~QWFrameInterface() = default;
    // The frame names itself when made and clears itself first thing when destroyed.
    static void SetCurrent(QWFrameInterface* frame);
};

// The window rectangle for a stored placement (left, top, width, height) on the virtual screen
// `screen` (all monitors; the desktop on one): the stored one when width and height are
// positive, within the window system's 16-bit range, and the window overlaps the screen; else
// 50, 50 with a quarter of the desktop's width and half its height. Sums are taken in 64 bits,
// so no stored value can overflow them. The frame restores its placement with it, and the view
// moves the frame back to the stored placement with it.
RECT ChooseWindowPlacement(int left, int top, int width, int height, RECT const& screen);
