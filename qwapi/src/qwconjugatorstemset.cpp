// A duplicate-free answer of stems: a scan while it is short, a sorted index once it is long.
#include "qwconjugatorstemset.h"

#include <new>

bool QWConjugatorStemSet::Less::operator()(QWStem const* a, QWStem const* b) const
{
    if (comparisons) ++*comparisons;
    int r = a->mForm.compare(b->mForm, kQWNoLanguage);
    if (r == 0) r = a->mRoot.compare(b->mRoot, kQWNoLanguage);
    if (r == 0) r = a->mLabel.compare(b->mLabel, kQWNoLanguage);
    return r < 0;
}

QWConjugatorStemSet::QWConjugatorStemSet(QWList<QWStem>& out, uint64_t* comparisons)
    : mOut(out), mComparisons(comparisons), mCount(out.size()), mIndexed(false), mIndexFailed(false),
      mIndex(Less{comparisons})
{
}

bool QWConjugatorStemSet::containsByScan(QWStem const& stem) const
{
    for (QWList<QWStem>::const_iterator it = mOut.begin(); !it.isAtEnd(); ++it) {
        if (mComparisons) ++*mComparisons;
        if (it->mForm == stem.mForm && it->mRoot == stem.mRoot && it->mLabel == stem.mLabel) return true;
    }
    return false;
}

bool QWConjugatorStemSet::buildIndex()
{
    try {
        for (QWList<QWStem>::const_iterator it = mOut.begin(); !it.isAtEnd(); ++it) mIndex.insert(&*it);
    } catch (std::bad_alloc const&) {
        mIndex.clear();
        return false;
    }
    return true;
}

bool QWConjugatorStemSet::add(QWStem const& stem)
{
    if (!mIndexed && !mIndexFailed && mCount >= kLinearLimit) {
        mIndexed = buildIndex();
        mIndexFailed = !mIndexed;
    }
    std::set<QWStem const*, Less>::iterator at;
    if (mIndexed) {
        at = mIndex.lower_bound(&stem);
        if (at != mIndex.end() && !mIndex.key_comp()(&stem, *at)) return false;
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
        try {
            mIndex.insert(at, added);
        } catch (std::bad_alloc const&) {
            mIndex.clear();
            mIndexed = false;
            mIndexFailed = true;
        }
    }
    return true;
}
