// QWViewPopupHost: the main view's hold on the hot-key pop-up. Only one running copy of the
// program has a pop-up (it owns the hot key): while another copy's exists, the host polls for it
// to go with a timer on the view's window, and builds the pop-up once it has. The host owns the
// pop-up and the timer; the view passes on what the pop-up must follow (pair, settings,
// interface language, modules closed and scanned again).
#pragma once

#include "qwlanguage.h"

#include <windows.h>

#include <functional>
#include <memory>

class QWHotKeyWnd;

class QWViewPopupHost {
public:
    // Builds the pop-up when the host may have one (asked at that moment: the view's fonts are
    // read then).
    using Factory = std::function<std::unique_ptr<QWHotKeyWnd>()>;

    QWViewPopupHost();
    ~QWViewPopupHost();
    QWViewPopupHost(QWViewPopupHost const&) = delete;
    QWViewPopupHost& operator=(QWViewPopupHost const&) = delete;

    // Builds the pop-up now, or starts polling on `window` while another copy has one. Nothing
    // on a system without pop-ups or when the pop-up exists.
    void Start(HWND window, Factory factory);
    // A WM_TIMER of the view's window: false when `timerId` is not the host's. True when the
    // host's, and `created` says whether the pop-up was built now (the other copy went).
    bool OnTimer(WPARAM timerId, bool& created);
    // Stops polling and destroys the pop-up (the view's window still exists).
    void Stop();

    // Null while another running copy has the pop-up.
    QWHotKeyWnd* Popup() const { return popup_.get(); }

    void SetLanguagePair(QWLanguage search, QWLanguage translation, unsigned long product);
    void ApplySettings();
    void ApplyInterfaceLanguage();
    void ReleaseModules();
    void RefreshModules();

private:
    void Create();

    HWND window_ = nullptr;
    Factory factory_;
    std::unique_ptr<QWHotKeyWnd> popup_;
    UINT_PTR timer_ = 0;  // the poll timer while another copy's pop-up exists
};
