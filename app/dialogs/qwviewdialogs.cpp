#include "qwviewdialogs.h"

#include "qwaddentrydialog.h"
#include "qwconjugationdialog.h"
#include "qwinternetsearchdialog.h"
#include "qwnumberdialog.h"

#include "qwlocalized.h"

namespace {

constexpr UINT kStrEntryNotAdded = 12840;

}  // namespace

QWViewDialogs::QWViewDialogs(QWViewDialogHost& host, QWHelpTopicOpener help, QWUrlOpener opener)
    : host_(host), help_(std::move(help)), opener_(std::move(opener))
{
}

QWViewDialogs::~QWViewDialogs() = default;

void QWViewDialogs::Create()
{
    if (host_.ProductFlags() & kQWFlagNoConjugation) return;
    QWLanguage const language = host_.SearchLanguage();
    conjugation_ = std::make_unique<QWConjugationDialog>(language, host_.DataManager(), help_);
    numbers_ = std::make_unique<QWNumberDialog>(language, host_.DataManager());
    if (conjugation_->Handle()) host_.SkinDialog(conjugation_->Handle());
    if (numbers_->Handle()) host_.SkinDialog(numbers_->Handle());
}

void QWViewDialogs::Destroy()
{
    conjugation_.reset();
    numbers_.reset();
}

void QWViewDialogs::ApplyInterfaceTexts()
{
    if (conjugation_) conjugation_->ApplyInterfaceTexts();
    if (numbers_) numbers_->ApplyInterfaceTexts();
}

void QWViewDialogs::EnableDialogs(bool enable)
{
    for (classlib::Dialog* dialog : {static_cast<classlib::Dialog*>(conjugation_.get()),
                                     static_cast<classlib::Dialog*>(numbers_.get())})
        if (dialog && dialog->Handle()) EnableWindow(dialog->Handle(), enable ? TRUE : FALSE);
}

void QWViewDialogs::OnConjugate()
{
    std::uint32_t const flags = host_.ProductFlags();
    if ((flags & (kQWFlagNoConjugation | kQWFlagNoTools)) || !conjugation_ || !conjugation_->Handle()) return;
    if (!host_.HasList(false)) return;
    bool const withReverse = (flags & kQWFlagNoReverse) == 0;
    if (withReverse && !host_.HasList(true)) return;

    bool const reverse = withReverse && host_.ListHasFocus(true);
    QWViewDialogHost::ListSelection const selection = host_.Selection(reverse);
    std::wstring const word = selection.text.empty() ? host_.SearchText() : selection.text;
    QWLanguage const language =
        !selection.text.empty() && selection.inTranslation ? selection.translationLanguage : selection.searchLanguage;
    conjugation_->SelectLanguage(language);
    conjugation_->SetVerb(word);
    ShowWindow(conjugation_->Handle(), SW_SHOW);
}

int QWViewDialogs::RunAddEntry(QWLanguage first, QWLanguage second, unsigned long product, std::wstring& keyword)
{
    if (addEntry_) return addEntry_(first, second, product, keyword);
    QWAddEntryDialog dialog(first, second, product, host_.ViewWindow(), host_.DataManager(),
                            DefaultAdditionsFolders());
    int const result = static_cast<int>(dialog.Run());
    keyword = dialog.Keyword();
    return result;
}

void QWViewDialogs::OnAddEntry()
{
    if (host_.ProductFlags() & kQWFlagNoTools) return;
    host_.StopAdvancedSearch();
    std::wstring keyword;
    int const result = RunAddEntry(host_.SearchLanguage(), host_.TranslationLanguage(), host_.Product(), keyword);
    if (result == IDOK) {
        if (!host_.HasList(false)) return;
        host_.BrowseToAddedEntry(keyword);
        host_.EmptyReverseList();
    } else if (result == QWAddEntryDialog::kRefused) {
        ShowMessage(kStrEntryNotAdded);
    }
}

void QWViewDialogs::OnTranslateNumbers()
{
    if ((host_.ProductFlags() & kQWFlagNoTools) || !numbers_ || !numbers_->Handle()) return;
    ShowWindow(numbers_->Handle(), SW_SHOW);
}

void QWViewDialogs::OnInternetSearch()
{
    if (host_.ProductFlags() & (kQWFlagNoTools | kQWFlagNoInternetSearch)) return;
    QWInternetSearchDialog dialog(host_.ViewWindow(), opener_);
    dialog.Run();
}
