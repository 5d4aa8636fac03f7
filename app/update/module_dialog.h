// QWModuleDownloadDialog: the modal "Download modules" dialog (template 2200). One check-box line
// per dictionary module of the server's list, with its size and whether an update is available;
// OK turns the ticked lines into the downloads to run (their stemming modules included).
//
// The lines are a plain function of the list text and the open modules (BuildModuleRecords);
// each line carries the index of its record as item data, so the choice is read back from the
// list view whatever order it shows.
#pragma once

#include "classlib/dialog.h"
#include "update_core.h"

#include <string>
#include <vector>

class QWModuleDownloadDialog : public classlib::Dialog {
public:
    QWModuleDownloadDialog(std::wstring listText, std::vector<update::OpenModule> openModules,
                           std::vector<update::OpenModule> openConjugationModules);

    std::vector<update::ModuleRecord> const& Records() const { return records_; }
    // The downloads chosen by OK; untouched by Cancel.
    std::vector<update::DownloadItem> const& Chosen() const { return chosen_; }

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    HWND List() const { return Item(2201); }

    std::wstring listText_;
    std::vector<update::OpenModule> openModules_;
    std::vector<update::OpenModule> openConjugationModules_;
    std::vector<update::ModuleRecord> records_;
    std::vector<update::DownloadItem> chosen_;
};

// The English language names of the string table as a LanguageFromName for the module list.
int EnglishLanguageCode(std::wstring const& name);
