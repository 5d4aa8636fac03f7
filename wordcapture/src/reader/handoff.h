// How a capture's request reaches the reader inside the target and how its answer comes back: a
// named section of the server's making, one per capture, named after the server's process id and
// a cookie of the capture. The message that makes the reader's hook run carries the two numbers
// (wParam the process id, lParam the cookie); the reader finds the section by them, checks that
// it describes the window the message went to, reads the word and writes it back.
//
// The layout is the same at both pointer sizes (a 32-bit server reads a 64-bit reader's answer).
// The answer comes from another program: the server reads it once, bounds it, and trusts nothing
// else in it.
#pragma once

#include <windows.h>

#include <string>

namespace wordcapture {

// The message the reader's hook answers (registered under this name).
inline constexpr wchar_t kReadMessageName[] = L"SorvoWordCaptureRead";
inline constexpr DWORD kHandOffMagic = 0x52435753;  // "SWCR"
// Longer than any word the reading gives (2,048 characters either side of the point).
inline constexpr DWORD kHandOffCapacity = 8192;

struct HandOff {
    // Written by the server before the message is sent.
    DWORD magic;
    DWORD cookie;
    LONG window;  // HandleToLong of the window: handles agree in their low 32 bits at both sizes
    LONG x;
    LONG y;
    // Written by the reader: result and text first, then answered = 1.
    LONG answered;
    LONG result;  // an HRESULT
    DWORD length;  // characters of text
    WCHAR text[kHandOffCapacity];
};
static_assert(sizeof(HandOff) == 32 + 2 * kHandOffCapacity, "one layout at both pointer sizes");

// "Local\SorvoWordCapture.<process>.<cookie>".
std::wstring HandOffName(DWORD serverProcess, DWORD cookie);

// The reader's answer, read once from memory the target can still write to.
enum class Answer {
    kWord,        // `word` holds the word there (maybe empty: no word at the point)
    kWindowGone,  // the reader found the window gone
    kNone,        // no usable answer: the reader never ran, failed, or wrote something malformed
};
Answer ReadAnswer(HandOff const volatile& handOff, DWORD cookie, std::wstring& word);

}  // namespace wordcapture
