// The main window's answers to other programs, its commands, its ways to end the program, the
// tray mode over a fake tray, and its placement.
#include "frame_test_support.h"

#include "classlib/bars.h"
#include "qwhotkeynames.h"

#include <atomic>
#include <climits>
#include <thread>

using namespace frame_test;

namespace {

class FrameMessagesTest : public FrameTest {
protected:
    // Sends the message from another thread, as another program would, while this thread pumps.
    LRESULT SendFromThread(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        std::atomic<bool> done{false};
        LRESULT result = 0;
        std::thread sender([&] {
            result = SendMessageW(window, message, wParam, lParam);
            done = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
        sender.join();
        return result;
    }
};

TEST_F(FrameMessagesTest, AnswersItsSignatureAtEveryPointerSize)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    LRESULT const answer = SendFromThread(frame->Handle(), WM_APP + 0x01, 0, 0);
    EXPECT_EQ(static_cast<uint32_t>(answer), 0xC0C0FFEEu);
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMessagesTest, TellsWhichPairsAreInstalled)
{
    ScopedFixtureModules modules;
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    struct {
        WPARAM search;
        LPARAM translation;
        bool available;
    } const cases[] = {
        {1, 2, true}, {2, 1, true}, {4, 1, true}, {3, 1, false}, {0xFFFFFFFFu, 1, false},
        {0, 0, false}, {255, 1, false}, {1, -1, false}, {static_cast<WPARAM>(-1), 2, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.search << ", " << c.translation);
        EXPECT_EQ(SendFromThread(frame->Handle(), WM_APP + 0x02, c.search, c.translation) != 0, c.available);
    }
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMessagesTest, ReportsTheViewsLanguagesOrZeroWithoutAView)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(SendFromThread(frame->Handle(), WM_APP + 0x03, 0, 0), 1);
    EXPECT_EQ(SendFromThread(frame->Handle(), WM_APP + 0x04, 0, 0), 2);
    EXPECT_TRUE(DestroyFrame(frame));

    for (bool plainChild : {false, true}) {
        frame = MakeFrame(plainChild, plainChild);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetView(), nullptr);
        EXPECT_EQ(SendFromThread(frame->Handle(), WM_APP + 0x03, 0, 0), 0);
        EXPECT_EQ(SendFromThread(frame->Handle(), WM_APP + 0x04, 0, 0), 0);
        EXPECT_EQ(SendFromThread(frame->Handle(), WM_APP + 0x05, 2, 0), 0);
        EXPECT_TRUE(DestroyFrame(frame));
    }
}

TEST_F(FrameMessagesTest, SetsTheLanguagePairAsAsked)
{
    ScopedFixtureModules modules;
    struct {
        WPARAM search;
        LPARAM translation;
        LRESULT answer;
        wchar_t const* call;  // the view's switch, or null for none
    } const cases[] = {
        {14, 0, 0, nullptr},
        {1, 14, 0, nullptr},
        {2, 1, 1, L"switch 2 1 6"},  // the view's reverse, its own product
        {2, 0, 1, L"switch 2 1 6"},  // its translation language, any partner
        {1, 2, 0, nullptr},          // its own pair
        {1, 0, 0, nullptr},
        {4, 0, 1, L"switch 4 1 0"},  // German: the German-English module
        {1, 4, 1, L"switch 1 4 0"},
        {3, 0, 0, nullptr},          // Spanish: no module
        {static_cast<WPARAM>(-1), 0, 0, nullptr},
        {1, -1, 0, nullptr},
        {1, LPARAM(1) << 31, 0, nullptr},
        {0xFFFFFFFFu, static_cast<LPARAM>(0xFFFFFFFFu), 0, nullptr},
#ifdef _WIN64
        {(WPARAM(1) << 32) | 2, 0, 0, nullptr},
        {2, (LPARAM(1) << 32) | 1, 0, nullptr},
#endif
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.search << ", " << c.translation);
        QWFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        FakeView* view = View(frame);
        EXPECT_EQ(SendFromThread(frame->Handle(), WM_APP + 0x05, c.search, c.translation), c.answer);
        if (c.call) {
            EXPECT_EQ(view->calls, std::vector<std::wstring>({c.call}));
        } else {
            EXPECT_TRUE(view->calls.empty());
        }
        EXPECT_TRUE(DestroyFrame(frame));
    }
}

TEST_F(FrameMessagesTest, QuitMessageEndsTheLoop)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(SendFromThread(frame->Handle(), WM_APP + 0x0E, 0, 0), 1);
    EXPECT_EQ(TakeQuits(), 1);
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMessagesTest, UpdateChannelCommandsSwitchAndSay)
{
    struct {
        UINT command;
        int before;
        int after;
        UINT message;
    } const cases[] = {
        {401, 0, 1, 13560}, {401, 1, 0, 13570}, {401, 2, 1, 13560},
        {402, 0, 2, 13580}, {402, 2, 0, 13570}, {402, 1, 2, 13580},
    };
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " from " << c.before);
        theApp.SetSettingInt(kQWSettingUseBetaUpdater, c.before);
        messages.clear();
        SendMessageW(frame->Handle(), WM_COMMAND, c.command, 0);
        EXPECT_EQ(theApp.GetSettingInt(kQWSettingUseBetaUpdater), c.after);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].stringId, c.message);
        EXPECT_EQ(messages[0].text.find(L"Kestrivanta"), std::wstring::npos);
    }
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMessagesTest, TopmostCommandsSetStyleSettingAndButtons)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    frame->RestoreWindowPlacement();
    classlib::ToolBar& toolbar = frame->GetToolBar();
    EXPECT_FALSE(toolbar.IsButtonHidden(11570));
    EXPECT_TRUE(toolbar.IsButtonHidden(11580));

    SendMessageW(frame->Handle(), WM_COMMAND, 11570, 0);
    EXPECT_NE(GetWindowLongPtrW(frame->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingTopmost), 1);
    EXPECT_TRUE(toolbar.IsButtonHidden(11570));
    EXPECT_FALSE(toolbar.IsButtonHidden(11580));

    SendMessageW(frame->Handle(), WM_COMMAND, 11580, 0);
    EXPECT_EQ(GetWindowLongPtrW(frame->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingTopmost), 0);
    EXPECT_FALSE(toolbar.IsButtonHidden(11570));
    EXPECT_TRUE(toolbar.IsButtonHidden(11580));
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMessagesTest, ToolbarCommandTogglesAndRemembers)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    frame->RestoreWindowPlacement();
    EXPECT_TRUE(frame->GetToolBar().IsVisible());
    SendMessageW(frame->Handle(), WM_COMMAND, 59392, 0);
    EXPECT_FALSE(frame->GetToolBar().IsVisible());
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingHideToolbar), 1);
    SendMessageW(frame->Handle(), WM_COMMAND, 59392, 0);
    EXPECT_TRUE(frame->GetToolBar().IsVisible());
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingHideToolbar), 0);
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMessagesTest, ViewCommandsAndMessagesReachTheView)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    FakeView* view = View(frame);
    view->searchText = L"old";
    for (UINT command : {11810u, 11820u, 11800u, 11830u, 11400u, 11420u, 11440u})
        SendMessageW(frame->Handle(), WM_COMMAND, command, 0);
    EXPECT_EQ(SendMessageW(frame->Handle(), WM_PASTE, 0, 0), 1);
    SendMessageW(frame->Handle(), WM_ENTERSIZEMOVE, 0, 0);
    SendMessageW(frame->Handle(), WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(view->calls, std::vector<std::wstring>({L"history 1", L"history -1", L"mode 1", L"mode 2", L"mode 3",
                                                      L"clear", L"paste", L"sizemove start", L"sizemove end"}));
    EXPECT_EQ(frame->GetSearchText(), L"");

    MINMAXINFO info{};
    SendMessageW(frame->Handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.x, 200);
    EXPECT_EQ(info.ptMinTrackSize.y, 220);
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMessagesTest, HistoryButtonsSwapWithTheirGreyTwins)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    classlib::ToolBar& toolbar = frame->GetToolBar();
    frame->SetHistoryButtons(true, false);
    EXPECT_TRUE(toolbar.IsButtonHidden(11810));
    EXPECT_FALSE(toolbar.IsButtonHidden(11800));
    EXPECT_FALSE(toolbar.IsButtonHidden(11820));
    EXPECT_TRUE(toolbar.IsButtonHidden(11830));
    frame->SetHistoryButtons(false, true);
    EXPECT_FALSE(toolbar.IsButtonHidden(11810));
    EXPECT_TRUE(toolbar.IsButtonHidden(11800));
    EXPECT_TRUE(toolbar.IsButtonHidden(11820));
    EXPECT_FALSE(toolbar.IsButtonHidden(11830));
    EXPECT_TRUE(DestroyFrame(frame));
}

// ---- Ending the program, tray mode ----

struct TrayRecord {
    bool iconShows = true;
    HWND owner = nullptr;  // the hidden owner a window in the tray becomes a child of
    std::vector<std::wstring> calls;
    UINT defaultItem = 0;
};

class FakeTray : public QWTrayInterface {
public:
    explicit FakeTray(TrayRecord& record) : record_(record) {}
    bool Create(UINT message, std::wstring const& tip, HICON, UINT menu) override
    {
        record_.calls.push_back(L"create " + std::to_wstring(message) + L" " + tip + L" " + std::to_wstring(menu));
        return record_.iconShows;
    }
    bool IsIconShown() const override { return record_.iconShows; }
    bool SetMenuDefaultItem(UINT item, bool) override
    {
        record_.defaultItem = item;
        return true;
    }
    void MinimizeToTray(HWND window, bool) override
    {
        record_.calls.push_back(L"minimize");
        if (record_.owner) SetParent(window, record_.owner);
        ShowWindow(window, SW_HIDE);
    }
    void RestoreFromTray(HWND window, bool) override
    {
        record_.calls.push_back(L"restore");
        if (record_.owner) SetParent(window, nullptr);
        ShowWindow(window, SW_SHOW);
    }

private:
    TrayRecord& record_;
};

class RecordingUI : public classlib::CmdUI {
public:
    explicit RecordingUI(UINT id) : CmdUI(id) {}
    void Enable(bool on) override { enabled = on; }
    void SetCheck(int) override {}
    void SetText(std::wstring const& value) override { text = value; }
    std::wstring GetText() const override { return text; }
    bool enabled = true;
    std::wstring text;
};

TEST_F(FrameMessagesTest, CloseWithoutTrayModeEndsTheLoopOnce)
{
    ScopedProductFlags flags(kQWFullEditionFlags & ~kQWFlagTrayMode);
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    SendMessageW(frame->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(QWFrame::Current(), nullptr);
    EXPECT_EQ(TakeQuits(), 1);
}

TEST_F(FrameMessagesTest, ExitEndsTheLoopOnceAlsoInTrayMode)
{
    TrayRecord tray;
    SetFrameServices({[&] { return std::make_unique<FakeTray>(tray); }, nullptr, nullptr});
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    SendMessageW(frame->Handle(), WM_COMMAND, 11080, 0);
    EXPECT_EQ(QWFrame::Current(), nullptr);
    EXPECT_EQ(TakeQuits(), 1);
    EXPECT_EQ(tray.calls, std::vector<std::wstring>({L"create 32775 Sorvo 600"}));
}

TEST_F(FrameMessagesTest, CloseInTrayModeHidesAndShowBringsItBack)
{
    TrayRecord tray;
    tray.owner = CreateWindowExW(0, L"STATIC", L"Sorvo_tray", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    SetFrameServices({[&] { return std::make_unique<FakeTray>(tray); }, nullptr, nullptr});
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(tray.defaultItem, 11840u);
    frame->RestoreWindowPlacement();
    RECT before{};
    GetWindowRect(frame->Handle(), &before);

    SendMessageW(frame->Handle(), WM_CLOSE, 0, 0);
    ASSERT_EQ(QWFrame::Current(), frame);
    EXPECT_FALSE(IsWindowVisible(frame->Handle()));
    // Moved while it is a child of the tray's owner, its coordinates are the owner's: not saved.
    int const savedLeft = theApp.GetSettingInt(kQWSettingWindowLeft);
    MoveWindow(frame->Handle(), savedLeft + 7, 9, 400, 300, FALSE);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingWindowLeft), savedLeft);
    MoveWindow(frame->Handle(), before.left, before.top, before.right - before.left, before.bottom - before.top, FALSE);
    EXPECT_EQ(tray.defaultItem, 11850u);
    EXPECT_EQ(TakeQuits(), 0);
    RecordingUI show(11850), hide(11840);
    classlib::UpdateCommandUI(*frame, show);
    classlib::UpdateCommandUI(*frame, hide);
    EXPECT_TRUE(show.enabled);
    EXPECT_FALSE(hide.enabled);
    EXPECT_EQ(show.text, L"&Show");

    SendMessageW(frame->Handle(), WM_COMMAND, 11850, 0);
    EXPECT_TRUE(IsWindowVisible(frame->Handle()));
    EXPECT_EQ(tray.defaultItem, 11840u);
    RECT after{};
    GetWindowRect(frame->Handle(), &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_TRUE(DestroyFrame(frame));
    DestroyWindow(tray.owner);
}

TEST_F(FrameMessagesTest, TrayModeWithoutAnIconClosesNormally)
{
    TrayRecord tray;
    tray.iconShows = false;  // the shell's tray was not up
    SetFrameServices({[&] { return std::make_unique<FakeTray>(tray); }, nullptr, nullptr});
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);  // the frame lives without its icon
    // When the taskbar brings the icon later, its double click hides the window.
    EXPECT_EQ(tray.defaultItem, 11840u);
    RecordingUI show(11850), hide(11840);
    classlib::UpdateCommandUI(*frame, show);
    classlib::UpdateCommandUI(*frame, hide);
    EXPECT_FALSE(show.enabled);
    EXPECT_FALSE(hide.enabled);
    SendMessageW(frame->Handle(), WM_CLOSE, 0, 0);
    EXPECT_EQ(QWFrame::Current(), nullptr);
    EXPECT_EQ(TakeQuits(), 1);
}

TEST_F(FrameMessagesTest, TrayCommandsAreGreyWithoutATray)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    frame->RestoreWindowPlacement();
    RecordingUI show(11850), hide(11840), exit(11080), preferences(11560), download(11300);
    for (RecordingUI* ui : {&show, &hide, &exit, &preferences, &download}) classlib::UpdateCommandUI(*frame, *ui);
    EXPECT_FALSE(show.enabled);
    EXPECT_FALSE(hide.enabled);
    EXPECT_EQ(exit.text, L"Exit");
    EXPECT_FALSE(preferences.enabled);  // no runner
    EXPECT_EQ(preferences.text, L"Preferences");
    EXPECT_FALSE(download.enabled);  // no update controller
    EXPECT_TRUE(DestroyFrame(frame));
}

// ---- Placement ----

struct PlacementCase {
    char const* name;
    bool stored;
    int left, top, width, height;
    bool expectStored;
};

TEST_F(FrameMessagesTest, RestoresStoredPlacementsAndRefusesHostileOnes)
{
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    RECT const fallback{50, 50, 50 + desktop.right / 4, 50 + desktop.bottom / 2};
    PlacementCase const cases[] = {
        {"missing", false, 0, 0, 0, 0, false},
        {"ordinary", true, 100, 100, 800, 600, true},
        {"at the origin", true, 0, 0, 800, 600, true},
        {"left of the screen", true, -900, 10, 800, 600, false},
        {"touching the left edge", true, -800, 10, 800, 600, false},
        {"right of the screen", true, desktop.right, 10, 800, 600, false},
        {"below the screen", true, 10, desktop.bottom, 800, 600, false},
        {"x INT_MAX", true, INT_MAX, 10, 800, 600, false},
        {"x INT_MIN", true, INT_MIN, 10, 800, 600, false},
        {"width INT_MAX", true, 100, 100, INT_MAX, 600, false},
        {"height INT_MAX", true, 100, 100, 800, INT_MAX, false},
        {"width 0", true, 100, 100, 0, 600, false},
        {"width -5", true, 100, 100, -5, 600, false},
        {"height -5", true, 100, 100, 800, -5, false},
        {"width INT_MIN", true, 100, 100, INT_MIN, 600, false},
    };
    // One frame for every case: showing a new window costs seconds under Wine.
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    for (PlacementCase const& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteKeyTree(L"Software\\Sorvo\\Sorvo");
        if (c.stored) {
            theApp.SetSettingInt(kQWSettingWindowLeft, c.left);
            theApp.SetSettingInt(kQWSettingWindowTop, c.top);
            theApp.SetSettingInt(kQWSettingWindowWidth, c.width);
            theApp.SetSettingInt(kQWSettingWindowHeight, c.height);
        }
        frame->RestoreWindowPlacement();
        RECT rect{};
        GetWindowRect(frame->Handle(), &rect);
        RECT const expected =
            c.expectStored ? RECT{c.left, c.top, c.left + c.width, c.top + c.height} : fallback;
        EXPECT_EQ(rect.left, expected.left);
        EXPECT_EQ(rect.top, expected.top);
        EXPECT_EQ(rect.right, expected.right);
        EXPECT_EQ(rect.bottom, expected.bottom);
        EXPECT_TRUE(IsWindowVisible(frame->Handle()));
        EXPECT_FALSE(IsZoomed(frame->Handle()));
    }
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMessagesTest, MaximizeIsRestoredAndSaved)
{
    theApp.SetSettingInt(kQWSettingMaximize, 1);
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    frame->RestoreWindowPlacement();
    EXPECT_TRUE(IsZoomed(frame->Handle()));
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingMaximize), 1);
    ShowWindow(frame->Handle(), SW_RESTORE);
    SendMessageW(frame->Handle(), WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingMaximize), 0);
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameMessagesTest, NothingIsSavedBeforeTheRestoreAndMovesAreSavedAfter)
{
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    MoveWindow(frame->Handle(), 120, 130, 500, 400, TRUE);
    SendMessageW(frame->Handle(), WM_EXITSIZEMOVE, 0, 0);
    HKEY key;
    EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Sorvo\\Sorvo\\Settings", 0, KEY_READ, &key), ERROR_SUCCESS);

    frame->RestoreWindowPlacement();
    MoveWindow(frame->Handle(), 210, 160, 640, 480, TRUE);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingWindowLeft), 210);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingWindowTop), 160);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingWindowWidth), 640);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingWindowHeight), 480);
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingMaximize), 0);
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST(WindowPlacement, UsesTheWholeVirtualScreen)
{
    // A second monitor left of the primary one: the virtual screen starts at -1280.
    RECT const screen{-1280, 0, 1280, 1024};
    RECT const rect = ChooseWindowPlacement(-1000, 100, 800, 600, screen);
    EXPECT_EQ(rect.left, -1000);
    EXPECT_EQ(rect.right, -200);
    RECT const outside = ChooseWindowPlacement(-2100, 100, 800, 600, screen);
    EXPECT_EQ(outside.left, 50);
    EXPECT_EQ(outside.top, 50);
}

TEST(HotKeyCodes, EachNameHasItsCode)
{
    struct {
        wchar_t const* name;
        uint32_t code;
    } const cases[] = {
        {L"Ctrl + right-click", 0}, {L"Alt + left-click", 1}, {L"F2", 2},   {L"F4", 3},
        {L"F11", 2},                {L"F12", 2},              {L"Windows Key + C", 4},
        {L"Windows Key + G", 5},    {L"", 0},                 {L"f2", 0},   {L"Shift + F2", 0},
    };
    for (auto const& c : cases) EXPECT_EQ(HotKeyCode(c.name), c.code) << c.name;
}

TEST(HotKeyCodes, OnlyWellFormedAnswersCarryACode)
{
    struct {
        LRESULT answer;
        bool accepted;
        uint32_t code;
    } const cases[] = {
        {0xFF00, true, 0},   {0xFF05, true, 5},    {0xFF02, true, 2},    {0, false, 0},
        {0xFFFF, false, 0},  {0x1FF02, false, 0},  {0x12FF07, false, 0}, {-1, false, 0},
        {0xFE02, false, 0},  {0xFF06, false, 0},
#ifdef _WIN64
        {static_cast<LRESULT>(0x100000000FF02ll), false, 0},
#endif
    };
    for (auto const& c : cases) {
        uint32_t code = 99;
        EXPECT_EQ(DecodeConflictAnswer(c.answer, code), c.accepted) << std::hex << c.answer;
        if (c.accepted) {
            EXPECT_EQ(code, c.code);
        }
    }
}

}  // namespace
