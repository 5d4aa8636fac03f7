// QWListBox: construction, copying, options and the state shared by the other qwlistbox files.
#include "qwlistbox.h"

#include "qwassert.h"

QWListBox::QWListBox() : mLineHeight(0)
{
    clear();
}

QWListBox::QWListBox(QWDataManager* dataManager, QWLRectangle const& rect) : mLineHeight(0)
{
    clear();
    mQWDataManager = dataManager;
    mRect = rect;
}

QWListBox::QWListBox(QWListBox const& other) : mLineHeight(0)
{
    clear();
    copyFrom(other);
}

QWListBox& QWListBox::operator=(QWListBox const& other)
{
    if (this != &other) copyFrom(other);
    return *this;
}

QWListBox::~QWListBox() {}

void QWListBox::copyFrom(QWListBox const& other)
{
    // Positions in the other list's buffer become the same positions in ours.
    int const first = other.cellIndex(other.mFirstVisibleChar);
    int const last = other.cellIndex(other.mLastVisibleChar);
    int const penDown = other.mPenDown ? other.cellIndex(other.mPenDownChar) : -1;

    mLineHeight = other.mLineHeight;
    mRect = other.mRect;
    mCurrentFontStyle = other.mCurrentFontStyle;
    mCurrentColor = other.mCurrentColor;
    for (int i = 0; i < kQWLNCaptions; ++i) mCaptions[i] = other.mCaptions[i];
    mSearchType = other.mSearchType;
    mQWDataManager = other.mQWDataManager;
    mSearchLanguage = other.mSearchLanguage;
    mTranslationLanguage = other.mTranslationLanguage;
    mProduct = other.mProduct;
    mMaxLinesPerTerm = other.mMaxLinesPerTerm;
    mVerbStemStrategy = other.mVerbStemStrategy;
    mApproximateSearch = other.mApproximateSearch;
    mApproxPrefixLength = other.mApproxPrefixLength;
    mExactMatchesOnly = other.mExactMatchesOnly;
    mSearchString = other.mSearchString;
    mSearchResultStrings = other.mSearchResultStrings;
    mSearchResults = other.mSearchResults;
    mNRegexMatches = other.mNRegexMatches;
    mRegexOptions = other.mRegexOptions;
    mRegexIterator = other.mRegexIterator;
    mRegexStarted = other.mRegexStarted;
    mRegexCancelled = other.mRegexCancelled;
    mScreenBuffer = other.mScreenBuffer;
    mFirstVisibleChar = cellAt(first);
    mLastVisibleChar = cellAt(last);
    mScrollValue = other.mScrollValue;
    mScrollMin = other.mScrollMin;
    mScrollMax = other.mScrollMax;
    mScrollPage = other.mScrollPage;
    mSelectedTerm = other.mSelectedTerm;
    mSelectedPosition = other.mSelectedPosition;
    mSelectedOffset = other.mSelectedOffset;
    mSelectionStart = other.mSelectionStart;
    mSelectionEnd = other.mSelectionEnd;
    mPenDown = other.mPenDown;
    if (penDown >= 0)
        mPenDownChar = cellAt(penDown);
    else
        mPenDownChar.clear();
    mHeadwordIndent = other.mHeadwordIndent;
    mContinuationIndent = other.mContinuationIndent;
    mEntryIndent = other.mEntryIndent;
    mTTSURL = other.mTTSURL;
    mTTSEnabled = other.mTTSEnabled;
}

void QWListBox::clear()
{
    mRect = QWLRectangle();
    mCurrentFontStyle = 0;
    mCurrentColor = kQWLTextColor;
    for (int i = 0; i < kQWLNCaptions; ++i) mCaptions[i].clear();
    mSearchType = kQWStemmedSearch;
    mQWDataManager = nullptr;
    mSearchLanguage = kQWNoLanguage;
    mTranslationLanguage = kQWNoLanguage;
    mProduct = 0;
    mMaxLinesPerTerm = 1;
    mVerbStemStrategy = 1;
    mApproximateSearch = true;
    mApproxPrefixLength = 2;
    mExactMatchesOnly = false;
    mSearchString = qwstring();
    mSearchResultStrings.clear();
    mSearchResults.clear();
    mNRegexMatches = 0;
    mRegexOptions.clear();
    mRegexIterator.clear();
    mRegexStarted = false;
    mRegexCancelled = 0;
    mPenDown = 0;
    mPenDownChar.clear();
    mScreenBuffer.clear();
    mFirstVisibleChar = mScreenBuffer.end();
    mLastVisibleChar = mScreenBuffer.end();
    mScrollValue = 0;
    mScrollMin = 0;
    mScrollMax = 0;
    mScrollPage = 0;
    mSelectedTerm.clear();
    mSelectedPosition = 0;
    mSelectedOffset = 0;
    mSelectionStart = 0;
    mSelectionEnd = -1;
    mHeadwordIndent = 4;
    mContinuationIndent = 16;
    mEntryIndent = 20;
    mTTSURL = qwstring();
    mTTSEnabled = false;
}

void QWListBox::setLanguages(QWLanguage search, QWLanguage translation, unsigned long product, bool redraw)
{
    if (mQWDataManager == nullptr) return;
    if (search == kQWSynonyms) {
        QWLanguage const swapped = search;
        search = translation;
        translation = swapped;
    }
    if (search == mSearchLanguage && translation == mTranslationLanguage && product == mProduct) return;
    mSearchLanguage = search;
    mTranslationLanguage = translation;
    mProduct = product;
    clearScreenBuffer();
    mSearchResults.clear();
    mSearchResultStrings.clear();
    clearSelection();
    mTTSEnabled = brandProduct();
    if (redraw) {
        resetScrollBar();
        draw(true);
    }
}

void QWListBox::setCaption(QWLCaptionID captionID, qwstring const& text)
{
    if (!QW_CHECK(captionID >= kQWLFirstCaption && captionID < kQWLNCaptions)) return;
    mCaptions[captionID] = text;
}

void QWListBox::setRect(QWLRectangle const& rect)
{
    if (rect == mRect) return;
    mRect = rect;
    clearSelection();
    fillScreenBuffer();
}

void QWListBox::setIndents(long headwordLeft, long continuation, long entryLeft)
{
    mHeadwordIndent = headwordLeft;
    mContinuationIndent = continuation;
    mEntryIndent = entryLeft;
}

void QWListBox::refresh()
{
    resetScrollBar();
    draw(true);
}

void QWListBox::rebuild()
{
    fillScreenBuffer();
    resetScrollBar();
    draw(true);
}

void QWListBox::setString(qwstring const& text)
{
    clearScreenBuffer();
    long x = 0;
    long y = 0;
    QWLCellIterator insertion = mScreenBuffer.end();
    addFormattedStringToScreenBuffer(insertion, text, x, y, false, 0);
    mFirstVisibleChar = mScreenBuffer.begin();
    setLastVisibleChar();
}

unsigned long QWListBox::getGFSOptions() const
{
    unsigned long flags;
    switch (mSearchType) {
    case kQWBrowsingSearch: flags = 1; break;
    case kQWStemmedSearch: flags = 3; break;
    case kQWRegexSearch: flags = 5; break;
    default: flags = 1; break;
    }
    if (mTTSEnabled) flags |= 8;
    return flags;
}

void QWListBox::endPress()
{
    mPenDown = 0;
    mPenDownChar.clear();
}

void QWListBox::clearScreenBuffer()
{
    endPress();
    mScreenBuffer.clear();
    mFirstVisibleChar = mScreenBuffer.end();
    mLastVisibleChar = mScreenBuffer.end();
}

void QWListBox::setLastVisibleChar()
{
    if (mFirstVisibleChar.isAtEnd()) {
        mLastVisibleChar = mFirstVisibleChar;
        return;
    }
    long const limit = mFirstVisibleChar->mRect.top + mRect.height;
    // The first visible cell always counts as visible, even in a list lower than a line: the
    // last visible cell must never stand before the first.
    QWLCellIterator last = mFirstVisibleChar;
    QWLCellIterator it = mFirstVisibleChar;
    for (++it; !it.isAtEnd(); ++it) {
        if (it->bottom() > limit) break;
        last = it;
    }
    mLastVisibleChar = last;
}

int QWListBox::cellIndex(QWListConstIterator<QWLCharInfo> const& target) const
{
    int index = 0;
    for (QWListConstIterator<QWLCharInfo> it = mScreenBuffer.begin(); !it.isAtEnd(); ++it, ++index)
        if (it == target) return index;
    return -1;  // the end, or no cell of this buffer
}

QWLCellIterator QWListBox::cellAt(int index)
{
    QWLCellIterator it = mScreenBuffer.begin();
    if (index < 0) return mScreenBuffer.end();
    for (int i = 0; i < index && !it.isAtEnd(); ++i) ++it;
    return it;
}

void QWListBox::getRegexSearchPosition(unsigned long& min, unsigned long& max, unsigned long& position) const
{
    min = mRegexIterator.getMinPosition();
    max = mRegexIterator.getMaxPosition();
    position = mRegexIterator.getPosition();
}
