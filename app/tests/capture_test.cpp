// Hot key and word capture over a fake capture server installed through the capture seam: the
// hot-key table, registration and its messages, the event sink, the capture itself and its
// failures, and the balance of every object.
#include "qwhotkeycapture.h"

#include "capture_test_support.h"

#include "app_test_support.h"
#include "classlib/app.h"
#include "classlib/modal.h"
#include "qwapp.h"

#include <windows.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <thread>
#include <string>
#include <vector>

namespace {

using namespace capture_test;

// A plain window for the hot key and the posted events.
HWND MakeWindow()
{
    return CreateWindowExW(0, L"STATIC", L"capture test", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
}

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gScript = &script;
        gLiveObjects = 0;
        previousCreate = SetCaptureCreate(&FakeCreate);
        messageSink = std::make_unique<classlib::ScopedMessageSink>([this](classlib::ModalMessage const& m) {
            messages.push_back(m.stringId);
            if (onMessage) onMessage();
            return IDOK;
        });
        window = MakeWindow();
        theApp.SetAppName(L"Sorvo");
        theApp.SetRegistryKey(L"Sorvo");
        theApp.SetSettingString(kQWSettingHotkey, L"Ctrl + right-click");
        theApp.SetSettingInt(kQWSettingHotkeyDisabled, 0);
    }
    void TearDown() override
    {
        DestroyWindow(window);
        messageSink.reset();
        SetCaptureCreate(std::move(previousCreate));
        EXPECT_EQ(gLiveObjects, 0);
        gScript = nullptr;
    }
    std::unique_ptr<QWHotKeyCapture> MakeCapture()
    {
        auto capture = std::make_unique<QWHotKeyCapture>();
        capture->Attach(window, [this](std::wstring const& word) { words.push_back(word); });
        return capture;
    }
    // Runs the window's posted events through the capture.
    void DeliverEvents(QWHotKeyCapture& capture)
    {
        MSG message;
        while (PeekMessageW(&message, window, kQWMsgCapturedText, kQWMsgCapturedText, PM_REMOVE))
            capture.OnCapturedText(message.lParam);
    }

    ServerScript script;
    QWCaptureCreate previousCreate;
    std::unique_ptr<classlib::ScopedMessageSink> messageSink;
    std::vector<UINT> messages;
    std::function<void()> onMessage;
    std::vector<std::wstring> words;
    HWND window = nullptr;
};

VARIANT I4(LONG value)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

TEST(HotKeyTable, NamesToTriggers)
{
    QWHotKeyTrigger const f2{true, 0, 0x71, 0, 0};
    QWHotKeyTrigger const ctrlRight{false, 0, 0, 2, 2};
    struct Case {
        wchar_t const* name;
        QWHotKeyTrigger trigger;
    };
    Case const cases[] = {
        {L"F2", f2},
        {L"F4", {true, 0, 0x73, 0, 0}},
        {L"F11", f2},
        {L"F12", f2},
        {L"Windows Key + C", {true, 8, 0x43, 0, 0}},
        {L"Windows Key + G", {true, 8, 0x47, 0, 0}},
        {L"Alt + left-click", {false, 0, 0, 1, 1}},
        {L"Ctrl + right-click", ctrlRight},
        {L"f2", ctrlRight},  // compared case-sensitively
        {L"", ctrlRight},
        {L"\x263A garbage", ctrlRight},
    };
    app_test::ScopedInterfaceLanguage french(kQWFrench);  // the English names, whatever the language
    for (Case const& c : cases) EXPECT_TRUE(HotKeyTriggerFor(c.name) == c.trigger) << c.name;
}

TEST_F(CaptureTest, BothObjectsMakeCaptureAvailableAndBalance)
{
    {
        auto const capture = MakeCapture();
        EXPECT_TRUE(capture->Available());
        EXPECT_TRUE(theApp.IsHotKeyUsable());
        EXPECT_EQ(script.calls, std::vector<std::wstring>{L"advise"});
        EXPECT_NE(script.sink, nullptr);
        EXPECT_EQ(gLiveObjects, 2);
    }
    EXPECT_EQ(script.calls.back(), L"unadvise 77");
    EXPECT_EQ(script.sink, nullptr);
}

TEST_F(CaptureTest, AMissingObjectMeansNoCaptureAndNoHotKey)
{
    for (int missing = 0; missing < 2; ++missing) {
        script.makeEngine = missing != 0;
        script.makeTrigger = missing == 0;
        auto const capture = MakeCapture();
        EXPECT_FALSE(capture->Available());
        EXPECT_FALSE(theApp.IsHotKeyUsable());
        theApp.SetSettingInt(kQWSettingHotkeyDisabled, 0);
        capture->RegisterIfEnabled();
        EXPECT_EQ(capture->OnEnableHotKey(1), 1);
        EXPECT_EQ(capture->OnReregisterHotKey(), 1);
        EXPECT_FALSE(capture->HotKeyRegistered());
        EXPECT_FALSE(capture->TriggerActive());
        EXPECT_EQ(gLiveObjects, 1);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(CaptureTest, AMultithreadedThreadHasNoCaptureAndKeepsItsApartment)
{
    // A thread whose apartment is already multithreaded: the capture opens none and closes none.
    bool available = true;
    HRESULT afterwards = E_FAIL;
    std::thread worker([&] {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        {
            QWHotKeyCapture capture;
            available = capture.Available();
        }
        // Still multithreaded: had the capture closed the apartment, this would open a new one.
        afterwards = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        if (SUCCEEDED(afterwards)) CoUninitialize();
        CoUninitialize();
    });
    worker.join();
    EXPECT_FALSE(available);
    EXPECT_EQ(afterwards, S_FALSE);
    EXPECT_EQ(gLiveObjects, 0);
}

TEST_F(CaptureTest, KeyboardHotKeyIsRegisteredOnTheWindowAndSecondRegistrationFails)
{
    theApp.SetSettingString(kQWSettingHotkey, L"F12");
    auto const capture = MakeCapture();
    ASSERT_TRUE(capture->RegisterConfiguredHotKey());
    EXPECT_TRUE(capture->HotKeyRegistered());
    HWND const other = MakeWindow();
    SetLastError(0);
    EXPECT_FALSE(RegisterHotKey(other, 1, 0, 0x71));  // F2 is ours
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
    capture->UnregisterConfiguredHotKey();
    EXPECT_TRUE(RegisterHotKey(other, 1, 0, 0x71));
    UnregisterHotKey(other, 1);
    DestroyWindow(other);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CaptureTest, RegistrationFailuresAndTheirMessages)
{
    struct Case {
        wchar_t const* name;
        DWORD error;          // RegisterHotKey's error (keyboard names)
        HRESULT startResult;  // the trigger's Start (mouse names)
        bool registered;
        bool message;
        std::wstring call;
    };
    Case const cases[] = {
        {L"F4", ERROR_HOTKEY_ALREADY_REGISTERED, S_OK, false, false, L"register 0 115"},
        {L"F4", ERROR_ACCESS_DENIED, S_OK, false, true, L"register 0 115"},
        {L"Windows Key + G", 0, S_OK, true, false, L"register 8 71"},
        {L"Alt + left-click", 0, S_OK, true, false, L"start 1 1 0"},
        {L"garbage", 0, S_OK, true, false, L"start 2 2 0"},
        {L"Ctrl + right-click", 0, E_INVALIDARG, false, true, L"start 2 2 0"},
        {L"Ctrl + right-click", 0, S_FALSE, false, true, L"start 2 2 0"},
    };
    for (Case const& c : cases) {
        std::vector<std::wstring> calls;
        QWHotKeyRegister const previous = SetHotKeyRegister([&](HWND target, int id, UINT modifiers, UINT key) {
            EXPECT_EQ(target, window);
            EXPECT_EQ(id, 1);
            calls.push_back(L"register " + std::to_wstring(modifiers) + L" " + std::to_wstring(key));
            SetLastError(c.error);
            return c.error == 0 ? TRUE : FALSE;
        });
        theApp.SetSettingString(kQWSettingHotkey, c.name);
        script.startResult = c.startResult;
        script.calls.clear();
        messages.clear();
        {
            auto const capture = MakeCapture();
            EXPECT_EQ(capture->RegisterConfiguredHotKey(), c.registered) << c.name;
            // The first thing asked of the system or the trigger, after advising.
            std::wstring const asked = !calls.empty() ? calls[0] : script.calls.size() > 1 ? script.calls[1] : L"";
            EXPECT_EQ(asked, c.call) << c.name;
            EXPECT_EQ(messages, c.message ? std::vector<UINT>{13290} : std::vector<UINT>{}) << c.name;
            // Setting 10059 follows the outcome at start.
            theApp.SetSettingInt(kQWSettingHotkeyDisabled, 0);
            capture->RegisterIfEnabled();
            EXPECT_EQ(theApp.GetSettingInt(kQWSettingHotkeyDisabled), c.registered ? 0 : 1) << c.name;
        }
        SetHotKeyRegister(previous);
    }
}

TEST_F(CaptureTest, EnableAndDisableWriteTheSettingAndAnswerOne)
{
    theApp.SetSettingString(kQWSettingHotkey, L"Alt + left-click");
    auto const capture = MakeCapture();
    EXPECT_EQ(capture->OnEnableHotKey(1), 1);
    EXPECT_TRUE(capture->TriggerActive());
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingHotkeyDisabled), 0);
    EXPECT_EQ(capture->OnEnableHotKey(0), 1);
    EXPECT_FALSE(capture->TriggerActive());
    EXPECT_EQ(theApp.GetSettingInt(kQWSettingHotkeyDisabled), 1);
    theApp.SetSettingString(kQWSettingHotkey, L"Ctrl + right-click");
    EXPECT_EQ(capture->OnReregisterHotKey(), 1);
    EXPECT_TRUE(capture->TriggerActive());
    EXPECT_EQ(script.calls, (std::vector<std::wstring>{L"advise", L"start 1 1 0", L"stop", L"start 2 2 0"}));
}

TEST_F(CaptureTest, HotKeyCapturesTheWordWithThePropertiesInOrder)
{
    auto const capture = MakeCapture();
    capture->OnHotKey();
    EXPECT_EQ(words, std::vector<std::wstring>{L"house"});
    EXPECT_EQ(script.propertyOrder, (std::vector<int>{6, 7, 1, 2, 3, 4, 5, 8}));
    EXPECT_EQ(script.propertyValues, (std::vector<LONG>{0, 0, 0x1234, 50, 60, 50, 60, 0}));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(capture->Busy());
    EXPECT_EQ(gLiveObjects, 2);
}

TEST_F(CaptureTest, FailuresShowNoWordDetected)
{
    struct Case {
        char const* what;
        std::function<void(ServerScript&)> set;
    };
    Case const cases[] = {
        {"no context (a button)", [](ServerScript& s) { s.contextResult = S_FALSE; }},
        {"context fails", [](ServerScript& s) { s.contextResult = E_FAIL; }},
        {"capture fails (target hung)", [](ServerScript& s) { s.captureResult = HRESULT_FROM_WIN32(ERROR_TIMEOUT); }},
        {"empty word", [](ServerScript& s) { s.word.clear(); }},
        {"a property refused", [](ServerScript& s) { s.failingProperty = 2, s.putFailsAt = E_INVALIDARG; }},
    };
    for (Case const& c : cases) {
        ServerScript fresh;
        c.set(fresh);
        script = fresh;
        messages.clear();
        words.clear();
        {
            auto const capture = MakeCapture();
            capture->OnHotKey();
            EXPECT_EQ(messages, std::vector<UINT>{16510}) << c.what;
            EXPECT_TRUE(words.empty()) << c.what;
            EXPECT_FALSE(capture->Busy()) << c.what;
            EXPECT_EQ(gLiveObjects, 2) << c.what;
        }
    }
}

TEST_F(CaptureTest, ASecondHotKeyDuringACaptureStartsNoSecondCapture)
{
    auto const capture = MakeCapture();
    script.captureResult = E_FAIL;
    // The message box pumps: a second hot key arrives while 16510 is shown.
    int nested = 0;
    onMessage = [&] {
        if (nested++ == 0) capture->OnHotKey();
    };
    capture->OnHotKey();
    EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), L"capture"), 1);
    EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), L"context"), 2);
    EXPECT_FALSE(capture->Busy());
}

TEST_F(CaptureTest, SinkQueryInterfaceTable)
{
    HotKeyCaptureSink* const sink = HotKeyCaptureSink::Create();
    sink->AddRef();
    struct Case {
        IID iid;
        HRESULT result;
    };
    for (Case const c : {Case{IID_IUnknown, S_OK}, Case{IID_IDispatch, S_OK}, Case{DIID_WordCaptureEvents, S_OK},
                         Case{IID_IConnectionPoint, E_NOINTERFACE}, Case{IID_WordCaptureEngine, E_NOINTERFACE}}) {
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(sink->QueryInterface(c.iid, &object), c.result);
        if (c.result == S_OK) {
            EXPECT_EQ(object, static_cast<IDispatch*>(sink));
            EXPECT_EQ(static_cast<IUnknown*>(object)->Release(), 1u);
        } else {
            EXPECT_EQ(object, nullptr);
        }
    }
    UINT count = 9;
    EXPECT_EQ(sink->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(sink->GetIDsOfNames(IID_NULL, nullptr, 0, 0, nullptr), E_NOTIMPL);
    EXPECT_EQ(sink->Release(), 0u);  // the last release deletes it
}

TEST_F(CaptureTest, EventsBecomeBlocksOnlyWithFiveConvertibleArguments)
{
    auto const capture = MakeCapture();
    ASSERT_NE(script.sink, nullptr);
    HotKeyCaptureSink* const sink = capture->Sink();

    VARIANT five[5] = {I4(2), I4(2), I4(60), I4(50), I4(0x1234)};  // last first
    DISPPARAMS params{five, nullptr, 5, 0};
    EXPECT_EQ(script.sink->Invoke(2, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(sink->OutstandingBlocks(), 0u);  // another DISPID is ignored

    VARIANT four[4] = {I4(2), I4(60), I4(50), I4(1)};
    DISPPARAMS fourParams{four, nullptr, 4, 0};
    EXPECT_EQ(script.sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &fourParams, nullptr, nullptr, nullptr), E_INVALIDARG);
    VARIANT six[6] = {I4(2), I4(2), I4(60), I4(50), I4(1), I4(0)};
    DISPPARAMS sixParams{six, nullptr, 6, 0};
    EXPECT_EQ(script.sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &sixParams, nullptr, nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(script.sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);

    VARIANT withText[5] = {I4(2), I4(2), I4(60), I4(50), I4(1)};
    withText[2].vt = VT_BSTR;
    withText[2].bstrVal = SysAllocString(L"not a number");
    DISPPARAMS textParams{withText, nullptr, 5, 0};
    UINT bad = 99;
    EXPECT_EQ(script.sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &textParams, nullptr, nullptr, &bad),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(bad, 2u);
    VariantClear(&withText[2]);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, window, kQWMsgCapturedText, kQWMsgCapturedText, PM_NOREMOVE));
    EXPECT_EQ(sink->OutstandingBlocks(), 0u);

    // Five values, a numeric text among them, arrive in declaration order.
    five[1].vt = VT_BSTR;
    five[1].bstrVal = SysAllocString(L"2");
    EXPECT_EQ(script.sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
    VariantClear(&five[1]);
    EXPECT_EQ(sink->OutstandingBlocks(), 1u);
    DeliverEvents(*capture);
    EXPECT_EQ(sink->OutstandingBlocks(), 0u);
    EXPECT_EQ(script.propertyValues, (std::vector<LONG>{0, 0, 0x1234, 50, 60, 50, 60, 0}));
    EXPECT_EQ(words, std::vector<std::wstring>{L"house"});
}

TEST_F(CaptureTest, StrayAndForeignCapturedTextIsRefused)
{
    auto const capture = MakeCapture();
    LONG foreign[5] = {0x1234, 50, 60, 2, 2};
    EXPECT_EQ(capture->OnCapturedText(reinterpret_cast<LPARAM>(foreign)), 0);
    EXPECT_TRUE(script.propertyOrder.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(capture->OnCapturedText(0), 0);
    EXPECT_EQ(messages, std::vector<UINT>{16510});
    EXPECT_TRUE(words.empty());
}

TEST_F(CaptureTest, ASinkWithoutAWindowPostsNothing)
{
    HotKeyCaptureSink* const sink = HotKeyCaptureSink::Create();
    sink->AddRef();
    VARIANT five[5] = {I4(2), I4(2), I4(60), I4(50), I4(1)};
    DISPPARAMS params{five, nullptr, 5, 0};
    EXPECT_EQ(sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), E_UNEXPECTED);
    EXPECT_EQ(sink->OutstandingBlocks(), 0u);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, kQWMsgCapturedText, kQWMsgCapturedText, PM_NOREMOVE));
    // A post that fails (the window is gone) keeps no block either.
    HWND const gone = MakeWindow();
    DestroyWindow(gone);
    sink->SetWindow(gone);
    EXPECT_EQ(sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), E_FAIL);
    EXPECT_EQ(sink->OutstandingBlocks(), 0u);
    sink->Release();
}

TEST_F(CaptureTest, PendingBlocksAreTakenOutOfTheQueueAtDestruction)
{
    {
        auto const capture = MakeCapture();
        VARIANT five[5] = {I4(2), I4(2), I4(60), I4(50), I4(1)};
        DISPPARAMS params{five, nullptr, 5, 0};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(script.sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
        EXPECT_EQ(capture->Sink()->OutstandingBlocks(), 3u);
        // The program is quitting: the quit stays for its loop (a peek takes it whatever its filter).
        PostQuitMessage(5);
    }
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, window, kQWMsgCapturedText, kQWMsgCapturedText, PM_NOREMOVE) &&
                 message.message != WM_QUIT);
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 5u);
}

TEST_F(CaptureTest, TwoHundredCapturesBalance)
{
    auto const capture = MakeCapture();
    VARIANT five[5] = {I4(2), I4(2), I4(60), I4(50), I4(0x1234)};
    DISPPARAMS params{five, nullptr, 5, 0};
    for (int i = 0; i < 200; ++i) {
        if (i % 2)
            capture->OnHotKey();
        else
            ASSERT_EQ(script.sink->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
        DeliverEvents(*capture);
        ASSERT_EQ(gLiveObjects, 2) << i;
    }
    EXPECT_EQ(words.size(), 200u);
    EXPECT_EQ(capture->Sink()->OutstandingBlocks(), 0u);
}

}  // namespace
