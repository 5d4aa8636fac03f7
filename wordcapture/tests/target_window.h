// The window the capture tests read words from: edit boxes, static texts in the stock GUI font
// and a button. The target program shows one in a process of its own; the tests show the same
// one in their own process too, so that every case runs across processes and within one.
#pragma once

#include "capture_case.h"

#include <windows.h>

#include <functional>
#include <vector>

namespace wordcapture_test {

// Control ids.
enum : int {
    kSingleEdit = 101,
    kMultiEdit,
    kPasswordEdit,
    kLeftStatic,
    kCenterStatic,
    kRightStatic,
    kWrappedStatic,
    kButton,
    kPrefixStatic,
    kNoPrefixStatic,
};

// Messages the target window answers (sent by the tests, also across processes).
UINT const kQueryPasswordReads = WM_APP + 10;  // text requests its password edit received
UINT const kQueryRightClicks = WM_APP + 11;    // right-button presses its edits received
UINT const kBlock = WM_APP + 12;               // posted: the thread sleeps wParam milliseconds
UINT const kQueryLeftClicks = WM_APP + 13;     // left-button presses its edits received
UINT const kSlowEdits = WM_APP + 14;           // its edits answer each EM_ message wParam ms late
UINT const kQueryLineRequests = WM_APP + 15;   // EM_GETLINE requests its edits received

wchar_t const kTargetClass[] = L"WordCaptureTargetWindow";

// The texts; the multi-line edit's third line holds the punctuation cases.
wchar_t const kPlainText[] = L"alpha beta gamma";
wchar_t const kMultiText[] =
    L"one two\r\nthree four\r\n(house). don't well-known 3.14 \U00010437\U0001042F\U00010428 end";
wchar_t const kPasswordText[] = L"secret word";
wchar_t const kWrappedText[] = L"alpha beta gamma delta";
wchar_t const kButtonText[] = L"beta button";
wchar_t const kPrefixText[] = L"Save &As draft";   // drawn "Save As draft"
wchar_t const kNoPrefixText[] = L"R&D lab";         // SS_NOPREFIX: drawn as it stands

// Creates and shows the window with its top-left corner at (x, y), 560 x 300 pixels.
HWND CreateTargetWindow(int x, int y);

// A target window once it is whole, or null. The window exists before its controls do (another
// process may find it in between) and is shown only after the last of them is made.
HWND FindShownTargetWindow();

// A shown window of class `name` (a name or an atom, MAKEINTATOM) that the program `process`
// owns, or null: finds the windows of a program a test started, among those of others.
HWND ShownWindowOf(DWORD process, wchar_t const* name);
// Asks find for a window every 20 ms until it gives one, for at most 20 s (a guard against a
// program that never shows it); that window, or null. It only sleeps: messages of the calling
// thread wait meanwhile.
HWND WaitForWindow(std::function<HWND()> const& find);

// The window of every other kind of control the capture reads: a rich edit with two lines and a
// bold word, a plain list box, owner-drawn lists with and without strings, a combo box's list, a
// report list view with its header, a tree, a tab control, push, check and radio buttons, a group
// box, a status bar with three parts, a tooltip shown where it was put, a wrapped edit whose text
// holds soft line-break marks, a menu bar, and a pop-up menu it opens on request. The target program shows it beside the target window.
wchar_t const kKindsClass[] = L"WordCaptureKindsWindow";

UINT const kOpenPopupMenu = WM_APP + 30;   // posted: opens the pop-up menu (its modal loop runs
                                           // inside this message until the menu closes)
UINT const kClosePopupMenu = WM_APP + 31;  // closes the open pop-up menu (WM_CANCELMODE does too)
UINT const kQueryKindCase = WM_APP + 32;   // wParam: a case's index; lParam 0: its screen point
                                           // as y << 15 | x, -1 when there is none; 1: its window

// Creates and shows the window of kinds with its top-left corner at (x, y), 650 x 330 pixels.
HWND CreateKindsWindow(int x, int y);

// The window of kinds once it is whole, or null.
HWND FindShownKindsWindow();

// The open pop-up menu's window (class "#32768"), or null.
HWND FindOpenPopupMenu();

// The cases of the window of kinds, with points computed by its own thread from its live controls
// (item rectangles and the controls' fonts), so that another process can ask for them too.
std::vector<CaptureCase> KindCases(HWND kindsWindow);

// The cases of its pop-up menu, while that is open.
std::vector<CaptureCase> PopupMenuCases(HWND kindsWindow);

// In-process tests: the window of kinds calls `opened(context)` on its thread, inside the pop-up
// menu's modal loop, once the next menu it opens is shown; null forgets it.
void OnPopupMenuOpened(void (*opened)(void*), void* context);

// Presses and releases a mouse button where the pointer is, with a modifier key held when one is
// named, as injected input 30 ms apart (what the capture trigger takes for a person's click).
// Blocks for the whole gesture: call it from a second thread while the trigger's thread pumps.
void InjectClick(bool left, WORD modifier);

}  // namespace wordcapture_test
