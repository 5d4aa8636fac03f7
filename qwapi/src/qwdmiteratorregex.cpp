// The Advanced Search on the merged iterator: turning the user's pattern into an expression,
// narrowing the walk to the headwords a literal prefix allows, and testing one term per call.
//
// The result list steps the iterator with operator++ and calls isRegexMatch at every position,
// one position per slice, so the window stays responsive. The set-up therefore never walks the
// word list itself: narrowing costs two positionings per module.
#include "qwdmiterator.h"

#include "qwd.h"
#include "qwregex.h"
#include "qwtokenizer.h"
#include "qwutilities.h"

#include <new>

namespace {

typedef QWListIterator<QWDIterator> NodeIt;

// Where a word may begin and end: at a word boundary or at either end of the text.
char const* const kWordStart = "(\\<|^)";
char const* const kWordEnd = "(\\>|$)";
// What a wildcard may cover when whole words are asked for: anything but a space.
char const* const kWithinWord = "[^ ]";

// Replaces every "." that stands for any character by kWithinWord. An escaped dot ("\.") and the
// dots inside bracket expressions ("[.,]", "[[.period.]]") mean a dot and stay as they are.
qwstring confineToWords(qwstring const& pattern)
{
    qwstring out;
    qwstring_iterator it = pattern.begin();
    while (!it.isAtEnd()) {
        unsigned long const c = *it;
        if (c == '\\') {
            out += c;
            ++it;
            if (!it.isAtEnd()) out += *it++;
            continue;
        }
        if (c == '[') {
            // Copy the bracket expression whole: "[", an optional "^", a leading "]" (a member),
            // then up to the closing "]", stepping over "[:class:]", "[.name.]" and "[=e=]".
            out += c;
            ++it;
            if (!it.isAtEnd() && *it == '^') out += *it++;
            if (!it.isAtEnd() && *it == ']') out += *it++;
            while (!it.isAtEnd() && *it != ']') {
                unsigned long const d = *it;
                out += *it++;
                if (d != '[' || it.isAtEnd() || (*it != ':' && *it != '.' && *it != '=')) continue;
                unsigned long const delimiter = *it;
                out += *it++;
                // Up to and over the delimiter that is followed by "]".
                while (!it.isAtEnd()) {
                    unsigned long const e = *it;
                    out += *it++;
                    if (e == delimiter && !it.isAtEnd() && *it == ']') {
                        out += *it++;
                        break;
                    }
                }
            }
            if (!it.isAtEnd()) out += *it++;  // the closing "]"
            continue;
        }
        if (c == '.')
            out += kWithinWord;
        else
            out += c;
        ++it;
    }
    return out;
}

// The letters every match of the expression begins with, as upper-case base letters (empty when
// there are none or when that cannot be told safely). Only anchors and word-start assertions may
// stand before them; a letter that a quantifier may drop ("u?", "b*", "c{0,1}") ends the prefix
// before it, one that may repeat ("s+") after it, and any other construct (a group, a bracket
// expression, a wildcard, an escape) ends it. An alternation anywhere may begin a match with
// other letters, so it allows no prefix at all.
//
// The prefix bounds a range of headwords in the language's collation, so it also ends where a
// word beginning with it may sort elsewhere: Norwegian sorts "å" after "z", and "a" in a pattern
// meets it once accents are removed.
qwstring literalPrefix(qwstring const& expression, QWLanguage language)
{
    qwstring prefix;
    if (!expression.find(static_cast<unsigned long>('|')).isAtEnd()) return prefix;
    qwstring_iterator it = expression.begin();
    for (;;) {
        if (it.isAtEnd()) return prefix;
        if (*it == '^') {
            ++it;
            continue;
        }
        if (*it != '\\') break;
        qwstring_iterator next = it;
        ++next;
        if (next.isAtEnd() || (*next != '<' && *next != 'b' && *next != '`')) return prefix;
        it = ++next;
    }
    while (!it.isAtEnd()) {
        unsigned long const c = *it;
        if (!qw_isalpha(c)) break;
        if (language == kQWNorwegian && qw_tolower(qw_base(c)) == 'a') break;
        qwstring_iterator next = it;
        ++next;
        unsigned long const after = next.isAtEnd() ? 0 : *next;
        if (after == '*' || after == '?' || after == '{') break;
        prefix += qw_toupper(qw_base(c));
        if (after == '+') break;
        it = next;
    }
    return prefix;
}

// The first key after every word that begins with the prefix (A-Z letters): trailing Zs dropped,
// the letter before them raised ("JAZZ" gives "JB"). Empty when the prefix is all Zs: then only
// the end of the range follows every such word.
qwstring upperBound(qwstring const& prefix)
{
    qwstring bound(prefix);
    while (!bound.empty() && bound[-1] == 'Z') bound.chop();
    if (!bound.empty()) bound.setAt(bound.length() - 1, bound[-1] + 1);
    return bound;
}

}  // namespace

bool QWDMIterator::initRegexSearch(qwstring const& pattern, QWLanguage search, QWDMRegexOptions const& options,
                                   QWTokenizer* tokenizer)
{
    if (pattern.empty()) {
        clear();
        return false;
    }
    mRegexOptions = options;
    mTokenizer = tokenizer;
    mHasPrefix = false;
    mMatchedHeadword = true;
    mMatchStart = 0;
    mMatchEnd = 0;
    mPattern = pattern;
    mPattern.setEncoding(kQWSUTF8);

    if (!options.mUsePosix) {
        QWUtilities::replaceAll(mPattern, "*", ".*");
        QWUtilities::replaceAll(mPattern, "+", ".+");
        QWUtilities::replaceAll(mPattern, "?", ".");
    }
    // Read before accents go and words are wrapped: the prefix is what the user typed.
    qwstring const prefix = options.mWholeWordsOnly && !options.mSearchWithinEntries ? literalPrefix(mPattern, search) : qwstring();

    mRegexFlags = options.mMatchCase ? QWRegex::kExtended : QWRegex::kExtended | QWRegex::kIgnoreCase;
    // The subject loses its accents only when accents are ignored, so the pattern must keep
    // them otherwise ("été" with accents matched is still "été").
    if (options.mIgnoreAccents) mPattern.tobase();
    if (options.mWholeWordsOnly) {
        qwstring wrapped(kWordStart);
        wrapped += mPattern;
        wrapped += kWordEnd;
        mPattern = confineToWords(wrapped);
    }

    mRegex.reset();
    mUsingRegex = false;
    std::shared_ptr<QWRegex> regex(new (std::nothrow) QWRegex);
    if (!regex || regex->compile(mPattern, mRegexFlags) != 0) return false;
    mRegex = regex;
    mUsingRegex = true;

    if (!prefix.empty()) {
        narrowToPrefix(prefix, search);
        adjust();
    }
    return true;
}

void QWDMIterator::narrowToPrefix(qwstring const& prefix, QWLanguage search)
{
    mHasPrefix = true;
    qwstring const bound = upperBound(prefix);
    QWTerm key;
    key.mSearchLanguage = search;
    for (NodeIt it = mIterators.begin(); !it.isAtEnd(); ++it) {
        if (!QW_CHECK((*it).getQWD() != 0)) continue;
        // Upper-case keys land before every headword that folds alike, whatever its case.
        QWDIterator probe(*it);
        key.mHeadword = key.mText = prefix;
        probe.find(key);
        unsigned long const start = probe.getPosition();
        unsigned long limit = probe.getMaxPosition();
        if (!bound.empty()) {
            key.mHeadword = key.mText = bound;
            probe.find(key);
            limit = probe.getPosition();
        }
        if (limit < start) limit = start;
        it->setRange(start, limit, start, search);
    }
}

namespace {

void foldLike(qwstring& text, QWDMRegexOptions const& options)
{
    if (options.mIgnoreAccents) text.tobase();
    if (!options.mMatchCase) text.tolower();
}

}  // namespace

bool QWDMIterator::regexMatches(qwstring const& text)
{
    int start = 0;
    int end = 0;
    if (!mRegex->searchFolded(text, mRegexOptions.mIgnoreAccents, !mRegexOptions.mMatchCase, start, end))
        return false;
    mMatchStart = start;
    mMatchEnd = end;
    return true;
}

bool QWDMIterator::matchStandsUnderHeadword(qwstring const& subject) const
{
    // An entry with several significant words is filed under each of them; it is a match only
    // under the word the match falls in, so that it is listed once. The word a match falls in is
    // the last one that starts at or before the match.
    if (subject.find(static_cast<unsigned long>(' ')).isAtEnd() || mHasPrefix || !mTokenizer) return true;
    QWTokenList tokens;
    unsigned long count = 0;
    mTokenizer->getTokenPositions(tokens, count, mSearchLanguage, subject);
    unsigned long word = 0;
    for (QWTokenList::const_iterator it = tokens.cbegin(); !it.isAtEnd(); ++it)
        if (it->mSecond <= static_cast<unsigned long>(mMatchStart) && it->mSecond >= word) word = it->mSecond;
    // Folding keeps every character where it is, so the headword is looked for in the text
    // folded alike ("das haus" holds "haus" where "das Haus" holds "Haus").
    qwstring foldedSubject(subject);
    foldLike(foldedSubject, mRegexOptions);
    qwstring foldedHeadword(mHeadword);
    foldLike(foldedHeadword, mRegexOptions);
    qwstring_iterator at = foldedSubject.find(foldedHeadword);
    unsigned long const headwordAt = at.isAtEnd() ? 0 : static_cast<unsigned long>(at.getCharIndex());
    return word == headwordAt;
}

bool QWDMIterator::isRegexMatch()
{
    if (mIterators.empty() || !mUsingRegex || !mRegex) return false;
    if (isAtEnd()) return false;  // no term to test

    bool const brand = QWTerm::isBrandProduct(getProduct());
    // The brand content is searched by headword; the headword is then the whole subject, and a
    // match anywhere in it stands under it.
    if (brand) {
        if (regexMatches(mHeadword)) {
            mMatchedHeadword = true;
            return true;
        }
    } else if (regexMatches(mText) && matchStandsUnderHeadword(mText)) {
        mMatchedHeadword = true;
        return true;
    }
    if (!mRegexOptions.mSearchWithinEntries) return false;
    completeTerm();

    if (brand) {
        for (QWListConstIterator<QWFeature> f = mFeatures.cbegin(); !f.isAtEnd(); ++f) {
            if (regexMatches(f->mFirst)) {
                mMatchedHeadword = false;
                return true;
            }
        }
    }
    for (QWListConstIterator<QWDefinition> d = mDefinitions.cbegin(); !d.isAtEnd(); ++d) {
        if (regexMatches(d->mText)) {
            mMatchedHeadword = false;
            return true;
        }
        if (!brand) continue;
        for (QWListConstIterator<QWFeature> f = d->mFeatures.cbegin(); !f.isAtEnd(); ++f) {
            if (regexMatches(f->mFirst)) {
                mMatchedHeadword = false;
                return true;
            }
        }
    }
    return false;
}
