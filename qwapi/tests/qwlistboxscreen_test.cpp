// Golden screens of the result list: what the recording double's screen text shows after each
// step of browsing, stemming, regular-expression searches, boxes and icons, checked against
// qwapi/tests/listbox/<name>.txt. Every scenario's calls also keep the drawing rules: setFont and
// setColor only on a change, one drawString per run. Run with SORVO_UPDATE_GOLDEN=1 to rewrite
// the files, then read the difference before keeping it.
#include "assertion_recorder.h"
#include "listbox_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string goldenPath(std::string const& name)
{
    std::string const file = __FILE__;
    std::size_t const slash = file.find_last_of("/\\");
    std::string const folder = slash == std::string::npos ? std::string(".") : file.substr(0, slash);
    return folder + "/listbox/" + name + ".txt";
}

bool updating()
{
    char const* update = std::getenv("SORVO_UPDATE_GOLDEN");
    return update != nullptr && *update != '\0' && *update != '0';
}

void checkGolden(std::string const& name, std::string const& screen)
{
    std::string const path = goldenPath(name);
    if (updating()) {
        std::ofstream out(path, std::ios::binary);
        out << screen;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << "no golden screen " << path << "; this run shows:\n" << screen;
    std::stringstream contents;
    contents << in.rdbuf();
    EXPECT_EQ(contents.str(), screen) << name;
}

// setFont and setColor only when the value changes; no two drawString calls that one call could
// have made (same line and background, touching, with no change of font or colour between them).
void checkDrawingRules(RecordingListBox const& box)
{
    long font = -1;
    int color = -1;
    bool haveString = false;
    ListBoxCall last;
    long lastWidth = 0;
    for (ListBoxCall const& c : box.calls()) {
        if (c.op == "setFont") {
            EXPECT_NE(c.a, font) << "setFont without a change";
            font = c.a;
            haveString = false;
        } else if (c.op == "setColor") {
            EXPECT_NE(c.color, color) << "setColor without a change";
            color = c.color;
            haveString = false;
        } else if (c.op == "drawString") {
            if (haveString && last.b == c.b && last.color == c.color) {
                EXPECT_NE(last.a + lastWidth, c.a) << "a run split in two: \"" << last.text << "\" \"" << c.text << "\"";
            }
            last = c;
            lastWidth = static_cast<long>(qwstring(c.text.c_str()).length()) * 8;
            haveString = true;
        } else if (c.op == "eraseBackground" || c.op == "fillRect" || c.op == "drawIcon") {
            haveString = false;
        }
    }
}

class ListBoxScreen : public ::testing::Test {
protected:
    ListBoxModules modules{60};
    AssertionRecorder reports;

    std::unique_ptr<RecordingListBox> list(unsigned long product, long width = 240, long height = 96)
    {
        return makeListBox(modules.manager(), product, QWLRectangle(0, 0, width, height));
    }
    // Scrolls a list that is no browsing list to its last line, as the thumb at the bottom does.
    void showEnd(RecordingListBox& box)
    {
        box.resetScrollBar();
        box.setPlatformScrollBar(box.getScrollBarMax(), 0, box.getScrollBarMax(), 1);
        box.handleScrollEvent(kQWLThumbPosition, static_cast<unsigned long>(box.getScrollBarMax()));
    }
    void shows(RecordingListBox& box, std::string const& name)
    {
        box.refresh();
        checkGolden(name, box.screenText());
        checkDrawingRules(box);
    }
};

TEST_F(ListBoxScreen, BrowsingAfterScrollEvents)
{
    std::unique_ptr<RecordingListBox> box = list(0);
    box->setSearchType(kQWBrowsingSearch);
    box->find(qwstring("bac"), kQWEnglish);
    shows(*box, "browse-bac");
    std::string const first = box->screenText();
    box->handleScrollEvent(kQWLLineDown, 0);
    shows(*box, "browse-line-down");
    box->handleScrollEvent(kQWLPageDown, 0);
    shows(*box, "browse-page-down");
    box->handleScrollEvent(kQWLPageUp, 0);
    shows(*box, "browse-page-up");
    box->handleScrollEvent(kQWLLineUp, 0);
    shows(*box, "browse-line-up");
    // Down a line and a page, then back by the same: the first screen again.
    EXPECT_EQ(box->screenText(), first);

    long const max = box->getScrollBarMax();
    ASSERT_GT(max, 2);
    for (long position : {0L, max / 2, max}) {
        box->setPlatformScrollBar(position, 0, max, 1);
        EXPECT_TRUE(box->handleScrollEvent(kQWLThumbPosition, static_cast<unsigned long>(position)));
        shows(*box, "browse-thumb-" + std::to_string(position == 0 ? 0 : position == max ? 2 : 1));
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ListBoxScreen, NoExactMatchWithAndWithoutSuggestions)
{
    std::unique_ptr<RecordingListBox> box = list(0);
    box->setSearchType(kQWStemmedSearch);
    box->find(qwstring("baxx"), kQWEnglish);
    shows(*box, "stem-no-match-suggestions");
    // A press on a suggestion selects its word and marks its band.
    EXPECT_TRUE(box->onPenDown(30, 20));
    EXPECT_TRUE(box->onPenUp(30, 20));
    shows(*box, "stem-no-match-band");

    box->enableApproximateSearch(false);
    box->setSearchType(kQWStemmedSearch);
    box->find(qwstring("bqa"), kQWEnglish);
    shows(*box, "stem-no-match-plain");
}

TEST_F(ListBoxScreen, StemmingListWithItsBand)
{
    std::unique_ptr<RecordingListBox> box = list(0, 160);
    box->setMaxLinesPerTerm(2);
    box->setSearchType(kQWStemmedSearch);
    box->find(qwstring("praised"), kQWEnglish);
    shows(*box, "stem-praised");
    // A press on the second term selects its headword and bands the term.
    box->selectTopResult();
    box->goDown();
    shows(*box, "stem-praised-band");
    qwstring chosen;
    box->getSelectedString(chosen);
    EXPECT_EQ(listboxUtf8(chosen), "praise");
}

TEST_F(ListBoxScreen, StemmingLineLimit)
{
    // A caption that wraps in a narrow list: a stemming list cuts each term at its line limit.
    for (unsigned long lines : {1UL, 3UL}) {
        std::unique_ptr<RecordingListBox> box = list(0, 120);
        box->setCaption(kQWLNoExactMatchCaption,
                        qwstring("There is no entry for <SEARCHSTRING> in any of the dictionaries you have."));
        box->setMaxLinesPerTerm(lines);
        box->enableApproximateSearch(false);
        box->setSearchType(kQWStemmedSearch);
        box->find(qwstring("bqa"), kQWEnglish);
        shows(*box, "stem-max-lines-" + std::to_string(lines));
    }
}

TEST_F(ListBoxScreen, RegularExpressionStates)
{
    std::unique_ptr<RecordingListBox> box = list(0, 240, 64);
    box->setSearchType(kQWRegexSearch);
    box->find(qwstring("bb*"), kQWEnglish);
    shows(*box, "regex-running");
    int slices = 0;
    while (box->continueRegexSearch() && ++slices < 1000) {
    }
    showEnd(*box);
    shows(*box, "regex-complete");

    box->find(qwstring("ba*"), kQWEnglish);
    for (int i = 0; i < 3; ++i) box->continueRegexSearch();
    box->cancelRegexSearch();
    EXPECT_FALSE(box->continueRegexSearch());
    shows(*box, "regex-cancelled");

    box->find(qwstring("b*"), kQWEnglish);
    slices = 0;
    while (box->continueRegexSearch() && ++slices < 1000) {
    }
    EXPECT_EQ(box->getNRegexMatches(), 50u);
    EXPECT_FALSE(box->continueRegexSearch());
    showEnd(*box);
    shows(*box, "regex-at-50");
}

TEST_F(ListBoxScreen, BoxesAndIcons)
{
    std::unique_ptr<RecordingListBox> box = list(10);
    box->setString(qwstring("\\TMhead\\A tail\\TB\\F0 \\PB\\Sxboxed text that wraps over two lines\\sx\\TEafter"));
    shows(*box, "boxes");
    box->setSearchType(kQWBrowsingSearch);
    box->find(qwstring("run"), kQWEnglish);
    shows(*box, "icons");
    EXPECT_TRUE(reports.empty());
}

}  // namespace
