// QWStringPool: the numbered label texts the XHTML renderers write in the user's language (the
// heading of a phrase list, of a pronunciation, of examples ...). The engine ships no labels:
// the client fills the slots through the data manager, and a renderer leaves a label out when
// its slot is empty.
//
// The pool owns its slot array and every slot's string. A slot is missing (null) or holds one
// string; setString makes it present, and a present slot holding an empty text still reads as
// no label. Copies are deep and copy only the slots that hold text; the language is the
// target's own and is never copied.
#ifndef QWSTRINGPOOL_H
#define QWSTRINGPOOL_H

#include "qwlanguage.h"
#include "qwstring.h"

#include <memory>

class QWStringPool {
public:
    QWStringPool();  // no slots, language 0
    // reset(count), then the language.
    QWStringPool(QWLanguage language, unsigned long count);
    // Deep copy of the slots that hold text; the new pool's language is 0.
    QWStringPool(QWStringPool const& other);
    ~QWStringPool();

    // reset(other's count), then a copy of every slot of other that holds a non-empty text.
    // The language stays this pool's own. Assigning a pool to itself changes nothing.
    QWStringPool& operator=(QWStringPool const& other);

    unsigned long getPoolSize() const { return mPoolSize; }
    QWLanguage getLanguage() const { return mLanguage; }
    void setLanguage(QWLanguage language) { mLanguage = language; }

    // Stores text in slot id (0 <= id < size); other ids are ignored. Without a slot array (it
    // could not be allocated) "mStrings != 0" is reported and nothing is stored.
    void setString(int id, qwstring const& text);
    // True, with out a copy of the slot, when the slot exists and holds a non-empty text;
    // otherwise out is emptied and the result is false.
    bool getString(int id, qwstring& out) const;

    // Frees every slot and the array; size 0. The language stays.
    void clear();
    // clear, then count missing slots (no array for 0). The language stays.
    void reset(unsigned long count);

private:
    // The slot's string when it exists (null for a missing slot or an id out of range).
    qwstring const* slot(int id) const;

    unsigned long mPoolSize;
    // mPoolSize slots, each null or owning its string; null when mPoolSize is 0 or the array
    // could not be allocated (then every slot reads as missing).
    std::unique_ptr<std::unique_ptr<qwstring>[]> mStrings;
    QWLanguage mLanguage;
};

#endif
