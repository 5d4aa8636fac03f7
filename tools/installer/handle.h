// A kernel handle owned by the installer stub: closed when it goes, or earlier by Close, whose
// result a writer checks (closing a written file can fail).
#pragma once

#include <windows.h>

namespace installer {

class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle()
    {
        if (handle_) CloseHandle(handle_);
    }
    Handle(Handle const&) = delete;
    Handle& operator=(Handle const&) = delete;
    HANDLE get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    bool Close()
    {
        HANDLE const handle = handle_;
        handle_ = nullptr;
        return !handle || CloseHandle(handle);
    }

private:
    HANDLE handle_;
};

}  // namespace installer
