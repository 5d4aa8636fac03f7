// The language list of the conjugation and number-words dialogs: each language that has a
// conjugation file and an installed dictionary module, once, named in the interface language,
// with its QWLanguage as item data.
#pragma once

#include "qwlanguage.h"

#include <windows.h>

class QWDataManager;

// Empties `combo` and fills it as above, in the engine's order; selects `language` when listed,
// else the first entry. Returns the language selected (0 for an empty list).
QWLanguage FillConjugationLanguages(HWND combo, QWDataManager* dataManager, QWLanguage language);

// The item data of the combo box's selection, or `fallback` without one.
LPARAM SelectedItemData(HWND combo, LPARAM fallback);
// Selects the first item whose data is `data`; false (the selection unchanged) when none is.
bool SelectItemData(HWND combo, LPARAM data);
// Appends an item with its data; its index, or a negative value on failure.
LRESULT AddComboItem(HWND combo, wchar_t const* text, LPARAM data);
