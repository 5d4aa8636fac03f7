#include "qwinternetsearchdialog.h"

#include "qwlanguagelist.h"
#include "qwsearchaddress.h"

#include "qwapp.h"
#include "qwlocalized.h"
#include "dialogs_ids.h"

#include "classlib/strings.h"

namespace {

constexpr UINT kStrTitle = 12700;

std::u16string ToU16(std::wstring const& text)
{
    return std::u16string(text.begin(), text.end());
}

std::wstring FromU16(std::u16string const& text)
{
    return std::wstring(text.begin(), text.end());
}

}  // namespace

classlib::MessageMap const& QWInternetSearchDialog::ClassMap()
{
    using On = classlib::Handlers<QWInternetSearchDialog>;
    static classlib::MessageMap const map(&classlib::Dialog::ClassMap(), {
        On::Command(IDC_QW_SEARCH_BUTTON, &QWInternetSearchDialog::OnSearch),
    });
    return map;
}

QWInternetSearchDialog::QWInternetSearchDialog(HWND parent, QWUrlOpener opener)
    : Dialog(IDD_QW_INTERNET_SEARCH), parent_(parent), opener_(std::move(opener))
{
}

void QWInternetSearchDialog::DoDataExchange(classlib::DataExchange& exchange)
{
    classlib::DdxText(exchange, IDC_QW_SEARCH_EXPRESSION, expression_);
    classlib::DdxText(exchange, IDC_QW_SEARCH_CONTEXT, context_);
}

bool QWInternetSearchDialog::OnInitDialog()
{
    SetText(LoadLocalizedString(kStrTitle));
    struct {
        UINT control;
        UINT text;
    } const texts[] = {
        {IDC_QW_SEARCH_HEADING, 12710},        {IDC_QW_SEARCH_INTRO, 12720},
        {IDC_QW_SEARCH_EXPRESSION_LABEL, 12730}, {IDC_QW_SEARCH_CONTEXT_LABEL, 12740},
        {IDC_QW_SEARCH_LANGUAGE_LABEL, 12750}, {IDC_QW_SEARCH_BUTTON, 12760},
        {IDC_QW_SEARCH_ADVICE_LABEL, 12770},   {IDC_QW_SEARCH_ADVICE, 12780},
    };
    for (auto const& t : texts)
        SetDlgItemTextW(Handle(), static_cast<int>(t.control), LoadLocalizedString(t.text).c_str());
    HWND const languages = Item(IDC_QW_SEARCH_LANGUAGE);
    for (int code = 1; code <= kLanguageCount; ++code)
        AddComboItem(languages, LanguageDisplayName(static_cast<QWLanguage>(code)).c_str(), code);
    SendMessageW(languages, CB_SETCURSEL, 0, 0);  // English
    return Dialog::OnInitDialog();
}

std::wstring QWInternetSearchDialog::Address()
{
    // The list holds the languages in code order: position + 1 is the code.
    LRESULT const position = SendMessageW(Item(IDC_QW_SEARCH_LANGUAGE), CB_GETCURSEL, 0, 0);
    int const language = position == CB_ERR ? kQWEnglish : static_cast<int>(position) + 1;
    UpdateData(true);
    std::wstring const addressTemplate = classlib::LoadResourceString(kAddressTemplateId);
    return FromU16(BuildSearchAddress(ToU16(addressTemplate), theApp.InterfaceLanguage(), language,
                                      ToU16(expression_), ToU16(context_)));
}

void QWInternetSearchDialog::OnSearch()
{
    std::wstring const address = Address();
    if (opener_) opener_(address);
}
