#include "qwditerator.h"

#include <cstring>

#include "qwassert.h"
#include "qwd.h"
#include "qwfile.h"

QWDIterator::QWDIterator()
    : mQWD(nullptr), mTerm(), mBodyPending(false), mBodyOffset(0), mPosition(0), mMinPosition(0), mMaxPosition(0), mTermOffset(0), mMinTermOffset(0)
{
}

QWDIterator::QWDIterator(QWDIterator const& other)
    : mQWD(other.mQWD),
      mTerm(other.mTerm),
      mBodyPending(other.mBodyPending),
      mBodyOffset(other.mBodyOffset),
      mPosition(other.mPosition),
      mMinPosition(other.mMinPosition),
      mMaxPosition(other.mMaxPosition),
      mTermOffset(other.mTermOffset),
      mMinTermOffset(other.mMinTermOffset)
{
}

QWDIterator& QWDIterator::operator=(QWDIterator const& other)
{
    if (this != &other) {
        mQWD = other.mQWD;
        mTerm = other.mTerm;
        mBodyPending = other.mBodyPending;
        mBodyOffset = other.mBodyOffset;
        mPosition = other.mPosition;
        mMinPosition = other.mMinPosition;
        mMaxPosition = other.mMaxPosition;
        mTermOffset = other.mTermOffset;
        mMinTermOffset = other.mMinTermOffset;
    }
    return *this;
}

QWDIterator::~QWDIterator() {}

void QWDIterator::clear()
{
    mQWD = nullptr;
    mTerm.clear();
    mBodyPending = false;
    mBodyOffset = 0;
    mPosition = mMinPosition = mMaxPosition = mTermOffset = mMinTermOffset = 0;
}

bool QWDIterator::ready() { return mQWD && mQWD->open(QWFile::kQWReadOnly); }

QWTerm const& QWDIterator::operator*() const
{
    QW_CHECK(!isAtEnd());
    if (mBodyPending && mQWD->open(QWFile::kQWReadOnly)) {
        mBodyPending = false;
        mQWD->readTermBody(mTerm, mBodyOffset);
    }
    return mTerm;  // cleared at the end
}

void QWDIterator::readBodyInto(QWTerm& term) const
{
    if (isAtEnd()) return;
    if (!mBodyPending) {
        for (QWListConstIterator<QWFeature> it = mTerm.mFeatures.cbegin(); !it.isAtEnd(); ++it)
            term.mFeatures.push_back(*it);
        for (QWListConstIterator<QWDefinition> it = mTerm.mDefinitions.cbegin(); !it.isAtEnd(); ++it)
            term.mDefinitions.push_back(*it);
    } else if (mQWD->open(QWFile::kQWReadOnly)) {
        mQWD->readTermBody(term, mBodyOffset);
    }
}

void QWDIterator::readCurrentTerm(bool headwordKnown)
{
    if (!QW_CHECK(mQWD != 0)) {
        mTerm.clear();
        mBodyPending = false;
        return;
    }
    if (!ready()) return;
    if (isAtEnd()) {
        mTerm.clear();
        mBodyPending = false;
    } else {
        mBodyPending = mQWD->readTermKey(mTerm, mPosition, mTermOffset, headwordKnown, mBodyOffset);
    }
}

bool QWDIterator::isAtBeginning()
{
    if (!ready()) return false;
    unsigned long first = mMinPosition;
    if (mPosition != mMinPosition) {
        // The walks pass records cut by a block that failed to load: the beginning is then the
        // first whole record (the end when there is none).
        first = mQWD->wholeRecordFrom(kQWDHeadwordSegment, mMinPosition, mMaxPosition);
        if (mPosition != first) return false;
    }
    return first >= mMaxPosition || mTermOffset == mQWD->termOffsetOf(first, mMaxPosition);
}

bool QWDIterator::isLastTermOfHeadword()
{
    if (!ready()) return false;
    QWSegmentedFile& file = mQWD->mSegmentedFile;
    unsigned long const size = file.getSegmentSize(kQWDTermSegment);
    // The first 3 from the term on, a block at a time (a byte that cannot be read is no 3, as
    // getByte reads it as 0, so a block that cannot be read is passed whole); then whether the 0
    // that ends the headword's terms follows it.
    unsigned long p = mTermOffset;
    while (p < size) {
        unsigned long length = 0;
        unsigned char const* span = file.getSpan(kQWDTermSegment, p, length);
        if (!span) {
            unsigned long const next = file.getBlockEnd(kQWDTermSegment, p);
            p = next > p ? next : p + 1;
            continue;
        }
        if (length > size - p) length = size - p;
        if (void const* three = std::memchr(span, 3, length)) {
            p += static_cast<unsigned long>(static_cast<unsigned char const*>(three) - span);
            break;
        }
        p += length;
    }
    return p + 1 < size && file.getByte(kQWDTermSegment, p + 1) == 0;
}

void QWDIterator::moveToEnd()
{
    mPosition = mMaxPosition;
    mTermOffset = mMinTermOffset = mQWD && mQWD->isOpen() ? mQWD->mSegmentedFile.getSegmentSize(kQWDTermSegment) : 0;
    mTerm.clear();
    mBodyPending = false;
}

void QWDIterator::moveToRecord(unsigned long p)
{
    moveToWholeRecord(mQWD->wholeRecordAt(kQWDHeadwordSegment, p, mMinPosition, mMaxPosition));
}

void QWDIterator::moveToWholeRecord(unsigned long p)
{
    if (p >= mMaxPosition) {
        moveToEnd();
        return;
    }
    mPosition = p;
    mTermOffset = mMinTermOffset = mQWD->termOffsetOf(p, mMaxPosition);
}

void QWDIterator::moveToTerm(unsigned long position, unsigned long termOffset)
{
    if (!ready()) return;
    moveToRecord(position);
    if (!isAtEnd() && mPosition == position && termOffset >= mMinTermOffset) mTermOffset = termOffset;
    readCurrentTerm();
}

void QWDIterator::nextHeadword()
{
    if (!QW_CHECK(mQWD != 0)) return;
    if (!ready() || isAtEnd()) return;
    moveToWholeRecord(mQWD->nextRecord(kQWDHeadwordSegment, mPosition, mMaxPosition));
    readCurrentTerm();
}

QWDIterator& QWDIterator::operator++()
{
    if (!ready() || isAtEnd()) return *this;
    bool const sameRecord = skipTerm();
    readCurrentTerm(sameRecord);
    return *this;
}

bool QWDIterator::skipTerm()
{
    if (!ready() || isAtEnd()) return false;
    // To the 3 that ends the term record. A 0 before it can only be a corrupt record: the
    // headword's terms end there.
    unsigned char byte = 0;
    unsigned long const end = mQWD->findTermEnd(mTermOffset, mQWD->mSegmentedFile.getSegmentSize(kQWDTermSegment), byte);
    return skipTermEndingAt(end, byte);
}

bool QWDIterator::skipTermEndingAt(unsigned long end, unsigned char byte)
{
    if (!ready() || isAtEnd()) return false;
    QWSegmentedFile& file = mQWD->mSegmentedFile;
    unsigned long const size = file.getSegmentSize(kQWDTermSegment);
    unsigned long p = end;
    if (p < size && byte == 3) ++p;
    bool sameRecord = false;
    if (p < size && file.getByte(kQWDTermSegment, p) != 0 && byte == 3) {
        mTermOffset = p;
        sameRecord = true;
    } else {
        moveToWholeRecord(mQWD->nextRecord(kQWDHeadwordSegment, mPosition, mMaxPosition));
    }
    mBodyPending = false;  // the body offset was the term left's
    return sameRecord;
}

QWDIterator& QWDIterator::operator--()
{
    if (!ready() || isAtBeginning()) return *this;
    QWSegmentedFile& file = mQWD->mSegmentedFile;
    unsigned long const size = file.getSegmentSize(kQWDTermSegment);
    if (mTermOffset > mMinTermOffset && !isAtEnd()) {
        // Back over the 3 that ends the previous term, then to the byte after the 3 before it.
        unsigned long p = mTermOffset - 1;
        // A block that failed to load was reported when it failed: its zeros are no new fault.
        uint8_t const closing = file.getByte(kQWDTermSegment, p);
        if (!file.hasBlockFailed(kQWDTermSegment, p)) QW_CHECK(closing == uint8_t('\003'));
        // Backwards a block at a time; a block that cannot be read holds no 3 (getByte reads its
        // bytes as 0) and is passed whole.
        while (p > mMinTermOffset) {
            unsigned long length = 0;
            unsigned char const* at = file.getSpanBackwards(kQWDTermSegment, p - 1, length);
            if (!at) {
                unsigned long const begin = file.getBlockBegin(kQWDTermSegment, p - 1);
                p = begin > mMinTermOffset ? begin : mMinTermOffset;
                continue;
            }
            if (length > p - mMinTermOffset) length = p - mMinTermOffset;
            unsigned long passed = 0;
            while (passed < length && *(at - passed) != 3) ++passed;
            p -= passed;
            if (passed < length) break;
        }
        mTermOffset = p;
    } else {
        QW_CHECK(mPosition <= mMaxPosition);
        if (mPosition > mMaxPosition) mPosition = mMaxPosition;
        // The record before, passing those cut by a failed block in one step.
        unsigned long previous = 0;
        if (!mQWD->wholeRecordBefore(kQWDHeadwordSegment, mPosition, mMinPosition, previous)) return *this;
        mPosition = previous;
        mTermOffset = mMinTermOffset = mQWD->termOffsetOf(mPosition, mMaxPosition);
        // Walk to the last term record: the one behind the last 3 before the closing 0.
        unsigned long p = mTermOffset;
        for (;;) {
            unsigned char byte = 0;
            p = mQWD->findTermEnd(p, size, byte);
            if (p >= size || byte != 3) break;
            ++p;
            if (p >= size || file.getByte(kQWDTermSegment, p) == 0) break;
            mTermOffset = p;
        }
    }
    readCurrentTerm();
    return *this;
}

void QWDIterator::setRange(unsigned long min, unsigned long max, unsigned long position, QWLanguage language)
{
    if (!QW_CHECK(min <= max) || !QW_CHECK(min <= position && position <= max) || !QW_CHECK(mQWD != 0)) return;
    if (!ready()) return;
    if (language == mQWD->getRedLanguage()) {
        if (!QW_CHECK(max <= mQWD->mHeader.mGreenHeadwordStart)) return;
    } else {
        if (!QW_CHECK(min >= mQWD->mHeader.mGreenHeadwordStart)) return;
        if (!QW_CHECK(max <= mQWD->mSegmentedFile.getSegmentSize(kQWDHeadwordSegment))) return;
    }
    mMinPosition = min;
    mMaxPosition = max;
    moveToRecord(position);
    readCurrentTerm();
}

void QWDIterator::setPosition(unsigned long positionNumerator, unsigned long positionDenominator)
{
    if (positionDenominator == 0) return;
    QW_CHECK(positionNumerator <= positionDenominator);
    if (!ready()) return;
    double const fraction = static_cast<double>(positionNumerator) / static_cast<double>(positionDenominator);
    double const target = static_cast<double>(mMinPosition) + fraction * static_cast<double>(mMaxPosition - mMinPosition);
    unsigned long p = target >= static_cast<double>(mMaxPosition) ? mMaxPosition : static_cast<unsigned long>(target);
    if (p < mMinPosition) p = mMinPosition;
    moveToRecord(p);
    readCurrentTerm();
}

void QWDIterator::find(QWTerm const& key)
{
    if (!QW_CHECK(mQWD != 0)) return;
    mQWD->find(key, *this);
}
