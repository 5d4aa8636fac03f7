// The stemmer's conjugator pass: the entries whose headword is the dictionary form of which the
// typed text is an inflected form (qwstemmer.h).
#include "qwstemmer.h"

#include "qwconjugator.h"
#include "qwutilities.h"

bool QWStemmer::conjugatorPass(QWStemResultList& results, qwstring const& workingText, QWLanguage searchLanguage,
                               QWLanguage translationLanguage, unsigned long product, int flag)
{
    QWList<QWStem> candidates;
    mConjugator->getStemsForForm(workingText, candidates);
    mConjugator->getInfinitivesForForm(workingText, candidates, flag);

    unsigned long const before = results.size();
    QWStemResult pair;
    for (QWList<QWStem>::const_iterator c = candidates.begin(); !c.isAtEnd(); ++c) {
        pair.mFirst = *c;
        qwstring dictionaryForm(c->mRoot);
        dictionaryForm.toupper();
        dictionaryForm.tobase();
        QWDMIterator& it = pair.mSecond;
        lookUp(dictionaryForm, searchLanguage, translationLanguage, product, it);
        while (!it.isAtEnd() && pair.mFirst.mRoot.compare(it->mHeadword, true, true, searchLanguage) == 0) {
            QWTerm const& term = *it;
            if (!term.mPartOfSpeech.empty() && term.mPartOfSpeechNumber == pair.mFirst.mPartOfSpeech &&
                !qw_hasspace(term.mText)) {
                pair.mFirst.mForm = workingText;
                pair.mFirst.mRoot = rootOf(term.mText);
                pair.mFirst.mLabel = term.mPartOfSpeech;
                addStem(results, workingText, pair);
            }
            ++it;
        }
    }
    return results.size() > before;
}
