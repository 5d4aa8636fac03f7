// Worker threads.
//
// StartWorkerThread(fn, param) starts `fn(param)` on a new thread, running at once, through the
// C runtime's thread start (so the runtime's per-thread state is set up and freed), and returns
// an owning handle. Dropping the handle does not stop or wait for the thread; it only closes the
// handle. A worker talks to the user-interface thread with PostMessageW / SendMessageW to a
// window: a sent message runs on the window's thread before SendMessageW returns.
//
// CriticalLock is a lock for std::lock_guard that holds no kernel object: the threads library's
// std::mutex gives a mutex an event of its own the first time it is contended, at any moment of
// a long run, which a count of the process's handles then sees as one more.
#pragma once

#include <windows.h>

namespace classlib {

using WorkerFunction = unsigned (*)(void* param);

class CriticalLock {
public:
    CriticalLock() { InitializeCriticalSection(&section_); }
    ~CriticalLock() { DeleteCriticalSection(&section_); }
    CriticalLock(CriticalLock const&) = delete;
    CriticalLock& operator=(CriticalLock const&) = delete;
    void lock() { EnterCriticalSection(&section_); }
    void unlock() { LeaveCriticalSection(&section_); }

private:
    CRITICAL_SECTION section_;
};

class WorkerThread {
public:
    WorkerThread() = default;
    WorkerThread(HANDLE handle, unsigned id) : handle_(handle), id_(id) {}
    ~WorkerThread() { Reset(); }
    WorkerThread(WorkerThread&& other) noexcept : handle_(other.handle_), id_(other.id_)
    {
        other.handle_ = nullptr;
        other.id_ = 0;
    }
    WorkerThread& operator=(WorkerThread&& other) noexcept
    {
        if (this != &other) {
            Reset();
            handle_ = other.handle_;
            id_ = other.id_;
            other.handle_ = nullptr;
            other.id_ = 0;
        }
        return *this;
    }
    WorkerThread(WorkerThread const&) = delete;
    WorkerThread& operator=(WorkerThread const&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }
    HANDLE Handle() const { return handle_; }
    unsigned Id() const { return id_; }
    // Waits for the thread to end; true when it ended within `milliseconds`.
    bool Wait(DWORD milliseconds = INFINITE) const
    {
        return handle_ && WaitForSingleObject(handle_, milliseconds) == WAIT_OBJECT_0;
    }
    // The thread's exit code; false while it runs.
    bool ExitCode(DWORD& code) const
    {
        return handle_ && GetExitCodeThread(handle_, &code) && code != STILL_ACTIVE;
    }
    void Reset()
    {
        if (handle_) CloseHandle(handle_);
        handle_ = nullptr;
        id_ = 0;
    }

private:
    HANDLE handle_ = nullptr;
    unsigned id_ = 0;
};

// An empty WorkerThread when the thread could not be started.
WorkerThread StartWorkerThread(WorkerFunction function, void* param);

// Waits for `handle` while running the calling thread's messages through the pump (so that the
// worker's sent messages are answered); true when it was signalled within `milliseconds`. A quit
// in the queue ends the wait at once (it stays queued for the program's loop).
bool WaitPumping(HANDLE handle, DWORD milliseconds);

// The same, but a quit does not end the wait: one already queued, or posted meanwhile, is taken
// out of the queue while the wait lasts and posted again (once, with the first one's code) before
// it returns. For a program that must see its workers end before it goes.
bool WaitPumpingPastQuit(HANDLE handle, DWORD milliseconds);

}  // namespace classlib
