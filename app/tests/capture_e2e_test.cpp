// The hot-key pop-up against the real word-capture server (registered in the prefix by the wine
// fixture, made through CoCreateInstance): the word under the pointer in the target program's
// window, in another process and in this one, reaches the pop-up through a posted hot key and
// through an injected Ctrl+right-click; a button, a blocked target and a window gone fail with
// 16510 and no hang; the server's objects balance over many captures.
#include "qwhotkeywnd.h"

#include "frame_test_support.h"
#include "qwlocalized.h"
#include "qwwinlistbox.h"
#include "target_window.h"
#include "wordcapture/wordcapture.h"
#include "support/testpointer.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace wordcapture_test;

constexpr UINT kCaptureFailed = 16510;

// Runs this thread's messages for `ms` milliseconds.
void PumpFor(DWORD ms)
{
    DWORD const start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Moves the pointer (waiting out the desktop's stale move back) and waits until the system reports
// it there, twice a moment apart: Wine moves it through the X server and may answer the old place
// for a while. The waits pump, so
// that what the pop-up's trigger posts meanwhile is handled.
bool MoveCursor(POINT at)
{
    auto const there = [&] {
        POINT now{};
        return GetCursorPos(&now) && now.x == at.x && now.y == at.y;
    };
    for (int attempt = 0; attempt < 20; ++attempt) {
        MovePointerTo(at);
        PumpFor(120);
        if (!there()) continue;
        PumpFor(120);
        if (there()) return true;
    }
    return false;
}

// A point on character `index` of an edit box's text, in screen coordinates.
POINT EditPoint(HWND edit, size_t index)
{
    LRESULT const at = SendMessageW(edit, EM_POSFROMCHAR, index, 0);
    POINT point{static_cast<short>(LOWORD(at)) + 2, static_cast<short>(HIWORD(at)) + 5};
    ClientToScreen(edit, &point);
    return point;
}

std::string Narrow(std::wstring const& text)
{
    std::string out;
    for (wchar_t c : text) out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

LONG LiveServerObjects()
{
    auto const count = reinterpret_cast<WordCaptureLiveObjectsFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(kWordCaptureDllName), "WordCaptureLiveObjects")));
    return count ? count() : -1;
}

// Where the pointer is and what window is under it, for failure messages.
std::string AtPointer()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    wchar_t name[64] = L"";
    if (HWND const under = WindowFromPoint(cursor)) RealGetWindowClassW(under, name, 64);
    return std::to_string(cursor.x) + "," + std::to_string(cursor.y) + " over " + Narrow(name);
}

// The view's history as the pop-up sees it, newest first.
class RecordingHistory : public QWHistoryOwner {
public:
    ~RecordingHistory() { clearHistory(); }
    void clearHistory() override
    {
        for (QWLookupRecord* record : records) delete record;
        records.clear();
    }
    void addHistoryRecord(QWLookupRecord* record) override { records.insert(records.begin(), record); }
    void getHistory(QWList<QWLookupRecord*>& list) override
    {
        for (QWLookupRecord* record : records) list.push_back(record);
    }
    std::vector<QWLookupRecord*> records;
};

// The target program's window in a second process, for the whole suite.
class TargetProgram {
public:
    TargetProgram()
    {
        std::wstring command = L"\"Z:" WORDCAPTURE_TARGET_W L"\" 20 20";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process_))
            return;
        DWORD const start = GetTickCount();
        while (!window_ && GetTickCount() - start < 20000) {
            window_ = FindShownTargetWindow();
            if (!window_) Sleep(20);
        }
    }
    ~TargetProgram()
    {
        if (!process_.hProcess) return;
        if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0) TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    TargetProgram(TargetProgram const&) = delete;
    TargetProgram& operator=(TargetProgram const&) = delete;
    HWND Window() const { return window_; }

private:
    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
};

class CaptureEndToEnd : public frame_test::FrameTest, public testing::WithParamInterface<bool> {
protected:
    static void SetUpTestSuite() { target_ = new TargetProgram(); }
    static void TearDownTestSuite()
    {
        delete target_;
        target_ = nullptr;
    }

    void SetUp() override
    {
        FrameTest::SetUp();
        // Held for the whole case: the server stays loaded after the pop-up closes its own use of
        // the apartment, so that its object count can be read at the end.
        comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
        ASSERT_NE(target_->Window(), nullptr) << "the target program shows no window";
        theApp.SetSettingString(kQWSettingSearchLanguage, L"English");
        theApp.SetSettingString(kQWSettingTranslationLanguage, L"German");
        theApp.SetSettingInt(kQWSettingProduct, 0);
        theApp.SetSettingString(kQWSettingHotkey, L"Ctrl + right-click");
        theApp.SetSettingInt(kQWSettingHotkeyDisabled, 0);
        modules_ = std::make_unique<frame_test::ScopedFixtureModules>();
        if (!GetParam()) {
            local_ = CreateTargetWindow(20, 360);
            ASSERT_NE(local_, nullptr);
        }
        popup = std::make_unique<QWHotKeyWnd>(&history, nullptr, nullptr, nullptr);
        ASSERT_NE(popup->Handle(), nullptr);
        ASSERT_TRUE(popup->Capture().Available()) << "the word-capture server is not registered";
        ASSERT_TRUE(popup->Capture().TriggerActive());
    }
    void TearDown() override
    {
        popup.reset();
        EXPECT_EQ(LiveServerObjects(), 0);
        if (local_) DestroyWindow(local_);
        modules_.reset();
        if (comInitialized_) CoUninitialize();
        FrameTest::TearDown();
    }

    // The target window of this case: the other process's (true) or this process's own.
    HWND Target() const { return GetParam() ? target_->Window() : local_; }
    HWND Control(int id) const { return GetDlgItem(Target(), id); }
    // On "house" in "(house)." of the multi-line edit's third line.
    POINT OnHouse() const
    {
        std::wstring const text = kMultiText;
        return EditPoint(Control(kMultiEdit), text.find(L"house") + 2);
    }

    void HotKey()
    {
        PostMessageW(FindWindowW(nullptr, L"Sorvo Hotkey"), WM_HOTKEY, 1, 0);
        PumpUntil([this] { return IsWindowVisible(popup->Handle()) || !messages.empty(); });
    }

    // Presses and releases the right button with Ctrl held, from a second thread, while this
    // thread pumps (the trigger's posted click fires on it).
    void CtrlRightClick()
    {
        std::atomic<bool> done{false};
        std::thread injector([&] {
            InjectClick(false, VK_CONTROL);
            done = true;
        });
        PumpUntil([&] { return done.load(); }, 5000);
        injector.join();
        PumpUntil([this] { return IsWindowVisible(popup->Handle()) || !messages.empty(); }, 1000);
    }

    void ExpectHouseShown()
    {
        ASSERT_TRUE(IsWindowVisible(popup->Handle()));
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(popup->SearchText(), L"house");
        ASSERT_FALSE(history.records.empty());
        QWLookupRecord const& record = *history.records[0];
        EXPECT_EQ(record.search, kQWEnglish);
        EXPECT_EQ(record.translation, kQWGerman);
        EXPECT_EQ(record.product, 0ul);
        EXPECT_EQ(record.text, L"house");
        // The list starts at the word's entry.
        QWWinListBox* const box = popup->List()->ListBox();
        ASSERT_NE(box, nullptr);
        std::wstring const shown = FromQWString(box->getVisibleString());
        EXPECT_EQ(shown.rfind(L"house", 0), 0u) << Narrow(shown);
        // Beside the pointer: the pointer is within the pop-up's hover zone.
        POINT cursor{};
        GetCursorPos(&cursor);
        RECT rect{};
        GetWindowRect(popup->Handle(), &rect);
        EXPECT_LE(std::abs(rect.left - cursor.x), 300) << rect.left << " " << cursor.x;
        EXPECT_EQ(LiveServerObjects(), 2);
    }
    void ExpectFailed()
    {
        ASSERT_EQ(messages.size(), 1u) << AtPointer() << (IsWindowVisible(popup->Handle()) ? " shown " : " hidden ")
                                       << Narrow(popup->SearchText());
        EXPECT_EQ(messages[0].stringId, kCaptureFailed);
        EXPECT_FALSE(IsWindowVisible(popup->Handle()));
        EXPECT_TRUE(history.records.empty());
        EXPECT_EQ(LiveServerObjects(), 2);
    }

    static TargetProgram* target_;
    RecordingHistory history;
    std::unique_ptr<QWHotKeyWnd> popup;

private:
    bool comInitialized_ = false;
    HWND local_ = nullptr;
    std::unique_ptr<frame_test::ScopedFixtureModules> modules_;
};

TargetProgram* CaptureEndToEnd::target_ = nullptr;

TEST_P(CaptureEndToEnd, APostedHotKeyShowsTheWordUnderThePointer)
{
    ASSERT_TRUE(MoveCursor(OnHouse()));
    HotKey();
    ExpectHouseShown();
}

TEST_P(CaptureEndToEnd, ACtrlRightClickShowsTheWordAndIsEaten)
{
    ASSERT_TRUE(MoveCursor(OnHouse()));
    LRESULT const clicks = SendMessageW(Target(), kQueryRightClicks, 0, 0);
    CtrlRightClick();
    ExpectHouseShown();
    EXPECT_EQ(SendMessageW(Target(), kQueryRightClicks, 0, 0), clicks);
}

TEST_P(CaptureEndToEnd, AButtonsLabelIsReadToo)
{
    // "beta button", centred: its middle lies on the second word.
    RECT button{};
    GetWindowRect(Control(kButton), &button);
    ASSERT_TRUE(MoveCursor(POINT{(button.left + button.right) / 2, (button.top + button.bottom) / 2}));
    HotKey();
    ASSERT_TRUE(IsWindowVisible(popup->Handle())) << AtPointer();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(popup->SearchText(), L"button");
}

TEST_P(CaptureEndToEnd, APasswordEditIsNeverRead)
{
    LRESULT const reads = SendMessageW(Target(), kQueryPasswordReads, 0, 0);
    ASSERT_TRUE(MoveCursor(EditPoint(Control(kPasswordEdit), 2)));
    HotKey();
    ExpectFailed();  // no word detected
    EXPECT_EQ(SendMessageW(Target(), kQueryPasswordReads, 0, 0), reads);
}

TEST_P(CaptureEndToEnd, TwoHundredCapturesLeaveTheServersTwoObjects)
{
    ASSERT_TRUE(MoveCursor(OnHouse()));
    HWND const window = FindWindowW(nullptr, L"Sorvo Hotkey");
    for (int i = 0; i < 200; ++i) {
        history.clearHistory();
        ShowWindow(popup->Handle(), SW_HIDE);
        PostMessageW(window, WM_HOTKEY, 1, 0);
        ASSERT_TRUE(PumpUntil([this] { return IsWindowVisible(popup->Handle()) != FALSE; }))
            << i << " " << AtPointer() << " " << messages.size();
        ASSERT_EQ(popup->SearchText(), L"house") << i;
        ASSERT_EQ(LiveServerObjects(), 2) << i;
    }
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Target, CaptureEndToEnd, testing::Bool(),
                         [](testing::TestParamInfo<bool> const& param) { return param.param ? "Remote" : "Local"; });

// Only a second process can be blocked while this one captures.
using BlockedTarget = CaptureEndToEnd;

TEST_P(BlockedTarget, FailsWithinTheTimeoutAndThePopupStaysResponsive)
{
    ASSERT_TRUE(MoveCursor(OnHouse()));
    ASSERT_TRUE(PostMessageW(Target(), kBlock, 2500, 0));
    Sleep(100);  // the target's thread sleeps now
    DWORD const start = GetTickCount();
    HotKey();
    DWORD const took = GetTickCount() - start;
    ExpectFailed();
    EXPECT_LT(took, 1500u);
    // The pop-up's thread answers at once.
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutW(popup->Handle(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &answer));
    // Awake again, the same place captures.
    DWORD_PTR awake = 0;
    ASSERT_TRUE(SendMessageTimeoutW(Target(), WM_NULL, 0, 0, SMTO_BLOCK, 10000, &awake));
    messages.clear();
    HotKey();
    ExpectHouseShown();
}

INSTANTIATE_TEST_SUITE_P(Target, BlockedTarget, testing::Values(true),
                         [](testing::TestParamInfo<bool> const&) { return std::string("Remote"); });

}  // namespace
