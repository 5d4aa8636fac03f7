// QWConjugationDialog: the modeless conjugation dialog (template 1400). The user types an
// infinitive (matching infinitives drop down while typing), picks the language and a tense, and
// reads the forms of every person beside the verb's details. Created once, hidden, with no
// owner; hidden again by its close box, never destroyed while the view lives.
//
// While the suggestion list shows, the forms field beneath it does not redraw (it would paint
// over the list); every path that hides the list (a pick, Escape of the dialog, the close box,
// hiding the dialog, the verb field losing the focus) switches that redraw on again.
#pragma once

#include "qwdialogseams.h"

#include "classlib/dialog.h"

#include "qwlanguage.h"

#include <string>
#include <vector>

class QWDataManager;

class QWConjugationDialog : public classlib::Dialog {
    CLASSLIB_MESSAGE_MAP()

public:
    // The tense code that means "no tense chosen": the verb's first tense is taken.
    static constexpr int kNoTense = 72;
    // The most suggestions asked of the engine while typing.
    static constexpr unsigned long kMaxSuggestions = 20;

    // Creates the dialog at once, hidden. `help` opens the verb-model help topics.
    QWConjugationDialog(QWLanguage language, QWDataManager* dataManager, QWHelpTopicOpener help);

    // Remembers the language and selects it in the list; nothing changes when it is not listed.
    void SelectLanguage(QWLanguage language);
    // Shows the conjugation of `text`: the verb field, the tenses and the forms.
    void SetVerb(std::wstring const& text);
    // Reloads every text in the interface language (title, button, languages, tenses).
    void ApplyInterfaceTexts();

    QWLanguage Language() const { return language_; }
    int LastTense() const { return lastTense_; }
    bool SuggestionsShown() const;
    // False while the suggestion list covers the forms field and its redraw is off.
    bool FormsRedraw() const { return formsRedraw_; }

    bool PreTranslateMessage(MSG& message) override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(classlib::DataExchange& exchange) override;
    void OnOK() override;
    void OnCancel() override;

private:
    void OnVerbChange();
    void OnVerbKillFocus();
    void OnModelHelp();
    void OnConjugate();
    void OnListDblClk();
    LRESULT OnClose(WPARAM, LPARAM);
    LRESULT OnShowWindow(WPARAM show, LPARAM);

    void ApplyTexts();
    void ShowSuggestions();
    void HideSuggestions();
    // Takes the selected suggestion; with none (or the separator) conjugates what is typed.
    void Pick();
    void MoveSuggestion(int step);
    void Rebuild();
    void Conjugate();
    void PushTexts();

    QWLanguage language_;
    QWDataManager* dataManager_;
    QWHelpTopicOpener help_;
    std::wstring verb_;
    std::wstring forms_;
    std::wstring details_;
    int lastTense_ = kNoTense;
    // What the tense list holds: these codes' names in this language.
    std::vector<int> tenseCodes_;
    QWLanguage tensesLanguage_ = kQWNoLanguage;
    bool settingVerb_ = false;  // the code writes the verb field: no suggestions for that
    bool formsRedraw_ = true;   // the redraw state the code gave the forms field
};
