// QWListBox: painting the screen buffer through the drawing operations.
//
// Cells are drawn in runs: one drawString per stretch of one line in one style and colour, the
// speaker icon on its own. setFont and setColor are called only when the implementation reports a
// different current value, since each may cost the platform a font or brush.
#include "qwlistbox.h"

namespace {

// Same style, colour and line, and neither is an icon or a terminator.
bool continuesRun(QWLCharInfo const& first, QWLCharInfo const& next)
{
    return !next.isTerminator() && !next.isIcon() && !first.isIcon() && next.mFontStyle == first.mFontStyle &&
           next.mColor == first.mColor && next.mRect.top == first.mRect.top;
}

}  // namespace

void QWListBox::draw(bool erase)
{
    if (erase) eraseBackground();
    // The buffer is drawn whatever set it: a text laid out by setString shows without a data
    // manager too.
    long const highlighted = highlightSelectedTerm(kQWLHighlightColor);
    if (!mFirstVisibleChar.isAtEnd()) {
        long const firstTop = mFirstVisibleChar->mRect.top;
        QWLCellIterator it = mFirstVisibleChar;
        while (!it.isAtEnd() && it->mRect.top - firstTop <= mRect.height) {
            QWLColor const background = it->mRect.top == highlighted ? kQWLHighlightColor : kQWLBackgroundColor;
            drawTerm(it, background);
        }
    }
    if (!stemmingSearch()) redrawSelection(kQWLHighlightColor);
    if (getColor() != kQWLTextColor) setColor(kQWLTextColor);
    if (getFont() != 0) setFont(0);
    drawBoxes();
}

void QWListBox::drawTerm(QWLCellIterator& it, QWLColor background)
{
    long const firstTop = mFirstVisibleChar.isAtEnd() ? 0 : mFirstVisibleChar->mRect.top;
    qwstring run;
    while (!it.isAtEnd()) {
        if (it->isTerminator()) {
            ++it;
            return;
        }
        QWLCharInfo const& first = *it;
        run.clear();
        run += first.mCode;
        QWLCellIterator next = it;
        ++next;
        while (!next.isAtEnd() && continuesRun(first, *next)) {
            run += next->mCode;
            ++next;
        }
        if (getColor() != first.mColor) setColor(first.mColor);
        if (getFont() != first.mFontStyle) setFont(first.mFontStyle);
        if (first.mRect.top - firstTop <= mRect.height) {
            long const x = mRect.left + first.mRect.left;
            long const y = mRect.top + first.mRect.top - firstTop;
            if (first.isIcon())
                drawIcon(x, y, background);
            else
                drawString(run, x, y, background);
        }
        it = next;
    }
}

void QWListBox::drawBoxes()
{
    long const firstTop = mFirstVisibleChar.isAtEnd() ? 0 : mFirstVisibleChar->mRect.top;
    QWLCellIterator it = mScreenBuffer.begin();
    while (!it.isAtEnd()) {
        if (!(it->mFlags & kQWLBoxCell)) {
            ++it;
            continue;
        }
        QWLCharInfo const first = *it;
        QWLCharInfo last = first;
        for (++it; !it.isAtEnd() && (it->mFlags & kQWLBoxCell); ++it) last = *it;
        QWLRectangle frame;
        frame.left = mRect.left + first.mRect.left - 2;
        frame.width = mRect.width - first.mRect.left;
        frame.top = mRect.top + first.mRect.top - firstTop - 1;
        frame.height = last.bottom() - first.mRect.top + 2;
        frameRect(frame, kQWLBlueColor);
    }
}

long QWListBox::highlightSelectedTerm(QWLColor color)
{
    if (!stemmingSearch() || mFirstVisibleChar.isAtEnd()) return -1;
    QWLCellIterator selected;
    if (!firstSelectedCell(selected)) return -1;
    QWLCellIterator terminator = selected;
    while (!terminator.isAtEnd() && !terminator->isTerminator()) ++terminator;
    long const bottomTop = terminator.isAtEnd() ? mScreenBuffer.back()->mRect.top : terminator->mRect.top;
    long const firstTop = mFirstVisibleChar->mRect.top;
    QWLRectangle band;
    band.left = mRect.left;
    band.width = mRect.width + 1;
    band.top = mRect.top + selected->mRect.top - firstTop;
    band.height = bottomTop + mLineHeight - selected->mRect.top;
    fillRect(band, color);
    return selected->mRect.top;
}

void QWListBox::redrawSelection(QWLColor color)
{
    if (mFirstVisibleChar.isAtEnd()) return;
    long const firstTop = mFirstVisibleChar->mRect.top;
    QWLCellIterator end = mLastVisibleChar;
    if (!end.isAtEnd()) ++end;
    QWLCellIterator it = mFirstVisibleChar;
    qwstring run;
    while (it != end && !it.isAtEnd()) {
        if (!(it->mFlags & kQWLSelectedCell) || it->isTerminator()) {
            ++it;
            continue;
        }
        QWLCharInfo const& first = *it;
        QWLCharInfo const* last = &first;
        run.clear();
        run += first.mCode;
        QWLCellIterator next = it;
        ++next;
        while (next != end && !next.isAtEnd() && (next->mFlags & kQWLSelectedCell) && continuesRun(first, *next)) {
            run += next->mCode;
            last = &*next;
            ++next;
        }
        QWLRectangle back(mRect.top + first.mRect.top - firstTop, mRect.left + first.mRect.left,
                          last->right() - first.mRect.left, first.mRect.height);
        fillRect(back, color);
        if (getColor() != first.mColor) setColor(first.mColor);
        if (getFont() != first.mFontStyle) setFont(first.mFontStyle);
        if (first.isIcon())
            drawIcon(back.left, back.top, color);
        else
            drawString(run, back.left, back.top, color);
        it = next;
    }
}

void QWListBox::repaintCell(QWLCharInfo const& cell, QWLColor background)
{
    long const firstTop = mFirstVisibleChar.isAtEnd() ? 0 : mFirstVisibleChar->mRect.top;
    QWLRectangle back(mRect.top + cell.mRect.top - firstTop, mRect.left + cell.mRect.left, cell.mRect.width + 1,
                      cell.mRect.height);
    fillRect(back, background);
    if (getColor() != cell.mColor) setColor(cell.mColor);
    if (getFont() != cell.mFontStyle) setFont(cell.mFontStyle);
    if (cell.isIcon()) {
        drawIcon(back.left, back.top, background);
    } else {
        qwstring one;
        one += cell.mCode;
        drawString(one, back.left, back.top, background);
    }
}
