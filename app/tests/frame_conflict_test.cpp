// The hot-key conflict protocol against another "program": a top-level window on a second
// thread that answers the registered conflict message with a chosen result.
#include "frame_test_support.h"

#include <algorithm>
#include <atomic>
#include <thread>

using namespace frame_test;

namespace {

class OtherProgram {
public:
    explicit OtherProgram(LRESULT answer) : answer_(answer)
    {
        thread_ = std::thread([this] { Run(); });
        while (!ready_) Sleep(1);
    }
    ~OtherProgram()
    {
        PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
        thread_.join();
    }
    OtherProgram(OtherProgram const&) = delete;
    OtherProgram& operator=(OtherProgram const&) = delete;

    int Asked() const { return asked_; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<OtherProgram*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self && message == theApp.GetHotKeyConflictMessage() && message != 0) {
            ++self->asked_;
            return self->answer_;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    void Run()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"SorvoTestOtherProgram";
        RegisterClassW(&windowClass);  // a second registration fails harmlessly
        HWND const window = CreateWindowExW(0, L"SorvoTestOtherProgram", L"other", WS_POPUP, 0, 0, 10, 10, nullptr,
                                            nullptr, GetModuleHandleW(nullptr), nullptr);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        threadId_ = GetCurrentThreadId();
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists from here
        ready_ = true;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
        DestroyWindow(window);
    }

    LRESULT answer_;
    std::thread thread_;
    std::atomic<DWORD> threadId_{0};
    std::atomic<bool> ready_{false};
    std::atomic<int> asked_{0};
};

class FrameConflictTest : public FrameTest {
protected:
    // Broadcasts and pumps long enough for every answer and a timer tick to arrive.
    void BroadcastAndSettle(QWFrame* frame, DWORD milliseconds = 1200)
    {
        frame->BroadcastHotKeyConflict();
        DWORD const start = GetTickCount();
        while (GetTickCount() - start < milliseconds && QWFrame::Current()) {
            Pump();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }
};

TEST_F(FrameConflictTest, TheFrameAnswersWithItsOwnCode)
{
    theApp.SetSettingString(kQWSettingHotkey, L"Windows Key + G");
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(SendMessageW(frame->Handle(), theApp.GetHotKeyConflictMessage(), 0, 0), 0xFF05);
    theApp.SetSettingString(kQWSettingHotkey, L"something else");
    EXPECT_EQ(SendMessageW(frame->Handle(), theApp.GetHotKeyConflictMessage(), 0, 0), 0xFF00);
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameConflictTest, TheSameCodeAsksOnceAndCancelEndsTheProgram)
{
    struct {
        wchar_t const* here;
        LRESULT there;
        wchar_t const* shown;
        wchar_t const* afterwards;
    } const cases[] = {
        {L"F2", 0xFF02, L"F2", L"F2"},
        {L"F11", 0xFF02, L"F11", L"F2"},   // F11 and F2 share code 2
        {L"F12", 0xFF02, L"F12", L"F2"},
        {L"Windows Key + C", 0xFF04, L"Windows Key + C", L"Windows Key + C"},
        {L"unknown", 0xFF00, L"Ctrl + right-click", L"unknown"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.there);
        theApp.SetSettingString(kQWSettingHotkey, c.here);
        messages.clear();
        sinkAnswer = IDNO;  // Cancel
        OtherProgram other(c.there);
        QWFrame* frame = MakeFrame();
        ASSERT_NE(frame, nullptr);
        BroadcastAndSettle(frame);
        EXPECT_GE(other.Asked(), 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].stringId, 16550u);
        EXPECT_NE(messages[0].text.find(std::wstring(L"(") + c.shown + L")"), std::wstring::npos) << messages[0].text;
        EXPECT_EQ(messages[0].style, static_cast<UINT>(MB_YESNO));
        EXPECT_EQ(theApp.GetSettingString(kQWSettingHotkey), c.afterwards);
        EXPECT_EQ(QWFrame::Current(), nullptr);  // the program ends
        EXPECT_EQ(TakeQuits(), 1);
    }
}

TEST_F(FrameConflictTest, OtherCodesOnlyJoinTheList)
{
    theApp.SetSettingString(kQWSettingHotkey, L"F2");
    OtherProgram first(0xFF04);
    OtherProgram second(0xFF00);
    OtherProgram third(0xFF04);
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    BroadcastAndSettle(frame);
    EXPECT_TRUE(messages.empty());
    std::vector<uint32_t> listed = theApp.GetConflictingHotKeys();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, std::vector<uint32_t>({0, 4}));
    std::vector<uint32_t> copied = frame->ConflictingHotKeys();  // what the preferences dialog gets
    std::sort(copied.begin(), copied.end());
    EXPECT_EQ(copied, listed);
    EXPECT_EQ(frame->ConflictTimer(), 0u);
    // A new broadcast starts the list afresh.
    theApp.AddConflictingHotKey(5);
    BroadcastAndSettle(frame, 600);
    listed = theApp.GetConflictingHotKeys();
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, std::vector<uint32_t>({0, 4}));
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameConflictTest, OwnAndMalformedAnswersAreIgnored)
{
    theApp.SetSettingString(kQWSettingHotkey, L"F2");
    // The frame hears its own answer (code 2, the same as its hot key) and must not ask.
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    BroadcastAndSettle(frame);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(theApp.GetConflictingHotKeys().empty());
    for (LRESULT answer : {LRESULT(0), LRESULT(0xFFFF), LRESULT(0x1FF02), LRESULT(-1), LRESULT(0x12FF07)}) {
        SCOPED_TRACE(testing::Message() << std::hex << answer);
        OtherProgram other(answer);
        BroadcastAndSettle(frame);
        EXPECT_GE(other.Asked(), 1);
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(theApp.GetConflictingHotKeys().empty());
    }
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameConflictTest, SelectHotKeyRunsThePreferencesOnceAndAsksAgainNoMore)
{
    theApp.SetSettingString(kQWSettingHotkey, L"F2");
    sinkAnswer = IDYES;  // Select Hot Key
    int runs = 0;
    QWFrame* frame = nullptr;
    bool timerArmedWhileUp = false;
    SetFrameServices({nullptr,
                      [&](HWND owner) {
                          ++runs;
                          EXPECT_EQ(owner, frame->Handle());
                          // The question holds the conflict mutex; the copy on the same thread
                          // must not wait for it.
                          EXPECT_EQ(frame->ConflictingHotKeys(), std::vector<uint32_t>({2}));
                          // While the dialog is up, another conflict only joins the list.
                          frame->BroadcastHotKeyConflict();
                          DWORD const start = GetTickCount();
                          while (GetTickCount() - start < 800) {
                              Pump();
                              if (frame->ConflictTimer() != 0) timerArmedWhileUp = true;
                              MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                          }
                          // The user picks another key and another interface language.
                          theApp.SetSettingString(kQWSettingHotkey, L"F4");
                          theApp.SetSettingString(kQWSettingInterfaceLanguage, L"French");
                          return true;
                      },
                      nullptr});
    OtherProgram other(0xFF02);
    frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    BroadcastAndSettle(frame, 2500);
    ASSERT_EQ(QWFrame::Current(), frame);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(timerArmedWhileUp);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_GE(other.Asked(), 3);  // the first broadcast, the one during the dialog, the fresh one
    EXPECT_EQ(theApp.GetConflictingHotKeys(), std::vector<uint32_t>({2}));
    EXPECT_EQ(theApp.InterfaceLanguage(), kQWFrench);
    EXPECT_EQ(MenuText(GetMenu(frame->Handle()), 0, true), L"&Fichier");
    // The timer went with its tick: there is nothing left to kill.
    EXPECT_FALSE(KillTimer(frame->Handle(), 5));
    EXPECT_EQ(TakeQuits(), 0);
    EXPECT_TRUE(DestroyFrame(frame));
}

TEST_F(FrameConflictTest, WithoutARunnerSelectOnlyBroadcastsAgain)
{
    theApp.SetSettingString(kQWSettingHotkey, L"F4");
    sinkAnswer = IDYES;
    OtherProgram other(0xFF03);
    QWFrame* frame = MakeFrame();
    ASSERT_NE(frame, nullptr);
    frame->BroadcastHotKeyConflict();
    ASSERT_TRUE(PumpUntil([&] { return !messages.empty(); }));
    // Nothing changed, so the fresh broadcast meets the same conflict and asks again.
    sinkAnswer = IDNO;
    ASSERT_TRUE(PumpUntil([&] { return messages.size() == 2; }));
    EXPECT_GE(other.Asked(), 2);
    EXPECT_EQ(QWFrame::Current(), nullptr);
    EXPECT_EQ(TakeQuits(), 1);
}

}  // namespace
