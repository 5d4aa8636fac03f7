// QWViewInterface: the main view as the frame sees it. The view implements it; the frame, above
// the view, finds it as its first child window.
#pragma once

#include "qwlanguage.h"

#include <string>

// The main view as the frame sees it.
class QWViewInterface {
public:
    virtual ~QWViewInterface() = default;
    virtual std::wstring GetSearchText() = 0;
    virtual void ClearSearchText() = 0;
    virtual void PasteSearchText() = 0;
    // One step through the search history: +1 back (older), -1 forward.
    virtual void StepHistory(int delta) = 0;
    // 1 Standard, 2 Browse, 3 Advanced.
    virtual void SetSearchMode(int mode) = 0;
    virtual QWLanguage SearchLanguage() = 0;
    virtual QWLanguage TranslationLanguage() = 0;
    virtual unsigned long Product() = 0;
    // Switches the view to the pair and product and refreshes it.
    virtual void SwitchLanguagePair(QWLanguage search, QWLanguage translation, unsigned long product) = 0;
    // The user starts / ends sizing or moving the frame.
    virtual void OnSizeMoveStart() = 0;
    virtual void OnSizeMoveEnd() = 0;
    // Re-reads every localized text after a change of interface language.
    virtual void ReloadTexts() = 0;
    // Before the engine's modules are closed: every result list of the view and its pop-up lets
    // go of them and shows nothing, and nothing in them looks a word up until RefreshModules.
    virtual void ReleaseModules() = 0;
    // After the modules were scanned again: the pair and product from the settings, the current
    // texts looked up again, everything redrawn; looking up is allowed again.
    virtual void RefreshModules() = 0;
    // The program is going: the hot-key pop-up goes now, and with it the hot key and the capture
    // trigger, so that a copy started while this one still winds down has them. None comes back.
    virtual void StopHotKeyPopup() = 0;
};
