// Order and equality of stemming models.
#include "qwstemmingmodel.h"

bool QWStemmingModel::operator<(QWStemmingModel const& other) const
{
    int const byForm = mForm.compare(other.mForm, kQWNoLanguage);
    if (byForm != 0) return byForm < 0;
    if (mPartOfSpeech != other.mPartOfSpeech) return mPartOfSpeech < other.mPartOfSpeech;
    int const byLabel = mLabel.compare(other.mLabel, kQWNoLanguage);
    if (byLabel != 0) return byLabel < 0;
    if (mFormType != other.mFormType) return mFormType < other.mFormType;
    if (mGender != other.mGender) return mGender < other.mGender;
    return mRoot < other.mRoot;
}

bool QWStemmingModel::operator==(QWStemmingModel const& other) const
{
    return mFormType == other.mFormType && mPartOfSpeech == other.mPartOfSpeech &&
           mGender == other.mGender && mForm == other.mForm && mLabel == other.mLabel &&
           mRoot == other.mRoot;
}
