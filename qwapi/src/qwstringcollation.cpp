// Collation and hashing of qwstring.
//
// compare is the order every dictionary file is sorted by and searched with: its two passes
// and the tables in qwcharacters.cpp must be reproduced exactly, never "improved". It allocates
// nothing and visits each string at most twice.
#include "qwstring.h"

#include "qwassert.h"
#include "qwcharacters.h"

#include <initializer_list>

namespace {

// Delivers the characters of an encoded text one at a time, a ligature as its two letters.
class CollationCursor {
public:
    CollationCursor(char const* bytes, int nBytes, int encoding, int byteOrder)
        : mBytes(bytes), mNBytes(nBytes), mEncoding(encoding), mByteOrder(byteOrder)
    {
    }

    // Most dictionary text is ASCII: a UTF-8 byte below 0x80 that no stray continuation byte
    // follows is its own code point, and no ligature. Takes such a character when it comes
    // next; false, taking nothing, otherwise. Small enough to be inlined where next is not.
    bool nextAscii(unsigned long& value)
    {
        if (mHasPending || mAt >= mNBytes || mEncoding != kQWSUTF8) return false;
        unsigned char const* p = reinterpret_cast<unsigned char const*>(mBytes);
        if (p[mAt] >= 0x80 || (mAt + 1 < mNBytes && (p[mAt + 1] & 0xC0) == 0x80)) return false;
        value = p[mAt++];
        return true;
    }

    bool next(unsigned long& value)
    {
        if (nextAscii(value)) return true;
        if (mHasPending) {
            mHasPending = false;
            value = mPending;
            return true;
        }
        if (mAt >= mNBytes) return false;
        unsigned long const c =
            qwstring::decodeCharacter(mBytes + mAt, mNBytes - mAt, mEncoding, mByteOrder);
        advance();
        unsigned long first = 0;
        if (qw_splitligature(c, first, mPending)) {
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

// The fold of each ASCII character under each Fold, taken from fold itself once: the passes
// look ASCII characters up here instead of calling the character functions.
struct AsciiFolds {
    unsigned long value[4][128];
};

AsciiFolds const& asciiFolds()
{
    static AsciiFolds const folds = [] {
        AsciiFolds f{};
        for (Fold how : {Fold::None, Fold::Lower, Fold::Base, Fold::LowerBase})
            for (unsigned long c = 0; c < 128; ++c) f.value[static_cast<int>(how)][c] = fold(c, how);
        return f;
    }();
    return folds;
}

// One pass: the first pair of folded values that differ decides by their ranks; a text that
// runs out first sorts first; 0 when both run out together.
int collationPass(CollationCursor a, CollationCursor b, Fold how, QWLanguage language)
{
    unsigned long const* const ascii = asciiFolds().value[static_cast<int>(how)];
    for (;;) {
        unsigned long x = 0;
        unsigned long y = 0;
        bool const hasX = a.nextAscii(x) || a.next(x);
        bool const hasY = b.nextAscii(y) || b.next(y);
        if (!hasX || !hasY) return hasX == hasY ? 0 : (hasX ? 1 : -1);
        x = x < 128 ? ascii[x] : fold(x, how);
        y = y < 128 ? ascii[y] : fold(y, how);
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

// The byte count of the whole characters two texts in one encoding and byte order begin with
// alike. Both cursors deliver the same values over those characters, in every pass, so a
// comparison may start behind them: a binary search's keys share ever longer beginnings with
// the searched text. In UTF-8 only well-formed characters count, each ended in both texts by a
// lead byte or the text's end: a broken sequence decodes from bytes beyond it (and is reported),
// so it and everything behind it are left to the cursors.
int sharedCharacterBytes(char const* a, int nA, char const* b, int nB, int encoding)
{
    int const n = nA < nB ? nA : nB;
    int same = 0;
    while (same < n && a[same] == b[same]) ++same;
    if (encoding != kQWSUTF8) {
        int const width = qwstring::bytesPerCharacter(encoding);
        return same - same % width;
    }
    unsigned char const* p = reinterpret_cast<unsigned char const*>(a);
    auto isContinuation = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; };
    int at = 0;
    while (at < same) {
        unsigned char const lead = p[at];
        int length = 1;
        if (lead >= 0x80) {
            if (lead < 0xC0 || lead >= 0xFE) break;
            length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : lead < 0xFC ? 5 : 6;
            if (at + length > same) break;
            int k = 1;
            while (k < length && isContinuation(a[at + k])) ++k;
            if (k < length) break;
        }
        int const next = at + length;
        if (next < same ? isContinuation(a[next])
                        : ((next < nA && isContinuation(a[next])) || (next < nB && isContinuation(b[next]))))
            break;
        at = next;
    }
    return at;
}

// As collate, the beginning both texts share skipped when they are stored alike.
int collateStored(char const* a, int nA, int encodingA, int byteOrderA, char const* b, int nB, int encodingB,
                  int byteOrderB, Fold firstPass, Fold secondPass, bool tieIsEqual, QWLanguage language)
{
    int skip = 0;
    if (encodingA == encodingB && (byteOrderA == byteOrderB || encodingA == kQWSUTF8 || encodingA == kQWSLatin1))
        skip = sharedCharacterBytes(a, nA, b, nB, encodingA);
    CollationCursor const x(a + skip, nA - skip, encodingA, byteOrderA);
    CollationCursor const y(b + skip, nB - skip, encodingB, byteOrderB);
    return collate(x, y, firstPass, secondPass, tieIsEqual, language);
}

}  // namespace

int qwstring::compare(qwstring const& other, QWLanguage language) const
{
    return collateStored(mBuffer, mByteLength, mEncoding, mByteOrder, other.mBuffer, other.mByteLength,
                         other.mEncoding, other.mByteOrder, Fold::LowerBase, Fold::None, false, language);
}

int qwstring::compare(qwstring const& other, bool ignoreCase, bool ignoreAccents,
                      QWLanguage language) const
{
    return collateStored(mBuffer, mByteLength, mEncoding, mByteOrder, other.mBuffer, other.mByteLength,
                         other.mEncoding, other.mByteOrder, ignoreCase ? Fold::LowerBase : Fold::Base,
                         ignoreCase ? Fold::Lower : Fold::None, ignoreAccents, language);
}

int qwstring::compare(char const* text) const
{
    // The text is in this string's own encoding and byte order; a null text is the empty one.
    int nChars = 0;
    return compare(text, countCharacters(text, mEncoding, nChars));
}

int qwstring::compare(char const* text, int nBytes) const
{
    if (!text) nBytes = 0;
    return collateStored(mBuffer, mByteLength, mEncoding, mByteOrder, text, nBytes, mEncoding, mByteOrder,
                         Fold::LowerBase, Fold::None, false, kQWNoLanguage);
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
