// Collation and hashing of qwstring.
//
// compare is the order every dictionary file is sorted by and searched with: its two passes
// and the tables in qwcharacters.cpp must be reproduced exactly, never "improved". It allocates
// nothing and visits each string at most twice.
#include "qwstring.h"

#include "qwassert.h"

namespace {

// Expands the ligatures that collate as two letters: Æ, ß, æ, Œ (U+0152) and œ (U+0153). The
// Windows-1252 positions 140 and 156 of Œ and œ stay single.
bool splitLigature(unsigned long c, unsigned long& first, unsigned long& second)
{
    switch (c) {
    case 198: first = 'A'; second = 'E'; return true;
    case 223: first = 's'; second = 's'; return true;
    case 230: first = 'a'; second = 'e'; return true;
    case 338: first = 'O'; second = 'E'; return true;
    case 339: first = 'o'; second = 'e'; return true;
    default: return false;
    }
}

// Delivers the characters of an encoded text one at a time, a ligature as its two letters.
class CollationCursor {
public:
    CollationCursor(char const* bytes, int nBytes, int encoding, int byteOrder)
        : mBytes(bytes), mNBytes(nBytes), mEncoding(encoding), mByteOrder(byteOrder)
    {
    }

    bool next(unsigned long& value)
    {
        if (mHasPending) {
            mHasPending = false;
            value = mPending;
            return true;
        }
        if (mAt >= mNBytes) return false;
        if (mEncoding == kQWSUTF8) {
            // Most dictionary text is ASCII: a byte below 0x80 that no stray continuation byte
            // follows is its own code point, and no ligature.
            unsigned char const* p = reinterpret_cast<unsigned char const*>(mBytes);
            if (p[mAt] < 0x80 && (mAt + 1 >= mNBytes || (p[mAt + 1] & 0xC0) != 0x80)) {
                value = p[mAt++];
                return true;
            }
        }
        unsigned long const c =
            qwstring::decodeCharacter(mBytes + mAt, mNBytes - mAt, mEncoding, mByteOrder);
        advance();
        unsigned long first = 0;
        if (splitLigature(c, first, mPending)) {
            mHasPending = true;
            value = first;
        } else {
            value = c;
        }
        return true;
    }

private:
    // One character on, exactly as the string's iterators step: for UTF-8 one byte and every
    // continuation byte behind it.
    void advance()
    {
        if (mEncoding != kQWSUTF8) {
            mAt += qwstring::bytesPerCharacter(mEncoding);
            return;
        }
        unsigned char const* p = reinterpret_cast<unsigned char const*>(mBytes);
        ++mAt;
        while (mAt < mNBytes && (p[mAt] & 0xC0) == 0x80) ++mAt;
    }

    char const* mBytes;
    int mNBytes;
    int mEncoding;
    int mByteOrder;
    int mAt = 0;
    bool mHasPending = false;
    unsigned long mPending = 0;
};

// What a pass compares of each delivered character.
enum class Fold { None, Lower, Base, LowerBase };

unsigned long fold(unsigned long c, Fold how)
{
    switch (how) {
    case Fold::Lower: return qw_tolower(c);
    case Fold::Base: return qw_base(c);
    case Fold::LowerBase: return qw_tolower(qw_base(c));
    default: return c;
    }
}

// One pass: the first pair of folded values that differ decides by their ranks; a text that
// runs out first sorts first; 0 when both run out together.
int collationPass(CollationCursor a, CollationCursor b, Fold how, QWLanguage language)
{
    for (;;) {
        unsigned long x = 0;
        unsigned long y = 0;
        bool const hasX = a.next(x);
        bool const hasY = b.next(y);
        if (!hasX || !hasY) return hasX == hasY ? 0 : (hasX ? 1 : -1);
        x = fold(x, how);
        y = fold(y, how);
        if (x != y) {
            unsigned long const rankX = qw_rank(x, language);
            unsigned long const rankY = qw_rank(y, language);
            if (rankX == rankY) return 0;
            return rankX < rankY ? -1 : 1;
        }
    }
}

int collate(CollationCursor const& a, CollationCursor const& b, Fold firstPass, Fold secondPass,
            bool tieIsEqual, QWLanguage language)
{
    int const first = collationPass(a, b, firstPass, language);
    if (first != 0 || tieIsEqual) return first;
    return collationPass(a, b, secondPass, language);
}

}  // namespace

int qwstring::compare(qwstring const& other, QWLanguage language) const
{
    CollationCursor const a(mBuffer, mByteLength, mEncoding, mByteOrder);
    CollationCursor const b(other.mBuffer, other.mByteLength, other.mEncoding, other.mByteOrder);
    return collate(a, b, Fold::LowerBase, Fold::None, false, language);
}

int qwstring::compare(qwstring const& other, bool ignoreCase, bool ignoreAccents,
                      QWLanguage language) const
{
    CollationCursor const a(mBuffer, mByteLength, mEncoding, mByteOrder);
    CollationCursor const b(other.mBuffer, other.mByteLength, other.mEncoding, other.mByteOrder);
    return collate(a, b, ignoreCase ? Fold::LowerBase : Fold::Base,
                   ignoreCase ? Fold::Lower : Fold::None, ignoreAccents, language);
}

int qwstring::compare(char const* text) const
{
    // The text is in this string's own encoding and byte order; a null text is the empty one.
    int nChars = 0;
    int const nBytes = countCharacters(text, mEncoding, nChars);
    CollationCursor const a(mBuffer, mByteLength, mEncoding, mByteOrder);
    CollationCursor const b(text, nBytes, mEncoding, mByteOrder);
    return collate(a, b, Fold::LowerBase, Fold::None, false, kQWNoLanguage);
}

unsigned long qwstring::hash(unsigned long modulus) const
{
    if (!QW_CHECK(modulus != 0)) return 0;
    unsigned long h = 0;
    for (int at = 0; at < mByteLength; at = nextCharacter(at)) {
        h = ((h << 7) | (h >> 25)) & 0xFFFFFFFFul;  // rotate the 32-bit value by 7
        h ^= characterAt(at) & 0xFFFFFFFFul;
    }
    return h % modulus;
}

bool operator==(qwstring const& a, qwstring const& b) { return a.compare(b, kQWNoLanguage) == 0; }
bool operator!=(qwstring const& a, qwstring const& b) { return a.compare(b, kQWNoLanguage) != 0; }
bool operator<(qwstring const& a, qwstring const& b) { return a.compare(b, kQWNoLanguage) < 0; }
bool operator<=(qwstring const& a, qwstring const& b) { return a.compare(b, kQWNoLanguage) < 1; }
bool operator>(qwstring const& a, qwstring const& b) { return a.compare(b, kQWNoLanguage) > 0; }
bool operator>=(qwstring const& a, qwstring const& b) { return a.compare(b, kQWNoLanguage) >= 0; }

bool operator==(qwstring const& a, char const* b) { return a.compare(b) == 0; }
bool operator!=(qwstring const& a, char const* b) { return a.compare(b) != 0; }
bool operator<(qwstring const& a, char const* b) { return a.compare(b) < 0; }
bool operator<=(qwstring const& a, char const* b) { return a.compare(b) < 1; }
bool operator>(qwstring const& a, char const* b) { return a.compare(b) > 0; }
bool operator>=(qwstring const& a, char const* b) { return a.compare(b) >= 0; }
