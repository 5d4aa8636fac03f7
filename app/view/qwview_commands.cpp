// The main view's commands on the pair and the module (the radios, the module button and menu,
// the direction and reverse-list commands, the interface language), its context menu and the
// clipboard commands.
#include "qwview.h"

#include "classlib/app.h"
#include "qwapp.h"
#include "qwdatamanager.h"
#include "qwproductflags.h"
#include "qwviewhelpers.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

using qwviewhelp::ModuleMatches;
using qwviewhelp::SkinningOn;

namespace {

constexpr UINT kFirstContextMenu = 610;

bool EditSelectionEmpty(HWND edit)
{
    DWORD start = 0;
    DWORD end = 0;
    if (edit) SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == end;
}

}  // namespace

// ---- Direction and module ----

void QWView::ChooseDirection(QWLanguage search)
{
    if (!PairIsValid() || search == search_) return;
    if (search != translation_) return;
    SetLanguagePair(translation_, search_, product_, false);
    FocusSearchBox();
    if (mainList_) mainList_->Refresh();
    if (reverseList_) {
        reverseList_->SetLanguages(kQWNoLanguage, kQWNoLanguage, 0, false);
        InvalidateRect(reverseList_->Handle(), nullptr, TRUE);
    }
    RefreshControls();
}

void QWView::OnLeftLanguageRadio()
{
    ChooseDirection(std::min(search_, translation_));
    SetRadioChecks();
}

void QWView::OnRightLanguageRadio()
{
    ChooseDirection(std::max(search_, translation_));
    SetRadioChecks();
}

void QWView::OnChangeSearchLanguage()
{
    ChooseDirection(translation_);
    SetRadioChecks();
}

void QWView::OnUpdateChangeSearchLanguage(classlib::CmdUI& ui)
{
    ui.Enable(PairIsValid());
}

void QWView::OnModuleButton()
{
    QWModuleChoice current;
    current.search = search_;
    current.translation = translation_;
    current.product = product_;
    TrackModuleMenu(Item(kQWIdModuleButton), current, TPM_LEFTALIGN | TPM_RIGHTBUTTON, Handle());
}

void QWView::OnSelectModule(UINT id)
{
    QWModuleChoice const module = DecodeModuleCommand(id);
    if (module.search == kQWNoLanguage && module.translation == kQWNoLanguage) {
        if (QWFrameInterface* const frame = Frame()) frame->OnDownloadModules();
        return;
    }
    StopAdvancedSearch();
    SetLanguagePair(module.search, module.translation, module.product, false);
    if (mainList_) {
        mainList_->Search(SearchBoxText(), GetSearchType());
        mainList_->Refresh();
    }
    if (reverseList_) {
        reverseList_->SetLanguages(kQWNoLanguage, kQWNoLanguage, 0, false);
        InvalidateRect(reverseList_->Handle(), nullptr, TRUE);
    }
    ApplyInterfaceTexts();
    RefreshControls();
}

void QWView::OnChangeLanguageModule()
{
    QWList<QWModuleType> modules;
    if (QWDataManager* const data = theApp.DataManager()) data->getDictionaryList(modules);
    std::vector<QWModuleType> list;
    for (QWModuleType const& module : modules) list.push_back(module);
    for (size_t i = 0; i < list.size(); ++i) {
        if (!ModuleMatches(list[i], search_, translation_, product_)) continue;
        QWModuleType const& next = list[(i + 1) % list.size()];
        SetLanguagePair(next.mFirstLanguage, next.mSecondLanguage, next.mProduct, false);
        if (reverseList_) {
            reverseList_->SetLanguages(kQWNoLanguage, kQWNoLanguage, 0, false);
            InvalidateRect(reverseList_->Handle(), nullptr, TRUE);
        }
        ApplyInterfaceTexts();
        RefreshControls();
        return;
    }
}

void QWView::OnPreferencesButton()
{
    if (QWFrameInterface* const frame = Frame()) frame->Window().Post(WM_COMMAND, kQWCmdPreferences, 0);
}

void QWView::OnReverseTranslation()
{
    if (!reverseList_) return;
    theApp.SetSettingInt(kQWSettingShowReverse, ReverseShown() ? 0 : 1);
    RefreshControls();
}

void QWView::OnUpdateReverseTranslation(classlib::CmdUI& ui)
{
    ui.Enable(reverseList_ != nullptr);
    ui.SetCheck(theApp.GetSettingInt(kQWSettingShowReverse) > 0 ? 1 : 0);
}

void QWView::OnInterfaceLanguage(UINT id)
{
    if ((id - kQWCmdInterfaceEnglish) % 10 != 0 || id > kQWCmdInterfaceEnglish + 50) return;
    QWLanguage const language = static_cast<QWLanguage>(1 + (id - kQWCmdInterfaceEnglish) / 10);
    if (QWFrameInterface* const frame = Frame()) frame->ApplyInterfaceLanguage(language);
}

// ---- Context menu ----

LRESULT QWView::OnRButtonDown(WPARAM, LPARAM lParam)
{
    POINT const point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HWND const child = ChildWindowFromPointEx(Handle(), point, CWP_SKIPINVISIBLE);
    if (child && (child == (mainList_ ? mainList_->Handle() : nullptr) ||
                  child == (reverseList_ ? reverseList_->Handle() : nullptr)))
        SetFocus(child);
    ShowContextMenu(point);
    return 0;
}

void QWView::OnListRightClick(UINT listId, POINT point)
{
    // The menu's Copy copies what has the focus: the list clicked, not the box or the other list.
    VListBox* const list = listId == kQWIdMainList ? mainList_.get()
                           : listId == kQWIdReverseList ? reverseList_.get()
                                                        : nullptr;
    if (list && list->Handle()) SetFocus(list->Handle());
    ShowContextMenu(point);
}

void QWView::ShowContextMenu(POINT clientPoint)
{
    QWLanguage const language = theApp.InterfaceLanguage();
    UINT const resource = language >= 2 && language <= 6 ? kFirstContextMenu + static_cast<UINT>(language) - 1
                                                         : kFirstContextMenu;
    HMENU const bar = LoadMenuW(classlib::ResourceModule(), MAKEINTRESOURCEW(resource));
    if (!bar) return;
    HMENU const popup = GetSubMenu(bar, 0);
    if (popup && QWProductFlags::Has(kQWFlagOneInterfaceLanguage)) {
        DeleteMenu(popup, 5, MF_BYPOSITION);
        DeleteMenu(popup, 4, MF_BYPOSITION);
    }
    POINT screen = clientPoint;
    ClientToScreen(Handle(), &screen);
    QWFrameInterface* const frame = Frame();
    HWND const owner = SkinningOn() || !frame ? Handle() : frame->Window().Handle();
    if (popup) TrackShellMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen, owner);
    DestroyMenu(bar);
}

// ---- Clipboard ----

void QWView::OnEditCopy()
{
    if (FocusInSearchBox()) {
        if (HWND const edit = SearchEdit()) SendMessageW(edit, WM_COPY, 0, 0);
        return;
    }
    HWND const focus = GetFocus();
    if (reverseList_ && focus == reverseList_->Handle()) reverseList_->CopySelectionToClipboard();
    else if (mainList_) mainList_->CopySelectionToClipboard();
}

void QWView::OnEditCut()
{
    if (!FocusInSearchBox()) return;
    if (HWND const edit = SearchEdit()) SendMessageW(edit, WM_CUT, 0, 0);
}

void QWView::OnEditPaste()
{
    PasteSearchText();
}

void QWView::OnUpdateEditCopy(classlib::CmdUI& ui)
{
    ui.Enable(!(FocusInSearchBox() && EditSelectionEmpty(SearchEdit())));
}

void QWView::OnUpdateEditCut(classlib::CmdUI& ui)
{
    ui.Enable(FocusInSearchBox() && !EditSelectionEmpty(SearchEdit()));
}

void QWView::OnUpdateEditPaste(classlib::CmdUI& ui)
{
    ui.Enable(IsClipboardFormatAvailable(CF_TEXT) != FALSE);
}

