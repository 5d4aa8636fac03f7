// QWStemmer: the stemmed search. Given a word form as typed, it finds the dictionary entries the
// form can belong to: directly (an entry whose headword is the form, or its spelling with "z"
// for the British "ise", "ised", "ises", "ising") and through the conjugator (an entry whose
// headword is the infinitive or dictionary form of which the text is an inflected form).
//
// Each result pairs a QWStem (which form led to which headword) with a merged iterator standing
// on the entry. Results keep the order in which they were found, except that entries whose text
// begins the typed text go before those whose text does not occur in it; an entry (text and part
// of speech) is listed once however often it is reached.
//
// The stemmer borrows the data manager's module set, conjugator and tokenizer and holds no
// state between searches.
#ifndef QWSTEMMER_H
#define QWSTEMMER_H

#include "qwcontainers.h"
#include "qwdmiterator.h"
#include "qwlanguage.h"
#include "qwstem.h"
#include "qwstring.h"

class QWConjugator;
class QWDManager;
class QWTokenizer;

typedef QWPair<QWStem, QWDMIterator> QWStemResult;
typedef QWList<QWStemResult> QWStemResultList;

class QWStemmer {
public:
    // A new stemmer with no collaborators, or null when memory runs out.
    static QWStemmer* create();

    QWStemmer();
    QWStemmer(QWStemmer const&) = delete;
    QWStemmer& operator=(QWStemmer const&) = delete;

    void setQWDManager(QWDManager* manager) { mQWDManager = manager; }
    void setConjugator(QWConjugator* conjugator) { mConjugator = conjugator; }
    void setTokenizer(QWTokenizer* tokenizer) { mTokenizer = tokenizer; }

    // Empties results, then fills them for text in the pair and product. flag goes to the
    // conjugator's infinitive search: 0 the first match only, 1 one match per candidate verb,
    // any other value all matches. No results without collaborators (reported) or modules.
    // The conjugator pass runs only when the conjugator is bound to the search language.
    void getStems(QWStemResultList& results, qwstring const& text, QWLanguage searchLanguage,
                  QWLanguage translationLanguage, unsigned long product, int flag);

    // Adds result unless an entry of equal text and part of speech is listed; an entry whose
    // text begins text goes before the first result whose entry text does not occur in text.
    static void addStem(QWStemResultList& results, qwstring const& text, QWStemResult const& result);

    // The distinct headword positions of the results: each result's iterator stepped back to
    // the first term of its headword, once per position, in result order.
    static void getStemIterators(QWStemResultList const& results, QWList<QWDMIterator>& iterators);

private:
    // The entry's text as a root: without the Unicode-font style codes.
    static qwstring rootOf(qwstring const& text);
    // The headword pass over the entries at it for the working text.
    void headwordPass(QWStemResultList& results, QWStemResult& pair, qwstring const& workingText,
                      QWLanguage searchLanguage, bool brand);
    // The conjugator pass for one working text; true when it added a result.
    bool conjugatorPass(QWStemResultList& results, qwstring const& workingText, QWLanguage searchLanguage,
                        QWLanguage translationLanguage, unsigned long product, int flag);
    void lookUp(qwstring const& text, QWLanguage searchLanguage, QWLanguage translationLanguage,
                unsigned long product, QWDMIterator& it);

    QWDManager* mQWDManager;    // not owned
    QWConjugator* mConjugator;  // not owned
    QWTokenizer* mTokenizer;    // not owned; the module set's look-up reads it
};

#endif
