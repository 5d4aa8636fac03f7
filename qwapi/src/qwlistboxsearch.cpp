// QWListBox: filling the screen buffer from the results.
//
// Browsing shows a window of the word list exactly as long as the screen needs; stemming lists
// show every result; regular-expression lists show their matches and a trailer line that tells
// how the search stands. Term texts come from the module set's list-text renderer with the
// search flags of the list's type and are fetched once, then kept beside the results.
#include "qwlistbox.h"

#include "qwassert.h"
#include "qwdatamanager.h"
#include "qwdmanager.h"

void QWListBox::fetchText(QWDMIterator const& it, qwstring& out) const
{
    fetchText(it, out, getGFSOptions());
}

void QWListBox::fetchText(QWDMIterator const& it, qwstring& out, unsigned long flags) const
{
    out = qwstring();
    if (mQWDataManager == nullptr || it.isAtEnd()) return;
    QWDManager* modules = mQWDataManager->getQWDManager();
    if (modules == nullptr) return;
    modules->getListBoxText(it, out, flags);
}

void QWListBox::replaceResults(QWDMIterator const& it, unsigned long flags)
{
    mSearchResults.clear();
    mSearchResultStrings.clear();
    qwstring text;
    fetchText(it, text, flags);
    mSearchResults.push_back(it);
    mSearchResultStrings.push_back(text);
}

void QWListBox::fillScreenBuffer()
{
    clearScreenBuffer();
    if (!QW_CHECK(mSearchResultStrings.size() == mSearchResults.size())) return;
    if (mQWDataManager == nullptr || mLineHeight < 1) return;

    long x = 0;
    long y = 0;
    QWLCellIterator insertion = mScreenBuffer.end();
    QWListIterator<QWDMIterator> r = mSearchResults.begin();
    QWListIterator<qwstring> s = mSearchResultStrings.begin();
    if (browsingSearch()) {
        for (; !r.isAtEnd() && y < mRect.height; ++r, ++s) {
            if (s->empty()) fetchText(*r, *s);
            addTermToScreenBuffer(*r, *s, insertion, x, y);
        }
        if (!r.isAtEnd()) {
            mSearchResults.erase(r, mSearchResults.end());
            mSearchResultStrings.erase(s, mSearchResultStrings.end());
        } else {
            while (y < mRect.height && extendBrowsingBelow(x, y)) {
            }
        }
    } else if (regexSearch()) {
        for (; !r.isAtEnd(); ++r, ++s) {
            if (s->empty()) fetchText(*r, *s);
            addTermToScreenBuffer(*r, *s, insertion, x, y);
            if (!brandProduct()) continue;
            // The headword's later terms follow their result; their texts are not kept.
            QWDMIterator later = *r;
            for (++later; !later.isAtEnd() && !later.isAtFirstTermOfHeadword(); ++later) {
                qwstring text;
                fetchText(later, text);
                addTermToScreenBuffer(later, text, insertion, x, y);
            }
        }
        if (mRegexStarted) {
            qwstring trailer("\\TE\\Sl");
            if (mRegexIterator.isAtEnd()) {
                trailer += mCaptions[kQWLRegexCompleteCaption];
            } else if (mNRegexMatches < kMaxRegexMatches) {
                trailer += mCaptions[mRegexCancelled ? kQWLRegexCancelledCaption : kQWLRegexRunningCaption];
            } else {
                qwstring caption(mCaptions[kQWLRegexMaxResultsCaption]);
                qwstring count;
                count.appendFormat("%d", static_cast<int>(kMaxRegexMatches));
                caption.replace(qwstring("<NRESULTS>"), count);
                trailer += caption;
            }
            trailer += "\\sl";
            appendStringToScreenBuffer(trailer, x, y);
        }
    } else {
        for (; !r.isAtEnd(); ++r, ++s) {
            if (s->empty()) fetchText(*r, *s);
            addTermToScreenBuffer(*r, *s, insertion, x, y);
        }
    }
    if (mScreenBuffer.empty()) {
        qwstring empty("\\TM");
        empty += mCaptions[kQWLEmptyListCaption];
        x = 0;
        y = 0;
        appendStringToScreenBuffer(empty, x, y);
    }
    mFirstVisibleChar = mScreenBuffer.begin();
    setLastVisibleChar();
}

void QWListBox::cancelRegexSearch()
{
    mRegexCancelled = 1;
    fillScreenBuffer();
}

void QWListBox::closeRegexSearch()
{
    fillScreenBuffer();
}
