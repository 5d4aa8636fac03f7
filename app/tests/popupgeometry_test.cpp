// The pop-up's plain rules: cutting a text to a word, the placement beside the pointer and the
// hover zone.
#include "qwpopupgeometry.h"

#include "qwcharacters.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The cut as first defined, one recursion per stop character: the reference for the linear one.
bool ReferenceStop(std::u16string const& s, size_t i)
{
    char16_t const c = s[i];
    if (c >= 0xD800 && c <= 0xDFFF) return true;
    if (qw_iswordchar(c) || qw_isdigit(c) || qw_isspace(c)) return false;
    if (c == u'.' || c == u',') {
        if (i > 0 && qw_isdigit(s[i - 1])) return false;
        if (i + 2 < s.size() && qw_isdigit(s[i + 1])) return false;
    }
    return true;
}

std::u16string ReferenceTrim(std::u16string const& s)
{
    size_t i = 0;
    while (i < s.size() && !ReferenceStop(s, i)) ++i;
    if (i == s.size()) return s;
    size_t const r = s.size() - i - 1;
    if (i >= r) return s.substr(0, i);
    std::u16string const kept = s.substr(0, i);
    std::u16string const rest = ReferenceTrim(s.substr(i + 1));
    return kept.size() > rest.size() ? kept : rest;
}

TEST(TrimToWord, Table)
{
    struct Case {
        std::u16string text;
        std::u16string word;
    };
    Case const cases[] = {
        {u"(house)", u"house"},
        {u"(house).", u"house"},
        {u"house.", u"house"},
        {u"3.14", u"3.14"},
        {u"3,5", u"3,5"},
        {u"", u""},
        {u"well-known", u"well-known"},
        {u"don't", u"don't"},
        {u"alpha beta", u"alpha beta"},  // spaces are no stops: the caller trims the ends
        {u"ab;cd", u"ab"},                // no more text after the stop than before it
        {u"a;bc;de", u"bc"},
        {u"a;b;cde", u"cde"},
        {u"abc;d", u"abc"},
        {u"a;bcd", u"bcd"},
        {u"x;", u"x"},
        {u";", u""},
        {u"a\xD83D\xDE00", u"a"},  // a surrogate unit stops the word
        {u"Stra\u00DFe!", u"Stra\u00DFe"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(TrimToWord(c.text), c.word) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(ReferenceTrim(c.text), c.word) << std::string(c.text.begin(), c.text.end());
    }
}

TEST(TrimToWord, LongTextsOfStopsAreCutWithoutRecursion)
{
    std::u16string text;
    for (int i = 0; i < 50000; ++i) text += u"a;";
    EXPECT_EQ(TrimToWord(text), u"a");
    text += u"longest";
    EXPECT_EQ(TrimToWord(text), u"longest");
    std::u16string const word(100000, u'b');
    EXPECT_EQ(TrimToWord(word), word);
}

TEST(TrimToWord, AgreesWithTheRecursiveDefinitionOnRandomTexts)
{
    std::mt19937 random(20261212);
    char16_t const alphabet[] = {u'a', u'b', u'1', u'2', u'.', u',', u';', u'(', u')', u' ', u'-', u'\'', 0xD83D, 0xE9};
    for (int round = 0; round < 5000; ++round) {
        std::u16string text(random() % 24, u' ');
        for (char16_t& c : text) c = alphabet[random() % (sizeof alphabet / sizeof alphabet[0])];
        ASSERT_EQ(TrimToWord(text), ReferenceTrim(text)) << round;
    }
}

TEST(PopupPlacement, BesideThePointerWithinItsMonitor)
{
    struct Case {
        QWPopupPoint pointer;
        QWPopupRect monitor;
        int x, y, above, below;
    };
    QWPopupRect const primary{0, 0, 1280, 1024};
    QWPopupRect const left{-1920, -200, 0, 880};
    Case const cases[] = {
        {{100, 100}, primary, 97, 112, 20, 0},           // below the pointer
        {{100, 800}, primary, 97, 452, 0, 20},           // bottom edge: above it
        {{1200, 100}, primary, 1004, 112, 20, 0},        // right edge: moved left
        {{1, 100}, primary, 0, 112, 20, 0},              // never left of the edge
        {{-100, 100}, left, -276, 112, 20, 0},           // a monitor at negative x: its own right edge
        {{-1919, 700}, left, -1920, 352, 0, 20},         // its left and bottom edges
        {{-1000, 100}, QWPopupRect{-1920, 0, 0, 200}, -1003, 0, 0, 20},  // never above the top
    };
    for (Case const& c : cases) {
        QWPopupPlacement const p = PlaceNearPointer(c.pointer, c.monitor, 273, 330);
        EXPECT_EQ(p.x, c.x) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(p.y, c.y) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(p.marginAbove, c.above) << c.pointer.x << "," << c.pointer.y;
        EXPECT_EQ(p.marginBelow, c.below) << c.pointer.x << "," << c.pointer.y;
    }
}

TEST(PopupAutoHide, HoverZoneAndTicks)
{
    QWPopupRect const window{100, 200, 373, 530};
    QWAutoHideState state;
    state.marginAbove = 20;
    QWPopupRect const zone = HoverZone(window, state);
    EXPECT_EQ(zone.left, 85);
    EXPECT_EQ(zone.top, 165);
    EXPECT_EQ(zone.right, 388);
    EXPECT_EQ(zone.bottom, 545);

    // The pointer crossing the gap from the word keeps the pop-up; once inside, the margin goes.
    EXPECT_TRUE(AutoHideTick(state, window, {120, 170}, false));
    EXPECT_EQ(state.marginAbove, 20);
    EXPECT_TRUE(AutoHideTick(state, window, {120, 210}, false));
    EXPECT_EQ(state.marginAbove, 0);
    EXPECT_FALSE(AutoHideTick(state, window, {120, 170}, false));

    struct Case {
        QWPopupPoint pointer;
        bool dragging;
        bool button;
        bool shown;
    };
    Case const cases[] = {
        {{373 + 14 - 1, 300}, false, false, true},   // 14 pixels out
        {{373 + 16 - 1, 300}, false, false, false},  // 16 pixels out
        {{100 - 15, 300}, false, false, true},
        {{100 - 16, 300}, false, false, false},
        {{600, 300}, true, true, true},   // dragging with the button held
        {{600, 300}, true, false, false}, // the button let go
        {{600, 300}, false, true, false},
    };
    for (Case const& c : cases) {
        QWAutoHideState s;
        s.dragging = c.dragging;
        EXPECT_EQ(AutoHideTick(s, window, c.pointer, c.button), c.shown) << c.pointer.x;
        if (!c.shown) {
            EXPECT_FALSE(s.dragging);
        }
    }
}

}  // namespace
