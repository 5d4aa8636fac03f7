// Worker threads: posted messages arrive in order on the user-interface thread; a sent message
// is handled there before SendMessageW returns in the worker.
#include "classlib/thread.h"
#include "classlib/window.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

UINT const kNumbered = WM_APP + 1;
UINT const kSent = WM_APP + 2;

class Receiver : public classlib::Window {
    CLASSLIB_MESSAGE_MAP()
public:
    std::vector<WPARAM> numbers;
    std::vector<DWORD> threads;
    bool sentHandled = false;

private:
    LRESULT OnNumbered(WPARAM wParam, LPARAM)
    {
        numbers.push_back(wParam);
        threads.push_back(GetCurrentThreadId());
        return 0;
    }
    LRESULT OnSent(WPARAM, LPARAM)
    {
        threads.push_back(GetCurrentThreadId());
        sentHandled = true;
        return 42;
    }
};

classlib::MessageMap const& Receiver::ClassMap()
{
    using On = classlib::Handlers<Receiver>;
    static classlib::MessageMap const map(&classlib::Window::ClassMap(), {
        On::Message(kNumbered, &Receiver::OnNumbered),
        On::Message(kSent, &Receiver::OnSent),
    });
    return map;
}

struct WorkerState {
    HWND target = nullptr;
    Receiver* receiver = nullptr;
    LRESULT sentResult = 0;
    bool handledBeforeReturn = false;
    DWORD workerThread = 0;
};

unsigned Worker(void* param)
{
    auto* state = static_cast<WorkerState*>(param);
    state->workerThread = GetCurrentThreadId();
    for (WPARAM i = 0; i < 100; ++i) PostMessageW(state->target, kNumbered, i, 0);
    state->sentResult = SendMessageW(state->target, kSent, 0, 0);
    // SendMessageW returns only after the user-interface thread ran the handler.
    state->handledBeforeReturn = state->receiver->sentHandled;
    return 7;
}

TEST(WorkerThreadTest, PostsArriveInOrderAndSentMessagesRunOnTheUiThread)
{
    Receiver receiver;
    RECT const rect{0, 0, 10, 10};
    ASSERT_TRUE(receiver.CreateEx(0, nullptr, L"receiver", WS_POPUP, rect, nullptr, 0));
    WorkerState state;
    state.target = receiver.Handle();
    state.receiver = &receiver;

    classlib::WorkerThread thread = classlib::StartWorkerThread(&Worker, &state);
    ASSERT_TRUE(thread);
    ASSERT_TRUE(classlib::WaitPumping(thread.Handle(), 10000));
    ASSERT_TRUE(classlib_test::PumpUntil([&] { return receiver.numbers.size() >= 100; }));

    DWORD code = 0;
    EXPECT_TRUE(thread.ExitCode(code));
    EXPECT_EQ(code, 7u);
    EXPECT_EQ(state.sentResult, 42);
    EXPECT_TRUE(state.handledBeforeReturn);
    ASSERT_EQ(receiver.numbers.size(), 100u);
    for (WPARAM i = 0; i < 100; ++i) EXPECT_EQ(receiver.numbers[i], i);
    EXPECT_NE(state.workerThread, GetCurrentThreadId());
    for (DWORD id : receiver.threads) EXPECT_EQ(id, GetCurrentThreadId());
}

// A worker that goes on only once the waiting thread handled the message queued for it, and
// then sends.
struct QuitState {
    HWND target = nullptr;
    HANDLE handled = nullptr;
    LRESULT sentResult = 0;
};

unsigned SendOnceHandled(void* param)
{
    auto* state = static_cast<QuitState*>(param);
    if (WaitForSingleObject(state->handled, 10000) != WAIT_OBJECT_0) return 1;
    state->sentResult = SendMessageW(state->target, kSent, 0, 0);
    return 0;
}

class QuittingReceiver : public Receiver {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == kNumbered) {
            PostQuitMessage(9);  // another quit while the wait lasts
            SetEvent(handled);
        }
        return Receiver::WindowProc(message, wParam, lParam);
    }

public:
    HANDLE handled = CreateEventW(nullptr, TRUE, FALSE, nullptr);
};

TEST(WorkerThreadTest, AWaitPastAQuitSeesTheWorkerEndAndLeavesTheFirstQuit)
{
    QuittingReceiver receiver;
    RECT const rect{0, 0, 10, 10};
    ASSERT_TRUE(receiver.CreateEx(0, nullptr, L"receiver", WS_POPUP, rect, nullptr, 0));
    QuitState state;
    state.target = receiver.Handle();
    state.handled = receiver.handled;

    // Queued before the wait: a message the worker waits to see handled (as a worker's result
    // that came earlier), and a quit, as an Exit command leaves it.
    PostMessageW(receiver.Handle(), kNumbered, 0, 0);
    PostQuitMessage(5);
    classlib::WorkerThread thread = classlib::StartWorkerThread(&SendOnceHandled, &state);
    ASSERT_TRUE(thread);
    EXPECT_TRUE(classlib::WaitPumpingPastQuit(thread.Handle(), 10000));
    EXPECT_TRUE(thread.Wait(0));
    DWORD code = 1;
    EXPECT_TRUE(thread.ExitCode(code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(state.sentResult, 42);
    EXPECT_EQ(receiver.numbers.size(), 1u);
    // The quit is queued again, once, with the code of the first.
    MSG quit;
    ASSERT_TRUE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 5u);
    EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    CloseHandle(receiver.handled);
}

TEST(WorkerThreadTest, HandleIsOwnedAndMovable)
{
    classlib::WorkerThread thread = classlib::StartWorkerThread([](void*) -> unsigned { return 3; }, nullptr);
    ASSERT_TRUE(thread);
    classlib::WorkerThread moved = std::move(thread);
    EXPECT_FALSE(thread);
    EXPECT_TRUE(moved.Wait(5000));
    DWORD code = 0;
    EXPECT_TRUE(moved.ExitCode(code));
    EXPECT_EQ(code, 3u);
    EXPECT_FALSE(classlib::StartWorkerThread(nullptr, nullptr));
}

}  // namespace
