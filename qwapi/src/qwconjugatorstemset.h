// The stems of one answer of the conjugator, kept free of duplicates: a stem is appended to the
// answer only when no stem in it has the same form, root and label (qwstring equality; the first
// one kept wins, other fields do not count), which is what QWConjugator::addUniqueStem does for a
// single stem.
//
// An answer is usually a handful of stems, but a crafted file can list one form with thousands of
// roots, and comparing each new stem with every stem before it would make such a look-up
// quadratic. Short answers are still searched stem by stem (no allocation); once an answer passes
// kLinearLimit stems the set keeps an index of them, sorted by form, root and label, and each
// further stem costs a logarithmic number of comparisons. Without memory for the index the set
// goes on stem by stem: slower, never wrong.
//
// The index points into the answer's nodes: while a set is in use the answer must stay alive,
// and stems reach it only through the set, nothing is removed from it.
#ifndef QWCONJUGATORSTEMSET_H
#define QWCONJUGATORSTEMSET_H

#include "qwcontainers.h"
#include "qwstem.h"

#include <cstdint>
#include <set>

class QWConjugatorStemSet {
public:
    // Answers up to this many stems are searched without an index.
    static unsigned long const kLinearLimit = 16;

    // A set over out, which may already hold stems (a look-up appends to what its caller
    // collected). comparisons, when not null, counts the stem comparisons the set makes.
    explicit QWConjugatorStemSet(QWList<QWStem>& out, uint64_t* comparisons = nullptr);
    QWConjugatorStemSet(QWConjugatorStemSet const&) = delete;
    QWConjugatorStemSet& operator=(QWConjugatorStemSet const&) = delete;

    // Appends a copy of stem unless the answer holds one with the same form, root and label;
    // true when it was appended.
    bool add(QWStem const& stem);

private:
    // Form, then root, then label, each in the collation of qwstring's operators: two stems are
    // equivalent exactly when the three texts are equal.
    struct Less {
        uint64_t* comparisons;
        bool operator()(QWStem const* a, QWStem const* b) const;
    };

    bool containsByScan(QWStem const& stem) const;
    // Indexes every stem of the answer; false (and no index) without memory for it.
    bool buildIndex();

    QWList<QWStem>& mOut;
    uint64_t* mComparisons;    // not owned; may be null
    unsigned long mCount;      // stems in mOut
    bool mIndexed;             // mIndex holds every stem of mOut
    bool mIndexFailed;         // no memory for the index: scan from now on
    std::set<QWStem const*, Less> mIndex;
};

#endif
