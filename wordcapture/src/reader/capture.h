// One capture as the server makes it: the route to the window's text, and the reading along it.
#pragma once

#include <windows.h>

#include <string>

namespace wordcapture {

// The word at `screen` in `window` along the way its facts allow (route.h), all of it within one
// capture's deadline (kCaptureDeadlineMs). S_OK with the word (empty: no word there);
// ERROR_INVALID_WINDOW_HANDLE or ERROR_TIMEOUT as HRESULTs when the window is gone or its program
// does not answer in time.
HRESULT CaptureWord(HWND window, POINT screen, std::wstring& word);

// The captures from a program of the other size that found no helper of that size beside the
// server (the program is then read from outside only).
LONG CapturesWithoutHelper();

// Starts the other-size helper ahead of the first capture that needs it (its start takes longer
// than a capture may), where there is one and the system runs it; and ends it again (the server
// unloading while its process goes on).
void PrepareCaptureHelper();
void ReleaseCaptureHelper();

}  // namespace wordcapture
