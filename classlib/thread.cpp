#include "classlib/thread.h"

#include "classlib/app.h"

#include <process.h>

namespace classlib {

namespace {

struct Start {
    WorkerFunction function;
    void* param;
};

unsigned __stdcall ThreadEntry(void* raw)
{
    Start const start = *static_cast<Start*>(raw);
    delete static_cast<Start*>(raw);
    return start.function(start.param);
}

}  // namespace

WorkerThread StartWorkerThread(WorkerFunction function, void* param)
{
    if (!function) return WorkerThread();
    auto* start = new Start{function, param};
    unsigned id = 0;
    uintptr_t const handle = _beginthreadex(nullptr, 0, &ThreadEntry, start, 0, &id);
    if (handle == 0) {
        delete start;
        return WorkerThread();
    }
    return WorkerThread(reinterpret_cast<HANDLE>(handle), id);
}

bool WaitPumping(HANDLE handle, DWORD milliseconds)
{
    DWORD const start = GetTickCount();
    for (;;) {
        DWORD const elapsed = GetTickCount() - start;
        if (milliseconds != INFINITE && elapsed >= milliseconds) return false;
        DWORD const left = milliseconds == INFINITE ? INFINITE : milliseconds - elapsed;
        DWORD const woke = MsgWaitForMultipleObjects(1, &handle, FALSE, left, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0) return true;
        if (woke != WAIT_OBJECT_0 + 1) return false;
        if (!PumpPendingMessages()) return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
    }
}

bool WaitPumpingPastQuit(HANDLE handle, DWORD milliseconds)
{
    bool quit = false;
    WPARAM code = 0;
    auto const takeQuits = [&quit, &code] {
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
            if (!quit) code = message.wParam;
            quit = true;
        }
    };
    DWORD const start = GetTickCount();
    bool signalled = false;
    for (;;) {
        takeQuits();
        DWORD const elapsed = GetTickCount() - start;
        if (milliseconds != INFINITE && elapsed >= milliseconds) {
            signalled = WaitForSingleObject(handle, 0) == WAIT_OBJECT_0;
            break;
        }
        // Looking for the quit marks what is queued as seen, and a wait then wakes only for what
        // comes later: what is there runs first.
        if (!PumpPendingMessages()) continue;
        signalled = WaitPumping(handle, milliseconds == INFINITE ? INFINITE : milliseconds - elapsed);
        if (signalled) break;
        // Ended early only for a quit that came meanwhile (the pump put it back); without one
        // the time ran out or the wait failed.
        MSG message;
        if (!PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE)) break;
    }
    if (quit) PostQuitMessage(static_cast<int>(code));
    return signalled;
}

}  // namespace classlib
