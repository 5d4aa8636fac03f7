#include "qwtokenizer.h"

#include "qwassert.h"

#include <new>

namespace {

struct CommonWord {
    QWLanguage language;
    char const* word;
};

// The common words by language, UTF-8, matched exactly as written. English lists "with" twice;
// adding an equal key only overwrites, so the table keeps one entry.
CommonWord const kCommonWords[] = {
    {kQWEnglish, "an"}, {kQWEnglish, "the"}, {kQWEnglish, "of"}, {kQWEnglish, "for"},
    {kQWEnglish, "with"}, {kQWEnglish, "this"}, {kQWEnglish, "these"}, {kQWEnglish, "in"},
    {kQWEnglish, "that"}, {kQWEnglish, "to"}, {kQWEnglish, "on"}, {kQWEnglish, "sth"},
    {kQWEnglish, "one's"}, {kQWEnglish, "at"}, {kQWEnglish, "and"}, {kQWEnglish, "be"},
    {kQWEnglish, "from"}, {kQWEnglish, "your"}, {kQWEnglish, "with"}, {kQWEnglish, "over"},
    {kQWEnglish, "la"}, {kQWEnglish, "de"}, {kQWEnglish, "le"},

    {kQWFrench, "le"}, {kQWFrench, "la"}, {kQWFrench, "les"}, {kQWFrench, "un"},
    {kQWFrench, "une"}, {kQWFrench, "au"}, {kQWFrench, "aux"}, {kQWFrench, "se"},
    {kQWFrench, "en"}, {kQWFrench, "du"}, {kQWFrench, "de"}, {kQWFrench, "des"},
    {kQWFrench, "avec"}, {kQWFrench, "pour"}, {kQWFrench, "ce"}, {kQWFrench, "ces"},
    {kQWFrench, "cet"}, {kQWFrench, "cette"}, {kQWFrench, "qqn"}, {kQWFrench, "qqch"},
    {kQWFrench, "sur"}, {kQWFrench, "dans"}, {kQWFrench, "\xC3\xAAtre"},

    {kQWSpanish, "la"}, {kQWSpanish, "las"}, {kQWSpanish, "los"}, {kQWSpanish, "el"},
    {kQWSpanish, "un"}, {kQWSpanish, "una"}, {kQWSpanish, "uno"}, {kQWSpanish, "no"},
    {kQWSpanish, "que"}, {kQWSpanish, "sin"}, {kQWSpanish, "al"}, {kQWSpanish, "del"},
    {kQWSpanish, "en"}, {kQWSpanish, "de"}, {kQWSpanish, "con"}, {kQWSpanish, "por"},
    {kQWSpanish, "para"}, {kQWSpanish, "se"}, {kQWSpanish, "lo"},

    {kQWGerman, "der"}, {kQWGerman, "die"}, {kQWGerman, "das"}, {kQWGerman, "den"},
    {kQWGerman, "dem"}, {kQWGerman, "von"}, {kQWGerman, "mit"}, {kQWGerman, "diese"},
    {kQWGerman, "dieses"}, {kQWGerman, "dieser"}, {kQWGerman, "dies"}, {kQWGerman, "zu"},
    {kQWGerman, "nach"}, {kQWGerman, "in"}, {kQWGerman, "etwas"}, {kQWGerman, "ein"},
    {kQWGerman, "eine"}, {kQWGerman, "eines"}, {kQWGerman, "etw"}, {kQWGerman, "einen"},
    {kQWGerman, "einem"}, {kQWGerman, "bei"}, {kQWGerman, "sich"}, {kQWGerman, "Der"},
    {kQWGerman, "Die"}, {kQWGerman, "Das"}, {kQWGerman, "aus"},

    {kQWItalian, "un"}, {kQWItalian, "una"}, {kQWItalian, "la"}, {kQWItalian, "del"},
    {kQWItalian, "fra"}, {kQWItalian, "di"}, {kQWItalian, "ci"}, {kQWItalian, "che"},
    {kQWItalian, "non"}, {kQWItalian, "in"}, {kQWItalian, "chi"}, {kQWItalian, "per"},
    {kQWItalian, "se"}, {kQWItalian, "al"}, {kQWItalian, "il"}, {kQWItalian, "ai"},
    {kQWItalian, "con"}, {kQWItalian, "da"}, {kQWItalian, "qc"},

    {kQWPortuguese, "as"}, {kQWPortuguese, "os"}, {kQWPortuguese, "um"}, {kQWPortuguese, "uma"},
    {kQWPortuguese, "de"}, {kQWPortuguese, "do"}, {kQWPortuguese, "da"}, {kQWPortuguese, "dos"},
    {kQWPortuguese, "das"}, {kQWPortuguese, "para"}, {kQWPortuguese, "com"}, {kQWPortuguese, "em"},
    {kQWPortuguese, "no"}, {kQWPortuguese, "na"}, {kQWPortuguese, "nos"}, {kQWPortuguese, "nas"},
    {kQWPortuguese, "este"}, {kQWPortuguese, "esta"}, {kQWPortuguese, "isto"}, {kQWPortuguese, "estes"},
    {kQWPortuguese, "estas"}, {kQWPortuguese, "isso"}, {kQWPortuguese, "esse"}, {kQWPortuguese, "esses"},
    {kQWPortuguese, "essa"}, {kQWPortuguese, "essas"}, {kQWPortuguese, "aquilo"}, {kQWPortuguese, "aquele"},
    {kQWPortuguese, "aquela"}, {kQWPortuguese, "aqueles"}, {kQWPortuguese, "aquelas"},
};

unsigned long const kApostropheCode = 39;
unsigned long const kHyphen = 45;

}  // namespace

// ---- QWTokenizerHashKey ----

QWTokenizerHashKey::QWTokenizerHashKey() : mWord(), mLanguage(kQWNoLanguage) {}

QWTokenizerHashKey::QWTokenizerHashKey(char const* str, QWLanguage language) : mWord(), mLanguage(language)
{
    if (QW_CHECK(str != 0)) mWord = qwstring(str, kQWSUTF8);
}

QWTokenizerHashKey::QWTokenizerHashKey(QWTokenizerHashKey const& other)
    : mWord(other.mWord), mLanguage(other.mLanguage)
{
}

QWTokenizerHashKey& QWTokenizerHashKey::operator=(QWTokenizerHashKey const& other)
{
    if (this != &other) {
        mWord = other.mWord;
        mLanguage = other.mLanguage;
    }
    return *this;
}

unsigned long QWTokenizerHashKey::hash(unsigned long modulus) const
{
    if (!QW_CHECK(modulus != 0)) return 0;
    unsigned long const language = static_cast<unsigned long>(static_cast<unsigned int>(mLanguage));
    return (((language << 8) | language) ^ mWord.hash(modulus)) % modulus;
}

bool operator==(QWTokenizerHashKey const& a, QWTokenizerHashKey const& b)
{
    return a.mLanguage == b.mLanguage && a.mWord == b.mWord;
}

bool operator<(QWTokenizerHashKey const& a, QWTokenizerHashKey const& b)
{
    if (static_cast<int>(a.mLanguage) != static_cast<int>(b.mLanguage))
        return static_cast<int>(a.mLanguage) < static_cast<int>(b.mLanguage);
    return a.mWord < b.mWord;
}

// ---- QWTokenizer ----

QWTokenizer* QWTokenizer::create()
{
    QWTokenizer* tokenizer = new (std::nothrow) QWTokenizer;
    if (!tokenizer) return nullptr;
    if (!tokenizer->init()) {
        delete tokenizer;
        return nullptr;
    }
    return tokenizer;
}

QWTokenizer::QWTokenizer() : mInitialized(false), mCommonWords() {}

bool QWTokenizer::init()
{
    if (mInitialized) return true;
    if (!mCommonWords.resize(kTableSize)) return false;
    for (CommonWord const& row : kCommonWords)
        mCommonWords.add(QWTokenizerHashKey(row.word, row.language), 0);
    mInitialized = true;
    return true;
}

bool QWTokenizer::isCommonWord(qwstring const& word, QWLanguage language) const
{
    if (mCommonWords.getTableSize() == 0) return false;
    QWTokenizerHashKey key;
    key.mWord = word;
    key.mLanguage = language;
    return mCommonWords.find(key);
}

unsigned long QWTokenizer::nextToken(qwstring_iterator& position, qwstring& token) const
{
    token.clear();
    while (!position.isAtEnd() && !qw_iswordchar(*position)) ++position;
    unsigned long const start = static_cast<unsigned long>(position.getCharIndex());
    if (position.isAtEnd()) return start;

    unsigned long const first = *position;
    token += first;
    ++position;
    if (first == kApostropheCode) return start;
    // An elided one-letter word (the l of "l'avion") is a token of its own, so that the list
    // operations drop it as too short; longer elisions such as "qu'il" stay one token.
    if (!position.isAtEnd() && *position == kApostropheCode) {
        ++position;
        return start;
    }
    while (!position.isAtEnd() && qw_iswordchar(*position)) {
        token += *position;
        ++position;
    }
    return start;
}

void QWTokenizer::getTokens(QWTokenList& tokens, unsigned long& count, QWLanguage language,
                            qwstring const& text) const
{
    collectTokens(tokens, count, language, text, false);
}

void QWTokenizer::getTokenPositions(QWTokenList& tokens, unsigned long& count, QWLanguage language,
                                    qwstring const& text) const
{
    collectTokens(tokens, count, language, text, true);
}

bool QWTokenizer::isSignificant(qwstring const& token, QWLanguage language) const
{
    return token.length() >= 2 && *token.begin() != kHyphen && !isCommonWord(token, language);
}

bool QWTokenizer::getHeadwordToken(QWLanguage language, qwstring const& text, qwstring& token) const
{
    token.clear();
    qwstring first;
    qwstring_iterator position = text.begin();
    qwstring read(text.getEncoding(), text.getByteOrder());
    while (!position.isAtEnd()) {
        nextToken(position, read);
        if (read.empty()) continue;
        if (isSignificant(read, language)) {
            token.swap(read);
            return true;
        }
        if (first.empty()) first = read;
    }
    token.swap(first);
    return !token.empty();
}

void QWTokenizer::collectTokens(QWTokenList& tokens, unsigned long& count, QWLanguage language,
                                qwstring const& text, bool positions) const
{
    tokens.clear();
    QWPair<qwstring, unsigned long> first;
    bool haveFirst = false;
    qwstring_iterator position = text.begin();
    qwstring token(text.getEncoding(), text.getByteOrder());
    unsigned long n = 0;
    while (!position.isAtEnd()) {
        unsigned long const start = nextToken(position, token);
        unsigned long const number = positions ? start : n;
        if (!haveFirst && !token.empty()) {
            first = QWPair<qwstring, unsigned long>(token, number);
            haveFirst = true;
        }
        if (isSignificant(token, language)) {
            bool duplicate = false;
            for (QWTokenList::const_iterator it = tokens.begin(); !it.isAtEnd(); ++it) {
                if (it->mFirst == token) {
                    duplicate = true;
                    break;
                }
            }
            if (!duplicate) tokens.push_back(QWPair<qwstring, unsigned long>(token, number));
        }
        ++n;
    }
    if (tokens.empty() && haveFirst) tokens.push_back(first);
    count = n;
}
