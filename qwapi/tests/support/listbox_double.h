// Drawing doubles of the result list QWListBox, for tests, the benchmark and the fuzzer.
//
// RecordingListBox implements the fifteen drawing operations with a fixed-width font (8 pixels a
// character in every style unless a code point is given its own width, the speaker icon 16, lines
// 16 high), records every call with its arguments in order, keeps the scroll-bar state it is
// given and returns it from getScrollBar, and keeps each playTTS. screenText() draws the calls
// since the last eraseBackground onto a character grid (column x / 8, row y / 16): "@" for an
// icon, and under each text row a marker row showing colour-8 fills ("=") and box frames ("[" and
// "]" at their edges).
//
// NullListBox measures the same way and draws nothing (the benchmark's floor for drawing).
#ifndef LISTBOX_DOUBLE_H
#define LISTBOX_DOUBLE_H

#include "qwlistbox.h"

#include <map>
#include <string>
#include <vector>

struct ListBoxCall {
    std::string op;           // the operation's name
    std::string text;         // drawString's text, playTTS's path (UTF-8)
    long a = 0, b = 0, c = 0, d = 0;  // numbers in argument order (a rectangle: top, left, width, height)
    int color = 0;            // a colour argument
};

class RecordingListBox : public QWListBox {
public:
    RecordingListBox();
    RecordingListBox(QWDataManager* dataManager, QWLRectangle const& rect);

    void getScrollBar(long& position, long& min, long& max, long& page) override;
    void setFont(unsigned long style) override;
    unsigned long getFont() override { return mFont; }
    void setColor(QWLColor color) override;
    QWLColor getColor() override { return mColor; }
    void setScrollBar(long position, long min, long max, long page) override;
    void eraseBackground() override;
    void fillRect(QWLRectangle const& rect, QWLColor color) override;
    void frameRect(QWLRectangle const& rect, QWLColor color) override;
    long getCharWidth(unsigned long codePoint) override;
    void drawString(qwstring const& text, long x, long y, QWLColor background) override;
    long getIconWidth() override { return 16; }
    void drawIcon(long x, long y, QWLColor background) override;
    void playTTS(qwstring const& text, qwstring const& path) override;

    // Test controls.
    void setLineHeight(long height) { mLineHeight = height; }
    void setCharWidth(unsigned long codePoint, long width) { mWidths[codePoint] = width; }
    // The platform's bar as a user moved it (what getScrollBar answers next).
    void setPlatformScrollBar(long position, long min, long max, long page);

    std::vector<ListBoxCall> const& calls() const { return mCalls; }
    void clearCalls() { mCalls.clear(); }
    // Calls since the last eraseBackground, one line each ("drawString "abc" 4,0 bg0").
    std::vector<std::string> callLog() const;
    std::string screenText() const;
    std::vector<std::string> const& playedPaths() const { return mPlayed; }
    long scrollPosition() const { return mBar[0]; }
    long scrollMin() const { return mBar[1]; }
    long scrollMax() const { return mBar[2]; }
    long scrollPage() const { return mBar[3]; }
    int setScrollBarCount() const { return mSetScrollBarCount; }

    // The protected operations the tests drive directly.
    using QWListBox::addFormattedStringToScreenBuffer;
    using QWListBox::fillScreenBuffer;
    using QWListBox::getTermFromSBLocation;
    using QWListBox::pointToCharPosition;
    using QWListBox::pruneScreenBuffer;
    using QWListBox::scrollScreenBuffer;

private:
    void record(char const* op, long a = 0, long b = 0, long c = 0, long d = 0, int color = 0,
                std::string const& text = std::string());

    std::vector<ListBoxCall> mCalls;
    std::map<unsigned long, long> mWidths;
    unsigned long mFont = 0;
    QWLColor mColor = kQWLTextColor;
    long mBar[4] = {0, 0, 0, 0};
    int mSetScrollBarCount = 0;
    std::vector<std::string> mPlayed;
};

class NullListBox : public QWListBox {
public:
    NullListBox(QWDataManager* dataManager, QWLRectangle const& rect) : QWListBox(dataManager, rect)
    {
        mLineHeight = 16;
    }
    void getScrollBar(long& position, long& min, long& max, long& page) override
    {
        position = mBar[0];
        min = mBar[1];
        max = mBar[2];
        page = mBar[3];
    }
    void setFont(unsigned long style) override { mFont = style; }
    unsigned long getFont() override { return mFont; }
    void setColor(QWLColor color) override { mColor = color; }
    QWLColor getColor() override { return mColor; }
    void setScrollBar(long position, long min, long max, long page) override
    {
        mBar[0] = position;
        mBar[1] = min;
        mBar[2] = max;
        mBar[3] = page;
    }
    void eraseBackground() override {}
    void fillRect(QWLRectangle const&, QWLColor) override {}
    void frameRect(QWLRectangle const&, QWLColor) override {}
    long getCharWidth(unsigned long) override { return 8; }
    void drawString(qwstring const& text, long, long, QWLColor) override { mDrawn += text.length(); }
    long getIconWidth() override { return 16; }
    void drawIcon(long, long, QWLColor) override { ++mDrawn; }
    void playTTS(qwstring const&, qwstring const&) override {}

    long drawn() const { return mDrawn; }

private:
    unsigned long mFont = 0;
    QWLColor mColor = kQWLTextColor;
    long mBar[4] = {0, 0, 0, 0};
    long mDrawn = 0;
};

// The UTF-8 bytes of a qwstring as a std::string.
std::string listboxUtf8(qwstring const& text);

#endif
