// The side of a capture that brings the reader into the target: hooks the window's thread with
// the reader of this process's size, sends it the read message, and unhooks at once. The server
// does it for a target of its own size, the other-size helper for one of the other size.
#pragma once

#include <windows.h>

namespace wordcapture {

// The reader and the helper of each size, beside the server. The reader's name carries its
// version, which the build derives from the reader's content (readername.h); it is empty for a
// size this build made no reader of.
wchar_t const* ReaderFileName(int bits);
wchar_t const* HelperFileName(int bits);
inline constexpr int kOwnBits = sizeof(void*) * 8;

enum class Delivery : LONG {
    kDelivered = 0,   // the message was answered: the hand-off holds the reader's answer, if it ran
    kNotEntered = 1,  // the reader could not be loaded here or the hook was refused
    kTimedOut = 2,    // the target did not answer before the deadline (busy, hung or dying)
    kWindowGone = 3,
};

// Hooks `window`'s thread with `readerPath` and sends the read message naming the hand-off of
// (serverProcess, cookie). The message may take until `deadline` (a GetTickCount value).
Delivery SendThroughHook(wchar_t const* readerPath, HWND window, DWORD serverProcess, DWORD cookie, DWORD deadline);

}  // namespace wordcapture
