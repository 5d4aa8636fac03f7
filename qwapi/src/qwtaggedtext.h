// Tagged display text: the one reader of its tokens, the buffer every walk writes into, and the
// word links that the renderers put around words.
//
// Tagged text is what the result list lays out (doc/tagged-text.md describes the format): ordinary
// characters interleaved with backslash commands. Every walk over such text (word links, the two
// passes of the list text, the Tolvern clean-ups, the XHTML finishing, the list's own layout)
// reads it through QWTaggedTextReader, so that all of them agree on one rule: a command's argument
// belongs to the command. "\F\" is definition 44, not a definition number followed by a new
// command; "\M{" is a feature mark, not an italic bracket. No walk reads past the end: a command
// cut short by the end of the text is handed out as far as it goes.
//
// Walks never insert into the middle of a text (that is quadratic on long entries): they decode
// their input once into code points and build a new text in a QWTaggedTextBuffer.
#ifndef QWTAGGEDTEXT_H
#define QWTAGGEDTEXT_H

#include "qwstring.h"

#include <cstddef>

// Feature ids: 0 to 31 are the engine's own features, 32 to 164 the Tolvern content's.
enum {
    kQWNKestrivantaFeatureTypes = 32,
    kQWNFeatureTypes = 165
};

// Render options, the flags passed from the result list to the renderers.
enum {
    kQWRenderWordLinks = 1,       // "\SW"/"\sW" and "\SX"/"\sX" around words
    kQWRenderFoundByStem = 2,     // the headword line starts with the stem arrow
    kQWRenderRegexSearch = 4,     // every term of the own renderer gets a main line of its own
    kQWRenderSpeakerIcon = 8,     // the Tolvern renderer adds the speaker icon after the headword
    kQWRenderNoPhraseSemicolon = 16  // no ";" between consecutive example phrases (Tolvern)
};

class QWTaggedTextBuffer;

// One token: an ordinary character, or a command with its letter and argument.
struct QWTaggedToken {
    enum Kind {
        kCharacter,       // mCharacter is the character (a backslash that starts no command too)
        kCommand,         // one of the command letters S s T t P p F M m A D
        kUnknownCommand   // a backslash and a character that is no command letter
    };
    Kind mKind = kCharacter;
    unsigned long mCharacter = 0;  // the character, or the command's letter
    unsigned long mArgument = 0;   // valid when mHasArgument
    bool mHasArgument = false;
    bool mCut = false;             // a command whose argument the end of the text cut off

    bool isCommand() const { return mKind != kCharacter; }
    bool isCommand(unsigned long letter) const { return mKind == kCommand && mCharacter == letter; }
    // A feature mark "\M"f (open) or "\m"f (close) that has its argument.
    bool isFeatureMark() const
    {
        return mKind == kCommand && mHasArgument && (mCharacter == 'M' || mCharacter == 'm');
    }
};

// The command letters and their arguments.
struct QWTaggedText {
    // S s T t P p F M m take one argument character; A and D take none.
    static bool isCommandLetter(unsigned long c) { return takesArgument(c) || c == 'A' || c == 'D'; }
    static bool takesArgument(unsigned long c)
    {
        switch (c) {
        case 'S': case 's': case 'T': case 't': case 'P': case 'p': case 'F': case 'M': case 'm':
            return true;
        default:
            return false;
        }
    }

    // Puts open before and close after every word of a text that may hold commands. A word starts
    // at a word character that is no digit, "-" or "'" and ends at the first non-word character;
    // commands end words and are never examined (their arguments included); "\SN" ... "\sN" and
    // the part-of-speech marks "\M"4/5 ... "\m"4/5 are not marked; "&...;" and "<...>" are copied
    // unmarked when their closing character follows (else "&" and "<" are ordinary characters).
    // A backslash and a character that is no command letter are copied as a pair.
    static void addWordMarks(qwstring& text, qwstring const& open, qwstring const& close);
    // The same walk from one buffer onto the end of another (the renderers' form).
    static void appendWordMarks(QWTaggedTextBuffer& out, QWTaggedTextBuffer const& source,
                                QWTaggedTextBuffer const& open, QWTaggedTextBuffer const& close);

    // Decodes the UTF-8 sequence at p and moves p past it (the engine's literals and table texts,
    // and the bytes of UTF-8 strings, which hold whole sequences of 1 to 6 bytes). A malformed
    // byte stands for itself, so a bad literal shows instead of vanishing.
    static unsigned long decodeUtf8(unsigned char const*& p)
    {
        return *p < 0x80 ? *p++ : decodeMultibyte(p);
    }

private:
    static unsigned long decodeMultibyte(unsigned char const*& p);
};

// The working form of a text: its code points. The walks read it with QWTaggedTextReader and
// build their results in it; conversion to and from qwstring happens once per walk. It is a plain
// growable array (not a std::vector) so that appending one code point, the walks' inner step,
// is a compare and a store that the compiler inlines.
class QWTaggedTextBuffer {
public:
    QWTaggedTextBuffer() {}
    explicit QWTaggedTextBuffer(qwstring const& text) { append(text); }
    explicit QWTaggedTextBuffer(char const* utf8) { append(utf8); }
    QWTaggedTextBuffer(QWTaggedTextBuffer const& other) { append(other); }
    QWTaggedTextBuffer& operator=(QWTaggedTextBuffer const& other);
    ~QWTaggedTextBuffer() { delete[] mData; }

    void append(unsigned long c)
    {
        if (mLength == mCapacity) grow(1);
        mData[mLength++] = c;
    }
    void append(qwstring const& text);
    // A zero-terminated UTF-8 text (the tables' texts and the renderers' literals).
    void append(char const* utf8);
    // n bytes of UTF-8 text, which may hold code point 0.
    void append(char const* utf8, int n);
    void append(QWTaggedTextBuffer const& other);
    void append(QWTaggedToken const& token)  // a token as it was read
    {
        if (mLength + 3 > mCapacity) grow(3);
        if (token.isCommand()) mData[mLength++] = '\\';
        mData[mLength++] = token.mCharacter;
        if (token.mHasArgument) mData[mLength++] = token.mArgument;
    }
    // "\M"f or "\m"f.
    void appendMark(bool open, unsigned long feature);
    // "\M"f, the text, "\m"f.
    void appendFeature(unsigned long feature, qwstring const& text);
    void appendFeature(unsigned long feature, QWTaggedTextBuffer const& text);

    int length() const { return mLength; }
    bool empty() const { return mLength == 0; }
    unsigned long operator[](int i) const { return mData[i]; }
    unsigned long last() const { return mLength == 0 ? 0 : mData[mLength - 1]; }
    void set(int i, unsigned long c) { mData[i] = c; }
    void clear() { mLength = 0; }
    void truncate(int length) { mLength = length < mLength ? length : mLength; }
    // Removes the code points [start, end).
    void erase(int start, int end);
    // Room for n more code points without losing geometric growth.
    void reserveMore(int n)
    {
        if (mLength + n > mCapacity) grow(n);
    }
    void swap(QWTaggedTextBuffer& other);
    // True when the text ends with the UTF-8 text given.
    bool endsWith(char const* utf8) const;
    // The first index at or after from where the UTF-8 text given starts, or -1.
    int find(char const* utf8, int from = 0) const;

    unsigned long const* data() const { return mData; }

    // The text as a UTF-8 qwstring.
    qwstring toString() const;
    void toString(qwstring& out) const;

private:
    // Room for at least n more code points; capacity at least doubles.
    void grow(int n);

    unsigned long* mData = nullptr;
    int mLength = 0;
    int mCapacity = 0;
};

// Reads tokens from a range of code points. The range must outlive the reader.
class QWTaggedTextReader {
public:
    // How a backslash and a character that is no command letter are read. As a pair (the word
    // links, the first pass of the list text), or with one more character as its argument (the
    // second pass of the list text, which copies "backslash, letter, character" whole).
    enum UnknownLetters { kUnknownAsPair, kUnknownWithArgument };

    QWTaggedTextReader(unsigned long const* begin, unsigned long const* end,
                       UnknownLetters unknown = kUnknownAsPair);
    explicit QWTaggedTextReader(QWTaggedTextBuffer const& text,
                                UnknownLetters unknown = kUnknownAsPair);

    bool atEnd() const { return mPosition >= mEnd; }
    // The index of the next token's first character.
    int position() const { return static_cast<int>(mPosition - mBegin); }
    // Reads the next token; at the end an ordinary character 0 (callers test atEnd first).
    QWTaggedToken next()
    {
        QWTaggedToken token;
        if (mPosition >= mEnd) return token;
        unsigned long const c = *mPosition++;
        token.mCharacter = c;
        // A backslash at the very end is an ordinary character.
        if (c != '\\' || mPosition >= mEnd) return token;
        readCommand(token);
        return token;
    }
    // The unread characters, for walks that copy runs of ordinary characters in bulk: from
    // rest() up to end(); skip(n) passes n of them, which must be ordinary characters (no
    // backslash among them).
    unsigned long const* rest() const { return mPosition; }
    unsigned long const* end() const { return mEnd; }
    void skip(int n) { mPosition += n; }
    // The index of the first ordinary character c at or after the reader's position, or -1.
    // Commands are skipped whole, so a character that is a command's argument never counts.
    int findCharacter(unsigned long c) const;

private:
    // The rest of a command after its backslash; token.mCharacter is the backslash.
    void readCommand(QWTaggedToken& token)
    {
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
    }

    unsigned long const* mBegin;
    unsigned long const* mPosition;
    unsigned long const* mEnd;
    UnknownLetters mUnknown;
};

#endif
