// The tokenizer: cuts a search text or a headword into word tokens and drops the ones that carry
// no meaning for a look-up (one-letter tokens, tokens that begin with a hyphen, and the common
// words of the search language: articles, prepositions, pronouns, dictionary abbreviations such
// as "sth" and "qqn"). It is why a search for "the house" looks up "house" and why a user entry
// "to be sure" is filed under "sure".
//
// One tokenizer per data manager serves the module set, every dictionary module and the stemmer.
// After create() it only reads its table: it keeps no state between calls and never changes case
// or accents (the common words match exactly as written, so German "Der" is listed beside "der").
#ifndef QWTOKENIZER_H
#define QWTOKENIZER_H

#include "qwcontainers.h"
#include "qwlanguage.h"
#include "qwstring.h"

// The key of the common-word table: a word of one language.
struct QWTokenizerHashKey {
    qwstring mWord;
    QWLanguage mLanguage;

    QWTokenizerHashKey();
    // str is zero-terminated UTF-8; null is reported and gives an empty word.
    QWTokenizerHashKey(char const* str, QWLanguage language);
    QWTokenizerHashKey(QWTokenizerHashKey const& other);
    QWTokenizerHashKey& operator=(QWTokenizerHashKey const& other);

    // ((L << 8) | L) ^ word hash, modulo modulus (which must not be 0).
    unsigned long hash(unsigned long modulus) const;
};

// Same language and collation-equal words.
bool operator==(QWTokenizerHashKey const& a, QWTokenizerHashKey const& b);
// By language (signed), then by word.
bool operator<(QWTokenizerHashKey const& a, QWTokenizerHashKey const& b);

// (token text, ordinal or character position)
typedef QWList<QWPair<qwstring, unsigned long>> QWTokenList;

class QWTokenizer {
public:
    // The number of chains of the common-word table.
    static unsigned long const kTableSize = 401;

    // A tokenizer with its table filled, or null when the table cannot be allocated.
    static QWTokenizer* create();

    QWTokenizer();
    QWTokenizer(QWTokenizer const&) = delete;
    QWTokenizer& operator=(QWTokenizer const&) = delete;

    // Fills the common-word table; true at once when it is already filled.
    bool init();

    bool isCommonWord(qwstring const& word, QWLanguage language) const;

    // Reads the next token from position on, advances position behind it and returns the
    // character index where the token starts (the end's index when only non-word characters were
    // left; token is then empty). A token is a run of word characters (qw_iswordchar, which
    // includes the apostrophe and the hyphen), except that a run whose second character is an
    // apostrophe ends after its first character with the apostrophe skipped ("l'avion" reads
    // "l", then "avion"), and a run that begins with an apostrophe is the apostrophe alone.
    unsigned long nextToken(qwstring_iterator& position, qwstring& token) const;

    // The significant tokens of text, each with its ordinal among all tokens read (dropped ones
    // counted). A text with none is represented by its first token. count receives the number of
    // reads, including a last empty one after trailing non-word characters.
    void getTokens(QWTokenList& tokens, unsigned long& count, QWLanguage language, qwstring const& text) const;
    // The token a text is filed under, the first of getTokens: its first significant token, else
    // its first token; false, with token empty, when it has none. Reads no further than it must.
    bool getHeadwordToken(QWLanguage language, qwstring const& text, qwstring& token) const;
    // The same tokens, each with the character index at which it starts in text.
    void getTokenPositions(QWTokenList& tokens, unsigned long& count, QWLanguage language,
                           qwstring const& text) const;

private:
    bool isSignificant(qwstring const& token, QWLanguage language) const;
    void collectTokens(QWTokenList& tokens, unsigned long& count, QWLanguage language, qwstring const& text,
                       bool positions) const;

    bool mInitialized;
    // Used as a set: every value is 0 and none is read.
    QWHashTable<QWTokenizerHashKey, unsigned long> mCommonWords;
};

#endif
