// The token reader, the working buffer and the word links of tagged display text.
#include "qwtaggedtext.h"

#include <algorithm>
#include <cstring>
#include <string>

// A lead byte of 0x80 or more: the rest of the sequence.
unsigned long QWTaggedText::decodeMultibyte(unsigned char const*& p)
{
    unsigned long const lead = *p++;
    int extra;
    unsigned long c;
    if (lead >= 0xFC && lead < 0xFE) {
        extra = 5;
        c = lead & 0x01;
    } else if (lead >= 0xF8) {
        extra = 4;
        c = lead & 0x03;
    } else if (lead >= 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else if (lead >= 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if (lead >= 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else {
        return lead;
    }
    if (lead >= 0xFE) return lead;
    for (int i = 0; i < extra; ++i) {
        if ((*p & 0xC0) != 0x80) return lead;
        c = (c << 6) | (*p++ & 0x3F);
    }
    return c;
}

// ---- Buffer ----

QWTaggedTextBuffer& QWTaggedTextBuffer::operator=(QWTaggedTextBuffer const& other)
{
    if (this != &other) {
        clear();
        append(other);
    }
    return *this;
}

void QWTaggedTextBuffer::grow(int n)
{
    // Geometric growth: growing by the exact size on every append would copy the whole text
    // each time, quadratic over a long entry.
    int const capacity = std::max(std::max(64, mCapacity * 2), mLength + n);
    unsigned long* data = new unsigned long[static_cast<std::size_t>(capacity)];
    if (mLength > 0) std::memcpy(data, mData, static_cast<std::size_t>(mLength) * sizeof *mData);
    delete[] mData;
    mData = data;
    mCapacity = capacity;
}

void QWTaggedTextBuffer::append(qwstring const& text)
{
    // A text has no more code points than its length says, so the room reserved here suffices.
    reserveMore(text.length());
    if (text.getEncoding() == kQWSUTF8) {
        // Decoded straight from the bytes, the common case; the end is the byte count, so a
        // code point 0 inside the text is read like any other.
        unsigned char const* p = reinterpret_cast<unsigned char const*>(text.c_str());
        unsigned char const* const end = p + text.size();
        while (p < end) {
            unsigned long const c = QWTaggedText::decodeUtf8(p);
            append(c);
        }
        return;
    }
    for (qwstring_iterator it = text.begin(); !it.isAtEnd(); ++it) append(*it);
}

void QWTaggedTextBuffer::append(char const* utf8)
{
    unsigned char const* p = reinterpret_cast<unsigned char const*>(utf8);
    while (*p != 0) {
        unsigned long const c = QWTaggedText::decodeUtf8(p);
        append(c);
    }
}

void QWTaggedTextBuffer::append(char const* utf8, int n)
{
    reserveMore(n);
    unsigned char const* p = reinterpret_cast<unsigned char const*>(utf8);
    unsigned char const* const end = p + n;
    // A sequence cut by the end is decoded from a copy with a terminator, never past the end.
    while (p < end) {
        if (*p < 0x80 || end - p >= 6) {
            append(QWTaggedText::decodeUtf8(p));
            continue;
        }
        unsigned char tail[7] = {0, 0, 0, 0, 0, 0, 0};
        std::memcpy(tail, p, static_cast<std::size_t>(end - p));
        unsigned char const* q = tail;
        append(QWTaggedText::decodeUtf8(q));
        p += q - tail;
    }
}

void QWTaggedTextBuffer::append(QWTaggedTextBuffer const& other)
{
    if (other.mLength == 0) return;
    reserveMore(other.mLength);
    std::memcpy(mData + mLength, other.mData, static_cast<std::size_t>(other.mLength) * sizeof *mData);
    mLength += other.mLength;
}

void QWTaggedTextBuffer::appendMark(bool open, unsigned long feature)
{
    reserveMore(3);
    mData[mLength++] = '\\';
    mData[mLength++] = open ? 'M' : 'm';
    mData[mLength++] = feature;
}

void QWTaggedTextBuffer::erase(int start, int end)
{
    if (start < 0 || end > mLength || start >= end) return;
    std::memmove(mData + start, mData + end, static_cast<std::size_t>(mLength - end) * sizeof *mData);
    mLength -= end - start;
}

void QWTaggedTextBuffer::swap(QWTaggedTextBuffer& other)
{
    std::swap(mData, other.mData);
    std::swap(mLength, other.mLength);
    std::swap(mCapacity, other.mCapacity);
}

void QWTaggedTextBuffer::appendFeature(unsigned long feature, qwstring const& text)
{
    appendMark(true, feature);
    append(text);
    appendMark(false, feature);
}

void QWTaggedTextBuffer::appendFeature(unsigned long feature, QWTaggedTextBuffer const& text)
{
    appendMark(true, feature);
    append(text);
    appendMark(false, feature);
}

bool QWTaggedTextBuffer::endsWith(char const* utf8) const
{
    QWTaggedTextBuffer const suffix(utf8);
    if (suffix.mLength > mLength) return false;
    return std::equal(suffix.mData, suffix.mData + suffix.mLength, mData + (mLength - suffix.mLength));
}

int QWTaggedTextBuffer::find(char const* utf8, int from) const
{
    // The needles are short literals: decoded onto the stack, so that a search allocates nothing.
    unsigned long needle[64];
    int n = 0;
    unsigned char const* p = reinterpret_cast<unsigned char const*>(utf8);
    while (*p != 0 && n < 64) needle[n++] = QWTaggedText::decodeUtf8(p);
    if (*p != 0) {
        QWTaggedTextBuffer const longNeedle(utf8);
        for (int i = from < 0 ? 0 : from; i + longNeedle.mLength <= mLength; ++i) {
            if (std::equal(longNeedle.mData, longNeedle.mData + longNeedle.mLength, mData + i)) return i;
        }
        return -1;
    }
    if (n == 0 || from < 0) return -1;
    // The needles start with a backslash, which long entries hold by the hundred: the rest is
    // compared in place rather than through a library call for each of them.
    int const last = mLength - n;
    if (n == 1) {
        for (int i = from; i <= last; ++i)
            if (mData[i] == needle[0]) return i;
        return -1;
    }
    // The needles start with a backslash, which the texts hold by the hundred: the scan looks
    // for the rarer second character, four places at a time, and compares in place only there.
    unsigned long const second = needle[1];
    auto matchesAt = [&](int i) {
        for (int k = 0; k < n; ++k)
            if (mData[i + k] != needle[k]) return false;
        return true;
    };
    int i = from;
    for (; i + 3 <= last; i += 4) {
        unsigned long const* d = mData + i + 1;
        if ((d[0] == second) | (d[1] == second) | (d[2] == second) | (d[3] == second)) {
            for (int k = i; k < i + 4; ++k)
                if (matchesAt(k)) return k;
        }
    }
    for (; i <= last; ++i)
        if (matchesAt(i)) return i;
    return -1;
}

void QWTaggedTextBuffer::toString(qwstring& out) const
{
    // Encode into one byte run and hand it over whole; a text holding code point 0 (which a
    // zero-terminated run cannot carry) is appended character by character instead.
    // One byte run reused by every call: the engine runs on one thread, and reusing it spares
    // the allocator a large block per entry.
    static std::string bytes;
    bytes.clear();
    bool hasZero = false;
    char encoded[8];
    for (int i = 0; i < mLength; ++i) {
        unsigned long const c = mData[i];
        if (c - 1 < 0x7F) {
            bytes.push_back(static_cast<char>(c));
            continue;
        }
        if (c == 0) {
            hasZero = true;
            break;
        }
        int const n = qwstring::encodeCharacter(encoded, c & 0x7FFFFFFFul, kQWSUTF8, kQWSBigEndian);
        bytes.append(encoded, static_cast<std::size_t>(n));
    }
    if (!hasZero) {
        if (out.getEncoding() == kQWSUTF8) {
            out.clear();
            out += bytes.c_str();
        } else {
            out = qwstring(bytes.c_str());
        }
        return;
    }
    qwstring result;
    for (int i = 0; i < mLength; ++i) result += (mData[i] & 0x7FFFFFFFul);
    out = result;
}

qwstring QWTaggedTextBuffer::toString() const
{
    qwstring out;
    toString(out);
    return out;
}

// ---- Reader ----

QWTaggedTextReader::QWTaggedTextReader(unsigned long const* begin, unsigned long const* end,
                                       UnknownLetters unknown)
    : mBegin(begin), mPosition(begin), mEnd(end), mUnknown(unknown)
{
}

QWTaggedTextReader::QWTaggedTextReader(QWTaggedTextBuffer const& text, UnknownLetters unknown)
    : mBegin(text.data()), mPosition(text.data()), mEnd(text.data() + text.length()),
      mUnknown(unknown)
{
}

int QWTaggedTextReader::findCharacter(unsigned long c) const
{
    QWTaggedTextReader scan(*this);
    while (!scan.atEnd()) {
        int const at = scan.position();
        QWTaggedToken const token = scan.next();
        if (!token.isCommand() && token.mCharacter == c) return at;
    }
    return -1;
}

// ---- Word links ----

namespace {

// Where the next closing character of an entity or tag stands, found once and reused while the
// walk has not passed it, so that a text full of "&" without ";" is still read in linear time.
class ClosingFinder {
public:
    explicit ClosingFinder(unsigned long closing) : mClosing(closing) {}

    bool hasClosingAfter(QWTaggedTextReader const& reader)
    {
        if (!mKnown || (mIndex >= 0 && mIndex < reader.position())) {
            mIndex = reader.findCharacter(mClosing);
            mKnown = true;
        }
        return mIndex >= 0;
    }

private:
    unsigned long mClosing;
    int mIndex = -1;
    bool mKnown = false;
};

// The word classes of the ASCII characters, read once from the engine's character classes: the
// walk asks for every character, and most are ASCII.
struct AsciiWordClasses {
    AsciiWordClasses()
    {
        for (unsigned long c = 0; c < 128; ++c) {
            word[c] = qw_iswordchar(c);
            start[c] = word[c] && !qw_isdigit(c) && c != '-' && c != '\'';
        }
    }
    bool word[128];
    bool start[128];
};

AsciiWordClasses const& asciiWordClasses()
{
    static AsciiWordClasses const classes;
    return classes;
}

bool isWordCharacter(AsciiWordClasses const& ascii, unsigned long c)
{
    return c < 128 ? ascii.word[c] : qw_iswordchar(c);
}

bool startsWord(AsciiWordClasses const& ascii, unsigned long c)
{
    if (c < 128) return ascii.start[c];
    return qw_iswordchar(c) && !qw_isdigit(c);
}

}  // namespace

void QWTaggedText::appendWordMarks(QWTaggedTextBuffer& out, QWTaggedTextBuffer const& source,
                                   QWTaggedTextBuffer const& openMark,
                                   QWTaggedTextBuffer const& closeMark)
{
    out.reserveMore(source.length() * 2);
    AsciiWordClasses const& ascii = asciiWordClasses();
    QWTaggedTextReader reader(source);
    ClosingFinder semicolon(';');
    ClosingFinder angle('>');
    bool inWord = false;
    bool hidden = false;          // between "\SN" and "\sN"
    bool partOfSpeech = false;    // between "\M"4/5 and "\m"4/5
    unsigned long unmarkedUntil = 0;  // the closing character of an entity or tag being copied

    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        if (token.isCommand()) {
            if (inWord) {
                out.append(closeMark);
                inWord = false;
            }
            out.append(token);
            if (token.mKind == QWTaggedToken::kCommand && token.mHasArgument) {
                unsigned long const a = token.mArgument;
                if (token.mCharacter == 'S' && a == 'N') hidden = true;
                if (token.mCharacter == 's' && a == 'N') hidden = false;
                if (token.mCharacter == 'M' && (a == 4 || a == 5)) partOfSpeech = true;
                if (token.mCharacter == 'm' && (a == 4 || a == 5)) partOfSpeech = false;
            }
            continue;
        }
        unsigned long const c = token.mCharacter;
        if (inWord) {
            if (isWordCharacter(ascii, c)) {
                out.append(c);
                continue;
            }
            out.append(closeMark);
            inWord = false;
        }
        if (unmarkedUntil != 0) {
            out.append(c);
            if (c == unmarkedUntil) unmarkedUntil = 0;
            continue;
        }
        if (c == '&' && semicolon.hasClosingAfter(reader)) {
            unmarkedUntil = ';';
        } else if (c == '<' && angle.hasClosingAfter(reader)) {
            unmarkedUntil = '>';
        } else if (!hidden && !partOfSpeech && startsWord(ascii, c)) {
            out.append(openMark);
            inWord = true;
        }
        out.append(c);
    }
    if (inWord) out.append(closeMark);
}

void QWTaggedText::addWordMarks(qwstring& text, qwstring const& open, qwstring const& close)
{
    QWTaggedTextBuffer const source(text);
    QWTaggedTextBuffer out;
    appendWordMarks(out, source, QWTaggedTextBuffer(open), QWTaggedTextBuffer(close));
    // The text keeps its own encoding and byte order.
    int const encoding = text.getEncoding();
    int const byteOrder = text.getByteOrder();
    out.toString(text);
    if (encoding != kQWSUTF8) text.setEncoding(encoding);
    if (byteOrder != text.getByteOrder()) text.setByteOrder(byteOrder);
}
