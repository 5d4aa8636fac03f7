// QWView: the main window's one form view (dialog template 500): the search box with its
// buttons, the two language radios and the module button, the main result list and, in the full
// edition, the reverse result list under it with a splitter between them.
//
// The view owns the look-up state of the main window (language pair, product, search mode) and
// runs every look-up. What the frame needs of it goes through QWViewInterface; what the result
// lists tell it arrives through VListBoxOwner; the tool dialogs reach it through
// QWViewDialogHost. The state several parts share (the pair, the lists, the search box, the
// layout) is the view's; a part whose state is its own holds it in a class of its own.
//
// Where what is:
//   qwview.cpp          construction, message map, window start and end, initial update, the
//                       pair, texts and layout, splitter, keys, the frame's interface, what the
//                       lists tell, modules released and refreshed
//   qwview_search.cpp   look-up, modes, options, advanced search, history, deleting an entry
//   qwview_commands.cpp direction and module commands, context menu, clipboard
//   qwview_tools.cpp    tool dialogs and font (QWViewTools), help and web commands, the
//                       QWViewDialogHost side
//   qwview_drop.cpp     the drop target (its hint language and dragged text)
//   qwviewpopuphost.*   the hot-key pop-up and its poll timer (QWViewPopupHost)
//
// Product flags decide what exists: bit 5 no mode choice (the box is wider), bit 6 no reverse
// list and splitter, bit 7 no tool commands, bit 8 no conjugation, bit 15 no module button, bit
// 20 the hot-key line, bit 25 directional module names. Everything runs on the user-interface
// thread.
#pragma once

#include "classlib/docview.h"
#include "classlib/ole.h"
#include "cimagebuttonwithstyle.h"
#include "csplitterbar.h"
#include "qwcommands.h"
#include "qwdmregexoptions.h"
#include "qwframeinterface.h"
#include "qwhistory.h"
#include "qwmenus.h"
#include "qwsearchtextcombobox.h"
#include "qwviewdialogs.h"
#include "qwviewinterface.h"
#include "qwviewlayout.h"
#include "qwviewpopuphost.h"
#include "qwviewtools.h"
#include "vlistbox.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWModuleType;
template <class T> class QWList;

// The view's dialog template and control ids.
enum QWViewResource : UINT {
    kQWViewTemplate = 500,
    kQWIdSplitter = 998,
    kQWIdSearchBox = 1001,
    kQWIdSearchEdit = 1002,  // the search box's edit field: every focus test counts it as 1001
    kQWIdSearchButton = 1003,
    kQWIdStopButton = 1004,
    kQWIdModeButton = 1005,
    kQWIdLeftRadio = 1006,
    kQWIdModuleButton = 1007,
    kQWIdRightRadio = 1008,
    kQWIdConjugateButton = 1009,
    kQWIdOptionsButton = 1010,
    kQWIdWildcardButton = 1011,
    kQWIdMainList = 1012,
    kQWIdReverseList = 1013,
    kQWIdProgress = 1014,
    kQWIdHotKeyLine = 1015,
};

// Texts of the view (English ids; see qwlocalized.h for the languages).
enum QWViewString : UINT {
    kQWStrGo = 16150,
    kQWStrModeStandard = 14500,  // 14500, 14520, 14540: the mode button by mode
    kQWStrConjugation = 12620,
    kQWStrOptions = 14130,
    kQWStrWildcards = 14110,
    kQWStrHotKey = 13110,
    kQWStrDropHint = 16040,  // "<RED>" the language, "<TEXT>" the dragged text
};

class QWView : public classlib::FormView,
              public QWViewInterface,
              public VListBoxOwner,
              public QWHistoryOwner,
              public QWViewDialogHost {
    CLASSLIB_MESSAGE_MAP()

public:
    QWView();
    ~QWView() override;

    // ---- Look-up state ----
    QWLanguage GetSearchLanguage() const { return search_; }
    QWLanguage GetTranslationLanguage() const { return translation_; }
    unsigned long GetProduct() const { return product_; }
    int Mode() const { return mode_; }
    // Valid: two different nonzero ids, the translation language not 255.
    bool PairIsValid() const;

    // Switches the pair and looks the search text up again (see the source).
    void SetLanguagePair(QWLanguage search, QWLanguage translation, unsigned long product, bool fromPopUp);
    void SetRadioChecks();
    void RefreshControls();
    void LayoutControls(int width, int height);
    void ApplyInterfaceTexts();

    // ---- Looking up (qwview_search.cpp) ----
    // 1 browsing after a history pick; else by mode: 1 -> 2, 2 -> 1, 3 -> 3, any other -> 2.
    int GetSearchType() const;
    void Search();
    void SetSearchText(std::wstring const& text);
    void ShowReverseLookup(UINT listId, std::wstring const& text, bool inTranslation);
    void ApplySearchMode();
    // Ends a running advanced search before the pair or module changes.
    void StopAdvancedSearch() override;
    // After a look-up: enters it into the history (`text` null: the search box's text), or with a
    // given text in Browse mode replaces the newest entry it extends or shortens by one letter.
    void UpdateHistory(std::wstring const* text);
    bool HistoryPick() const { return historyPick_; }
    void SetHistoryPick(bool pick) { historyPick_ = pick; }
    // How long one advanced-search slice may run, and how many positions it may step (0: no
    // limit); tests step one position per slice.
    static void SetSliceLimits(DWORD milliseconds, unsigned long maxPositions);

    // ---- QWHistoryOwner (qwview_search.cpp) ----
    void clearHistory() override;
    void addHistoryRecord(QWLookupRecord* record) override;
    void getHistory(QWList<QWLookupRecord*>& records) override;

    VListBox* MainList() const { return mainList_.get(); }
    VListBox* ReverseList() const { return reverseList_.get(); }
    CSplitterBar& Splitter() { return splitter_; }
    QWSearchTextComboBox& SearchBox() { return searchBox_; }
    CImageButtonWithStyle& ModuleButton() { return moduleButton_; }
    QWDMRegexOptions const& RegexOptions() const { return options_; }
    std::wstring const& FontFace() const { return tools_.FontFace(); }
    long FontSize() const { return tools_.FontSize(); }
    int Split() const { return split_; }
    QWViewLayout const& CurrentLayout() const { return layout_; }
    // The drop target registered on the view (null when OLE refused it).
    IDropTarget* DropTargetInterface() const;

    // ---- QWViewInterface ----
    std::wstring GetSearchText() override;
    void ClearSearchText() override;
    void PasteSearchText() override;
    void StepHistory(int delta) override;
    void SetSearchMode(int mode) override;
    QWLanguage SearchLanguage() override { return search_; }
    QWLanguage TranslationLanguage() override { return translation_; }
    unsigned long Product() override { return product_; }
    void SwitchLanguagePair(QWLanguage search, QWLanguage translation, unsigned long product) override;
    void OnSizeMoveStart() override;
    void OnSizeMoveEnd() override;
    void ReloadTexts() override;
    void ReleaseModules() override;
    void RefreshModules() override;
    void StopHotKeyPopup() override;

    // ---- VListBoxOwner (a right click: qwview_commands.cpp; a stem browsed: qwview_search.cpp) ----
    void OnListSelectionChanged(UINT listId, std::wstring const& text, bool inTranslation) override;
    void OnListRightClick(UINT listId, POINT point) override;
    void OnListStemBrowsed(UINT listId, std::wstring const& text) override;
    void OnListWordChosen(UINT listId, WordChoice const& choice) override;

    // ---- QWViewDialogHost (qwview_tools.cpp) ----
    std::uint32_t ProductFlags() const override;
    QWDataManager* DataManager() const override;
    HWND ViewWindow() const override { return Handle(); }
    QWLanguage SearchLanguage() const override { return search_; }
    QWLanguage TranslationLanguage() const override { return translation_; }
    unsigned long Product() const override { return product_; }
    bool HasList(bool reverse) const override;
    bool ListHasFocus(bool reverse) const override;
    ListSelection Selection(bool reverse) const override;
    std::wstring SearchText() const override { return SearchBoxText(); }
    void BrowseToAddedEntry(std::wstring const& keyword) override;
    void EmptyReverseList() override;
    void SkinDialog(HWND dialog) override;

    // The tool dialogs (null before the view's initial update).
    QWViewDialogs* Dialogs() const { return tools_.Dialogs(); }
    // The hot-key pop-up: null while another running copy has one.
    QWHotKeyWnd* HotKeyPopup() const { return popupHost_.Popup(); }

    void OnInitialUpdate() override;
    bool PreTranslateMessage(MSG& message) override;
    void DoDataExchange(classlib::DataExchange& exchange) override;

private:
    class ViewDropTarget;

    // ---- The view (qwview.cpp) ----
    LRESULT OnInitDialogView(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnSplitterMoved(WPARAM wParam, LPARAM lParam);
    HWND SearchEdit() const { return searchBox_.EditWindow(); }
    bool FocusInSearchBox() const;
    void SelectAllSearchText();
    void FocusSearchBox();
    bool ReverseShown() const;
    std::wstring SearchBoxText() const;
    QWFrameInterface* Frame() const;
    // The pair and product of the settings when an installed module has them, else the first
    // module's (no pair at all without modules).
    static void PairFromSettings(QWLanguage& search, QWLanguage& translation, unsigned long& product);

    // ---- Looking up, modes, options and history (qwview_search.cpp) ----
    void OnSearchButton();
    void OnSearchTextChange();
    void OnSearchTextSelChange();
    void OnStopRegexSearch();
    LRESULT OnRegexSearchStep(WPARAM wParam, LPARAM lParam);
    LRESULT OnRegexSearchDone(WPARAM wParam, LPARAM lParam);
    void OnSearchModeButton();
    void OnSearchMode(UINT id);
    void OnOptionsButton();
    void OnSearchOption(UINT id);
    void OnPatternButton();
    void OnInsertPattern(UINT id);
    void OnClearHistory();
    void OnDeleteEntry();
    void OnUpdateDeleteEntry(classlib::CmdUI& ui);
    // The regular-expression options as the settings hold them.
    void LoadSearchOptions();
    // Switches to a history record's pair and product when they or the list's type differ.
    void SwitchToRecord(QWLookupRecord const& record);
    void SetHistoryButtonsFromSelection();
    void SetHistoryButtons(bool older, bool newer);
    void MoveFrameToStoredPlacement();
    void TrackButtonMenu(HMENU menu, UINT button, bool topRight);
    VListBox* FocusedList() const;

    // ---- Direction, module, context menu and clipboard (qwview_commands.cpp) ----
    // Switches direction so that `search` is the search language, then looks the text up again.
    void ChooseDirection(QWLanguage search);
    void OnLeftLanguageRadio();
    void OnRightLanguageRadio();
    void OnChangeSearchLanguage();
    void OnUpdateChangeSearchLanguage(classlib::CmdUI& ui);
    void OnModuleButton();
    void OnSelectModule(UINT id);
    void OnChangeLanguageModule();
    void OnPreferencesButton();
    void OnReverseTranslation();
    void OnUpdateReverseTranslation(classlib::CmdUI& ui);
    void OnInterfaceLanguage(UINT id);
    LRESULT OnRButtonDown(WPARAM wParam, LPARAM lParam);
    void ShowContextMenu(POINT clientPoint);
    void OnEditCopy();
    void OnEditCut();
    void OnEditPaste();
    void OnUpdateEditCopy(classlib::CmdUI& ui);
    void OnUpdateEditCut(classlib::CmdUI& ui);
    void OnUpdateEditPaste(classlib::CmdUI& ui);

    // ---- Tools, help and the web (qwview_tools.cpp) ----
    void OnConjugate();
    void OnAddEntry();
    void OnTranslateNumbers();
    void OnInternetSearch();
    void OnFont();
    void OnExpressionGuide();
    void OnHelpButton();
    void OnGrammar();
    void OnHelpTopic(UINT id);
    void OnVisitWebSite();
    void OnTranslateViaWeb();

    // ---- The drop target (qwview_drop.cpp) ----
    void RegisterDropTarget();
    void RevokeDropTarget();

    // ---- The hot-key pop-up (qwviewpopuphost.cpp) ----
    void StartHotKeyPopup();
    LRESULT OnTimer(WPARAM wParam, LPARAM lParam);

    // Members go in reverse order: the pop-up first (it holds the view as its history), then the
    // tool dialogs, then the controls' wrappers; the lists went in the destructor already.
    QWLanguage search_ = kQWNoLanguage;
    QWLanguage translation_ = kQWNoLanguage;
    unsigned long product_ = 0;
    int mode_ = 1;
    bool historyPick_ = false;  // the next look-up browses (after a pick from the history)
    std::unique_ptr<VListBox> mainList_;
    std::unique_ptr<VListBox> reverseList_;
    int split_ = 0;
    CSplitterBar splitter_;
    QWDMRegexOptions options_;
    ViewDropTarget* dropTarget_ = nullptr;  // one reference held while registered
    QWSearchTextComboBox searchBox_;
    CImageButtonWithStyle moduleButton_;
    std::wstring searchText_;  // the box's text through data exchange
    int buttonHeight_ = 0;     // the search button's client height once it has one
    int slices_ = 0;           // the advanced search's slice counter
    int historyButtons_ = -1;  // what the frame's history buttons last got (bit 0 older, 1 newer); -1 unknown
    QWViewLayout layout_;
    QWViewTools tools_;
    QWViewPopupHost popupHost_;
};
