// Reading the word at a point on the window's own thread: inside another program (the reader's
// hook runs there) or in this program over a window of the calling thread.
#pragma once

#include <windows.h>

#include <string>

namespace wordcapture {

// The word at `screen` in `window`, which must belong to the calling thread. S_OK with `word`
// empty when there is no word there; a failing HRESULT when the window is gone.
HRESULT ReadWordInProcess(HWND window, POINT screen, std::wstring& word);

}  // namespace wordcapture
