// A verb record as a value: class, infinitive and the key-ordered property list.
#include "qwverb.h"

QWVerb::QWVerb() : mClassID(0), mInfinitive(), mProperties() {}

void QWVerb::reset()
{
    mClassID = 0;
    mInfinitive = qwstring();
    mProperties.clear();
}

bool QWVerb::addProperty(unsigned long key, qwstring const& value)
{
    PropertyList::iterator it = mProperties.begin();
    while (!it.isAtEnd() && it->mFirst < key) ++it;
    if (!it.isAtEnd() && it->mFirst == key) return false;
    mProperties.insert(it, Property(key, value));
    return true;
}

bool QWVerb::hasProperty(unsigned long key) const
{
    for (PropertyList::const_iterator it = mProperties.begin(); !it.isAtEnd(); ++it) {
        if (it->mFirst == key) return true;
        if (it->mFirst > key) break;
    }
    return false;
}

bool QWVerb::getProperty(unsigned long key, qwstring& value) const
{
    value.clear();
    for (PropertyList::const_iterator it = mProperties.begin(); !it.isAtEnd(); ++it) {
        if (it->mFirst == key) {
            value = it->mSecond;
            return true;
        }
        if (it->mFirst > key) break;
    }
    return false;
}
