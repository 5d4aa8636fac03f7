// What the target program does besides showing its window, chosen by a third word on its command
// line ("x y mode"), and the messages and named events the tests use to watch it.
//   keep-reader: loads the word-capture reader itself and keeps it, as a program may keep it after
//                a capture, so that the tests can ask the reader's counts in it;
//   hang:        once armed, its single-line edit hangs in the next EM_CHARFROMPOS or WM_PAINT
//                until the tests release it;
//   crash:       once armed, its single-line edit ends the program on the spot, as an unhandled
//                fault does, in the next EM_CHARFROMPOS or WM_PAINT.
#pragma once

#include "readername.h"

#include <windows.h>

#include <string>

namespace wordcapture_test {

wchar_t const kKeepReaderMode[] = L"keep-reader";
wchar_t const kHangMode[] = L"hang";
wchar_t const kCrashMode[] = L"crash";

// Sent to the target window.
UINT const kQueryReaderHookCalls = WM_APP + 0x60;  // the reader's hook calls in the program (-1: not loaded)
UINT const kQueryReaderReads = WM_APP + 0x61;      // the reads it answered (-1: not loaded)
UINT const kArmFault = WM_APP + 0x62;              // the next paint or hit test of the edit hangs or faults
UINT const kQueryEditTextReads = WM_APP + 0x63;    // WM_GETTEXT requests its two edits received
UINT const kQueryTextCallsChanged = WM_APP + 0x64; // the text calls whose first bytes or pages' protections differ from the start's

// The hanging target's manual-reset events: set when the hang begins, set by the tests to end it,
// set when it ended.
inline std::wstring TargetEventName(wchar_t const* what, DWORD process)
{
    return std::wstring(L"WordCaptureTarget") + what + L"." + std::to_wstring(process);
}
wchar_t const kHangEntered[] = L"HangEntered";
wchar_t const kHangRelease[] = L"HangRelease";
wchar_t const kHangLeft[] = L"HangLeft";
// Set by the target window's thread as it begins the sleep a posted kBlock asks for (auto-reset).
wchar_t const kBlockBegun[] = L"BlockBegun";

// The reader of this program's size (its name comes from the build).
inline wchar_t const* ReaderName()
{
    return sizeof(void*) == 8 ? WORDCAPTURE_READER64_NAME : WORDCAPTURE_READER32_NAME;
}

}  // namespace wordcapture_test
