// qwstring: editing, searching, whole-string transformations, number parsing and formatting.
//
// Every member here checks the iterators it is given against this string before it trusts
// their byte index: an iterator of another string, or one left stale by an earlier change, is
// reported and the operation does nothing. Texts given as `char const*` may point into this
// string's own buffer; another qwstring is converted to this string's encoding and byte order
// where its text is copied.
#include "qwstring.h"

#include "qwassert.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {

// A copy of s when it is the string being edited, so that the edit cannot change its argument
// half-way.
qwstring const& stableArgument(qwstring const& s, qwstring const* self, qwstring& copy)
{
    if (&s != self) return s;
    copy = s;
    return copy;
}

// Whether UTF-8 bytes are well formed with every character in its shortest form: then no
// character decodes to a code point below 0x80 but from that very byte, and decoding them reports
// nothing.
bool isShortestFormUtf8(unsigned char const* p, int n)
{
    int i = 0;
    while (i < n) {
        // Runs of ASCII, most of every text, eight bytes a step.
        for (uint64_t word; i + 8 <= n; i += 8) {
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ull) != 0) break;
        }
        if (i >= n) break;
        unsigned char const lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int following;
        unsigned char minSecond = 0x80;
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            if (lead == 0xE0) minSecond = 0xA0;
        } else if (lead >= 0xF0 && lead <= 0xF7) {
            following = 3;
            if (lead == 0xF0) minSecond = 0x90;
        } else {
            return false;  // a stray continuation byte, an overlong lead, or a rare long form
        }
        if (n - i <= following || p[i + 1] < minSecond) return false;
        for (int k = 1; k <= following; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += following + 1;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Positions

int qwstring::bytePosition(qwstring_iterator const& it) const
{
    if (!QW_CHECK(it.getString() == this)) return -1;
    if (it.isAtEnd()) return mByteLength;
    int const at = it.mByteIndex;
    bool const onCharacter =
        at >= 0 && at < mByteLength &&
        (mEncoding != kQWSUTF8 || at == 0 ||
         (static_cast<unsigned char>(mBuffer[at]) & 0xC0) != 0x80) &&
        (mEncoding == kQWSUTF8 || at % bytesPerCharacter(mEncoding) == 0);
    if (!QW_CHECK(onCharacter)) return -1;
    return at;
}

// ---------------------------------------------------------------------------------------------
// Inserting

void qwstring::insert(qwstring_iterator it, char const* text)
{
    if (text == 0) return;
    int nChars = 0;
    int const nBytes = countCharacters(text, mEncoding, nChars);
    int const at = it.getString() == 0 ? mByteLength : bytePosition(it);
    if (at < 0) return;
    splice(at, at, text, nBytes);
}

void qwstring::insert(qwstring_iterator it, unsigned long codePoint)
{
    if (codePoint == 0) return;
    char bytes[6];
    int const nBytes = encodeCharacter(bytes, codePoint, mEncoding, mByteOrder);
    int const at = it.getString() == 0 ? mByteLength : bytePosition(it);
    if (at < 0) return;
    splice(at, at, bytes, nBytes);
}

void qwstring::insert(qwstring_iterator it, qwstring const& s)
{
    if (&s == this) return;
    int const at = bytePosition(it);  // only an iterator of this string, never a null one
    if (at < 0) return;
    qwstring scratch;
    qwstring const& text = inThisCoding(s, scratch);
    splice(at, at, text.mBuffer, text.mByteLength);
}

void qwstring::insert(qwstring_reverse_iterator it, char const* text)
{
    insert(static_cast<qwstring_iterator>(it), text);
}

void qwstring::insert(qwstring_reverse_iterator it, unsigned long codePoint)
{
    insert(static_cast<qwstring_iterator>(it), codePoint);
}

void qwstring::insert(qwstring_reverse_iterator it, qwstring const& s)
{
    insert(static_cast<qwstring_iterator>(it), s);
}

// ---------------------------------------------------------------------------------------------
// Erasing

void qwstring::erase(qwstring_iterator it)
{
    erase(it, 1);
}

void qwstring::erase(qwstring_iterator it, int n)
{
    if (it.isAtEnd() || n <= 0) return;
    int const start = bytePosition(it);
    if (start < 0 || start >= mByteLength) return;
    // Exactly the bytes the iterator's steps cover, never past the text.
    int stop = start;
    for (int removed = 0; removed < n && stop < mByteLength; ++removed) stop = nextCharacter(stop);
    splice(start, stop, 0, 0);
}

void qwstring::erase(int start, int n)
{
    qwstring_iterator it = begin();
    it += start;
    erase(it, n);
}

void qwstring::erase(qwstring_reverse_iterator it)
{
    erase(static_cast<qwstring_iterator>(it));
}

void qwstring::erase(qwstring_reverse_iterator it, int n)
{
    erase(static_cast<qwstring_iterator>(it), n);
}

unsigned long qwstring::chop()
{
    if (mCharLength == 0) return 0;
    qwstring_iterator last = end();
    --last;
    unsigned long const codePoint = *last;
    splice(last.mByteIndex, mByteLength, 0, 0);
    return codePoint;
}

// ---------------------------------------------------------------------------------------------
// Replacing

void qwstring::replace(qwstring_iterator first, qwstring_iterator last, char const* text)
{
    if (!QW_CHECK(text != 0)) return;
    int const from = bytePosition(first);
    int const to = bytePosition(last);
    if (from < 0 || to < 0 || from > to) return;
    int nChars = 0;
    int const nBytes = countCharacters(text, mEncoding, nChars);
    splice(from, to, text, nBytes);
}

void qwstring::replace(qwstring_iterator first, qwstring_iterator last, unsigned long codePoint)
{
    int const from = bytePosition(first);
    int const to = bytePosition(last);
    if (from < 0 || to < 0 || from > to) return;
    char bytes[6];
    int const nBytes = encodeCharacter(bytes, codePoint, mEncoding, mByteOrder);
    splice(from, to, bytes, nBytes);
}

void qwstring::replace(qwstring_iterator first, qwstring_iterator last, qwstring const& s)
{
    if (&s == this) return;
    int const from = bytePosition(first);
    int const to = bytePosition(last);
    if (from < 0 || to < 0 || from > to) return;
    qwstring scratch;
    qwstring const& text = inThisCoding(s, scratch);
    splice(from, to, text.mBuffer, text.mByteLength);
}

void qwstring::replace(qwstring_iterator first, int n, char const* text)
{
    qwstring_iterator last = first;
    last += n;
    replace(first, last, text);
}

void qwstring::replace(qwstring_iterator first, int n, unsigned long codePoint)
{
    qwstring_iterator last = first;
    last += n;
    replace(first, last, codePoint);
}

void qwstring::replace(qwstring_iterator first, int n, qwstring const& s)
{
    qwstring_iterator last = first;
    last += n;
    replace(first, last, s);
}

namespace {

// The first character that replace(start, n, ...) works on: start characters from the
// beginning, or -start characters back from the end.
qwstring_iterator startPosition(qwstring const& s, int start)
{
    qwstring_iterator first = s.begin();
    if (start >= 0) {
        first += start;
    } else {
        first = s.end();
        first -= -start;
    }
    return first;
}

}  // namespace

void qwstring::replace(int start, int n, char const* text)
{
    if (!QW_CHECK(n > 0 && start <= mCharLength && start >= -mCharLength)) return;
    replace(startPosition(*this, start), n, text);
}

void qwstring::replace(int start, int n, unsigned long codePoint)
{
    if (!QW_CHECK(n > 0 && start <= mCharLength && start >= -mCharLength)) return;
    replace(startPosition(*this, start), n, codePoint);
}

void qwstring::replace(int start, int n, qwstring const& s)
{
    if (!QW_CHECK(n > 0 && start <= mCharLength && start >= -mCharLength)) return;
    replace(startPosition(*this, start), n, s);
}

void qwstring::replace(qwstring_reverse_iterator first, qwstring_reverse_iterator last,
                       char const* text)
{
    replace(static_cast<qwstring_iterator>(first), static_cast<qwstring_iterator>(last), text);
}

void qwstring::replace(qwstring_reverse_iterator first, qwstring_reverse_iterator last,
                       unsigned long codePoint)
{
    replace(static_cast<qwstring_iterator>(first), static_cast<qwstring_iterator>(last), codePoint);
}

void qwstring::replace(qwstring_reverse_iterator first, qwstring_reverse_iterator last,
                       qwstring const& s)
{
    replace(static_cast<qwstring_iterator>(first), static_cast<qwstring_iterator>(last), s);
}

void qwstring::replace(qwstring_reverse_iterator first, int n, char const* text)
{
    replace(static_cast<qwstring_iterator>(first), n, text);
}

void qwstring::replace(qwstring_reverse_iterator first, int n, unsigned long codePoint)
{
    replace(static_cast<qwstring_iterator>(first), n, codePoint);
}

void qwstring::replace(qwstring_reverse_iterator first, int n, qwstring const& s)
{
    replace(static_cast<qwstring_iterator>(first), n, s);
}

void qwstring::replace(unsigned long codePoint, qwstring const& with)
{
    // The usual case, a well-formed text without the character: nothing to do, and nothing
    // that decoding it could report.
    if (mEncoding == kQWSUTF8 && codePoint < 0x80 &&
        std::memchr(mBuffer, static_cast<int>(codePoint), static_cast<size_t>(mByteLength)) == nullptr &&
        isShortestFormUtf8(reinterpret_cast<unsigned char const*>(mBuffer), mByteLength))
        return;
    qwstring copy;
    qwstring scratch;
    qwstring const& text = inThisCoding(stableArgument(with, this, copy), scratch);
    qwstring result(mEncoding, mByteOrder);
    bool changed = false;
    for (int at = 0; at < mByteLength;) {
        int const next = nextCharacter(at);
        if (characterAt(at) == codePoint) {
            result.splice(result.mByteLength, result.mByteLength, text.mBuffer, text.mByteLength);
            changed = true;
        } else {
            int const length = (next < mByteLength ? next : mByteLength) - at;
            result.splice(result.mByteLength, result.mByteLength, mBuffer + at, length);
        }
        at = next;
    }
    if (changed) swap(result);
}

void qwstring::replace(qwstring const& what, qwstring const& with)
{
    // An empty what would match at the same place for ever.
    if (what.empty()) return;
    qwstring whatCopy;
    qwstring withCopy;
    qwstring const& needle = stableArgument(what, this, whatCopy);
    qwstring scratch;
    qwstring const& text = inThisCoding(stableArgument(with, this, withCopy), scratch);

    // One pass over the old text: after each match the search goes on behind the inserted text,
    // which is the old text behind the match, so inserted text is never searched again.
    qwstring result(mEncoding, mByteOrder);
    bool changed = false;
    int copiedUpTo = 0;
    for (int at = 0; at < mByteLength;) {
        int matchEnd = 0;
        if (matchesAt(at, needle, matchEnd)) {
            result.splice(result.mByteLength, result.mByteLength, mBuffer + copiedUpTo,
                          at - copiedUpTo);
            result.splice(result.mByteLength, result.mByteLength, text.mBuffer, text.mByteLength);
            copiedUpTo = matchEnd;
            at = matchEnd;
            changed = true;
        } else {
            at = nextCharacter(at);
        }
    }
    if (!changed) return;
    result.splice(result.mByteLength, result.mByteLength, mBuffer + copiedUpTo,
                  mByteLength - copiedUpTo);
    swap(result);
}

void qwstring::setAt(int n, unsigned long codePoint)
{
    if (!QW_CHECK(n >= 0 && n < mCharLength)) return;
    qwstring_iterator it = begin();
    it += n;
    setAt(it, codePoint);
}

void qwstring::setAt(qwstring_iterator it, unsigned long codePoint)
{
    if (!QW_CHECK(!it.isAtEnd())) return;
    int const at = bytePosition(it);
    if (at < 0 || at >= mByteLength) return;
    char bytes[6];
    int const nBytes = encodeCharacter(bytes, codePoint, mEncoding, mByteOrder);
    splice(at, nextCharacter(at), bytes, nBytes);
}

// ---------------------------------------------------------------------------------------------
// Extracting and searching

qwstring qwstring::substr(int start, int n) const
{
    qwstring_iterator first = begin();
    first += start;
    qwstring_iterator last = first;
    if (n < 0) {
        last.moveToEnd();
    } else {
        last += n;
    }
    return substr(first, last);
}

qwstring qwstring::substr(qwstring_iterator start, qwstring_iterator stop) const
{
    qwstring result(mEncoding, mByteOrder);
    if (!QW_CHECK(start.getString() == this && stop.getString() == this)) return result;
    int const from = bytePosition(start);
    int const to = bytePosition(stop);
    if (from < 0 || to < 0 || from >= to) return result;
    result.splice(0, 0, mBuffer + from, to - from);
    return result;
}

unsigned long qwstring::operator[](int n) const
{
    if (!QW_CHECK(n < mCharLength && n >= -mCharLength)) return 0;
    if (n >= 0) {
        qwstring_iterator it = begin();
        it += n;
        return *it;
    }
    qwstring_iterator it = end();
    it -= -n;
    return *it;
}

bool qwstring::matchesAt(int byteIndex, qwstring const& needle, int& matchEnd) const
{
    int at = byteIndex;
    for (int k = 0; k < needle.mByteLength; k = needle.nextCharacter(k)) {
        if (at >= mByteLength || characterAt(at) != needle.characterAt(k)) return false;
        at = nextCharacter(at);
    }
    matchEnd = at < mByteLength ? at : mByteLength;
    return true;
}

qwstring_iterator qwstring::findFrom(int byteIndex, int charIndex, qwstring const& needle) const
{
    // Well-formed UTF-8 on both sides (every text of the modules): a character matches exactly
    // when its bytes do, and a match of a needle that starts with a lead byte starts a character,
    // so the bytes are searched directly and only the characters before the match are counted.
    unsigned char const* const text = reinterpret_cast<unsigned char const*>(mBuffer);
    unsigned char const* const key = reinterpret_cast<unsigned char const*>(needle.mBuffer);
    if (mEncoding == kQWSUTF8 && needle.mEncoding == kQWSUTF8 && needle.mByteLength > 0 && byteIndex >= 0 &&
        isShortestFormUtf8(key, needle.mByteLength) && isShortestFormUtf8(text, mByteLength)) {
        int const n = needle.mByteLength;
        for (int at = byteIndex; at + n <= mByteLength; ++at) {
            void const* first = std::memchr(text + at, key[0], static_cast<size_t>(mByteLength - n - at + 1));
            if (!first) break;
            at = static_cast<int>(static_cast<unsigned char const*>(first) - text);
            if (std::memcmp(text + at, key, static_cast<size_t>(n)) == 0) {
                int characters = 0;
                for (int k = byteIndex; k < at; ++k) characters += (text[k] & 0xC0) != 0x80 ? 1 : 0;
                return qwstring_iterator(this, at, charIndex + characters);
            }
        }
        return end();
    }
    int matchEnd = 0;
    for (int at = byteIndex, n = charIndex; at < mByteLength; at = nextCharacter(at), ++n) {
        if (matchesAt(at, needle, matchEnd)) return qwstring_iterator(this, at, n);
    }
    return end();
}

qwstring_iterator qwstring::find(qwstring const& s) const
{
    return findFrom(0, 0, s);
}

qwstring_iterator qwstring::find(char const* text) const
{
    return find(qwstring(text, mEncoding, mByteOrder));
}

qwstring_iterator qwstring::find(unsigned long codePoint) const
{
    for (int at = 0, n = 0; at < mByteLength; at = nextCharacter(at), ++n) {
        if (characterAt(at) == codePoint) return qwstring_iterator(this, at, n);
    }
    return end();
}

qwstring_iterator qwstring::find(qwstring_iterator const& start, qwstring const& s) const
{
    if (!QW_CHECK(start.getString() == this)) return end();
    int const at = bytePosition(start);
    if (at < 0 || start.isAtEnd()) return end();
    return findFrom(at, start.mCharIndex, s);
}

qwstring_iterator qwstring::find(qwstring_iterator const& start, char const* text) const
{
    return find(start, qwstring(text, mEncoding, mByteOrder));
}

qwstring_iterator qwstring::find(qwstring_iterator const& start, unsigned long codePoint) const
{
    if (!QW_CHECK(start.getString() == this)) return end();
    int const from = bytePosition(start);
    if (from < 0 || start.isAtEnd()) return end();
    for (int at = from, n = start.mCharIndex; at < mByteLength; at = nextCharacter(at), ++n) {
        if (characterAt(at) == codePoint) return qwstring_iterator(this, at, n);
    }
    return end();
}

qwstring_iterator qwstring::rfind(qwstring const& s) const
{
    int matchEnd = 0;
    for (qwstring_reverse_iterator it = rbegin(); !it.isAtEnd(); ++it) {
        if (matchesAt(it.mByteIndex, s, matchEnd)) return static_cast<qwstring_iterator>(it);
    }
    return end();
}

qwstring_iterator qwstring::rfind(char const* text) const
{
    return rfind(qwstring(text, mEncoding, mByteOrder));
}

qwstring_iterator qwstring::rfind(unsigned long codePoint) const
{
    for (qwstring_reverse_iterator it = rbegin(); !it.isAtEnd(); ++it) {
        if (*it == codePoint) return static_cast<qwstring_iterator>(it);
    }
    return end();
}

// ---------------------------------------------------------------------------------------------
// Whole-string transformations

void qwstring::mapCharacters(unsigned long (*map)(unsigned long))
{
    if (mEncoding != kQWSUTF8) {
        qwstring result(mEncoding, mByteOrder);
        for (qwstring_iterator it = begin(); !it.isAtEnd(); ++it) result += map(*it);
        swap(result);
        return;
    }
    // UTF-8, the text of every module: the characters are visited as the iterators visit them
    // and each is re-encoded, exactly as appending them one by one would. The leading run that
    // comes out byte for byte as it stands (all of an already folded text) is left in place; from
    // the first character that changes on, the new bytes gather in one buffer and replace the
    // text in one step. The map is asked once per ASCII character a call meets (texts are mostly
    // ASCII, and the maps are table look-ups through a call each).
    unsigned char const* const p = reinterpret_cast<unsigned char const*>(mBuffer);
    // Code points below 0x100 (ASCII and the Latin-1 letters of the European languages) are
    // mapped once per call and remembered.
    unsigned long latinMap[256];
    uint64_t latinKnown[4] = {0, 0, 0, 0};
    auto mapLatin = [&](unsigned c) {
        uint64_t const bit = uint64_t(1) << (c & 63);
        if ((latinKnown[c >> 6] & bit) == 0) {
            latinMap[c] = map(c);
            latinKnown[c >> 6] |= bit;
        }
        return latinMap[c];
    };
    if (mByteLength == mCharLength && isShortestFormUtf8(p, mByteLength)) {
        // Only ASCII (well formed, a character a byte): byte for byte while the map keeps it ASCII.
        char small[256];
        std::unique_ptr<char[]> large;
        char* out = small;
        if (mByteLength > static_cast<int>(sizeof small)) {
            large.reset(new (std::nothrow) char[static_cast<size_t>(mByteLength)]);
            out = large.get();
        }
        bool ascii = out != nullptr;
        bool changed = false;
        for (int i = 0; ascii && i < mByteLength; ++i) {
            unsigned long const mapped = mapLatin(p[i]);
            ascii = mapped < 0x80;
            out[i] = static_cast<char>(mapped);
            changed = changed || mapped != p[i];
        }
        if (ascii) {
            if (!changed) return;
            qwstring result(mEncoding, mByteOrder);
            if (!result.splice(0, 0, out, mByteLength)) return;
            swap(result);
            return;
        }
    }
    std::unique_ptr<char[]> out;  // from the first change on: the new text
    int outLength = 0;
    int outCapacity = 0;
    int at = 0;
    char bytes[8];
    for (int chars = 0; chars < mCharLength && at < mByteLength; ++chars) {
        int next = at + 1;
        while (next < mByteLength && (p[next] & 0xC0) == 0x80) ++next;
        unsigned long mapped;
        if (p[at] < 0x80)
            mapped = mapLatin(p[at]);
        else if ((p[at] == 0xC2 || p[at] == 0xC3) && next == at + 2)
            mapped = mapLatin(((p[at] & 0x1Fu) << 6) | (p[at + 1] & 0x3Fu));  // U+0080..U+00FF
        else
            mapped = map(characterAt(at));
        if (mapped < 0x80 && (out || next != at + 1 || mapped != p[at]) && outLength < outCapacity) {
            // The common step once the text has changed: one ASCII byte out.
            out[outLength++] = static_cast<char>(mapped);
            at = next;
            continue;
        }
        int n = 1;
        if (mapped < 0x80)
            bytes[0] = static_cast<char>(mapped);
        else
            n = encodeCharacter(bytes, mapped, mEncoding, mByteOrder);
        if (!out) {
            if (n == next - at && std::memcmp(bytes, p + at, static_cast<size_t>(n)) == 0) {
                at = next;
                continue;
            }
            outCapacity = mByteLength + 16;
            out.reset(new (std::nothrow) char[static_cast<size_t>(outCapacity)]);
            if (!out) return;
            std::memcpy(out.get(), mBuffer, static_cast<size_t>(at));
            outLength = at;
        }
        if (outLength + n > outCapacity) {
            int const grown = 2 * outCapacity;
            std::unique_ptr<char[]> bigger(new (std::nothrow) char[static_cast<size_t>(grown)]);
            if (!bigger) return;
            std::memcpy(bigger.get(), out.get(), static_cast<size_t>(outLength));
            out.swap(bigger);
            outCapacity = grown;
        }
        std::memcpy(out.get() + outLength, bytes, static_cast<size_t>(n));
        outLength += n;
        at = next;
    }
    if (!out) {
        if (at >= mByteLength) return;  // every character as it stands
        // Raw bytes past the last character go.
        out.reset(new (std::nothrow) char[static_cast<size_t>(at) + 1]);
        if (!out) return;
        std::memcpy(out.get(), mBuffer, static_cast<size_t>(at));
        outLength = at;
    }
    qwstring result(mEncoding, mByteOrder);
    if (outLength > 0 && !result.splice(0, 0, out.get(), outLength)) return;
    swap(result);
}

void qwstring::tolower()
{
    mapCharacters(qw_tolower);
}

void qwstring::toupper()
{
    mapCharacters(qw_toupper);
}

void qwstring::tobase()
{
    mapCharacters(qw_base);
}

void qwstring::strip()
{
    qwstring result(mEncoding, mByteOrder);
    for (int at = 0; at < mByteLength; at = nextCharacter(at)) {
        unsigned long const c = characterAt(at);
        if (qw_iswordchar(c) || c == ' ') result += c;
    }
    swap(result);
}

void qwstring::ltrim()
{
    int at = 0;
    while (at < mByteLength && qw_isspace(characterAt(at))) at = nextCharacter(at);
    if (at > 0) splice(0, at < mByteLength ? at : mByteLength, 0, 0);
}

void qwstring::rtrim()
{
    qwstring_iterator it = end();
    int cut = mByteLength;
    while (!it.isAtBeginning()) {
        --it;
        if (!qw_isspace(*it)) break;
        cut = it.mByteIndex;
    }
    if (cut < mByteLength) splice(cut, mByteLength, 0, 0);
}

void qwstring::trim()
{
    rtrim();
    ltrim();
}

void qwstring::urlencode()
{
    static char const kHexDigits[] = "0123456789ABCDEF";
    qwstring result(kQWSUTF8, kQWSBigEndian);
    for (int at = 0; at < mByteLength; at = nextCharacter(at)) {
        unsigned long const c = characterAt(at);
        if (c < 128) {
            result += c;
            continue;
        }
        char bytes[6];
        int const n = encodeCharacter(bytes, c, kQWSUTF8, kQWSBigEndian);
        for (int k = 0; k < n; ++k) {
            unsigned char const b = static_cast<unsigned char>(bytes[k]);
            char const escape[4] = {'%', kHexDigits[b >> 4], kHexDigits[b & 0x0F], '\0'};
            result += escape;
        }
    }
    swap(result);
}

void qwstring::xmlEscape()
{
    // Quotes stay: an attribute writer escapes them itself.
    qwstring result(mEncoding, mByteOrder);
    for (int at = 0; at < mByteLength; at = nextCharacter(at)) {
        unsigned long const c = characterAt(at);
        char const* entity = c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : 0;
        if (entity == 0) {
            result += c;
        } else {
            for (char const* p = entity; *p; ++p) result += static_cast<unsigned long>(*p);
        }
    }
    swap(result);
}

int qwstring::toint() const
{
    // Wraps in 32 bits like the stored numbers always have, without signed overflow.
    std::uint32_t value = 0;
    bool negative = false;
    int at = 0;
    if (at < mByteLength && characterAt(at) == '-') {
        negative = true;
        at = nextCharacter(at);
    }
    for (; at < mByteLength; at = nextCharacter(at)) {
        unsigned long const c = characterAt(at);
        if (c < '0' || c > '9') break;
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    if (negative) value = 0u - value;
    return static_cast<int>(static_cast<std::int32_t>(value));
}

int qwstring::getIntValue() const
{
    std::uint32_t value = 0;
    int at = 0;
    if (at < mByteLength && characterAt(at) == '-') at = nextCharacter(at);
    for (; at < mByteLength; at = nextCharacter(at)) {
        unsigned long const c = characterAt(at);
        if (!qw_isdigit(c)) break;
        value = value * 10u + static_cast<std::uint32_t>(c - '0');
    }
    return static_cast<int>(static_cast<std::int32_t>(value));
}

bool qwstring::isdigit() const
{
    for (int at = 0; at < mByteLength; at = nextCharacter(at)) {
        if (!qw_isdigit(characterAt(at))) return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Formatting

namespace {

// Appends printf output for one number; the text is sized first, so no length is too long.
template <typename T>
void appendFormatted(qwstring& s, char const* format, T value)
{
    char small[32];
    int const length = std::snprintf(small, sizeof small, format, value);
    if (length < 0) return;
    if (length < static_cast<int>(sizeof small)) {
        s += small;
        return;
    }
    std::unique_ptr<char[]> large(new (std::nothrow) char[static_cast<std::size_t>(length) + 1]);
    if (large == nullptr) return;
    std::snprintf(large.get(), static_cast<std::size_t>(length) + 1, format, value);
    s += large.get();
}

}  // namespace

void qwstring::appendFormat(char const* formatString, ...)
{
    if (!QW_CHECK(formatString != 0)) return;
    // The text is formatted in UTF-8 and then appended in this string's own coding (characters
    // it cannot hold are reported and truncated as by every conversion).
    qwstring text(kQWSUTF8, kQWSBigEndian);
    std::va_list arguments;
    va_start(arguments, formatString);
    for (unsigned char const* p = reinterpret_cast<unsigned char const*>(formatString); *p; ++p) {
        if (*p != '%') {
            text += static_cast<unsigned long>(*p);  // the format is Latin-1 text
            continue;
        }
        unsigned char const directive = p[1];
        if (directive == 0) {
            text += static_cast<unsigned long>('%');  // a lone "%" at the very end stands as it is
            break;
        }
        ++p;
        switch (directive) {
        case 'c':
            text += static_cast<unsigned long>(va_arg(arguments, std::uint32_t));
            break;
        case 'd':
            appendFormatted(text, "%d", va_arg(arguments, int));
            break;
        case 'f':
            appendFormatted(text, "%f", va_arg(arguments, double));
            break;
        case 's': {
            char const* utf8 = va_arg(arguments, char const*);
            if (utf8 != 0) text += utf8;
            break;
        }
        default:
            text += static_cast<unsigned long>(directive);
            break;
        }
    }
    va_end(arguments);
    *this += text;
}
