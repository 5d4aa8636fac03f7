// The result list over real dictionaries: find in each search type, the browsing window while
// scrolling, the scroll bar, the regular-expression protocol's states and options.
#include "assertion_recorder.h"
#include "listbox_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> resultTexts(QWListBox const& list)
{
    std::vector<std::string> out;
    for (QWListConstIterator<qwstring> it = list.getSearchResultStrings().begin(); !it.isAtEnd(); ++it)
        out.push_back(listboxUtf8(*it));
    return out;
}

// The visible text line by line (cells from the first visible line down to the list's bottom).
std::vector<std::string> visibleLines(QWListBox const& list)
{
    std::vector<std::string> lines;
    QWListConstIterator<QWLCharInfo> it = list.getFirstVisibleChar();
    if (it.isAtEnd()) return lines;
    long const firstTop = it->mRect.top;
    long top = firstTop - 1;
    for (; !it.isAtEnd() && it->mRect.top - firstTop + list.getLineHeight() <= list.getRect().height; ++it) {
        if (it->isTerminator()) continue;
        if (it->mRect.top != top) {
            lines.push_back(std::string());
            top = it->mRect.top;
        }
        qwstring one;
        one += it->mCode;
        lines.back() += listboxUtf8(one);
    }
    return lines;
}

class ListBoxTest : public ::testing::Test {
protected:
    ListBoxModules modules;
    AssertionRecorder reports;

    std::unique_ptr<RecordingListBox> list(unsigned long product = 0, QWLRectangle rect = QWLRectangle(0, 0, 200, 160))
    {
        return makeListBox(modules.manager(), product, rect);
    }
};

TEST_F(ListBoxTest, BrowsingShowsAWindowOfTheWordListStartingAtTheText)
{
    std::unique_ptr<RecordingListBox> box = list();
    box->setSearchType(kQWBrowsingSearch);
    box->find(qwstring("house"), kQWEnglish);
    std::vector<std::string> const all = wordListTexts(modules.manager(), 0, 1);
    std::vector<std::string> const shown = resultTexts(*box);
    ASSERT_FALSE(shown.empty());
    // Consecutive terms of the word list from the first term of "house".
    size_t start = 0;
    while (start < all.size() && all[start] != shown[0]) ++start;
    ASSERT_LT(start, all.size());
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], all[start + i]) << i;
    EXPECT_NE(shown[0].find("house"), std::string::npos);
    EXPECT_EQ(listboxUtf8(box->getTopVisibleLine()), "house n. 1. maison 2. ");  // "domicile" wraps
    // The visible string is the text of the lines that fit whole.
    std::string joined;
    for (std::string const& line : visibleLines(*box)) joined += line;
    EXPECT_EQ(listboxUtf8(box->getVisibleString()), joined);
    // Exactly as long as the screen needs: the last term starts above the bottom, and the list
    // would not need one term fewer.
    EXPECT_LT(box->getScreenBuffer().back()->mRect.top, 160 + 16);
    EXPECT_TRUE(reports.empty());
}

TEST_F(ListBoxTest, StemmingOfOneHeadwordBrowsesFromItsFirstTerm)
{
    std::unique_ptr<RecordingListBox> box = list();
    box->setSearchType(kQWStemmedSearch);
    box->find(qwstring("house"), kQWEnglish);
    EXPECT_EQ(box->getSearchType(), kQWBrowsingSearch);
    ASSERT_FALSE(box->getSearchResults().empty());
    EXPECT_TRUE(box->getSearchResults().begin()->isAtFirstTermOfHeadword());
    EXPECT_EQ(listboxUtf8((*box->getSearchResults().begin())->mHeadword), "house");
}

TEST_F(ListBoxTest, StemmingListsEveryHeadwordOfTheStems)
{
    // "praised" is a headword of its own and a form of "praise".
    std::unique_ptr<RecordingListBox> box = list();
    box->setSearchType(kQWStemmedSearch);
    box->find(qwstring("praised"), kQWEnglish);
    EXPECT_EQ(box->getSearchType(), kQWStemmedSearch);
    std::vector<std::string> headwords;
    for (QWListConstIterator<QWDMIterator> it = box->getSearchResults().begin(); !it.isAtEnd(); ++it)
        headwords.push_back(listboxUtf8((*it)->mHeadword));
    EXPECT_EQ(headwords, (std::vector<std::string>{"praised", "praise"}));
    // Texts with the stemming flags: word links and the stem arrow.
    for (std::string const& text : resultTexts(*box)) EXPECT_NE(text.find("\\SU\xE2\x86\x92\\sU"), std::string::npos) << text;

    // Exact matches only: "praise" is left out, one headword is counted, and the list browses
    // from the stem that passed.
    box->enableExactMatchesOnly(true);
    box->find(qwstring("praised"), kQWEnglish);
    EXPECT_EQ(box->getSearchType(), kQWBrowsingSearch);
    EXPECT_EQ(listboxUtf8((*box->getSearchResults().begin())->mText), "praised");

    // Nothing exact: the closest entry under the no-match caption.
    box->setSearchType(kQWStemmedSearch);
    box->enableApproximateSearch(false);
    box->find(qwstring("praising"), kQWEnglish);
    EXPECT_EQ(box->getSearchType(), kQWStemmedSearch);
    EXPECT_EQ(resultTexts(*box), (std::vector<std::string>{"\\TMNo entry for \\SWpraising\\sW."}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(ListBoxTest, EmptyTextShowsTheEmptyCaptionInEveryType)
{
    for (QWSearchType type : {kQWBrowsingSearch, kQWStemmedSearch, kQWRegexSearch}) {
        SCOPED_TRACE(type);
        std::unique_ptr<RecordingListBox> box = list();
        box->setSearchType(type);
        box->find(qwstring(""), kQWEnglish);
        EXPECT_TRUE(box->getSearchResults().empty());
        EXPECT_EQ(listboxUtf8(box->getScreenBufferString(box->getScreenBuffer().begin())), "(empty)*");
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ListBoxTest, NoExactMatchShowsTheClosestEntryAndSuggestions)
{
    std::unique_ptr<RecordingListBox> box = list();
    box->setSearchType(kQWStemmedSearch);
    box->find(qwstring("hous"), kQWEnglish);
    std::vector<std::string> const texts = resultTexts(*box);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "\\TMNo entry for \\SWhous\\sW.");
    for (size_t i = 1; i < texts.size(); ++i) EXPECT_EQ(texts[i].substr(0, 19), "\\TEDid you mean \\SW") << i;
    size_t const withSuggestions = texts.size();

    box->enableApproximateSearch(false);
    box->setSearchType(kQWStemmedSearch);
    box->find(qwstring("hous"), kQWEnglish);
    EXPECT_EQ(resultTexts(*box).size(), 1u);
    EXPECT_GE(withSuggestions, 1u);
}

TEST_F(ListBoxTest, SearchTextWithCommandsShowsLiterally)
{
    for (char const* typed : {"\\S", "a\\T", "\\SNx"}) {
        SCOPED_TRACE(typed);
        std::unique_ptr<RecordingListBox> box = list();
        box->enableApproximateSearch(false);
        box->setSearchType(kQWStemmedSearch);
        box->find(qwstring(typed), kQWEnglish);
        std::string const shown = listboxUtf8(box->getScreenBufferString(box->getScreenBuffer().begin()));
        EXPECT_EQ(shown, std::string("No entry for ") + typed + ".*");
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ListBoxTest, BrowsingScrollKeepsAConsecutiveWindow)
{
    std::vector<std::string> const all = wordListTexts(modules.manager(), 0, 1);
    // The whole word list laid out once, in a list tall enough for all of it.
    std::unique_ptr<RecordingListBox> whole = list(0, QWLRectangle(0, 0, 200, 100000));
    whole->setSearchType(kQWBrowsingSearch);
    whole->find(qwstring("-ish"), kQWEnglish);
    std::vector<std::string> const allLines = visibleLines(*whole);
    ASSERT_EQ(whole->getSearchResults().size(), all.size());

    std::unique_ptr<RecordingListBox> box = list(0, QWLRectangle(0, 0, 200, 100));
    box->setSearchType(kQWBrowsingSearch);
    box->find(qwstring("baa"), kQWEnglish);
    std::mt19937 random(7);
    for (int step = 0; step < 200; ++step) {
        int const action = static_cast<int>(random() % 6);
        switch (action) {
        case 0: box->handleScrollEvent(kQWLLineDown, 0); break;
        case 1: box->handleScrollEvent(kQWLLineUp, 0); break;
        case 2: box->handleScrollEvent(kQWLPageDown, 0); break;
        case 3: box->handleScrollEvent(kQWLPageUp, 0); break;
        case 4: box->handleScrollEvent(kQWLWheelDown, 0); break;
        default: {
            box->resetScrollBar();
            long const max = box->scrollMax();
            box->setPlatformScrollBar(static_cast<long>(random() % static_cast<unsigned long>(max + 1)), 0, max, 1);
            box->handleScrollEvent(kQWLThumbPosition, static_cast<unsigned long>(box->scrollPosition()));
            break;
        }
        }
        SCOPED_TRACE(step);
        std::vector<std::string> const shown = resultTexts(*box);
        ASSERT_FALSE(shown.empty());
        ASSERT_EQ(shown.size(), box->getSearchResults().size());
        size_t start = 0;
        while (start < all.size() && all[start] != shown[0]) ++start;
        ASSERT_LT(start + shown.size(), all.size() + 1);
        for (size_t i = 0; i < shown.size(); ++i) ASSERT_EQ(shown[i], all[start + i]);
        // One term each: as many terminators as results.
        size_t terminators = 0;
        for (QWListConstIterator<QWLCharInfo> it = box->getScreenBuffer().begin(); !it.isAtEnd(); ++it)
            if (it->isTerminator()) ++terminators;
        ASSERT_EQ(terminators, shown.size());
        ASSERT_EQ(box->getScreenBuffer().begin()->mRect.top, 0);
        // What shows is the same run of lines as in the whole list.
        std::vector<std::string> const lines = visibleLines(*box);
        ASSERT_FALSE(lines.empty());
        size_t at = 0;
        while (at < allLines.size() && !(allLines[at] == lines[0] && at + lines.size() <= allLines.size() &&
                                         std::equal(lines.begin(), lines.end(), allLines.begin() + static_cast<long>(at))))
            ++at;
        ASSERT_LT(at, allLines.size()) << lines[0];
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ListBoxTest, LinesDownThenUpRestoreTheScreen)
{
    std::unique_ptr<RecordingListBox> box = list(0, QWLRectangle(0, 0, 200, 100));
    box->setSearchType(kQWBrowsingSearch);
    box->find(qwstring("bad"), kQWEnglish);
    std::vector<std::string> const before = visibleLines(*box);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        for (int i = 0; i < n; ++i) ASSERT_TRUE(box->scrollScreenBuffer(16));
        for (int i = 0; i < n; ++i) ASSERT_TRUE(box->scrollScreenBuffer(-16));
        EXPECT_EQ(visibleLines(*box), before);
    }
}

TEST_F(ListBoxTest, ScrollingUpStopsAtTheWordListsBeginning)
{
    std::unique_ptr<RecordingListBox> box = list(0, QWLRectangle(0, 0, 200, 100));
    box->setSearchType(kQWBrowsingSearch);
    box->find(qwstring("-ish"), kQWEnglish);
    EXPECT_FALSE(box->scrollScreenBuffer(-16));
    EXPECT_TRUE(box->handleScrollEvent(kQWLPageUp, 0));
    EXPECT_TRUE(box->getSearchResults().begin()->isAtBeginning());
}

TEST_F(ListBoxTest, ScrollBarOfALineListAndItsEmptyAndOneLineCases)
{
    std::unique_ptr<RecordingListBox> box = list();
    // Without results the bar is left alone.
    box->resetScrollBar();
    EXPECT_EQ(box->setScrollBarCount(), 0);
    // A caption line only: (0, 0, 0, 1).
    box->setSearchType(kQWStemmedSearch);
    box->enableApproximateSearch(false);
    box->find(qwstring("hous"), kQWEnglish);
    box->resetScrollBar();
    EXPECT_EQ(box->callLog().back(), "setScrollBar 0 0 0 1");
}

TEST_F(ListBoxTest, ScrollEventsWithoutLineHeightNeitherCrashNorHang)
{
    std::unique_ptr<RecordingListBox> box = list();
    box->setLineHeight(0);
    box->setSearchType(kQWBrowsingSearch);
    box->find(qwstring("house"), kQWEnglish);
    for (QWLEvent e : {kQWLLineUp, kQWLLineDown, kQWLPageUp, kQWLPageDown, kQWLThumbPosition})
        EXPECT_TRUE(box->handleScrollEvent(e, 3));
    box->resetScrollBar();
    box->draw(true);
    EXPECT_FALSE(box->goDown());
}

TEST_F(ListBoxTest, AListLowerThanALineScrollsOneLineAtATime)
{
    std::unique_ptr<RecordingListBox> box = list(0, QWLRectangle(0, 0, 200, 10));
    box->setSearchType(kQWBrowsingSearch);
    box->find(qwstring("baa"), kQWEnglish);
    ASSERT_FALSE(box->getLastVisibleChar().isAtEnd());
    EXPECT_EQ(box->getLastVisibleChar()->mRect.top, box->getFirstVisibleChar()->mRect.top);
    box->selectTopResult();
    box->goDown();
    EXPECT_LT(box->getSearchResults().size(), 4u);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(box->handleScrollEvent(kQWLPageDown, 0));
    EXPECT_LT(box->getSearchResults().size(), 4u);
}

}  // namespace

namespace {

TEST_F(ListBoxTest, ScrollBarOfTenLinesInASixteenthPixelList)
{
    // 9 regular-expression results and the trailer: ten lines of 16 pixels in a 160-pixel list.
    ListBoxModules nine(27);
    std::unique_ptr<RecordingListBox> box = makeListBox(nine.manager(), 0, QWLRectangle(0, 0, 240, 160));
    box->setSearchType(kQWRegexSearch);
    box->find(qwstring("b?? two"), kQWEnglish);
    int slices = 0;
    while (box->continueRegexSearch() && ++slices < 1000) {
    }
    ASSERT_EQ(box->getNRegexMatches(), 9u);
    box->resetScrollBar();
    EXPECT_EQ(box->callLog().back(), "setScrollBar 0 0 9 10");
    EXPECT_EQ(box->getScrollBarMax(), 9);

    // The thumb at line 4 shows the fifth line first.
    box->setPlatformScrollBar(4, 0, 9, 10);
    EXPECT_TRUE(box->handleScrollEvent(kQWLThumbPosition, 4));
    EXPECT_EQ(box->getFirstVisibleChar()->mRect.top, 64);
    box->resetScrollBar();
    EXPECT_EQ(box->getScrollBarValue(), 4);
}

TEST(ListBoxScrollBar, FortyThousandPositionsScaleByThree)
{
    // Word-list positions count ten per term here: 4,000 terms span 40,000 positions.
    ModuleFiles files;
    ModuleSource source;
    source.red = kQWEnglish;
    source.green = kQWFrench;
    source.product = 0;
    source.definitionRank = 1;
    for (int i = 0; i < 4000; ++i) {
        std::string word = "w";
        for (int n = i, k = 0; k < 4; ++k, n /= 26) word += static_cast<char>('a' + n % 26);
        QWTerm entry = makeEntry(kQWEnglish, word.c_str());
        entry.mDefinitions.push_back(makeDefinition("x"));
        source.entries.push_back(entry);
    }
    std::unique_ptr<QWDataManager> manager(QWDataManager::create());
    ASSERT_EQ(manager->addDictionaryModule(files.build(source, "large.qwd")), 0);
    std::unique_ptr<RecordingListBox> box = makeListBox(manager.get(), 0, QWLRectangle(0, 0, 240, 160));
    box->setSearchType(kQWBrowsingSearch);
    box->find(qwstring("wmmmm"), kQWEnglish);
    box->resetScrollBar();
    QWDMIterator const& first = *box->getSearchResults().begin();
    long const range = static_cast<long>(first.getMaxPosition() - first.getMinPosition());
    ASSERT_GE(range, 39990);
    ASSERT_LE(range, 40000);
    EXPECT_EQ(box->getScrollBarMax(), range / 3);
    EXPECT_EQ(box->getScrollBarMax(), 13333);
    EXPECT_EQ(box->getScrollBarValue(), static_cast<long>(first.getPosition() - first.getMinPosition()) / 3);
    EXPECT_EQ(box->scrollPage(), 10);

    // The thumb at the bar's middle browses to the middle of the word list.
    box->setPlatformScrollBar(13333 / 2, 0, 13333, 10);
    EXPECT_TRUE(box->handleScrollEvent(kQWLThumbPosition, 13333 / 2));
    long const middle = static_cast<long>(box->getSearchResults().begin()->getPosition());
    EXPECT_NEAR(middle, 20000, 10);
}

TEST_F(ListBoxTest, OptionsAndLanguages)
{
    std::unique_ptr<RecordingListBox> box = list();
    box->setApproxMatchPrefixLength(0);
    EXPECT_EQ(box->getApproxMatchPrefixLength(), 2u);
    box->setApproxMatchPrefixLength(3);
    EXPECT_EQ(box->getApproxMatchPrefixLength(), 3u);

    box->setSearchType(kQWBrowsingSearch);
    box->find(qwstring("house"), kQWEnglish);
    ASSERT_FALSE(box->getSearchResults().empty());
    box->setLanguages(kQWEnglish, kQWFrench, 0, true);  // unchanged: the results stay
    EXPECT_FALSE(box->getSearchResults().empty());
    box->setLanguages(kQWSynonyms, kQWEnglish, 0, false);
    EXPECT_EQ(box->getSearchLanguage(), kQWEnglish);
    EXPECT_EQ(box->getTranslationLanguage(), kQWSynonyms);
    EXPECT_TRUE(box->getSearchResults().empty());
    EXPECT_FALSE(box->isTTSEnabled());
    box->setLanguages(kQWEnglish, kQWFrench, 12, false);
    EXPECT_TRUE(box->isTTSEnabled());
    EXPECT_TRUE(reports.empty());

    box->setCaption(static_cast<QWLCaptionID>(8), qwstring("x"));
    ASSERT_EQ(reports.reports().size(), 1u);
    EXPECT_EQ(reports.reports()[0].expression, "captionID >= kQWLFirstCaption && captionID < kQWLNCaptions");
}

TEST_F(ListBoxTest, CopiesOwnTheirBuffer)
{
    std::unique_ptr<RecordingListBox> box = list(0, QWLRectangle(0, 0, 240, 64));
    box->setSearchType(kQWBrowsingSearch);
    box->find(qwstring("bac"), kQWEnglish);
    box->handleScrollEvent(kQWLLineDown, 0);
    RecordingListBox copy(*box);
    ASSERT_FALSE(copy.getFirstVisibleChar().isAtEnd());
    EXPECT_EQ(copy.getFirstVisibleChar()->mRect.top, box->getFirstVisibleChar()->mRect.top);
    EXPECT_TRUE(copy.getFirstVisibleChar() != box->getFirstVisibleChar());  // an iterator of its own buffer
    box.reset();
    // The copy scrolls and draws on its own.
    EXPECT_TRUE(copy.handleScrollEvent(kQWLLineDown, 0));
    copy.refresh();
    EXPECT_FALSE(copy.screenText().empty());
}

TEST_F(ListBoxTest, RegularExpressionProtocol)
{
    std::unique_ptr<RecordingListBox> box = list();
    box->setSearchType(kQWRegexSearch);
    // No search started: no trailer, and nothing to continue.
    box->find(qwstring(""), kQWEnglish);
    EXPECT_EQ(listboxUtf8(box->getScreenBufferString(box->getScreenBuffer().begin())), "(empty)*");
    EXPECT_FALSE(box->continueRegexSearch());

    box->find(qwstring("bac*"), kQWEnglish);
    EXPECT_EQ(listboxUtf8(box->getScreenBufferString(box->getScreenBuffer().begin())), "Searching...*");
    unsigned long min = 0, max = 0, position = 0;
    box->getRegexSearchPosition(min, max, position);
    EXPECT_LE(min, position);
    EXPECT_LE(position, max);
    int slices = 0;
    while (box->continueRegexSearch() && ++slices < 1000) {
    }
    // "bac two" shares its headword's word-list position with "bac": one match.
    EXPECT_EQ(box->getNRegexMatches(), 1u);
    std::string const done = listboxUtf8(box->getScreenBufferString(box->getScreenBuffer().begin()));
    EXPECT_NE(done.find("Search complete.*"), std::string::npos);

    // An empty search after it clears the old search: the empty caption, nothing to resume.
    box->find(qwstring(""), kQWEnglish);
    EXPECT_EQ(listboxUtf8(box->getScreenBufferString(box->getScreenBuffer().begin())), "(empty)*");
    EXPECT_FALSE(box->continueRegexSearch());

    // Cancelled: the trailer says so and the search does not resume.
    box->find(qwstring("b*"), kQWEnglish);
    box->continueRegexSearch();
    box->cancelRegexSearch();
    EXPECT_FALSE(box->continueRegexSearch());
    std::string const cancelled = listboxUtf8(box->getScreenBufferString(box->getScreenBuffer().begin()));
    EXPECT_NE(cancelled.find("Search cancelled.*"), std::string::npos);
    EXPECT_TRUE(reports.empty());
}

}  // namespace
