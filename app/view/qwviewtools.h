// QWViewTools: what the main view's tool commands own: the modeless tool dialogs (conjugation,
// numbers, add entry, internet search) and the font of the result lists, read from and stored to
// the settings. The view keeps the lists and relays them out with the font.
#pragma once

#include "qwviewdialogs.h"

#include <windows.h>

#include <memory>
#include <string>

class QWViewTools {
public:
    // Reads the font from the settings. A missing face is the default one; a size outside 1 to 72
    // points is missing too (a negative or huge size would lay the list out one character a line,
    // for seconds). Either mended value is stored back.
    void LoadFont();
    // The font dialog over `owner`; true when the user chose a font, then stored.
    bool ChooseFont(HWND owner);
    std::wstring const& FontFace() const { return fontFace_; }
    long FontSize() const { return fontSize_; }  // tenths of a point

    // The dialogs read the host's lists and pair: they come once both exist.
    void CreateDialogs(QWViewDialogHost& host);
    // The view's window goes: the dialogs' windows go with it.
    void DestroyDialogs();
    // Null before CreateDialogs.
    QWViewDialogs* Dialogs() const { return dialogs_.get(); }
    void ApplyInterfaceTexts();
    void EnableDialogs(bool enable);

private:
    std::wstring fontFace_;
    long fontSize_ = 90;
    std::unique_ptr<QWViewDialogs> dialogs_;
};
