// QWDIterator: a position in one dictionary module, within the headword range of one language:
// which headword record and which of its term records. Every move decodes what orders the
// current term (key(): headword, text, part of speech); its features and definitions are decoded
// when the term is first read whole (operator*), so that walking past terms costs no more than
// comparing them.
//
// An iterator is a value: copies share nothing but the module pointer. It does not own its
// module; the module set must outlive every iterator on it. Each move first opens the module for
// reading (the file may have been closed underneath) and does nothing when that fails.
//
// At the end, mPosition is mMaxPosition and both term offsets are the term segment's size; the
// current term is then cleared. Every walk over the segments stops at their end, so a corrupt
// module cannot make a move run away. Moves land only on headword records that read whole (see
// QWD::wholeRecordFrom): a block of the headword segment that failed to load is passed in one step,
// forwards and backwards, and gives no entries.
#ifndef QWDITERATOR_H
#define QWDITERATOR_H

#include "qwlanguage.h"
#include "qwterm.h"

class QWD;

class QWDIterator {
public:
    QWDIterator();  // no module, positions 0, term cleared
    QWDIterator(QWDIterator const& other);
    QWDIterator& operator=(QWDIterator const& other);
    ~QWDIterator();

    // The current term; at the end a report and the cleared term.
    QWTerm const& operator*() const;
    QWTerm const* operator->() const { return &**this; }
    // Appends the current term's features and definitions to term's, decoding them straight
    // into it when they are still pending (this iterator's own term then stays pending): the
    // merged iterator's term needs no second copy of them. Nothing at the end.
    void readBodyInto(QWTerm& term) const;
    // The current term's languages, product, headword, part of speech and text, which is all
    // that orders, compares and merges terms; its features and definitions may still be empty.
    QWTerm const& key() const { return mTerm; }

    bool isAtEnd() const { return mPosition >= mMaxPosition; }
    bool isAtHeadwordStart() const { return mTermOffset == mMinTermOffset; }
    bool isAtBeginning();
    bool isLastTermOfHeadword();

    // The next term (over headwords); nothing at the end.
    QWDIterator& operator++();
    // Moves as operator++ does but decodes nothing: key() and operator* are not the new term's
    // until readCurrentTerm. For walks that test the stored bytes of many terms
    // (QWD::storedTermText at getTermOffset) and read the few they settle on. Returns whether
    // the move stayed in the same headword record (false at the end).
    bool skipTerm();
    // As skipTerm, for the current term whose record the caller found to end at end, with byte
    // (QWD::findTermEnd's answer, or QWD::termTextInPlace's with byte 3).
    bool skipTermEndingAt(unsigned long end, unsigned char byte);
    // The previous term (over headwords); nothing at the beginning. From the end: the last term
    // of the last headword.
    QWDIterator& operator--();
    // The first term of the next headword record.
    void nextHeadword();
    void moveToEnd();
    // Restricts the iterator to [min, max) of the language's range and moves it to the record
    // that contains position. An invalid range is reported and leaves the iterator unchanged.
    void setRange(unsigned long min, unsigned long max, unsigned long position, QWLanguage language);
    // Moves to the record at numerator / denominator of the range.
    void setPosition(unsigned long numerator, unsigned long denominator);
    // Repositions on a term through QWD::find.
    void find(QWTerm const& key);
    // Moves to the term at termOffset of the record at position (both as getPosition and
    // getTermOffset gave them on this iterator's range) and decodes its key.
    void moveToTerm(unsigned long position, unsigned long termOffset);
    // Decodes the key of the term at the current offsets (the rest on demand), or clears it at
    // the end. headwordKnown: the current term is of the same headword record as before.
    void readCurrentTerm(bool headwordKnown = false);

    // No module, positions 0, term cleared.
    void clear();

    QWD* getQWD() const { return mQWD; }
    unsigned long getPosition() const { return mPosition; }
    unsigned long getMinPosition() const { return mMinPosition; }
    unsigned long getMaxPosition() const { return mMaxPosition; }
    unsigned long getTermOffset() const { return mTermOffset; }
    unsigned long getMinTermOffset() const { return mMinTermOffset; }

private:
    friend class QWD;

    // Makes the whole record that contains p (or the first whole one after it, within the range)
    // current, at its first term; the end when there is none.
    void moveToRecord(unsigned long p);
    // The same for p that is a whole record's start already, or the range's end.
    void moveToWholeRecord(unsigned long p);
    // Opens the module for reading; false when there is none or it does not open.
    bool ready();

    QWD* mQWD;  // not owned; null for an iterator of no module
    // The current term. Its key is always decoded; while mBodyPending its features and
    // definitions are not yet, and operator* decodes them from mBodyOffset.
    mutable QWTerm mTerm;
    mutable bool mBodyPending;
    unsigned long mBodyOffset;
    unsigned long mPosition;     // the current headword record in the headword segment
    unsigned long mMinPosition;  // the language's range (or the range set by setRange)
    unsigned long mMaxPosition;
    unsigned long mTermOffset;     // the current term record in the term segment
    unsigned long mMinTermOffset;  // the current headword's first term record
};

#endif
