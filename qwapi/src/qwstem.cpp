// Stems: defaults, order, and the stem-segment record of a verb stem.
#include "qwstem.h"

#include "qwassert.h"

#include <cstring>

namespace {

// The text in UTF-8: the string itself when it already is, else a converted copy in scratch.
qwstring const& asUTF8(qwstring const& s, qwstring& scratch)
{
    if (s.getEncoding() == kQWSUTF8) return s;
    scratch = s;
    scratch.setEncoding(kQWSUTF8);
    return scratch;
}

unsigned char* writeText(unsigned char* buffer, qwstring const& s)
{
    qwstring scratch;
    qwstring const& text = asUTF8(s, scratch);
    std::memcpy(buffer, text.c_str(), static_cast<std::size_t>(text.size()));
    buffer += text.size();
    *buffer++ = 0x01;
    return buffer;
}

}  // namespace

QWStem::QWStem()
    : mType(0), mForm(), mRoot(), mLabel(), mPartOfSpeech(0), mTense(kQWCNoTense),
      mPerson(kQWC1p), mFormType(kQWCStemmingFirstForm), mGender(13)
{
}

void QWStem::clear()
{
    mForm.clear();
    mRoot.clear();
    mLabel.clear();
    mPartOfSpeech = 0;
    mTense = kQWCNoTense;
    mPerson = kQWC1p;
    mFormType = kQWCStemmingFirstForm;
    mGender = 13;
}

bool QWStem::operator==(QWStem const& other) const
{
    return mGender == other.mGender && mFormType == other.mFormType && mTense == other.mTense &&
           mPerson == other.mPerson && mForm == other.mForm && mRoot == other.mRoot &&
           mLabel == other.mLabel;
}

bool QWStem::operator<(QWStem const& other) const
{
    if (mPartOfSpeech != other.mPartOfSpeech) return mPartOfSpeech < other.mPartOfSpeech;
    if (int const c = mLabel.compare(other.mLabel, kQWNoLanguage)) return c < 0;
    if (int const c = mForm.compare(other.mForm, kQWNoLanguage)) return c < 0;
    if (int const c = mRoot.compare(other.mRoot, kQWNoLanguage)) return c < 0;
    if (mTense != other.mTense) return mTense < other.mTense;
    if (mPerson != other.mPerson) return mPerson < other.mPerson;
    if (mGender != other.mGender) return mGender < other.mGender;
    return mFormType < other.mFormType;
}

unsigned long QWStem::verbFormSize() const
{
    qwstring formScratch;
    qwstring rootScratch;
    return static_cast<unsigned long>(asUTF8(mRoot, rootScratch).size()) +
           static_cast<unsigned long>(asUTF8(mForm, formScratch).size()) + 5;
}

unsigned char* QWStem::writeVerbForm(unsigned char* buffer) const
{
    if (!QW_CHECK(buffer != 0)) return buffer;
    QW_CHECK(mType == kQWVerbStemType);
    QW_CHECK(mTense >= kQWCFirstTense);
    QW_CHECK(mPerson >= kQWCFirstPerson && mPerson <= kQWCLastPerson);
    *buffer++ = static_cast<unsigned char>(mTense & 0xFF);
    *buffer++ = static_cast<unsigned char>(mPerson & 0xFF);
    buffer = writeText(buffer, mForm);
    buffer = writeText(buffer, mRoot);
    *buffer++ = 0x00;
    return buffer;
}
