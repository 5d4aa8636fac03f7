// Pointer and keys over the result list: word clicks, drags kept inside their term, the speaker
// icon, hit tests right of a line and in regular-expression groups, stemming presses, keyboard
// moves, deleting a user definition, and presses that a scroll or a search slice cuts short.
#include "assertion_recorder.h"
#include "listbox_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Where the n-th occurrence of a text starts among the cells (window coordinates of the cell's
// top-left corner, the list at (0, 0)); false when it is not laid out.
bool findText(QWListBox const& box, std::string const& text, long& x, long& y, int occurrence = 0)
{
    std::string all;
    std::vector<QWLCharInfo> cells;
    for (QWListConstIterator<QWLCharInfo> it = box.getScreenBuffer().begin(); !it.isAtEnd(); ++it) {
        qwstring one;
        one += it->isTerminator() ? static_cast<unsigned long>('*') : it->mCode;
        // One byte per cell keeps indexes aligned; non-ASCII cells become '?'.
        std::string const utf8 = listboxUtf8(one);
        all += utf8.size() == 1 ? utf8 : std::string("?");
        cells.push_back(*it);
    }
    size_t at = all.find(text);
    for (int i = 0; i < occurrence && at != std::string::npos; ++i) at = all.find(text, at + 1);
    if (at == std::string::npos) return false;
    long const firstTop = box.getFirstVisibleChar().isAtEnd() ? 0 : box.getFirstVisibleChar()->mRect.top;
    x = box.getRect().left + cells[at].mRect.left;
    y = box.getRect().top + cells[at].mRect.top - firstTop;
    return true;
}

std::string selected(QWListBox const& box)
{
    qwstring s;
    box.getSelectedString(s);
    return listboxUtf8(s);
}

class ListBoxSelection : public ::testing::Test {
protected:
    ListBoxModules modules;
    AssertionRecorder reports;

    std::unique_ptr<RecordingListBox> browsing(char const* word, unsigned long product = 0, long height = 96)
    {
        std::unique_ptr<RecordingListBox> box =
            makeListBox(modules.manager(), product, QWLRectangle(0, 0, 240, height));
        box->setSearchType(kQWBrowsingSearch);
        box->find(qwstring(word), kQWEnglish);
        box->refresh();
        return box;
    }
    // Press and release at the middle of the first cell of the text.
    void click(RecordingListBox& box, std::string const& text, int occurrence = 0, long dx = 2)
    {
        long x = 0, y = 0;
        ASSERT_TRUE(findText(box, text, x, y, occurrence)) << text;
        EXPECT_TRUE(box.onPenDown(x + dx, y + 5));
        EXPECT_TRUE(box.onPenUp(x + dx, y + 5));
    }
};

TEST_F(ListBoxSelection, ClickSelectsTheWordUnderThePoint)
{
    struct Case {
        char const* word;       // browsed to
        char const* clicked;    // text whose first cell is clicked
        int dx;                 // pixels into that cell
        char const* expected;   // the selection
    };
    std::vector<Case> const table = {
        {"house", "domicile", 2, "domicile"},
        {"house", "micile", 2, "domicile"},       // inside the word
        {"house", "maison", 2, "maison"},         // the next sense number stands apart, not in the word
        {"-ish", "ish adj", 2, "ish"},            // the hyphen it is written with is left out
        {"-ish", "-ish", 2, "ish"},               // also when the hyphen itself is clicked
        {"well-known", "known", 2, "well-known"}, // a hyphen inside a word stays
    };
    for (Case const& c : table) {
        SCOPED_TRACE(c.clicked);
        std::unique_ptr<RecordingListBox> box = browsing(c.word);
        click(*box, c.clicked, 0, c.dx);
        EXPECT_EQ(selected(*box), c.expected);
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ListBoxSelection, SelectionTellsItsTermDefinitionAndPlace)
{
    std::unique_ptr<RecordingListBox> box = browsing("house");
    click(*box, "domicile");
    EXPECT_EQ(selected(*box), "domicile");
    EXPECT_TRUE(box->isSelectionInATranslation());
    QWDMIterator term;
    long definition = -1;
    box->getSelectedDefinition(term, definition);
    EXPECT_EQ(definition, 2);
    EXPECT_EQ(listboxUtf8(term->mText), "house");
    EXPECT_FALSE(box->isSelectedDefinitionModifiable());
    long x = 0, y = 0;
    ASSERT_TRUE(findText(*box, "domicile", x, y));
    QWLRectangle rect;
    box->getSelectedRect(rect);
    EXPECT_EQ(rect, QWLRectangle(y, x, 8 * 8, 16));
    // The highlight is painted behind the word.
    std::vector<std::string> const log = box->callLog();
    bool highlighted = false;
    for (std::string const& line : log) highlighted = highlighted || line.find("drawString \"domicile\"") == 0;
    EXPECT_TRUE(highlighted);

    box->clearSelection();
    EXPECT_EQ(selected(*box), "");
    box->getSelectedRect(rect);
    EXPECT_EQ(rect, QWLRectangle());
    box->getSelectedDefinition(term, definition);
    EXPECT_EQ(definition, -1);
}

TEST_F(ListBoxSelection, DragsStayInsideThePressedTerm)
{
    std::unique_ptr<RecordingListBox> box = browsing("house");
    long x = 0, y = 0;
    ASSERT_TRUE(findText(*box, "maison", x, y));
    // Forward, far into later terms: up to the end of "house".
    EXPECT_TRUE(box->onPenDown(x + 2, y + 5));
    EXPECT_TRUE(box->onPenMove(200, 90));
    EXPECT_EQ(selected(*box), "maison 2. domicile ");
    // Released on another cell: the dragged selection stays.
    EXPECT_TRUE(box->onPenUp(200, 90));
    EXPECT_EQ(selected(*box), "maison 2. domicile ");

    // Backward to the list's corner: from the term's first cell to before the pressed one.
    ASSERT_TRUE(findText(*box, "domicile", x, y));
    EXPECT_TRUE(box->onPenDown(x + 2, y + 5));
    EXPECT_TRUE(box->onPenMove(0, 0));
    EXPECT_EQ(selected(*box), "house n. 1. maison 2. ");
    box->onPenUp(0, 0);

    // A drag from a later term never reaches back into the one before it.
    ASSERT_TRUE(findText(*box, "louer", x, y));
    EXPECT_TRUE(box->onPenDown(x + 2, y + 5));
    EXPECT_TRUE(box->onPenMove(1, 1));
    EXPECT_EQ(selected(*box), "praise v. ");
    box->onPenUp(1, 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ListBoxSelection, SpeakerClickPlaysTheRelativePathAndSelectsNothing)
{
    std::unique_ptr<RecordingListBox> box = browsing("run", 10);
    ASSERT_TRUE(box->isTTSEnabled());
    // The icon follows the headword "run".
    long x = 0, y = 0;
    ASSERT_TRUE(findText(*box, "run", x, y));
    EXPECT_TRUE(box->onPenDown(x + 3 * 8 + 4, y + 5));
    EXPECT_TRUE(box->onPenUp(x + 3 * 8 + 4, y + 5));
    ASSERT_EQ(box->playedPaths().size(), 1u);
    QWDMIterator run;
    modules.manager()->find(qwstring("run"), kQWEnglish, kQWFrench, 10, run);
    EXPECT_EQ(box->playedPaths()[0], listboxUtf8(run.getTTSPath()));
    EXPECT_FALSE(box->playedPaths()[0].empty());
    EXPECT_NE(box->playedPaths()[0][0], '/');
    EXPECT_EQ(selected(*box), "");
}

TEST_F(ListBoxSelection, RightOfALineHitsThatLinesLastCell)
{
    std::unique_ptr<RecordingListBox> box = browsing("house");
    long x = 0, y = 0;
    // "assignation à résidence" is the wrapped second line of "house arrest".
    ASSERT_TRUE(findText(*box, "assignation", x, y));
    QWDMIterator term;
    unsigned long position = 0, offset = 0;
    QWLCellIterator lineStart, cell;
    long count = 0;
    int where = -1;
    box->pointToCharPosition(238, y + 5, term, position, offset, lineStart, cell, count, where);
    EXPECT_EQ(where, 2);
    ASSERT_FALSE(cell.isAtEnd());
    EXPECT_EQ(cell->mRect.top, y);
    QWLCellIterator next = cell;
    ++next;
    EXPECT_TRUE(next.isAtEnd() || next->mRect.top != y || next->isTerminator());
    EXPECT_EQ(listboxUtf8(term->mText), "house arrest");
    // Below everything: past the end, where the results are used up.
    std::unique_ptr<RecordingListBox> last = browsing("well-known");
    last->pointToCharPosition(10, 60, term, position, offset, lineStart, cell, count, where);
    EXPECT_EQ(where, 2);
    EXPECT_TRUE(cell.isAtEnd());
    EXPECT_TRUE(term.isAtEnd());
    EXPECT_EQ(count, 0);
}

TEST_F(ListBoxSelection, StemmingPressSelectsTheWordLinkOfItsTermOnly)
{
    std::unique_ptr<RecordingListBox> box = makeListBox(modules.manager(), 0, QWLRectangle(0, 0, 240, 96));
    box->setSearchType(kQWStemmedSearch);
    box->find(qwstring("baxx"), kQWEnglish);
    box->refresh();
    long x = 0, y = 0;
    ASSERT_TRUE(findText(*box, "Did you", x, y));
    EXPECT_TRUE(box->onPenDown(x + 2, y + 5));
    EXPECT_EQ(selected(*box), "bax");
    EXPECT_TRUE(box->onPenMove(0, 0));  // stemming lists do not drag
    EXPECT_TRUE(box->onPenUp(0, 0));
    EXPECT_EQ(selected(*box), "bax");
    // The band behind the selected term.
    bool band = false;
    for (std::string const& line : box->callLog()) band = band || line == "fillRect 16,0 241x16 c8";
    box->draw(true);
    for (std::string const& line : box->callLog()) band = band || line == "fillRect 16,0 241x16 c8";
    EXPECT_TRUE(band);

    // goLeft at the first word of a stemming list moves nowhere.
    box->selectTopResult();
    EXPECT_EQ(selected(*box), "baxx");
    QWListConstIterator<QWLCharInfo> const first = box->getFirstVisibleChar();
    EXPECT_FALSE(box->goLeft());
    EXPECT_TRUE(box->getFirstVisibleChar() == first);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ListBoxSelection, StemmingPressOnATermWithoutWordLinkSelectsNothing)
{
    std::unique_ptr<RecordingListBox> box = makeListBox(modules.manager(), 0, QWLRectangle(0, 0, 240, 96));
    box->setCaption(kQWLNoExactMatchCaption, qwstring("Nothing found."));
    box->setSearchType(kQWStemmedSearch);
    box->find(qwstring("baxx"), kQWEnglish);
    long x = 0, y = 0;
    ASSERT_TRUE(findText(*box, "Nothing", x, y));
    ASSERT_TRUE(findText(*box, "bax?", x, y));  // the suggestion below has a word link
    EXPECT_TRUE(box->onPenDown(2, 5));
    EXPECT_EQ(selected(*box), "");
    box->onPenUp(2, 5);
}

TEST_F(ListBoxSelection, BrowseToSelectedStemFromASuggestion)
{
    std::unique_ptr<RecordingListBox> box = makeListBox(modules.manager(), 0, QWLRectangle(0, 0, 240, 96));
    box->setSearchType(kQWStemmedSearch);
    box->find(qwstring("baxx"), kQWEnglish);
    long x = 0, y = 0;
    ASSERT_TRUE(findText(*box, "Did you", x, y));
    box->onPenDown(x + 2, y + 5);
    box->onPenUp(x + 2, y + 5);
    box->browseToSelectedStem();
    EXPECT_EQ(box->getSearchType(), kQWBrowsingSearch);
    EXPECT_EQ(listboxUtf8((*box->getSearchResults().begin())->mText), "bax");
    EXPECT_EQ(selected(*box), "bax");

    // Without a selection nothing changes.
    std::unique_ptr<RecordingListBox> other = makeListBox(modules.manager(), 0, QWLRectangle(0, 0, 240, 96));
    other->setSearchType(kQWStemmedSearch);
    other->find(qwstring("baxx"), kQWEnglish);
    std::string const before = listboxUtf8(other->getScreenBufferString(other->getScreenBuffer().begin()));
    other->browseToSelectedStem();
    EXPECT_EQ(other->getSearchType(), kQWStemmedSearch);
    EXPECT_EQ(listboxUtf8(other->getScreenBufferString(other->getScreenBuffer().begin())), before);
}

TEST_F(ListBoxSelection, KeysMoveBetweenWordLinks)
{
    std::unique_ptr<RecordingListBox> box = browsing("bac");
    box->selectTopResult();
    EXPECT_EQ(selected(*box), "bac");
    box->goRight();
    EXPECT_EQ(selected(*box), "mot");
    box->goLeft();
    EXPECT_EQ(selected(*box), "bac");
    box->goDown();
    EXPECT_EQ(selected(*box), "bac");  // "bac two" on the line below
    box->goDown();
    EXPECT_EQ(selected(*box), "bad");
    // Down past the screen's last line scrolls.
    for (int i = 0; i < 8; ++i) box->goDown();
    EXPECT_NE(selected(*box), "bad");
    EXPECT_NE(listboxUtf8((*box->getSearchResults().begin())->mText), "bac");
    std::string const low = selected(*box);
    for (int i = 0; i < 8; ++i) box->goUp();
    EXPECT_NE(selected(*box), low);

    EXPECT_TRUE(box->goToTop());
    EXPECT_EQ(selected(*box), "ish");
    EXPECT_TRUE(box->goToBottom());
    EXPECT_EQ(selected(*box), "well-known");
    EXPECT_TRUE(reports.empty());
}

TEST_F(ListBoxSelection, DeleteSelectedDefinitionRemovesJustThatUserDefinition)
{
    ASSERT_TRUE(modules.manager()->addTerm(qwstring("house"), qwstring("n."), 2, qwstring("logis"), qwstring("n."), 2,
                                           kQWEnglish, kQWFrench, 0, modules.additionsFolder()));
    std::unique_ptr<RecordingListBox> box = browsing("house");
    click(*box, "logis");
    ASSERT_EQ(selected(*box), "logis");
    EXPECT_TRUE(box->isSelectedDefinitionModifiable());
    EXPECT_TRUE(box->deleteSelectedDefinition());
    box->find(qwstring("house"), kQWEnglish);
    long x = 0, y = 0;
    EXPECT_FALSE(findText(*box, "logis", x, y));
    EXPECT_TRUE(findText(*box, "maison", x, y));
    EXPECT_TRUE(findText(*box, "domicile", x, y));
}

TEST_F(ListBoxSelection, AWheelInsideAPressEndsIt)
{
    std::unique_ptr<RecordingListBox> box = browsing("bac");
    long x = 0, y = 0;
    ASSERT_TRUE(findText(*box, "bac", x, y));
    EXPECT_TRUE(box->onPenDown(x + 2, y + 5));
    for (int i = 0; i < 6; ++i) box->handleScrollEvent(kQWLWheelDown, 0);
    EXPECT_FALSE(box->onPenMove(x + 20, y + 5));
    EXPECT_TRUE(box->onPenUp(x + 20, y + 5));
    EXPECT_EQ(selected(*box), "");
}

TEST_F(ListBoxSelection, RegularExpressionHitsTheTermUnderThePoint)
{
    // Brand content: "run" is listed with its later term "run down", which is no result.
    std::unique_ptr<RecordingListBox> box = makeListBox(modules.manager(), 10, QWLRectangle(0, 0, 240, 160));
    box->setSearchType(kQWRegexSearch);
    box->find(qwstring("*"), kQWEnglish);
    int slices = 0;
    while (box->continueRegexSearch() && ++slices < 100) {
    }
    click(*box, "d?nigrer");
    QWDMIterator term;
    long definition = -1;
    box->getSelectedDefinition(term, definition);
    ASSERT_FALSE(term.isAtEnd());
    EXPECT_EQ(listboxUtf8(term->mText), "run down");
    click(*box, "marcher");
    box->getSelectedDefinition(term, definition);
    ASSERT_FALSE(term.isAtEnd());
    EXPECT_EQ(listboxUtf8(term->mText), "walk");
    // The speaker of the third entry plays the third entry's recording.
    long x = 0, y = 0;
    ASSERT_TRUE(findText(*box, "zoom", x, y));
    box->onPenDown(x + 4 * 8 + 4, y + 5);
    box->onPenUp(x + 4 * 8 + 4, y + 5);
    QWDMIterator zoom;
    modules.manager()->find(qwstring("zoom"), kQWEnglish, kQWFrench, 10, zoom);
    ASSERT_EQ(box->playedPaths().size(), 1u);
    EXPECT_EQ(box->playedPaths()[0], listboxUtf8(zoom.getTTSPath()));

    // A search slice during a press ends the press.
    ASSERT_TRUE(findText(*box, "marcher", x, y));
    box->find(qwstring("*"), kQWEnglish);
    box->refresh();
    EXPECT_TRUE(box->onPenDown(5, 5));
    box->continueRegexSearch();
    box->continueRegexSearch();
    EXPECT_FALSE(box->onPenMove(30, 5));
    EXPECT_TRUE(box->onPenUp(30, 5));
}

TEST_F(ListBoxSelection, NonFirstRegularExpressionResultOfTheOwnProduct)
{
    std::unique_ptr<RecordingListBox> box = makeListBox(modules.manager(), 0, QWLRectangle(0, 0, 240, 160));
    box->setSearchType(kQWRegexSearch);
    box->find(qwstring("b?? two"), kQWEnglish);
    int slices = 0;
    while (box->continueRegexSearch() && ++slices < 1000) {
    }
    ASSERT_GE(box->getSearchResults().size(), 2u);
    click(*box, "deux", 1);
    QWDMIterator term;
    long definition = -1;
    box->getSelectedDefinition(term, definition);
    ASSERT_FALSE(term.isAtEnd());
    QWListConstIterator<QWDMIterator> second = box->getSearchResults().begin();
    ++second;
    EXPECT_EQ(listboxUtf8(term->mText), listboxUtf8((*second)->mText));
}

}  // namespace
