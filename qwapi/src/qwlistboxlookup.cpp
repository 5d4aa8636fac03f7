// QWListBox: the operations that start a look-up in the data manager or step one: find, one
// slice of a regular-expression search, jumping to a position of the scroll bar, to the top or
// the bottom of the word list, and browsing from a selected stem.
#include "qwlistbox.h"

#include "qwassert.h"
#include "qwdatamanager.h"
#include "qwdmanager.h"
#include "qwstem.h"

namespace {

// A text typed by the user shown inside a caption: its backslashes must not start commands. The
// noncharacter U+FDD0, which no module text holds, stands for them and is drawn as "\".
qwstring literal(qwstring const& text)
{
    qwstring out(text);
    out.replace(static_cast<unsigned long>('\\'), qwstring("\xEF\xB7\x90"));
    return out;
}

// The caption with every "<SEARCHSTRING>" replaced by the text as a word link.
qwstring captionWithText(qwstring const& caption, qwstring const& text)
{
    qwstring link("\\SW");
    link += literal(text);
    link += "\\sW";
    qwstring out(caption);
    out.replace(qwstring("<SEARCHSTRING>"), link);
    return out;
}

bool sameText(qwstring const& a, qwstring const& b)
{
    return a.compare(b, true, true, kQWNoLanguage) == 0;
}

}  // namespace

void QWListBox::find(qwstring const& text, QWLanguage language)
{
    if (!QW_CHECK(language == mSearchLanguage || language == mTranslationLanguage)) return;
    if (!QW_CHECK(mQWDataManager != 0)) return;
    QWLanguage const other = getOtherLanguage(language);

    mSearchResults.clear();
    mSearchResultStrings.clear();
    // Whatever ran before, a new search starts without a regular-expression search behind it.
    mRegexIterator.clear();
    mRegexStarted = false;
    mNRegexMatches = 0;
    mRegexCancelled = 0;

    if (!text.empty()) {
        mSearchString = text;
        mSearchString.setEncoding(kQWSUTF8);
        if (browsingSearch()) {
            QWDMIterator it;
            mQWDataManager->find(text, language, other, mProduct, it);
            if (it.isAtEnd() && !it.isAtBeginning()) --it;
            replaceResults(it, getGFSOptions());
        } else if (regexSearch()) {
            mQWDataManager->initRegex(text, language, other, mProduct, mRegexOptions, mRegexIterator);
            mRegexStarted = true;
        } else {
            QWList<QWPair<QWStem, QWDMIterator>> stems;
            mQWDataManager->getStems(stems, text, language, other, mProduct, static_cast<int>(mVerbStemStrategy));
            unsigned long headwords = 0;
            qwstring counted;
            QWDMIterator firstPassed;
            bool havePassed = false;
            for (QWListIterator<QWPair<QWStem, QWDMIterator>> s = stems.begin(); !s.isAtEnd(); ++s) {
                QWDMIterator const& it = s->mSecond;
                if (it.isAtEnd()) continue;
                QWTerm const& term = *it;
                if (mExactMatchesOnly && !sameText(term.mHeadword, mSearchString)) continue;
                if (!havePassed) {
                    firstPassed = it;
                    havePassed = true;
                }
                if (headwords == 0 || counted.compare(term.mHeadword, kQWNoLanguage) != 0) {
                    ++headwords;
                    counted = term.mHeadword;
                }
                if (brandProduct() && term.mDefinitions.empty()) continue;
                qwstring termText;
                fetchText(it, termText);
                mSearchResults.push_back(it);
                mSearchResultStrings.push_back(termText);
            }
            if (headwords == 1) {
                // One headword: browse the word list from its first term.
                mSearchType = kQWBrowsingSearch;
                QWDMIterator it = firstPassed;
                while (!it.isAtBeginning() && !it.isAtFirstTermOfHeadword()) --it;
                replaceResults(it, getGFSOptions());
            } else if (mSearchResults.empty()) {
                QWDMIterator it;
                mQWDataManager->find(mSearchString, language, other, mProduct, it);
                if (it.isAtEnd() && !it.isAtBeginning()) --it;
                if (!it.isAtEnd()) {
                    QWTerm const& term = *it;
                    if (sameText(brandProduct() ? term.mHeadword : term.mText, mSearchString)) {
                        mSearchType = kQWBrowsingSearch;
                        find(text, language);
                        return;
                    }
                    qwstring noMatch("\\TM");
                    noMatch += captionWithText(mCaptions[kQWLNoExactMatchCaption], mSearchString);
                    mSearchResults.push_back(it);
                    mSearchResultStrings.push_back(noMatch);
                    if (mApproximateSearch) {
                        QWList<qwstring> suggestions;
                        mQWDataManager->getApproximateMatches(mSearchString, language, other, mProduct,
                                                              mApproxPrefixLength, suggestions);
                        for (QWListIterator<qwstring> g = suggestions.begin(); !g.isAtEnd(); ++g) {
                            QWDMIterator near;
                            mQWDataManager->find(*g, language, other, mProduct, near);
                            if (near.isAtEnd() && !near.isAtBeginning()) --near;
                            qwstring suggestion("\\TE");
                            suggestion += captionWithText(mCaptions[kQWLSuggestionCaption], *g);
                            mSearchResults.push_back(near);
                            mSearchResultStrings.push_back(suggestion);
                        }
                    }
                }
            }
        }
    }
    clearScreenBuffer();
    clearSelection();
    fillScreenBuffer();
}

bool QWListBox::handleScrollEvent(QWLEvent event, unsigned long position)
{
    if (!QW_CHECK(mQWDataManager != 0)) return false;
    if (event < kQWLLineUp || event > kQWLThumbPosition) return false;
    if (mLineHeight < 1) return true;  // nothing laid out: nothing to scroll
    long pageLines = mRect.height / mLineHeight - 1;
    if (pageLines < 1) pageLines = 1;
    switch (event) {
    case kQWLLineUp:
    case kQWLWheelUp: scrollScreenBuffer(-mLineHeight); break;
    case kQWLLineDown:
    case kQWLWheelDown: scrollScreenBuffer(mLineHeight); break;
    case kQWLPageUp: scrollScreenBuffer(-pageLines * mLineHeight); break;
    case kQWLPageDown: scrollScreenBuffer(pageLines * mLineHeight); break;
    case kQWLThumbPosition: {
        long barPosition = 0, barMin = 0, barMax = 0, barPage = 0;
        getScrollBar(barPosition, barMin, barMax, barPage);
        if (browsingSearch()) {
            QWDMIterator it;
            mQWDataManager->begin(mSearchLanguage, mTranslationLanguage, mProduct, it);
            long const steps = barMax - barMin + 1;
            long offset = static_cast<long>(position) - barMin;
            if (offset < 0) offset = 0;
            if (steps > 0) it.move(static_cast<unsigned long>(offset), static_cast<unsigned long>(steps));
            if (it.isAtEnd() && !it.isAtBeginning()) --it;
            replaceResults(it, getGFSOptions());
            fillScreenBuffer();
        } else if (!mScreenBuffer.empty()) {
            // Lines are counted by distinct cell tops from the start of the buffer.
            QWLCellIterator lineFirst = mScreenBuffer.begin();
            long line = 0;
            long top = lineFirst->mRect.top;
            for (QWLCellIterator it = mScreenBuffer.begin(); !it.isAtEnd() && line < static_cast<long>(position);
                 ++it) {
                if (it->mRect.top != top) {
                    top = it->mRect.top;
                    lineFirst = it;
                    ++line;
                }
            }
            mFirstVisibleChar = lineFirst;
            setLastVisibleChar();
        }
        break;
    }
    }
    return true;
}

bool QWListBox::goToTop()
{
    if (mQWDataManager == nullptr) return false;
    clearSelection();
    if (browsingSearch()) {
        QWDMIterator it;
        mQWDataManager->begin(mSearchLanguage, mTranslationLanguage, mProduct, it);
        replaceResults(it, getGFSOptions());
        fillScreenBuffer();
    } else {
        mFirstVisibleChar = mScreenBuffer.begin();
        setLastVisibleChar();
    }
    if (!mFirstVisibleChar.isAtEnd()) press(mRect.left + mFirstVisibleChar->mRect.left + 2, mRect.top + 2);
    return true;
}

bool QWListBox::goToBottom()
{
    if (mQWDataManager == nullptr) return false;
    clearSelection();
    if (browsingSearch()) {
        QWDMIterator it;
        mQWDataManager->end(mSearchLanguage, mTranslationLanguage, mProduct, it);
        if (!it.isAtBeginning()) --it;
        replaceResults(it, getGFSOptions());
        fillScreenBuffer();
        if (!mFirstVisibleChar.isAtEnd()) press(mRect.left + mFirstVisibleChar->mRect.left + 2, mRect.top + 2);
        return true;
    }
    if (mScreenBuffer.empty()) return true;
    QWLCellIterator last = mScreenBuffer.back();
    while (!last.isAtBeginning() && !(last->mFlags & kQWLTermStartCell)) --last;
    bool visible = false;
    for (QWLCellIterator it = mFirstVisibleChar; !it.isAtEnd(); ++it) {
        if (it == last) visible = true;
        if (it == mLastVisibleChar) break;
    }
    if (!visible) {
        QWLCellIterator lineFirst;
        lineOf(last, lineFirst);
        mFirstVisibleChar = lineFirst;
        setLastVisibleChar();
    }
    long const firstTop = mFirstVisibleChar->mRect.top;
    press(mRect.left + last->mRect.left + 2, mRect.top + last->mRect.top - firstTop + 2);
    return true;
}

bool QWListBox::continueRegexSearch()
{
    if (!regexSearch() || !mRegexStarted || mRegexCancelled || mRegexIterator.isAtEnd() ||
        mNRegexMatches >= kMaxRegexMatches)
        return false;
    if (mRegexIterator.isRegexMatch()) {
        QWDMIterator match = mRegexIterator;
        if (brandProduct()) match.stepBack();
        bool known = false;
        for (QWListIterator<QWDMIterator> r = mSearchResults.begin(); !r.isAtEnd() && !known; ++r)
            known = r->getPosition() == match.getPosition();
        if (!known) {
            qwstring text;
            fetchText(match, text);
            mSearchResults.push_back(match);
            mSearchResultStrings.push_back(text);
            ++mNRegexMatches;
            fillScreenBuffer();
            resetScrollBar();
            draw(true);
        }
    }
    ++mRegexIterator;
    if (!mRegexIterator.isAtEnd()) return true;
    fillScreenBuffer();
    resetScrollBar();
    draw(true);
    return false;
}

void QWListBox::browseToSelectedStem()
{
    if (!QW_CHECK(mSearchType == kQWStemmedSearch)) return;
    if (!QW_CHECK(mQWDataManager != 0)) return;
    QWLCellIterator selected;
    bool const haveSelection = firstSelectedCell(selected);
    QWListIterator<QWDMIterator> result = mSearchResults.begin();
    if (haveSelection) {
        for (QWLCellIterator it = mScreenBuffer.begin(); !it.isAtEnd() && it != selected; ++it)
            if (it->isTerminator() && !result.isAtEnd()) ++result;
    }
    QWDMIterator start;
    if (haveSelection && !result.isAtEnd() && !result->isAtEnd()) {
        start = *result;
        if (brandProduct()) start.stepBack();
    } else {
        qwstring text;
        getSelectedString(text);
        if (text.empty()) return;  // nothing chosen: the list stays as it is
        mSearchString = text;
        mSearchString.setEncoding(kQWSUTF8);
        mQWDataManager->find(text, mSearchLanguage, mTranslationLanguage, mProduct, start);
        if (start.isAtEnd() && !start.isAtBeginning()) --start;
    }
    mSearchType = kQWBrowsingSearch;
    replaceResults(start, getGFSOptions());
    clearScreenBuffer();
    clearSelection();
    fillScreenBuffer();
    selectTopResult();
}
