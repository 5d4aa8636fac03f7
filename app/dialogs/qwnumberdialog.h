// QWNumberDialog: the modeless number-words dialog (template 1100). The user types a number and
// reads it in words in the chosen language while typing. Created once, hidden, with no owner;
// its close box hides it.
//
// QWNumberEdit: the number field. It takes digits and backspace, turns Ctrl+V into a paste and
// drops every other character; a pasted text keeps whatever it holds (the dialog translates
// its digits only).
#pragma once

#include "classlib/dialog.h"

#include "qwlanguage.h"

#include <string>

class QWDataManager;

class QWNumberEdit : public classlib::Window {
    CLASSLIB_MESSAGE_MAP()

private:
    LRESULT OnChar(WPARAM character, LPARAM);
};

class QWNumberDialog : public classlib::Dialog {
    CLASSLIB_MESSAGE_MAP()

public:
    static constexpr int kMaxDigits = 24;

    // Creates the dialog at once, hidden.
    QWNumberDialog(QWLanguage language, QWDataManager* dataManager);

    // Reloads the title, the instructions and the language names in the interface language.
    void ApplyInterfaceTexts();

    QWLanguage Language() const;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(classlib::DataExchange& exchange) override;

private:
    void OnNumberChange();
    void OnLanguageSelChange();
    LRESULT OnClose(WPARAM, LPARAM);
    void ApplyTexts();
    // Writes `number` (its digits) in words in the selected language into the words field.
    void ShowWords(std::wstring const& number);

    QWLanguage language_;
    QWDataManager* dataManager_;
    std::wstring number_;
    std::wstring words_;
    QWNumberEdit numberEdit_;
};
