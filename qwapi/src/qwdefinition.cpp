#include "qwdefinition.h"

QWDefinition::QWDefinition() : mText(), mPartOfSpeech(), mPartOfSpeechNumber(0), mRank(1), mFeatures() {}

QWDefinition::QWDefinition(QWDefinition const& other)
    : mText(other.mText),
      mPartOfSpeech(other.mPartOfSpeech),
      mPartOfSpeechNumber(other.mPartOfSpeechNumber),
      mRank(other.mRank),
      mFeatures(other.mFeatures)
{
}

QWDefinition& QWDefinition::operator=(QWDefinition const& other)
{
    if (this != &other) {
        mText = other.mText;
        mPartOfSpeech = other.mPartOfSpeech;
        mPartOfSpeechNumber = other.mPartOfSpeechNumber;
        mRank = other.mRank;
        mFeatures = other.mFeatures;
    }
    return *this;
}

QWDefinition::~QWDefinition() {}

void QWDefinition::clear()
{
    mText.clear();
    mPartOfSpeech.clear();
    mPartOfSpeechNumber = 0;
    mRank = 1;
    mFeatures.clear();
}

bool QWDefinition::getFeature(unsigned long code, qwstring& text) const { return qwGetFeature(mFeatures, code, text); }

void QWDefinition::addFeature(unsigned long code, qwstring const& text) { mFeatures.push_back(QWFeature(text, code)); }

void QWDefinition::mergeFeatures(QWDefinition const& other) { qwMergeFeatures(mFeatures, other.mFeatures); }

bool qwGetFeature(QWFeatureList const& features, unsigned long code, qwstring& text)
{
    for (QWFeatureList::const_iterator it = features.begin(); !it.isAtEnd(); ++it) {
        if (it->mSecond == code) {
            text = it->mFirst;
            return true;
        }
    }
    text.clear();
    return false;
}

void qwMergeFeatures(QWFeatureList& into, QWFeatureList const& from)
{
    for (QWFeatureList::const_iterator it = from.begin(); !it.isAtEnd(); ++it) {
        bool present = false;
        for (QWFeatureList::const_iterator own = into.begin(); !own.isAtEnd(); ++own) {
            if (own->mSecond == it->mSecond && own->mFirst == it->mFirst) {
                present = true;
                break;
            }
        }
        if (!present) into.push_back(*it);
    }
}
