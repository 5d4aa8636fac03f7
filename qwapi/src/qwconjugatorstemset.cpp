// A duplicate-free answer of stems: a scan while it is short, a hash table once it is long.
#include "qwconjugatorstemset.h"

#include "qwcharacters.h"

#include <new>

namespace {

uint32_t mix(uint32_t h, unsigned long c) { return (h ^ static_cast<uint32_t>(c)) * 16777619u; }

}  // namespace

uint32_t QWConjugatorStemSet::collationHash(qwstring const& text, uint32_t seed)
{
    uint32_t h = seed;
    // Plain ASCII in UTF-8 is its own code points, without ligatures: the bytes hash as the
    // characters would, without decoding them.
    if (text.getEncoding() == kQWSUTF8) {
        unsigned char const* const bytes = reinterpret_cast<unsigned char const*>(text.c_str());
        int const n = text.size();
        int at = 0;
        while (at < n && bytes[at] < 0x80) h = mix(h, bytes[at++]);
        if (at == n) return mix(h, 0xFFFFFFFFul);
        h = seed;
    }
    for (qwstring_iterator i = text.begin(); !i.isAtEnd(); ++i) {
        unsigned long first = 0;
        unsigned long second = 0;
        if (qw_splitligature(*i, first, second)) {
            h = mix(mix(h, first), second);
        } else {
            h = mix(h, *i);
        }
    }
    return mix(h, 0xFFFFFFFFul);  // ends the text: "ab" + "c" and "a" + "bc" hash apart
}

uint32_t QWConjugatorStemSet::hashOf(QWStem const& stem)
{
    return collationHash(stem.mLabel, collationHash(stem.mRoot, collationHash(stem.mForm, 2166136261u)));
}

QWConjugatorStemSet::QWConjugatorStemSet(QWList<QWStem>& out, uint64_t* comparisons)
    : mOut(out), mComparisons(comparisons), mCount(out.size()), mIndexed(false), mIndexFailed(false), mSlots(),
      mHashes(), mNSlots(0)
{
}

bool QWConjugatorStemSet::same(QWStem const& a, QWStem const& b) const
{
    if (mComparisons) ++*mComparisons;
    return a.mForm == b.mForm && a.mRoot == b.mRoot && a.mLabel == b.mLabel;
}

bool QWConjugatorStemSet::containsByScan(QWStem const& stem) const
{
    for (QWList<QWStem>::const_iterator it = mOut.begin(); !it.isAtEnd(); ++it) {
        if (same(*it, stem)) return true;
    }
    return false;
}

unsigned long QWConjugatorStemSet::slotOf(QWStem const& stem, uint32_t hash) const
{
    unsigned long const mask = mNSlots - 1;
    for (unsigned long at = hash & mask;; at = (at + 1) & mask) {
        if (!mSlots[at]) return at;
        if (mHashes[at] == hash && same(*mSlots[at], stem)) return at;
    }
}

bool QWConjugatorStemSet::reserve(unsigned long count)
{
    unsigned long size = 64;
    while (size < 2 * count) size *= 2;
    if (size <= mNSlots) return true;
    std::unique_ptr<QWStem const*[]> slots(new (std::nothrow) QWStem const*[size]());
    std::unique_ptr<uint32_t[]> hashes(new (std::nothrow) uint32_t[size]);
    if (!slots || !hashes) return false;
    slots.swap(mSlots);
    hashes.swap(mHashes);
    unsigned long const oldSize = mNSlots;
    mNSlots = size;
    // The old stems are distinct: each goes to the first empty slot of its probe.
    for (unsigned long i = 0; i < oldSize; ++i) {
        if (!slots[i]) continue;
        unsigned long at = hashes[i] & (size - 1);
        while (mSlots[at]) at = (at + 1) & (size - 1);
        mSlots[at] = slots[i];
        mHashes[at] = hashes[i];
    }
    return true;
}

bool QWConjugatorStemSet::add(QWStem const& stem)
{
    if (!mIndexed && !mIndexFailed && mCount >= kLinearLimit) {
        mIndexed = reserve(mCount + 1);
        // The stems already in the answer are distinct, as the set keeps them.
        for (QWList<QWStem>::const_iterator it = mOut.begin(); mIndexed && !it.isAtEnd(); ++it) {
            uint32_t const hash = hashOf(*it);
            unsigned long const at = slotOf(*it, hash);
            mSlots[at] = &*it;
            mHashes[at] = hash;
        }
        mIndexFailed = !mIndexed;
    }
    uint32_t hash = 0;
    if (mIndexed) {
        if (!reserve(mCount + 1)) {
            mIndexed = false;
            mIndexFailed = true;
        }
    }
    unsigned long at = 0;
    if (mIndexed) {
        hash = hashOf(stem);
        at = slotOf(stem, hash);
        if (mSlots[at]) return false;
    } else if (containsByScan(stem)) {
        return false;
    }

    QWList<QWStem>::const_iterator const last = mOut.back();
    QWStem const* const before = last.isAtEnd() ? nullptr : &*last;
    mOut.push_back(stem);
    QWStem const* const added = &*mOut.back();
    if (added == before) return false;  // no memory for the node: the answer stays as it was
    ++mCount;
    if (mIndexed) {
        mSlots[at] = added;
        mHashes[at] = hash;
    }
    return true;
}
