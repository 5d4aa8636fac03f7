// The search history: one QWLookupRecord per look-up, kept as the item data of the search box's
// drop-down list (item 0 is the newest), and QWHistoryOwner, the interface through which the
// main view and the hot-key pop-up keep it.
//
// Ownership: a record belongs to its combo-box entry and is freed exactly once, when the entry
// is deleted (QWComboHistory deletes entries only through its own functions). The history
// keeps at most kHistoryCapacity entries: the program can live for weeks in the tray, and every
// look-up adds one.
#pragma once

#include "qwlanguage.h"

#include <windows.h>

#include <string>

template <class T> class QWList;

struct QWLookupRecord {
    QWLanguage search = kQWNoLanguage;
    QWLanguage translation = kQWNoLanguage;
    unsigned long product = 0;
    std::wstring text;
    int type = 2;  // QWSearchType

    QWLookupRecord();
    QWLookupRecord(QWLanguage search, QWLanguage translation, unsigned long product, std::wstring text, int type);
    ~QWLookupRecord();
    QWLookupRecord(QWLookupRecord const&) = delete;
    QWLookupRecord& operator=(QWLookupRecord const&) = delete;

    // All five fields equal, the text compared exactly.
    bool SameAs(QWLookupRecord const& other) const;
    // Records alive in the process: tests check that every one is freed once.
    static long LiveCount();
};

class QWHistoryOwner {
public:
    // Deletes every entry, freeing its record.
    virtual void clearHistory() = 0;
    // Takes ownership: inserted as the newest entry when its text is non-empty and it differs
    // from the newest entry's record, else freed.
    virtual void addHistoryRecord(QWLookupRecord* record) = 0;
    // Appends the records, newest first. They stay the owner's: the caller frees the list's nodes,
    // never the records, and keeps no pointer past the call.
    virtual void getHistory(QWList<QWLookupRecord*>& records) = 0;

protected:
    ~QWHistoryOwner() = default;
};

constexpr int kHistoryCapacity = 500;

// The history as the list of a combo box. Every function accepts a null window.
namespace QWComboHistory {

int Count(HWND box);
// The record of entry `index`; null outside 0..Count-1 or when the entry has no record.
QWLookupRecord* Record(HWND box, int index);
// The current selection, -1 when the box's text was typed.
int Selection(HWND box);
// Deletes entry `index` and frees its record; nothing outside the range.
void Delete(HWND box, int index);
void Clear(HWND box);
// Takes ownership (see QWHistoryOwner::addHistoryRecord); true when the record became entry 0.
// Past the capacity the oldest entry goes.
bool Add(HWND box, QWLookupRecord* record);

// What the frame's two history buttons offer for a selection index.
struct Buttons {
    bool older;
    bool newer;
};
Buttons ButtonsFor(int index, int count);

}  // namespace QWComboHistory
