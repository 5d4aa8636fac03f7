// The string pool of renderer labels (qwstringpool.h).
#include "qwstringpool.h"

#include "qwassert.h"

#include <new>

QWStringPool::QWStringPool() : mPoolSize(0), mLanguage(static_cast<QWLanguage>(0)) {}

QWStringPool::QWStringPool(QWLanguage language, unsigned long count)
    : mPoolSize(0), mLanguage(static_cast<QWLanguage>(0))
{
    reset(count);
    mLanguage = language;
}

QWStringPool::QWStringPool(QWStringPool const& other) : mPoolSize(0), mLanguage(static_cast<QWLanguage>(0))
{
    *this = other;
}

QWStringPool::~QWStringPool() { clear(); }

QWStringPool& QWStringPool::operator=(QWStringPool const& other)
{
    // reset would free the very slots about to be copied.
    if (this == &other) return *this;
    reset(other.mPoolSize);
    for (unsigned long id = 0; id < other.mPoolSize; ++id) {
        qwstring const* text = other.slot(static_cast<int>(id));
        if (text && !text->empty()) setString(static_cast<int>(id), *text);
    }
    return *this;
}

qwstring const* QWStringPool::slot(int id) const
{
    if (id < 0 || static_cast<unsigned long>(id) >= mPoolSize || !mStrings) return nullptr;
    return mStrings[id].get();
}

void QWStringPool::setString(int id, qwstring const& text)
{
    if (id < 0 || static_cast<unsigned long>(id) >= mPoolSize) return;
    if (!QW_CHECK(mStrings != 0)) return;
    std::unique_ptr<qwstring>& s = mStrings[id];
    if (!s) {
        s.reset(new (std::nothrow) qwstring());
        if (!s) return;  // no memory: the slot stays empty
    }
    *s = text;
}

bool QWStringPool::getString(int id, qwstring& out) const
{
    qwstring const* s = slot(id);
    if (!s || s->empty()) {
        out.clear();
        return false;
    }
    out = *s;
    return true;
}

void QWStringPool::clear()
{
    mStrings.reset();
    mPoolSize = 0;
}

void QWStringPool::reset(unsigned long count)
{
    clear();
    mPoolSize = count;
    if (count == 0) return;
    mStrings.reset(new (std::nothrow) std::unique_ptr<qwstring>[count]);
}
