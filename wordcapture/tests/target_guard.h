// The target program of the reader's guard tests (target_guard.cpp): two windows of painted
// words, each on a UI thread of its own, and the messages and named events the tests use to watch
// the program. Command line: "x y"; the first window stands at (x, y), the second below it.
#pragma once

#include <windows.h>

#include <string>

namespace wordcapture_test {

wchar_t const kGuardTargetClass[] = L"WordCaptureGuardTarget";

// Each window draws, with TextOutW in the system's GUI font, these words at these client points,
// and shows a push button of each of these labels.
struct GuardWord {
    wchar_t const* text;
    int x;
    int y;
};
GuardWord const kGuardPainted[] = {{L"Trapdoor", 10, 10}, {L"Harbour", 10, 50}};
GuardWord const kGuardButtons[] = {{L"Trapdoor", 200, 10}, {L"Lantern", 200, 50}};
int const kGuardButtonWidth = 150;
int const kGuardButtonHeight = 30;

// Sent to the first window.
UINT const kGuardSecondWindow = WM_APP + 0x70;     // the second window's handle
UINT const kGuardTextCallsChanged = WM_APP + 0x71; // text calls whose first bytes or pages' protections differ from the start's
UINT const kGuardGdiObjects = WM_APP + 0x72;       // the program's GDI objects
UINT const kGuardInkAt = WM_APP + 0x73;            // repaints, then counts the pixels of text ink of word wParam
// Sent to either window: its next paint in a read (while the program's text calls are redirected)
// waits until the tests set the release event.
UINT const kGuardHoldNextPaint = WM_APP + 0x74;

// The events of a held paint (manual reset): set when the paint begins to wait, set by the tests
// to let it go.
inline std::wstring GuardEventName(wchar_t const* what, DWORD process)
{
    return std::wstring(L"WordCaptureGuard") + what + L"." + std::to_wstring(process);
}
wchar_t const kGuardHeld[] = L"Held";
wchar_t const kGuardRelease[] = L"Release";

}  // namespace wordcapture_test
