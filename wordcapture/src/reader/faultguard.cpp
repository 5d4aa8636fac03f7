#include "faultguard.h"

namespace wordcapture {
namespace {

// A point a fault may resume at: the context captured by the region that opened it.
struct Landing {
    CONTEXT context;
    bool barrier;
    LONG volatile faulted;
};

constexpr int kMaxDepth = 16;
Landing g_landings[kMaxDepth];
int volatile g_depth = 0;
DWORD volatile g_guardedThread = 0;
LONG volatile g_faults = 0;
ULONG_PTR g_codeBegin = 0;
ULONG_PTR g_codeEnd = 0;
constexpr int kMaxHeld = 8;
HDC g_held[kMaxHeld] = {};

bool Guarded() { return g_guardedThread == GetCurrentThreadId(); }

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

#if !defined(_WIN64)
// At 32 bits each frame that handles exceptions links a record into the thread's chain (fs:[0]).
// Resuming at the landing is sound only when no frame between it and the fault linked one: it
// would stay linked, pointing into stack the thread goes on to reuse. Records below the fault's
// stack pointer are the dispatcher's own, which it takes down itself.
bool NoRecordsBetween(CONTEXT const& fault, CONTEXT const& landing)
{
    auto const* record = static_cast<EXCEPTION_REGISTRATION_RECORD const*>(
        reinterpret_cast<NT_TIB const*>(NtCurrentTeb())->ExceptionList);
    for (; record && reinterpret_cast<ULONG_PTR>(record) != ~ULONG_PTR(0) &&
           reinterpret_cast<ULONG_PTR>(record) < landing.Esp;
         record = record->Next) {
        if (reinterpret_cast<ULONG_PTR>(record) >= fault.Esp) return false;
    }
    return true;
}
#endif

LONG CALLBACK OnFault(EXCEPTION_POINTERS* info)
{
    if (!Guarded() || !info || !info->ExceptionRecord || !info->ContextRecord) return EXCEPTION_CONTINUE_SEARCH;
    auto const address = reinterpret_cast<ULONG_PTR>(info->ExceptionRecord->ExceptionAddress);
    if (!IsFault(info->ExceptionRecord->ExceptionCode) || address < g_codeBegin || address >= g_codeEnd) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    int const depth = g_depth;
    if (depth <= 0 || depth > kMaxDepth) return EXCEPTION_CONTINUE_SEARCH;
    Landing& landing = g_landings[depth - 1];
    // Our code reached through the program's: there is no landing of ours to take it.
    if (landing.barrier) return EXCEPTION_CONTINUE_SEARCH;
#if !defined(_WIN64)
    if (!NoRecordsBetween(*info->ContextRecord, landing.context)) return EXCEPTION_CONTINUE_SEARCH;
#endif
    landing.faulted = 1;
    InterlockedIncrement(&g_faults);
    *info->ContextRecord = landing.context;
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
        g_depth = 0;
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

bool RunGuardedRegion(void (*work)(void*), void* context)
{
    if (!Guarded()) {
        try {
            work(context);
            return true;
        } catch (...) {
            return false;
        }
    }
    int const depth = g_depth;
    // Unguarded here, a fault would be taken by a landing further out, past frames that may not
    // be ours: the work is left undone instead.
    if (depth >= kMaxDepth) return false;
    Landing& landing = g_landings[depth];
    landing.barrier = false;
    landing.faulted = 0;
    bool volatile finished = false;
    // A fault resumes here a second time, with `faulted` set; the region's frame is still whole,
    // only the work's own frames, all of them this module's, are left behind.
    RtlCaptureContext(&landing.context);
    if (!landing.faulted) {
        g_depth = depth + 1;
        try {
            work(context);
            finished = true;
        } catch (...) {
        }
    }
    g_depth = depth;
    return finished;
}

bool RunGuarded(void (*work)(void*), void* context)
{
    Registration const registration;
    if (!registration.Active()) return false;
    g_depth = 0;
    g_faults = 0;
    g_guardedThread = GetCurrentThreadId();
    return RunGuardedRegion(work, context);
}

GuardBarrier::GuardBarrier() : pushed_(Guarded() && g_depth < kMaxDepth)
{
    if (!pushed_) return;
    g_landings[g_depth].barrier = true;
    g_depth = g_depth + 1;
}

GuardBarrier::~GuardBarrier()
{
    if (pushed_) g_depth = g_depth - 1;
}

void HoldWhileGuarded(HDC dc)
{
    if (!dc || !Guarded()) return;
    for (HDC& slot : g_held) {
        if (slot) continue;
        slot = dc;
        return;
    }
}

void LetGoWhileGuarded(HDC dc)
{
    if (!dc || !Guarded()) return;
    for (HDC& slot : g_held) {
        if (slot == dc) slot = nullptr;
    }
}

int AfterGuardedRun()
{
    for (HDC& slot : g_held) {
        if (slot) DeleteDC(slot);
        slot = nullptr;
    }
    return static_cast<int>(InterlockedExchange(&g_faults, 0));
}

}  // namespace wordcapture
