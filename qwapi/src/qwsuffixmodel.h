// A suffix model (one record of segment 7 of a conjugation file): the verb class, tense and
// person whose form ends with the suffix. The conjugator loads all of them into one sorted array
// at load and searches it for the endings of a typed form.
#ifndef QWSUFFIXMODEL_H
#define QWSUFFIXMODEL_H

#include "qwconjugatorcodes.h"
#include "qwstring.h"

class QWSuffixModel {
public:
    QWSuffixModel() : mClassID(0), mTense(kQWCNoTense), mPerson(kQWC1p), mSuffix() {}

    // Suffix (collation, language 0), then class ID, tense and person.
    bool operator<(QWSuffixModel const& other) const;
    bool operator==(QWSuffixModel const& other) const;

    unsigned long mClassID;
    int mTense;
    int mPerson;
    qwstring mSuffix;  // reversed, as stored: the ending -ons is "sno"
};

#endif
