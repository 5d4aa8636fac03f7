// Keeps a fault in this module's own code from ending the program the module is loaded into,
// without ever unwinding frames that are not this module's: a guarded region's landing point lies
// in the frame that opened it, and a fault is taken only by the innermost region open on the
// thread, and only when nothing but this module's own code (and system calls that have returned)
// ran between that region and the fault.
#pragma once

#include <windows.h>

namespace wordcapture {

// One read, guarded: calls work(context) on the calling thread with the fault handler in place.
// True when the work returned; false when it raised a C++ exception or faulted (access violation,
// bad instruction, division by zero and the like) in this module's code outside any inner region:
// then the thread resumes here, skipping what the work had left to do, destructors included (so
// whatever the skipped frames held must be released by the caller: see AfterGuardedRun). A fault
// in other code (the system's, the program's own window procedures) is left to that code's own
// handlers, as if the guard were not there. One guarded run at a time per process: callers
// serialise.
bool RunGuarded(void (*work)(void*), void* context);

// A region inside a guarded run: calls work(context), and a fault in this module's code inside
// it resumes here (false). Outside a guarded run (another thread, or no run at all) it simply
// calls the work; nested deeper than the guard keeps track of, it leaves the work undone (false).
bool RunGuardedRegion(void (*work)(void*), void* context);

// While one lives on the guarded thread, the code it calls out to is the program's (its window
// procedures, its painting), which may call back into this module: a fault there reaches no
// landing point of the frames outside, since resuming there would abandon the program's frames
// in between. Only regions opened after it take faults.
class GuardBarrier {
public:
    GuardBarrier();
    ~GuardBarrier();
    GuardBarrier(GuardBarrier const&) = delete;
    GuardBarrier& operator=(GuardBarrier const&) = delete;

private:
    bool pushed_;
};

// A device context the guarded thread holds while it measures: deleted by AfterGuardedRun should
// a fault skip the frame that would have deleted it. Both do nothing on other threads.
void HoldWhileGuarded(HDC dc);
void LetGoWhileGuarded(HDC dc);

// What a fault may have left held by frames it skipped, released. Called once after each guarded
// run, on its thread: the number of faults that run took (0 when called again).
int AfterGuardedRun();

}  // namespace wordcapture
