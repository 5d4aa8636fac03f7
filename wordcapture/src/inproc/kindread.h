// Reading the word at a point by what a window is (its class and the messages it answers), on
// the window's own thread: inside the target program through the capture's hook, or in a test
// over its own windows.
#pragma once

#include <windows.h>

#include <string>

namespace wordcapture {

// Reads the word at `screen` by what `window` is, on its own thread.
// S_OK: the kind answered; `word` is the word there, or empty when the point is on no word
//       (a gap, past a line's end, a password box).
// S_FALSE: not a kind it knows, or the kind could not tell (an owner-drawn list without
//       strings, a custom control): the caller then reads the drawn text.
// A failing HRESULT only when the window is gone.
HRESULT ReadByKind(HWND window, POINT screen, std::wstring& word);

}  // namespace wordcapture
