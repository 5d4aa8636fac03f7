// The real pointer in Windows tests. Under Wine's virtual desktop a move of the pointer is followed,
// whenever the desktop's process next runs, by a stale move back to where the pointer was; a test
// that moves the pointer and then reads hover state would see that echo after its own move.
// MovePointerTo moves the pointer and returns once the echo, if any, has been dropped; a
// StaleMoveFilter keeps dropping such echoes for as long as it lives (for tests that also post
// their own moves or run modal loops of their own).
#ifndef SORVO_SKIN_TESTS_SUPPORT_TESTPOINTER_H
#define SORVO_SKIN_TESTS_SUPPORT_TESTPOINTER_H

#include <windows.h>

#include <functional>
#include <string>

// Moves the real pointer to a screen point and returns once the moves Wine makes of it have come
// in and the desktop's stale move back, if it comes, has been dropped. Every wait is bounded (5 s);
// the test fails only if Wine never reports the pointer at the point.
void MovePointerTo(POINT screen);
// MovePointerTo, then waits until the pointer has stayed at the point for a moment, moving it again
// when it has not (at most ten times): on a loaded machine the desktop's stale move can come after
// MovePointerTo's own wait, and a window that reads where the pointer is would read that.
void MovePointerToAndHold(POINT screen);
// How many times so far a filter has found the pointer off where the test put it (a stale move
// dropped, or the pointer put back). Nearly every move adds its own echo, so a count that grew
// only says the desktop moved the pointer meanwhile, not that this changed the result: a test
// uses it to make an attempt again that the desktop may have spoiled, never to excuse a failure.
int PointerStrays();
// Notes a point as where the pointer is meant to be and puts the real pointer there without
// waiting (for tests that post their own moves to that point right after).
void PlacePointer(POINT screen);
// Where the pointer was put last.
POINT PointerTarget();

// Runs this thread's messages (a WM_QUIT is passed over) for at least `ms` milliseconds or until
// done() holds; `eachRound`, when given, runs each time the queue has been emptied.
void PumpMessagesFor(int ms, std::function<bool()> const& done, std::function<void()> const& eachRound = nullptr);

// How MovePointerTo pumps this thread's messages while it waits: for at least `ms` milliseconds or
// until done() holds. Tests with bookkeeping of their own in their pump set theirs; an empty one
// restores the plain pump.
using PointerPump = std::function<void(int ms, std::function<bool()> const& done)>;
void SetPointerPump(PointerPump pump);

// Real keyboard input (SendInput): it goes where Windows sends keys, the focus of the foreground
// window, as a user's keys would. SendKey presses (up false) or releases a virtual key, TapKey
// does both, and TypeText types each character as a Unicode key press and release.
void SendKey(WORD vk, bool up);
void TapKey(WORD vk);
void TypeText(std::wstring const& text);

// Presses `modifier`, taps `vk` and lets the modifier go, as a user types Alt+V. The X server never
// sees keys sent this way, and Wine brings its key state in line with the X server's whenever one of
// its windows gains the pointer or the focus (a popup shown or hidden under the pointer, for one),
// whenever the owner of that window gets round to it: a modifier only SendInput holds is let go
// then. If that happened while the modifier was held, the tap may have gone out alone, as a plain
// key; the chord is sent again while `cameAlone` (which waits for the program's answer) finds the
// tap came as a plain key and has undone what it did, at most ten times. `cameAlone` must find no
// such thing when the program took the chord, so a program that ignores the chord still fails.
void SendChord(WORD modifier, WORD vk, std::function<bool()> const& cameAlone);

// While one lives, every mouse move this thread takes from its queue that does not come from where
// the test put the pointer becomes WM_NULL, and the pointer goes back there.
class StaleMoveFilter {
public:
    StaleMoveFilter();
    ~StaleMoveFilter();
    StaleMoveFilter(StaleMoveFilter const&) = delete;
    StaleMoveFilter& operator=(StaleMoveFilter const&) = delete;
    bool Installed() const { return mHook != nullptr; }

private:
    HHOOK mHook = nullptr;
};

#endif
