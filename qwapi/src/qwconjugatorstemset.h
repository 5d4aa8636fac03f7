// The stems of one answer of the conjugator, kept free of duplicates: a stem is appended to the
// answer only when no stem in it has the same form, root and label (qwstring equality; the first
// one kept wins, other fields do not count), which is what QWConjugator::addUniqueStem does for a
// single stem.
//
// An answer is usually a handful of stems, but a crafted file can list one form with thousands of
// roots, and comparing each new stem with every stem before it would make such a look-up
// quadratic. Short answers are still searched stem by stem (no allocation); once an answer passes
// kLinearLimit stems the set keeps a hash table of them, and a further stem is compared only with
// the stems that hash alike. Without memory for the table the set goes on stem by stem: slower,
// never wrong.
//
// The table points into the answer's nodes: while a set is in use the answer must stay alive,
// and stems reach it only through the set, nothing is removed from it.
#ifndef QWCONJUGATORSTEMSET_H
#define QWCONJUGATORSTEMSET_H

#include "qwcontainers.h"
#include "qwstem.h"

#include <cstdint>
#include <memory>

class QWConjugatorStemSet {
public:
    // Answers up to this many stems are searched without a table.
    static unsigned long const kLinearLimit = 16;

    // A set over out, which may already hold stems (a look-up appends to what its caller
    // collected). comparisons, when not null, counts the stem comparisons the set makes.
    explicit QWConjugatorStemSet(QWList<QWStem>& out, uint64_t* comparisons = nullptr);
    QWConjugatorStemSet(QWConjugatorStemSet const&) = delete;
    QWConjugatorStemSet& operator=(QWConjugatorStemSet const&) = delete;

    // Appends a copy of stem unless the answer holds one with the same form, root and label;
    // true when it was appended.
    bool add(QWStem const& stem);

    // A hash that texts equal under qwstring's operator== share: equality there means the same
    // characters once the ligatures that collate as two letters are spelt out, so the hash runs
    // over the characters with those ligatures spelt out the same way.
    static uint32_t collationHash(qwstring const& text, uint32_t seed);

private:
    bool same(QWStem const& a, QWStem const& b) const;
    static uint32_t hashOf(QWStem const& stem);
    bool containsByScan(QWStem const& stem) const;
    // The slot of a stem equal to stem, or the empty slot where it would go.
    unsigned long slotOf(QWStem const& stem, uint32_t hash) const;
    // Makes room for at least `count` stems at half load, moving what the table holds; false
    // without memory.
    bool reserve(unsigned long count);

    QWList<QWStem>& mOut;
    uint64_t* mComparisons;   // not owned; may be null
    unsigned long mCount;     // stems in mOut
    bool mIndexed;            // the table holds every stem of mOut
    bool mIndexFailed;        // no memory for the table: scan from now on
    // Open addressing: mSlots empty (null) or a stem of mOut, mHashes its hash; a power of two
    // of them, at most half in use.
    std::unique_ptr<QWStem const*[]> mSlots;
    std::unique_ptr<uint32_t[]> mHashes;
    unsigned long mNSlots;
};

#endif
