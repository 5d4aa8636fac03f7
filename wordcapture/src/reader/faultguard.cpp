#include "faultguard.h"

#include <cstddef>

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
// The landing: the calling frame's registers as they stand when this call returns, so that a
// context set to them resumes just after the call, in the frame that made it. At 32 bits the
// system's RtlCaptureContext cannot serve: it records the frame its caller returns to (through the
// frame pointer), so a fault resumed there would leave the region's own frame half-run.
static_assert(CONTEXT_FULL == 0x10007 && offsetof(CONTEXT, SegGs) == 0x8c && offsetof(CONTEXT, SegFs) == 0x90 &&
                  offsetof(CONTEXT, SegEs) == 0x94 && offsetof(CONTEXT, SegDs) == 0x98 &&
                  offsetof(CONTEXT, Edi) == 0x9c && offsetof(CONTEXT, Esi) == 0xa0 && offsetof(CONTEXT, Ebx) == 0xa4 &&
                  offsetof(CONTEXT, Edx) == 0xa8 && offsetof(CONTEXT, Ecx) == 0xac && offsetof(CONTEXT, Eax) == 0xb0 &&
                  offsetof(CONTEXT, Ebp) == 0xb4 && offsetof(CONTEXT, Eip) == 0xb8 && offsetof(CONTEXT, SegCs) == 0xbc &&
                  offsetof(CONTEXT, EFlags) == 0xc0 && offsetof(CONTEXT, Esp) == 0xc4 && offsetof(CONTEXT, SegSs) == 0xc8,
              "the offsets CaptureLanding writes");
__attribute__((naked, returns_twice, noinline)) void CaptureLanding(CONTEXT* /*context*/)
{
    __asm__("movl 4(%esp), %eax\n\t"
            "movl $0x10007, (%eax)\n\t"  // control, integer and segment registers
            "movl %edi, 0x9c(%eax)\n\t"
            "movl %esi, 0xa0(%eax)\n\t"
            "movl %ebx, 0xa4(%eax)\n\t"
            "movl %edx, 0xa8(%eax)\n\t"
            "movl %ecx, 0xac(%eax)\n\t"
            "movl $0, 0xb0(%eax)\n\t"
            "movl %ebp, 0xb4(%eax)\n\t"
            "movl (%esp), %edx\n\t"  // the return address
            "movl %edx, 0xb8(%eax)\n\t"
            "leal 4(%esp), %edx\n\t"  // the stack once returned (the caller pops the argument)
            "movl %edx, 0xc4(%eax)\n\t"
            "pushfl\n\t"
            "popl 0xc0(%eax)\n\t"
            "xorl %edx, %edx\n\t"
            "movw %gs, %dx\n\t"
            "movl %edx, 0x8c(%eax)\n\t"
            "movw %fs, %dx\n\t"
            "movl %edx, 0x90(%eax)\n\t"
            "movw %es, %dx\n\t"
            "movl %edx, 0x94(%eax)\n\t"
            "movw %ds, %dx\n\t"
            "movl %edx, 0x98(%eax)\n\t"
            "movw %cs, %dx\n\t"
            "movl %edx, 0xbc(%eax)\n\t"
            "movw %ss, %dx\n\t"
            "movl %edx, 0xc8(%eax)\n\t"
            "ret\n");
}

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
#if defined(_WIN64)
    RtlCaptureContext(&landing.context);  // at 64 bits it records its caller as the call returns
#else
    CaptureLanding(&landing.context);
#endif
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
