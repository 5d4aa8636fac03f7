// The conjugator's file: binding and checking, opening, the class and suffix tables, and the
// readers of single records that the look-ups share.
#include "qwconjugator.h"

#include "qwassert.h"
#include "qwfile.h"

#include <cstring>
#include <new>

namespace {

// Paths are the same file only when they are the same text, character for character: the
// engine's collation would take "Straße.qwc" and "Strasse.qwc" for one path.
bool samePath(qwstring const& a, qwstring const& b)
{
    if (a.length() != b.length()) return false;
    qwstring_iterator i = a.begin();
    qwstring_iterator j = b.begin();
    for (; !i.isAtEnd() && !j.isAtEnd(); ++i, ++j) {
        if (*i != *j) return false;
    }
    return i.isAtEnd() && j.isAtEnd();
}

bool isPerson(unsigned long code) { return code >= kQWCFirstPerson && code <= kQWCLastPerson; }

}  // namespace

QWConjugator* QWConjugator::create() { return new (std::nothrow) QWConjugator(); }

QWConjugator::QWConjugator() : mHeader(), mSegmentedFile(), mPath(), mVerbModels(), mSuffixModels(), mNSuffixModelsRead(0), mUnusedCount(0),
      mWork(nullptr)
{
    resetHeader();
}

QWConjugator::~QWConjugator()
{
    close();
    mPath.clear();
    mSegmentedFile.close();
}

void QWConjugator::setCompressor(QWCompressor* compressor) { mSegmentedFile.setCompressor(compressor); }

void QWConjugator::resetHeader()
{
    mHeader.mMagic = kQWCMagic;
    mHeader.mLanguage = 0;
    mHeader.mReserved = 0;
    mHeader.mVersion = kQWCDefaultVersion;
    mHeader.mNVerbClasses = 0;
    mHeader.mNSuffixModels = 0;
    for (unsigned long& word : mHeader.mUnused) word = 0;
}

void QWConjugator::unbind()
{
    close();
    mPath.clear();
    resetHeader();
}

bool QWConjugator::setFile(qwstring const& path)
{
    // An empty bound path means unbound, never "this file".
    if (!mPath.empty() && samePath(path, mPath)) return true;
    close();
    mPath = path;

    // Only the header segment is loaded: the file may be a dictionary module or anything else.
    uint32_t loadFlags[kQWCNSegments] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
    uint32_t cacheSizes[kQWCNSegments] = {};
    if (!mSegmentedFile.open(path, QWFile::kQWReadOnly, kQWCNSegments, loadFlags, cacheSizes)) {
        unbind();
        return false;
    }
    if (!readAndCheckHeader()) {
        unbind();
        return false;
    }
    // load() opens the file again, with every segment.
    mSegmentedFile.close();
    return true;
}

bool QWConjugator::readAndCheckHeader()
{
    // Everything here is checked before it is read, so that a file of another kind is refused
    // without a single report.
    if (mSegmentedFile.getNSegments() < kQWCNSegments) return false;
    if (mSegmentedFile.getSegmentSize(kQWCHeaderSegment) < kQWCHeaderSize) return false;
    mHeader.mMagic = mSegmentedFile.getInt16(kQWCHeaderSegment, 0);
    mHeader.mLanguage = mSegmentedFile.getInt16(kQWCHeaderSegment, 2);
    mHeader.mReserved = mSegmentedFile.getInt32(kQWCHeaderSegment, 4);
    mHeader.mVersion = mSegmentedFile.getInt32(kQWCHeaderSegment, 8);
    mHeader.mNVerbClasses = mSegmentedFile.getInt32(kQWCHeaderSegment, 12);
    mHeader.mNSuffixModels = mSegmentedFile.getInt32(kQWCHeaderSegment, 16);
    for (unsigned long& word : mHeader.mUnused) word = 0;
    return mHeader.mMagic == kQWCMagic &&
           (mHeader.mVersion & kQWCVersionMask) == (kQWCDefaultVersion & kQWCVersionMask) &&
           mHeader.mNVerbClasses <= kQWCMaxVerbClasses;
}

bool QWConjugator::load()
{
    if (mSegmentedFile.isOpen()) return true;
    if (mPath.empty()) return false;
    uint32_t loadFlags[kQWCNSegments] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    uint32_t cacheSizes[kQWCNSegments] = {};
    if (!mSegmentedFile.open(mPath, QWFile::kQWReadOnly, kQWCNSegments, loadFlags, cacheSizes)) return false;

    // The file may have been replaced since setFile checked it (modules are replaced while the
    // conjugator is closed), so its header is checked again. The suffix count sizes an array:
    // every record takes at least one byte of segment 7, so a larger count is not this file's.
    if (!readAndCheckHeader() || mHeader.mNSuffixModels > segmentSize(kQWCSuffixModelSegment)) {
        unbind();
        return false;
    }
    loadVerbModels();
    loadSuffixModels();
    return true;
}

bool QWConjugator::open(qwstring const& path) { return setFile(path) && load(); }

void QWConjugator::close()
{
    mSegmentedFile.close();
    mVerbModels.reset();
    mSuffixModels.reset();
    mNSuffixModelsRead = 0;
    mUnusedCount = 0;
}

// ---- Bounded segment access ----

unsigned long QWConjugator::segmentSize(unsigned long segment)
{
    if (!mSegmentedFile.isOpen() || segment >= mSegmentedFile.getNSegments()) return 0;
    return mSegmentedFile.getSegmentSize(segment);
}

unsigned char QWConjugator::byteAt(unsigned long segment, unsigned long offset, unsigned long size)
{
    return offset < size ? mSegmentedFile.getByte(segment, offset) : 0;
}

void QWConjugator::readText(unsigned long segment, unsigned long& offset, unsigned long size,
                            unsigned long terminator, qwstring& out)
{
    if (out.getEncoding() != kQWSUTF8) out = qwstring();
    if (offset >= size) {
        out.clear();
        offset = size;
        return;
    }
    mSegmentedFile.getString(out, segment, offset, terminator, size);
}

unsigned long QWConjugator::probeRecordStart(unsigned long segment, unsigned long pos, unsigned long floor)
{
    // Back over the loaded bytes of a block at a time. Without the floor, a damaged segment of
    // few separators would cost its whole length on every probe.
    unsigned long p = pos + 1;  // the bytes before p are still to look at
    while (p > floor) {
        unsigned long length = 0;
        unsigned char const* const at = mSegmentedFile.getSpanBackwards(segment, p - 1, length);
        if (!at) return p;
        if (length > p - floor) length = p - floor;
        for (unsigned long passed = 0; passed < length; ++passed) {
            if (*(at - passed) == 0) return p - passed;
        }
        p -= length;
    }
    return floor;
}

unsigned long QWConjugator::nextRecordStart(unsigned long segment, unsigned long start, unsigned long limit)
{
    unsigned long pos = start;
    while (pos < limit) {
        unsigned long length = 0;
        unsigned char const* const span = mSegmentedFile.getSpan(segment, pos, length);
        if (!span) return pos + 1;
        if (length > limit - pos) length = limit - pos;
        if (void const* const zero = std::memchr(span, 0, length))
            return pos + static_cast<unsigned long>(static_cast<unsigned char const*>(zero) - span) + 1;
        pos += length;
    }
    return pos + 1;
}

unsigned long QWConjugator::recordEnd(unsigned long segment, unsigned long from, unsigned long size)
{
    if (from >= size) return size;
    unsigned long const next = nextRecordStart(segment, from, size);
    return next - 1 < size ? next - 1 : size;
}

// ---- Tables ----

QWVerbModel const* QWConjugator::getVerbModel(unsigned long classID) const
{
    if (!QW_CHECK(classID > 0 && classID < mHeader.mNVerbClasses)) return nullptr;
    if (!QW_CHECK(mVerbModels != 0)) return nullptr;
    return &mVerbModels[classID];
}

void QWConjugator::loadVerbModels()
{
    mVerbModels.reset();
    // At least one element, so that a file without classes still has a table (element 0 is
    // never used).
    unsigned long const nClasses = mHeader.mNVerbClasses > 0 ? mHeader.mNVerbClasses : 1;
    mVerbModels.reset(new (std::nothrow) QWVerbModel[nClasses]);
    if (!mVerbModels) return;

    unsigned long const size = segmentSize(kQWCVerbClassSegment);
    unsigned long offset = 0;
    qwstring text;
    while (offset < size) {
        unsigned long const classID = byteAt(kQWCVerbClassSegment, offset++, size);
        // A record of a class the table does not hold is read to its end and dropped.
        QWVerbModel scratch;
        QWVerbModel* model = &scratch;
        if (QW_CHECK(classID > 0 && classID < mHeader.mNVerbClasses)) model = &mVerbModels[classID];
        model->setClassID(classID);

        unsigned long key = byteAt(kQWCVerbClassSegment, offset++, size);
        while (key != 0) {
            if (key <= kQWCLastPropertyKey) {
                readText(kQWCVerbClassSegment, offset, size, 0x01, text);
                model->addProperty(key, text);
                key = byteAt(kQWCVerbClassSegment, offset++, size);
                continue;
            }
            // A tense: person entries until a byte that is not a person, which is the next key.
            QWTenseInfo tense(key);
            for (;;) {
                unsigned long const person = byteAt(kQWCVerbClassSegment, offset++, size);
                if (!isPerson(person)) {
                    key = person;
                    break;
                }
                readText(kQWCVerbClassSegment, offset, size, 0x01, text);
                tense.addPerson(person, text);
            }
            model->addTense(tense);
        }
    }
}

void QWConjugator::loadSuffixModels()
{
    mSuffixModels.reset();
    mNSuffixModelsRead = 0;
    unsigned long const count = mHeader.mNSuffixModels;
    if (count == 0) return;
    mSuffixModels.reset(new (std::nothrow) QWSuffixModel[count]);
    if (!mSuffixModels) return;

    unsigned long const size = segmentSize(kQWCSuffixModelSegment);
    unsigned long offset = 0;
    for (unsigned long suffixIndex = 0; suffixIndex < count && offset < size; ++suffixIndex) {
        QWSuffixModel& model = mSuffixModels[suffixIndex];
        model.mClassID = byteAt(kQWCSuffixModelSegment, offset++, size);
        model.mTense = byteAt(kQWCSuffixModelSegment, offset++, size);
        model.mPerson = byteAt(kQWCSuffixModelSegment, offset++, size);
        readText(kQWCSuffixModelSegment, offset, size, 0x00, model.mSuffix);
        QW_CHECK(mSuffixModels[suffixIndex].mClassID > 0);
        QW_CHECK(mSuffixModels[suffixIndex].mTense >= kQWCFirstTense);
        QW_CHECK(mSuffixModels[suffixIndex].mPerson >= kQWC1p && mSuffixModels[suffixIndex].mPerson <= kQWC7p);
        mNSuffixModelsRead = suffixIndex + 1;
    }
}

// ---- Single records ----

void QWConjugator::readStemmingModel(unsigned long offset, QWStemmingModel& model)
{
    // Nothing of a record is read past its 0x00, which no record holds: a damaged record's text
    // cannot run on through the records behind it.
    unsigned long const size = recordEnd(kQWCStemmingModelSegment, offset + 1, segmentSize(kQWCStemmingModelSegment));
    model.mFormType = byteAt(kQWCStemmingModelSegment, offset++, size);
    QW_CHECK(model.mFormType >= kQWCStemmingFirstForm && model.mFormType <= kQWCStemmingLastForm);
    readText(kQWCStemmingModelSegment, offset, size, 0x01, model.mForm);
    unsigned char type = byteAt(kQWCStemmingModelSegment, offset++, size);
    QW_CHECK(type == kQWCStemmingPartOfSpeech);
    model.mPartOfSpeech = byteAt(kQWCStemmingModelSegment, offset++, size);
    readText(kQWCStemmingModelSegment, offset, size, 0x01, model.mLabel);
    type = byteAt(kQWCStemmingModelSegment, offset++, size);
    QW_CHECK(type == kQWCStemmingRoot);
    readText(kQWCStemmingModelSegment, offset, size, 0x01, model.mRoot);
    model.mGender = byteAt(kQWCStemmingModelSegment, offset++, size);
    QW_CHECK(model.mGender >= kQWCStemmingFirstGender && model.mGender <= kQWCStemmingLastGender);
    QW_CHECK(offset >= size || byteAt(kQWCStemmingModelSegment, offset, size) == 0x01);
}

void QWConjugator::readStem(unsigned long offset, QWStem& stem)
{
    unsigned long const segmentEnd = segmentSize(kQWCStemSegment);
    if (offset >= segmentEnd) {
        stem.clear();
        return;
    }
    unsigned long const size = recordEnd(kQWCStemSegment, offset + 2, segmentEnd);
    stem.mType = kQWVerbStemType;
    stem.mTense = byteAt(kQWCStemSegment, offset++, size);
    stem.mPerson = byteAt(kQWCStemSegment, offset++, size);
    readText(kQWCStemSegment, offset, size, 0x01, stem.mForm);
    readText(kQWCStemSegment, offset, size, 0x01, stem.mRoot);
}
