// The main view's look-ups: the search type a mode uses, running the look-up of the search box,
// putting a text into the box, the reverse list's look-up of the main list's selection, and
// ending a running advanced search.
#include "qwview.h"

#include "qwapp.h"
#include "qwproductflags.h"

int QWView::GetSearchType() const
{
    if (historyPick_) return kQWBrowsingSearch;
    switch (mode_) {
    case 1: return kQWStemmedSearch;
    case 2: return kQWBrowsingSearch;
    case 3: return kQWRegexSearch;
    default: return kQWStemmedSearch;
    }
}

void QWView::Search()
{
    // Without Browse mode in the edition only Standard and Advanced remain.
    if (!QWProductFlags::Has(kQWFlagBrowseMode) && mode_ != 3) mode_ = 1;
    std::wstring const text = SearchBoxText();
    // A new look-up is refused while an advanced search steps through the list.
    if (mainList_ && !VListBox::AdvancedSearchRunning()) {
        int const type = GetSearchType();
        mainList_->Search(text, type);
        if (type == kQWRegexSearch) {
            slices_ = 1000;  // the first slice then sets the progress bar at once
            if (VListBox::AdvancedSearchRunning()) {
                ShowWindow(Item(kQWIdStopButton), SW_SHOWNA);
                ShowWindow(Item(kQWIdProgress), SW_SHOWNA);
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

void QWView::ApplySearchMode()
{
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
}

void QWView::StopAdvancedSearch()
{
    if (VListBox::AdvancedSearchRunning()) VListBox::CancelAdvancedSearch();
}

void QWView::StepHistory(int)
{
    // The search history lives in the search box's list; stepping through it belongs with it.
}

void QWView::OnListStemBrowsed(UINT, std::wstring const&)
{
    // A browsed stem enters the search history, which keeps it with the box's list.
}
