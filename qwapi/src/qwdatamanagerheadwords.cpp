// Headword matches: a short list of the headwords that match a typed text, first those reached
// through the stemmer, then the run of the word list from the text's place on (qwdatamanager.h,
// qwheadwordmatch.h).
#include "qwdatamanager.h"

#include "qwstemmer.h"

namespace {

// The key set's chains: one per result, within bounds, so that a limit of 0 still gives a
// usable table and an unbounded limit no huge one.
unsigned long keyTableSize(unsigned long limit)
{
    if (limit < 1) return 1;
    if (limit > 1024) return 1024;
    return limit;
}

// Appends a match unless one of the same headword and part of speech is listed.
void addMatch(QWList<QWHeadwordMatch>& out, QWHashTable<qwstring, bool>& keys, qwstring const& headword,
              qwstring const& partOfSpeech, bool fromStems)
{
    // A tab cannot occur in either text, so that "ab"+"c" and "a"+"bc" stay apart.
    qwstring const key = headword + "\t" + partOfSpeech;
    if (keys.find(key)) return;
    keys.add(key, true);
    out.push_back(QWHeadwordMatch(headword, partOfSpeech, fromStems));
}

}  // namespace

void QWDataManager::getMatchingHeadwords(qwstring const& text, QWLanguage searchLanguage,
                                         QWLanguage translationLanguage, unsigned long product,
                                         QWRendererOptions& options, QWList<QWHeadwordMatch>& out)
{
    out.clear();
    unsigned long const limit = options.getMaxResults();
    unsigned long const mode = options.getMatchMode();
    bool const brand = QWTerm::isBrandProduct(product);
    QWHashTable<qwstring, bool> keys(keyTableSize(limit));

    if (mStemmer) {
        QWList<QWDMIterator> iterators;
        stemIterators(text, searchLanguage, translationLanguage, product, iterators);
        for (QWList<QWDMIterator>::const_iterator it = iterators.begin(); !it.isAtEnd(); ++it) {
            if (it->isAtEnd()) continue;
            addMatch(out, keys, (*it)->mHeadword, brand ? qwstring() : (*it)->mPartOfSpeech, true);
        }
    }

    QWDMIterator it;
    find(text, searchLanguage, translationLanguage, product, it);
    if (!mQWDManager) return;
    bool noted = false;
    if (!it.isAtEnd()) {
        noted = qw_beginsfolded(it->mText, text, searchLanguage);
        it.stepBack();
    }
    unsigned long count = 0;
    while (!it.isAtEnd() && count < limit) {
        QWTerm const& term = *it;
        if (noted) {
            noted = false;
        } else if (mode == QWRendererOptions::kQWRPrefixMatch || count == 0) {
            if (!qw_beginsfolded(term.mHeadword, text, searchLanguage) && !qw_beginsfolded(term.mText, text, searchLanguage))
                break;
        }
        if (mode == QWRendererOptions::kQWRExactMatch) {
            if (!qw_equalfolded(term.mHeadword, text, searchLanguage) && !qw_equalfolded(term.mText, text, searchLanguage))
                break;
        }
        addMatch(out, keys, term.mHeadword, brand ? qwstring() : term.mPartOfSpeech, false);
        ++count;
        ++it;
    }
}
