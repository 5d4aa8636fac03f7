// QWListBox: the engine's result list, independent of any window system.
//
// It runs a look-up through the data manager, keeps the merged-list positions it found together
// with each term's tagged display text (doc/tagged-text.md), lays that text out into a screen
// buffer of positioned character cells, scrolls and hit-tests the buffer, keeps a selection and
// paints. Every pixel, font, colour and scroll-bar operation goes through the fifteen pure virtual
// operations below, which the application implements in a subclass; the subclass also measures
// its font and writes mLineHeight.
//
// The class is split over several files by concern: qwlistbox.cpp (state, options, set-up),
// qwlistboxlayout.cpp (reading tagged text into cells), qwlistboxdraw.cpp (painting),
// qwlistboxsearch.cpp (filling the buffer, cancelling and closing a regular-expression search),
// qwlistboxlookup.cpp (the operations that start or step a look-up in the data manager: find,
// continueRegexSearch, the thumb, top and bottom, browseToSelectedStem), qwlistboxscroll.cpp
// (scroll bar and scrolling), qwlistboxselection.cpp (hit test, pointer, selection) and
// qwlistboxnavigation.cpp (keyboard moves).
//
// What must hold between public operations:
//   - mSearchResults and mSearchResultStrings are equally long, element for element;
//   - the screen buffer holds, per result laid out, that term's cells followed by one terminator
//     cell (code 0); the first cell of a term has flag kQWLTermStart. Texts laid out by setString
//     have no terminator;
//   - mFirstVisibleChar and mLastVisibleChar stand on cells of the buffer (or at its end when it
//     is empty), mFirstVisibleChar on the first cell of its line and mLastVisibleChar never before
//     it;
//   - mPenDownChar is set only while mPenDown is 1; anything that removes cells ends the press,
//     so that no operation ever follows a removed cell.
// The list has no threads; every call runs on the caller's user-interface thread.
#ifndef QWLISTBOX_H
#define QWLISTBOX_H

#include "qwcontainers.h"
#include "qwdmiterator.h"
#include "qwdmregexoptions.h"
#include "qwlanguage.h"
#include "qwstring.h"
#include "qwutilities.h"

class QWDataManager;

// A rectangle in pixels: the list's area in its window, or a cell in buffer coordinates.
struct QWLRectangle {
    long top;
    long left;
    long width;
    long height;

    QWLRectangle() : top(0), left(0), width(0), height(0) {}
    QWLRectangle(long t, long l, long w, long h) : top(t), left(l), width(w), height(h) {}
    bool operator==(QWLRectangle const& o) const
    {
        return top == o.top && left == o.left && width == o.width && height == o.height;
    }
    bool operator!=(QWLRectangle const& o) const { return !(*this == o); }
};

// Colour indexes; the implementation maps them to real colours.
enum QWLColor : int {
    kQWLBackgroundColor = 0,
    kQWLTextColor = 1,       // default text, restored after each paint
    kQWLBlueColor = 2,       // box frames, sense numbers
    kQWLHeadwordColor = 4,   // default text of the engine's own products
    kQWLGreyColor = 5,
    kQWLPurpleColor = 6,
    kQWLGreenColor = 7,
    kQWLHighlightColor = 8   // the selection
};

// Scroll events from the platform's bar and wheel.
enum QWLEvent : int {
    kQWLLineUp = 1,
    kQWLLineDown = 2,
    kQWLWheelUp = 3,
    kQWLWheelDown = 4,
    kQWLPageUp = 5,
    kQWLPageDown = 6,
    kQWLThumbPosition = 7
};

// Caption slots, filled by the application from its string table.
enum QWLCaptionID : int {
    kQWLFirstCaption = 0,
    kQWLEmptyListCaption = 0,
    kQWLUnusedCaption = 1,
    kQWLNoExactMatchCaption = 2,     // holds "<SEARCHSTRING>"
    kQWLSuggestionCaption = 3,       // holds "<SEARCHSTRING>"
    kQWLRegexCompleteCaption = 4,
    kQWLRegexRunningCaption = 5,
    kQWLRegexMaxResultsCaption = 6,  // holds "<NRESULTS>"
    kQWLRegexCancelledCaption = 7,
    kQWLNCaptions = 8
};

// Font style bits passed to setFont.
enum {
    kQWLBold = 0x1,
    kQWLItalic = 0x2,
    kQWLUnderline = 0x4,
    kQWLSuperscriptDigits = 0x8,  // turned into kQWLUnicodeFace on digits by the layout
    kQWLSubscriptDigits = 0x10,   // likewise
    kQWLSmaller = 0x20,
    kQWLSmallest = 0x40,
    kQWLUnicodeFace = 0x80
};

// Cell flags.
enum {
    kQWLSelectedCell = 0x1,
    kQWLTermStartCell = 0x2,      // first cell of a term
    kQWLHeadwordStartCell = 0x4,  // on the first cell of a term that is the first of its headword
    kQWLWordLinkCell = 0x8,       // part of a clickable word
    kQWLBoxCell = 0x10,           // inside a box
    kQWLIconCell = 0x20           // the speaker icon
};

// The code of a speaker-icon cell. A cell is an icon by its flag kQWLIconCell, never by its code
// alone: text may hold the ideograph of the same number.
enum { kQWLSpeakerIcon = 0x8000 };

// One laid-out character.
struct QWLCharInfo {
    unsigned long mCode;        // the code point drawn; 0 ends a term (never drawn)
    unsigned long mKind;        // 0 plain, 1 search-language word, 2 translation word
    unsigned long mFontStyle;   // style bits
    QWLColor mColor;
    QWLRectangle mRect;         // buffer coordinates: x from the list's left, y from the buffer top
    unsigned long mFlags;       // cell flags
    long mDefinition;           // the definition the character belongs to (the last "\F")

    QWLCharInfo() : mCode(0), mKind(0), mFontStyle(0), mColor(kQWLTextColor), mRect(), mFlags(0), mDefinition(0) {}
    bool isTerminator() const { return mCode == 0; }
    bool isIcon() const { return (mFlags & kQWLIconCell) != 0; }
    long bottom() const { return mRect.top + mRect.height; }
    long right() const { return mRect.left + mRect.width; }
};

typedef QWList<QWLCharInfo> QWLScreenBuffer;
typedef QWListIterator<QWLCharInfo> QWLCellIterator;

class QWListBox {
public:
    QWListBox();
    QWListBox(QWDataManager* dataManager, QWLRectangle const& rect);
    QWListBox(QWListBox const& other);
    QWListBox& operator=(QWListBox const& other);

    // ---- The operations the application implements, in slot order ----
    virtual ~QWListBox();
    virtual void getScrollBar(long& position, long& min, long& max, long& page) = 0;
    virtual void setFont(unsigned long style) = 0;
    virtual unsigned long getFont() = 0;
    virtual void setColor(QWLColor color) = 0;
    virtual QWLColor getColor() = 0;
    virtual void setScrollBar(long position, long min, long max, long page) = 0;
    virtual void eraseBackground() = 0;
    virtual void fillRect(QWLRectangle const& rect, QWLColor color) = 0;
    virtual void frameRect(QWLRectangle const& rect, QWLColor color) = 0;
    virtual long getCharWidth(unsigned long codePoint) = 0;
    virtual void drawString(qwstring const& text, long x, long y, QWLColor background) = 0;
    virtual long getIconWidth() = 0;
    virtual void drawIcon(long x, long y, QWLColor background) = 0;
    // The path is relative, as QWDMIterator::getTTSPath gives it; the text is a fixed test text.
    virtual void playTTS(qwstring const& text, qwstring const& path) = 0;

    // ---- State and options ----
    // Every field back to its initial value, except the line height.
    void clear();
    // Stores the pair and product (a search language of 255, the thesaurus, swaps the two);
    // nothing without a data manager or when all three are unchanged. Empties the list.
    void setLanguages(QWLanguage search, QWLanguage translation, unsigned long product, bool redraw);
    void setSearchType(QWSearchType type) { mSearchType = type; }
    QWSearchType getSearchType() const { return mSearchType; }
    QWLanguage getSearchLanguage() const { return mSearchLanguage; }
    QWLanguage getTranslationLanguage() const { return mTranslationLanguage; }
    unsigned long getProduct() const { return mProduct; }
    QWLanguage getOtherLanguage(QWLanguage language) const
    {
        return language != mSearchLanguage ? mSearchLanguage : mTranslationLanguage;
    }
    void setCaption(QWLCaptionID captionID, qwstring const& text);
    void setQWDManager(QWDataManager* dataManager) { mQWDataManager = dataManager; }
    void setRect(QWLRectangle const& rect);
    QWLRectangle const& getRect() const { return mRect; }
    long getLineHeight() const { return mLineHeight; }

    void enableApproximateSearch(bool on) { mApproximateSearch = on; }
    bool isApproximateSearchEnabled() const { return mApproximateSearch; }
    void setApproxMatchPrefixLength(unsigned long length) { mApproxPrefixLength = length == 0 ? 2 : length; }
    unsigned long getApproxMatchPrefixLength() const { return mApproxPrefixLength; }
    void enableExactMatchesOnly(bool on) { mExactMatchesOnly = on; }
    bool isExactMatchesOnlyEnabled() const { return mExactMatchesOnly; }
    void setMaxLinesPerTerm(unsigned long n) { mMaxLinesPerTerm = n; }
    unsigned long getMaxLinesPerTerm() const { return mMaxLinesPerTerm; }
    void setVerbStemStrategy(long strategy) { mVerbStemStrategy = strategy; }
    long getVerbStemStrategy() const { return mVerbStemStrategy; }
    void setIndents(long headwordLeft, long continuation, long entryLeft);
    void enableTTS(bool on) { mTTSEnabled = on; }
    bool isTTSEnabled() const { return mTTSEnabled; }
    void setTTSURL(qwstring const& url) { mTTSURL = url; }
    qwstring const& getTTSURL() const { return mTTSURL; }
    void setRegexOptions(QWDMRegexOptions const& options) { mRegexOptions = options; }

    // ---- Searching and painting ----
    // Runs a search in the language given (the search or the translation language) and lays the
    // results out; draws nothing.
    void find(qwstring const& text, QWLanguage language);
    void draw(bool erase);
    void refresh();
    void rebuild();
    // Lays out one tagged text alone from (0, 0), without a terminator cell.
    void setString(qwstring const& text);

    // Regular-expression searches run one word-list position per call.
    bool continueRegexSearch();
    void cancelRegexSearch();
    void closeRegexSearch();
    unsigned long getNRegexMatches() const { return mNRegexMatches; }
    void getRegexSearchPosition(unsigned long& min, unsigned long& max, unsigned long& position) const;

    // ---- Scrolling ----
    // True for events 1 to 7; draws nothing.
    bool handleScrollEvent(QWLEvent event, unsigned long position);
    void resetScrollBar();
    long getScrollBarValue() const { return mScrollValue; }
    long getScrollBarMin() const { return mScrollMin; }
    long getScrollBarMax() const { return mScrollMax; }
    long getScrollBarPage() const { return mScrollPage; }

    // ---- Pointer, keys and selection (list-window coordinates) ----
    bool onPenDown(long x, long y);
    bool onPenMove(long x, long y);
    bool onPenUp(long x, long y);
    bool goUp();
    bool goDown();
    bool goLeft();
    bool goRight();
    bool goToTop();
    bool goToBottom();
    void selectTopResult();

    void getSelectedString(qwstring& out) const;
    // In window coordinates: the cells' buffer positions plus the list's left and top, minus the
    // first visible top (so a window can test a client point against it). All zero when nothing
    // is selected.
    void getSelectedRect(QWLRectangle& rect) const;
    bool isSelectionInATranslation() const;
    void getSelectedDefinition(QWDMIterator& term, long& definition) const;
    bool isSelectedDefinitionModifiable() const;
    bool deleteSelectedDefinition();
    void browseToSelectedStem();
    void clearSelection();

    qwstring getVisibleString() const;
    qwstring getTopVisibleLine() const;
    qwstring getScreenBufferString(QWListConstIterator<QWLCharInfo> const& start) const;

    // Read access for tests and the application's diagnostics.
    QWLScreenBuffer const& getScreenBuffer() const { return mScreenBuffer; }
    QWList<QWDMIterator> const& getSearchResults() const { return mSearchResults; }
    QWList<qwstring> const& getSearchResultStrings() const { return mSearchResultStrings; }
    QWListConstIterator<QWLCharInfo> getFirstVisibleChar() const { return mFirstVisibleChar; }
    QWListConstIterator<QWLCharInfo> getLastVisibleChar() const { return mLastVisibleChar; }

protected:
    // The search flags passed to the term renderers.
    unsigned long getGFSOptions() const;
    void fillScreenBuffer();
    void addTermToScreenBuffer(QWDMIterator const& it, qwstring const& text, QWLCellIterator& insertion,
                               long& x, long& y);
    void appendStringToScreenBuffer(qwstring const& text, long& x, long& y);
    void addFormattedStringToScreenBuffer(QWLCellIterator& insertion, qwstring const& text, long& x, long& y,
                                          bool selected, unsigned long maxLines);
    bool addCharToScreenBuffer(QWLCellIterator& insertion, QWLCharInfo& cell, long x, long y, bool unused);
    void clearScreenBuffer();
    void setLastVisibleChar();
    void drawTerm(QWLCellIterator& it, QWLColor background);
    void drawBoxes();
    long highlightSelectedTerm(QWLColor color);
    void redrawSelection(QWLColor color);
    void pruneScreenBuffer(bool below);
    bool scrollScreenBuffer(long dy);
    // Hit test: where 0 on a cell, 1 left of it, 2 past the end of a line or of the buffer.
    void pointToCharPosition(long x, long y, QWDMIterator& term, unsigned long& position, unsigned long& offset,
                             QWLCellIterator& lineStart, QWLCellIterator& cell, long& count, int& where);
    void getTermFromSBLocation(QWLCellIterator const& cell, QWDMIterator& term);
    QWListIterator<QWDMIterator> getFirstVisibleResult();

    // Written by the subclass after it measured its font; below 1 nothing is laid out.
    long mLineHeight;

private:
    // The most regular-expression matches a list collects.
    static unsigned long const kMaxRegexMatches = 50;

    struct LayoutRun;
    friend struct LayoutRun;

    void copyFrom(QWListBox const& other);
    // The text of a term with the current search flags (flags given: with those).
    void fetchText(QWDMIterator const& it, qwstring& out) const;
    void fetchText(QWDMIterator const& it, qwstring& out, unsigned long flags) const;
    // Ends a press whose cell may be removed.
    void endPress();
    // Browsing: appends the term after the last result and lays it out at the end; false at the
    // word list's end.
    bool extendBrowsingBelow(long& x, long& y);
    // Browsing: inserts earlier terms at the buffer's front, whole groups, at least the pixels
    // needed; false at the word list's beginning. shift is how far the cells that were there
    // moved down.
    bool extendBrowsingAbove(long needed, long& shift);
    void replaceResults(QWDMIterator const& it, unsigned long flags);
    void lineOf(QWLCellIterator it, QWLCellIterator& lineFirst) const;
    bool firstSelectedCell(QWLCellIterator& out);
    // Repaints one cell on the background given (a drag changed its selected state).
    void repaintCell(QWLCharInfo const& cell, QWLColor background);
    void press(long x, long y);
    // Scrolls line by line until the target's line is visible; the target follows its cell.
    bool scrollToShow(QWLCellIterator& target);
    // Scrolls by dy; the walk position follows its cell (at the end when the cell went).
    bool scrollKeeping(QWLCellIterator& walk, long dy);
    // Shows the target, then presses and releases on it (inset pixels inside its corner).
    bool pressOn(QWLCellIterator target, long inset);
    int cellIndex(QWListConstIterator<QWLCharInfo> const& it) const;
    QWLCellIterator cellAt(int index);
    bool stemmingSearch() const { return mSearchType == kQWStemmedSearch; }
    bool browsingSearch() const { return mSearchType == kQWBrowsingSearch; }
    bool regexSearch() const { return mSearchType == kQWRegexSearch; }
    bool brandProduct() const { return mProduct >= 8 && mProduct <= 16; }

    QWLRectangle mRect;
    unsigned long mCurrentFontStyle;
    QWLColor mCurrentColor;
    qwstring mCaptions[kQWLNCaptions];
    QWSearchType mSearchType;
    QWDataManager* mQWDataManager;  // not owned
    QWLanguage mSearchLanguage;
    QWLanguage mTranslationLanguage;
    unsigned long mProduct;
    unsigned long mMaxLinesPerTerm;  // stemming searches only
    long mVerbStemStrategy;
    bool mApproximateSearch;
    unsigned long mApproxPrefixLength;
    bool mExactMatchesOnly;
    qwstring mSearchString;  // UTF-8
    QWList<qwstring> mSearchResultStrings;  // beside mSearchResults; empty: not fetched yet
    QWList<QWDMIterator> mSearchResults;
    unsigned long mNRegexMatches;
    QWDMRegexOptions mRegexOptions;
    QWDMIterator mRegexIterator;
    bool mRegexStarted;  // a regular-expression search was set up and not cleared since
    long mRegexCancelled;
    QWLScreenBuffer mScreenBuffer;
    QWLCellIterator mFirstVisibleChar;
    QWLCellIterator mLastVisibleChar;
    long mScrollValue;
    long mScrollMin;
    long mScrollMax;
    long mScrollPage;
    QWDMIterator mSelectedTerm;
    unsigned long mSelectedPosition;
    unsigned long mSelectedOffset;
    long mSelectionStart;
    long mSelectionEnd;  // -1: nothing selected
    QWLCellIterator mPenDownChar;
    long mPenDown;
    long mHeadwordIndent;
    long mContinuationIndent;
    long mEntryIndent;
    qwstring mTTSURL;
    bool mTTSEnabled;
};

#endif
