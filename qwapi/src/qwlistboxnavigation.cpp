// QWListBox: keyboard navigation between the clickable words (word links) of the list.
//
// Every move ends with a press and a release on the target cell, so the pointer's selection
// rules apply. A scroll may remove and insert cells, so no cell iterator is kept across one: the
// cell a walk stands on is marked with a flag of its own and found again after the scroll.
#include "qwlistbox.h"

#include "qwassert.h"

namespace {

// Marks the cell a navigation walk stands on while the list scrolls; never left set.
unsigned long const kWalkMark = 0x40000000UL;

bool isLink(QWLCharInfo const& cell)
{
    return (cell.mFlags & kQWLWordLinkCell) != 0 && !cell.isTerminator();
}

QWLCellIterator takeMark(QWLScreenBuffer& buffer)
{
    QWLCellIterator found = buffer.end();
    for (QWLCellIterator it = buffer.begin(); !it.isAtEnd(); ++it) {
        if (it->mFlags & kWalkMark) {
            if (found.isAtEnd()) found = it;
            it->mFlags &= ~kWalkMark;
        }
    }
    return found;
}

}  // namespace

void QWListBox::press(long x, long y)
{
    onPenDown(x, y);
    onPenUp(x, y);
}

bool QWListBox::scrollToShow(QWLCellIterator& target)
{
    bool scrolled = false;
    for (;;) {
        if (target.isAtEnd() || mFirstVisibleChar.isAtEnd() || mLastVisibleChar.isAtEnd()) break;
        long dy = 0;
        if (target->mRect.top < mFirstVisibleChar->mRect.top)
            dy = -mLineHeight;
        else if (target->mRect.top > mLastVisibleChar->mRect.top)
            dy = mLineHeight;
        if (dy == 0) break;
        target->mFlags |= kWalkMark;
        bool const moved = scrollScreenBuffer(dy);
        target = takeMark(mScreenBuffer);
        if (!moved) break;
        scrolled = true;
    }
    return scrolled;
}

bool QWListBox::scrollKeeping(QWLCellIterator& walk, long dy)
{
    walk->mFlags |= kWalkMark;
    bool const moved = scrollScreenBuffer(dy);
    walk = takeMark(mScreenBuffer);
    return moved && !walk.isAtEnd();
}

bool QWListBox::pressOn(QWLCellIterator target, long inset)
{
    bool const scrolled = scrollToShow(target);
    if (target.isAtEnd() || mFirstVisibleChar.isAtEnd()) return scrolled;
    long const firstTop = mFirstVisibleChar->mRect.top;
    press(mRect.left + target->mRect.left + inset, mRect.top + target->mRect.top - firstTop + inset);
    return scrolled;
}

bool QWListBox::goUp()
{
    if (!QW_CHECK(!mFirstVisibleChar.isAtEnd())) return false;
    if (!QW_CHECK(!mLastVisibleChar.isAtEnd())) return false;
    QWLCellIterator selected;
    if (!firstSelectedCell(selected)) return false;
    long const x = selected->mRect.left;
    bool scrolled = false;
    for (;;) {
        long const top = selected->mRect.top;
        long lineTop = 0;
        bool found = false;
        for (QWLCellIterator it = mScreenBuffer.begin(); !it.isAtEnd() && it->mRect.top < top; ++it) {
            if (isLink(*it)) {
                lineTop = it->mRect.top;
                found = true;
            }
        }
        if (found) {
            QWLCellIterator target;
            QWLCellIterator rightmost;
            for (QWLCellIterator it = mScreenBuffer.begin(); !it.isAtEnd() && it->mRect.top <= lineTop; ++it) {
                if (it->mRect.top != lineTop || !isLink(*it)) continue;
                rightmost = it;
                if (target.isAtEnd() && it->mRect.left >= x) target = it;
            }
            if (target.isAtEnd()) target = rightmost;
            return pressOn(target, 0) || scrolled;
        }
        // No word link above in the buffer: the list must show earlier lines.
        if (!scrollKeeping(selected, -mLineHeight)) return false;
        scrolled = true;
    }
}

bool QWListBox::goDown()
{
    if (!QW_CHECK(!mFirstVisibleChar.isAtEnd())) return false;
    if (!QW_CHECK(!mLastVisibleChar.isAtEnd())) return false;
    QWLCellIterator selected;
    if (!firstSelectedCell(selected)) return false;
    // Where the selected word link ends on its line.
    long endX = selected->right();
    for (QWLCellIterator it = selected; !it.isAtEnd() && it->mRect.top == selected->mRect.top; ++it) {
        if (!isLink(*it)) {
            endX = it->mRect.left;
            break;
        }
        endX = it->right();
    }
    bool scrolled = false;
    for (;;) {
        // The first cell from which a lower line is looked for.
        QWLCellIterator from = selected;
        if (stemmingSearch()) {
            while (!from.isAtEnd() && !from->isTerminator()) ++from;
            if (!from.isAtEnd()) ++from;
        } else {
            long const top = selected->mRect.top;
            while (!from.isAtEnd() && from->mRect.top <= top) ++from;
        }
        QWLCellIterator link = from;
        while (!link.isAtEnd() && !isLink(*link)) ++link;
        if (!link.isAtEnd()) {
            long const lineTop = link->mRect.top;
            QWLCellIterator target = link;
            for (QWLCellIterator it = link; !it.isAtEnd() && it->mRect.top == lineTop; ++it)
                if (isLink(*it) && it->mRect.left <= endX) target = it;
            return pressOn(target, 0) || scrolled;
        }
        if (stemmingSearch()) return scrolled;
        if (!scrollKeeping(selected, mLineHeight)) return false;
        scrolled = true;
    }
}

bool QWListBox::goLeft()
{
    if (!QW_CHECK(!mFirstVisibleChar.isAtEnd())) return false;
    if (!QW_CHECK(!mLastVisibleChar.isAtEnd())) return false;
    QWLCellIterator walk;
    if (!firstSelectedCell(walk)) return false;
    bool scrolled = false;
    // Steps back one cell; on the buffer's first cell a browsing list shows the line above first.
    auto stepBack = [&]() -> bool {
        while (walk.isAtBeginning()) {
            if (!browsingSearch()) return false;
            if (!scrollKeeping(walk, -mLineHeight)) return false;
            scrolled = true;
            resetScrollBar();
            draw(true);
        }
        --walk;
        return true;
    };
    if (stemmingSearch()) {
        // Back to the previous term's terminator.
        do {
            if (!stepBack()) return false;
        } while (!walk->isTerminator());
    } else {
        while (isLink(*walk)) {
            if (!stepBack()) return false;
        }
    }
    while (!isLink(*walk)) {
        if (!stepBack()) return false;
    }
    return pressOn(walk, 0) || scrolled;
}

bool QWListBox::goRight()
{
    if (!QW_CHECK(!mFirstVisibleChar.isAtEnd())) return false;
    if (!QW_CHECK(!mLastVisibleChar.isAtEnd())) return false;
    QWLCellIterator walk;
    if (!firstSelectedCell(walk)) return false;
    bool scrolled = false;
    // Steps on one cell; at the buffer's end other lists than stemming ones show the next line.
    auto stepOn = [&]() -> bool {
        QWLCellIterator next = walk;
        ++next;
        while (next.isAtEnd()) {
            if (stemmingSearch()) return false;
            if (!scrollKeeping(walk, mLineHeight)) return false;
            scrolled = true;
            next = walk;
            ++next;
        }
        walk = next;
        return true;
    };
    if (stemmingSearch()) {
        while (!walk->isTerminator()) {
            if (!stepOn()) return false;
        }
    } else {
        while (isLink(*walk)) {
            if (!stepOn()) return false;
        }
    }
    while (!isLink(*walk)) {
        if (!stepOn()) return false;
    }
    return pressOn(walk, 1) || scrolled;
}

void QWListBox::selectTopResult()
{
    if (stemmingSearch()) {
        press(mRect.left + 1, mRect.top + 1);
    } else if (browsingSearch() && !mFirstVisibleChar.isAtEnd()) {
        press(mRect.left + mFirstVisibleChar->mRect.left + 3, mRect.top + 3);
    }
}
