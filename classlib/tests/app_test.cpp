// The application's run: InitInstance, the pump with its pre-translation, the main window
// destroyed before ExitInstance, the exit code; and PreCreateWindow.
#include "classlib/app.h"
#include "classlib/window.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> gEvents;
UINT const kPing = WM_APP + 10;

class TestMainWindow : public classlib::Window {
    CLASSLIB_MESSAGE_MAP()
public:
    bool PreTranslateMessage(MSG& message) override
    {
        if (message.message == kPing && message.wParam == 1) {
            gEvents.push_back(L"pre-translated");
            return true;  // never dispatched
        }
        return false;
    }

protected:
    bool PreCreateWindow(CREATESTRUCTW& create) override
    {
        create.style &= ~static_cast<LONG>(WS_BORDER);
        return true;
    }

private:
    LRESULT OnPing(WPARAM wParam, LPARAM)
    {
        gEvents.push_back(L"ping " + std::to_wstring(wParam));
        if (wParam == 2) PostQuitMessage(5);
        return 0;
    }
    LRESULT OnDestroy(WPARAM, LPARAM)
    {
        gEvents.push_back(L"main window destroyed");
        return 0;
    }
};

classlib::MessageMap const& TestMainWindow::ClassMap()
{
    using On = classlib::Handlers<TestMainWindow>;
    static classlib::MessageMap const map(&classlib::Window::ClassMap(), {
        On::Message(kPing, &TestMainWindow::OnPing),
        On::Message(WM_DESTROY, &TestMainWindow::OnDestroy),
    });
    return map;
}

class RunApp : public classlib::App {
public:
    bool initSucceeds = true;
    TestMainWindow window;

    bool InitInstance() override
    {
        gEvents.push_back(L"init");
        RECT const rect{0, 0, 100, 100};
        if (!window.CreateEx(0, nullptr, L"main", WS_POPUP | WS_BORDER, rect, nullptr, 0)) return false;
        SetMainWindow(&window);
        if (!initSucceeds) return false;
        window.Post(kPing, 1);  // swallowed by the pre-translation
        window.Post(kPing, 2);  // handled, then quits with 5
        return true;
    }
    int ExitInstance() override
    {
        gEvents.push_back(L"exit, main window " + std::wstring(window.Handle() ? L"alive" : L"gone"));
        return App::ExitInstance() + 100;
    }
};

TEST(AppTest, RunPumpsThenDestroysTheMainWindowBeforeExitInstance)
{
    gEvents.clear();
    int code;
    {
        RunApp app;
        code = app.Run();
    }
    EXPECT_EQ(code, 105);  // the WM_QUIT code through ExitInstance
    EXPECT_EQ(gEvents, (std::vector<std::wstring>{L"init", L"pre-translated", L"ping 2", L"main window destroyed",
                                                  L"exit, main window gone"}));
    classlib_test::DrainQuit();
}

TEST(AppTest, FailedInitRunsNoLoop)
{
    gEvents.clear();
    RunApp app;
    app.initSucceeds = false;
    EXPECT_EQ(app.Run(), 100);
    EXPECT_EQ(gEvents, (std::vector<std::wstring>{L"init", L"main window destroyed", L"exit, main window gone"}));
    classlib_test::DrainQuit();
}

TEST(AppTest, PreCreateWindowChangesTheStyle)
{
    TestMainWindow window;
    RECT const rect{0, 0, 10, 10};
    ASSERT_TRUE(window.CreateEx(0, nullptr, L"styled", WS_POPUP | WS_BORDER, rect, nullptr, 0));
    EXPECT_FALSE(GetWindowLongPtrW(window.Handle(), GWL_STYLE) & WS_BORDER);
    EXPECT_EQ(classlib::App::Current(), nullptr);
}

}  // namespace
