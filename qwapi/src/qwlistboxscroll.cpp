// QWListBox: the scroll bar and scrolling the screen buffer.
//
// A browsing list is a window over the word list exactly as long as the screen needs: scrolling
// down appends the following terms and drops whole groups of terms above, scrolling up inserts
// earlier terms back to a group head (a term whose text starts a main or entry line) and drops
// the terms below. Other lists scroll over the buffer they hold.
//
// A line height below 1 means nothing was laid out; every scroll is refused then, so that no
// loop waits for a position to grow and nothing divides by it.
#include "qwlistbox.h"

#include "qwassert.h"

#include <vector>

namespace {

// The scroll bar of the platform takes at most this many steps.
long const kMaxScrollSteps = 16000;

bool startsGroup(qwstring const& text)
{
    if (text.length() < 3) return false;
    return text[0] == '\\' && text[1] == 'T' && (text[2] == 'M' || text[2] == 'E');
}

}  // namespace

void QWListBox::resetScrollBar()
{
    if (mQWDataManager == nullptr || mSearchResults.empty()) return;
    long value = 0;
    long min = 0;
    long max = 0;
    QWListIterator<QWDMIterator> const first = getFirstVisibleResult();
    if (!first.isAtEnd() && !mFirstVisibleChar.isAtEnd()) {
        if (browsingSearch()) {
            value = static_cast<long>(first->getPosition());
            min = static_cast<long>(first->getMinPosition());
            max = static_cast<long>(first->getMaxPosition());
        } else if (mLineHeight >= 1) {
            max = mScreenBuffer.back()->mRect.top / mLineHeight;
            value = mFirstVisibleChar->mRect.top / mLineHeight;
        }
    }
    long const range = max - min;
    long const scale = range / kMaxScrollSteps + 1;
    mScrollValue = (value - min) / scale;
    mScrollMin = 0;
    mScrollMax = range / scale;
    mScrollPage = mLineHeight < 1 ? 8 : mRect.height / mLineHeight;
    if (mScrollPage < 1) mScrollPage = 1;
    if (mScrollMax <= 0) {
        mScrollValue = 0;
        mScrollMax = 0;
        mScrollPage = 1;
        setScrollBar(0, 0, 0, 1);
    } else {
        setScrollBar(mScrollValue, 0, mScrollMax, mScrollPage);
    }
}

bool QWListBox::scrollScreenBuffer(long dy)
{
    if (mSearchResults.empty() || mScreenBuffer.empty() || mFirstVisibleChar.isAtEnd() || mLineHeight < 1)
        return false;
    QWLCellIterator const before = mFirstVisibleChar;
    long const currentTop = mFirstVisibleChar->mRect.top;
    long target = currentTop + dy;
    long const lastTop = mScreenBuffer.back()->mRect.top;
    if (target > lastTop) target = lastTop;
    if (target == currentTop) return false;

    if (dy > 0) {
        QWLCellIterator it = mFirstVisibleChar;
        while (!it.isAtEnd() && it->mRect.top < target) ++it;
        if (!it.isAtEnd()) mFirstVisibleChar = it;
        if (browsingSearch()) {
            long x = mScreenBuffer.back()->mRect.left;
            long y = mScreenBuffer.back()->mRect.top;
            while (mScreenBuffer.back()->mRect.top - mFirstVisibleChar->mRect.top + mLineHeight <= mRect.height &&
                   extendBrowsingBelow(x, y)) {
            }
            pruneScreenBuffer(false);
        }
    } else {
        for (;;) {
            QWLCellIterator it = mFirstVisibleChar;
            while (!it.isAtBeginning()) {
                QWLCellIterator previous = it;
                --previous;
                if (previous->mRect.top < target) break;
                it = previous;
            }
            mFirstVisibleChar = it;
            bool const missing = mFirstVisibleChar.isAtBeginning() && target < mFirstVisibleChar->mRect.top;
            if (!browsingSearch() || !missing) break;
            long shift = 0;
            // The word list's beginning: stop there.
            if (!extendBrowsingAbove(mFirstVisibleChar->mRect.top - target, shift)) break;
            target += shift;
        }
        if (browsingSearch()) {
            // The line of the first visible cell decides what stays below.
            QWLCellIterator lineFirst;
            lineOf(mFirstVisibleChar, lineFirst);
            mFirstVisibleChar = lineFirst;
            setLastVisibleChar();
            pruneScreenBuffer(true);
        }
    }
    QWLCellIterator lineFirst;
    lineOf(mFirstVisibleChar, lineFirst);
    mFirstVisibleChar = lineFirst;
    setLastVisibleChar();
    return mFirstVisibleChar != before;
}

void QWListBox::lineOf(QWLCellIterator it, QWLCellIterator& lineFirst) const
{
    lineFirst = it;
    if (it.isAtEnd()) return;
    long const top = it->mRect.top;
    while (!lineFirst.isAtBeginning()) {
        QWLCellIterator previous = lineFirst;
        --previous;
        if (previous->mRect.top != top) break;
        lineFirst = previous;
    }
}

bool QWListBox::extendBrowsingBelow(long& x, long& y)
{
    if (mSearchResults.empty()) return false;
    QWDMIterator next = *mSearchResults.back();
    if (next.isAtEnd()) return false;
    ++next;
    if (next.isAtEnd()) return false;
    qwstring text;
    fetchText(next, text);
    mSearchResults.push_back(next);
    mSearchResultStrings.push_back(text);
    QWLCellIterator insertion = mScreenBuffer.end();
    addTermToScreenBuffer(next, text, insertion, x, y);
    return true;
}

bool QWListBox::extendBrowsingAbove(long needed, long& shift)
{
    shift = 0;
    if (mSearchResults.empty()) return false;
    QWDMIterator it = *mSearchResults.begin();
    // Earlier terms, latest first, back to group heads until they make at least the lines needed
    // (every group starts a line of its own); a run of terms without any head stops after a
    // screenful, so that texts without line commands never pull in the whole word list.
    std::vector<QWDMIterator> terms;
    std::vector<qwstring> texts;
    long heads = 0;
    long sinceHead = 0;
    while (!it.isAtBeginning() && !it.isAtEnd()) {
        --it;
        qwstring text;
        fetchText(it, text);
        terms.push_back(it);
        texts.push_back(text);
        if (startsGroup(text)) {
            sinceHead = 0;
            if (++heads * mLineHeight >= needed) break;
        } else if (++sinceHead * mLineHeight > mRect.height) {
            break;
        }
    }
    if (terms.empty()) return false;
    QWLCellIterator insertion = mScreenBuffer.begin();
    long x = 0;
    long y = 0;
    // Laid out earliest first; the results take the same order at the front.
    for (size_t i = terms.size(); i-- > 0;) addTermToScreenBuffer(terms[i], texts[i], insertion, x, y);
    for (size_t i = 0; i < terms.size(); ++i) {
        mSearchResults.push_front(terms[i]);
        mSearchResultStrings.push_front(texts[i]);
    }
    shift = y + mLineHeight;
    for (QWLCellIterator cell = insertion; !cell.isAtEnd(); ++cell) cell->mRect.top += shift;
    return true;
}

void QWListBox::pruneScreenBuffer(bool below)
{
    if (!QW_CHECK(mSearchResults.size() == mSearchResultStrings.size())) return;
    if (mScreenBuffer.empty() || mFirstVisibleChar.isAtEnd()) return;

    // Term k runs from its first cell to its terminator; find the terms of the visible ends.
    // Below, a term stays while any of its lines is drawn: the line the list's bottom cuts
    // through shows too.
    long const firstTop = mFirstVisibleChar->mRect.top;
    long firstVisibleTerm = -1;
    long lastVisibleTerm = -1;
    long term = 0;
    bool reachedFirst = false;
    for (QWLCellIterator it = mScreenBuffer.begin(); !it.isAtEnd(); ++it) {
        if (it == mFirstVisibleChar) {
            firstVisibleTerm = term;
            reachedFirst = true;
        }
        if (reachedFirst && !it->isTerminator() && it->mRect.top - firstTop <= mRect.height) lastVisibleTerm = term;
        if (it->isTerminator()) ++term;
    }
    long const nTerms = term;
    if (firstVisibleTerm < 0) return;
    if (lastVisibleTerm < firstVisibleTerm) lastVisibleTerm = firstVisibleTerm;

    long removeFrom;
    long removeTo;  // exclusive
    if (below) {
        removeFrom = lastVisibleTerm + 1;
        removeTo = nTerms;
    } else {
        long head = firstVisibleTerm;
        QWListIterator<qwstring> s = mSearchResultStrings.begin();
        for (long i = 0; i < head && !s.isAtEnd(); ++i) ++s;
        while (head > 0 && !(!s.isAtEnd() && startsGroup(*s))) {
            --head;
            --s;
        }
        removeFrom = 0;
        removeTo = head;
    }
    if (removeFrom < removeTo) {
        endPress();
        QWLCellIterator cellFrom = mScreenBuffer.end();
        QWLCellIterator cellTo = mScreenBuffer.end();
        term = 0;
        bool atTermStart = true;
        for (QWLCellIterator it = mScreenBuffer.begin(); !it.isAtEnd(); ++it) {
            if (atTermStart && term == removeFrom) cellFrom = it;
            if (atTermStart && term == removeTo) cellTo = it;
            atTermStart = it->isTerminator();
            if (atTermStart) ++term;
        }
        mScreenBuffer.erase(cellFrom, cellTo);
        QWListIterator<QWDMIterator> resultFrom = mSearchResults.begin();
        QWListIterator<qwstring> stringFrom = mSearchResultStrings.begin();
        for (long i = 0; i < removeFrom && !resultFrom.isAtEnd(); ++i, ++resultFrom, ++stringFrom) {
        }
        QWListIterator<QWDMIterator> resultTo = resultFrom;
        QWListIterator<qwstring> stringTo = stringFrom;
        for (long i = removeFrom; i < removeTo && !resultTo.isAtEnd(); ++i, ++resultTo, ++stringTo) {
        }
        mSearchResults.erase(resultFrom, resultTo);
        mSearchResultStrings.erase(stringFrom, stringTo);
    }
    if (mScreenBuffer.empty()) return;
    long const base = mScreenBuffer.begin()->mRect.top;
    if (base != 0)
        for (QWLCellIterator it = mScreenBuffer.begin(); !it.isAtEnd(); ++it) it->mRect.top -= base;
}
