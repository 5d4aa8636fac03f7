// The result list window driven by posted messages: size, scroll bar, wheel, keys, pointer,
// capture loss, painting, captions, clipboard, drag, skinning and the advanced search.
#include "app_test_support.h"
#include "qwlocalized.h"
#include "listbox_fixture.h"
#include "resultlist_test_support.h"
#include "test_support.h"
#include "vlistbox.h"

#include <gtest/gtest.h>

#include <windowsx.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

using namespace resultlist_test;

class VListBoxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(mOwner.Handle()); }
    void TearDown() override
    {
        mList.reset();
        Pump();
        EXPECT_EQ(GetWindow(mOwner.Handle(), GW_CHILD), nullptr) << "a window was left behind";
    }

    void Make(bool inPopup = false)
    {
        mList = std::make_unique<VListBox>(mOwner.Handle(), kListId, mModules.manager(), inPopup, &mOwner);
        ASSERT_TRUE(mList->ListBox());
        MoveWindow(mList->Handle(), 10, 10, 420, 300, TRUE);
        mList->SetCaptions(true);
        mList->SetLanguages(kQWEnglish, kQWFrench, 0, false);
        mList->Relayout(90, L"DejaVu Sans");
        Pump();
        mOwner.ClearCalls();
    }
    QWWinListBox& Box() { return *mList->ListBox(); }
    HWND List() { return mList->Handle(); }
    std::wstring TopLine() { return FromQWString(Box().getTopVisibleLine()); }
    // Presses and releases on `word`.
    void Click(std::string const& word, unsigned long kind)
    {
        POINT p{};
        ASSERT_TRUE(WordPoint(Box(), word, kind, p)) << word;
        PostAndPump(List(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(p));
        PostAndPump(List(), WM_LBUTTONUP, 0, PointParam(p));
    }
    void Key(WPARAM key) { PostAndPump(List(), WM_KEYDOWN, key, 1); }

    ListBoxModules mModules{120};
    RecordingOwner& mOwner = SharedOwner();
    std::unique_ptr<VListBox> mList;
};

TEST_F(VListBoxTest, ANullSizeGivesTheListSixByTen)
{
    Make();
    MoveWindow(List(), 0, 0, 0, 0, TRUE);
    Pump();
    EXPECT_EQ(Box().getRect(), QWLRectangle(0, 0, 6, 10));
    MoveWindow(List(), 0, 0, 200, 100, TRUE);
    Pump();
    RECT client{};
    GetClientRect(List(), &client);
    EXPECT_EQ(Box().getRect(), QWLRectangle(0, 0, client.right, client.bottom));
}

TEST_F(VListBoxTest, TheOwnScrollBarMovesTheList)
{
    Make();
    mList->Search(L"baa", kQWBrowsingSearch);
    Pump();
    std::wstring const start = TopLine();
    struct Case {
        WPARAM code;
        LPARAM bar;
        bool moves;
    } const cases[] = {
        {SB_LINEDOWN, 0, true},      {SB_LINEUP, 0, true},    {SB_PAGEDOWN, 0, true},
        {SB_PAGEUP, 0, true},        {MAKEWPARAM(SB_THUMBTRACK, 40), 0, true},
        {SB_THUMBPOSITION, 0, false}, {SB_ENDSCROLL, 0, false},
        {SB_LINEDOWN, reinterpret_cast<LPARAM>(mOwner.Handle()), false},  // a scroll-bar control's
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << LOWORD(c.code) << " bar " << c.bar);
        PostAndPump(List(), WM_VSCROLL, SB_TOP, 0);
        PostAndPump(List(), WM_VSCROLL, SB_LINEDOWN, 0);
        PostAndPump(List(), WM_VSCROLL, SB_LINEDOWN, 0);
        std::wstring const before = TopLine();
        PostAndPump(List(), WM_VSCROLL, c.code, c.bar);
        EXPECT_EQ(TopLine() != before, c.moves) << "top line " << TopLine().c_str();
    }
    // The top of the bar is the word list's first word, its maximum the last one.
    PostAndPump(List(), WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(TopLine().rfind(L"-ish", 0), 0u) << TopLine().c_str();
    EXPECT_NE(TopLine(), start);
    PostAndPump(List(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_NE(FromQWString(Box().getVisibleString()).find(L"well-known"), std::wstring::npos);
}

TEST_F(VListBoxTest, OneWheelMessageScrollsOneLineWhateverTheDelta)
{
    Make();
    mList->Search(L"baa", kQWBrowsingSearch);
    Pump();
    for (int delta : {-1, 1, -120, 120, -720, 720}) {
        SCOPED_TRACE(testing::Message() << "delta " << delta);
        PostAndPump(List(), WM_VSCROLL, SB_TOP, 0);
        PostAndPump(List(), WM_VSCROLL, SB_LINEDOWN, 0);
        PostAndPump(List(), WM_VSCROLL, SB_LINEDOWN, 0);
        PostAndPump(List(), WM_VSCROLL, delta < 0 ? SB_LINEDOWN : SB_LINEUP, 0);
        std::wstring const oneLine = TopLine();
        PostAndPump(List(), WM_VSCROLL, delta < 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        PostAndPump(List(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))), 0);
        EXPECT_EQ(TopLine(), oneLine);
    }
}

TEST_F(VListBoxTest, PageKeysScrollWithoutANoticeAndMovesNotify)
{
    Make();
    mList->Search(L"baa", kQWBrowsingSearch);
    Pump();
    std::wstring const top = TopLine();
    Key(VK_NEXT);
    EXPECT_NE(TopLine(), top);
    Key(VK_PRIOR);
    EXPECT_EQ(TopLine(), top);
    EXPECT_TRUE(mOwner.Calls().empty());

    for (WPARAM key : {VK_HOME, VK_END, VK_DOWN, VK_RIGHT, VK_LEFT, VK_UP}) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        mList->Search(L"bad", kQWBrowsingSearch);
        mList->SelectTopResult();  // "bad": words all around it
        ASSERT_EQ(mList->GetSelectedText(), L"bad");
        mOwner.ClearCalls();
        Key(key);
        ASSERT_EQ(mOwner.Calls().size(), 1u);
        EXPECT_EQ(mOwner.Calls()[0], L"selection 1012 " + mList->GetSelectedText() + L" tr=" +
                                         (Box().isSelectionInATranslation() ? L"1" : L"0"));
        EXPECT_FALSE(mList->GetSelectedText().empty());
    }
}

TEST_F(VListBoxTest, EnterInStemmingBrowsesToTheStemAndRecordsHistory)
{
    Make();
    mList->Search(L"praised", kQWStemmedSearch);  // two headwords: the list stays a stemming one
    Pump();
    ASSERT_EQ(mList->GetSearchType(), kQWStemmedSearch);
    Key(VK_HOME);
    std::wstring const word = mList->GetSelectedText();
    ASSERT_FALSE(word.empty());
    mOwner.ClearCalls();
    Key(VK_RETURN);
    ASSERT_EQ(mOwner.Calls().size(), 1u);
    EXPECT_EQ(mOwner.Calls()[0], L"history 1012 " + word);
    // Browsed to the stem: the word list from the chosen headword on.
    EXPECT_EQ(mList->GetSearchType(), kQWBrowsingSearch);
    EXPECT_EQ(TopLine().rfind(word, 0), 0u) << TopLine().c_str();
}

TEST_F(VListBoxTest, EnterElsewhereChoosesTheWordReversedInATranslation)
{
    Make();
    mList->Search(L"house", kQWBrowsingSearch);
    Pump();
    Click("praise", 0);
    mOwner.ClearCalls();
    Key(VK_RETURN);
    ASSERT_EQ(mOwner.Calls().size(), 1u);
    EXPECT_EQ(mOwner.Calls()[0], L"choose 1012 praise tr=0 1-2 p0");
    EXPECT_EQ(mList->GetSelectionLanguage(), kQWEnglish);

    Click("domicile", 2);
    mOwner.ClearCalls();
    Key(VK_RETURN);
    ASSERT_EQ(mOwner.Calls().size(), 1u);
    EXPECT_EQ(mOwner.Calls()[0], L"choose 1012 domicile tr=1 2-1 p0");
    EXPECT_EQ(mList->GetSelectionLanguage(), kQWFrench);
}

TEST_F(VListBoxTest, APressOutsideTheSelectionSelectsAndNotifies)
{
    Make();
    mList->Search(L"house", kQWBrowsingSearch);
    Pump();
    Click("domicile", 2);
    ASSERT_EQ(mOwner.Calls().size(), 1u);
    EXPECT_EQ(mOwner.Calls()[0], L"selection 1012 domicile tr=1");
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(VListBoxTest, APressOnTheSelectionStartsADragThatAReleaseInsideEnds)
{
    Make();
    mList->Search(L"house", kQWBrowsingSearch);
    Pump();
    Click("domicile", 2);
    mOwner.ClearCalls();
    std::vector<std::wstring> texts;
    std::vector<RECT> rects;
    DWORD effect = 1234;
    VListBox::DragStarter const previous = VListBox::SetDragStarter([&](HWND window, RECT const& rect, std::wstring const& text) {
        texts.push_back(text);
        rects.push_back(rect);
        effect = VListBox::StartDragWhenLeaving(window, rect, text);
        return effect;
    });
    QWLRectangle selected;
    Box().getSelectedRect(selected);
    POINT inside{selected.left + 2, selected.top + 2};
    // The release is already queued when the drag starts waiting for the pointer to leave.
    PostMessageW(List(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(inside));
    PostMessageW(List(), WM_LBUTTONUP, 0, PointParam(inside));
    Pump(50);
    VListBox::SetDragStarter(previous);

    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], L"domicile");
    POINT origin{selected.left, selected.top};
    ClientToScreen(List(), &origin);
    EXPECT_EQ(rects[0].left, origin.x);
    EXPECT_EQ(rects[0].top, origin.y);
    EXPECT_EQ(rects[0].right - rects[0].left, selected.width);
    EXPECT_EQ(rects[0].bottom - rects[0].top, selected.height);
    EXPECT_EQ(effect, static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(mList->GetSelectedText(), L"domicile");
    EXPECT_TRUE(mOwner.Calls().empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(VListBoxTest, InStemmingAPressOnTheSelectionGoesToTheList)
{
    Make();
    mList->Search(L"praised", kQWStemmedSearch);
    Pump();
    int drags = 0;
    VListBox::DragStarter const previous = VListBox::SetDragStarter([&](HWND, RECT const&, std::wstring const&) {
        ++drags;
        return static_cast<DWORD>(DROPEFFECT_NONE);
    });
    Key(VK_HOME);
    QWLRectangle selected;
    Box().getSelectedRect(selected);
    POINT inside{selected.left + 2, selected.top + 2};
    PostAndPump(List(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(inside));
    EXPECT_EQ(GetCapture(), List());
    PostAndPump(List(), WM_LBUTTONUP, 0, PointParam(inside));
    VListBox::SetDragStarter(previous);
    EXPECT_EQ(drags, 0);
}

TEST_F(VListBoxTest, DoubleClickChoosesTheWordInTheViewAndThePopup)
{
    for (bool popup : {false, true}) {
        SCOPED_TRACE(popup ? "pop-up" : "view");
        Make(popup);
        mList->Search(L"house", kQWBrowsingSearch);
        Pump();
        Click("domicile", 2);
        mOwner.ClearCalls();
        POINT p{};
        ASSERT_TRUE(WordPoint(Box(), "domicile", 2, p));
        PostAndPump(List(), WM_LBUTTONDBLCLK, MK_LBUTTON, PointParam(p));
        ASSERT_EQ(mOwner.Calls().size(), 1u);
        EXPECT_EQ(mOwner.Calls()[0], L"choose 1012 domicile tr=1 2-1 p0");
        mList.reset();
    }
}

TEST_F(VListBoxTest, ARightClickReachesTheViewInItsCoordinatesButNotThePopup)
{
    Make();
    PostAndPump(List(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 40));
    POINT expected{30, 40};
    MapWindowPoints(List(), mOwner.Handle(), &expected, 1);
    ASSERT_EQ(mOwner.Calls().size(), 1u);
    EXPECT_EQ(mOwner.Calls()[0], L"right 1012 " + std::to_wstring(expected.x) + L"," + std::to_wstring(expected.y));
    EXPECT_EQ(expected.x, 30 + 10 + GetSystemMetrics(SM_CXEDGE));

    Make(true);
    PostAndPump(List(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 40));
    EXPECT_TRUE(mOwner.Calls().empty());
}

TEST_F(VListBoxTest, ALostCaptureEndsThePressWithoutActing)
{
    for (QWSearchType type : {kQWBrowsingSearch, kQWStemmedSearch}) {
        SCOPED_TRACE(testing::Message() << "search type " << type);
        Make();
        mList->Search(type == kQWStemmedSearch ? L"praised" : L"house", type);
        Pump();
        mOwner.ClearCalls();
        POINT p{};
        ASSERT_TRUE(WordPoint(Box(), "louer", 2, p));
        PostAndPump(List(), WM_LBUTTONDOWN, MK_LBUTTON, PointParam(p));
        ASSERT_EQ(GetCapture(), List());
        SetCapture(mOwner.Handle());  // a box took the pointer
        ReleaseCapture();
        PostAndPump(List(), WM_LBUTTONUP, 0, PointParam(p));
        EXPECT_TRUE(mOwner.Calls().empty());
        if (type == kQWBrowsingSearch) {
            EXPECT_EQ(mList->GetSelectedText(), L"");
        }
        mList.reset();
    }
}

TEST_F(VListBoxTest, SuspendedPaintingOnlyErases)
{
    Make();
    mList->Search(L"house", kQWStemmedSearch);
    mList->SuspendPainting();
    InvalidateRect(List(), nullptr, TRUE);
    UpdateWindow(List());
    RECT client{};
    GetClientRect(List(), &client);
    RECT const empty{0, 0, 0, 0};
    RECT ink = InkBox(Capture(List()), client);
    EXPECT_TRUE(EqualRect(&ink, &empty));
    mList->ResumePainting();
    UpdateWindow(List());
    ink = InkBox(Capture(List()), client);
    EXPECT_FALSE(EqualRect(&ink, &empty));
}

TEST_F(VListBoxTest, OnlyANewSizeLaysTheListOutAgainAndThePaintDrawsIt)
{
    Make();
    mList->Search(L"house", kQWBrowsingSearch);
    UpdateWindow(List());
    RECT client{};
    GetClientRect(List(), &client);
    long const before = mList->LayoutsForSize();
    struct Step {
        char const* what;
        int x, y, width, height;
        long layouts;  // more than before
    };
    Step const steps[] = {
        {"a new height", 10, 10, 420, 240, 1},
        {"a move alone", 30, 20, 420, 240, 1},
        {"the same size sent again", 30, 20, 420, 240, 1},
        {"a new width", 30, 20, 380, 240, 2},
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.what);
        if (std::string(step.what) == "the same size sent again") {
            GetClientRect(List(), &client);
            SendMessageW(List(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
        } else {
            MoveWindow(List(), step.x, step.y, step.width, step.height, TRUE);
        }
        UpdateWindow(List());
        GetClientRect(List(), &client);
        EXPECT_EQ(mList->LayoutsForSize() - before, step.layouts);
        EXPECT_EQ(Box().getRect(), QWLRectangle(0, 0, client.right, client.bottom));
        // Drawn by the paint alone: the results show at the new size.
        RECT const ink = InkBox(Capture(List()), client);
        EXPECT_LT(ink.left, ink.right);
        EXPECT_LE(ink.bottom, client.bottom);
    }
}

TEST_F(VListBoxTest, CaptionsComeInTheInterfaceLanguage)
{
    struct Case {
        QWLanguage language;
        wchar_t const* caption;
    } const cases[] = {
        {kQWEnglish, L"No exact matches for"},
        {kQWFrench, L"Aucune correspondance exacte pour"},
        {kQWGerman, L"Keine genauen Treffer f\u00FCr"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language);
        app_test::ScopedInterfaceLanguage language(c.language);
        Make();
        Box().enableApproximateSearch(false);
        mList->Search(L"hzzz", kQWStemmedSearch);
        EXPECT_NE(FromQWString(Box().getVisibleString()).find(c.caption), std::wstring::npos)
            << FromQWString(Box().getVisibleString()).c_str();
        mList.reset();
    }
}

// ---- Clipboard ----

void PutOnClipboard(HWND window, std::wstring const& text)
{
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    HGLOBAL const block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::memcpy(GlobalLock(block), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    GlobalUnlock(block);
    SetClipboardData(CF_UNICODETEXT, block);
    CloseClipboard();
}

TEST_F(VListBoxTest, CopyPutsTheSelectedTextOnTheClipboard)
{
    Make();
    mList->Search(L"house", kQWBrowsingSearch);
    Pump();
    Click("domicile", 2);
    classlib_test::RecordingSink sink;
    mList->CopySelectionToClipboard();
    EXPECT_EQ(ClipboardText(mOwner.Handle()), mList->GetSelectedText());
    EXPECT_EQ(ClipboardText(mOwner.Handle()), L"domicile");
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(VListBoxTest, CopyWithNothingSelectedKeepsTheClipboard)
{
    Make();
    PutOnClipboard(mOwner.Handle(), L"the user's text");
    classlib_test::RecordingSink sink;
    mList->CopySelectionToClipboard();
    EXPECT_EQ(ClipboardText(mOwner.Handle()), L"the user's text");
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(VListBoxTest, AClipboardHeldElsewhereGivesTheOpenMessageAndStaysClosed)
{
    Make();
    mList->Search(L"house", kQWBrowsingSearch);
    Pump();
    Click("domicile", 2);
    HANDLE const held = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE const release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread holder([&] {
        HWND const window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
        bool const opened = OpenClipboard(window) != FALSE;
        SetEvent(held);
        WaitForSingleObject(release, 10000);
        if (opened) CloseClipboard();
        DestroyWindow(window);
    });
    WaitForSingleObject(held, 10000);
    {
        classlib_test::RecordingSink sink;
        mList->CopySelectionToClipboard();
        ASSERT_EQ(sink.Messages().size(), 1u);
        EXPECT_EQ(sink.Messages()[0].text, L"Cannot open the Clipboard");
    }
    SetEvent(release);
    holder.join();
    CloseHandle(held);
    CloseHandle(release);
    // Nothing of ours holds it: it opens again.
    EXPECT_TRUE(OpenClipboard(mOwner.Handle()));
    CloseClipboard();
}

// ---- Skinning ----

std::vector<std::wstring>& SkinCalls()
{
    static std::vector<std::wstring> calls;
    return calls;
}

TEST_F(VListBoxTest, WithSkinningTheListJoinsAndLeavesTheToolkit)
{
    VListBoxSkinning skin;
    skin.enabled = true;
    skin.addNotifyWindow = [](HWND, UINT message) {
        SkinCalls().push_back(L"add " + std::to_wstring(message));
        return 0;
    };
    skin.removeNotifyWindow = [](HWND) {
        SkinCalls().push_back(L"remove");
        return 0;
    };
    skin.attachScrollBars = [](HWND, int bars) {
        SkinCalls().push_back(L"attach " + std::to_wstring(bars));
        return 0;
    };
    skin.detachScrollBars = [](HWND) {
        SkinCalls().push_back(L"detach");
        return 0;
    };
    skin.systemColor = [](int index) {
        SkinCalls().push_back(L"colour " + std::to_wstring(index));
        return RGB(1, 2, 3);
    };
    SkinCalls().clear();
    VListBoxSkinning const previous = SetVListBoxSkinning(skin);
    Make();
    SetVListBoxSkinning(previous);
    EXPECT_EQ(SkinCalls(), (std::vector<std::wstring>{L"colour 6", L"add 32821", L"attach 1"}));
    EXPECT_EQ(mList->TextColor(), RGB(1, 2, 3));
    SkinCalls().clear();
    EXPECT_EQ(SendMessageW(List(), WM_APP + 0x35, 0, 0), 1);
    EXPECT_EQ(SkinCalls(), (std::vector<std::wstring>{L"colour 6"}));
    SkinCalls().clear();
    mList.reset();
    EXPECT_EQ(SkinCalls(), (std::vector<std::wstring>{L"detach", L"remove"}));

    // Without skinning nothing is asked.
    SkinCalls().clear();
    Make();
    mList.reset();
    EXPECT_TRUE(SkinCalls().empty());
}

// ---- Advanced search ----

class AdvancedSearchTest : public VListBoxTest {
protected:
    void Start(std::wstring const& pattern, unsigned long positionsPerSlice, DWORD sliceDelay = 0)
    {
        Make();
        mOwner.StepList(mList.get(), positionsPerSlice);
        mOwner.SetSliceDelay(sliceDelay);
        mList->Search(pattern, kQWRegexSearch);
    }
    // A view window of its own (a child of the fixture's owner) with a list searching in it, held
    // after five slices of one position: the search is surely under way when the view goes.
    struct OwnView {
        std::unique_ptr<RecordingOwner> view;
        std::unique_ptr<VListBox> list;
    };
    OwnView StartInOwnView()
    {
        OwnView own;
        own.view = std::make_unique<RecordingOwner>(mOwner.Handle());
        EXPECT_TRUE(own.view->Handle());
        own.list = std::make_unique<VListBox>(own.view->Handle(), kListId, mModules.manager(), false, own.view.get());
        own.list->SetLanguages(kQWEnglish, kQWFrench, 0, false);
        own.list->Relayout(90, L"DejaVu Sans");
        own.view->StepList(own.list.get(), 1);
        own.view->SetSliceDelay(2);
        own.view->HoldSlicesAfter(5);
        own.list->Search(L"^b.q$", kQWRegexSearch);
        return own;
    }
    void TearDown() override
    {
        mOwner.SetSliceDelay(0);
        VListBoxTest::TearDown();
        EXPECT_FALSE(VListBox::AdvancedSearchRunning());
    }
};

TEST_F(AdvancedSearchTest, TheFinishedMessageComesOnce)
{
    Start(L"^b.a$", 1);
    EXPECT_TRUE(VListBox::AdvancedSearchRunning());
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return mOwner.Finished() > 0; }, 20000));
    Pump(100);
    EXPECT_EQ(mOwner.Finished(), 1);
    EXPECT_FALSE(VListBox::AdvancedSearchRunning());
    // One position a slice: a slice per word of the list, and the matches found.
    EXPECT_GT(mOwner.Slices(), 120);
    EXPECT_NE(FromQWString(Box().getVisibleString()).find(L"bda"), std::wstring::npos);
}

TEST_F(AdvancedSearchTest, HeldSlicesAreAskedForAgain)
{
    // Slices answered "held" (an assertion box is up) step nothing; the worker asks again and
    // the search goes on to its end once they run.
    mOwner.HoldSlices(3);
    Start(L"^b.a$", 1000);
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return mOwner.Finished() > 0; }, 20000));
    EXPECT_GT(mOwner.Slices(), 3);
    EXPECT_NE(FromQWString(Box().getVisibleString()).find(L"bda"), std::wstring::npos);
}

TEST_F(AdvancedSearchTest, CancelStopsWithinASliceAndStillFinishes)
{
    // The view holds the search after five slices, so it is surely still under way when the
    // cancel comes, however the worker and this thread were scheduled.
    mOwner.HoldSlicesAfter(5);
    Start(L"^b.q$", 1, 2);
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return mOwner.Slices() >= 7; }));
    EXPECT_TRUE(VListBox::AdvancedSearchRunning());
    VListBox::CancelAdvancedSearch();
    int const slices = mOwner.Slices();
    EXPECT_FALSE(VListBox::AdvancedSearchRunning());
    Pump(100);
    EXPECT_EQ(mOwner.Slices(), slices);
    EXPECT_EQ(mOwner.Finished(), 1);
}

TEST_F(AdvancedSearchTest, ForgetStopsWithoutTheFinishedMessage)
{
    mOwner.HoldSlicesAfter(5);
    Start(L"^b.q$", 1, 2);
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return mOwner.Slices() >= 7; }));
    VListBox::ForgetAdvancedSearch();
    int const slices = mOwner.Slices();
    Pump(100);
    EXPECT_EQ(mOwner.Slices(), slices);
    EXPECT_EQ(mOwner.Finished(), 0);
}

TEST_F(AdvancedSearchTest, DestroyingTheListMidSearchEndsTheWorkerFirst)
{
    mOwner.HoldSlicesAfter(5);
    Start(L"^b.q$", 1, 2);
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return mOwner.Slices() >= 7; }));
    mOwner.StepList(nullptr);
    mList.reset();
    EXPECT_FALSE(VListBox::AdvancedSearchRunning());
    int const slices = mOwner.Slices();
    Pump(100);
    EXPECT_EQ(mOwner.Slices(), slices);
    EXPECT_EQ(mOwner.Finished(), 0);
}

TEST_F(AdvancedSearchTest, ClosingTheViewEndsTheWorkerBeforeItsWindowGoes)
{
    auto [view, list] = StartInOwnView();
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return view->Slices() >= 7; }));
    HWND const viewWindow = view->Handle();
    DestroyWindow(viewWindow);  // the program closes: the view and its lists go
    EXPECT_FALSE(VListBox::AdvancedSearchRunning());
    int const slices = view->Slices();
    Pump(100);
    EXPECT_EQ(view->Slices(), slices);
    EXPECT_EQ(view->Finished(), 0);
    list.reset();
    view.reset();
}

// The worker the list starts, kept open by the test so that it can tell whether it has ended.
HANDLE gLastWorker = nullptr;

classlib::WorkerThread StartKeptWorker(classlib::WorkerFunction function, void* param)
{
    classlib::WorkerThread worker = classlib::StartWorkerThread(function, param);
    if (worker)
        DuplicateHandle(GetCurrentProcess(), worker.Handle(), GetCurrentProcess(), &gLastWorker, SYNCHRONIZE, FALSE, 0);
    return worker;
}

TEST_F(AdvancedSearchTest, ClosingTheViewAfterAQuitStillWaitsForTheWorkerAndKeepsTheQuit)
{
    // File > Exit posts the quit before the frame closes: the view's lists go while it is queued,
    // and their worker must still have ended before they do.
    VListBox::WorkerStarter const previous = VListBox::SetAdvancedSearchStarter(&StartKeptWorker);
    auto [view, list] = StartInOwnView();
    VListBox::SetAdvancedSearchStarter(previous);
    ASSERT_NE(gLastWorker, nullptr);
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return view->Slices() >= 7; }));
    PostQuitMessage(7);
    DestroyWindow(view->Handle());
    EXPECT_EQ(WaitForSingleObject(gLastWorker, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
    CloseHandle(gLastWorker);
    gLastWorker = nullptr;
    list.reset();
    view.reset();
}

TEST_F(AdvancedSearchTest, ASecondSearchReplacesTheFirst)
{
    mOwner.HoldSlicesAfter(5);
    Start(L"^b.q$", 1, 2);
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return mOwner.Slices() >= 7; }));
    mOwner.HoldSlicesAfter(0);
    mOwner.SetSliceDelay(0);
    mList->Search(L"^ba.$", kQWRegexSearch);
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return mOwner.Finished() > 0; }, 20000));
    Pump(100);
    EXPECT_EQ(mOwner.Finished(), 1);
    EXPECT_NE(FromQWString(Box().getVisibleString()).find(L"baa"), std::wstring::npos) << FromQWString(Box().getVisibleString()).c_str();
}

TEST_F(AdvancedSearchTest, AWorkerThatCannotStartFinishesAtOnce)
{
    VListBox::WorkerStarter const previous =
        VListBox::SetAdvancedSearchStarter([](classlib::WorkerFunction, void*) { return classlib::WorkerThread(); });
    Start(L"^b.a$", 1);
    VListBox::SetAdvancedSearchStarter(previous);
    EXPECT_FALSE(VListBox::AdvancedSearchRunning());
    Pump(50);
    EXPECT_EQ(mOwner.Finished(), 1);
    EXPECT_EQ(mOwner.Slices(), 0);
    // The next search runs.
    mList->Search(L"^b.a$", kQWRegexSearch);
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return mOwner.Finished() == 2; }, 20000));
}

TEST_F(AdvancedSearchTest, AnEmptyPatternDoesNothing)
{
    Start(L"", 1);
    EXPECT_FALSE(VListBox::AdvancedSearchRunning());
    Pump(50);
    EXPECT_EQ(mOwner.Slices(), 0);
    EXPECT_EQ(mOwner.Finished(), 0);
}

TEST_F(AdvancedSearchTest, InputAndPaintingStayLiveDuringASearch)
{
    mOwner.HoldSlicesAfter(3);
    Start(L"^b.q$", 1, 2);
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return mOwner.Slices() >= 5; }));
    // A sent message is answered between slices.
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(List(), WM_APP + 0x35, 0, 0, SMTO_NORMAL, 1000, &answer), 0);
    EXPECT_EQ(answer, 1u);
    EXPECT_TRUE(VListBox::AdvancedSearchRunning());
    VListBox::ForgetAdvancedSearch();
}

}  // namespace
