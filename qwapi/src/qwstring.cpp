// qwstring: character coding, construction, growth, re-encoding and appending.
// The iterators are in qwstringiterator.cpp, collation and hashing in qwstringcollation.cpp,
// editing and searching in qwstringedit.cpp, the stream functions in qwstringstream.cpp.
#include "qwstring.h"

#include "qwassert.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <utility>

// Reports a failed check under the text the engine has always used for it, where that text is
// not the C++ condition written here.
#define QWSTRING_REPORT(text) ReportAssertion(text, __FILE__, __LINE__)

namespace {

constexpr int kInitialCapacity = 32;

// The text of a string whose buffer could not be allocated: wide enough for every terminator,
// never written (such a string has capacity 0 and allocates before its first write).
char gNoBuffer[4] = {0, 0, 0, 0};

bool isValidEncoding(int encoding)
{
    return encoding >= kQWSFirstEncoding && encoding < kQWSLastEncoding;
}

// The unit width without a report, for encodings already known to be valid.
int unitWidth(int encoding)
{
    switch (encoding) {
    case kQWSUCS2: return 2;
    case kQWSUCS4: return 4;
    default: return 1;
    }
}

bool isContinuationByte(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// The UTF-8 continuation bytes (10xxxxxx) in [p, p + n), eight bytes a step: list texts and
// appended runs are long enough that a byte-by-byte count is a visible part of their cost. Only
// fixed-width 64-bit arithmetic is used, so the count is the same where long has 32 bits.
int countContinuationBytes(char const* p, int n)
{
    std::uint64_t const highBits = 0x8080808080808080ull;
    int count = 0;
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        std::uint64_t word;
        std::memcpy(&word, p + k, sizeof word);
        // Bit 7 of a byte is set here when its bit 7 is 1 and its bit 6 is 0; the shift moves
        // each byte's bit 6 onto its bit 7 (bit 7 of a byte only reaches bit 0 of the next).
        std::uint64_t const marks = (word & ~(word << 1) & highBits) >> 7;
        // One bit a byte: summing the bytes by a multiply gives the count in the top byte.
        count += static_cast<int>((marks * 0x0101010101010101ull) >> 56);
    }
    for (; k < n; ++k) count += isContinuationByte(static_cast<unsigned char>(p[k])) ? 1 : 0;
    return count;
}

// The smallest capacity of the form start * 2^k that holds need bytes, or 0 when it would not
// fit in an int.
int grownCapacity(long long start, long long need)
{
    long long capacity = start < 1 ? kInitialCapacity : start;
    while (capacity < need) capacity *= 2;
    return capacity > INT_MAX ? 0 : static_cast<int>(capacity);
}

char* allocateBytes(int n)
{
    return new (std::nothrow) char[static_cast<std::size_t>(n)];
}

// Total order on pointers, so that "does p point into this buffer" is well defined.
bool pointsInto(char const* p, char const* begin, char const* end)
{
    std::less_equal<char const*> lessEqual;
    std::less<char const*> less;
    return lessEqual(begin, p) && less(p, end);
}

// The number of bytes of the UTF-8 sequence that a lead byte announces.
int utf8SequenceLength(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead < 0xE0) return 2;  // includes continuation bytes standing first
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    return 6;
}

int utf8EncodedLength(unsigned long cp)
{
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    if (cp < 0x10000) return 3;
    if (cp < 0x200000) return 4;
    if (cp < 0x4000000) return 5;
    return 6;
}

// Reports each following byte that is not 10xxxxxx by its place, as the engine's reports have
// always named them.
void checkContinuation(unsigned char b, int place)
{
    static char const* const kTexts[] = {
        "(p[1] & 0xc0) == 0x80", "(p[2] & 0xc0) == 0x80", "(p[3] & 0xc0) == 0x80",
        "(p[4] & 0xc0) == 0x80", "(p[5] & 0xc0) == 0x80",
    };
    if (!isContinuationByte(b)) ReportAssertion(kTexts[place - 1], __FILE__, __LINE__);
}

unsigned long decodeUtf8(unsigned char const* p, int nBytes)
{
    unsigned char const lead = p[0];
    if (lead < 0x80) return lead;
    if (lead >= 0xFE) {
        QWSTRING_REPORT("false");  // 0xFE and 0xFF start no sequence
        return 0;
    }
    int const length = utf8SequenceLength(lead);
    if (!QW_CHECK(length <= nBytes)) return 0;  // cut short by the end of the text
    static unsigned char const kPayloadMask[] = {0, 0, 0x1F, 0x0F, 0x07, 0x03, 0x01};
    unsigned long cp = lead & kPayloadMask[length];
    for (int k = 1; k < length; ++k) {
        checkContinuation(p[k], k);
        cp = (cp << 6) | (p[k] & 0x3Fu);
    }
    return cp;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Character coding

int qwstring::bytesPerCharacter(int encoding)
{
    if (!isValidEncoding(encoding)) {
        QWSTRING_REPORT("false");
        return 1;
    }
    return unitWidth(encoding);
}

int qwstring::encodeCharacter(char* buffer, unsigned long ch, int encoding, int byteOrder)
{
    if (buffer == 0) {
        QWSTRING_REPORT("p != 0");
        return 0;
    }
    unsigned char* p = reinterpret_cast<unsigned char*>(buffer);
    ch &= 0xFFFFFFFFul;  // code points are 32-bit values on every platform
    switch (encoding) {
    case kQWSUTF8: {
        int const length = utf8EncodedLength(ch);
        if (length == 1) {
            p[0] = static_cast<unsigned char>(ch);
            return 1;
        }
        static unsigned char const kLeadBits[] = {0, 0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
        static unsigned char const kLeadMask[] = {0, 0, 0x1F, 0x0F, 0x07, 0x03, 0x01};
        for (int k = length - 1; k > 0; --k) {
            p[k] = static_cast<unsigned char>(0x80 | (ch & 0x3F));
            ch >>= 6;
        }
        // For six bytes only one payload bit is left: bit 31 of the code point is lost.
        p[0] = static_cast<unsigned char>(kLeadBits[length] | (ch & kLeadMask[length]));
        return length;
    }
    case kQWSUCS2:
        QW_CHECK(ch <= 0xffff);
        if (byteOrder == kQWSLittleEndian) {
            p[0] = static_cast<unsigned char>(ch);
            p[1] = static_cast<unsigned char>(ch >> 8);
        } else {
            p[0] = static_cast<unsigned char>(ch >> 8);
            p[1] = static_cast<unsigned char>(ch);
        }
        return 2;
    case kQWSUCS4:
        for (int k = 0; k < 4; ++k) {
            int const shift = byteOrder == kQWSLittleEndian ? 8 * k : 24 - 8 * k;
            p[k] = static_cast<unsigned char>(ch >> shift);
        }
        return 4;
    case kQWSLatin1:
        QW_CHECK(ch <= 0xff);
        p[0] = static_cast<unsigned char>(ch);
        return 1;
    default:
        return 0;
    }
}

unsigned long qwstring::decodeCharacter(char const* buffer, int encoding, int byteOrder)
{
    if (buffer == 0) {
        QWSTRING_REPORT("p != 0");
        return 0;
    }
    int nBytes = unitWidth(encoding);
    if (encoding == kQWSUTF8) {
        // The text is zero-terminated: a sequence may use only the bytes before the terminator.
        unsigned char const* p = reinterpret_cast<unsigned char const*>(buffer);
        int const wanted = utf8SequenceLength(p[0]);
        nBytes = 1;
        while (nBytes < wanted && p[nBytes] != 0) ++nBytes;
    }
    return decodeCharacter(buffer, nBytes, encoding, byteOrder);
}

unsigned long qwstring::decodeCharacter(char const* buffer, int nBytes, int encoding, int byteOrder)
{
    if (buffer == 0) {
        QWSTRING_REPORT("p != 0");
        return 0;
    }
    if (!isValidEncoding(encoding)) return 0;
    if (!QW_CHECK(nBytes >= unitWidth(encoding))) return 0;
    unsigned char const* p = reinterpret_cast<unsigned char const*>(buffer);
    switch (encoding) {
    case kQWSUTF8:
        return decodeUtf8(p, nBytes);
    case kQWSUCS2:
        return byteOrder == kQWSLittleEndian ? (unsigned long)p[1] << 8 | p[0]
                                             : (unsigned long)p[0] << 8 | p[1];
    case kQWSUCS4: {
        unsigned long cp = 0;
        for (int k = 0; k < 4; ++k) cp = cp << 8 | p[byteOrder == kQWSLittleEndian ? 3 - k : k];
        return cp;
    }
    default:
        return p[0];
    }
}

int qwstring::countCharacters(char const* buffer, int encoding, int& nCharacters)
{
    nCharacters = 0;
    if (buffer == 0 || !isValidEncoding(encoding)) return 0;
    unsigned char const* p = reinterpret_cast<unsigned char const*>(buffer);
    int nBytes = 0;
    switch (encoding) {
    case kQWSUTF8:
    case kQWSLatin1: {
        std::size_t const length = std::strlen(buffer);
        if (!QW_CHECK(length <= static_cast<std::size_t>(INT_MAX))) return 0;
        nBytes = static_cast<int>(length);
        nCharacters = encoding == kQWSLatin1 ? nBytes : nBytes - countContinuationBytes(buffer, nBytes);
        return nBytes;
    }
    default: {
        int const width = unitWidth(encoding);
        for (;; nBytes += width) {
            bool allZero = true;
            for (int k = 0; k < width; ++k) allZero = allZero && p[nBytes + k] == 0;
            if (allZero) break;
            ++nCharacters;
        }
        return nBytes;
    }
    }
}

void qwstring::copyBytes(char* dest, char const* source, int nBytes, int encoding)
{
    if (!QW_CHECK(dest != 0)) return;
    if (!QW_CHECK(nBytes == 0 || source != 0)) nBytes = 0;
    if (nBytes > 0) std::memmove(dest, source, static_cast<std::size_t>(nBytes));
    std::memset(dest + nBytes, 0, static_cast<std::size_t>(bytesPerCharacter(encoding)));
}

// ---------------------------------------------------------------------------------------------
// Construction and assignment

qwstring::qwstring() : qwstring(kQWSUTF8, kQWSBigEndian) {}

qwstring::qwstring(int encoding, int byteOrder)
    : mBuffer(allocateBytes(kInitialCapacity)),
      mCapacity(kInitialCapacity),
      mEncoding(encoding),
      mByteOrder(byteOrder),
      mByteLength(0),
      mCharLength(0)
{
    // Every member relies on a valid encoding and byte order: a bad one never gets in.
    if (!QW_CHECK(encoding >= kQWSFirstEncoding && encoding < kQWSLastEncoding)) {
        mEncoding = kQWSUTF8;
    }
    if (!QW_CHECK(byteOrder == kQWSBigEndian || byteOrder == kQWSLittleEndian)) {
        mByteOrder = kQWSBigEndian;
    }
    if (mBuffer == 0) {
        mBuffer = gNoBuffer;
        mCapacity = 0;
    } else {
        std::memset(mBuffer, 0, 4);
    }
    checkInvariant();
}

qwstring::qwstring(qwstring const& s)
    : mBuffer(gNoBuffer),
      mCapacity(0),
      mEncoding(s.mEncoding),
      mByteOrder(s.mByteOrder),
      mByteLength(0),
      mCharLength(0)
{
    // A source without a buffer of its own (moved from, or its allocation failed) is an empty
    // string; the copy still gets a buffer of its own.
    int const capacity = s.mCapacity > 0 ? s.mCapacity : kInitialCapacity;
    char* buffer = allocateBytes(capacity);
    if (buffer == 0) return;
    std::memcpy(buffer, s.mBuffer, static_cast<std::size_t>(s.mByteLength));
    mBuffer = buffer;
    mCapacity = capacity;
    mByteLength = s.mByteLength;
    mCharLength = s.mCharLength;
    writeTerminator();
    checkInvariant();
}

qwstring::qwstring(qwstring&& s) noexcept
    : mBuffer(s.mBuffer),
      mCapacity(s.mCapacity),
      mEncoding(s.mEncoding),
      mByteOrder(s.mByteOrder),
      mByteLength(s.mByteLength),
      mCharLength(s.mCharLength)
{
    s.mBuffer = gNoBuffer;
    s.mCapacity = 0;
    s.mByteLength = 0;
    s.mCharLength = 0;
}

qwstring::qwstring(char const* text, int encoding, int byteOrder) : qwstring(encoding, byteOrder)
{
    if (text != 0) *this += text;
    checkInvariant();
}

qwstring::~qwstring()
{
    if (ownsBuffer()) delete[] mBuffer;
}

qwstring& qwstring::operator=(qwstring const& s)
{
    if (&s == this) return *this;
    int const width = unitWidth(s.mEncoding);
    if (s.mByteLength + width > mCapacity) {
        // The old text is not kept, so the buffer is replaced rather than grown.
        int const newCapacity = grownCapacity(kInitialCapacity, (long long)s.mByteLength + width);
        char* buffer = newCapacity > 0 ? allocateBytes(newCapacity) : 0;
        if (buffer == 0) {
            QWSTRING_REPORT("false");
            return *this;  // unchanged: text, encoding and byte order
        }
        if (ownsBuffer()) delete[] mBuffer;
        mBuffer = buffer;
        mCapacity = newCapacity;
    }
    mEncoding = s.mEncoding;
    mByteOrder = s.mByteOrder;
    std::memcpy(mBuffer, s.mBuffer, static_cast<std::size_t>(s.mByteLength));
    mByteLength = s.mByteLength;
    mCharLength = s.mCharLength;
    writeTerminator();
    return *this;
}

qwstring& qwstring::operator=(qwstring&& s) noexcept
{
    swap(s);
    return *this;
}

qwstring& qwstring::operator=(char const* text)
{
    if (!QW_CHECK(text != 0)) return *this;
    int nChars = 0;
    int const nBytes = countCharacters(text, mEncoding, nChars);
    splice(0, mByteLength, text, nBytes);
    return *this;
}

qwstring& qwstring::operator=(unsigned long codePoint)
{
    char bytes[6];
    int const nBytes = codePoint == 0 ? 0 : encodeCharacter(bytes, codePoint, mEncoding, mByteOrder);
    splice(0, mByteLength, bytes, nBytes);
    return *this;
}

void qwstring::swap(qwstring& other)
{
    std::swap(mBuffer, other.mBuffer);
    std::swap(mCapacity, other.mCapacity);
    std::swap(mEncoding, other.mEncoding);
    std::swap(mByteOrder, other.mByteOrder);
    std::swap(mByteLength, other.mByteLength);
    std::swap(mCharLength, other.mCharLength);
}

// ---------------------------------------------------------------------------------------------
// Size and raw access

int qwstring::sizeWithNull() const
{
    return mByteLength + unitWidth(mEncoding);
}

char const* qwstring::c_str() const
{
    return mBuffer;
}

void qwstring::clear()
{
    std::memset(mBuffer, 0, static_cast<std::size_t>(mCapacity < 4 ? mCapacity : 4));
    mByteLength = 0;
    mCharLength = 0;
}

// ---------------------------------------------------------------------------------------------
// Growth and re-encoding

int qwstring::bytesRequired(int encoding) const
{
    switch (encoding) {
    case kQWSUTF8: {
        if (mEncoding == kQWSUTF8) return mByteLength;
        long long total = 0;
        for (int at = 0; at < mByteLength; at = nextCharacter(at)) {
            total += utf8EncodedLength(characterAt(at) & 0xFFFFFFFFul);
        }
        return total > INT_MAX ? INT_MAX : static_cast<int>(total);
    }
    case kQWSUCS2: return mCharLength > INT_MAX / 2 ? INT_MAX : mCharLength * 2;
    case kQWSUCS4: return mCharLength > INT_MAX / 4 ? INT_MAX : mCharLength * 4;
    case kQWSLatin1: return mCharLength;
    default: return 32;
    }
}

void qwstring::setEncoding(int newEncoding)
{
    if (!QW_CHECK(newEncoding >= kQWSFirstEncoding && newEncoding < kQWSLastEncoding)) return;
    if (newEncoding == mEncoding) return;
    long long const need = (long long)bytesRequired(newEncoding) + unitWidth(newEncoding);
    int newCapacity = mCapacity;
    char* target = 0;
    if (mCapacity >= need) {
        // Narrowing a fixed-width text can run in place: the writer never overtakes the reader.
        bool const inPlace = (mEncoding == kQWSUCS2 && newEncoding == kQWSLatin1) ||
                             (mEncoding == kQWSUCS4 &&
                              (newEncoding == kQWSUCS2 || newEncoding == kQWSLatin1));
        target = inPlace ? mBuffer : allocateBytes(newCapacity);
    } else {
        newCapacity = grownCapacity(mCapacity, need);
        if (!QW_CHECK(newCapacity > 0)) return;
        target = allocateBytes(newCapacity);
    }
    if (target == 0) return;

    int written = 0;
    char bytes[6];
    for (int at = 0; at < mByteLength; at = nextCharacter(at)) {
        int const n = encodeCharacter(bytes, characterAt(at), newEncoding, mByteOrder);
        std::memcpy(target + written, bytes, static_cast<std::size_t>(n));
        written += n;
    }
    std::memset(target + written, 0, static_cast<std::size_t>(unitWidth(newEncoding)));
    if (target != mBuffer) {
        if (ownsBuffer()) delete[] mBuffer;
        mBuffer = target;
    }
    mCapacity = newCapacity;
    mEncoding = newEncoding;
    mByteLength = written;
}

void qwstring::setByteOrder(int newByteOrder)
{
    if (!QW_CHECK(newByteOrder == kQWSBigEndian || newByteOrder == kQWSLittleEndian)) return;
    if (newByteOrder != mByteOrder && (mEncoding == kQWSUCS2 || mEncoding == kQWSUCS4)) {
        int const width = unitWidth(mEncoding);
        for (int at = 0; at + width <= mByteLength; at += width) {
            std::reverse(mBuffer + at, mBuffer + at + width);
        }
    }
    mByteOrder = newByteOrder;
}

qwstring const& qwstring::inThisCoding(qwstring const& other, qwstring& scratch) const
{
    bool const orderMatters = mEncoding == kQWSUCS2 || mEncoding == kQWSUCS4;
    if (other.mEncoding == mEncoding && (!orderMatters || other.mByteOrder == mByteOrder)) {
        return other;
    }
    scratch = other;
    scratch.setEncoding(mEncoding);
    scratch.setByteOrder(mByteOrder);
    return scratch;
}

// ---------------------------------------------------------------------------------------------
// Appending

namespace {

// The UTF-8 bytes in [p, p + n) that start a character by themselves (are no continuation).
int leadBytes(char const* p, int n)
{
    return n - countContinuationBytes(p, n);
}

}  // namespace

bool qwstring::splice(int byteStart, int byteEnd, char const* source, int nBytes,
                      bool countCharacters)
{
    int const width = unitWidth(mEncoding);
    long long const newLength = (long long)mByteLength - (byteEnd - byteStart) + nBytes;
    if (!QW_CHECK(newLength + width <= INT_MAX)) return false;  // sizes are ints throughout

    // The character count before the bytes move: what leaves, and whether byte 0 was a stray
    // continuation byte (which starts a character only because it stands first).
    int charDelta = 0;
    bool const utf8 = mEncoding == kQWSUTF8;
    if (countCharacters) {
        if (utf8) {
            charDelta = leadBytes(source, nBytes) - leadBytes(mBuffer + byteStart, byteEnd - byteStart);
            if (mByteLength > 0 && isContinuationByte(static_cast<unsigned char>(mBuffer[0]))) --charDelta;
        } else {
            charDelta = nBytes / width - (byteEnd - byteStart) / width;
        }
    }

    int const tail = mByteLength - byteEnd;
    if (newLength + width > mCapacity) {
        // Growth by powers of two from 32 bytes (never from the old capacity); never shrinks.
        int const newCapacity = grownCapacity(kInitialCapacity, newLength + width);
        if (!QW_CHECK(newCapacity > 0)) return false;
        char* buffer = allocateBytes(newCapacity);
        if (buffer == 0) return false;
        // The old buffer stays alive until the copy is made, so source may point into it.
        std::memcpy(buffer, mBuffer, static_cast<std::size_t>(byteStart));
        if (nBytes > 0) std::memcpy(buffer + byteStart, source, static_cast<std::size_t>(nBytes));
        std::memcpy(buffer + byteStart + nBytes, mBuffer + byteEnd, static_cast<std::size_t>(tail));
        if (ownsBuffer()) delete[] mBuffer;
        mBuffer = buffer;
        mCapacity = newCapacity;
    } else {
        std::unique_ptr<char[]> copy;
        if (nBytes > 0 && pointsInto(source, mBuffer, mBuffer + mCapacity)) {
            // Moving the tail could overwrite the source: take it out of the way first.
            copy.reset(allocateBytes(nBytes));
            if (copy == nullptr) return false;
            std::memcpy(copy.get(), source, static_cast<std::size_t>(nBytes));
            source = copy.get();
        }
        std::memmove(mBuffer + byteStart + nBytes, mBuffer + byteEnd, static_cast<std::size_t>(tail));
        if (nBytes > 0) std::memcpy(mBuffer + byteStart, source, static_cast<std::size_t>(nBytes));
    }
    mByteLength = static_cast<int>(newLength);
    if (countCharacters && utf8 && mByteLength > 0 &&
        isContinuationByte(static_cast<unsigned char>(mBuffer[0]))) {
        ++charDelta;
    }
    mCharLength += charDelta;
    writeTerminator();
    return true;
}

qwstring& qwstring::operator+=(char const* text)
{
    if (!QW_CHECK(text != 0)) return *this;
    int nChars = 0;
    int const nBytes = countCharacters(text, mEncoding, nChars);
    appendCounted(text, nBytes, nChars);
    return *this;
}

void qwstring::appendCounted(char const* text, int nBytes, int nCharacters)
{
    // A stray continuation byte that becomes byte 0 starts a character only by standing first,
    // which a count of the text alone cannot know.
    bool const strayFirst = mByteLength == 0 && nBytes > 0 && mEncoding == kQWSUTF8 &&
                            isContinuationByte(static_cast<unsigned char>(text[0]));
    if (splice(mByteLength, mByteLength, text, nBytes, false)) {
        mCharLength += nCharacters + (strayFirst ? 1 : 0);
    }
}

qwstring& qwstring::operator+=(unsigned long codePoint)
{
    char bytes[6];
    int const nBytes = encodeCharacter(bytes, codePoint, mEncoding, mByteOrder);
    splice(mByteLength, mByteLength, bytes, nBytes);
    return *this;
}

qwstring& qwstring::operator+=(qwstring const& s)
{
    if (&s == this || s.mCharLength == 0) return *this;
    qwstring scratch;
    qwstring const& text = inThisCoding(s, scratch);
    splice(mByteLength, mByteLength, text.mBuffer, text.mByteLength);
    return *this;
}

void qwstring::append(char const* bytes, unsigned long n)
{
    if (bytes == 0 || n == 0) return;
    if (!QW_CHECK(n <= (unsigned long)(INT_MAX - 4 - mByteLength))) return;
    // The raw bytes count as no characters: the caller decides what they mean. A terminator is
    // still written behind them, so that the text stays safe to read.
    splice(mByteLength, mByteLength, bytes, static_cast<int>(n), false);
}

qwstring operator+(qwstring const& a, qwstring const& b)
{
    qwstring result(a);
    result += b;
    return result;
}

qwstring operator+(qwstring const& a, char const* b)
{
    qwstring result(a);
    result += b;
    return result;
}

qwstring operator+(qwstring const& a, char b)
{
    qwstring result(a);
    result += static_cast<unsigned long>(static_cast<unsigned char>(b));
    return result;
}

// ---------------------------------------------------------------------------------------------
// Walking the text

void qwstring::writeTerminator()
{
    std::memset(mBuffer + mByteLength, 0, static_cast<std::size_t>(unitWidth(mEncoding)));
}

int qwstring::nextCharacter(int byteIndex) const
{
    if (byteIndex >= mByteLength) return mByteLength;
    if (mEncoding != kQWSUTF8) {
        // Never beyond the text, even when raw bytes left a partial unit at its end.
        int const next = byteIndex + unitWidth(mEncoding);
        return next < mByteLength ? next : mByteLength;
    }
    // One byte, then every continuation byte that follows: every other byte starts a character.
    unsigned char const* p = reinterpret_cast<unsigned char const*>(mBuffer);
    int at = byteIndex + 1;
    while (at < mByteLength && isContinuationByte(p[at])) ++at;
    return at;
}

int qwstring::previousCharacter(int byteIndex) const
{
    if (mEncoding != kQWSUTF8) return byteIndex - unitWidth(mEncoding);
    unsigned char const* p = reinterpret_cast<unsigned char const*>(mBuffer);
    int at = byteIndex - 1;
    while (at > 0 && isContinuationByte(p[at])) --at;
    return at;
}

unsigned long qwstring::characterAt(int byteIndex) const
{
    return decodeCharacter(mBuffer + byteIndex, mByteLength - byteIndex, mEncoding, mByteOrder);
}

void qwstring::checkInvariant() const
{
    bool const holds = mBuffer != 0 && mCapacity >= 0 &&
                       (mCapacity == 0 || mByteLength + unitWidth(mEncoding) <= mCapacity) &&
                       0 <= mCharLength && mCharLength <= mByteLength;
    if (!holds) ReportAssertion("QWSTRING_INVARIANT", __FILE__, __LINE__);
}

qwstring_iterator qwstring::begin() const
{
    return mCharLength == 0 ? end() : qwstring_iterator(this, 0, 0);
}

qwstring_iterator qwstring::end() const
{
    return qwstring_iterator(this, -1, -1);
}

qwstring_reverse_iterator qwstring::rbegin() const
{
    qwstring_reverse_iterator it(this, -1, -1);
    it.moveToBeginning();
    return it;
}

qwstring_reverse_iterator qwstring::rend() const
{
    return qwstring_reverse_iterator(this, -1, -1);
}

bool qw_startswith(qwstring const& s, qwstring const& prefix)
{
    qwstring_iterator a = s.begin();
    for (qwstring_iterator b = prefix.begin(); !b.isAtEnd(); ++a, ++b)
        if (a.isAtEnd() || *a != *b) return false;
    return true;
}
