// The font dialog of the shell, behind a seam: the main view's Font command asks through
// ChooseShellFont, which opens the platform's font dialog (screen fonts, no script choice) on the
// given face and size; tests install a chooser that records the request and answers at once.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

struct QWFontChoice {
    std::wstring face;
    long tenths = 90;  // the size in tenths of a point
};

// Shows the dialog over `owner`, starting from `choice`; true and the user's choice on OK.
using QWFontChooser = std::function<bool(HWND owner, QWFontChoice& choice)>;

// Installs `chooser` (null: the platform dialog again) and returns the one it replaced.
QWFontChooser SetFontChooser(QWFontChooser chooser);
bool ChooseShellFont(HWND owner, QWFontChoice& choice);
