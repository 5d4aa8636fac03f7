#include "qwnumberdialog.h"

#include "qwlanguagelist.h"

#include "qwlocalized.h"
#include "dialogs_ids.h"

#include "classlib/strings.h"

#include "qwnumbertranslator.h"

namespace {

constexpr UINT kStrTitle = 12500;
constexpr UINT kStrInstructions = 12510;
constexpr WPARAM kBackspace = 8;
constexpr WPARAM kCtrlV = 22;

}  // namespace

classlib::MessageMap const& QWNumberEdit::ClassMap()
{
    using On = classlib::Handlers<QWNumberEdit>;
    static classlib::MessageMap const map(&classlib::Window::ClassMap(), {
        On::Message(WM_CHAR, &QWNumberEdit::OnChar),
    });
    return map;
}

LRESULT QWNumberEdit::OnChar(WPARAM character, LPARAM)
{
    if (character == kBackspace || (character >= L'0' && character <= L'9')) return Default();
    if (character == kCtrlV) Send(WM_PASTE);
    return 0;
}

classlib::MessageMap const& QWNumberDialog::ClassMap()
{
    using On = classlib::Handlers<QWNumberDialog>;
    static classlib::MessageMap const map(&classlib::Dialog::ClassMap(), {
        On::Control(IDC_QW_NUMBER, EN_CHANGE, &QWNumberDialog::OnNumberChange),
        On::Control(IDC_QW_NUMBER_LANGUAGE, CBN_SELCHANGE, &QWNumberDialog::OnLanguageSelChange),
        On::Message(WM_CLOSE, &QWNumberDialog::OnClose),
    });
    return map;
}

QWNumberDialog::QWNumberDialog(QWLanguage language, QWDataManager* dataManager)
    : Dialog(IDD_QW_NUMBERS), language_(language), dataManager_(dataManager)
{
    CreateModeless(GetDesktopWindow());
}

void QWNumberDialog::DoDataExchange(classlib::DataExchange& exchange)
{
    classlib::DdxControl(exchange, IDC_QW_NUMBER, numberEdit_);
    classlib::DdxText(exchange, IDC_QW_NUMBER, number_);
    classlib::DdvMaxChars(exchange, IDC_QW_NUMBER, number_, kMaxDigits);
    classlib::DdxText(exchange, IDC_QW_NUMBER_WORDS, words_);
}

bool QWNumberDialog::OnInitDialog()
{
    ApplyTexts();
    UpdateData(false);
    ShowVScrollIfNeeded(Item(IDC_QW_NUMBER_WORDS));
    SetFocus(Item(IDC_QW_NUMBER));
    return false;
}

void QWNumberDialog::ApplyTexts()
{
    SetText(LoadLocalizedString(kStrTitle));
    FillConjugationLanguages(Item(IDC_QW_NUMBER_LANGUAGE), dataManager_, language_);
    HWND const instructions = Item(IDC_QW_NUMBER_HELP);
    ShowWindow(instructions, SW_HIDE);
    SetWindowTextW(instructions, LoadLocalizedString(kStrInstructions).c_str());
    InvalidateRect(instructions, nullptr, TRUE);
    ShowWindow(instructions, SW_SHOWNA);
    RedrawWindow(instructions, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASENOW);
}

void QWNumberDialog::ApplyInterfaceTexts()
{
    if (!Handle()) return;
    ApplyTexts();
    OnLanguageSelChange();
}

QWLanguage QWNumberDialog::Language() const
{
    return static_cast<QWLanguage>(SelectedItemData(Item(IDC_QW_NUMBER_LANGUAGE), language_));
}

void QWNumberDialog::ShowWords(std::wstring const& number)
{
    qwstring text;
    ToQWString(number, text);
    qwstring words;
    QWNumberTranslator::numberToText(text, words, Language());
    words_ = FromQWString(words);
    SetDlgItemTextW(Handle(), IDC_QW_NUMBER_WORDS, words_.c_str());
    ShowVScrollIfNeeded(Item(IDC_QW_NUMBER_WORDS));
}

void QWNumberDialog::OnNumberChange()
{
    if (!UpdateData(true)) return;
    std::wstring digits;
    for (wchar_t c : number_)
        if (c >= L'0' && c <= L'9') digits += c;
    ShowWords(digits);
}

void QWNumberDialog::OnLanguageSelChange()
{
    if (!UpdateData(true)) return;
    ShowWords(number_);
}

LRESULT QWNumberDialog::OnClose(WPARAM, LPARAM)
{
    ShowWindow(Handle(), SW_HIDE);
    return 0;
}
