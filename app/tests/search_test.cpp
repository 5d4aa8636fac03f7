// The main view's search road in its frame, driven through the message pump as a user would:
// modes, the history with its picks and steps, typing, the menus, wildcards, options, the
// advanced search in slices, the reverse list, deleting entries and the mode change's placement.
#include "frame_test_support.h"
#include "listbox_fixture.h"
#include "qwapp.h"
#include "qwlocalized.h"
#include "qwsearchmenus.h"
#include "qwstartup.h"
#include "qwview.h"
#include "search_box_end_support.h"

#include "qwassert.h"
#include "qwcontainers.h"
#include "qwd.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace frame_test;

namespace {

std::wstring Visible(VListBox* list)
{
    return list && list->ListBox() ? FromQWString(list->ListBox()->getVisibleString()) : std::wstring();
}

class SearchTest : public FrameTest {
protected:
    explicit SearchTest(int generated = 30) : modules_(generated) {}
    void SetUp() override
    {
        FrameTest::SetUp();
        liveAtStart_ = QWLookupRecord::LiveCount();
        theApp.SetDataManager(modules_.manager());
        previousTracker_ = SetMenuTracker([this](HMENU menu, UINT, POINT, HWND owner) {
            tracked.push_back(menu);
            if (menuCommand) PostMessageW(owner, WM_COMMAND, menuCommand, 0);
        });
    }
    void TearDown() override
    {
        if (frame_) DestroyFrame(frame_);
        SetMenuTracker(previousTracker_);
        theApp.SetDataManager(nullptr);
        QWView::SetSliceLimits(10, 0);
        // Every record went with the view's history.
        EXPECT_EQ(QWLookupRecord::LiveCount(), liveAtStart_);
        FrameTest::TearDown();
    }

    QWView* Open(uint32_t flags = kQWFullEditionFlags, int mode = 1)
    {
        flags_.reset();  // the old scope restores its word before the new one is set
        flags_ = std::make_unique<ScopedProductFlags>(flags);
        theApp.SetSettingString(kQWSettingSearchLanguage, L"English");
        theApp.SetSettingString(kQWSettingTranslationLanguage, L"French");
        theApp.SetSettingInt(kQWSettingProduct, 0);
        theApp.SetSettingInt(kQWSettingDisplayMode, mode);
        frame_ = MakeViewFrame();
        if (!frame_) return nullptr;
        frame_->InitialUpdateFrame(SW_SHOW);
        Pump();
        view_ = dynamic_cast<QWView*>(frame_->GetView());
        EXPECT_NE(view_, nullptr);
        return view_;
    }

    HWND Box() const { return view_->Item(kQWIdSearchBox); }
    // Puts a text into the box without a look-up, as typing it would (the selection goes).
    void PutText(std::wstring const& text)
    {
        SetWindowTextW(Box(), text.c_str());
        SendMessageW(Box(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        SetWindowTextW(Box(), text.c_str());
    }
    void Command(UINT id)
    {
        SendMessageW(view_->Handle(), WM_COMMAND, id, 0);
        Pump();
    }
    void Go(std::wstring const& text)
    {
        PutText(text);
        SendMessageW(view_->Handle(), WM_COMMAND, MAKEWPARAM(kQWIdSearchButton, BN_CLICKED),
                     reinterpret_cast<LPARAM>(view_->Item(kQWIdSearchButton)));
        Pump();
    }
    std::vector<std::wstring> Entries() const
    {
        std::vector<std::wstring> texts;
        for (int i = 0; i < QWComboHistory::Count(Box()); ++i) texts.push_back(QWComboHistory::Record(Box(), i)->text);
        return texts;
    }
    std::wstring BoxText() const
    {
        wchar_t text[256] = {};
        GetWindowTextW(Box(), text, 256);
        return text;
    }
    // The frame's history buttons as (older offered, newer offered).
    std::pair<bool, bool> Buttons() const
    {
        HWND const bar = frame_->GetToolBar().Handle();
        auto const shown = [bar](UINT id) { return SendMessageW(bar, TB_ISBUTTONHIDDEN, id, 0) == 0; };
        return {shown(kQWCmdHistoryBack), shown(kQWCmdHistoryForward)};
    }
    void ExpectButtonsMatchSelection()
    {
        QWComboHistory::Buttons const b =
            QWComboHistory::ButtonsFor(QWComboHistory::Selection(Box()), QWComboHistory::Count(Box()));
        EXPECT_EQ(Buttons(), std::make_pair(b.older, b.newer))
            << "selection " << QWComboHistory::Selection(Box()) << " of " << QWComboHistory::Count(Box());
    }

    std::vector<HMENU> tracked;
    UINT menuCommand = 0;
    QWFrame* frame_ = nullptr;
    QWView* view_ = nullptr;
    ListBoxModules modules_;

private:
    std::unique_ptr<ScopedProductFlags> flags_;
    QWMenuTracker previousTracker_;
    long liveAtStart_ = 0;
};

TEST_F(SearchTest, TheEffectiveTypeFollowsModePickAndEdition)
{
    ASSERT_NE(Open(), nullptr);
    struct Case {
        int mode;
        bool pick;
        bool browse;  // product-flags bit 18
        int type;     // effective type and the list's after Search
    };
    Case const cases[] = {
        {1, false, true, 2}, {2, false, true, 1}, {1, true, true, 1},  {2, true, true, 1},
        {2, false, false, 2}, {1, true, false, 1}, {0, false, true, 2},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.pick << " " << c.browse);
        ScopedProductFlags flags(c.browse ? kQWFullEditionFlags : kQWFullEditionFlags & ~kQWFlagBrowseMode);
        view_->SetSearchMode(c.mode == 0 ? 1 : c.mode);
        PutText(L"praised");  // stems to two headwords: a stemming list stays one
        view_->SetHistoryPick(c.pick);
        if (c.mode == 2 && !c.browse) {
            view_->Search();
            EXPECT_EQ(view_->Mode(), 1);  // no Browse in this edition
        } else {
            EXPECT_EQ(view_->GetSearchType(), c.type);
            view_->Search();
        }
        EXPECT_EQ(static_cast<int>(view_->MainList()->GetSearchType()), c.type);
        EXPECT_FALSE(view_->HistoryPick());
    }
    for (auto const& [command, mode] : {std::pair{11400u, 1}, {11420u, 2}, {11440u, 3}, {11430u, 1}}) {
        Command(command);
        EXPECT_EQ(view_->Mode(), mode) << command;
        EXPECT_EQ(theApp.GetSettingInt(kQWSettingDisplayMode), mode);
    }
}

// A module whose every term block is damaged, searched through the view with the program's own
// assertion handler: the first look-up meets the damage and asks once; the nine after it, which
// meet the same damage, ask nothing more.
TEST_F(SearchTest, LookUpsOnADamagedModuleShowOneBox)
{
    ModuleFiles files;
    ModuleSource source;
    source.red = kQWEnglish;
    source.green = kQWFrench;
    source.product = 0;
    source.segments = 7;
    source.indexDensity = 4;
    std::vector<std::wstring> words;
    for (int i = 0; i < 400; ++i) {
        std::string const word = "w" + std::to_string(1000 + i);
        QWTerm entry = makeEntry(kQWEnglish, (word + " and a longer phrase of " + word).c_str());
        entry.mHeadword = word.c_str();
        entry.mDefinitions.push_back(makeDefinition(("mot " + word + " en francais").c_str()));
        source.entries.push_back(entry);
        if (i % 40 == 0) words.push_back(std::wstring(word.begin(), word.end()));
    }
    qwstring const path = files.build(source, "damaged.qwd");
    std::vector<unsigned char> bytes = readFileBytes(path);
    ASSERT_GE(storedBlocks(bytes, kQWDTermSegment).starts.size(), 4u);
    damageBlocks(bytes, kQWDTermSegment);
    writeFileBytes(path, bytes);

    std::unique_ptr<QWDataManager> manager(QWDataManager::create());
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->addDictionaryModule(path), 0);
    theApp.SetDataManager(manager.get());
    ForgetShownAssertions();
    QWAssertionHandler const previous = qwSetAssertionHandler(&QWAssertionBox);
    sinkAnswer = IDNO;
    ASSERT_NE(Open(), nullptr);
    ASSERT_EQ(words.size(), 10u);
    for (std::wstring const& word : words) Go(word);
    size_t const lookUps = Entries().size();
    qwSetAssertionHandler(previous);
    DestroyFrame(frame_);  // before the engine it shows
    theApp.SetDataManager(nullptr);

    std::vector<std::wstring> boxes;
    for (Recorded const& message : messages) {
        if (message.text.compare(0, 11, L"Assertion (") == 0) boxes.push_back(message.text);
    }
    EXPECT_EQ(lookUps, 10u) << "every look-up ran";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(L"qwsegment"), std::wstring::npos) << boxes[0];
}

// Under Wine the End key in the search box once ended Sorvo (search_box_end_support.h): the box's
// face places a run that begins with a mark, and End goes to the end of each text that did it.
TEST_F(SearchTest, TheEndKeyInTheSearchBoxMovesPastAnyText)
{
    ASSERT_NE(Open(), nullptr);
    HWND const edit = search_box_end::EditOf(Box());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(search_box_end::PlaceARunThatBeginsWithAMark(edit), S_OK);
    for (std::wstring const& text : search_box_end::Texts())
        EXPECT_EQ(search_box_end::CaretAfterEnd(edit, text), static_cast<int>(text.size()));
}

TEST_F(SearchTest, StoredModesOutOfRangeReadAsStandard)
{
    for (int stored : {-1, 0, 4, 2147483647}) {
        ASSERT_NE(Open(kQWFullEditionFlags, stored), nullptr);
        EXPECT_EQ(view_->Mode(), 1) << stored;
        DestroyFrame(frame_);
    }
}

TEST_F(SearchTest, LookUpsEnterTheHistory)
{
    ASSERT_NE(Open(kQWFullEditionFlags, 2), nullptr);
    ExpectButtonsMatchSelection();
    Go(L"hou");
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"hou"}));
    // A browsed stem one letter longer, with a given text, replaces the newest entry.
    std::wstring const stem = L"hous";
    view_->OnListStemBrowsed(kQWIdMainList, stem);
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"hous"}));
    ExpectButtonsMatchSelection();
    // The same from the box adds one entry per look-up.
    Go(L"house");
    EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"house", L"hous"}));
    // The same look-up again from the selected newest entry adds nothing.
    SendMessageW(view_->Handle(), WM_COMMAND, MAKEWPARAM(kQWIdSearchButton, BN_CLICKED), 0);
    Pump();
    EXPECT_EQ(Entries().size(), 2u);
    // An empty text never enters.
    Go(L"");
    EXPECT_EQ(Entries().size(), 2u);
    // The same text with another pair adds an entry with that pair.
    view_->SetLanguagePair(kQWFrench, kQWEnglish, 0, false);
    Go(L"house");
    ASSERT_EQ(Entries().size(), 3u);
    QWLookupRecord const* newest = QWComboHistory::Record(Box(), 0);
    EXPECT_EQ(newest->search, kQWFrench);
    EXPECT_EQ(newest->translation, kQWEnglish);
    EXPECT_EQ(newest->type, kQWBrowsingSearch);
    ExpectButtonsMatchSelection();

    // getHistory lends the records newest first.
    QWList<QWLookupRecord*> records;
    view_->getHistory(records);
    ASSERT_EQ(records.size(), 3ul);
    EXPECT_EQ(*records.begin(), newest);

    // 600 look-ups keep 500.
    for (int i = 0; i < 600; ++i) Go(L"w" + std::to_wstring(i));
    EXPECT_EQ(QWComboHistory::Count(Box()), kHistoryCapacity);
    Command(kQWCmdClearHistory);
    EXPECT_EQ(QWComboHistory::Count(Box()), 0);
    EXPECT_EQ(Buttons(), std::make_pair(false, false));
}

TEST_F(SearchTest, StepsStayInsideTheHistory)
{
    ASSERT_NE(Open(), nullptr);
    view_->StepHistory(1);  // empty history
    view_->StepHistory(-1);
    EXPECT_EQ(QWComboHistory::Count(Box()), 0);
    Go(L"house");
    // A typed text with one entry: the step from -1 would be item 1.
    PutText(L"praise");
    view_->StepHistory(1);
    EXPECT_EQ(BoxText(), L"praise");
    Go(L"praise");
    Go(L"well-known");
    ASSERT_EQ(Entries(), (std::vector<std::wstring>{L"well-known", L"praise", L"house"}));
    ExpectButtonsMatchSelection();
    struct Step {
        UINT command;  // the frame's buttons: 11810 older, 11820 newer
        std::wstring text;
        int selection;
    };
    Step const steps[] = {{kQWCmdHistoryBack, L"praise", 1},       {kQWCmdHistoryBack, L"house", 2},
                          {kQWCmdHistoryBack, L"house", 2},        {kQWCmdHistoryForward, L"praise", 1},
                          {kQWCmdHistoryForward, L"well-known", 0}, {kQWCmdHistoryForward, L"well-known", 0}};
    for (Step const& s : steps) {
        PostMessageW(frame_->Handle(), WM_COMMAND, s.command, 0);
        Pump();
        EXPECT_EQ(BoxText(), s.text) << s.command;
        EXPECT_EQ(QWComboHistory::Selection(Box()), s.selection) << s.command;
        EXPECT_EQ(Entries().size(), 3u);
        ExpectButtonsMatchSelection();
    }
}

TEST_F(SearchTest, APickSwitchesToTheRecordThenLooksItUpOnce)
{
    ASSERT_NE(Open(kQWFullEditionFlags, 2), nullptr);
    Go(L"maison");
    view_->SetSearchMode(1);
    view_->SetLanguagePair(kQWFrench, kQWEnglish, 0, false);
    Go(L"house");
    // house French-English, maison French-English (the pair change looked it up), maison
    // English-French by browsing.
    ASSERT_EQ(Entries(), (std::vector<std::wstring>{L"house", L"maison", L"maison"}));
    ASSERT_EQ(QWComboHistory::Record(Box(), 2)->type, kQWBrowsingSearch);
    ASSERT_EQ(QWComboHistory::Record(Box(), 2)->search, kQWEnglish);
    // Pick the browse record of the other pair, as the drop-down does.
    SendMessageW(Box(), CB_SETCURSEL, 2, 0);
    SendMessageW(view_->Handle(), WM_COMMAND, MAKEWPARAM(kQWIdSearchBox, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Box()));
    // The notification switches pair and radios; the look-up waits for the posted command.
    EXPECT_EQ(view_->GetSearchLanguage(), kQWEnglish);
    EXPECT_EQ(IsDlgButtonChecked(view_->Handle(), kQWIdLeftRadio), BST_CHECKED);
    EXPECT_TRUE(view_->HistoryPick());
    Pump();
    EXPECT_FALSE(view_->HistoryPick());
    EXPECT_EQ(view_->MainList()->GetSearchType(), kQWBrowsingSearch);
    EXPECT_EQ(view_->Mode(), 1);
    // The next look-up is a Standard one again.
    Go(L"praised");
    EXPECT_EQ(view_->MainList()->GetSearchType(), kQWStemmedSearch);
    // A notification without a selection does nothing.
    SendMessageW(Box(), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessageW(view_->Handle(), WM_COMMAND, MAKEWPARAM(kQWIdSearchBox, CBN_SELCHANGE), reinterpret_cast<LPARAM>(Box()));
    EXPECT_FALSE(view_->HistoryPick());
}

TEST_F(SearchTest, TypingSearchesOnlyInBrowseModeOrAfterAPick)
{
    struct Case {
        uint32_t flags;
        int mode;
        bool searches;
    };
    Case const cases[] = {{kQWFullEditionFlags, 2, true},
                          {kQWFullEditionFlags, 1, false},
                          {kQWFullEditionFlags, 3, false},
                          {kQWFullEditionFlags | kQWFlagNoReverse, 2, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << std::hex << c.flags);
        ASSERT_NE(Open(c.flags, c.mode), nullptr);
        HWND const edit = view_->SearchBox().EditWindow();
        ASSERT_NE(edit, nullptr);
        for (wchar_t ch : std::wstring(L"hou")) {
            SendMessageW(edit, WM_CHAR, ch, 1);
            Pump();
        }
        EXPECT_EQ(BoxText(), L"hou");
        EXPECT_EQ(!Entries().empty(), c.searches);
        DestroyFrame(frame_);
    }
}

TEST_F(SearchTest, ButtonMenusAreBuiltForTheEditionAndDestroyed)
{
    ASSERT_NE(Open(kQWFullEditionFlags, 3), nullptr);
    menuCommand = kQWCmdModeBrowse;
    Command(kQWIdModeButton);
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_FALSE(IsMenu(tracked[0]));
    EXPECT_EQ(view_->Mode(), 2);
    menuCommand = kQWCmdMatchCase;
    Command(kQWIdOptionsButton);
    ASSERT_EQ(tracked.size(), 2u);
    EXPECT_FALSE(IsMenu(tracked[1]));
    EXPECT_TRUE(view_->RegexOptions().mMatchCase);
}

HHOOK gFilterHook = nullptr;
HHOOK gCallHook = nullptr;
HMENU gInitialized = nullptr;

LRESULT CALLBACK EndMenuFilter(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == MSGF_MENU) EndMenu();
    return CallNextHookEx(gFilterHook, code, wParam, lParam);
}

LRESULT CALLBACK SeeInitMenu(int code, WPARAM wParam, LPARAM lParam)
{
    auto const* message = reinterpret_cast<CWPSTRUCT const*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITMENUPOPUP) gInitialized = reinterpret_cast<HMENU>(message->wParam);
    return CallNextHookEx(gCallHook, code, wParam, lParam);
}

TEST_F(SearchTest, ARealTrackedMenuEndsAndIsGone)
{
    ASSERT_NE(Open(kQWFullEditionFlags | kQWFlagSkinningOff, 3), nullptr);
    QWMenuTracker const recording = SetMenuTracker(nullptr);
    gInitialized = nullptr;
    gFilterHook = SetWindowsHookExW(WH_MSGFILTER, EndMenuFilter, nullptr, GetCurrentThreadId());
    gCallHook = SetWindowsHookExW(WH_CALLWNDPROC, SeeInitMenu, nullptr, GetCurrentThreadId());
    PostMessageW(view_->Handle(), WM_NULL, 0, 0);  // something for the menu loop to filter
    Command(kQWIdWildcardButton);
    UnhookWindowsHookEx(gFilterHook);
    UnhookWindowsHookEx(gCallHook);
    SetMenuTracker(recording);
    ASSERT_NE(gInitialized, nullptr);
    EXPECT_FALSE(IsMenu(gInitialized));
}

TEST_F(SearchTest, OptionsWriteTheirSettingsAndReachTheList)
{
    ASSERT_NE(Open(kQWFullEditionFlags, 3), nullptr);
    struct Case {
        UINT command;
        QWSetting setting;
        int written;  // after one toggle from the defaults
    };
    Case const cases[] = {{kQWCmdMatchCase, kQWSettingMatchCase, 1},
                          {kQWCmdUsePosix, kQWSettingUsePosix, 1},
                          {kQWCmdWholeWords, kQWSettingMatchWordFragments, 1},
                          {kQWCmdIgnoreAccents, kQWSettingMatchAccents, 1},
                          {kQWCmdSearchEntries, kQWSettingSearchDefs, 1}};
    for (Case const& c : cases) {
        Command(c.command);
        EXPECT_EQ(theApp.GetSettingInt(c.setting), c.written) << c.command;
    }
    QWDMRegexOptions const& options = view_->RegexOptions();
    EXPECT_TRUE(options.mMatchCase);
    EXPECT_TRUE(options.mUsePosix);
    EXPECT_FALSE(options.mWholeWordsOnly);
    EXPECT_FALSE(options.mIgnoreAccents);
    EXPECT_TRUE(options.mSearchWithinEntries);
    Command(kQWCmdWholeWords);  // and back
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingMatchWordFragments), 0);
    EXPECT_TRUE(view_->RegexOptions().mWholeWordsOnly);
    HWND const focus = GetFocus();
    EXPECT_TRUE(focus == Box() || IsChild(Box(), focus));
}

TEST_F(SearchTest, WildcardsGoWhereTheCaretWas)
{
    ASSERT_NE(Open(kQWFullEditionFlags, 3), nullptr);
    HWND const edit = view_->SearchBox().EditWindow();
    ASSERT_NE(edit, nullptr);
    struct Case {
        char const* name;
        std::wstring text;
        int start, end;  // the selection at the loss of focus; -1: none happened
        UINT command;
        std::wstring result;
        int caret;
    };
    Case const cases[] = {
        {"no earlier loss of focus", L"hose", -1, -1, 11702, L"?hose", 1},
        {"caret between two letters", L"hose", 2, 2, 11703, L"ho*se", 3},
        {"a selection is replaced", L"hose", 1, 3, 11704, L"h+e", 2},
        {"positions beyond a shorter text", L"ab", 7, 9, 11705, L"ab\\b", 4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.start >= 0) {
            SetWindowTextW(Box(), L"a much longer text than any");
            SetFocus(edit);
            SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
            SetFocus(view_->MainList()->Handle());
        } else {
            int start = -1, end = -1;
            view_->SearchBox().Edit().RememberedSelection(start, end);
            ASSERT_EQ(start, 0);
            ASSERT_EQ(end, 0);
        }
        SetWindowTextW(Box(), c.text.c_str());
        Command(c.command);
        EXPECT_EQ(BoxText(), c.result);
        DWORD start = 0, end = 0;
        SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(static_cast<int>(start), c.caret);
        EXPECT_EQ(static_cast<int>(end), c.caret);
    }
}

TEST_F(SearchTest, DeletingAModuleDefinitionIsRefused)
{
    ASSERT_NE(Open(), nullptr);
    Go(L"house");
    ASSERT_FALSE(view_->MainList()->GetSelectedText().empty());
    SetFocus(view_->MainList()->Handle());
    Command(kQWCmdDeleteEntry);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].stringId, kQWStrNotDeletable);
    EXPECT_EQ(messages[0].text, L"Only entries you added yourself can be deleted.");
}

TEST_F(SearchTest, AUserAdditionIsDeletedAndTheSearchTextEmptied)
{
    ASSERT_TRUE(modules_.manager()->addTerm(qwstring("zebrafish"), qwstring("n."), 2, qwstring("poisson-zèbre"),
                                            qwstring("n."), 2, kQWEnglish, kQWFrench, 0, modules_.additionsFolder()));
    ASSERT_NE(Open(), nullptr);
    Go(L"zebrafish");
    ASSERT_NE(view_->MainList()->GetSelectedText().find(L"zebrafish"), std::wstring::npos)
        << view_->MainList()->GetSelectedText();
    SetFocus(view_->MainList()->Handle());
    ASSERT_TRUE(view_->MainList()->IsSelectedDefinitionModifiable());
    Command(kQWCmdDeleteEntry);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(BoxText(), L"");
    Go(L"zebrafish");
    EXPECT_EQ(Visible(view_->MainList()).find(L"poisson"), std::wstring::npos);
}

TEST_F(SearchTest, TheReverseListFollowsTheSelection)
{
    ASSERT_NE(Open(), nullptr);
    VListBox* const reverse = view_->ReverseList();
    ASSERT_NE(reverse, nullptr);
    Go(L"praised");
    ASSERT_EQ(view_->MainList()->GetSearchType(), kQWStemmedSearch);
    view_->ShowReverseLookup(kQWIdMainList, L"maison", true);
    EXPECT_EQ(reverse->ListBox()->getSearchLanguage(), kQWFrench);
    view_->ShowReverseLookup(kQWIdMainList, L"house", false);  // stemming list: the same pair
    EXPECT_EQ(reverse->ListBox()->getSearchLanguage(), kQWEnglish);
    EXPECT_EQ(reverse->GetSearchType(), kQWBrowsingSearch);
    view_->SetSearchMode(2);
    view_->ShowReverseLookup(kQWIdMainList, L"house", false);  // browsing: emptied
    EXPECT_EQ(reverse->ListBox()->getSearchLanguage(), kQWNoLanguage);
    view_->ShowReverseLookup(kQWIdReverseList, L"maison", true);  // not the main list: nothing
    EXPECT_EQ(reverse->ListBox()->getSearchLanguage(), kQWNoLanguage);
}

TEST_F(SearchTest, AModeChangeMovesTheFrameToAPlaceOnTheDesktop)
{
    ASSERT_NE(Open(), nullptr);
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    struct Case {
        char const* name;
        int x, y, w, h;
        bool maximized;
        RECT expected;
    };
    RECT const fallback{50, 50, 50 + desktop.right / 4, 50 + desktop.bottom / 2};
    Case const cases[] = {
        {"as stored", 30, 40, 500, 400, false, {30, 40, 530, 440}},
        {"a zero corner is a place", 0, 0, 500, 400, false, {0, 0, 500, 400}},
        {"width 150 becomes 200, height 100 becomes 220", 30, 40, 150, 100, false, {30, 40, 230, 260}},
        {"width 0 a third, height -5 two thirds", 30, 40, 0, -5, false,
         {30, 40, 30 + desktop.right / 3, 40 + desktop.bottom * 2 / 3}},
        {"left 100000 is off every monitor", 100000, 40, 500, 400, false, fallback},
        {"left of every monitor", -5000, 40, 500, 400, false, fallback},
        {"maximized keeps its state", 30, 40, 500, 400, true, {30, 40, 530, 440}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ShowWindow(frame_->Handle(), SW_SHOWNORMAL);
        if (c.maximized) {
            ShowWindow(frame_->Handle(), SW_SHOWMAXIMIZED);
            ASSERT_TRUE(IsZoomed(frame_->Handle()));
        }
        theApp.SetSettingInt(kQWSettingWindowLeft, c.x);
        theApp.SetSettingInt(kQWSettingWindowTop, c.y);
        theApp.SetSettingInt(kQWSettingWindowWidth, c.w);
        theApp.SetSettingInt(kQWSettingWindowHeight, c.h);
        // Read before pumping: the window system of the tests keeps no window maximized
        // through its own configuration events.
        view_->SetSearchMode(1);
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        GetWindowPlacement(frame_->Handle(), &placement);
        RECT rect{};
        GetWindowRect(frame_->Handle(), &rect);
        RECT const& seen = c.maximized ? placement.rcNormalPosition : rect;
        EXPECT_EQ(seen.left, c.expected.left);
        EXPECT_EQ(seen.top, c.expected.top);
        EXPECT_EQ(seen.right, c.expected.right);
        EXPECT_EQ(seen.bottom, c.expected.bottom);
        EXPECT_EQ(IsZoomed(frame_->Handle()) != FALSE, c.maximized);
    }
}

// ---- Advanced search ----

class AdvancedSearchTest : public SearchTest {
protected:
    AdvancedSearchTest() : SearchTest(600) {}
    bool Shown(UINT id) const { return IsWindowVisible(view_->Item(id)) != FALSE; }
    bool Running() const { return VListBox::AdvancedSearchRunning(); }
};

TEST_F(AdvancedSearchTest, TheFirstSliceSetsTheBarAndAStopEndsIt)
{
    ASSERT_NE(Open(kQWFullEditionFlags, 3), nullptr);
    QWView::SetSliceLimits(10, 1);
    PutText(L"b*");
    view_->Search();  // no pumping from here: the worker's slices wait for it
    ASSERT_TRUE(Running());
    EXPECT_TRUE(Shown(kQWIdStopButton));
    EXPECT_TRUE(Shown(kQWIdProgress));
    HWND const bar = view_->Item(kQWIdProgress);
    PBRANGE range{};
    DWORD const until = GetTickCount() + 5000;
    // The bar starts at its own 0..100; the search's range is far larger.
    while (SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range)) == 100 && GetTickCount() < until) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
    unsigned long minimum = 0, maximum = 0, position = 0;
    view_->MainList()->ListBox()->getRegexSearchPosition(minimum, maximum, position);
    SendMessageW(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, static_cast<int>(minimum));
    EXPECT_EQ(range.iHigh, static_cast<int>(maximum));
    int const barPosition = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0));
    EXPECT_GE(barPosition, static_cast<int>(minimum));
    EXPECT_LE(barPosition, static_cast<int>(position));
    EXPECT_LT(position, maximum);  // one position per slice: far from the end

    // A Standard look-up while it runs does nothing.
    Go(L"house");
    EXPECT_EQ(view_->MainList()->GetSearchType(), kQWRegexSearch);

    PostMessageW(view_->Handle(), WM_COMMAND, MAKEWPARAM(kQWIdStopButton, BN_CLICKED), 0);
    Pump();
    EXPECT_FALSE(Running());
    EXPECT_FALSE(Shown(kQWIdStopButton));
    EXPECT_FALSE(Shown(kQWIdProgress));
    EXPECT_EQ(SendMessageW(view_->Handle(), VListBox::kSearchSliceMessage, 0, 0), 0);
}

TEST_F(AdvancedSearchTest, ALookUpWhileItRunsChangesNothing)
{
    theApp.SetSettingInt(kQWSettingShowReverse, 1);
    ASSERT_NE(Open(kQWFullEditionFlags, 3), nullptr);
    VListBox* const reverse = view_->ReverseList();
    ASSERT_NE(reverse, nullptr);
    QWView::SetSliceLimits(10, 1);
    PutText(L"b*");
    view_->Search();
    ASSERT_TRUE(Running());
    std::vector<std::wstring> const history = Entries();
    // The reverse list showing a word of the running search's results.
    view_->ShowReverseLookup(kQWIdMainList, L"maison", true);
    ASSERT_EQ(reverse->ListBox()->getSearchLanguage(), kQWFrench);
    std::wstring const shown = Visible(reverse);
    ASSERT_NE(shown.find(L"maison"), std::wstring::npos);

    Go(L"house");  // the search button: refused
    EXPECT_TRUE(Running());
    EXPECT_EQ(Entries(), history);
    EXPECT_EQ(reverse->ListBox()->getSearchLanguage(), kQWFrench);
    EXPECT_EQ(Visible(reverse), shown);
    PostMessageW(view_->Handle(), WM_COMMAND, MAKEWPARAM(kQWIdStopButton, BN_CLICKED), 0);
    Pump();
    EXPECT_FALSE(Running());
}

// However a history pick meets a running advanced search, the refused look-up ends the pick:
// once the search is over, Standard mode looks up by stem again and typing does not search.
TEST_F(AdvancedSearchTest, ARefusedLookUpEndsTheHistoryPick)
{
    ASSERT_NE(Open(kQWFullEditionFlags, 2), nullptr);
    Go(L"house");  // a browse entry of the view's own pair
    QWView::SetSliceLimits(10, 1);
    HWND const edit = view_->SearchBox().EditWindow();
    ASSERT_NE(edit, nullptr);
    auto const browseEntry = [&] {
        for (int i = 0; i < QWComboHistory::Count(Box()); ++i)
            if (QWComboHistory::Record(Box(), i)->type == kQWBrowsingSearch) return i;
        return -1;
    };
    struct Case {
        char const* name;
        std::function<void()> pick;  // sets the pick and asks for a look-up while the search runs
    };
    Case const cases[] = {
        {"the search button after a pick",
         [&] {
             view_->SetHistoryPick(true);
             SendMessageW(view_->Handle(), WM_COMMAND, MAKEWPARAM(kQWIdSearchButton, BN_CLICKED), 0);
         }},
        {"typing after a pick",
         [&] {
             view_->SetHistoryPick(true);
             SendMessageW(edit, WM_CHAR, L'x', 1);
         }},
        {"a pick from the drop-down list",
         [&] {
             SendMessageW(Box(), CB_SETCURSEL, static_cast<WPARAM>(browseEntry()), 0);
             SendMessageW(view_->Handle(), WM_COMMAND, MAKEWPARAM(kQWIdSearchBox, CBN_SELCHANGE),
                          reinterpret_cast<LPARAM>(Box()));
         }},
        {"a step to a browse entry",
         [&] {
             SendMessageW(Box(), CB_SETCURSEL, static_cast<WPARAM>(browseEntry() - 1), 0);
             view_->StepHistory(1);
         }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Command(kQWCmdModeAdvanced);
        PutText(L"b*");
        view_->Search();
        ASSERT_TRUE(Running());
        ASSERT_GT(browseEntry(), 0);  // the pattern is the newest entry
        c.pick();
        Pump();  // a drop-down pick looks up when its posted command arrives
        EXPECT_TRUE(Running());
        EXPECT_EQ(view_->MainList()->GetSearchType(), kQWRegexSearch);
        EXPECT_FALSE(view_->HistoryPick());

        PostMessageW(view_->Handle(), WM_COMMAND, MAKEWPARAM(kQWIdStopButton, BN_CLICKED), 0);
        Pump();
        ASSERT_FALSE(Running());
        PutText(L"praised");
        Command(kQWCmdModeStandard);
        EXPECT_EQ(view_->GetSearchType(), kQWStemmedSearch);
        EXPECT_EQ(view_->MainList()->GetSearchType(), kQWStemmedSearch);
        std::vector<std::wstring> const history = Entries();
        SendMessageW(edit, WM_CHAR, L's', 1);  // typing in Standard mode searches nothing
        Pump();
        EXPECT_EQ(Entries(), history);
        Go(L"praised");
        EXPECT_EQ(view_->MainList()->GetSearchType(), kQWStemmedSearch);
    }
}

TEST_F(AdvancedSearchTest, TheEndHidesBothAndAnEmptyPatternShowsNothing)
{
    ASSERT_NE(Open(kQWFullEditionFlags, 3), nullptr);
    PutText(L"");
    view_->Search();
    EXPECT_FALSE(Running());
    EXPECT_FALSE(Shown(kQWIdStopButton));
    EXPECT_FALSE(Shown(kQWIdProgress));
    PutText(L"baa");
    view_->Search();
    ASSERT_TRUE(PumpUntil([&] { return !Running(); }, 20000));
    Pump();
    EXPECT_FALSE(Shown(kQWIdStopButton));
    EXPECT_FALSE(Shown(kQWIdProgress));
    EXPECT_NE(view_->MainList()->ListBox()->getSearchResults().size(), 0u);
}

TEST_F(AdvancedSearchTest, TheListSearchesWithTheOptionsChosen)
{
    ASSERT_NE(Open(kQWFullEditionFlags, 3), nullptr);
    auto const found = [&](std::wstring const& pattern) {
        PutText(pattern);
        view_->Search();
        EXPECT_TRUE(PumpUntil([&] { return !Running(); }, 20000));
        Pump();
        return view_->MainList()->ListBox()->getSearchResults().size();
    };
    EXPECT_NE(found(L"HOUSE"), 0ul);
    Command(kQWCmdMatchCase);
    EXPECT_EQ(found(L"HOUSE"), 0ul);
    EXPECT_NE(found(L"house"), 0ul);
}

TEST_F(AdvancedSearchTest, AModeChangeStopsARunningSearchFirst)
{
    ASSERT_NE(Open(kQWFullEditionFlags, 3), nullptr);
    QWView::SetSliceLimits(10, 1);
    PutText(L"b*");
    view_->Search();
    ASSERT_TRUE(Running());
    Command(kQWCmdModeBrowse);
    EXPECT_FALSE(Running());
    EXPECT_EQ(view_->Mode(), 2);
    EXPECT_EQ(view_->MainList()->GetSearchType(), kQWBrowsingSearch);
    EXPECT_FALSE(Shown(kQWIdStopButton));
    EXPECT_EQ(SendMessageW(view_->Handle(), VListBox::kSearchSliceMessage, 0, 0), 0);
}

}  // namespace
