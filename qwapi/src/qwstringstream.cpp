// Stream input and output of qwstring: the raw bytes of the string's own encoding and byte
// order, without any conversion, through the standard library's narrow byte streams.
#include "qwstring.h"

#include "qwassert.h"

#include <istream>
#include <ostream>

namespace {

// Reads one byte; false when the stream has failed.
bool readByte(std::istream& stream, unsigned char& b)
{
    char c = 0;
    if (!stream.get(c)) return false;
    b = static_cast<unsigned char>(c);
    return true;
}

// Reads one encoded character. whole is true only when a complete character was read and
// yields a code point (a lead byte 0xFE or 0xFF yields none).
void readOne(std::istream& stream, int encoding, int byteOrder, unsigned long& codePoint,
             bool& whole)
{
    codePoint = 0;
    whole = false;
    unsigned char b = 0;
    switch (encoding) {
    case kQWSUTF8: {
        if (!readByte(stream, b)) return;
        if (b < 0x80) {
            codePoint = b;
            whole = true;
            return;
        }
        if (b >= 0xFE) {
            ReportAssertion("false", __FILE__, __LINE__);
            return;
        }
        int const following = b < 0xE0 ? 1 : b < 0xF0 ? 2 : b < 0xF8 ? 3 : b < 0xFC ? 4 : 5;
        static unsigned char const kPayloadMask[] = {0, 0x1F, 0x0F, 0x07, 0x03, 0x01};
        static char const* const kChecks[] = {
            "(c2 & 0xc0) == 0x80", "(c3 & 0xc0) == 0x80", "(c4 & 0xc0) == 0x80",
            "(c5 & 0xc0) == 0x80", "(c6 & 0xc0) == 0x80",
        };
        unsigned long value = b & kPayloadMask[following];
        for (int k = 0; k < following; ++k) {
            unsigned char c = 0;
            if (!readByte(stream, c)) return;  // the stream ended inside the sequence
            if ((c & 0xC0) != 0x80) ReportAssertion(kChecks[k], __FILE__, __LINE__);
            value = (value << 6) | (c & 0x3Fu);
        }
        codePoint = value;
        whole = true;
        return;
    }
    case kQWSUCS2:
    case kQWSUCS4: {
        int const width = encoding == kQWSUCS2 ? 2 : 4;
        unsigned long value = 0;
        for (int k = 0; k < width; ++k) {
            if (!readByte(stream, b)) return;
            if (byteOrder == kQWSLittleEndian) {
                value |= static_cast<unsigned long>(b) << (8 * k);
            } else {
                value = (value << 8) | b;
            }
        }
        codePoint = value;
        whole = true;
        return;
    }
    case kQWSLatin1:
        if (!readByte(stream, b)) return;
        codePoint = b;
        whole = true;
        return;
    default:
        return;
    }
}

}  // namespace

bool readCharacter(std::istream& stream, int encoding, int byteOrder, unsigned long& codePoint)
{
    bool whole = false;
    readOne(stream, encoding, byteOrder, codePoint, whole);
    return !stream.fail();
}

void qwstring::readText(std::istream& stream, unsigned long delimiter, bool untilSpace)
{
    // Characters are gathered and appended about 100 bytes at a time. The gather buffer holds
    // 99 bytes, one more character of up to six bytes, and room to spare.
    enum { kFlushAt = 100, kGatherSize = kFlushAt + 6 + 4 };
    char gathered[kGatherSize];
    int nBytes = 0;
    for (;;) {
        unsigned long codePoint = 0;
        bool whole = false;
        readOne(stream, mEncoding, mByteOrder, codePoint, whole);
        if (stream.fail()) break;
        if (!whole) continue;  // a lead byte that starts no character: nothing to keep
        if (untilSpace ? qw_isspace(codePoint) : codePoint == delimiter) break;
        if (nBytes >= kFlushAt) {
            // A failed growth drops this round's bytes; reading goes on.
            splice(mByteLength, mByteLength, gathered, nBytes);
            nBytes = 0;
        }
        nBytes += encodeCharacter(gathered + nBytes, codePoint, mEncoding, mByteOrder);
    }
    if (nBytes > 0) splice(mByteLength, mByteLength, gathered, nBytes);
}

std::istream& operator>>(std::istream& stream, qwstring& s)
{
    s.readText(stream, 0, true);
    return stream;
}

std::istream& getline(std::istream& stream, qwstring& s, unsigned long delimiter)
{
    s.clear();
    s.readText(stream, delimiter, false);
    return stream;
}

std::istream& getstring(std::istream& stream, qwstring& s)
{
    return getline(stream, s, 0);
}

void qwstring::putChar(std::ostream& stream, unsigned long codePoint, int encoding, int byteOrder)
{
    char bytes[6];
    int const n = encodeCharacter(bytes, codePoint, encoding, byteOrder);
    for (int k = 0; k < n; ++k) stream.put(bytes[k]);
}

std::ostream& operator<<(std::ostream& stream, qwstring const& s)
{
    for (qwstring_iterator it = s.begin(); !it.isAtEnd(); ++it) {
        qwstring::putChar(stream, *it, s.getEncoding(), s.getByteOrder());
    }
    return stream;
}

void qwstring::dump(std::ostream& stream) const
{
    stream << std::hex;
    for (int k = 0; k < mByteLength; ++k) {
        stream << "\\x" << static_cast<unsigned>(static_cast<unsigned char>(mBuffer[k]));
    }
}
