// QWHotKeyWnd: the small always-on-top pop-up that shows the translation of a word picked up
// from another program (hot key or mouse trigger, qwhotkeycapture.h), beside the pointer, and
// hides itself once the pointer has moved away, or at once by its caption's close button.
//
// It holds its own result list (2305), a search box (2301) whose drop-down mirrors the main
// view's history, the pair's two radios (2302, 2303), the module button (2304) and a picture
// (2306). Every look-up made in it goes into the main view's history through QWHistoryOwner. Its
// parent is a never-shown owner window titled "sorvohotkey", so it has no taskbar button. The
// main view creates one per program (only when no other running copy has one) and deletes it.
// User-interface thread only.
#pragma once

#include "cimagebuttonwithstyle.h"
#include "classlib/gdi.h"
#include "classlib/window.h"
#include "qwhistory.h"
#include "qwhotkeycapture.h"
#include "qwlanguage.h"
#include "qwpopupgeometry.h"
#include "qwsearchtextcombobox.h"
#include "vlistbox.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

enum QWHotKeyWndResource : UINT {
    kQWIdPopupSearchBox = 2301,
    kQWIdPopupLeftRadio = 2302,
    kQWIdPopupRightRadio = 2303,
    kQWIdPopupModuleButton = 2304,
    kQWIdPopupList = 2305,
    kQWIdPopupPicture = 2306,
    kQWPopupBitmap = 706,
    kQWPopupHideTimer = 1,
};

class QWHotKeyWnd : public classlib::Window, public VListBoxOwner {
    CLASSLIB_MESSAGE_MAP()

public:
    // Called when the pop-up's pair changes while it is shown: the main view follows.
    using PairFollower = std::function<void(QWLanguage search, QWLanguage translation, unsigned long product)>;

    // Creates the window and everything in it, registers the configured trigger and advises the
    // capture server (see the source). The fonts stay the caller's.
    QWHotKeyWnd(QWHistoryOwner* history, HFONT searchBoxFont, HFONT radioFont, PairFollower follower);
    ~QWHotKeyWnd() override;
    QWHotKeyWnd(QWHotKeyWnd const&) = delete;
    QWHotKeyWnd& operator=(QWHotKeyWnd const&) = delete;

    // Enter in the box and the posted history pick are looked up here (and consumed).
    bool PreTranslateMessage(MSG& message) override;

    // After a capture: cuts the word, looks it up, records it and shows the pop-up at the pointer.
    void ShowCapturedWord(std::wstring const& word);
    // A word chosen in the list: looked up in the given direction and recorded.
    void LookUp(std::wstring const& text, QWLanguage search, QWLanguage translation, unsigned long product);
    void SetLanguagePair(QWLanguage search, QWLanguage translation, unsigned long product);
    // Pair, font and layout from the settings.
    void ApplySettings();
    // Enters the box's look-up into the main history and rebuilds the box's drop-down from it.
    void RecordLookup();
    // Radio texts and list captions in the interface language.
    void ApplyInterfaceLanguage();
    // Before the engine's modules are closed: the list lets go of them, the window takes no
    // input, and neither a capture nor the box looks anything up until RefreshModules.
    void ReleaseModules();
    // After the rescan: the pair from the settings, the box's text looked up again, input again.
    void RefreshModules();
    bool ModulesReleased() const { return released_; }

    QWHotKeyCapture& Capture() { return capture_; }
    VListBox* List() const { return list_.get(); }
    std::wstring SearchText() const;
    HWND OwnerWindow() const { return owner_.Handle(); }
    QWAutoHideState const& AutoHide() const { return hide_; }

    // ---- VListBoxOwner ----
    void OnListSelectionChanged(UINT, std::wstring const&, bool) override {}
    void OnListRightClick(UINT, POINT) override {}
    void OnListStemBrowsed(UINT, std::wstring const&) override {}
    void OnListWordChosen(UINT listId, WordChoice const& choice) override;

protected:
    bool PreCreateWindow(CREATESTRUCTW& create) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
    LRESULT OnMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnMoving(WPARAM wParam, LPARAM lParam);
    LRESULT OnClose(WPARAM wParam, LPARAM lParam);
    LRESULT OnEnableHotKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnReregisterHotKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnHotKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnCapturedText(WPARAM wParam, LPARAM lParam);
    void OnSearchBoxSelChange();
    void OnLeftLanguageRadio();
    void OnRightLanguageRadio();
    void OnLanguageMenu();
    void OnLinkCommand(UINT id);

    void CreateControls(HFONT searchBoxFont, HFONT radioFont);
    void ChooseDirection(bool smallerFirst);
    void SetRadioTexts();
    void SearchBoxLookUp(bool record);
    void Look(std::wstring const& text, int type);
    void PlaceNearCursor();
    void Hide();  // stops the hide timer and the drag, hides the window
    bool PrimaryButtonDown() const;

    // Opened first: the capture's apartment and server objects outlive every window here.
    QWHotKeyCapture capture_;
    classlib::Window owner_;  // "sorvohotkey", never shown
    QWHistoryOwner* history_;
    PairFollower follower_;
    std::unique_ptr<VListBox> list_;
    QWSearchTextComboBox searchBox_;
    CImageButtonWithStyle moduleButton_;  // 2304: keeps the visual style with its icon
    classlib::Bitmap picture_;  // bitmap 706, drawn into the owner-drawn button 2306
    int width_ = 273;
    int height_ = 330;
    QWAutoHideState hide_;
    bool timerRunning_ = false;
    QWLanguage search_ = kQWNoLanguage;  // the list's pair and product
    QWLanguage translation_ = kQWNoLanguage;
    unsigned long product_ = 0;
    std::wstring text_;
    int lookType_ = kQWStemmedSearch;  // how the list's text was last looked up
    bool released_ = false;            // between ReleaseModules and RefreshModules
};
