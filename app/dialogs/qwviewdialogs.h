// The main view's side of the tool dialogs: it creates the two modeless dialogs (conjugation and
// number words) at the view's start and deletes them with the view, hands their texts the
// interface language, and answers the view's commands Conjugate (button 1009 and 11490), Add
// Entry (11500), Translate Numbers (11530) and Internet Search (11550), each only in an edition
// that offers it.
//
// The view reaches it through its own members; what the dialogs need of the view comes back
// through QWViewDialogHost, which the view implements.
#pragma once

#include "qwdialogseams.h"

#include "qwlanguage.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWConjugationDialog;
class QWDataManager;
class QWNumberDialog;

class QWViewDialogHost {
public:
    virtual ~QWViewDialogHost() = default;

    virtual std::uint32_t ProductFlags() const = 0;
    virtual QWDataManager* DataManager() const = 0;
    virtual HWND ViewWindow() const = 0;
    // The view's current pair and product.
    virtual QWLanguage SearchLanguage() const = 0;
    virtual QWLanguage TranslationLanguage() const = 0;
    virtual unsigned long Product() const = 0;

    // The main list (reverse false) or the reverse list: whether it exists, whether it has the
    // focus, and its selection.
    struct ListSelection {
        std::wstring text;           // empty: nothing selected
        bool inTranslation = false;  // the selection lies in a translation, not a headword
        QWLanguage searchLanguage = kQWNoLanguage;
        QWLanguage translationLanguage = kQWNoLanguage;
    };
    virtual bool HasList(bool reverse) const = 0;
    virtual bool ListHasFocus(bool reverse) const = 0;
    virtual ListSelection Selection(bool reverse) const = 0;
    virtual std::wstring SearchText() const = 0;

    // Ends a running advanced search.
    virtual void StopAdvancedSearch() = 0;
    // After an entry was added: the keyword becomes the search text, the mode Browse, and the
    // keyword is looked up by browsing with the main list refreshed.
    virtual void BrowseToAddedEntry(std::wstring const& keyword) = 0;
    virtual void EmptyReverseList() = 0;
    // Gives a dialog the skin's default dialog look (nothing when skinning is off).
    virtual void SkinDialog(HWND dialog) = 0;
};

class QWViewDialogs {
public:
    // Runs the add-entry dialog for the pair and product; its result (1, 129, 2) and, after 1,
    // the keyword filed.
    using AddEntryRunner =
        std::function<int(QWLanguage first, QWLanguage second, unsigned long product, std::wstring& keyword)>;

    QWViewDialogs(QWViewDialogHost& host, QWHelpTopicOpener help, QWUrlOpener opener);
    ~QWViewDialogs();
    QWViewDialogs(QWViewDialogs const&) = delete;
    QWViewDialogs& operator=(QWViewDialogs const&) = delete;

    // The real dialog unless a test scripts it.
    void SetAddEntryRunner(AddEntryRunner runner) { addEntry_ = std::move(runner); }

    // The view's start: both modeless dialogs, hidden (none in an edition without conjugation).
    void Create();
    // The view's end: both dialogs destroyed.
    void Destroy();
    void ApplyInterfaceTexts();
    // Both modeless dialogs take input again (true) or refuse it (false), as the engine's
    // modules are there or closed.
    void EnableDialogs(bool enable);

    void OnConjugate();
    void OnAddEntry();
    void OnTranslateNumbers();
    void OnInternetSearch();

    QWConjugationDialog* Conjugation() const { return conjugation_.get(); }
    QWNumberDialog* Numbers() const { return numbers_.get(); }

private:
    int RunAddEntry(QWLanguage first, QWLanguage second, unsigned long product, std::wstring& keyword);

    QWViewDialogHost& host_;
    QWHelpTopicOpener help_;
    QWUrlOpener opener_;
    AddEntryRunner addEntry_;
    std::unique_ptr<QWConjugationDialog> conjugation_;
    std::unique_ptr<QWNumberDialog> numbers_;
};
