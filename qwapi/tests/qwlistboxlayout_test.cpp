// Layout of tagged text into the result list's cells: what setString and one layout run produce,
// cell by cell (code, position, width, style, colour, kind, flags, definition), measured by the
// recording double's fixed-width font (8 pixels, icon 16, lines 16).
#include "assertion_recorder.h"
#include "listbox_double.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// "a 4,0 w8 s0 c4 k1 f0 d0": the code (or U+XXXX outside ASCII), left,top, width, style, colour,
// kind, flags, definition.
std::string describe(QWLCharInfo const& c)
{
    std::ostringstream out;
    if (c.mCode >= 33 && c.mCode < 127)
        out << static_cast<char>(c.mCode);
    else {
        char buffer[16];
        snprintf(buffer, sizeof buffer, "U+%04lX", c.mCode);
        out << buffer;
    }
    out << " " << c.mRect.left << "," << c.mRect.top << " w" << c.mRect.width << " s" << std::hex << c.mFontStyle
        << " c" << std::dec << c.mColor << " k" << c.mKind << " f" << std::hex << c.mFlags << std::dec << " d"
        << c.mDefinition;
    return out.str();
}

std::vector<std::string> cells(QWListBox const& list)
{
    std::vector<std::string> out;
    for (QWListConstIterator<QWLCharInfo> it = list.getScreenBuffer().begin(); !it.isAtEnd(); ++it)
        out.push_back(describe(*it));
    return out;
}

// The codes alone, as text ("\n" where a cell starts a lower line).
std::string listText(QWListBox const& list)
{
    std::string out;
    long top = 0;
    bool first = true;
    for (QWListConstIterator<QWLCharInfo> it = list.getScreenBuffer().begin(); !it.isAtEnd(); ++it) {
        if (!first && it->mRect.top != top) out += "\n";
        first = false;
        top = it->mRect.top;
        qwstring one;
        one += it->mCode;
        out += listboxUtf8(one);
    }
    return out;
}

struct LayoutCase {
    char const* name;
    char const* tagged;
    long width;
    unsigned long maxLines;
    std::vector<std::string> expected;
};

class ListBoxLayout : public ::testing::Test {
protected:
    RecordingListBox list;
    AssertionRecorder reports;

    void layOut(char const* tagged, long width, unsigned long maxLines = 0)
    {
        list.setRect(QWLRectangle(0, 0, width, 160));
        list.setString(qwstring());
        long x = 0, y = 0;
        QWLCellIterator insertion = const_cast<QWLScreenBuffer&>(list.getScreenBuffer()).end();
        list.addFormattedStringToScreenBuffer(insertion, qwstring(tagged), x, y, false, maxLines);
    }
};

TEST_F(ListBoxLayout, CellsOfTheTable)
{
    std::vector<LayoutCase> const table = {
        {"main line at the headword indent", "\\TMa", 200, 0, {"a 4,0 w8 s0 c4 k1 f0 d0"}},
        {"second main line below", "\\TMa\\TMb", 200, 0, {"a 4,0 w8 s0 c4 k1 f0 d0", "b 4,16 w8 s0 c4 k1 f0 d0"}},
        {"entry line at the entry indent", "\\TEx", 200, 0, {"x 20,0 w8 s0 c4 k1 f0 d0"}},
        {"superscript digit", "\\S^2\\s^", 200, 0, {"U+00B2 0,0 w8 s80 c1 k1 f0 d0"}},
        {"subscript digit", "\\S_5\\s_", 200, 0, {"U+2085 0,0 w8 s80 c1 k1 f0 d0"}},
        {"superscript letters stay", "\\S^a\\s^", 200, 0, {"a 0,0 w8 s8 c1 k1 f0 d0"}},
        {"unknown command letter shows", "\\Q", 200, 0, {"\\ 0,0 w8 s0 c1 k0 f0 d0", "Q 8,0 w8 s0 c1 k1 f0 d0"}},
        {"sense-number style", "\\S#1\\s#a", 200, 0,
         {"1 0,0 w8 s41 c2 k1 f0 d0", ". 8,0 w8 s1 c2 k0 f0 d0", "U+0020 16,0 w8 s0 c1 k0 f0 d0",
          "a 24,0 w8 s0 c1 k1 f0 d0"}},
        {"word link, translation kind, box, definition", "\\F2\\SWa\\sW\\STb\\sT\\Sxc\\sx", 200, 0,
         {"a 0,0 w8 s0 c1 k1 f8 d2", "b 8,0 w8 s0 c1 k2 f0 d2", "c 16,0 w8 s0 c1 k0 f10 d2"}},
        {"hidden name", "\\SNname\\sNab\\sn", 200, 0, {"a 0,0 w8 s0 c5 k1 f0 d0", "b 8,0 w8 s0 c5 k1 f0 d0"}},
        {"speaker icon against the ideograph", "\\A\xE8\x80\x80", 200, 0,
         {"U+8000 0,0 w16 s0 c1 k0 f20 d0", "U+8000 16,0 w8 s0 c1 k0 f0 d0"}},
        {"word joiner and literal backslash", "a\xE2\x81\xA0\xEF\xB7\x90", 200, 0,
         {"a 0,0 w8 s0 c1 k1 f0 d0", "U+0020 8,0 w8 s0 c1 k0 f0 d0", "\\ 16,0 w8 s0 c1 k0 f0 d0"}},
        {"italic seam", "a\\SIb\\sIc", 200, 0,
         {"a 0,0 w9 s0 c1 k1 f0 d0", "b 9,0 w9 s2 c1 k1 f0 d0", "c 18,0 w8 s0 c1 k1 f0 d0"}},
        {"line breaks return to the line left", "\\TEa\rb\nc", 200, 0,
         {"a 20,0 w8 s0 c4 k1 f0 d0", "b 20,16 w8 s0 c4 k1 f0 d0", "c 20,32 w8 s0 c4 k1 f0 d0"}},
        {"box line laid out as an entry line", "\\TMa\\TBb", 200, 0,
         {"a 4,0 w8 s0 c4 k1 f0 d0", "b 20,16 w8 s0 c4 k1 f0 d0"}},
        {"continued line keeps x", "\\TMa\\TCb", 200, 0, {"a 4,0 w8 s0 c4 k1 f0 d0", "b 12,0 w8 s0 c4 k1 f0 d0"}},
        {"zero code point makes no cell", "a\\F0", 200, 0, {"a 0,0 w8 s0 c1 k1 f0 d0"}},
    };
    for (LayoutCase const& c : table) {
        SCOPED_TRACE(c.name);
        RecordingListBox fresh;
        fresh.setRect(QWLRectangle(0, 0, c.width, 160));
        fresh.setString(qwstring(c.tagged));
        EXPECT_EQ(cells(fresh), c.expected);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ListBoxLayout, ZeroFromTheTextMakesNoCell)
{
    qwstring tagged("a");
    tagged += static_cast<unsigned long>(0);
    tagged += "b";
    list.setRect(QWLRectangle(0, 0, 200, 160));
    list.setString(tagged);
    EXPECT_EQ(listText(list), "ab");
}

TEST_F(ListBoxLayout, WrapsAtWordStartsWithHangingIndent)
{
    // Entry line at 20; the list is 100 wide: "aaaa bbbb" fits to 20 + 9 * 8 = 92, "cc" wraps.
    layOut("\\TEaaaa bbbb cc", 100);
    EXPECT_EQ(listText(list), "aaaa bbbb \ncc");
    std::vector<std::string> const all = cells(list);
    EXPECT_EQ(all[10], "c 36,16 w8 s0 c4 k1 f0 d0");  // entry left 20 + continuation 16
    EXPECT_EQ(all[11], "c 44,16 w8 s0 c4 k1 f0 d0");
}

TEST_F(ListBoxLayout, BoxBlockWrapsWithoutContinuationIndent)
{
    // The block starts on a new line at 20; "bb" wraps back to 20, not to 36.
    layOut("\\TEa\\PBaaaaaaaaa bb", 100);
    std::vector<std::string> const all = cells(list);
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all[1], "a 20,16 w8 s0 c4 k1 f0 d0");
    EXPECT_EQ(all[11], "b 20,32 w8 s0 c4 k1 f0 d0");
}

TEST_F(ListBoxLayout, LongWordStartingALineGoesToTheContinuationPosition)
{
    layOut("\\TMabcdefgh", 50);  // 4 + 5 * 8 = 44 fits, the sixth letter does not
    std::vector<std::string> const all = cells(list);
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[4], "e 36,0 w8 s0 c4 k1 f0 d0");
    EXPECT_EQ(all[5], "f 20,16 w8 s0 c4 k1 f0 d0");
    EXPECT_EQ(all[6], "g 28,16 w8 s0 c4 k1 f0 d0");
}

TEST_F(ListBoxLayout, SenseNumbersRestartOnEntryLines)
{
    layOut("\\TE\\Da\\Db\\Dc\\TE\\Dd", 400);
    EXPECT_EQ(listText(list), "1.a 2.b 3.c\n1.d");
}

TEST_F(ListBoxLayout, SenseNumbersStandApartFromTheTextBeforeThem)
{
    struct Case {
        char const* name;
        unsigned long product;
        char const* tagged;
        char const* expected;
    };
    // The term renderer writes each sense as "\F<n>\Sk\D\sk " before the definition text.
    std::vector<Case> const table = {
        {"after a word", 1, "\\TEHeft <x>\\F1\\Sk\\D\\sk fascicolo\\F2\\Sk\\D\\sk tenaglie",
         "Heft <x> 1. fascicolo 2. tenaglie"},
        {"after a space: no second one", 1, "\\TEa \\Db", "a 1.b"},
        {"first on an entry line", 1, "\\TMhead\\TE\\Da\\Db", "head\n1.a 2.b"},
        {"first after a line break", 1, "\\TEa\r\\Db", "a\n1.b"},
        {"first of the whole list", 0, "\\Da", "1.a"},
        {"after a word joiner", 1, "a\xE2\x81\xA0\\Db", "a 1.b"},
        {"products that space every number keep their space", 11, "\\TEa\\Db\\Dc", "a 1.b 2.c"},
        {"and space a number that starts a line", 16, "\\TE\\Da", " 1.a"},
    };
    for (Case const& c : table) {
        SCOPED_TRACE(c.name);
        QWDataManager manager;
        RecordingListBox fresh(&manager, QWLRectangle(0, 0, 400, 160));
        fresh.setLanguages(kQWEnglish, kQWGerman, c.product, false);
        fresh.setString(qwstring(c.tagged));
        EXPECT_EQ(listText(fresh), c.expected);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ListBoxLayout, SenseNumberEndsAWordLink)
{
    layOut("\\SWa\\Db\\sW", 400);
    std::vector<std::string> const all = cells(list);
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], "a 0,0 w8 s0 c1 k1 f8 d0");
    EXPECT_EQ(all[1], "U+0020 8,0 w8 s0 c1 k0 f0 d0");
    EXPECT_EQ(all[4], "b 32,0 w8 s0 c1 k1 f0 d0");
}

TEST_F(ListBoxLayout, LineLimitStopsAtTheLineCommand)
{
    layOut("\\TMhead\\TEbody", 400, 1);
    EXPECT_EQ(listText(list), "head");
    layOut("\\TMhead\\TEbody\\TEmore", 400, 2);
    EXPECT_EQ(listText(list), "head\nbody");
}

TEST_F(ListBoxLayout, LineLimitCutsWithThreeDotsWhereTheLastWordBegan)
{
    // 4 + 8 * 11 = 92: "one two thr" fits in 100, the next letter wraps beyond one line.
    layOut("\\TMone two three", 100, 1);
    EXPECT_EQ(listText(list), "one two...");
    std::vector<std::string> const all = cells(list);
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all[7], ". 60,0 w8 s0 c4 k0 f0 d0");  // where "three" began
    EXPECT_EQ(all[9], ". 76,0 w8 s0 c4 k0 f0 d0");
}

TEST_F(ListBoxLayout, CutOfAShortWordTakesFourCellsAndTheSpacesBeforeThem)
{
    // "aaaaaaaa b " fills 4..92; the second "c" overflows 100. Four cells back from it is "b",
    // one more the space before it: the dots replace " b cc".
    layOut("\\TMaaaaaaaa b cc", 100, 1);
    EXPECT_EQ(listText(list), "aaaaaaaa...");
    EXPECT_EQ(cells(list)[8], ". 68,0 w8 s0 c4 k0 f0 d0");
}

TEST_F(ListBoxLayout, CutInAListNarrowerThanOneCharacter)
{
    layOut("\\TMabc", 6, 1);
    EXPECT_EQ(cells(list), (std::vector<std::string>{". 4,0 w8 s0 c4 k1 f0 d0", ". 12,0 w8 s0 c4 k1 f0 d0",
                                                     ". 20,0 w8 s0 c4 k1 f0 d0"}));
    // Without a limit every character takes a line of its own at the continuation position.
    layOut("\\TMabc", 6, 0);
    EXPECT_EQ(cells(list), (std::vector<std::string>{"a 20,16 w8 s0 c4 k1 f0 d0", "b 20,32 w8 s0 c4 k1 f0 d0",
                                                     "c 20,48 w8 s0 c4 k1 f0 d0"}));
}

TEST_F(ListBoxLayout, CutNeverReachesIntoAnEarlierRun)
{
    list.setRect(QWLRectangle(0, 0, 40, 160));
    long x = 0, y = 0;
    QWLCellIterator insertion = const_cast<QWLScreenBuffer&>(list.getScreenBuffer()).end();
    list.addFormattedStringToScreenBuffer(insertion, qwstring("\\TMabcd"), x, y, false, 0);
    // A one-cell text after it on the same line, cut at once: only its own cell goes.
    list.addFormattedStringToScreenBuffer(insertion, qwstring("\\TCx"), x, y, false, 1);
    EXPECT_EQ(listText(list), "abcd...");
    EXPECT_EQ(cells(list)[4], ". 36,0 w8 s0 c4 k1 f0 d0");
    EXPECT_EQ(x, 60);
}

TEST_F(ListBoxLayout, BrokenTextIsReportedAndEndsTheLayout)
{
    struct Broken {
        char const* tagged;
        char const* report;
        char const* shown;
    };
    std::vector<Broken> const table = {
        {"a\\sBb", "!fontStack.empty()", "ab"},
        {"ab\\", "!sIt.isAtEnd()", "ab"},
        {"ab\\S", "!sIt.isAtEnd()", "ab"},
        {"\\F/a", "*sIt >= qwchar('0')", "a"},
        {"\\Tqa", "false", "a"},
        {"\\S+a\\s+", "false", "a"},
    };
    for (Broken const& b : table) {
        SCOPED_TRACE(b.tagged);
        reports.clear();
        RecordingListBox fresh;
        fresh.setRect(QWLRectangle(0, 0, 200, 160));
        fresh.setString(qwstring(b.tagged));
        EXPECT_EQ(listText(fresh), b.shown);
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.reports()[0].expression, b.report);
    }
}

TEST_F(ListBoxLayout, NothingWithoutALineHeight)
{
    list.setLineHeight(0);
    list.setRect(QWLRectangle(0, 0, 200, 160));
    list.setString(qwstring("\\TMabc"));
    EXPECT_TRUE(list.getScreenBuffer().empty());
}

}  // namespace
