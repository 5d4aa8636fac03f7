// QWPreferencesDialog: the modal preferences dialog (template 1600): the hot-key method and its
// switches, the interface language, whether skinning is off, and the installed modules. OK
// writes the settings, sets or clears product-flags bit 20 and tells a running hot-key pop-up.
//
// Methods and languages are identified by their item data (the method code, the QWLanguage),
// never by the shown text: the lists show localized names, the settings keep English ones.
// The controls are placed by LayoutPreferences (qwpreferenceslayout.h).
#pragma once

#include "qwdialogseams.h"

#include "classlib/dialog.h"

#include <string>

class QWDataManager;

// The hot-key methods in the order they are offered: code = index.
struct QWHotKeyMethod {
    unsigned long code;
    UINT stringId;  // its name; the setting "Hotkey" holds the English one
};
extern QWHotKeyMethod const kQWHotKeyMethods[6];

class QWPreferencesDialog : public classlib::Dialog {
    CLASSLIB_MESSAGE_MAP()

public:
    QWPreferencesDialog(HWND parent, QWDataManager* dataManager, QWPreferencesContext context);

    INT_PTR Run() { return DoModal(parent_); }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(classlib::DataExchange& exchange) override;
    void OnOK() override;

private:
    bool Taken(unsigned long code) const;
    std::uint32_t Flags() const { return context_.productFlags ? *context_.productFlags : 0; }
    void FillMethods();
    void FillLanguages();
    void FillModules();
    void Layout();

    HWND parent_;
    QWDataManager* dataManager_;
    QWPreferencesContext context_;
    int hotKeyEnabled_ = 0;
    int showHotkey_ = 0;
    int skinningOff_ = 0;
    int skinningShownAtStart_ = 0;
};
