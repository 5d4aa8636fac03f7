#include "support/testpointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Where the real pointer was put last, and where the mouse moves this thread has taken from its
// queue since then were (Wine merges moves still queued into the last of them).
POINT gPointer{-10000, -10000};
std::vector<POINT> gMoves;
int gFilters = 0;  // live filters on this thread (hooks chain, so only the first one acts)
int gStrays = 0;
PointerPump gPump;

bool SamePoint(POINT a, POINT b)
{
    return a.x == b.x && a.y == b.y;
}

// Where Wine reports the pointer put at a point: there, or in a mirrored window one pixel beside it.
bool ReportedAt(POINT reported, POINT put)
{
    return reported.y == put.y && reported.x >= put.x - 1 && reported.x <= put.x + 1;
}

// A move to a point over a window of this thread is delivered here.
bool OverOwnWindow(POINT screen)
{
    HWND const window = WindowFromPoint(screen);
    return window && GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

void Pump(int ms, std::function<bool()> const& done)
{
    if (gPump) {
        gPump(ms, done);
    } else {
        PumpMessagesFor(ms, done);
    }
}

// A mouse move from anywhere but where the test put the pointer: the desktop's stale echo. A
// test's own posted moves carry its point in lParam.
bool StaleMove(MSG const& msg)
{
    if (msg.message != WM_MOUSEMOVE && msg.message != WM_NCMOUSEMOVE) return false;
    POINT carried{static_cast<short>(LOWORD(msg.lParam)), static_cast<short>(HIWORD(msg.lParam))};
    if (msg.message == WM_MOUSEMOVE) ClientToScreen(msg.hwnd, &carried);
    return !ReportedAt(msg.pt, gPointer) && !ReportedAt(carried, gPointer);
}

// The desktop's echo has moved the real pointer away from where the test put it.
bool PointerAway()
{
    POINT at{};
    return gPointer.x != -10000 && GetCursorPos(&at) && !ReportedAt(at, gPointer);
}

// Sees every message this thread takes from its queue, in a test's pump and in modal loops alike:
// a stale move becomes WM_NULL and the pointer goes back where the test put it (from there the
// desktop's next echo is the point itself); the others are noted for MovePointerTo. Any other
// message taken while the echo holds the pointer elsewhere first puts the pointer back: a leave
// or a tracking timer handled in between would read the echo's point as the pointer's.
LRESULT CALLBACK FilterMoves(int code, WPARAM removal, LPARAM lParam)
{
    auto* const msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && removal == PM_REMOVE) {
        if (StaleMove(*msg)) {
            msg->message = WM_NULL;
            SetCursorPos(gPointer.x, gPointer.y);
            ++gStrays;
        } else {
            if (msg->message == WM_MOUSEMOVE || msg->message == WM_NCMOUSEMOVE) gMoves.push_back(msg->pt);
            if (PointerAway()) {
                SetCursorPos(gPointer.x, gPointer.y);
                ++gStrays;
            }
        }
    }
    return CallNextHookEx(nullptr, code, removal, lParam);
}

}  // namespace

void PumpMessagesFor(int ms, std::function<bool()> const& done, std::function<void()> const& eachRound)
{
    DWORD const start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (eachRound) eachRound();
        if (done && done()) return;
        Sleep(5);
    } while (GetTickCount() - start < static_cast<DWORD>(ms));
}

StaleMoveFilter::StaleMoveFilter()
{
    if (gFilters == 0) mHook = SetWindowsHookExW(WH_GETMESSAGE, &FilterMoves, nullptr, GetCurrentThreadId());
    if (gFilters > 0 || mHook) ++gFilters;
}

StaleMoveFilter::~StaleMoveFilter()
{
    if (mHook) UnhookWindowsHookEx(mHook);
    if (gFilters > 0) --gFilters;
}

void SetPointerPump(PointerPump pump)
{
    gPump = std::move(pump);
}

int PointerStrays()
{
    return gStrays;
}

POINT PointerTarget()
{
    return gPointer;
}

void PlacePointer(POINT screen)
{
    gMoves.clear();
    gPointer = screen;
    SetCursorPos(screen.x, screen.y);
}

// Wine moves the real pointer under a pointer grab on the virtual desktop's window. The grab tells
// the process that owns the desktop that the pointer entered the desktop where it was before the
// move; whenever that process next runs, it moves the pointer back there and delivers that move to
// whichever window lies under the old point or holds the capture. So a move is done once
//  - this thread has had Wine's own report of the pointer at the point (the display has carried the
//    move out and sent the desktop's process its news of the grab), when the point lies over one of
//    its windows (elsewhere nothing of the move comes here);
//  - a message sent to the desktop has been answered (that thread reads its display input before it
//    handles a message it wakes up for, so its stale move is queued by then);
//  - the queue has been pumped under a filter, which drops that stale move.
void MovePointerTo(POINT screen)
{
    POINT at{};
    if (SamePoint(gPointer, screen) && GetCursorPos(&at) && SamePoint(at, screen)) return;  // nothing moves
    // The caller's filter, or one for the time of the move.
    std::unique_ptr<StaleMoveFilter> const filter = gFilters > 0 ? nullptr : std::make_unique<StaleMoveFilter>();
    if (filter && !filter->Installed()) ADD_FAILURE() << "no filter for the pointer's stale moves";
    PlacePointer(screen);
    if (OverOwnWindow(screen)) {
        auto const arrived = [screen] {
            return std::any_of(gMoves.begin(), gMoves.end(), [screen](POINT p) { return ReportedAt(p, screen); });
        };
        Pump(5000, arrived);
        if (!arrived()) ADD_FAILURE() << "Wine never reported the pointer at " << screen.x << "," << screen.y;
    }
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(GetDesktopWindow(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);
    Pump(0, nullptr);
}

void MovePointerToAndHold(POINT screen)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        MovePointerTo(screen);
        Pump(150, nullptr);
        POINT at{};
        if (GetCursorPos(&at) && SamePoint(at, screen)) return;
    }
    ADD_FAILURE() << "the pointer does not stay at " << screen.x << "," << screen.y;
}

void SendKey(WORD vk, bool up)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &in, sizeof in);
}

void TapKey(WORD vk)
{
    SendKey(vk, false);
    SendKey(vk, true);
}

void TypeText(std::wstring const& text)
{
    for (wchar_t const ch : text) {
        INPUT in[2]{};
        for (INPUT& i : in) {
            i.type = INPUT_KEYBOARD;
            i.ki.wScan = ch;
            i.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        in[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        SendInput(2, in, sizeof in[0]);
    }
}

void SendChord(WORD modifier, WORD vk, std::function<bool()> const& cameAlone)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        SendKey(modifier, false);
        TapKey(vk);
        // Only this test presses the modifier: still down once the tap is in, it was down all along.
        // A stale answer could only say "up", which costs a look at what the program did.
        bool const whole = (GetAsyncKeyState(modifier) & 0x8000) != 0;
        SendKey(modifier, true);
        if (whole || !cameAlone()) return;
    }
    ADD_FAILURE() << "the desktop let go of key " << modifier << " in every chord with key " << vk;
}
