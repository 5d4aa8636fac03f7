// Reading a verb class's properties and endings.
#include "qwverbmodel.h"

bool QWVerbModel::getProperty(unsigned long key, qwstring& value) const
{
    value.clear();
    for (PropertyList::const_iterator it = mProperties.begin(); !it.isAtEnd(); ++it) {
        if (it->mFirst == key) {
            value = it->mSecond;
            return true;
        }
    }
    return false;
}

bool QWVerbModel::hasProperty(unsigned long key) const
{
    for (PropertyList::const_iterator it = mProperties.begin(); !it.isAtEnd(); ++it) {
        if (it->mFirst == key) return true;
    }
    return false;
}

bool QWVerbModel::getEnding(int tense, int person, qwstring& value) const
{
    if (tense < 0 || person < 0) return false;
    for (TenseList::const_iterator t = mTenses.begin(); !t.isAtEnd(); ++t) {
        if (t->getTense() != static_cast<unsigned long>(tense)) continue;
        // Only the first entry of a tense counts, as it does for persons within it.
        QWTenseInfo::PersonList const& persons = t->getPersons();
        for (QWTenseInfo::PersonList::const_iterator p = persons.begin(); !p.isAtEnd(); ++p) {
            if (p->mFirst == static_cast<unsigned long>(person)) {
                value = p->mSecond;
                return true;
            }
        }
        return false;
    }
    return false;
}

int QWVerbModel::getNumericProperty(int n) const
{
    if (n < 0) return 0;
    int seen = 0;
    for (PropertyList::const_iterator it = mProperties.begin(); !it.isAtEnd(); ++it) {
        if (it->mFirst != kQWCStemChangeProperty) continue;
        if (seen++ < n) continue;
        if (!QW_CHECK(!(*it).mSecond.empty())) return 0;
        return static_cast<int>(it->mSecond[0]) - 2;
    }
    return 0;
}
