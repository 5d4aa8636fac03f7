// QWHeadwordMatch: one answer of QWDataManager::getMatchingHeadwords, a headword that matches a
// typed text, for a caller that wants a short list of candidates (an autocomplete list) rather
// than rendered entries.
#ifndef QWHEADWORDMATCH_H
#define QWHEADWORDMATCH_H

#include "qwstring.h"

class QWHeadwordMatch {
public:
    QWHeadwordMatch();  // empty texts, not from stems
    QWHeadwordMatch(qwstring const& headword, qwstring const& partOfSpeech, bool fromStems);
    virtual ~QWHeadwordMatch();

    // Empty texts, not from stems.
    virtual void clear();
    // Copies the three fields.
    virtual void assign(QWHeadwordMatch const& other);

    // All three fields equal (code points, not collation).
    bool operator==(QWHeadwordMatch const& other) const;
    bool operator!=(QWHeadwordMatch const& other) const { return !(*this == other); }

    qwstring mHeadword;      // the matching term's headword
    bool mFromStems;         // reached through the stemmer, not the word list
    qwstring mPartOfSpeech;  // the term's part of speech; empty for the brand products
};

#endif
