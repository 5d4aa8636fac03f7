// QWListBox: laying tagged text out into character cells.
//
// One layout run reads a text through QWTaggedTextReader (doc/tagged-text.md), keeps the style
// and colour stacks, measures each character through the list's getCharWidth/getIconWidth,
// wraps lines at word starts with hanging indents, numbers senses and inserts one cell per
// visible character before the insertion point. Text that a command implies (sense numbers, the
// sense-number style) is laid out where it stands instead of being inserted into the string.
//
// A run never touches cells it did not lay out, except to widen the one cell before it at an
// italic seam: the line-limit cut steps back at most to the run's own first cell.
#include "qwlistbox.h"

#include "qwassert.h"
#include "qwtaggedtext.h"

#include <vector>

namespace {

// The noncharacter that stands for a backslash in text that must show literally (a search
// string inside a caption): no module text can hold it, and the layout draws it as "\".
unsigned long const kLiteralBackslash = 0xFDD0;
unsigned long const kWordJoiner = 0x2060;

bool isSpaceCode(unsigned long c)
{
    return qw_isspace(c);
}

// Reports a broken expectation of the text under the name the application's log knows it by.
#define QWL_REPORT(text) ReportAssertion(text, __FILE__, __LINE__)

}  // namespace

struct QWListBox::LayoutRun {
    LayoutRun(QWListBox& list, QWLCellIterator& insertion, long& x, long& y, bool selected,
              unsigned long maxLines)
        : mList(list), mInsertion(insertion), mX(x), mY(y), mSelected(selected), mMaxLines(maxLines),
          mLineLeft(list.mHeadwordIndent), mContinuation(list.mContinuationIndent)
    {
    }

    // Reads one text; false when the layout must end (line limit, cut-off command).
    bool read(QWTaggedTextBuffer const& text, bool inserted);

    bool command(QWTaggedToken const& token, QWTaggedTextReader& reader, QWTaggedTextBuffer const& text);
    void push(unsigned long letter, QWTaggedTextReader& reader, bool& stop);
    void pop(unsigned long letter, QWTaggedTextReader& reader, QWTaggedTextBuffer const& text, bool& stop);
    // Lays out one character; false when the line limit cut the text.
    bool layOut(unsigned long ch, bool icon = false);
    void lineBreak();
    void blockLineFeed();
    // A "\T" command; false when the line limit is reached.
    bool countLine();
    void cut();

    unsigned long style() const { return mFontStack.empty() ? 0 : mFontStack.back(); }
    QWLColor color() const { return mColorStack.empty() ? mDefaultColor : mColorStack.back(); }
    unsigned long defaultLineColor() const { return mList.brandProduct() ? kQWLTextColor : kQWLHeadwordColor; }
    bool spacedNumbers() const
    {
        unsigned long const p = mList.mProduct;
        return p == 11 || p == 12 || p == 13 || p == 16;
    }
    // A sense number set straight after a letter would read as part of the word before it
    // ("fascicolo2."): it gets a space unless it starts its line or a space already precedes it.
    bool needsSpaceBefore() const;

    QWListBox& mList;
    QWLCellIterator& mInsertion;
    long& mX;
    long& mY;
    bool const mSelected;
    unsigned long const mMaxLines;

    std::vector<unsigned long> mFontStack;
    std::vector<QWLColor> mColorStack;
    QWLColor mDefaultColor = kQWLTextColor;
    unsigned long mKind = 1;
    unsigned long mFlags = 0;
    long mDefinition = 0;
    int mSenseCounter = 0;
    long mLineLeft;
    long mContinuation;
    bool mHasWordStart = false;
    QWLCellIterator mWordStart;
    long mWordStartX = 0;
    unsigned long mLineCount = 0;
    bool mFirstLineCommand = true;
    long mCharIndex = 0;
    bool mHasPrevious = false;
    unsigned long mPrevious = 0;
    bool mPreviousItalic = false;
    long mCellsLaidOut = 0;  // cells of this run before the insertion point
};

void QWListBox::addFormattedStringToScreenBuffer(QWLCellIterator& insertion, qwstring const& text, long& x, long& y,
                                                 bool selected, unsigned long maxLines)
{
    // Without a measured line height there are no lines to lay out into.
    if (mLineHeight < 1) return;
    QWTaggedTextBuffer const codes(text);
    LayoutRun run(*this, insertion, x, y, selected, maxLines);
    run.read(codes, false);
}

bool QWListBox::LayoutRun::read(QWTaggedTextBuffer const& text, bool inserted)
{
    QWTaggedTextReader reader(text);
    while (!reader.atEnd()) {
        QWTaggedToken const token = reader.next();
        if (token.mKind == QWTaggedToken::kCharacter) {
            unsigned long const c = token.mCharacter;
            if (c == '\\' && reader.atEnd() && !inserted) {
                // A lone backslash at the end: the text was cut inside a command.
                QWL_REPORT("!sIt.isAtEnd()");
                return false;
            }
            if (c == 13 || c == 10) {
                lineBreak();
                continue;
            }
            if (!layOut(c)) return false;
            continue;
        }
        if (token.mCut) {
            QWL_REPORT("!sIt.isAtEnd()");
            return false;
        }
        if (token.mKind == QWTaggedToken::kUnknownCommand || token.mCharacter == 'M' || token.mCharacter == 'm') {
            // No command of the layout: the backslash shows, and what follows is read as text.
            if (!layOut('\\')) return false;
            unsigned long const letter = token.mCharacter;
            if (letter == 13 || letter == 10)
                lineBreak();
            else if (!layOut(letter))
                return false;
            if (token.mHasArgument) {
                unsigned long const argument = token.mArgument;
                if (argument == 13 || argument == 10)
                    lineBreak();
                else if (!layOut(argument))
                    return false;
            }
            continue;
        }
        if (!command(token, reader, text)) return false;
    }
    return true;
}

bool QWListBox::LayoutRun::command(QWTaggedToken const& token, QWTaggedTextReader& reader,
                                   QWTaggedTextBuffer const& text)
{
    unsigned long const argument = token.mArgument;
    switch (token.mCharacter) {
    case 'A':
        return layOut(kQWLSpeakerIcon, true);
    case 'F':
        if (argument >= static_cast<unsigned long>('0'))
            mDefinition = static_cast<long>(argument - '0');
        else
            QWL_REPORT("*sIt >= qwchar('0')");
        return true;
    case 'D': {
        ++mSenseCounter;
        mFlags &= ~static_cast<unsigned long>(kQWLWordLinkCell);
        qwstring number;
        if (spacedNumbers())
            number.appendFormat(" %d.", mSenseCounter);
        else
            number.appendFormat(needsSpaceBefore() ? " %d." : "%d.", mSenseCounter);
        return read(QWTaggedTextBuffer(number), true);
    }
    case 'T':
        if (!countLine()) return false;
        switch (argument) {
        case 'M':
        case 'E':
        case 'P':
        case 'B':  // a box line stands where an entry line stands
            blockLineFeed();
            mLineLeft = argument == 'M' ? mList.mHeadwordIndent : mList.mEntryIndent;
            mX = mLineLeft;
            mContinuation = mList.mContinuationIndent;
            mDefaultColor = static_cast<QWLColor>(defaultLineColor());
            mKind = 1;
            if (argument != 'P') mSenseCounter = 0;
            return true;
        case 'C':
            mLineLeft = mList.mEntryIndent;
            mContinuation = mList.mContinuationIndent;
            mDefaultColor = static_cast<QWLColor>(defaultLineColor());
            mKind = 1;
            return true;
        case 'G':
            return true;
        default:
            QWL_REPORT("false");
            return true;
        }
    case 'P':
        switch (argument) {
        case 'B':
        case 'D':
        case 'P':
        case 'R':
        case 'X':
            blockLineFeed();
            mLineLeft = mList.mEntryIndent;
            mX = mLineLeft;
            mContinuation = argument == 'B' ? 0 : mList.mContinuationIndent;
            mKind = 1;
            return true;
        default:
            return true;
        }
    case 'p':
    case 't':
        return true;
    case 'S': {
        bool stop = false;
        push(argument, reader, stop);
        return !stop;
    }
    case 's': {
        bool stop = false;
        pop(argument, reader, text, stop);
        return !stop;
    }
    default:
        return true;
    }
}

void QWListBox::LayoutRun::push(unsigned long letter, QWTaggedTextReader& reader, bool& stop)
{
    unsigned long newStyle = style();
    QWLColor newColor = color();
    switch (letter) {
    case 'P': newStyle = 0; break;
    case 'B': newStyle |= kQWLBold; break;
    case 'I': newStyle |= kQWLItalic; break;
    case 'L': newStyle |= kQWLUnderline; break;
    case '^': newStyle |= kQWLSuperscriptDigits; break;
    case '_': newStyle |= kQWLSubscriptDigits; break;
    case '-': newStyle |= kQWLSmaller; break;
    case '<': newStyle |= kQWLSmallest; break;
    case 'U': newStyle |= kQWLUnicodeFace; break;
    case 'k': newColor = kQWLTextColor; break;
    case 'b': newColor = kQWLBlueColor; break;
    case 'r': newColor = kQWLHeadwordColor; break;
    case 'y': newColor = kQWLGreyColor; break;
    case 'p': newColor = kQWLPurpleColor; break;
    case 'g': newColor = kQWLGreenColor; break;
    case 'l': newColor = kQWLHighlightColor; break;
    case 'S': mKind = 1; break;
    case 'T': mKind = 2; break;
    case 'W':
    case 'X': mFlags |= kQWLWordLinkCell; break;
    case 'x': mFlags |= kQWLBoxCell; break;
    case '#':
        break;
    case 'N':
        // The hidden part ends with the next "\sN", which closes nothing: the push stays.
        while (!reader.atEnd()) {
            QWTaggedToken const skipped = reader.next();
            if (skipped.isCommand('s') && skipped.mHasArgument && skipped.mArgument == 'N') break;
        }
        newColor = kQWLGreyColor;
        break;
    case 'n':
        return;
    default:
        QWL_REPORT("false");
        if (letter == '+') return;
        break;
    }
    mFontStack.push_back(newStyle);
    mColorStack.push_back(newColor);
    if (letter == '#') {
        QWTaggedTextBuffer const style(spacedNumbers() ? " \\SB\\Sb\\S<" : "\\SB\\Sb\\S<");
        if (!read(style, true)) stop = true;
    }
}

void QWListBox::LayoutRun::pop(unsigned long letter, QWTaggedTextReader& reader, QWTaggedTextBuffer const& text,
                               bool& stop)
{
    switch (letter) {
    case 'S':
    case 'T': mKind = 0; break;
    case 'W':
    case 'X': mFlags &= ~static_cast<unsigned long>(kQWLWordLinkCell); break;
    case 'x': mFlags &= ~static_cast<unsigned long>(kQWLBoxCell); break;
    case '#':
    case '-': case '<': case 'B': case 'I': case 'L': case 'N': case 'P': case 'U': case '^': case '_':
    case 'b': case 'g': case 'k': case 'l': case 'n': case 'p': case 'r': case 'y':
        break;
    default:
        QWL_REPORT("false");
        break;
    }
    if (letter != '+') {
        if (mFontStack.empty())
            QWL_REPORT("!fontStack.empty()");
        else
            mFontStack.pop_back();
        if (mColorStack.empty())
            QWL_REPORT("!mColorStack.empty()");
        else
            mColorStack.pop_back();
    }
    if (letter == '#') {
        QWTaggedTextBuffer close(".\\s<\\sb\\sB");
        int const next = reader.position();
        if (next < text.length() && text[next] != ' ') close.append(' ');
        if (!read(close, true)) stop = true;
    }
}

bool QWListBox::LayoutRun::needsSpaceBefore() const
{
    // Terms' zero terminators are no text: the question is what shows before the number.
    QWLCellIterator before = mInsertion;
    while (!(before == mList.mScreenBuffer.begin())) {
        --before;
        if (before->mRect.top != mY) return false;  // the number starts its line
        if (before->mCode != 0) return !isSpaceCode(before->mCode);
    }
    return false;
}

void QWListBox::LayoutRun::lineBreak()
{
    mY += mList.mLineHeight;
    mX = mLineLeft;
    mHasWordStart = false;
}

void QWListBox::LayoutRun::blockLineFeed()
{
    if (mInsertion == mList.mScreenBuffer.begin()) return;  // nothing above to leave
    mY += mList.mLineHeight;
    mHasWordStart = false;
}

bool QWListBox::LayoutRun::countLine()
{
    if (mFirstLineCommand) {
        mFirstLineCommand = false;
        return true;
    }
    ++mLineCount;
    return mMaxLines == 0 || mLineCount < mMaxLines;
}

bool QWListBox::LayoutRun::layOut(unsigned long ch, bool icon)
{
    if (ch == 0) return true;  // a zero from the text would pass for a terminator

    unsigned long const cellStyle = style();
    QWLColor const cellColor = color();
    mList.mCurrentFontStyle = cellStyle;
    mList.mCurrentColor = cellColor;

    // Italic seam: the upright cell before italic text gets one more pixel.
    bool const italic = (cellStyle & kQWLItalic) != 0;
    if (italic != (mHasPrevious && mPreviousItalic)) {
        if (!(mInsertion == mList.mScreenBuffer.begin())) {
            QWLCellIterator before = mInsertion;
            --before;
            before->mRect.width += 1;
        }
        mX += 1;
    }

    QWLCharInfo cell;
    cell.mFlags = mFlags;
    if (mSelected && mCharIndex >= mList.mSelectionStart && mCharIndex <= mList.mSelectionEnd)
        cell.mFlags |= kQWLSelectedCell;
    if (icon) cell.mFlags |= kQWLIconCell;
    ++mCharIndex;
    cell.mCode = ch;
    cell.mKind = qw_iswordchar(ch) ? mKind : 0;
    cell.mFontStyle = cellStyle;
    cell.mColor = cellColor;
    cell.mDefinition = mDefinition;
    mList.addCharToScreenBuffer(mInsertion, cell, mX, mY, false);
    ++mCellsLaidOut;
    QWLCellIterator added = mInsertion;
    --added;
    long const width = cell.mRect.width;

    if (mHasPrevious && isSpaceCode(mPrevious)) {
        mHasWordStart = true;
        mWordStart = added;
        mWordStartX = mX;
    }

    if (mX + width > mList.mRect.width) {
        if (mMaxLines != 0 && mLineCount + 1 >= mMaxLines) {
            cut();
            return false;
        }
        ++mLineCount;
        long const target = mLineLeft + mContinuation;
        if (mHasWordStart) {
            long const dx = target - mWordStartX;
            for (QWLCellIterator it = mWordStart; it != mInsertion; ++it) {
                it->mRect.left += dx;
                it->mRect.top += mList.mLineHeight;
            }
            mX += dx;
        } else {
            added->mRect.left = target;
            added->mRect.top += mList.mLineHeight;
            mX = target;
        }
        mY += mList.mLineHeight;
        mHasWordStart = false;
    }
    mX += width;
    mHasPrevious = true;
    mPrevious = ch;
    mPreviousItalic = italic;
    return true;
}

void QWListBox::LayoutRun::cut()
{
    // Positions are counted back from the insertion point, never past the run's first cell.
    long back = 0;
    if (mHasWordStart) {
        for (QWLCellIterator it = mWordStart; it != mInsertion; ++it) ++back;
    }
    if (back < 4) back = 4;
    if (back > mCellsLaidOut) back = mCellsLaidOut;
    long first = mCellsLaidOut - back;  // index within the run of the first cell to drop
    std::vector<QWLCellIterator> cells;
    {
        QWLCellIterator it = mInsertion;
        for (long i = 0; i < mCellsLaidOut; ++i) {
            --it;
            cells.push_back(it);
        }
    }
    // cells[k] is run cell mCellsLaidOut - 1 - k.
    auto cellOf = [&](long index) -> QWLCharInfo& { return *cells[static_cast<size_t>(mCellsLaidOut - 1 - index)]; };
    if (first > 0) {
        --first;
        while (first > 0 && isSpaceCode(cellOf(first).mCode)) --first;
        if (!isSpaceCode(cellOf(first).mCode)) ++first;
    }
    if (first >= mCellsLaidOut) return;  // nothing to drop (cannot happen after a wrap)
    QWLCharInfo const model = cellOf(first);
    QWLCellIterator drop = cells[static_cast<size_t>(mCellsLaidOut - 1 - first)];
    mList.mScreenBuffer.erase(drop, mInsertion);
    mCellsLaidOut = first;
    mHasWordStart = false;

    mX = model.mRect.left;
    mY = model.mRect.top;
    for (int i = 0; i < 3; ++i) {
        QWLCharInfo dot;
        dot.mCode = '.';
        dot.mKind = model.mKind;
        dot.mFontStyle = model.mFontStyle;
        dot.mColor = model.mColor;
        dot.mFlags = model.mFlags & ~static_cast<unsigned long>(kQWLIconCell);
        dot.mDefinition = model.mDefinition;
        mList.addCharToScreenBuffer(mInsertion, dot, mX, mY, false);
        ++mCellsLaidOut;
        mX += dot.mRect.width;
    }
}

bool QWListBox::addCharToScreenBuffer(QWLCellIterator& insertion, QWLCharInfo& cell, long x, long y, bool)
{
    unsigned long code = cell.mCode;
    unsigned long style = cell.mFontStyle;
    if ((style & kQWLSuperscriptDigits) && code >= '0' && code <= '9') {
        if (code == '1')
            code = 0x00B9;
        else if (code == '2')
            code = 0x00B2;
        else if (code == '3')
            code = 0x00B3;
        else
            code = 0x2070 + (code - '0');
        style = (style & ~static_cast<unsigned long>(kQWLSuperscriptDigits)) | kQWLUnicodeFace;
    } else if ((style & kQWLSubscriptDigits) && code >= '0' && code <= '9') {
        code = 0x2080 + (code - '0');
        style = (style & ~static_cast<unsigned long>(kQWLSubscriptDigits)) | kQWLUnicodeFace;
    } else if (code == kWordJoiner) {
        code = ' ';
    } else if (code == kLiteralBackslash) {
        code = '\\';
    }
    cell.mCode = code;
    cell.mFontStyle = style;
    if (getFont() != style) setFont(style);
    if (getColor() != cell.mColor) setColor(cell.mColor);
    cell.mRect.width = cell.isIcon() ? getIconWidth() : getCharWidth(code);
    cell.mRect.top = y;
    cell.mRect.left = x;
    cell.mRect.height = mLineHeight;
    mScreenBuffer.insert(insertion, cell);
    ++insertion;
    return true;
}

void QWListBox::addTermToScreenBuffer(QWDMIterator const& it, qwstring const& text, QWLCellIterator& insertion,
                                      long& x, long& y)
{
    bool const selected = mSelectionEnd >= 0 && it.getPosition() == mSelectedPosition &&
                          it.getTermOffset() == mSelectedOffset;
    // The term's first cell is the one after whatever stood before the insertion point.
    bool const atFront = insertion == mScreenBuffer.begin();
    QWLCellIterator before = insertion;
    if (!atFront) --before;
    addFormattedStringToScreenBuffer(insertion, text, x, y, selected, stemmingSearch() ? mMaxLinesPerTerm : 0);
    QWLCharInfo terminator;
    terminator.mCode = 0;
    terminator.mKind = 0;
    terminator.mFontStyle = mCurrentFontStyle;
    terminator.mColor = mCurrentColor;
    terminator.mFlags = 0;
    terminator.mDefinition = 0;
    terminator.mRect = QWLRectangle(y, x, 0, mLineHeight);
    mScreenBuffer.insert(insertion, terminator);
    ++insertion;
    QWLCellIterator first = atFront ? mScreenBuffer.begin() : ++before;
    first->mFlags |= kQWLTermStartCell;
    if (it.isAtFirstTermOfHeadword()) first->mFlags |= kQWLHeadwordStartCell;
}

void QWListBox::appendStringToScreenBuffer(qwstring const& text, long& x, long& y)
{
    QWLCellIterator insertion = mScreenBuffer.end();
    addFormattedStringToScreenBuffer(insertion, text, x, y, false, 0);
    QWLCharInfo terminator;
    terminator.mFontStyle = mCurrentFontStyle;
    terminator.mColor = mCurrentColor;
    terminator.mRect = QWLRectangle(y, x, 0, mLineHeight);
    mScreenBuffer.insert(insertion, terminator);
}
