// QWInternetSearchDialog: the modal internet-search dialog (template 1500). The user types an
// expression, an optional context word and a language; the search button opens a web search
// for examples of the expression in that language, and the dialog stays open for the next one.
// The address is built by BuildSearchAddress (qwsearchaddress.h) from string 9007.
#pragma once

#include "qwdialogseams.h"

#include "classlib/dialog.h"

#include <string>

class QWInternetSearchDialog : public classlib::Dialog {
    CLASSLIB_MESSAGE_MAP()

public:
    static constexpr UINT kAddressTemplateId = 9007;
    static constexpr int kLanguageCount = 13;  // languages 1 to 13, in code order

    QWInternetSearchDialog(HWND parent, QWUrlOpener opener);

    INT_PTR Run() { return DoModal(parent_); }

    // The address of the current expression, context word and language.
    std::wstring Address();

protected:
    bool OnInitDialog() override;
    void DoDataExchange(classlib::DataExchange& exchange) override;

private:
    void OnSearch();

    HWND parent_;
    QWUrlOpener opener_;
    std::wstring expression_;
    std::wstring context_;
};
