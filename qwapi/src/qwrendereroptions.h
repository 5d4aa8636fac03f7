// QWRendererOptions: what the XHTML answers of the data manager write (QWDataManager::
// getDictionaryXHTML, appendTermXHTML, getMatchingHeadwords, QWDMIterator::toXHTML and
// toTolvernXHTML). The client builds one, sets what it wants and hands it to each call; the
// engine only reads it, except the term id, which the writers set before each term.
//
// Defaults (a plain list of one headword's first term, no scripts, no ids):
//   word, edit and delete actions   empty: no word links, no edit or delete buttons
//   term id                         empty
//   maximum results                 50 terms; maximum stemmed look-ups 1
//   link words, show term ids       off
//   no phrase heading               off (the heading is written when its label is set)
//   match mode                      1: the headwords that begin with the query
//   anchor marker                   off
//   whole headword                  off: one term per headword
//   stems first                     off
//   part-of-speech filter           empty: none
//
// Actions are script texts the host writes into onclick attributes; they are written as given
// except that a double quote becomes &quot;, so that the attribute stays well-formed.
#ifndef QWRENDEREROPTIONS_H
#define QWRENDEREROPTIONS_H

#include "qwstring.h"

class QWRendererOptions {
public:
    enum MatchMode : unsigned long {
        kQWRExactMatch = 0,   // the terms whose headword or text equals the query
        kQWRPrefixMatch = 1,  // the run of terms that begin with the query
        kQWRBrowse = 2        // any other value: the limit's number of terms from the first match on
    };

    QWRendererOptions();

    qwstring const& getWordAction() const { return mWordAction; }
    qwstring const& getEditAction() const { return mEditAction; }
    qwstring const& getDeleteAction() const { return mDeleteAction; }
    qwstring const& getTermID() const { return mTermID; }
    unsigned long getMaxResults() const { return mMaxResults; }
    unsigned long getMaxStemmedTerms() const { return mMaxStemmedTerms; }
    bool getLinkWords() const { return mLinkWords; }
    bool getShowTermIDs() const { return mShowTermIDs; }
    bool getNoPhraseHeading() const { return mNoPhraseHeading; }
    unsigned long getMatchMode() const { return mMatchMode; }
    bool getAnchorMarker() const { return mAnchorMarker; }
    bool getWholeHeadword() const { return mWholeHeadword; }
    bool getStemFirst() const { return mStemFirst; }
    qwstring const& getPartOfSpeech() const { return mPartOfSpeech; }

    void setWordAction(qwstring const& action) { mWordAction = action; }
    void setEditAction(qwstring const& action) { mEditAction = action; }
    void setDeleteAction(qwstring const& action) { mDeleteAction = action; }
    void setTermID(qwstring const& termID) { mTermID = termID; }
    void setMaxResults(unsigned long maxResults) { mMaxResults = maxResults; }
    void setMaxStemmedTerms(unsigned long maxStemmedTerms) { mMaxStemmedTerms = maxStemmedTerms; }
    void setLinkWords(bool linkWords) { mLinkWords = linkWords; }
    void setShowTermIDs(bool showTermIDs) { mShowTermIDs = showTermIDs; }
    void setNoPhraseHeading(bool noPhraseHeading) { mNoPhraseHeading = noPhraseHeading; }
    void setMatchMode(unsigned long matchMode) { mMatchMode = matchMode; }
    void setAnchorMarker(bool anchorMarker) { mAnchorMarker = anchorMarker; }
    void setWholeHeadword(bool wholeHeadword) { mWholeHeadword = wholeHeadword; }
    void setStemFirst(bool stemFirst) { mStemFirst = stemFirst; }
    void setPartOfSpeech(qwstring const& partOfSpeech) { mPartOfSpeech = partOfSpeech; }

private:
    qwstring mWordAction;
    qwstring mEditAction;
    qwstring mDeleteAction;
    qwstring mTermID;
    unsigned long mMaxResults;
    unsigned long mMaxStemmedTerms;
    bool mLinkWords;
    bool mShowTermIDs;
    bool mNoPhraseHeading;
    unsigned long mMatchMode;
    bool mAnchorMarker;
    bool mWholeHeadword;
    bool mStemFirst;
    qwstring mPartOfSpeech;
};

#endif
