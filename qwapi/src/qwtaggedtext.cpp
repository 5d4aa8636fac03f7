// The token reader, the working buffer and the word links of tagged display text.
#include "qwtaggedtext.h"

#include <cstring>
#include <string>

namespace {

// Decodes one character of a valid UTF-8 text (the engine's literals and table texts) and moves
// past it. A malformed byte stands for itself, so a bad literal shows instead of vanishing.
unsigned long decodeUtf8(unsigned char const*& p)
{
    unsigned long const lead = *p++;
    int extra = 0;
    unsigned long c = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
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
    if (lead >= 0xF8) return lead;
    for (int i = 0; i < extra; ++i) {
        if ((*p & 0xC0) != 0x80) return lead;
        c = (c << 6) | (*p++ & 0x3F);
    }
    return c;
}

}  // namespace

// ---- Command letters ----

bool QWTaggedText::takesArgument(unsigned long c)
{
    switch (c) {
    case 'S': case 's': case 'T': case 't': case 'P': case 'p': case 'F': case 'M': case 'm':
        return true;
    default:
        return false;
    }
}

bool QWTaggedText::isCommandLetter(unsigned long c)
{
    return takesArgument(c) || c == 'A' || c == 'D';
}

// ---- Buffer ----

void QWTaggedTextBuffer::append(qwstring const& text)
{
    mText.reserve(mText.size() + static_cast<std::size_t>(text.length()));
    for (qwstring_iterator it = text.begin(); !it.isAtEnd(); ++it) mText.push_back(*it);
}

void QWTaggedTextBuffer::append(char const* utf8)
{
    unsigned char const* p = reinterpret_cast<unsigned char const*>(utf8);
    while (*p != 0) mText.push_back(decodeUtf8(p));
}

void QWTaggedTextBuffer::append(QWTaggedTextBuffer const& other)
{
    mText.insert(mText.end(), other.mText.begin(), other.mText.end());
}

void QWTaggedTextBuffer::append(QWTaggedToken const& token)
{
    if (token.isCommand()) mText.push_back('\\');
    mText.push_back(token.mCharacter);
    if (token.mHasArgument) mText.push_back(token.mArgument);
}

void QWTaggedTextBuffer::appendMark(bool open, unsigned long feature)
{
    mText.push_back('\\');
    mText.push_back(open ? 'M' : 'm');
    mText.push_back(feature);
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
    QWTaggedTextBuffer suffix;
    suffix.append(utf8);
    if (suffix.mText.size() > mText.size()) return false;
    return std::equal(suffix.mText.begin(), suffix.mText.end(),
                      mText.end() - static_cast<std::ptrdiff_t>(suffix.mText.size()));
}

int QWTaggedTextBuffer::find(char const* utf8, int from) const
{
    QWTaggedTextBuffer needle;
    needle.append(utf8);
    if (needle.mText.empty() || from < 0) return -1;
    std::size_t const n = needle.mText.size();
    for (std::size_t i = static_cast<std::size_t>(from); i + n <= mText.size(); ++i) {
        if (mText[i] == needle.mText[0] &&
            std::equal(needle.mText.begin(), needle.mText.end(), mText.begin() +
                                                                    static_cast<std::ptrdiff_t>(i)))
            return static_cast<int>(i);
    }
    return -1;
}

void QWTaggedTextBuffer::toString(qwstring& out) const
{
    // Encode into one byte run and hand it over whole; a text holding code point 0 (which a
    // zero-terminated run cannot carry) is appended character by character instead.
    std::string bytes;
    bytes.reserve(mText.size() + 16);
    bool hasZero = false;
    char encoded[8];
    for (unsigned long c : mText) {
        if (c == 0) {
            hasZero = true;
            break;
        }
        int const n = qwstring::encodeCharacter(encoded, c & 0x7FFFFFFFul, kQWSUTF8, kQWSBigEndian);
        bytes.append(encoded, static_cast<std::size_t>(n));
    }
    if (!hasZero) {
        out = qwstring(bytes.c_str());
        return;
    }
    qwstring result;
    for (unsigned long c : mText) result += (c & 0x7FFFFFFFul);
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

QWTaggedToken QWTaggedTextReader::next()
{
    QWTaggedToken token;
    if (mPosition >= mEnd) return token;
    unsigned long const c = *mPosition++;
    token.mCharacter = c;
    // A backslash at the very end is an ordinary character.
    if (c != '\\' || mPosition >= mEnd) return token;

    unsigned long const letter = *mPosition++;
    token.mCharacter = letter;
    bool wantsArgument;
    if (QWTaggedText::isCommandLetter(letter)) {
        token.mKind = QWTaggedToken::kCommand;
        wantsArgument = QWTaggedText::takesArgument(letter);
    } else {
        token.mKind = QWTaggedToken::kUnknownCommand;
        wantsArgument = mUnknown == kUnknownWithArgument;
    }
    if (wantsArgument) {
        if (mPosition < mEnd) {
            token.mArgument = *mPosition++;
            token.mHasArgument = true;
        } else {
            token.mCut = true;
        }
    }
    return token;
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

bool startsWord(unsigned long c)
{
    return qw_iswordchar(c) && !qw_isdigit(c) && c != '-' && c != '\'';
}

}  // namespace

void QWTaggedText::addWordMarks(qwstring& text, qwstring const& open, qwstring const& close)
{
    QWTaggedTextBuffer source(text);
    QWTaggedTextBuffer openMark(open);
    QWTaggedTextBuffer closeMark(close);
    QWTaggedTextBuffer out;
    out.codePoints().reserve(static_cast<std::size_t>(source.length()) * 2);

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
            if (qw_iswordchar(c)) {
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
        } else if (!hidden && !partOfSpeech && startsWord(c)) {
            out.append(openMark);
            inWord = true;
        }
        out.append(c);
    }
    if (inWord) out.append(closeMark);
    // The text keeps its own encoding and byte order.
    int const encoding = text.getEncoding();
    int const byteOrder = text.getByteOrder();
    out.toString(text);
    if (encoding != kQWSUTF8) text.setEncoding(encoding);
    if (byteOrder != text.getByteOrder()) text.setByteOrder(byteOrder);
}
