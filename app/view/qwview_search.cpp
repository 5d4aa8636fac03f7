// The main view's look-ups: the search type a mode uses, running the look-up of the search box,
// the search history in the box's drop-down list, the advanced search in slices with its
// progress bar and stop button, the mode, wildcard and option menus with the options the
// settings hold, the reverse list's look-up of the main list's selection, and deleting an entry
// the user added.
#include "qwview.h"

#include "qwapp.h"
#include "qwcontainers.h"
#include "qwlocalized.h"
#include "qwproductflags.h"
#include "qwsearchmenus.h"
#include "qwviewhelpers.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

namespace {

struct SliceLimits {
    DWORD milliseconds = 10;
    unsigned long maxPositions = 0;
};

SliceLimits& Limits()
{
    static SliceLimits limits;
    return limits;
}

// `a` and `b` differ by one letter at the end: one is the other with one character appended.
bool OneLetterApart(std::wstring const& a, std::wstring const& b)
{
    std::wstring const& shorter = a.size() < b.size() ? a : b;
    std::wstring const& longer = a.size() < b.size() ? b : a;
    return longer.size() == shorter.size() + 1 && longer.compare(0, shorter.size(), shorter) == 0;
}

// The virtual screen: every monitor.
RECT VirtualScreenRect()
{
    int const x = GetSystemMetrics(SM_XVIRTUALSCREEN);
    int const y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{x, y, x + GetSystemMetrics(SM_CXVIRTUALSCREEN), y + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

}  // namespace

using qwviewhelp::ShowControl;

void QWView::SetSliceLimits(DWORD milliseconds, unsigned long maxPositions)
{
    Limits() = SliceLimits{milliseconds, maxPositions};
}

int QWView::GetSearchType() const
{
    if (historyPick_) return kQWBrowsingSearch;
    return SearchTypeOfMode(mode_);
}

// ---- Looking up ----

void QWView::Search()
{
    // Without Browse mode in the edition only Standard and Advanced remain.
    if (!QWProductFlags::Has(kQWFlagBrowseMode) && mode_ != 3) mode_ = 1;
    // A new look-up is refused while an advanced search steps through the list: nothing
    // happens, neither to the reverse list nor to the history. A history pick browses once,
    // and the refused look-up was its once: kept, it would make the next keystroke in Standard
    // mode browse after the search ends.
    if (VListBox::AdvancedSearchRunning()) {
        historyPick_ = false;
        return;
    }
    std::wstring const text = SearchBoxText();
    if (mainList_) {
        int const type = GetSearchType();
        mainList_->Search(text, type);
        if (type == kQWRegexSearch) {
            slices_ = 1000;  // the first slice then sets the progress bar at once
            // An empty pattern starts nothing: no slice and no end would ever hide them.
            if (VListBox::AdvancedSearchRunning()) {
                ShowControl(Item(kQWIdStopButton), true);
                ShowControl(Item(kQWIdProgress), true);
            }
        } else {
            mainList_->Refresh();
            if (type == kQWStemmedSearch) mainList_->SelectTopResult();
        }
    }
    if (reverseList_ && (historyPick_ || mode_ == 2 || mode_ == 3)) {
        reverseList_->SetLanguages(kQWNoLanguage, kQWNoLanguage, 1, false);
        InvalidateRect(reverseList_->Handle(), nullptr, TRUE);
    }
    UpdateHistory(nullptr);
    historyPick_ = false;
}

void QWView::SetSearchText(std::wstring const& text)
{
    HWND const box = Item(kQWIdSearchBox);
    if (!box) return;
    SetWindowTextW(box, text.c_str());
    SetFocus(box);
    SelectAllSearchText();
    if (mode_ != 3 || historyPick_) Search();
}

void QWView::OnSearchButton()
{
    Search();
}

void QWView::OnSearchTextChange()
{
    // Typing searches only where the edition has it, and then only in Browse mode or right after
    // a history pick.
    if (QWProductFlags::Has(kQWFlagNoReverse)) return;
    if (mode_ == 2 || historyPick_) Search();
}

void QWView::ShowReverseLookup(UINT listId, std::wstring const& text, bool inTranslation)
{
    if (!mainList_ || !reverseList_ || listId != kQWIdMainList || text.empty()) return;
    if (inTranslation) {
        reverseList_->SetLanguages(translation_, search_, product_, false);
    } else if (mainList_->GetSearchType() == kQWStemmedSearch) {
        reverseList_->SetLanguages(search_, translation_, product_, false);
    } else {
        reverseList_->SetLanguages(kQWNoLanguage, kQWNoLanguage, 0, true);
        InvalidateRect(reverseList_->Handle(), nullptr, TRUE);
        return;
    }
    reverseList_->Search(text, kQWBrowsingSearch);
    reverseList_->Refresh();
}

void QWView::OnListStemBrowsed(UINT, std::wstring const& text)
{
    UpdateHistory(&text);
}

// ---- Modes ----

void QWView::ApplySearchMode()
{
    // The list is searched again or changes type: a running search must not step it on.
    StopAdvancedSearch();
    if (mainList_ && GetSearchType() != mainList_->GetSearchType()) {
        int const type = GetSearchType();
        mainList_->Search(type == kQWRegexSearch ? std::wstring() : SearchBoxText(), type);
        // An empty advanced search looks nothing up; the list still takes the new type.
        mainList_->SetSearchType(static_cast<QWSearchType>(type));
        mainList_->Refresh();
        if (reverseList_) {
            reverseList_->SetLanguages(kQWNoLanguage, kQWNoLanguage, 0, false);
            InvalidateRect(reverseList_->Handle(), nullptr, TRUE);
        }
    }
    theApp.SetSettingInt(kQWSettingDisplayMode, mode_);
    RefreshControls();
    ApplyInterfaceTexts();
    MoveFrameToStoredPlacement();
    RECT client{};
    GetClientRect(Handle(), &client);
    LayoutControls(client.right, client.bottom);
}

void QWView::MoveFrameToStoredPlacement()
{
    QWFrameInterface* const frame = Frame();
    if (!frame || !frame->Window().Handle()) return;
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    int width = theApp.GetSettingInt(kQWSettingWindowWidth);
    int height = theApp.GetSettingInt(kQWSettingWindowHeight);
    if (width < 1) width = desktop.right / 3;
    if (height < 1) height = desktop.bottom * 2 / 3;
    width = std::max(width, 200);
    height = std::max(height, 220);
    // A stored rectangle out of every monitor's reach gives the frame's default placement.
    RECT const rect = ChooseWindowPlacement(theApp.GetSettingInt(kQWSettingWindowLeft),
                                            theApp.GetSettingInt(kQWSettingWindowTop), width, height,
                                            VirtualScreenRect());
    HWND const window = frame->Window().Handle();
    if (IsZoomed(window) || IsIconic(window)) {
        // Moving a maximized window would leave it flagged maximized at a normal size.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (!GetWindowPlacement(window, &placement)) return;
        placement.rcNormalPosition = rect;
        placement.flags = 0;
        // Where it is maximized now, so that the placement moves nothing but the normal rectangle.
        RECT now{};
        GetWindowRect(window, &now);
        placement.ptMaxPosition = POINT{now.left, now.top};
        SetWindowPlacement(window, &placement);
        return;
    }
    MoveWindow(window, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

void QWView::OnSearchMode(UINT id)
{
    mode_ = ModeOfCommand(id);
    ApplySearchMode();
}

void QWView::TrackButtonMenu(HMENU menu, UINT button, bool topRight)
{
    if (!menu) return;
    RECT rect{};
    if (HWND const control = Item(button)) GetWindowRect(control, &rect);
    POINT const point = topRight ? POINT{rect.right, rect.top} : POINT{rect.left, rect.bottom};
    TrackShellMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN, point, Handle());
    DestroyMenu(menu);
}

void QWView::OnSearchModeButton()
{
    TrackButtonMenu(BuildModeMenu(mode_, QWProductFlags::Get()), kQWIdModeButton, true);
}

void QWView::OnPatternButton()
{
    TrackButtonMenu(BuildWildcardMenu(), kQWIdWildcardButton, false);
}

void QWView::OnOptionsButton()
{
    TrackButtonMenu(BuildOptionsMenu(options_, QWProductFlags::Get()), kQWIdOptionsButton, false);
}

void QWView::LoadSearchOptions()
{
    options_.mUsePosix = theApp.GetSettingInt(kQWSettingUsePosix) != 0;
    options_.mMatchCase = theApp.GetSettingInt(kQWSettingMatchCase) != 0;
    options_.mWholeWordsOnly = theApp.GetSettingInt(kQWSettingMatchWordFragments) <= 0;
    options_.mIgnoreAccents = theApp.GetSettingInt(kQWSettingMatchAccents) <= 0;
    options_.mSearchWithinEntries = theApp.GetSettingInt(kQWSettingSearchDefs) != 0;
}

void QWView::OnSearchOption(UINT id)
{
    // Two settings are stored negated: "Match Word Fragments" and "Match Accents".
    switch (id) {
    case kQWCmdMatchCase:
        options_.mMatchCase = !options_.mMatchCase;
        theApp.SetSettingInt(kQWSettingMatchCase, options_.mMatchCase ? 1 : 0);
        break;
    case kQWCmdUsePosix:
        options_.mUsePosix = !options_.mUsePosix;
        theApp.SetSettingInt(kQWSettingUsePosix, options_.mUsePosix ? 1 : 0);
        break;
    case kQWCmdWholeWords:
        options_.mWholeWordsOnly = !options_.mWholeWordsOnly;
        theApp.SetSettingInt(kQWSettingMatchWordFragments, options_.mWholeWordsOnly ? 0 : 1);
        break;
    case kQWCmdIgnoreAccents:
        options_.mIgnoreAccents = !options_.mIgnoreAccents;
        theApp.SetSettingInt(kQWSettingMatchAccents, options_.mIgnoreAccents ? 0 : 1);
        break;
    case kQWCmdSearchEntries:
        options_.mSearchWithinEntries = !options_.mSearchWithinEntries;
        theApp.SetSettingInt(kQWSettingSearchDefs, options_.mSearchWithinEntries ? 1 : 0);
        break;
    default: break;  // 11713: the options only go to the list again
    }
    if (mainList_ && mainList_->ListBox()) mainList_->ListBox()->setRegexOptions(options_);
    FocusSearchBox();
}

void QWView::OnInsertPattern(UINT id)
{
    if (id == kQWCmdPatternLast) return;  // the empty token changes nothing
    std::wstring const token = PatternToken(id);
    std::wstring const text = SearchBoxText();
    int start = 0;
    int end = 0;
    searchBox_.Edit().RememberedSelection(start, end);
    // The positions date from the box's last loss of focus; the text may have changed since.
    int const length = static_cast<int>(text.size());
    start = std::clamp(start, 0, length);
    bool const keepTail = end >= 0;
    end = std::clamp(end, start, length);
    std::wstring const inserted =
        text.substr(0, static_cast<size_t>(start)) + token + (keepTail ? text.substr(static_cast<size_t>(end)) : L"");
    SetSearchText(inserted);
    int const caret = start + static_cast<int>(token.size());
    if (HWND const box = Item(kQWIdSearchBox)) SendMessageW(box, CB_SETEDITSEL, 0, MAKELPARAM(caret, caret));
}

// ---- Advanced search ----

void QWView::StopAdvancedSearch()
{
    bool const running = VListBox::AdvancedSearchRunning();
    // Sets the stop flag and waits for the driver, answering its sent slices meanwhile.
    if (running) VListBox::CancelAdvancedSearch();
    ShowControl(Item(kQWIdStopButton), false);
    ShowControl(Item(kQWIdProgress), false);
    if (running && mainList_ && mainList_->ListBox()) mainList_->ListBox()->cancelRegexSearch();
}

void QWView::OnStopRegexSearch()
{
    StopAdvancedSearch();
}

LRESULT QWView::OnRegexSearchStep(WPARAM, LPARAM)
{
    if (!mainList_ || !mainList_->ListBox()) return 0;
    if (!mainList_->RunAdvancedSearchSlice(Limits().milliseconds, Limits().maxPositions)) return 0;
    if (++slices_ > 200) {
        slices_ = 0;
        unsigned long minimum = 0;
        unsigned long maximum = 0;
        unsigned long position = 0;
        mainList_->ListBox()->getRegexSearchPosition(minimum, maximum, position);
        // The bar takes ints: positions past their range are scaled down together.
        int shift = 0;
        while ((maximum >> shift) > 0x7FFFFFFFul) ++shift;
        if (HWND const bar = Item(kQWIdProgress)) {
            SendMessageW(bar, PBM_SETRANGE32, static_cast<WPARAM>(minimum >> shift),
                         static_cast<LPARAM>(maximum >> shift));
            SendMessageW(bar, PBM_SETPOS, static_cast<WPARAM>(position >> shift), 0);
        }
    }
    return 1;
}

LRESULT QWView::OnRegexSearchDone(WPARAM, LPARAM)
{
    ShowControl(Item(kQWIdStopButton), false);
    ShowControl(Item(kQWIdProgress), false);
    return 0;
}

// ---- History ----

void QWView::clearHistory()
{
    QWComboHistory::Clear(Item(kQWIdSearchBox));
}

void QWView::addHistoryRecord(QWLookupRecord* record)
{
    HWND const box = Item(kQWIdSearchBox);
    if (!box) {
        delete record;
        return;
    }
    if (!QWComboHistory::Add(box, record)) return;
    SetHistoryButtonsFromSelection();
}

void QWView::getHistory(QWList<QWLookupRecord*>& records)
{
    HWND const box = Item(kQWIdSearchBox);
    int const count = QWComboHistory::Count(box);
    for (int i = 0; i < count; ++i)
        if (QWLookupRecord* const record = QWComboHistory::Record(box, i)) records.push_back(record);
}

void QWView::SetHistoryButtonsFromSelection()
{
    HWND const box = Item(kQWIdSearchBox);
    QWComboHistory::Buttons const buttons =
        QWComboHistory::ButtonsFor(QWComboHistory::Selection(box), QWComboHistory::Count(box));
    SetHistoryButtons(buttons.older, buttons.newer);
}

void QWView::SetHistoryButtons(bool older, bool newer)
{
    // Every look-up sets them, and each change relays the toolbar out: only a change goes out.
    int const state = (older ? 1 : 0) | (newer ? 2 : 0);
    if (state == historyButtons_) return;
    QWFrameInterface* const frame = Frame();
    if (!frame) return;
    frame->SetHistoryButtons(!older, !newer);
    historyButtons_ = state;
}

void QWView::UpdateHistory(std::wstring const* text)
{
    HWND const box = Item(kQWIdSearchBox);
    if (!box) return;
    int const index = QWComboHistory::Selection(box);
    QWLookupRecord const* const newest = QWComboHistory::Record(box, 0);
    bool const isNew =
        index == -1 || (index == 0 && newest && (newest->search != search_ || newest->translation != translation_));
    int const type = mainList_ ? static_cast<int>(mainList_->GetSearchType()) : GetSearchType();
    auto record = std::make_unique<QWLookupRecord>(search_, translation_, product_,
                                                   text ? *text : SearchBoxText(), type);

    // Browsing letter by letter to a stem: the newest entry is replaced, not joined.
    if (text && mode_ == 2 && newest && !newest->text.empty() && newest->search == record->search &&
        newest->translation == record->translation && newest->product == record->product &&
        newest->type == record->type && OneLetterApart(newest->text, record->text)) {
        std::wstring const boxText = SearchBoxText();
        QWComboHistory::Delete(box, 0);
        addHistoryRecord(record.release());
        if (SearchBoxText() != boxText) SetWindowTextW(box, boxText.c_str());
        SetHistoryButtonsFromSelection();
        return;
    }

    DWORD selectionStart = 0;
    DWORD selectionEnd = 0;
    SendMessageW(box, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&selectionStart), reinterpret_cast<LPARAM>(&selectionEnd));
    if ((text || isNew) && !record->text.empty()) {
        addHistoryRecord(record.release());
        SendMessageW(box, CB_SETCURSEL, 0, 0);
    }
    SendMessageW(box, CB_SETEDITSEL, 0, MAKELPARAM(selectionStart, selectionEnd));
    SetHistoryButtonsFromSelection();
}

void QWView::SwitchToRecord(QWLookupRecord const& record)
{
    bool const other = record.search != search_ || record.translation != translation_ ||
                       record.product != product_ ||
                       (mainList_ && static_cast<int>(mainList_->GetSearchType()) != record.type);
    if (!other) return;
    SetLanguagePair(record.search, record.translation, record.product, false);
    SetRadioChecks();
    RefreshControls();
}

void QWView::StepHistory(int delta)
{
    HWND const box = Item(kQWIdSearchBox);
    int const current = std::max(QWComboHistory::Selection(box), 0);
    int const index = current + delta;
    QWLookupRecord const* const found = QWComboHistory::Record(box, index);
    if (!found) return;  // outside the history, or an entry without a record
    // A copy: the look-ups below add entries, and the cap may free the oldest.
    QWLookupRecord const record(found->search, found->translation, found->product, found->text, found->type);
    SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SwitchToRecord(record);
    SetWindowTextW(box, record.text.c_str());
    SelectAllSearchText();
    FocusSearchBox();
    InvalidateRect(box, nullptr, TRUE);
    if (record.type == kQWBrowsingSearch) historyPick_ = true;
    Search();
}

void QWView::OnSearchTextSelChange()
{
    HWND const box = Item(kQWIdSearchBox);
    QWLookupRecord const* const found = QWComboHistory::Record(box, QWComboHistory::Selection(box));
    if (!found) return;
    QWLookupRecord const record(found->search, found->translation, found->product, found->text, found->type);
    // The edit field still holds the old text here: the look-up waits for the posted 1003.
    SwitchToRecord(record);
    if (record.type == kQWBrowsingSearch) historyPick_ = true;
    PostMessageW(Handle(), WM_COMMAND, MAKEWPARAM(kQWIdSearchButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(Item(kQWIdSearchButton)));
}

void QWView::OnClearHistory()
{
    clearHistory();
    SetHistoryButtons(false, false);
}

// ---- Entries ----

VListBox* QWView::FocusedList() const
{
    HWND const focus = GetFocus();
    if (reverseList_ && focus && focus == reverseList_->Handle()) return reverseList_.get();
    return mainList_.get();
}

void QWView::OnDeleteEntry()
{
    VListBox* const list = FocusedList();
    if (!list) return;
    if (!list->IsSelectedDefinitionModifiable()) {
        ShowMessage(kQWStrNotDeletable);
        return;
    }
    // The deletion changes a module a running search may be stepping through.
    StopAdvancedSearch();
    list->DeleteSelectedDefinition();
    SetSearchText(std::wstring());
}

void QWView::OnUpdateDeleteEntry(classlib::CmdUI& ui)
{
    VListBox* const list = FocusedList();
    ui.Enable(list && list->IsSelectedDefinitionModifiable());
}
