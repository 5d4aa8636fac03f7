#include "faultguard.h"

#include <windows.h>

namespace wordcapture {
namespace {

// Where a guarded thread resumes after a fault: the context RunGuarded captured before the work.
CONTEXT g_resume;
DWORD volatile g_guardedThread = 0;
LONG volatile g_faulted = 0;
ULONG_PTR g_codeBegin = 0;
ULONG_PTR g_codeEnd = 0;

bool IsFault(DWORD code)
{
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
        return true;
    default:
        return false;  // a stack overflow among them: its thread has no stack left to resume on
    }
}

LONG CALLBACK OnFault(EXCEPTION_POINTERS* info)
{
    if (GetCurrentThreadId() != g_guardedThread || !info || !info->ExceptionRecord || !info->ContextRecord) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    auto const address = reinterpret_cast<ULONG_PTR>(info->ExceptionRecord->ExceptionAddress);
    if (!IsFault(info->ExceptionRecord->ExceptionCode) || address < g_codeBegin || address >= g_codeEnd) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    g_faulted = 1;
    *info->ContextRecord = g_resume;
    return EXCEPTION_CONTINUE_EXECUTION;
}

// The address range of the module that holds this code.
void FindOwnCode(HMODULE module)
{
    if (g_codeEnd) return;
    auto const base = reinterpret_cast<BYTE const*>(module);
    auto const dos = reinterpret_cast<IMAGE_DOS_HEADER const*>(base);
    auto const nt = reinterpret_cast<IMAGE_NT_HEADERS const*>(base + dos->e_lfanew);
    g_codeBegin = reinterpret_cast<ULONG_PTR>(base);
    g_codeEnd = g_codeBegin + nt->OptionalHeader.SizeOfImage;
}

// The fault handler, registered for one guarded run. Should a handler further out unwind the
// thread past the run (a fault in other code that that code's caller catches), the destructor
// still removes it where unwinding runs destructors; where it does not, the module's reference
// keeps the handler's code loaded, and the handler, tied to a finished run's thread, stays idle.
class Registration {
public:
    Registration()
    {
        if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&OnFault),
                                &module_)) {
            return;
        }
        FindOwnCode(module_);
        handler_ = AddVectoredExceptionHandler(1, OnFault);
    }
    ~Registration()
    {
        g_guardedThread = 0;
        if (handler_) RemoveVectoredExceptionHandler(handler_);
        if (module_) FreeLibrary(module_);
    }
    Registration(Registration const&) = delete;
    Registration& operator=(Registration const&) = delete;
    bool Active() const { return handler_ != nullptr; }

private:
    HMODULE module_ = nullptr;
    PVOID handler_ = nullptr;
};

}  // namespace

bool RunGuarded(void (*work)(void*), void* context)
{
    Registration const registration;
    if (!registration.Active()) return false;
    bool volatile finished = false;
    g_faulted = 0;
    g_guardedThread = GetCurrentThreadId();
    // A fault resumes here a second time, with g_faulted set.
    RtlCaptureContext(&g_resume);
    if (!g_faulted) {
        try {
            work(context);
            finished = true;
        } catch (...) {
        }
    }
    return finished;
}

}  // namespace wordcapture
