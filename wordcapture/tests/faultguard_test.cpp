// The guard that keeps a fault of the reader's own code inside the read: its landing, its nested
// regions and what it releases after a fault. A program of its own that keeps to the test's one
// thread until a check fails (no SCOPED_TRACE: GoogleTest's per-thread state starts a watcher
// thread): so it runs where 32-bit programs run only emulated, whose emulator resumes a faulted
// thread soundly only in a process of one thread.
#include "faultguard.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace wordcapture;

// Work for the guard: what it does is named by `what`.
int* volatile g_guardNowhere = nullptr;
int volatile g_guardZero = 0;

struct GuardWork {
    char what;  // 'f' fault here, 'd' divide by zero here, 't' throw, 'b' a fault the system handles, 'n' nothing
    int steps = 0;
    BOOL badPointer = FALSE;
};

void DoGuardWork(void* context)
{
    auto* const work = static_cast<GuardWork*>(context);
    work->steps = 1;
    switch (work->what) {
    case 'f':
        *g_guardNowhere = 1;
        break;
    case 'd':
        work->steps = 10 / g_guardZero;
        break;
    case 't':
        throw std::runtime_error("thrown");
    case 'b':
        // The fault lies in the system's code, which handles it itself: the guard stays out of it.
        work->badPointer = IsBadReadPtr(reinterpret_cast<void const*>(g_guardNowhere), 4);
        break;
    default:
        break;
    }
    work->steps = 2;
}

TEST(FaultGuard, EndsTheWorkAtItsOwnFaultAndLeavesOthersToTheirHandlers)
{
    struct Case {
        char what;
        bool finished;
        int steps;
        BOOL badPointer;
    };
    Case const cases[] = {
        {'n', true, 2, FALSE}, {'f', false, 1, FALSE}, {'d', false, 1, FALSE},
        {'t', false, 1, FALSE}, {'b', true, 2, TRUE},  {'f', false, 1, FALSE},  // a second fault, after the others
        {'n', true, 2, FALSE},
    };
    for (Case const& c : cases) {
        GuardWork work{c.what};
        EXPECT_EQ(RunGuarded(&DoGuardWork, &work), c.finished) << c.what;
        EXPECT_EQ(work.steps, c.steps) << c.what;
        EXPECT_EQ(work.badPointer, c.badPointer) << c.what;
    }
}

// Work for the nested guard: a region inside the run whose work faults, after which the run goes
// on; and a device context held while guarded that a fault keeps its frame from releasing.
struct NestedWork {
    bool innerFinished = true;
    bool outerGoesOn = false;
    HDC held = nullptr;
};

void FaultHere(void*)
{
    *g_guardNowhere = 1;
}

void HoldAndFault(void* context)
{
    auto* const work = static_cast<NestedWork*>(context);
    work->held = CreateCompatibleDC(nullptr);
    HoldWhileGuarded(work->held);
    *g_guardNowhere = 1;
    LetGoWhileGuarded(work->held);
    DeleteDC(work->held);
}

TEST(FaultGuard, AFaultInAnInnerRegionEndsOnlyThatRegion)
{
    NestedWork work;
    EXPECT_TRUE(RunGuarded(
        [](void* context) {
            auto* const w = static_cast<NestedWork*>(context);
            w->innerFinished = RunGuardedRegion(&FaultHere, nullptr);
            w->outerGoesOn = true;
        },
        &work));
    EXPECT_FALSE(work.innerFinished);
    EXPECT_TRUE(work.outerGoesOn);
    EXPECT_EQ(AfterGuardedRun(), 1);
    EXPECT_EQ(AfterGuardedRun(), 0);
    // Outside a guarded run a region just runs its work.
    NestedWork plain;
    EXPECT_TRUE(RunGuardedRegion([](void* context) { static_cast<NestedWork*>(context)->outerGoesOn = true; }, &plain));
    EXPECT_TRUE(plain.outerGoesOn);
}

TEST(FaultGuard, WhatASkippedFrameHeldIsReleasedAfterTheRun)
{
    NestedWork work;
    EXPECT_FALSE(RunGuarded(&HoldAndFault, &work));
    ASSERT_NE(work.held, nullptr);
    EXPECT_EQ(GetObjectType(work.held), static_cast<DWORD>(OBJ_MEMDC));  // left by the skipped frame
    EXPECT_EQ(AfterGuardedRun(), 1);
    EXPECT_EQ(GetObjectType(work.held), 0u);
}

}  // namespace
