// Character positions in a qwstring: the forward and the reverse iterator.
//
// Both carry the character index and the byte index, so a walk over UTF-8 text is linear. The
// end is both indices -1. Moves clamp at either end. A stale iterator (one taken before the text
// changed) is reported by the invariant check and never makes a move or a read leave the text.
#include "qwstring.h"

#include "qwassert.h"

namespace {

// The position of the last character of a non-empty string: for UTF-8 the last byte that does
// not continue a sequence (not below byte 0), else one unit before the end.
void lastCharacter(qwstring const& s, int& byteIndex, int& charIndex)
{
    unsigned char const* p = reinterpret_cast<unsigned char const*>(s.c_str());
    if (s.getEncoding() == kQWSUTF8) {
        byteIndex = s.size() - 1;
        while (byteIndex > 0 && (p[byteIndex] & 0xC0) == 0x80) --byteIndex;
    } else {
        byteIndex = s.size() - qwstring::bytesPerCharacter(s.getEncoding());
    }
    charIndex = s.length() - 1;
}

bool holdsIteratorInvariant(qwstring const* s, int byteIndex, int charIndex)
{
    if (byteIndex == -1 && charIndex == -1) return true;
    return s != 0 && 0 <= charIndex && charIndex < s->length() && 0 <= byteIndex &&
           byteIndex < s->size();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Forward iterator

qwstring_iterator::qwstring_iterator() : mByteIndex(-1), mCharIndex(-1), mString(0) {}

qwstring_iterator::qwstring_iterator(qwstring const* s) : mByteIndex(-1), mCharIndex(-1), mString(s)
{
    moveToBeginning();
}

qwstring_iterator::qwstring_iterator(qwstring const* s, int byteIndex, int charIndex)
    : mByteIndex(byteIndex), mCharIndex(charIndex), mString(s)
{
}

qwstring_iterator::qwstring_iterator(qwstring_iterator const& other)
    : mByteIndex(other.mByteIndex), mCharIndex(other.mCharIndex), mString(other.mString)
{
}

qwstring_iterator& qwstring_iterator::operator=(qwstring_iterator const& other)
{
    mByteIndex = other.mByteIndex;
    mCharIndex = other.mCharIndex;
    mString = other.mString;
    checkInvariant();
    return *this;
}

void qwstring_iterator::checkInvariant() const
{
    if (!holdsIteratorInvariant(mString, mByteIndex, mCharIndex)) {
        ReportAssertion("QWSTRING_ITERATOR_INVARIANT", __FILE__, __LINE__);
    }
}

unsigned long qwstring_iterator::operator*() const
{
    if (!QW_CHECK(!isAtEnd())) return 0;
    if (!holdsIteratorInvariant(mString, mByteIndex, mCharIndex)) {
        checkInvariant();
        return 0;
    }
    return mString->characterAt(mByteIndex);
}

qwstring_iterator& qwstring_iterator::operator++()
{
    if (isAtEnd()) return *this;
    ++mCharIndex;
    if (mCharIndex >= mString->mCharLength || mByteIndex >= mString->mByteLength) {
        moveToEnd();
        return *this;
    }
    mByteIndex = mString->nextCharacter(mByteIndex);
    switch (mString->mEncoding) {
    case kQWSLatin1: QW_CHECK(mByteIndex == mCharIndex); break;
    case kQWSUCS2: QW_CHECK(isAtEnd() || mByteIndex == mCharIndex * 2); break;
    case kQWSUCS4: QW_CHECK(isAtEnd() || mByteIndex == mCharIndex * 4); break;
    default: break;
    }
    checkInvariant();
    if (mByteIndex >= mString->mByteLength) moveToEnd();  // a stale position must not read beyond
    return *this;
}

qwstring_iterator qwstring_iterator::operator++(int)
{
    qwstring_iterator before(*this);
    ++*this;
    return before;
}

qwstring_iterator& qwstring_iterator::operator--()
{
    if (mString == 0 || mCharIndex == 0 || mString->mCharLength == 0) return *this;
    if (!holdsIteratorInvariant(mString, mByteIndex, mCharIndex)) {
        // A stale position beyond the text: report it and step back from the end instead.
        checkInvariant();
        moveToEnd();
    }
    if (mCharIndex == -1) {
        lastCharacter(*mString, mByteIndex, mCharIndex);
    } else if (mByteIndex <= 0) {
        moveToBeginning();  // a stale position: the first character is as far back as we go
    } else {
        --mCharIndex;
        mByteIndex = mString->previousCharacter(mByteIndex);
    }
    checkInvariant();
    return *this;
}

qwstring_iterator qwstring_iterator::operator--(int)
{
    qwstring_iterator before(*this);
    --*this;
    return before;
}

qwstring_iterator& qwstring_iterator::operator+=(int n)
{
    for (; n > 0 && !isAtEnd(); --n) ++*this;
    for (; n < 0 && !isAtBeginning(); ++n) --*this;
    return *this;
}

qwstring_iterator& qwstring_iterator::operator-=(int n)
{
    for (; n > 0 && !isAtBeginning(); --n) --*this;
    for (; n < 0 && !isAtEnd(); ++n) ++*this;
    return *this;
}

bool qwstring_iterator::isAtEnd() const
{
    return mString == 0 || mCharIndex == -1;
}

bool qwstring_iterator::isAtBeginning() const
{
    return mString == 0 || mCharIndex == 0 || (mString->mCharLength == 0 && mCharIndex == -1);
}

void qwstring_iterator::moveToEnd()
{
    mByteIndex = -1;
    mCharIndex = -1;
}

void qwstring_iterator::moveToBeginning()
{
    if (mString == 0 || mString->mCharLength == 0) {
        moveToEnd();
    } else {
        mByteIndex = 0;
        mCharIndex = 0;
    }
}

int qwstring_iterator::getCharIndex() const
{
    if (mCharIndex != -1) return mCharIndex;
    return mString != 0 ? mString->mCharLength : 0;
}

int qwstring_iterator::getByteIndex() const
{
    if (mByteIndex != -1) return mByteIndex;
    return mString != 0 ? mString->mByteLength : 0;
}

bool qwstring_iterator::operator==(qwstring_iterator const& other) const
{
    return mByteIndex == other.mByteIndex && mCharIndex == other.mCharIndex &&
           mString == other.mString;
}

bool qwstring_iterator::operator!=(qwstring_iterator const& other) const
{
    return !(*this == other);
}

bool qwstring_iterator::operator<(qwstring_iterator const& other) const
{
    return mString == other.mString && mByteIndex < other.mByteIndex;
}

// ---------------------------------------------------------------------------------------------
// Reverse iterator

qwstring_reverse_iterator::qwstring_reverse_iterator() : mByteIndex(-1), mCharIndex(-1), mString(0)
{
}

qwstring_reverse_iterator::qwstring_reverse_iterator(qwstring const* s)
    : mByteIndex(-1), mCharIndex(-1), mString(s)
{
    moveToBeginning();
}

qwstring_reverse_iterator::qwstring_reverse_iterator(qwstring const* s, int byteIndex,
                                                     int charIndex)
    : mByteIndex(byteIndex), mCharIndex(charIndex), mString(s)
{
}

qwstring_reverse_iterator::qwstring_reverse_iterator(qwstring_reverse_iterator const& other)
    : mByteIndex(other.mByteIndex), mCharIndex(other.mCharIndex), mString(other.mString)
{
}

qwstring_reverse_iterator& qwstring_reverse_iterator::operator=(
    qwstring_reverse_iterator const& other)
{
    mByteIndex = other.mByteIndex;
    mCharIndex = other.mCharIndex;
    mString = other.mString;
    checkInvariant();
    return *this;
}

void qwstring_reverse_iterator::checkInvariant() const
{
    if (!holdsIteratorInvariant(mString, mByteIndex, mCharIndex)) {
        ReportAssertion("QWSTRING_ITERATOR_INVARIANT", __FILE__, __LINE__);
    }
}

unsigned long qwstring_reverse_iterator::operator*() const
{
    if (!QW_CHECK(mString != 0)) return 0;
    if (!QW_CHECK(mCharIndex != -1)) return 0;
    if (!holdsIteratorInvariant(mString, mByteIndex, mCharIndex)) {
        checkInvariant();
        return 0;
    }
    return mString->characterAt(mByteIndex);
}

qwstring_reverse_iterator& qwstring_reverse_iterator::operator++()
{
    if (isAtEnd()) return *this;
    if (!holdsIteratorInvariant(mString, mByteIndex, mCharIndex)) {
        checkInvariant();  // a stale position: never read beyond the text
        moveToEnd();
        return *this;
    }
    if (mCharIndex == 0 || mByteIndex <= 0) {
        moveToEnd();
        return *this;
    }
    --mCharIndex;
    mByteIndex = mString->previousCharacter(mByteIndex);
    checkInvariant();
    return *this;
}

qwstring_reverse_iterator qwstring_reverse_iterator::operator++(int)
{
    qwstring_reverse_iterator before(*this);
    ++*this;
    return before;
}

qwstring_reverse_iterator& qwstring_reverse_iterator::operator--()
{
    if (isAtBeginning()) return *this;  // on the last character, or an empty string
    if (mCharIndex == -1) {
        mByteIndex = 0;
        mCharIndex = 0;
    } else {
        int const next = mString->nextCharacter(mByteIndex);
        if (next >= mString->mByteLength) return *this;  // a stale position: stay
        ++mCharIndex;
        mByteIndex = next;
    }
    checkInvariant();
    return *this;
}

qwstring_reverse_iterator qwstring_reverse_iterator::operator--(int)
{
    qwstring_reverse_iterator before(*this);
    --*this;
    return before;
}

qwstring_reverse_iterator& qwstring_reverse_iterator::operator+=(int n)
{
    for (; n > 0 && !isAtEnd(); --n) ++*this;
    for (; n < 0 && !isAtBeginning(); ++n) --*this;
    return *this;
}

qwstring_reverse_iterator& qwstring_reverse_iterator::operator-=(int n)
{
    for (; n > 0 && !isAtBeginning(); --n) --*this;
    for (; n < 0 && !isAtEnd(); ++n) ++*this;
    return *this;
}

bool qwstring_reverse_iterator::isAtEnd() const
{
    return mString == 0 || mCharIndex == -1;
}

bool qwstring_reverse_iterator::isAtBeginning() const
{
    return mString == 0 || mCharIndex >= mString->mCharLength - 1;
}

void qwstring_reverse_iterator::moveToEnd()
{
    mByteIndex = -1;
    mCharIndex = -1;
}

void qwstring_reverse_iterator::moveToBeginning()
{
    if (mString == 0 || mString->mCharLength == 0) {
        moveToEnd();
    } else {
        lastCharacter(*mString, mByteIndex, mCharIndex);
    }
}

int qwstring_reverse_iterator::getCharIndex() const
{
    if (mCharIndex != -1) return mCharIndex;
    return mString != 0 ? mString->mCharLength : 0;
}

int qwstring_reverse_iterator::getByteIndex() const
{
    if (mByteIndex != -1) return mByteIndex;
    return mString != 0 ? mString->mByteLength : 0;
}

bool qwstring_reverse_iterator::operator==(qwstring_reverse_iterator const& other) const
{
    return mByteIndex == other.mByteIndex && mCharIndex == other.mCharIndex &&
           mString == other.mString;
}

bool qwstring_reverse_iterator::operator!=(qwstring_reverse_iterator const& other) const
{
    return !(*this == other);
}

bool qwstring_reverse_iterator::operator<(qwstring_reverse_iterator const& other) const
{
    return mString == other.mString && mByteIndex > other.mByteIndex;
}

qwstring_reverse_iterator::operator qwstring_iterator() const
{
    return qwstring_iterator(mString, mByteIndex, mCharIndex);
}
