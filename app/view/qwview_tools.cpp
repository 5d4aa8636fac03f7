// The main view's tools: the tool dialogs and the font (QWViewTools), the commands that open
// them, the help and web commands, and the view's side of the dialogs (QWViewDialogHost).
#include "qwview.h"

#include "classlib/app.h"
#include "qwapp.h"
#include "qwdatamanager.h"
#include "qwfontchooser.h"
#include "qwhelp.h"
#include "qwlocalized.h"
#include "qwproductflags.h"
#include "qwskintable.h"
#include "qwviewhelpers.h"

// ---- Font and dialogs ----

void QWViewTools::LoadFont()
{
    fontFace_ = theApp.GetSettingString(kQWSettingFont);
    if (fontFace_.empty()) {
        fontFace_ = classlib::LoadResourceString(kQWStrDefaultFont);
        theApp.SetSettingString(kQWSettingFont, fontFace_);
    }
    fontSize_ = theApp.GetSettingInt(kQWSettingFontSize);
    if (fontSize_ < 10 || fontSize_ > 720) {
        fontSize_ = 90;
        theApp.SetSettingInt(kQWSettingFontSize, 90);
    }
}

bool QWViewTools::ChooseFont(HWND owner)
{
    QWFontChoice choice;
    choice.face = fontFace_;
    choice.tenths = fontSize_;
    if (!ChooseShellFont(owner, choice) || choice.face.empty()) return false;
    fontFace_ = choice.face;
    // The dialog offers real sizes only; anything else would be the missing size of a setting.
    fontSize_ = choice.tenths >= 10 && choice.tenths <= 720 ? choice.tenths : 90;
    theApp.SetSettingString(kQWSettingFont, fontFace_);
    theApp.SetSettingInt(kQWSettingFontSize, fontSize_);
    return true;
}

void QWViewTools::CreateDialogs(QWViewDialogHost& host)
{
    dialogs_ = std::make_unique<QWViewDialogs>(
        host, [](UINT topic) { ShowHelpTopic(topic); }, [](std::wstring const& address) { OpenUrl(address); });
    dialogs_->Create();
}

void QWViewTools::DestroyDialogs()
{
    if (dialogs_) dialogs_->Destroy();
}

void QWViewTools::ApplyInterfaceTexts()
{
    if (dialogs_) dialogs_->ApplyInterfaceTexts();
}

void QWViewTools::EnableDialogs(bool enable)
{
    if (dialogs_) dialogs_->EnableDialogs(enable);
}

// ---- Tool commands ----

void QWView::OnConjugate()
{
    if (QWViewDialogs* const dialogs = Dialogs()) dialogs->OnConjugate();
}

void QWView::OnAddEntry()
{
    // The dialogs stop a running advanced search through StopAdvancedSearch before the dialog
    // opens: an entry filed under a stepping search would be browsed to in a list still moving.
    if (QWViewDialogs* const dialogs = Dialogs()) dialogs->OnAddEntry();
}

void QWView::OnTranslateNumbers()
{
    if (QWViewDialogs* const dialogs = Dialogs()) dialogs->OnTranslateNumbers();
}

void QWView::OnInternetSearch()
{
    if (QWViewDialogs* const dialogs = Dialogs()) dialogs->OnInternetSearch();
}

void QWView::OnFont()
{
    if (!tools_.ChooseFont(Handle())) return;
    if (mainList_) mainList_->Relayout(FontSize(), FontFace().c_str());
    if (reverseList_) reverseList_->Relayout(FontSize(), FontFace().c_str());
    popupHost_.ApplySettings();
    RefreshControls();
}

// ---- Help and the web ----

void QWView::OnExpressionGuide()
{
}

void QWView::OnHelpButton()
{
    QWList<QWModuleType> modules;
    if (QWDataManager* const data = theApp.DataManager()) data->getDictionaryList(modules);
    HMENU const menu = BuildHelpMenu(modules);
    POINT point{};
    GetCursorPos(&point);
    TrackShellMenu(menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, point, Handle());
    DestroyMenu(menu);
}

void QWView::OnGrammar()
{
    ShowHelpTopic(kQWFirstHelpTopic);  // the grammar pages live in the user's manual
}

void QWView::OnHelpTopic(UINT id)
{
    // Editions without tools offer no topics: the view answers before the application would.
    if (QWProductFlags::Has(kQWFlagNoTools)) return;
    ShowHelpTopic(id);
}

void QWView::OnVisitWebSite()
{
    OpenUrl(classlib::LoadResourceString(9002));
}

void QWView::OnTranslateViaWeb()
{
    if (QWProductFlags::Has(kQWFlagNoTools) || QWProductFlags::Has(kQWFlagNoWebTranslation)) return;
    OpenUrl(classlib::LoadResourceString(9003));
}

// ---- QWViewDialogHost ----

std::uint32_t QWView::ProductFlags() const
{
    return QWProductFlags::Get();
}

QWDataManager* QWView::DataManager() const
{
    return theApp.DataManager();
}

bool QWView::HasList(bool reverse) const
{
    return (reverse ? reverseList_ : mainList_) != nullptr;
}

bool QWView::ListHasFocus(bool reverse) const
{
    VListBox* const list = reverse ? reverseList_.get() : mainList_.get();
    return list && list->Handle() && GetFocus() == list->Handle();
}

QWViewDialogHost::ListSelection QWView::Selection(bool reverse) const
{
    ListSelection selection;
    VListBox* const list = reverse ? reverseList_.get() : mainList_.get();
    if (!list) return selection;
    selection.text = list->GetSelectedText();
    if (QWWinListBox* const box = list->ListBox()) {
        selection.inTranslation = !selection.text.empty() && box->isSelectionInATranslation();
        selection.searchLanguage = box->getSearchLanguage();
        selection.translationLanguage = box->getTranslationLanguage();
    }
    return selection;
}

void QWView::BrowseToAddedEntry(std::wstring const& keyword)
{
    if (HWND const box = Item(kQWIdSearchBox)) SetWindowTextW(box, keyword.c_str());
    mode_ = 2;
    ApplyInterfaceTexts();  // the mode button names the mode
    if (!mainList_) return;
    mainList_->Search(keyword, kQWBrowsingSearch);
    mainList_->Refresh();
}

void QWView::EmptyReverseList()
{
    if (!reverseList_) return;
    reverseList_->SetLanguages(kQWNoLanguage, kQWNoLanguage, 0, true);
    InvalidateRect(reverseList_->Handle(), nullptr, TRUE);
}

void QWView::SkinDialog(HWND dialog)
{
    if (qwviewhelp::SkinningOn()) qwskin::SkinAttachDialog(dialog, L"Dialog");
}
