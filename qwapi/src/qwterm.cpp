#include "qwterm.h"

#include "qwutilities.h"

#include <iostream>

namespace {

qwstring brandDistinction(QWTerm const& term)
{
    qwstring text;
    term.getFeature(QWTerm::kBrandDistinctionFeature, text);  // absent: the empty text
    return text;
}

bool containsSpace(qwstring const& s) { return !s.find(static_cast<unsigned long>(' ')).isAtEnd(); }

}  // namespace

QWTerm::QWTerm()
    : mSearchLanguage(kQWNoLanguage),
      mTranslationLanguage(kQWNoLanguage),
      mProduct(0),
      mHeadword(),
      mText(),
      mPartOfSpeech(),
      mPartOfSpeechNumber(1),
      mFeatures(),
      mDefinitions()
{
}

QWTerm::QWTerm(QWTerm const& other)
    : mSearchLanguage(other.mSearchLanguage),
      mTranslationLanguage(other.mTranslationLanguage),
      mProduct(other.mProduct),
      mHeadword(other.mHeadword),
      mText(other.mText),
      mPartOfSpeech(other.mPartOfSpeech),
      mPartOfSpeechNumber(other.mPartOfSpeechNumber),
      mFeatures(other.mFeatures),
      mDefinitions(other.mDefinitions)
{
}

QWTerm& QWTerm::operator=(QWTerm const& other)
{
    if (this != &other) {
        mSearchLanguage = other.mSearchLanguage;
        mTranslationLanguage = other.mTranslationLanguage;
        mProduct = other.mProduct;
        mHeadword = other.mHeadword;
        mText = other.mText;
        mPartOfSpeech = other.mPartOfSpeech;
        mPartOfSpeechNumber = other.mPartOfSpeechNumber;
        mFeatures = other.mFeatures;
        mDefinitions = other.mDefinitions;
    }
    return *this;
}

QWTerm::~QWTerm() {}

void QWTerm::clear()
{
    mSearchLanguage = kQWNoLanguage;
    mTranslationLanguage = kQWNoLanguage;
    mProduct = 0;
    mHeadword.clear();
    mText.clear();
    mPartOfSpeech.clear();
    mPartOfSpeechNumber = 1;
    mFeatures.clear();
    mDefinitions.clear();
}

unsigned long QWTerm::hash(unsigned long modulus) const { return mText.hash(modulus); }

bool QWTerm::getFeature(unsigned long code, qwstring& text) const { return qwGetFeature(mFeatures, code, text); }

void QWTerm::addFeature(unsigned long code, qwstring const& text) { mFeatures.push_back(QWFeature(text, code)); }

bool QWTerm::canBeMergedWith(QWTerm const& other) const
{
    if (isBrandProduct(mProduct) && brandDistinction(*this) != brandDistinction(other)) return false;
    return mSearchLanguage == other.mSearchLanguage && mTranslationLanguage == other.mTranslationLanguage &&
           mProduct == other.mProduct && mText == other.mText && mHeadword == other.mHeadword &&
           mPartOfSpeech == other.mPartOfSpeech;
}

void QWTerm::merge(QWTerm const& other)
{
    qwMergeFeatures(mFeatures, other.mFeatures);
    for (QWList<QWDefinition>::const_iterator d = other.mDefinitions.begin(); !d.isAtEnd(); ++d) {
        QWList<QWDefinition>::iterator before = mDefinitions.end();
        bool merged = false;
        for (QWList<QWDefinition>::iterator own = mDefinitions.begin(); !own.isAtEnd(); ++own) {
            if (own->mRank > d->mRank) before = own;
            if (own->mText == d->mText && own->mPartOfSpeech == d->mPartOfSpeech) {
                own->mergeFeatures(*d);
                merged = true;
                break;
            }
        }
        if (!merged) mDefinitions.insert(before, *d);
    }
}

void QWTerm::print() const { print(std::cout); }

void QWTerm::print(std::ostream& stream) const
{
    qwstring search, translation, product;
    QWUtilities::languageToAbbreviation(mSearchLanguage, search);
    QWUtilities::languageToAbbreviation(mTranslationLanguage, translation);
    QWUtilities::productToString(mProduct, product);
    stream << "[" << search << "-->" << translation << " (" << product << ")] " << mText << " <" << mHeadword << ">"
           << " [" << mPartOfSpeech << ":" << mPartOfSpeechNumber << "]";
    for (QWFeatureList::const_iterator f = mFeatures.begin(); !f.isAtEnd(); ++f)
        stream << " (" << f->mSecond << ":" << f->mFirst << ")";
    stream << "\n";
    for (QWList<QWDefinition>::const_iterator d = mDefinitions.begin(); !d.isAtEnd(); ++d) {
        stream << "    " << d->mText << " [" << d->mPartOfSpeech << ":" << d->mPartOfSpeechNumber << "]";
        for (QWFeatureList::const_iterator f = d->mFeatures.begin(); !f.isAtEnd(); ++f)
            stream << "     (" << f->mSecond << ":" << f->mFirst << ")";
        stream << "\n";
    }
}

bool operator==(QWTerm const& a, QWTerm const& b)
{
    if (a.mSearchLanguage != b.mSearchLanguage || a.mTranslationLanguage != b.mTranslationLanguage ||
        a.mProduct != b.mProduct)
        return false;
    if (!(a.mHeadword == b.mHeadword) || !(a.mText == b.mText) || !(a.mPartOfSpeech == b.mPartOfSpeech))
        return false;
    if (QWTerm::isBrandProduct(a.mProduct) &&
        brandDistinction(a).compare(brandDistinction(b), a.mSearchLanguage) != 0)
        return false;
    return true;
}

bool operator!=(QWTerm const& a, QWTerm const& b) { return !(a == b); }

bool operator<(QWTerm const& a, QWTerm const& b)
{
    if (a.mSearchLanguage != b.mSearchLanguage) return a.mSearchLanguage < b.mSearchLanguage;
    if (a.mTranslationLanguage != b.mTranslationLanguage) return a.mTranslationLanguage < b.mTranslationLanguage;
    if (a.mProduct != b.mProduct) return a.mProduct < b.mProduct;
    QWLanguage const language = a.mSearchLanguage;
    if (int c = a.mHeadword.compare(b.mHeadword, language)) return c < 0;
    bool const aSpace = containsSpace(a.mText);
    bool const bSpace = containsSpace(b.mText);
    if (aSpace != bSpace) return !aSpace;
    if (a.mPartOfSpeechNumber != b.mPartOfSpeechNumber) return a.mPartOfSpeechNumber < b.mPartOfSpeechNumber;
    if (int c = a.mText.compare(b.mText, language)) return c < 0;
    if (int c = a.mPartOfSpeech.compare(b.mPartOfSpeech, language)) return c < 0;
    if (QWTerm::isBrandProduct(a.mProduct)) return brandDistinction(a).compare(brandDistinction(b), language) < 0;
    return false;
}

bool operator<=(QWTerm const& a, QWTerm const& b) { return !(b < a); }
