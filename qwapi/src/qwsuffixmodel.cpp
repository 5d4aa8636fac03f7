// Order and equality of suffix models.
#include "qwsuffixmodel.h"

bool QWSuffixModel::operator<(QWSuffixModel const& other) const
{
    int const bySuffix = mSuffix.compare(other.mSuffix, kQWNoLanguage);
    if (bySuffix != 0) return bySuffix < 0;
    if (mClassID != other.mClassID) return mClassID < other.mClassID;
    if (mTense != other.mTense) return mTense < other.mTense;
    return mPerson < other.mPerson;
}

bool QWSuffixModel::operator==(QWSuffixModel const& other) const
{
    return mClassID == other.mClassID && mTense == other.mTense && mPerson == other.mPerson &&
           mSuffix == other.mSuffix;
}
