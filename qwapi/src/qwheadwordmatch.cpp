// One headword match (qwheadwordmatch.h).
#include "qwheadwordmatch.h"

QWHeadwordMatch::QWHeadwordMatch() : mFromStems(false) {}

QWHeadwordMatch::QWHeadwordMatch(qwstring const& headword, qwstring const& partOfSpeech, bool fromStems)
    : mHeadword(headword), mFromStems(fromStems), mPartOfSpeech(partOfSpeech)
{
}

QWHeadwordMatch::~QWHeadwordMatch() {}

void QWHeadwordMatch::clear()
{
    mHeadword.clear();
    mFromStems = false;
    mPartOfSpeech.clear();
}

void QWHeadwordMatch::assign(QWHeadwordMatch const& other)
{
    if (this == &other) return;
    mHeadword = other.mHeadword;
    mFromStems = other.mFromStems;
    mPartOfSpeech = other.mPartOfSpeech;
}

bool QWHeadwordMatch::operator==(QWHeadwordMatch const& other) const
{
    return mFromStems == other.mFromStems && mHeadword == other.mHeadword && mPartOfSpeech == other.mPartOfSpeech;
}
