// Reading the word at a point from another program's edit box or static text.
//
// Every message to the target goes through SendMessageTimeoutW with SMTO_ABORTIFHUNG and
// SMTO_BLOCK and a 500 ms limit, and one read has 1 s for all of them: a hung, dying or slow
// program makes the read fail, it never makes the caller wait longer.
#pragma once

#include <windows.h>

#include <string>

namespace wordcapture {

inline constexpr UINT kTargetTimeoutMs = 500;
inline constexpr UINT kCaptureDeadlineMs = 1000;

// The deepest visible control under `screen` (WindowFromPoint, then down the children: a static
// text answers HTTRANSPARENT to hit tests of its own thread, which then end at its parent).
HWND ControlAtPoint(POINT screen);

// True for the window classes ReadWordAt understands: "Edit" and "Static".
bool IsReadableControl(HWND window);

// The word at `screen` in `window` (an edit box or static text; any other class gives no word).
// S_OK with `word` empty when there is no word there (past a line's end, a password box, a gap
// between words); a failing HRESULT when the window is gone or does not answer in time. The read's
// deadline runs from `start` (a GetTickCount value: a capture that spent time on another way in
// first has only the rest of its deadline).
HRESULT ReadWordAt(HWND window, POINT screen, std::wstring& word, DWORD start);
inline HRESULT ReadWordAt(HWND window, POINT screen, std::wstring& word)
{
    return ReadWordAt(window, screen, word, GetTickCount());
}

}  // namespace wordcapture
