// The stemmed search: the headword pass and the order of results (qwstemmer.h). The conjugator
// pass is in qwstemmerconjugator.cpp.
#include "qwstemmer.h"

#include "qwassert.h"
#include "qwconjugator.h"
#include "qwdmanager.h"
#include "qwutilities.h"

#include <new>

namespace {

// The British "ise" endings spelt with "z"; false when the text has none of them at its end.
bool britishToAmerican(qwstring& text)
{
    static char const* const kEndings[] = {"ise", "ises", "ised", "ising"};
    int const length = text.length();
    for (char const* ending : kEndings) {
        qwstring const suffix(ending);
        int const n = suffix.length();
        if (length < n) continue;
        if (text.substr(length - n, n).compare(suffix, true, false, static_cast<QWLanguage>(0)) != 0) continue;
        // The "s" is the ending's second character; keep the typed letter case.
        unsigned long const s = text[length - n + 1];
        text.setAt(length - n + 1, s == 'S' ? 'Z' : 'z');
        return true;
    }
    return false;
}

}  // namespace

QWStemmer* QWStemmer::create() { return new (std::nothrow) QWStemmer(); }

QWStemmer::QWStemmer() : mQWDManager(nullptr), mConjugator(nullptr), mTokenizer(nullptr) {}

void QWStemmer::lookUp(qwstring const& text, QWLanguage searchLanguage, QWLanguage translationLanguage,
                       unsigned long product, QWDMIterator& it)
{
    mQWDManager->find(text, searchLanguage, translationLanguage, product, it);
}

void QWStemmer::getStems(QWStemResultList& results, qwstring const& text, QWLanguage searchLanguage,
                         QWLanguage translationLanguage, unsigned long product, int flag)
{
    results.clear();
    bool const spaced = qw_hasspace(text);
    bool const brand = QWTerm::isBrandProduct(product);

    bool const haveTokenizer = QW_CHECK(mTokenizer != 0);
    bool const haveConjugator = QW_CHECK(mConjugator != 0);
    bool const haveManager = QW_CHECK(mQWDManager != 0);
    if (!haveTokenizer || !haveConjugator || !haveManager) return;
    if (mQWDManager->size() == 0 || text.empty()) return;

    QWStemResult pair;
    pair.mFirst.mPerson = kQWCFirstPerson;
    pair.mFirst.mFormType = 0;
    pair.mFirst.mGender = 12;

    qwstring folded(text);
    folded.toupper();
    folded.tobase();
    pair.mFirst.mForm = folded;
    QWDMIterator& it = pair.mSecond;
    lookUp(folded, searchLanguage, translationLanguage, product, it);

    if (brand && spaced) {
        // A brand phrase is found only as a whole headword; no inflection applies to it.
        if (!it.isAtEnd() && qw_equalfolded(text, it->mHeadword, searchLanguage)) {
            bool const verb = it->mPartOfSpeechNumber == 6;
            pair.mFirst.mType = verb ? kQWVerbStemType : 2;
            pair.mFirst.mTense = verb ? kQWCFirstTense : kQWCFirstTense - 1;
            pair.mFirst.mRoot = rootOf(it->mText);
            pair.mFirst.mLabel = it->mPartOfSpeech;
            addStem(results, text, pair);
        }
        return;
    }

    qwstring working(text);
    bool rewritten = false;
    if (!it.isAtEnd() && !qw_equalfolded(working, it->mHeadword, searchLanguage)) {
        rewritten = britishToAmerican(working);
        if (rewritten) lookUp(working, searchLanguage, translationLanguage, product, it);
    }
    headwordPass(results, pair, working, searchLanguage, brand);

    if (mConjugator->getLanguage() != searchLanguage) return;
    bool const found = conjugatorPass(results, working, searchLanguage, translationLanguage, product, flag);
    // The "z" spelling serves words such as "realise"; "praised" or French "utilise" are forms
    // of verbs spelt with "s" and must be read as typed when the rewritten text led nowhere.
    if (rewritten && !found && results.empty())
        conjugatorPass(results, text, searchLanguage, translationLanguage, product, flag);
}

void QWStemmer::headwordPass(QWStemResultList& results, QWStemResult& pair, qwstring const& workingText,
                             QWLanguage searchLanguage, bool brand)
{
    QWDMIterator& it = pair.mSecond;
    while (!it.isAtEnd() && qw_equalfolded(workingText, it->mHeadword, searchLanguage)) {
        QWTerm const& term = *it;
        bool const verb = term.mPartOfSpeechNumber == 6;
        pair.mFirst.mType = verb ? kQWVerbStemType : 2;
        pair.mFirst.mTense = verb ? kQWCFirstTense : kQWCFirstTense - 1;

        qwstring scratch;
        if (brand && term.getFeature(38, scratch)) return;

        bool const plain = !term.mPartOfSpeech.empty() && !qw_hasspace(term.mText);
        bool add = plain;
        if (!plain) {
            if (!brand)
                add = results.empty();
            else
                add = !qw_hasspace(term.mText) || !term.getFeature(86, scratch) || results.empty();
        }
        if (add) {
            pair.mFirst.mRoot = rootOf(term.mText);
            pair.mFirst.mLabel = term.mPartOfSpeech;
            addStem(results, workingText, pair);
        }
        ++it;
    }
}

void QWStemmer::addStem(QWStemResultList& results, qwstring const& text, QWStemResult const& result)
{
    if (result.mSecond.isAtEnd()) return;
    QWTerm const& entry = *result.mSecond;
    for (QWStemResultList::const_iterator r = results.begin(); !r.isAtEnd(); ++r) {
        if (r->mSecond.isAtEnd()) continue;
        if (r->mSecond->mText == entry.mText && r->mSecond->mPartOfSpeech == entry.mPartOfSpeech) return;
    }

    QWStemResultList::iterator place = results.end();
    qwstring_iterator const at = text.find(entry.mText);
    if (!entry.mText.empty() && !at.isAtEnd() && at.getCharIndex() == 0) {
        // An entry that begins the searched text goes before the entries foreign to it.
        for (QWStemResultList::iterator r = results.begin(); !r.isAtEnd(); ++r) {
            bool const foreign = r->mSecond.isAtEnd() || text.find(r->mSecond->mText).isAtEnd();
            if (foreign) {
                place = r;
                break;
            }
        }
    }
    results.insert(place, result);
}

void QWStemmer::getStemIterators(QWStemResultList const& results, QWList<QWDMIterator>& iterators)
{
    iterators.clear();
    for (QWStemResultList::const_iterator r = results.begin(); !r.isAtEnd(); ++r) {
        QWDMIterator it(r->mSecond);
        it.stepBack();
        unsigned long const position = it.getPosition();
        bool listed = false;
        for (QWList<QWDMIterator>::const_iterator i = iterators.begin(); !i.isAtEnd(); ++i) {
            if (i->getPosition() == position) {
                listed = true;
                break;
            }
        }
        if (!listed) iterators.push_back(it);
    }
}

qwstring QWStemmer::rootOf(qwstring const& text)
{
    qwstring root(text);
    QWUtilities::replaceAll(root, "\\SU", "");
    QWUtilities::replaceAll(root, "\\sU", "");
    return root;
}
