// QWAddEntryDialog: the modal add-entry dialog (template 1200). The user writes a keyword and
// its translation (or, for a one-language dictionary, its definition), each with a part of
// speech; OK files the entry in the user-additions module of the pair and product.
//
// Results: 1 the entry was added, 129 the engine refused it, 2 cancelled or a field empty (after
// trimming: a field of blanks files nothing). Control characters a paste brought in become
// blanks. New module files go to the program folder's "dictionaries" folder, created when
// missing, or, when that fails (a read-only program folder), to the per-user data folder's.
#pragma once

#include "classlib/dialog.h"

#include "qwlanguage.h"

#include <string>

class QWDataManager;

// Where new additions modules may be created: "<base>/dictionaries" under each.
struct QWAdditionsFolders {
    std::wstring programFolder;
    std::wstring userFolder;
};
// The program's folder and the per-user data folder.
QWAdditionsFolders DefaultAdditionsFolders();

class QWAddEntryDialog : public classlib::Dialog {
    CLASSLIB_MESSAGE_MAP()

public:
    static constexpr int kRefused = 129;

    QWAddEntryDialog(QWLanguage first, QWLanguage second, unsigned long product, HWND parent,
                     QWDataManager* dataManager, QWAdditionsFolders folders);

    INT_PTR Run() { return DoModal(parent_); }

    // The keyword as filed (trimmed), after OK.
    std::wstring const& Keyword() const { return keyword_; }
    std::wstring const& SecondText() const { return second_; }

    // The one-language case: the two languages equal, or the second one the thesaurus.
    static bool IsOneLanguage(QWLanguage first, QWLanguage second)
    {
        return first == second || second == kQWSynonyms;
    }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(classlib::DataExchange& exchange) override;
    void OnOK() override;

private:
    void FillPartsOfSpeech(UINT id, QWLanguage language, QWLanguage other);
    bool AddTo(std::wstring const& base, std::wstring const& partOfSpeech1, unsigned long code1,
               std::wstring const& partOfSpeech2, unsigned long code2);

    QWLanguage first_;
    QWLanguage secondLanguage_;
    unsigned long product_;
    HWND parent_;
    QWDataManager* dataManager_;
    QWAdditionsFolders folders_;
    std::wstring keywordLabel_;
    std::wstring secondLabel_;
    std::wstring keyword_;
    std::wstring second_;
};
