// The main view itself: construction and the message map, the start (initial update) and the end
// of its window, the language pair, the controls' texts and layout, the splitter, the keys, the
// frame's interface, what the result lists tell, and the modules closed and scanned again.
#include "qwview.h"

#include "classlib/app.h"
#include "qwapp.h"
#include "qwdatamanager.h"
#include "qwhelp.h"
#include "qwhotkeynames.h"
#include "qwlocalized.h"
#include "qwproductflags.h"
#include "qwsearchmenus.h"
#include "qwskintable.h"
#include "qwviewhelpers.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

using qwviewhelp::ModuleMatches;
using qwviewhelp::ShowControl;
using qwviewhelp::SkinningOn;

namespace {

constexpr UINT kCmdCopy = 57634;
constexpr UINT kCmdCut = 57635;
constexpr UINT kCmdPaste = 57637;
constexpr int kMinimumPane = 30;

std::wstring WindowText(HWND window)
{
    if (!window) return std::wstring();
    int const length = GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(std::max(length, 0)) + 1, L'\0');
    int const copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

void Place(HWND control, RECT const& rect)
{
    if (control)
        SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// ---- The view ----

classlib::MessageMap const& QWView::ClassMap()
{
    using On = classlib::Handlers<QWView>;
    static classlib::MessageMap const map(&classlib::FormView::ClassMap(), {
        On::Message(WM_INITDIALOG, &QWView::OnInitDialogView),
        On::Message(WM_DESTROY, &QWView::OnDestroy),
        On::Message(WM_SIZE, &QWView::OnSize),
        On::Message(WM_SETCURSOR, &QWView::OnSetCursor),
        On::Message(WM_RBUTTONDOWN, &QWView::OnRButtonDown),
        On::Message(CSplitterBar::kSplitterMovedMessage, &QWView::OnSplitterMoved),
        On::Command(kQWIdSearchButton, &QWView::OnSearchButton),
        On::Control(kQWIdSearchBox, CBN_EDITCHANGE, &QWView::OnSearchTextChange),
        On::Control(kQWIdSearchBox, CBN_SELCHANGE, &QWView::OnSearchTextSelChange),
        On::Command(kQWIdStopButton, &QWView::OnStopRegexSearch),
        On::Message(VListBox::kSearchSliceMessage, &QWView::OnRegexSearchStep),
        On::Message(VListBox::kSearchDoneMessage, &QWView::OnRegexSearchDone),
        On::Command(kQWIdModeButton, &QWView::OnSearchModeButton),
        On::CommandRange(kQWCmdModeStandard, kQWCmdModeAdvanced, &QWView::OnSearchMode),
        On::Command(kQWIdOptionsButton, &QWView::OnOptionsButton),
        On::CommandRange(kQWCmdMatchCase, kQWCmdPassOptions, &QWView::OnSearchOption),
        On::Command(kQWIdWildcardButton, &QWView::OnPatternButton),
        On::CommandRange(kQWCmdPatternFirst, kQWCmdPatternLast, &QWView::OnInsertPattern),
        On::Command(kQWCmdClearHistory, &QWView::OnClearHistory),
        On::Command(kQWCmdDeleteEntry, &QWView::OnDeleteEntry),
        On::Update(kQWCmdDeleteEntry, &QWView::OnUpdateDeleteEntry),
        On::Command(kQWIdLeftRadio, &QWView::OnLeftLanguageRadio),
        On::Command(kQWIdRightRadio, &QWView::OnRightLanguageRadio),
        On::Command(kQWIdModuleButton, &QWView::OnModuleButton),
        On::Message(WM_TIMER, &QWView::OnTimer),
        On::Command(kQWIdHotKeyLine, &QWView::OnPreferencesButton),
        On::Command(kQWCmdReverse, &QWView::OnReverseTranslation),
        On::Update(kQWCmdReverse, &QWView::OnUpdateReverseTranslation),
        On::CommandRange(kQWCmdInterfaceEnglish, kQWCmdInterfaceEnglish + 50, &QWView::OnInterfaceLanguage),
        On::Command(kQWCmdChangeSearchLanguage, &QWView::OnChangeSearchLanguage),
        On::Update(kQWCmdChangeSearchLanguage, &QWView::OnUpdateChangeSearchLanguage),
        On::Command(kQWCmdChangeModule, &QWView::OnChangeLanguageModule),
        On::CommandRange(kQWFirstModuleCommand, kQWLastModuleCommand, &QWView::OnSelectModule),
        On::Command(kQWCmdExpressionGuide, &QWView::OnExpressionGuide),
        On::Command(kQWCmdHelpMenu, &QWView::OnHelpButton),
        On::Command(kQWCmdWebSite, &QWView::OnVisitWebSite),
        On::Command(kQWCmdWebTranslation, &QWView::OnTranslateViaWeb),
        On::Command(kQWIdConjugateButton, &QWView::OnConjugate),
        On::Command(kQWCmdConjugate, &QWView::OnConjugate),
        On::Command(kQWCmdAddEntry, &QWView::OnAddEntry),
        On::Command(kQWCmdNumbers, &QWView::OnTranslateNumbers),
        On::Command(kQWCmdExampleSearch, &QWView::OnInternetSearch),
        On::Command(kQWCmdFont, &QWView::OnFont),
        On::Command(kQWCmdGrammar, &QWView::OnGrammar),
        On::CommandRange(kQWFirstHelpTopic, kQWLastHelpTopic, &QWView::OnHelpTopic),
        On::Command(kCmdCopy, &QWView::OnEditCopy),
        On::Command(kCmdCut, &QWView::OnEditCut),
        On::Command(kCmdPaste, &QWView::OnEditPaste),
        On::Update(kCmdCopy, &QWView::OnUpdateEditCopy),
        On::Update(kCmdCut, &QWView::OnUpdateEditCut),
        On::Update(kCmdPaste, &QWView::OnUpdateEditPaste),
    });
    return map;
}

QWView::QWView() : classlib::FormView(kQWViewTemplate)
{
}

QWView::~QWView()
{
    // The lists go before the view's window: their drawing reaches the view's data manager.
    mainList_.reset();
    reverseList_.reset();
}

bool QWView::PairIsValid() const
{
    return search_ != kQWNoLanguage && translation_ != kQWNoLanguage && search_ != translation_ &&
           translation_ != kQWSynonyms;
}

QWFrameInterface* QWView::Frame() const
{
    return dynamic_cast<QWFrameInterface*>(GetParentFrame());
}

void QWView::DoDataExchange(classlib::DataExchange& exchange)
{
    classlib::FormView::DoDataExchange(exchange);
    classlib::DdxControl(exchange, kQWIdSearchBox, searchBox_);
    classlib::DdxCBString(exchange, kQWIdSearchBox, searchText_);
    classlib::DdxControl(exchange, kQWIdModuleButton, moduleButton_);
}

LRESULT QWView::OnInitDialogView(WPARAM wParam, LPARAM lParam)
{
    LRESULT const result = classlib::FormView::OnInitDialog(wParam, lParam);
    if (SkinningOn()) {
        qwskin::SkinAttachDialog(Handle(), L"Dialog");
        qwskin::SkinAttachScrollBars(Handle(), 3);
    }
    RegisterDropTarget();
    return result;
}

LRESULT QWView::OnDestroy(WPARAM, LPARAM)
{
    StopAdvancedSearch();
    popupHost_.Stop();  // its history is this view's
    tools_.DestroyDialogs();
    clearHistory();  // the records are the entries' item data: freed before the box goes
    if (SkinningOn()) qwskin::SkinDetachScrollBars(Handle());
    RevokeDropTarget();
    return Default();
}

void QWView::OnInitialUpdate()
{
    classlib::FormView::OnInitialUpdate();

    QWLanguage search = kQWNoLanguage;
    QWLanguage translation = kQWNoLanguage;
    unsigned long product = 0;
    PairFromSettings(search, translation, product);
    SetLanguagePair(search, translation, product, false);
    QWDataManager* const data = theApp.DataManager();

    // The module button's image, the radios pushed like buttons.
    if (HWND const module = Item(kQWIdModuleButton)) {
        HICON const icon = static_cast<HICON>(
            LoadImageW(classlib::ResourceModule(), MAKEINTRESOURCEW(kQWModuleIcon), IMAGE_ICON, 16, 16, LR_SHARED));
        SendMessageW(module, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon));
    }
    if (!SkinningOn()) {
        for (UINT id : {kQWIdLeftRadio, kQWIdRightRadio})
            if (HWND const radio = Item(id))
                SetWindowLongPtrW(radio, GWL_STYLE, GetWindowLongPtrW(radio, GWL_STYLE) | BS_PUSHLIKE);
    } else {
        qwskin::SkinAttachControl(Item(kQWIdLeftRadio), L"LeftLanguageRadio", L"Dialog");
        qwskin::SkinAttachControl(Item(kQWIdRightRadio), L"RightLanguageRadio", L"Dialog");
        qwskin::SkinAttachControl(Item(kQWIdModuleButton), L"LanguageSelector", L"Dialog");
    }

    LoadSearchOptions();

    // The lists and the splitter between them.
    mainList_ = std::make_unique<VListBox>(Handle(), kQWIdMainList, data, false, this, theApp.ProgramFolder());
    if (QWWinListBox* const list = mainList_->ListBox()) {
        list->setMaxLinesPerTerm(1);
        list->enableApproximateSearch(!QWProductFlags::Has(kQWFlagNoApproximateSearch));
        list->enableExactMatchesOnly(QWProductFlags::Has(kQWFlagExactMatchesOnly));
        qwstring url;
        ToQWString(classlib::LoadResourceString(9014), url);
        list->setTTSURL(url);
    }
    if (!QWProductFlags::Has(kQWFlagNoReverse)) {
        reverseList_ = std::make_unique<VListBox>(Handle(), kQWIdReverseList, data, false, this, theApp.ProgramFolder());
        reverseList_->SetSearchType(kQWBrowsingSearch);
    }
    splitter_.Create(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, RECT{0, 0, 0, 0}, Handle(), kQWIdSplitter);
    splitter_.SetMinPaneSize(kMinimumPane);
    split_ = theApp.GetSettingInt(kQWSettingMainListPercent);

    tools_.LoadFont();

    if (QWWinListBox* const list = mainList_->ListBox()) list->setRegexOptions(options_);
    mainList_->SetLanguages(search_, translation_, product_, true);
    mainList_->Relayout(FontSize(), FontFace().c_str());
    if (reverseList_) {
        reverseList_->SetLanguages(kQWNoLanguage, kQWNoLanguage, 0, true);
        reverseList_->Relayout(FontSize(), FontFace().c_str());
    }

    // The tool dialogs read the lists and the pair: they come once both exist.
    tools_.CreateDialogs(*this);

    FocusSearchBox();
    if (QWFrameInterface* const frame = Frame()) frame->SetHistoryButtons(true, true);

    ApplyInterfaceTexts();
    RefreshControls();
    int const mode = theApp.GetSettingInt(kQWSettingDisplayMode);
    mode_ = mode >= 1 && mode <= 3 ? mode : 1;
    ApplySearchMode();

    StartHotKeyPopup();
}

void QWView::PairFromSettings(QWLanguage& search, QWLanguage& translation, unsigned long& product)
{
    search = LanguageFromDisplayName(theApp.GetSettingString(kQWSettingSearchLanguage), kQWEnglish);
    translation = LanguageFromDisplayName(theApp.GetSettingString(kQWSettingTranslationLanguage), kQWEnglish);
    product = static_cast<unsigned long>(theApp.GetSettingInt(kQWSettingProduct));
    QWList<QWModuleType> modules;
    if (QWDataManager* const data = theApp.DataManager()) data->getDictionaryList(modules);
    for (QWModuleType const& module : modules)
        if (ModuleMatches(module, search, translation, product)) return;
    if (modules.empty()) {
        search = translation = kQWNoLanguage;
        product = 0;
    } else {
        QWModuleType const& first = *modules.begin();
        search = first.mFirstLanguage;
        translation = first.mSecondLanguage;
        product = first.mProduct;
    }
}

void QWView::SetLanguagePair(QWLanguage search, QWLanguage translation, unsigned long product, bool fromPopUp)
{
    if (search == search_ && translation == translation_ && product == product_) return;
    if (search < 0 || search >= 14) return;
    if ((translation < 0 || translation >= 14) && translation != kQWSynonyms) return;
    StopAdvancedSearch();
    search_ = search;
    translation_ = translation;
    product_ = product;
    theApp.SetSettingString(kQWSettingSearchLanguage, LanguageDisplayName(search, kQWEnglish));
    theApp.SetSettingString(kQWSettingTranslationLanguage, LanguageDisplayName(translation, kQWEnglish));
    theApp.SetSettingInt(kQWSettingProduct, static_cast<int>(product));
    if (mainList_) {
        mainList_->SetLanguages(search, translation, product, false);
        if (GetSearchType() != kQWRegexSearch) {
            Search();
            if (fromPopUp) InvalidateRect(mainList_->Handle(), nullptr, TRUE);
        } else {
            mainList_->Refresh();
        }
    }
    if (fromPopUp)
        SetRadioChecks();
    else
        popupHost_.SetLanguagePair(search_, translation_, product_);
}

void QWView::SetRadioChecks()
{
    bool const right = search_ > translation_;
    CheckDlgButton(Handle(), kQWIdRightRadio, right ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Handle(), kQWIdLeftRadio, right ? BST_UNCHECKED : BST_CHECKED);
}

bool QWView::ReverseShown() const
{
    return reverseList_ && theApp.GetSettingInt(kQWSettingShowReverse) > 0;
}

void QWView::RefreshControls()
{
    if (!Handle()) return;
    ShowControl(Item(kQWIdStopButton), false);
    ShowControl(Item(kQWIdProgress), false);

    // The radios name the smaller and the larger id; the larger is checked when it searches.
    bool const right = PairIsValid() && search_ > translation_;
    CheckDlgButton(Handle(), kQWIdRightRadio, right ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Handle(), kQWIdLeftRadio, right ? BST_UNCHECKED : BST_CHECKED);
    std::wstring smaller;
    std::wstring larger;
    LanguagePairNames(std::min(search_, translation_), std::max(search_, translation_), smaller, larger);
    SetDlgItemTextW(Handle(), kQWIdLeftRadio, smaller.c_str());
    SetDlgItemTextW(Handle(), kQWIdRightRadio, larger.c_str());

    if (QWProductFlags::Has(kQWFlagHotKeyShown)) {
        std::wstring stored = theApp.GetSettingString(kQWSettingHotkey);
        // F11 and F12 are no longer offered: both become F2, in the setting too.
        if (stored == L"F11" || stored == L"F12") {
            stored = L"F2";
            theApp.SetSettingString(kQWSettingHotkey, stored);
        }
        std::wstring const line = LoadLocalizedString(kQWStrHotKey) + L": " + HotKeyDisplayName(stored);
        SetDlgItemTextW(Handle(), kQWIdHotKeyLine, line.c_str());
    }

    RECT client{};
    GetClientRect(Handle(), &client);
    LayoutControls(client.right, client.bottom);
}

void QWView::LayoutControls(int width, int height)
{
    if (!Handle()) return;
    HWND const box = Item(kQWIdSearchBox);
    HWND const go = Item(kQWIdSearchButton);
    QWViewLayoutInput in;
    in.width = width;
    in.height = height;
    if (box) {
        RECT rect{};
        GetWindowRect(box, &rect);
        in.boxHeight = rect.bottom - rect.top;
        in.boxItemHeight = static_cast<int>(SendMessageW(box, CB_GETITEMHEIGHT, 0, 0));
    }
    // The button's height is measured once it has one, then kept.
    if (go && buttonHeight_ <= 0) {
        RECT rect{};
        GetClientRect(go, &rect);
        buttonHeight_ = rect.bottom - rect.top;
    }
    in.buttonHeight = go ? buttonHeight_ : 0;
    in.flags = QWProductFlags::Get();
    in.mode = mode_;
    in.split = split_;
    in.reverseShown = ReverseShown();
    layout_ = LayoutView(in);
    QWViewLayout const& l = layout_;

    Place(box, l.box);
    Place(go, l.search);
    Place(Item(kQWIdModeButton), l.mode);
    ShowControl(Item(kQWIdModeButton), false);
    Place(Item(kQWIdLeftRadio), l.left);
    Place(Item(kQWIdRightRadio), l.right);
    Place(Item(kQWIdModuleButton), l.module);
    ShowControl(Item(kQWIdModuleButton), l.moduleShown);
    Place(Item(kQWIdConjugateButton), l.conjugate);
    ShowControl(Item(kQWIdConjugateButton), l.conjugateShown);
    Place(Item(kQWIdWildcardButton), l.wildcard);
    Place(Item(kQWIdOptionsButton), l.options);
    ShowControl(Item(kQWIdWildcardButton), l.optionButtonsShown);
    ShowControl(Item(kQWIdOptionsButton), l.optionButtonsShown);
    Place(Item(kQWIdProgress), l.progress);
    Place(Item(kQWIdStopButton), l.stop);
    if (mainList_) {
        Place(mainList_->Handle(), l.main);
        ShowControl(mainList_->Handle(), true);
    }
    if (reverseList_) {
        ShowControl(reverseList_->Handle(), l.reverseShown);
        if (l.reverseShown) Place(reverseList_->Handle(), l.reverse);
    }
    if (splitter_.Handle()) {
        ShowControl(splitter_.Handle(), l.reverseShown && reverseList_);
        if (l.reverseShown && reverseList_) splitter_.SetPanes(mainList_->Handle(), reverseList_->Handle());
    }
    Place(Item(kQWIdHotKeyLine), l.hotKey);
    ShowControl(Item(kQWIdHotKeyLine), l.hotKeyShown);
}

void QWView::ApplyInterfaceTexts()
{
    if (!Handle()) return;
    struct Text {
        UINT control;
        UINT string;
    };
    Text const texts[] = {
        {kQWIdSearchButton, kQWStrGo},
        {kQWIdStopButton, kQWStrCancel},
        {kQWIdConjugateButton, kQWStrConjugation},
        {kQWIdOptionsButton, kQWStrOptions},
        {kQWIdWildcardButton, kQWStrWildcards},
    };
    for (Text const& text : texts) SetDlgItemTextW(Handle(), text.control, LoadLocalizedString(text.string).c_str());
    int const mode = mode_ >= 1 && mode_ <= 3 ? mode_ : 1;
    SetDlgItemTextW(Handle(), kQWIdModeButton,
                    LoadLocalizedString(kQWStrModeStandard + 20 * static_cast<UINT>(mode - 1)).c_str());
    if (mainList_) mainList_->SetCaptions(true);
    if (reverseList_) reverseList_->SetCaptions(true);
    tools_.ApplyInterfaceTexts();
}

LRESULT QWView::OnSize(WPARAM, LPARAM lParam)
{
    Default();
    LayoutControls(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    return 0;
}

LRESULT QWView::OnSetCursor(WPARAM, LPARAM)
{
    SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)));  // IDC_ARROW
    return TRUE;
}

LRESULT QWView::OnSplitterMoved(WPARAM wParam, LPARAM lParam)
{
    // Kept, so that the next layout does not put the old split back, and remembered.
    if (wParam != 0 || lParam != 0 || !mainList_) return 0;
    RECT main{};
    GetWindowRect(mainList_->Handle(), &main);
    split_ = SplitFromHeights(main.bottom - main.top, layout_.listArea, split_);
    theApp.SetSettingInt(kQWSettingMainListPercent, split_);
    return 0;
}

// ---- Keys ----

bool QWView::FocusInSearchBox() const
{
    HWND const focus = GetFocus();
    HWND const box = searchBox_.Handle() ? searchBox_.Handle() : Item(kQWIdSearchBox);
    return focus && box && (focus == box || IsChild(box, focus));
}

void QWView::SelectAllSearchText()
{
    if (HWND const box = Item(kQWIdSearchBox)) SendMessageW(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void QWView::FocusSearchBox()
{
    if (HWND const box = Item(kQWIdSearchBox)) SetFocus(box);
}

bool QWView::PreTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN && GetKeyState(VK_CONTROL) >= 0 && Handle() &&
        (message.hwnd == Handle() || IsChild(Handle(), message.hwnd))) {
        if (message.wParam == VK_TAB) {
            std::vector<HWND> ring;
            if (HWND const box = Item(kQWIdSearchBox)) ring.push_back(box);
            if (mainList_ && mainList_->IsVisible()) ring.push_back(mainList_->Handle());
            if (reverseList_ && reverseList_->IsVisible()) ring.push_back(reverseList_->Handle());
            HWND const focus = GetFocus();
            for (size_t i = 0; i < ring.size(); ++i) {
                if (focus != ring[i] && !IsChild(ring[i], focus)) continue;
                bool const back = GetKeyState(VK_SHIFT) < 0;
                SetFocus(ring[(i + (back ? ring.size() - 1 : 1)) % ring.size()]);
                break;
            }
            return true;
        }
        if (message.wParam == VK_RETURN) {
            SelectAllSearchText();
            FocusSearchBox();
            Search();
            return true;
        }
        if (!FocusInSearchBox()) {
            // The key goes on to the search box's edit, where the pump translates it into the
            // character: typing anywhere starts a new search text.
            FocusSearchBox();
            SelectAllSearchText();
            if (HWND const edit = SearchEdit()) message.hwnd = edit;
            return false;
        }
    }
    return classlib::FormView::PreTranslateMessage(message);
}

// ---- The frame's view interface ----

std::wstring QWView::GetSearchText()
{
    return SearchBoxText();
}

std::wstring QWView::SearchBoxText() const
{
    return Handle() ? WindowText(Item(kQWIdSearchBox)) : std::wstring();
}

void QWView::ClearSearchText()
{
    SetSearchText(std::wstring());
}

void QWView::PasteSearchText()
{
    SelectAllSearchText();
    if (HWND const edit = SearchEdit()) SendMessageW(edit, WM_PASTE, 0, 0);
    Search();
}

void QWView::SetSearchMode(int mode)
{
    mode_ = mode >= 1 && mode <= 3 ? mode : 1;
    ApplySearchMode();
}

void QWView::SwitchLanguagePair(QWLanguage search, QWLanguage translation, unsigned long product)
{
    SetLanguagePair(search, translation, product, false);
    SetRadioChecks();
    RefreshControls();
}

void QWView::OnSizeMoveStart()
{
    if (mainList_) mainList_->SuspendPainting();
    if (reverseList_) reverseList_->SuspendPainting();
}

void QWView::OnSizeMoveEnd()
{
    if (mainList_) mainList_->ResumePainting();
    if (reverseList_) reverseList_->ResumePainting();
}

void QWView::ReloadTexts()
{
    ApplyInterfaceTexts();
    // The lists' captions and measures may have changed: lay the main list out again with them.
    if (mainList_) mainList_->Rebuild();
    if (reverseList_) reverseList_->Refresh();
    RefreshControls();
    // The frame calls this after the preferences and after a change of interface language.
    popupHost_.ApplySettings();
    popupHost_.ApplyInterfaceLanguage();
}

// ---- What the lists tell ----

void QWView::OnListSelectionChanged(UINT listId, std::wstring const& text, bool inTranslation)
{
    ShowReverseLookup(listId, text, inTranslation);
}

void QWView::OnListWordChosen(UINT, WordChoice const& choice)
{
    if (choice.text.empty()) return;
    if (choice.search != kQWNoLanguage &&
        (choice.search != search_ || choice.translation != translation_ || choice.product != product_)) {
        // The switch looks the box's text up: emptied first, the old word is neither looked up
        // in the new direction nor entered into the history.
        SetDlgItemTextW(Handle(), kQWIdSearchBox, L"");
        SetLanguagePair(choice.search, choice.translation, choice.product, false);
        SetRadioChecks();
        RefreshControls();
    }
    SetSearchText(choice.text);
}

// ---- Modules closed and scanned again ----

void QWView::ReleaseModules()
{
    StopAdvancedSearch();
    if (mainList_) mainList_->ReleaseResults();
    if (reverseList_) reverseList_->ReleaseResults();
    popupHost_.ReleaseModules();
    tools_.EnableDialogs(false);
}

void QWView::RefreshModules()
{
    QWLanguage search = kQWNoLanguage;
    QWLanguage translation = kQWNoLanguage;
    unsigned long product = 0;
    PairFromSettings(search, translation, product);
    search_ = search;
    translation_ = translation;
    product_ = product;
    theApp.SetSettingString(kQWSettingSearchLanguage, LanguageDisplayName(search, kQWEnglish));
    theApp.SetSettingString(kQWSettingTranslationLanguage, LanguageDisplayName(translation, kQWEnglish));
    theApp.SetSettingInt(kQWSettingProduct, static_cast<int>(product));
    if (mainList_) {
        // The released list has no pair: this sets it whatever it was before.
        mainList_->SetLanguages(search, translation, product, false);
        int const type = GetSearchType();
        // An advanced search was stopped with the release; it is not started again unasked.
        if (type != kQWRegexSearch) mainList_->Search(SearchBoxText(), type);
        mainList_->Refresh();
        InvalidateRect(mainList_->Handle(), nullptr, TRUE);
        // As after a look-up: the top result selected fills the reverse list again.
        if (type == kQWStemmedSearch) mainList_->SelectTopResult();
    }
    tools_.EnableDialogs(true);
    SetRadioChecks();
    RefreshControls();
    popupHost_.RefreshModules();
}
