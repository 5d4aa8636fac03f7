// qwstring: the engine's only text type.
//
// A qwstring owns a heap buffer holding its text in one of four storage encodings (UTF-8, two
// bytes a character, four bytes a character, one byte a character) and a byte order of its own
// choosing, and speaks 32-bit code points (unsigned long) at its interface. Characters are
// addressed by iterators that carry the character index and the byte index together, so that
// variable-width text is walked without re-scanning.
//
// What must hold (the invariant, checked after construction):
//   - mBuffer is never null: a string without a buffer of its own (moved from, or its buffer
//     could not be allocated) points at a shared, read-only empty terminator with mCapacity 0,
//     and allocates on its first write;
//   - the text is bytes 0 .. mByteLength-1 of mBuffer and is followed by one terminator, a zero
//     unit of the encoding's unit width, so mByteLength + unit width <= mCapacity;
//   - 0 <= mCharLength <= mByteLength, and mCharLength counts the positions the iterators step
//     to: every unit of fixed-width text; in UTF-8 byte 0 and every other byte that is not a
//     continuation byte (so even broken UTF-8 walks exactly mCharLength characters). Code point 0
//     may stand inside the text as a character of its own; a reader that stops at the first zero
//     unit then sees a shorter text.
//
// A `char const*` argument of a member is a zero-terminated buffer already in this string's
// encoding and byte order; it is copied as it stands. It may point into this string's own buffer
// (s += s.c_str() is safe). Members that take another qwstring convert its text to this string's
// encoding and byte order where they copy it.
//
// Comparison is collation by language (see compare), not byte equality: "straße" == "strasse".
// Broken preconditions are reported through ReportAssertion and the operation goes on with the
// documented fallback; nothing throws. A failed allocation leaves the string unchanged.
//
// Iterators are plain values holding a pointer to their string; any change of the text leaves
// existing iterators on stale positions, and callers take fresh ones. Editing members check an
// iterator's string and byte index before they use it.
#ifndef QWSTRING_H
#define QWSTRING_H

#include "qwcharacters.h"
#include "qwlanguage.h"

#include <iosfwd>

// Storage encodings. kQWSFirstEncoding <= encoding < kQWSLastEncoding is the valid range.
enum {
    kQWSFirstEncoding = 0,
    kQWSUTF8 = 0,    // 1 to 6 bytes a character, code points 0 to 0x7FFFFFFF
    kQWSUCS2 = 1,    // 2 bytes a character, code points 0 to 0xFFFF
    kQWSUCS4 = 2,    // 4 bytes a character, any 32-bit value
    kQWSLatin1 = 3,  // 1 byte a character, code points 0 to 0xFF
    kQWSLastEncoding = 4
};

// Byte orders; they matter to kQWSUCS2 and kQWSUCS4 only.
enum {
    kQWSBigEndian = 0,    // most significant byte first
    kQWSLittleEndian = 1  // least significant byte first
};

class qwstring;

// A character position in a qwstring, or the end (both indices -1). An iterator whose string is
// null counts as being at the end. The string must outlive the iterator.
class qwstring_iterator {
public:
    qwstring_iterator();  // the end of no string
    explicit qwstring_iterator(qwstring const* s);  // as s->begin()
    qwstring_iterator(qwstring_iterator const& other);
    qwstring_iterator& operator=(qwstring_iterator const& other);

    // The code point at the position; 0 (after a report) at the end.
    unsigned long operator*() const;

    // Moving past either end leaves the iterator at that end.
    qwstring_iterator& operator++();
    qwstring_iterator operator++(int);
    qwstring_iterator& operator--();  // from the end of a non-empty string: the last character
    qwstring_iterator operator--(int);
    qwstring_iterator& operator+=(int n);
    qwstring_iterator& operator-=(int n);

    bool isAtEnd() const;
    bool isAtBeginning() const;
    void moveToEnd();
    void moveToBeginning();

    int getCharIndex() const;  // the string's length at the end
    int getByteIndex() const;  // the string's byte length at the end
    qwstring const* getString() const { return mString; }

    bool operator==(qwstring_iterator const& other) const;
    bool operator!=(qwstring_iterator const& other) const;
    // Earlier on the same string; the end (-1) is less than every character position.
    bool operator<(qwstring_iterator const& other) const;

private:
    friend class qwstring;
    friend class qwstring_reverse_iterator;
    qwstring_iterator(qwstring const* s, int byteIndex, int charIndex);
    void checkInvariant() const;

    int mByteIndex;
    int mCharIndex;
    qwstring const* mString;
};

// A character position walking from the last character to the first; ++ moves towards the
// beginning of the text. rend() (both indices -1) lies before the first character.
class qwstring_reverse_iterator {
public:
    qwstring_reverse_iterator();
    explicit qwstring_reverse_iterator(qwstring const* s);  // as s->rbegin()
    qwstring_reverse_iterator(qwstring_reverse_iterator const& other);
    qwstring_reverse_iterator& operator=(qwstring_reverse_iterator const& other);

    unsigned long operator*() const;

    qwstring_reverse_iterator& operator++();
    qwstring_reverse_iterator operator++(int);
    qwstring_reverse_iterator& operator--();
    qwstring_reverse_iterator operator--(int);
    qwstring_reverse_iterator& operator+=(int n);
    qwstring_reverse_iterator& operator-=(int n);

    bool isAtEnd() const;
    bool isAtBeginning() const;  // on the last character of the text
    void moveToEnd();
    void moveToBeginning();

    int getCharIndex() const;
    int getByteIndex() const;
    qwstring const* getString() const { return mString; }

    bool operator==(qwstring_reverse_iterator const& other) const;
    bool operator!=(qwstring_reverse_iterator const& other) const;
    // Later in the text on the same string.
    bool operator<(qwstring_reverse_iterator const& other) const;

    // The forward iterator on the same character (or the end).
    operator qwstring_iterator() const;

private:
    friend class qwstring;
    qwstring_reverse_iterator(qwstring const* s, int byteIndex, int charIndex);
    void checkInvariant() const;

    int mByteIndex;
    int mCharIndex;
    qwstring const* mString;
};

class qwstring {
public:
    // ---- Character coding (used by every member, the stream functions and QWUtilities) ----

    // The unit width (= terminator width) of an encoding; 1 after a report for an invalid one.
    static int bytesPerCharacter(int encoding);
    // Writes one code point; returns the bytes written (1-6, 2, 4 or 1), 0 for a null buffer or an
    // invalid encoding. A code point the encoding cannot hold is reported and truncated to the
    // encoding's width (never replaced by a substitute). The buffer needs room for 6 bytes.
    static int encodeCharacter(char* buffer, unsigned long codePoint, int encoding, int byteOrder);
    // Decodes the character that starts at buffer, which is zero-terminated: a UTF-8 sequence cut
    // short by the terminator is never read past it and gives 0.
    static unsigned long decodeCharacter(char const* buffer, int encoding, int byteOrder);
    // Decodes the character that starts at buffer, reading at most nBytes bytes: a sequence cut
    // short by the end gives 0 (after a report). Invalid continuation bytes are reported and used.
    static unsigned long decodeCharacter(char const* buffer, int nBytes, int encoding, int byteOrder);
    // The byte length of a zero-terminated text (without the terminator) and, through
    // nCharacters, its number of characters. 0 and 0 for an invalid encoding or a null buffer.
    static int countCharacters(char const* buffer, int encoding, int& nCharacters);
    // Copies nBytes bytes and writes a terminator of the encoding's width behind them.
    static void copyBytes(char* dest, char const* source, int nBytes, int encoding);

    // ---- Construction and assignment ----

    qwstring();  // empty UTF-8, big-endian
    // Empty, with a 32-byte buffer. An invalid encoding or byte order is reported and UTF-8 or
    // big-endian is used.
    qwstring(int encoding, int byteOrder);
    qwstring(qwstring const& s);
    // Takes over the other string's buffer; the other string is left empty, in its encoding and
    // byte order, without a buffer of its own until it is written to.
    qwstring(qwstring&& s) noexcept;
    // The text as it stands, measured in the given encoding; a null text gives an empty string.
    // An invalid encoding or byte order is reported as above.
    qwstring(char const* text, int encoding = kQWSUTF8, int byteOrder = kQWSBigEndian);
    ~qwstring();

    // Takes over the other string's encoding and byte order with its text. When the buffer cannot
    // grow, reports and leaves this string entirely unchanged.
    qwstring& operator=(qwstring const& s);
    qwstring& operator=(qwstring&& s) noexcept;  // exchanges the two strings' contents
    qwstring& operator=(char const* text);        // must not be null
    qwstring& operator=(unsigned long codePoint);  // one character; code point 0 gives ""
    void swap(qwstring& other);

    // ---- Size and raw access ----

    int length() const { return mCharLength; }   // characters
    int size() const { return mByteLength; }      // bytes, without the terminator
    int sizeWithNull() const;                     // bytes with the terminator
    bool empty() const { return mCharLength == 0; }
    int getEncoding() const { return mEncoding; }
    int getByteOrder() const { return mByteOrder; }
    char const* c_str() const;  // the encoded bytes and their terminator
    void clear();               // keeps buffer, capacity, encoding and byte order

    // ---- Re-encoding ----

    // Transcodes the text; characters the new encoding cannot hold are reported and truncated.
    void setEncoding(int newEncoding);
    // Exchanges the bytes of every unit of two- and four-byte text; then sets the member.
    void setByteOrder(int newByteOrder);

    // ---- Appending ----

    qwstring& operator+=(char const* text);  // must not be null
    // One character; code point 0 is appended as a character of its own.
    qwstring& operator+=(unsigned long codePoint);
    // The other string's text, converted to this encoding and byte order. Appending a string to
    // itself leaves it unchanged.
    qwstring& operator+=(qwstring const& s);
    // n raw bytes behind the text, followed by a terminator; the character count is left as it
    // was (the caller decides what the bytes mean). A null text is ignored.
    void append(char const* bytes, unsigned long n);

    // ---- Iterators ----

    qwstring_iterator begin() const;
    qwstring_iterator end() const;
    qwstring_reverse_iterator rbegin() const;
    qwstring_reverse_iterator rend() const;

    // ---- Collation and hashing ----

    // -1, 0 or 1. Pass 1 compares the letters folded to base letter and lower case, ligatures
    // (Æ, æ, ß, Œ, œ) expanded into their two letters; a string sorts before every longer string
    // that it begins. Only when that ties does pass 2 decide by case and accents (capital first,
    // plain letter before accented). Ranks come from the language's table (Norwegian: 7).
    int compare(qwstring const& other, QWLanguage language) const;
    // As above; ignoreCase folds case in both passes, ignoreAccents makes a pass-1 tie equal.
    int compare(qwstring const& other, bool ignoreCase, bool ignoreAccents, QWLanguage language) const;
    // A zero-terminated text in this string's encoding and byte order, compared in language 0.
    int compare(char const* text) const;
    // The same for a text of nBytes bytes (no terminator needed), when the caller knows its length.
    int compare(char const* text, int nBytes) const;
    // Rotating hash over the code points (not the collation: "straße" and "strasse" may hash
    // apart), modulo modulus; a modulus of 0 is reported and gives 0.
    unsigned long hash(unsigned long modulus) const;

    // ---- Stream output (raw bytes of the storage encoding) ----

    // The code point encoded in that encoding and byte order, each byte put to the stream.
    static void putChar(std::ostream& stream, unsigned long codePoint, int encoding, int byteOrder);
    // Each byte of the text as "\x" and its value in lower-case hexadecimal; leaves the stream in
    // hexadecimal number output.
    void dump(std::ostream& stream) const;

    // ---- Editing (positions are iterators of this string; counts are characters) ----

    // Inserts before the iterator's character; at the end (or with a null string) appends.
    void insert(qwstring_iterator it, char const* text);
    void insert(qwstring_iterator it, unsigned long codePoint);  // code point 0 inserts nothing
    void insert(qwstring_iterator it, qwstring const& s);        // not this string itself
    void insert(qwstring_reverse_iterator it, char const* text);
    void insert(qwstring_reverse_iterator it, unsigned long codePoint);
    void insert(qwstring_reverse_iterator it, qwstring const& s);

    // Removes the character at the iterator (the bytes its step covers) when it stands on a
    // character of this string.
    void erase(qwstring_iterator it);
    void erase(qwstring_iterator it, int n);  // up to n characters from it on
    void erase(int start, int n);
    void erase(qwstring_reverse_iterator it);
    void erase(qwstring_reverse_iterator it, int n);
    // Removes the last character and returns it; 0 for an empty string.
    unsigned long chop();

    // Replaces the characters from first up to, not including, last. When first lies after last
    // nothing happens; when first is at the end the text is appended.
    void replace(qwstring_iterator first, qwstring_iterator last, char const* text);
    void replace(qwstring_iterator first, qwstring_iterator last, unsigned long codePoint);
    void replace(qwstring_iterator first, qwstring_iterator last, qwstring const& s);
    void replace(qwstring_iterator first, int n, char const* text);
    void replace(qwstring_iterator first, int n, unsigned long codePoint);
    void replace(qwstring_iterator first, int n, qwstring const& s);
    // A negative start counts from the end; requires n > 0 and -length <= start <= length.
    void replace(int start, int n, char const* text);
    void replace(int start, int n, unsigned long codePoint);
    void replace(int start, int n, qwstring const& s);
    void replace(qwstring_reverse_iterator first, qwstring_reverse_iterator last, char const* text);
    void replace(qwstring_reverse_iterator first, qwstring_reverse_iterator last,
                 unsigned long codePoint);
    void replace(qwstring_reverse_iterator first, qwstring_reverse_iterator last, qwstring const& s);
    void replace(qwstring_reverse_iterator first, int n, char const* text);
    void replace(qwstring_reverse_iterator first, int n, unsigned long codePoint);
    void replace(qwstring_reverse_iterator first, int n, qwstring const& s);
    // Every occurrence of the code point is replaced by s.
    void replace(unsigned long codePoint, qwstring const& with);
    // Every occurrence of what, searched from the beginning and going on behind each inserted
    // text (so "a" -> "aa" in "aba" gives "aabaa"); an empty what changes nothing.
    void replace(qwstring const& what, qwstring const& with);

    void setAt(int n, unsigned long codePoint);
    void setAt(qwstring_iterator it, unsigned long codePoint);

    // ---- Extracting and searching ----

    // n characters from index start (n = -1: to the end), same encoding and byte order.
    qwstring substr(int start, int n = -1) const;
    // From start until stop (or the end); empty when either iterator belongs to another string.
    qwstring substr(qwstring_iterator start, qwstring_iterator stop) const;
    // The code point at index n; a negative n counts from the end; 0 when out of range.
    unsigned long operator[](int n) const;

    // The first character of the first occurrence, or end(). Code points match exactly (no
    // collation); an empty needle matches at the start position of a non-empty string.
    qwstring_iterator find(qwstring const& s) const;
    qwstring_iterator find(char const* text) const;
    qwstring_iterator find(unsigned long codePoint) const;
    qwstring_iterator find(qwstring_iterator const& start, qwstring const& s) const;
    qwstring_iterator find(qwstring_iterator const& start, char const* text) const;
    qwstring_iterator find(qwstring_iterator const& start, unsigned long codePoint) const;
    // The first character of the last occurrence, or end().
    qwstring_iterator rfind(qwstring const& s) const;
    qwstring_iterator rfind(char const* text) const;
    qwstring_iterator rfind(unsigned long codePoint) const;

    // ---- Whole-string transformations ----

    void tolower();
    void toupper();
    void tobase();
    // Every character replaced by map(character), as appending map(c) for each character the
    // iterators visit would; a map that composes two of the above folds in one pass what the two
    // calls fold in two.
    void mapCharacters(unsigned long (*map)(unsigned long));
    void strip();  // keeps word characters and spaces only
    void ltrim();
    void rtrim();
    void trim();
    // Code points below 128 stay; every other character becomes "%XX" per UTF-8 byte. The string
    // becomes UTF-8, big-endian.
    void urlencode();
    // "<", ">" and "&" become entities; quotes stay (an attribute writer escapes them itself).
    void xmlEscape();
    // Optional "-", then decimal digits, wrapping in 32 bits; 0 without digits.
    int toint() const;
    // Skips a leading "-" without keeping it and reads the following digits.
    int getIntValue() const;
    bool isdigit() const;  // every character a digit (true for "")

    // ---- Formatting ----

    // Appends printf-like text: %c (code point), %d (int), %f (double, six decimals), %s
    // (zero-terminated UTF-8, null = empty), and "%" before any other byte gives that byte.
    // Other bytes of the format are Latin-1 characters. A null format is reported.
    void appendFormat(char const* formatString, ...);

private:
    friend class qwstring_iterator;
    friend class qwstring_reverse_iterator;
    friend std::istream& operator>>(std::istream& stream, qwstring& s);
    friend std::istream& getline(std::istream& stream, qwstring& s, unsigned long delimiter);

    // Appends characters read from the stream in this string's coding until the delimiter, or
    // (untilSpace) any white-space character, which is read and dropped, or until the stream
    // fails. Characters are gathered and appended in chunks by byte count, so that a code point 0
    // read from the stream stays a character of its own.
    void readText(std::istream& stream, unsigned long delimiter, bool untilSpace);

    // The bytes the text would take in an encoding.
    int bytesRequired(int encoding) const;
    // Replaces the bytes [byteStart, byteEnd) of the text with nBytes bytes from source; every
    // append, insertion and erasure goes through here. The character count follows the bytes:
    // a character starts at byte 0 and at every other byte that is not a UTF-8 continuation byte
    // (exactly the positions the iterators step to), or every unit of fixed-width text; only
    // the raw append leaves it alone (countCharacters false). source may point into this
    // string's own buffer. The buffer grows by powers of two from 32 bytes and never shrinks.
    // False (string unchanged) when the buffer cannot grow.
    bool splice(int byteStart, int byteEnd, char const* source, int nBytes,
                bool countCharacters = true);
    // Appends nBytes bytes of text in this string's coding whose characters the caller has
    // already counted as countCharacters counts them, so that the bytes are not scanned again.
    void appendCounted(char const* text, int nBytes, int nCharacters);
    // The other string in this string's encoding and byte order: other itself when they already
    // agree, else a converted copy made in scratch.
    qwstring const& inThisCoding(qwstring const& other, qwstring& scratch) const;
    // The byte index of the character after the one starting at byteIndex.
    int nextCharacter(int byteIndex) const;
    // The byte index of the character before the one starting at byteIndex (> 0).
    int previousCharacter(int byteIndex) const;
    // The code point starting at byteIndex, decoded within the text.
    unsigned long characterAt(int byteIndex) const;
    // The byte position an iterator of this string stands on (mByteLength at the end), or -1
    // after a report when the iterator belongs to another string or is stale (beyond the text,
    // or inside a UTF-8 sequence).
    int bytePosition(qwstring_iterator const& it) const;
    // Whether needle's code points stand in the text from byteIndex on; matchEnd receives the
    // byte position behind the match.
    bool matchesAt(int byteIndex, qwstring const& needle, int& matchEnd) const;
    // The first match of needle at or after the character (byteIndex, charIndex), or end().
    qwstring_iterator findFrom(int byteIndex, int charIndex, qwstring const& needle) const;
    void writeTerminator();
    bool ownsBuffer() const { return mCapacity > 0; }
    void checkInvariant() const;

    char* mBuffer;
    int mCapacity;    // bytes allocated in mBuffer; 0 while mBuffer is the shared empty text
    int mEncoding;    // kQWSUTF8 .. kQWSLatin1
    int mByteOrder;   // kQWSBigEndian or kQWSLittleEndian
    int mByteLength;  // bytes of text, without the terminator
    int mCharLength;  // characters of text
};

// Concatenation: a copy of the left string with the right one appended. A char is taken as the
// unsigned byte value, that is a Latin-1 code point.
qwstring operator+(qwstring const& a, qwstring const& b);
qwstring operator+(qwstring const& a, char const* b);
qwstring operator+(qwstring const& a, char b);

// Collation in language 0 (see qwstring::compare).
bool operator==(qwstring const& a, qwstring const& b);
bool operator!=(qwstring const& a, qwstring const& b);
bool operator<(qwstring const& a, qwstring const& b);
bool operator<=(qwstring const& a, qwstring const& b);
bool operator>(qwstring const& a, qwstring const& b);
bool operator>=(qwstring const& a, qwstring const& b);
bool operator==(qwstring const& a, char const* b);
bool operator!=(qwstring const& a, char const* b);
bool operator<(qwstring const& a, char const* b);
bool operator<=(qwstring const& a, char const* b);
bool operator>(qwstring const& a, char const* b);
bool operator>=(qwstring const& a, char const* b);

// ---- Stream input and output: raw bytes of the string's own encoding and byte order ----

// Reads one encoded character. codePoint is 0 unless the character was read whole. True while
// the stream is usable (neither fail nor bad).
bool readCharacter(std::istream& stream, int encoding, int byteOrder, unsigned long& codePoint);
// Appends one word: characters up to a white-space character (read and dropped) or the end of
// the stream. Leading white space is not skipped.
std::istream& operator>>(std::istream& stream, qwstring& s);
// Empties s (keeping its buffer) and reads characters up to the delimiter (read and dropped) or
// the end of the stream.
std::istream& getline(std::istream& stream, qwstring& s, unsigned long delimiter);
// getline up to a zero character.
std::istream& getstring(std::istream& stream, qwstring& s);
// Every character encoded in the string's encoding and byte order; no terminator.
std::ostream& operator<<(std::ostream& stream, qwstring const& s);

// Small questions about strings that several parts of the engine ask.
// A space anywhere in the text.
inline bool qw_hasspace(qwstring const& s) { return !s.find(static_cast<unsigned long>(' ')).isAtEnd(); }
// Equal with case and accents folded (the stemmer's and the look-ups' notion of "the same word").
inline bool qw_equalfolded(qwstring const& a, qwstring const& b, QWLanguage language)
{
    return a.compare(b, true, true, language) == 0;
}
// The first length-of-prefix characters of s equal prefix, case and accents folded.
inline bool qw_beginsfolded(qwstring const& s, qwstring const& prefix, QWLanguage language)
{
    return s.substr(0, prefix.length()).compare(prefix, true, true, language) == 0;
}
// s begins with prefix, character for character.
bool qw_startswith(qwstring const& s, qwstring const& prefix);
// The character at an index, 0 outside the string.
inline unsigned long qw_charat(qwstring const& s, int at) { return at >= 0 && at < s.length() ? s[at] : 0; }

#endif
