// QWListBox: hit test, pointer presses and drags, and the selection.
//
// The hit test walks the buffer beside the results. Which term a cell belongs to follows how the
// buffer was filled: in browsing and stemming lists every term is one result; in regular-
// expression lists of products 8 to 16 a result is laid out with its headword's later terms, which
// are no results of their own, so the walk steps a copy of the result through its group.
#include "qwlistbox.h"

#include "qwassert.h"

namespace {

// The text the platform's player is handed beside the path; it only names the call in logs.
char const* const kTTSText = "Test";

// Earlier in reading order: on a higher line, or on the same line further left.
bool before(QWLCharInfo const& a, QWLCharInfo const& b)
{
    if (a.mRect.top != b.mRect.top) return a.mRect.top < b.mRect.top;
    return a.mRect.left < b.mRect.left;
}

}  // namespace

// The term a walk over the buffer stands in: the result, or in a regular-expression group of
// products 8 to 16 a later term of the result's headword.
class QWListBoxTermCursor {
public:
    QWListBoxTermCursor(QWList<QWDMIterator>& results, bool groups)
        : mResult(results.begin()), mGroups(groups)
    {
        if (!mResult.isAtEnd()) mTerm = *mResult;
    }
    bool valid() const { return !mResult.isAtEnd() && !mTerm.isAtEnd(); }
    bool usedUp() const { return mResult.isAtEnd(); }
    QWDMIterator const& term() const { return mTerm; }
    QWListIterator<QWDMIterator> const& result() const { return mResult; }
    // Past a terminator; next is the cell after it.
    void advance(QWLCellIterator const& next)
    {
        if (mResult.isAtEnd()) return;
        bool const sameGroup = mGroups && !next.isAtEnd() && (next->mFlags & kQWLTermStartCell) &&
                               !(next->mFlags & kQWLHeadwordStartCell);
        if (sameGroup) {
            ++mTerm;
            return;
        }
        ++mResult;
        if (!mResult.isAtEnd())
            mTerm = *mResult;
        else
            mTerm.clear();
    }

private:
    QWListIterator<QWDMIterator> mResult;
    QWDMIterator mTerm;
    bool mGroups;
};

void QWListBox::clearSelection()
{
    mSelectedTerm.clear();
    mSelectedPosition = 0;
    mSelectedOffset = 0;
    mSelectionStart = 0;
    mSelectionEnd = -1;
    for (QWLCellIterator it = mScreenBuffer.begin(); !it.isAtEnd(); ++it)
        it->mFlags &= ~static_cast<unsigned long>(kQWLSelectedCell);
}

bool QWListBox::firstSelectedCell(QWLCellIterator& out)
{
    for (QWLCellIterator it = mScreenBuffer.begin(); !it.isAtEnd(); ++it) {
        if (it->mFlags & kQWLSelectedCell) {
            out = it;
            return true;
        }
    }
    return false;
}

void QWListBox::pointToCharPosition(long x, long y, QWDMIterator& term, unsigned long& position,
                                    unsigned long& offset, QWLCellIterator& lineStart, QWLCellIterator& cell,
                                    long& count, int& where)
{
    term.clear();
    position = 0;
    offset = 0;
    lineStart = mScreenBuffer.begin();
    cell = mScreenBuffer.end();
    count = 0;
    where = 2;
    if (mQWDataManager == nullptr || mSearchResults.empty()) return;

    long const firstTop = mFirstVisibleChar.isAtEnd() ? 0 : mFirstVisibleChar->mRect.top;
    long const bx = x - mRect.left;
    long const by = y - mRect.top + firstTop;

    QWListBoxTermCursor cursor(mSearchResults, regexSearch() && brandProduct());
    // The last drawn cell passed, with the state of the walk on it: a point right of the end of
    // its line hits it.
    bool havePrevious = false;
    QWLCellIterator previous;
    QWLCellIterator previousLineStart;
    QWDMIterator previousTerm;
    long previousCount = 0;

    QWLCellIterator lastTermStart = mScreenBuffer.begin();
    QWLCellIterator it = mScreenBuffer.begin();
    while (!it.isAtEnd()) {
        if (it->isTerminator()) {
            QWLCellIterator next = it;
            ++next;
            cursor.advance(next);
            lastTermStart = lineStart;
            lineStart = next;
            count = 0;
            if (cursor.usedUp()) break;
            it = next;
            continue;
        }
        bool const aboveCell = by < it->mRect.top;
        if (aboveCell || (bx < it->right() && by < it->bottom())) {
            if (aboveCell && havePrevious && by >= previous->mRect.top) {
                // Right of the end of the previous cell's line.
                cell = previous;
                lineStart = previousLineStart;
                count = previousCount;
                term = previousTerm;
                where = 2;
            } else {
                cell = it;
                if (bx >= it->mRect.left)
                    where = by >= it->mRect.top ? 0 : 2;
                else
                    where = 1;
                term = cursor.term();
            }
            if (!QW_CHECK(!term.isAtEnd())) {
                term.clear();
                return;
            }
            position = term.getPosition();
            offset = term.getTermOffset();
            return;
        }
        havePrevious = true;
        previous = it;
        previousLineStart = lineStart;
        previousTerm = cursor.term();
        previousCount = count;
        ++count;
        ++it;
    }

    // Past the end of the buffer, or of the results.
    if (havePrevious && by < previous->bottom() && by >= previous->mRect.top && !previousTerm.isAtEnd()) {
        cell = previous;
        lineStart = previousLineStart;
        count = previousCount;
        term = previousTerm;
        position = term.getPosition();
        offset = term.getTermOffset();
        where = 2;
        return;
    }
    where = 2;
    if (stemmingSearch()) lineStart = lastTermStart;
    if (cursor.valid()) {
        term = cursor.term();
        position = term.getPosition();
        offset = term.getTermOffset();
    }
    cell = mScreenBuffer.end();
    count = 0;
}

void QWListBox::getTermFromSBLocation(QWLCellIterator const& target, QWDMIterator& term)
{
    term.clear();
    if (mSearchResults.empty()) return;
    QWListBoxTermCursor cursor(mSearchResults, regexSearch() && brandProduct());
    for (QWLCellIterator it = mScreenBuffer.begin(); !it.isAtEnd() && it != target; ++it) {
        if (!it->isTerminator()) continue;
        QWLCellIterator next = it;
        ++next;
        cursor.advance(next);
    }
    if (cursor.valid()) term = cursor.term();
}

QWListIterator<QWDMIterator> QWListBox::getFirstVisibleResult()
{
    QWListIterator<QWDMIterator> result = mSearchResults.begin();
    for (QWLCellIterator it = mScreenBuffer.begin(); !it.isAtEnd() && it != mFirstVisibleChar; ++it)
        if (it->isTerminator() && !result.isAtEnd()) ++result;
    if (result.isAtEnd() && !mSearchResults.empty()) --result;
    return result;
}

bool QWListBox::onPenDown(long x, long y)
{
    if (x < mRect.left || x >= mRect.left + mRect.width || y < mRect.top || y >= mRect.top + mRect.height)
        return false;
    if (!QW_CHECK(mQWDataManager != 0)) return false;
    redrawSelection(kQWLBackgroundColor);
    mPenDown = 1;
    clearSelection();

    QWLCellIterator lineStart;
    long count = 0;
    int where = 0;
    pointToCharPosition(x, y, mSelectedTerm, mSelectedPosition, mSelectedOffset, lineStart, mPenDownChar, count,
                        where);
    mSelectionStart = where == 2 ? 0 : count;
    mSelectionEnd = mSelectionStart - 1;

    if (!stemmingSearch()) return true;
    // A stemming list selects the first word link of the term under the point, within the term.
    long index = 0;
    QWLCellIterator it = lineStart;
    while (!it.isAtEnd() && !it->isTerminator() && !(it->mFlags & kQWLWordLinkCell)) {
        ++it;
        ++index;
    }
    if (!it.isAtEnd() && !it->isTerminator()) {
        mSelectionStart = index;
        for (; !it.isAtEnd() && !it->isTerminator() && (it->mFlags & kQWLWordLinkCell); ++it, ++index)
            it->mFlags |= kQWLSelectedCell;
        mSelectionEnd = index - 1;
    }
    redrawSelection(kQWLHighlightColor);
    return true;
}

bool QWListBox::onPenMove(long x, long y)
{
    if (!QW_CHECK(mQWDataManager != 0)) return false;
    if (!mPenDown || mPenDownChar.isAtEnd()) return false;
    if (x < mRect.left || x >= mRect.left + mRect.width || y < mRect.top || y >= mRect.top + mRect.height)
        return false;
    if (stemmingSearch()) return true;

    QWDMIterator term;
    unsigned long position = 0;
    unsigned long offset = 0;
    QWLCellIterator lineStart;
    QWLCellIterator hit;
    long count = 0;
    int where = 0;
    pointToCharPosition(x, y, term, position, offset, lineStart, hit, count, where);

    // The range never leaves the pen-down cell's term.
    QWLCellIterator rangeFirst = mPenDownChar;
    QWLCellIterator rangeEnd = mPenDownChar;  // exclusive
    if (hit.isAtEnd() || before(*mPenDownChar, *hit)) {
        while (!rangeEnd.isAtEnd() && !rangeEnd->isTerminator() && rangeEnd != hit) ++rangeEnd;
    } else {
        QWLCellIterator it = mPenDownChar;
        while (!it.isAtBeginning() && it != hit) {
            QWLCellIterator previous = it;
            --previous;
            if (previous->isTerminator()) break;
            it = previous;
        }
        rangeFirst = it;
        rangeEnd = mPenDownChar;
    }

    long const firstTop = mFirstVisibleChar.isAtEnd() ? 0 : mFirstVisibleChar->mRect.top;
    bool inRange = false;
    for (QWLCellIterator it = mScreenBuffer.begin(); !it.isAtEnd(); ++it) {
        if (it == rangeFirst) inRange = rangeFirst != rangeEnd;
        if (it == rangeEnd) inRange = false;
        bool const wasSelected = (it->mFlags & kQWLSelectedCell) != 0;
        bool const select = inRange && !it->isTerminator();
        if (select)
            it->mFlags |= kQWLSelectedCell;
        else
            it->mFlags &= ~static_cast<unsigned long>(kQWLSelectedCell);
        if (select != wasSelected && !it->isTerminator() && it->mRect.top >= firstTop &&
            it->bottom() - firstTop <= mRect.height)
            repaintCell(*it, select ? kQWLHighlightColor : kQWLBackgroundColor);
    }
    return true;
}

bool QWListBox::onPenUp(long x, long y)
{
    bool const pressed = mPenDown != 0;
    QWLCellIterator const penDownChar = mPenDownChar;
    endPress();
    if (x < mRect.left || x >= mRect.left + mRect.width || y < mRect.top || y >= mRect.top + mRect.height)
        return false;
    if (!QW_CHECK(mQWDataManager != 0)) return false;
    if (stemmingSearch()) return true;

    QWDMIterator term;
    unsigned long position = 0;
    unsigned long offset = 0;
    QWLCellIterator lineStart;
    QWLCellIterator hit;
    long count = 0;
    int where = 0;
    pointToCharPosition(x, y, term, position, offset, lineStart, hit, count, where);

    if (pressed && !hit.isAtEnd() && hit == penDownChar) {
        if (hit->isIcon()) {
            clearSelection();
            QWDMIterator speaker;
            getTermFromSBLocation(hit, speaker);
            if (!speaker.isAtEnd()) playTTS(qwstring(kTTSText), speaker.getTTSPath());
            redrawSelection(kQWLHighlightColor);
            return true;
        }
        if (where == 0) {
            // The word under the point, without the hyphens it is written with.
            hit->mFlags |= kQWLSelectedCell;
            QWLCellIterator first = hit;
            while (!first.isAtBeginning()) {
                QWLCellIterator previous = first;
                --previous;
                if (previous->isTerminator() || previous->isIcon() || !qw_iswordchar(previous->mCode)) break;
                previous->mFlags |= kQWLSelectedCell;
                --mSelectionStart;
                first = previous;
            }
            // Up to the clicked cell itself: a click on the hyphen selects the word behind it.
            while (first->mCode == '-') {
                first->mFlags &= ~static_cast<unsigned long>(kQWLSelectedCell);
                ++mSelectionStart;
                if (first == hit) break;
                ++first;
            }
            mSelectionEnd = count;
            QWLCellIterator next = hit;
            for (++next; !next.isAtEnd() && !next->isTerminator() && !next->isIcon() && qw_iswordchar(next->mCode);
                 ++next) {
                next->mFlags |= kQWLSelectedCell;
                ++mSelectionEnd;
            }
        }
    }
    redrawSelection(kQWLHighlightColor);
    return true;
}

void QWListBox::getSelectedString(qwstring& out) const
{
    out = qwstring();
    for (QWListConstIterator<QWLCharInfo> it = mScreenBuffer.begin(); !it.isAtEnd(); ++it)
        if ((it->mFlags & kQWLSelectedCell) && !it->isTerminator() && !it->isIcon()) out += it->mCode;
}

void QWListBox::getSelectedRect(QWLRectangle& rect) const
{
    rect = QWLRectangle();
    bool any = false;
    long top = 0, left = 0, bottom = 0, right = 0;
    for (QWListConstIterator<QWLCharInfo> it = mScreenBuffer.begin(); !it.isAtEnd(); ++it) {
        if (!(it->mFlags & kQWLSelectedCell) || it->isTerminator()) continue;
        if (!any) {
            top = it->mRect.top;
            left = it->mRect.left;
            bottom = it->bottom();
            right = it->right();
            any = true;
            continue;
        }
        if (it->mRect.top < top) top = it->mRect.top;
        if (it->mRect.left < left) left = it->mRect.left;
        if (it->bottom() > bottom) bottom = it->bottom();
        if (it->right() > right) right = it->right();
    }
    if (!any) return;
    long const firstTop = mFirstVisibleChar.isAtEnd() ? 0 : mFirstVisibleChar->mRect.top;
    rect = QWLRectangle(mRect.top + top - firstTop, mRect.left + left, right - left, bottom - top);
}

bool QWListBox::isSelectionInATranslation() const
{
    for (QWListConstIterator<QWLCharInfo> it = mScreenBuffer.begin(); !it.isAtEnd(); ++it)
        if (it->mFlags & kQWLSelectedCell) return it->mKind == 2;
    return false;
}

void QWListBox::getSelectedDefinition(QWDMIterator& term, long& definition) const
{
    term = mSelectedTerm;
    definition = -1;
    for (QWListConstIterator<QWLCharInfo> it = mScreenBuffer.begin(); !it.isAtEnd(); ++it) {
        if (it->mFlags & kQWLSelectedCell) {
            definition = it->mDefinition;
            return;
        }
    }
}

bool QWListBox::isSelectedDefinitionModifiable() const
{
    QWDMIterator term;
    long definition = -1;
    getSelectedDefinition(term, definition);
    if (term.isAtEnd()) return false;
    return term.isDefinitionModifiable(definition);
}

bool QWListBox::deleteSelectedDefinition()
{
    long definition = -1;
    QWDMIterator term;
    getSelectedDefinition(term, definition);
    if (mSelectedTerm.isAtEnd()) return false;
    return mSelectedTerm.deleteDefinition(definition);
}

qwstring QWListBox::getVisibleString() const
{
    qwstring out;
    if (mFirstVisibleChar.isAtEnd()) return out;
    QWListConstIterator<QWLCharInfo> it = mFirstVisibleChar;
    QWListConstIterator<QWLCharInfo> const last = mLastVisibleChar;
    for (; !it.isAtEnd(); ++it) {
        if (!it->isTerminator() && !it->isIcon()) out += it->mCode;
        if (it == last) break;
    }
    return out;
}

qwstring QWListBox::getTopVisibleLine() const
{
    qwstring out;
    if (mFirstVisibleChar.isAtEnd()) return out;
    long const top = mFirstVisibleChar->mRect.top;
    for (QWListConstIterator<QWLCharInfo> it = mFirstVisibleChar; !it.isAtEnd() && it->mRect.top == top; ++it)
        if (!it->isTerminator() && !it->isIcon()) out += it->mCode;
    return out;
}

qwstring QWListBox::getScreenBufferString(QWListConstIterator<QWLCharInfo> const& start) const
{
    qwstring out;
    for (QWListConstIterator<QWLCharInfo> it = start; !it.isAtEnd(); ++it) {
        if (it->isTerminator())
            out += static_cast<unsigned long>('*');
        else if (!it->isIcon())
            out += it->mCode;
    }
    return out;
}
