#include "qwhistory.h"

#include "qwcontainers.h"

#include <atomic>
#include <memory>
#include <utility>

namespace {

std::atomic<long> gLiveRecords{0};

}  // namespace

QWLookupRecord::QWLookupRecord()
{
    ++gLiveRecords;
}

QWLookupRecord::QWLookupRecord(QWLanguage search_, QWLanguage translation_, unsigned long product_,
                               std::wstring text_, int type_)
    : search(search_), translation(translation_), product(product_), text(std::move(text_)), type(type_)
{
    ++gLiveRecords;
}

QWLookupRecord::~QWLookupRecord()
{
    --gLiveRecords;
}

bool QWLookupRecord::SameAs(QWLookupRecord const& other) const
{
    return search == other.search && translation == other.translation && product == other.product &&
           type == other.type && text == other.text;
}

long QWLookupRecord::LiveCount()
{
    return gLiveRecords.load();
}

namespace QWComboHistory {

int Count(HWND box)
{
    if (!box) return 0;
    LRESULT const count = SendMessageW(box, CB_GETCOUNT, 0, 0);
    return count == CB_ERR ? 0 : static_cast<int>(count);
}

QWLookupRecord* Record(HWND box, int index)
{
    if (index < 0 || index >= Count(box)) return nullptr;
    // Item data is pointer-sized; CB_ERR is checked before it could be taken for a pointer.
    LRESULT const data = SendMessageW(box, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    if (data == CB_ERR || data == 0) return nullptr;
    return reinterpret_cast<QWLookupRecord*>(data);
}

int Selection(HWND box)
{
    if (!box) return -1;
    LRESULT const index = SendMessageW(box, CB_GETCURSEL, 0, 0);
    return index == CB_ERR ? -1 : static_cast<int>(index);
}

void Delete(HWND box, int index)
{
    if (index < 0 || index >= Count(box)) return;
    std::unique_ptr<QWLookupRecord> const record(Record(box, index));
    SendMessageW(box, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

void Clear(HWND box)
{
    while (Count(box) > 0) Delete(box, 0);
}

bool Add(HWND box, QWLookupRecord* record)
{
    std::unique_ptr<QWLookupRecord> owned(record);
    if (!box || !owned || owned->text.empty()) return false;
    if (QWLookupRecord const* const newest = Record(box, 0); newest && newest->SameAs(*owned)) return false;
    LRESULT const index = SendMessageW(box, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(owned->text.c_str()));
    if (index == CB_ERR || index == CB_ERRSPACE) return false;
    if (SendMessageW(box, CB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(owned.get())) ==
        CB_ERR) {
        SendMessageW(box, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
        return false;
    }
    owned.release();
    while (Count(box) > kHistoryCapacity) Delete(box, Count(box) - 1);
    return true;
}

Buttons ButtonsFor(int index, int count)
{
    return Buttons{index < count - 1, index > 0};
}

}  // namespace QWComboHistory
