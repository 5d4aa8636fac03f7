#include "qwlanguagelist.h"

#include "qwlocalized.h"

#include "qwdatamanager.h"

#include <algorithm>
#include <vector>

QWLanguage FillConjugationLanguages(HWND combo, QWDataManager* dataManager, QWLanguage language)
{
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    if (dataManager) {
        QWList<QWLanguage> languages;
        dataManager->getConjugationLanguageList(languages);
        // A language registered twice (the program folder's file and an updated copy in the
        // per-user folder) is listed once.
        std::vector<QWLanguage> listed;
        for (QWList<QWLanguage>::const_iterator it = languages.begin(); !it.isAtEnd(); ++it) {
            QWLanguage const code = *it;
            if (std::find(listed.begin(), listed.end(), code) != listed.end()) continue;
            if (!dataManager->isLanguageAvailable(code)) continue;
            listed.push_back(code);
            AddComboItem(combo, LanguageDisplayName(code).c_str(), code);
        }
    }
    if (!SelectItemData(combo, language)) SendMessageW(combo, CB_SETCURSEL, 0, 0);
    return static_cast<QWLanguage>(SelectedItemData(combo, kQWNoLanguage));
}

LPARAM SelectedItemData(HWND combo, LPARAM fallback)
{
    LRESULT const index = SendMessageW(combo, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return fallback;
    return static_cast<LPARAM>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
}

bool SelectItemData(HWND combo, LPARAM data)
{
    LRESULT const count = SendMessageW(combo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        if (static_cast<LPARAM>(SendMessageW(combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == data) {
            SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
            return true;
        }
    }
    return false;
}

LRESULT AddComboItem(HWND combo, wchar_t const* text, LPARAM data)
{
    LRESULT const index = SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    if (index >= 0) SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
    return index;
}
