#include "qwconjugationdialog.h"

#include "qwlanguagelist.h"

#include "qwlocalized.h"
#include "dialogs_ids.h"

#include "classlib/strings.h"

#include "qwdatamanager.h"

#include <vector>

namespace {

constexpr UINT kStrTitle = 12620;  // "Conjugation"
constexpr UINT kStrGo = 16150;
constexpr UINT kStrNoSuchVerb = 12630;
// The pronoun and its form are split by a tab: the forms field has a column at 72 dialog units,
// the details field at 24.
constexpr unsigned long kFormSeparator = 9;
constexpr int kFormsTabStop = 72;
constexpr int kDetailsTabStop = 24;

std::wstring ListText(HWND list, LRESULT index)
{
    LRESULT const length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length == LB_ERR || length <= 0) return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

classlib::MessageMap const& QWConjugationDialog::ClassMap()
{
    using On = classlib::Handlers<QWConjugationDialog>;
    static classlib::MessageMap const map(&classlib::Dialog::ClassMap(), {
        On::Control(IDC_QW_VERB, EN_CHANGE, &QWConjugationDialog::OnVerbChange),
        On::Control(IDC_QW_VERB, EN_KILLFOCUS, &QWConjugationDialog::OnVerbKillFocus),
        On::Control(IDC_QW_CONJUGATION_LANGUAGE, CBN_SELCHANGE, &QWConjugationDialog::OnModelHelp),
        On::Control(IDC_QW_TENSE, CBN_SELCHANGE, &QWConjugationDialog::OnConjugate),
        On::Control(IDC_QW_VERB_SUGGESTIONS, LBN_DBLCLK, &QWConjugationDialog::OnListDblClk),
        On::Control(IDC_QW_VERB_SUGGESTIONS, LBN_KILLFOCUS, &QWConjugationDialog::OnVerbKillFocus),
        On::Message(WM_CLOSE, &QWConjugationDialog::OnClose),
        On::Message(WM_SHOWWINDOW, &QWConjugationDialog::OnShowWindow),
    });
    return map;
}

QWConjugationDialog::QWConjugationDialog(QWLanguage language, QWDataManager* dataManager, QWHelpTopicOpener help)
    : Dialog(IDD_QW_CONJUGATION), language_(language), dataManager_(dataManager), help_(std::move(help))
{
    CreateModeless(GetDesktopWindow());
}

void QWConjugationDialog::DoDataExchange(classlib::DataExchange& exchange)
{
    classlib::DdxText(exchange, IDC_QW_VERB, verb_);
    classlib::DdxText(exchange, IDC_QW_FORMS, forms_);
    classlib::DdxText(exchange, IDC_QW_VERB_DETAILS, details_);
}

bool QWConjugationDialog::OnInitDialog()
{
    int formsStop = kFormsTabStop;
    int detailsStop = kDetailsTabStop;
    SendMessageW(Item(IDC_QW_FORMS), EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&formsStop));
    SendMessageW(Item(IDC_QW_VERB_DETAILS), EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&detailsStop));
    ApplyTexts();
    settingVerb_ = true;
    UpdateData(false);
    settingVerb_ = false;
    ShowVScrollIfNeeded(Item(IDC_QW_FORMS));
    ShowVScrollIfNeeded(Item(IDC_QW_VERB_DETAILS));
    HWND const list = Item(IDC_QW_VERB_SUGGESTIONS);
    SetWindowPos(list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(list, SW_HIDE);
    return true;
}

void QWConjugationDialog::ApplyTexts()
{
    SetText(LoadLocalizedString(kStrTitle));
    SetDlgItemTextW(Handle(), IDOK, LoadLocalizedString(kStrGo).c_str());
    QWLanguage const shown = FillConjugationLanguages(Item(IDC_QW_CONJUGATION_LANGUAGE), dataManager_, language_);
    if (shown != kQWNoLanguage) language_ = shown;
}

void QWConjugationDialog::ApplyInterfaceTexts()
{
    if (!Handle()) return;
    ApplyTexts();
    Rebuild();
}

void QWConjugationDialog::SelectLanguage(QWLanguage language)
{
    if (!Handle() || !SelectItemData(Item(IDC_QW_CONJUGATION_LANGUAGE), language)) return;
    // Tense codes belong to a language: a code kept from another one names another tense.
    if (language != language_) lastTense_ = kNoTense;
    language_ = language;
}

void QWConjugationDialog::SetVerb(std::wstring const& text)
{
    verb_ = text;
    settingVerb_ = true;
    UpdateData(false);
    settingVerb_ = false;
    Rebuild();
    ShowVScrollIfNeeded(Item(IDC_QW_FORMS));
    ShowVScrollIfNeeded(Item(IDC_QW_VERB_DETAILS));
}

bool QWConjugationDialog::SuggestionsShown() const
{
    HWND const list = Item(IDC_QW_VERB_SUGGESTIONS);
    return list && (GetWindowLongPtrW(list, GWL_STYLE) & WS_VISIBLE) != 0;
}

void QWConjugationDialog::ShowSuggestions()
{
    HWND const list = Item(IDC_QW_VERB_SUGGESTIONS);
    if (formsRedraw_) {
        SendMessageW(Item(IDC_QW_FORMS), WM_SETREDRAW, FALSE, 0);
        formsRedraw_ = false;
    }
    SetWindowPos(list, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void QWConjugationDialog::HideSuggestions()
{
    ShowWindow(Item(IDC_QW_VERB_SUGGESTIONS), SW_HIDE);
    if (formsRedraw_) return;
    formsRedraw_ = true;
    HWND const forms = Item(IDC_QW_FORMS);
    SendMessageW(forms, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(forms, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

void QWConjugationDialog::OnVerbChange()
{
    if (settingVerb_) return;
    std::wstring const text = classlib::GetWindowString(Item(IDC_QW_VERB));
    if (text.empty() || !dataManager_) {
        HideSuggestions();
        return;
    }
    qwstring typed;
    ToQWString(text, typed);
    QWList<qwstring> verbs;
    dataManager_->getMatchingVerbs(language_, typed, verbs, true, kMaxSuggestions, true, true);
    if (verbs.empty()) {
        HideSuggestions();
        return;
    }
    HWND const list = Item(IDC_QW_VERB_SUGGESTIONS);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (QWList<qwstring>::const_iterator it = verbs.begin(); !it.isAtEnd(); ++it)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(FromQWString(*it).c_str()));
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    ShowSuggestions();
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
}

// Also when the suggestion list loses the focus: the focus may have gone there from the verb
// field and then on elsewhere.
void QWConjugationDialog::OnVerbKillFocus()
{
    HWND const focus = GetFocus();
    if (focus != Item(IDC_QW_VERB) && focus != Item(IDC_QW_VERB_SUGGESTIONS)) HideSuggestions();
}

void QWConjugationDialog::OnModelHelp()
{
    HWND const combo = Item(IDC_QW_CONJUGATION_LANGUAGE);
    auto const chosen = static_cast<QWLanguage>(SelectedItemData(combo, language_));
    UINT topic = 0;
    if (chosen == kQWNorwegian) topic = 9542;
    else if (chosen == kQWLatin) topic = 9543;
    else if (chosen == kQWEsperanto) topic = 9544;
    if (topic != 0) {
        // These languages have a page of verb models instead of a conjugator: the conjugation
        // shown stays, and so does the language it is in.
        SelectItemData(combo, language_);
        if (help_) help_(topic);
        return;
    }
    language_ = chosen;
    lastTense_ = kNoTense;
    Rebuild();
}

void QWConjugationDialog::OnConjugate()
{
    UpdateData(true);
    Conjugate();
}

void QWConjugationDialog::OnListDblClk()
{
    Pick();
}

void QWConjugationDialog::OnOK()
{
    HideSuggestions();
    Rebuild();
}

void QWConjugationDialog::OnCancel()
{
    HideSuggestions();
    Dialog::OnCancel();
}

LRESULT QWConjugationDialog::OnClose(WPARAM, LPARAM)
{
    HideSuggestions();
    ShowWindow(Handle(), SW_HIDE);
    return 0;
}

LRESULT QWConjugationDialog::OnShowWindow(WPARAM show, LPARAM)
{
    if (!show) HideSuggestions();
    return Default();
}

void QWConjugationDialog::Pick()
{
    HWND const list = Item(IDC_QW_VERB_SUGGESTIONS);
    LRESULT const selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    std::wstring const text = selected == LB_ERR ? std::wstring() : ListText(list, selected);
    if (text.empty()) {
        // No selection, or the empty line between the infinitives of which the typed text is a
        // form and those that begin with it: conjugate what is typed.
        HideSuggestions();
        Rebuild();
        return;
    }
    SetVerb(text);
    HideSuggestions();
}

void QWConjugationDialog::MoveSuggestion(int step)
{
    HWND const list = Item(IDC_QW_VERB_SUGGESTIONS);
    LRESULT const count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    if (count == LB_ERR || count <= 0) return;
    LRESULT const selected = SendMessageW(list, LB_GETCURSEL, 0, 0);
    LRESULT next;
    if (selected == LB_ERR) {
        if (step < 0) return;
        next = 0;
    } else {
        next = selected + step;
    }
    // The separator cannot be chosen: step over it.
    while (next >= 0 && next < count && ListText(list, next).empty()) next += step;
    if (next < 0 || next >= count) return;
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(next), 0);
}

bool QWConjugationDialog::PreTranslateMessage(MSG& message)
{
    if (message.message == WM_KEYDOWN && Handle()) {
        bool const shift = GetKeyState(VK_SHIFT) < 0;
        WPARAM const key = message.wParam;
        if (SuggestionsShown()) {
            switch (key) {
            case VK_TAB:
            case VK_RETURN: {
                Pick();
                HWND const verb = Item(IDC_QW_VERB);
                SendMessageW(verb, EM_SETSEL, 0, -1);
                SendMessageW(verb, EM_SCROLLCARET, 0, 0);
                if (key == VK_TAB) SetFocus(Item(shift ? IDOK : IDC_QW_CONJUGATION_LANGUAGE));
                return true;
            }
            case VK_ESCAPE:
                SendMessageW(Item(IDC_QW_VERB_SUGGESTIONS), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
                return true;
            case VK_UP:
                MoveSuggestion(-1);
                return true;
            case VK_DOWN:
                MoveSuggestion(1);
                return true;
            default:
                break;
            }
        } else if (key == VK_TAB) {
            static UINT const cycle[] = {IDOK, IDC_QW_VERB, IDC_QW_CONJUGATION_LANGUAGE, IDC_QW_TENSE};
            constexpr int n = 4;
            int const id = GetDlgCtrlID(GetFocus());
            int at = -1;
            for (int i = 0; i < n; ++i)
                if (static_cast<int>(cycle[i]) == id) at = i;
            int const next = at < 0 ? (shift ? n - 1 : 0) : (at + (shift ? n - 1 : 1)) % n;
            SetFocus(Item(cycle[next]));
            return true;
        }
    }
    return Dialog::PreTranslateMessage(message);
}

void QWConjugationDialog::Rebuild()
{
    UpdateData(true);
    forms_.clear();
    if (!verb_.empty() && dataManager_) {
        qwstring text;
        ToQWString(verb_, text);
        QWVerb verb;
        if (dataManager_->getVerb(language_, text, verb)) {
            HWND const tenses = Item(IDC_QW_TENSE);
            QWList<int> codes;
            dataManager_->getTenses(language_, verb, codes, false);
            std::vector<int> list;
            for (QWList<int>::const_iterator it = codes.begin(); !it.isAtEnd(); ++it) list.push_back(*it);
            // Most verbs of a language have the same tenses: the list is filled again only when
            // they differ, which spares a Go most of its time.
            if (list != tenseCodes_ || language_ != tensesLanguage_) {
                SendMessageW(tenses, CB_RESETCONTENT, 0, 0);
                for (int code : list) {
                    qwstring name;
                    dataManager_->getTenseName(language_, code, name);
                    AddComboItem(tenses, FromQWString(name).c_str(), code);
                }
                tenseCodes_ = std::move(list);
                tensesLanguage_ = language_;
            }
            if (!SelectItemData(tenses, lastTense_)) SendMessageW(tenses, CB_SETCURSEL, 0, 0);
        }
    }
    Conjugate();
}

void QWConjugationDialog::Conjugate()
{
    forms_.clear();
    details_.clear();
    QWVerb verb;
    qwstring text;
    ToQWString(verb_, text);
    if (!verb_.empty() && dataManager_ && dataManager_->getVerb(language_, text, verb)) {
        lastTense_ = static_cast<int>(SelectedItemData(Item(IDC_QW_TENSE), kNoTense));
        QWList<int> persons;
        dataManager_->getPersons(language_, verb, lastTense_, persons);
        for (QWList<int>::const_iterator it = persons.begin(); !it.isAtEnd(); ++it) {
            qwstring form;
            dataManager_->getConjugationDisplayText(language_, verb, kFormSeparator, lastTense_, *it, form);
            forms_ += FromQWString(form);
            forms_ += L"\r\n";
        }
        qwstring details;
        dataManager_->getVerbDetails(language_, verb, details);
        details_ = FromQWString(details);
        classlib::ReplaceAll(details_, L"\r\n", L"\n");
        classlib::ReplaceAll(details_, L"\n", L"\r\n");
    } else if (!verb_.empty()) {
        forms_ = LoadLocalizedString(kStrNoSuchVerb);
    }
    PushTexts();
}

void QWConjugationDialog::PushTexts()
{
    SetDlgItemTextW(Handle(), IDC_QW_FORMS, forms_.c_str());
    SetDlgItemTextW(Handle(), IDC_QW_VERB_DETAILS, details_.c_str());
    ShowVScrollIfNeeded(Item(IDC_QW_FORMS));
    ShowVScrollIfNeeded(Item(IDC_QW_VERB_DETAILS));
}
