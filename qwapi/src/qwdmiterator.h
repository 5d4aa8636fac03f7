// QWDMIterator: a position in the merged word list of one language pair and product, across every
// module of the set that takes part (the dictionaries, the user's additions beside them).
//
// It holds one per-module iterator per module and presents as its own QWTerm the smallest of
// their current terms merged with every equal term of the others, so that an entry present in
// several modules reads as one. The per-module iterators hold plain pointers to their modules:
// a merged iterator must not outlive the module set's modules.
//
// Invariant after every public operation: the first per-module iterator (the leader) is at its
// end only when all are, its term sorts at or before the term of every other iterator not at its
// end, and the merged term is the leader's term merged with every other term that can be merged
// with it. Ties keep list order, so the module earlier in the set leads.
//
// Every move leaves the merged term whole. A walk that compares terms by their key alone
// (headword, text, part of speech) steps with nextKey instead, which leaves the features and
// definitions to be decoded and merged when the term is read through operator* or operator->
// (or completeTerm): most terms such a walk passes are never read whole.
//
// Order: QWTerm operator<, except that products 0 and 2, which serve one pair together, count as
// one product until every other step of the order has compared equal. Stored order sorts by
// product first, which would read a product-0 and a product-2 module as all of one and then all
// of the other; the merge must interleave them.
#ifndef QWDMITERATOR_H
#define QWDMITERATOR_H

#include "qwcontainers.h"
#include "qwditerator.h"
#include "qwdmregexoptions.h"
#include "qwlanguage.h"
#include "qwterm.h"

#include <memory>

class QWD;
class QWRegex;
class QWTokenizer;
class QWStringPool;
class QWRendererOptions;
struct QWRenderView;

class QWDMIterator : public QWTerm {
public:
    QWDMIterator();
    QWDMIterator(QWDMIterator const& other);
    QWDMIterator& operator=(QWDMIterator const& other);
    ~QWDMIterator();

    // Empties the list, clears the term and the regular-expression state.
    void clear();

    // Reading. operator* at the end reports "!isAtEnd()" and returns the (cleared) term.
    QWTerm const& operator*() const;
    QWTerm const* operator->() const { return &**this; }
    bool isAtEnd() const;
    bool isAtBeginning() const;
    bool isAtFirstTermOfHeadword() const;
    bool isAtLastTermOfHeadword() const;
    QWLanguage getSearchLanguage() const;
    QWLanguage getTranslationLanguage() const;
    QWD* getQWD();
    QWD const* getQWD() const;
    unsigned long getProduct() const;
    // Sums over the per-module iterators (0 for an empty list); the result list's scroll bar.
    unsigned long getPosition() const;
    unsigned long getMinPosition() const;
    unsigned long getMaxPosition() const;
    unsigned long getTermOffset() const;
    // Definition 0 and 1 both name the first definition; true when it was added by the user
    // (definition rank 100).
    bool isDefinitionModifiable(long index) const;
    unsigned long hash(unsigned long modulus) const;
    bool operator==(QWDMIterator const& other) const;
    bool operator!=(QWDMIterator const& other) const { return !(*this == other); }
    // The per-module iterators, leader first.
    QWList<QWDIterator> const& getIterators() const { return mIterators; }
    // What the term renderers read of this iterator (qwrenderview.h).
    void fillRenderView(QWRenderView& view) const;

    // Moving.
    QWDMIterator& operator++();
    // As ++, but only the merged term's key (languages, product, headword, text, part of speech)
    // is set: its features and definitions stay empty until operator*, operator-> or
    // completeTerm builds them.
    void nextKey();
    // Builds the merged term's features and definitions after nextKey (nothing otherwise). It
    // fills fields of this object's QWTerm part from const readers, as a cache does.
    void completeTerm() const;
    QWDMIterator operator++(int);
    QWDMIterator& operator--();
    QWDMIterator operator--(int);
    void stepForward();  // to the next headword
    void stepBack();     // to the first term of the current headword
    // Jumps to numerator / denominator of the longest module's range; nothing for denominator 0.
    void move(unsigned long numerator, unsigned long denominator);
    // Deletes a user-added definition of the current term from the additions module; the
    // iterator does not move (the caller looks the term up again).
    bool deleteDefinition(long index);
    // Appends a copy of a per-module iterator unless it has no module (used while setting up);
    // the caller then restores the order with setUpDone.
    void addIterator(QWDIterator const& it);
    // Appends a per-module iterator of no module for the set-up to place where it stands,
    // without a copy (null when it cannot be had); one left without a module is taken back with
    // removeLastIterator.
    QWDIterator* appendIterator();
    void removeLastIterator() { mIterators.pop(); }
    // Restores the invariant after the set-up placed the per-module iterators; with whole false
    // only the merged term's key is set, as after nextKey.
    void setUpDone(bool whole = true) { adjust(whole); }

    // Regular-expression search over the current positions (qwdmiteratorregex.cpp). Set up on an
    // iterator the module set has just placed on the first term of every module: translates the
    // wildcards "*", "+", "?" (unless the options ask for POSIX), wraps the pattern for whole
    // words, compiles it, and narrows every module to the headwords of a literal prefix that
    // every match begins with. False, with nothing compiled, for a pattern that does not compile;
    // an empty pattern also clears the iterator. The tokenizer is not owned.
    bool initRegexSearch(qwstring const& pattern, QWLanguage search, QWDMRegexOptions const& options,
                         QWTokenizer* tokenizer);
    // Whether the current term matches: its text (the headword for the brand content), and when
    // the options ask, its labels and translations; records the match. False at the end and
    // without a compiled expression.
    bool isRegexMatch();
    bool usingRegex() const { return mUsingRegex; }
    bool matchedHeadword() const { return mMatchedHeadword; }
    bool hasPrefix() const { return mHasPrefix; }
    // Character offsets of the last match in the tested text (end excluded).
    int getMatchStart() const { return mMatchStart; }
    int getMatchEnd() const { return mMatchEnd; }
    int getRegexFlags() const { return mRegexFlags; }
    qwstring const& getPattern() const { return mPattern; }

    // The relative path of the current term's recording (qwdmiteratortts.cpp).
    qwstring getTTSPath() const;

    // XHTML of the current term (defined with the XHTML renderers).
    qwstring toXHTML(QWStringPool const& pool, QWRendererOptions const& options) const;
    qwstring toTolvernXHTML(QWStringPool const& pool, QWRendererOptions const& options) const;

    // Feature markup for XHTML: the operations of QWXHTMLFeatures (qwxhtmlfeatures.h).
    static void startV7Feature(qwstring& out, unsigned long feature);
    static void endV7Feature(qwstring& out, unsigned long feature);
    static void startTolvernV7Feature(qwstring& out, unsigned long feature);
    static void endTolvernV7Feature(qwstring& out, unsigned long feature);
    static bool isTolvernGenericFeature(unsigned long feature);
    static void formatV7FeatureText(qwstring& text, unsigned long feature);
    static void formatV7FeatureText(qwstring& text, unsigned long feature, bool mark, qwstring const& open,
                                    qwstring const& close);
    static void formatV7FeatureTextAfterWordMarkAdditions(qwstring& text, unsigned long feature);
    static void finishTolvernFormatting(qwstring& text, int mode);
    static qwstring fixTolvernInflection(qwstring const& text, bool inlineForm);

    // The merged order: operator< with products 0 and 2 as one until the last step.
    static bool mergedLess(QWTerm const& a, QWTerm const& b);

private:
    // Moves the smallest per-module iterator to the front, then synchronize.
    void adjust(bool whole = true);
    // Sets the merged term's key from the leader and, when whole, merges the features and
    // definitions of the leader and every mergeable term of the others (else completeTerm does).
    void synchronize(bool whole = true);
    // ++ with the merged term whole or its key only.
    void advance(bool whole);
    bool checkIntegrity() const;
    void clearRegexState();
    void copyRegexState(QWDMIterator const& other);
    // Makes the node at it the leader.
    void moveToFront(QWListIterator<QWDIterator> it);
    // Regular-expression search (qwdmiteratorregex.cpp): restricts every module to the headwords
    // from the prefix up to the first key after it; runs the expression on a text folded as the
    // options say, recording the match; whether a match in the term's text falls in the word
    // the term is filed under.
    void narrowToPrefix(qwstring const& prefix, QWLanguage search);
    bool regexMatches(qwstring const& text);
    bool matchStandsUnderHeadword(qwstring const& subject) const;

    // The per-module iterators read through their modules' block caches even when only asked,
    // so the read-only operations of the merged iterator need them writable.
    mutable QWList<QWDIterator> mIterators;
    // After nextKey: the merged term's features and definitions are still to be built by
    // completeTerm.
    mutable bool mMergePending;

    // Regular-expression state.
    bool mUsingRegex;
    bool mMatchedHeadword;
    QWDMRegexOptions mRegexOptions;
    int mRegexFlags;  // 1 extended, 3 extended and case ignored; 0 when no search was set up
    int mMatchStart;
    int mMatchEnd;
    bool mHasPrefix;
    qwstring mPattern;
    QWTokenizer* mTokenizer;  // not owned
    // The compiled mPattern; set exactly while mUsingRegex. Immutable once compiled, so copies
    // of the iterator share it instead of compiling the pattern again.
    std::shared_ptr<QWRegex const> mRegex;
};

#endif
