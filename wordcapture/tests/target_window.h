// The window the capture tests read words from: edit boxes, static texts in the stock GUI font
// and a button. The target program shows one in a process of its own; the tests show the same
// one in their own process too, so that every case runs across processes and within one.
#pragma once

#include <windows.h>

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

// Presses and releases a mouse button where the pointer is, with a modifier key held when one is
// named, as injected input 30 ms apart (what the capture trigger takes for a person's click).
// Blocks for the whole gesture: call it from a second thread while the trigger's thread pumps.
void InjectClick(bool left, WORD modifier);

}  // namespace wordcapture_test
