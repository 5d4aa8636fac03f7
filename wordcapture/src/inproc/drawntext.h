// Reading the word a window draws at a point, inside the window's own thread.
#pragma once

#include "runrecorder.h"

#include <windows.h>

#include <string>
#include <vector>

namespace wordcapture {

// Repaints a small area of `window` around `screen` on the calling thread (which must be the
// window's own), records the text drawn, and gives the word whose character cell holds the
// point. S_OK with the word, or empty when no text was drawn there; a failure HRESULT when the
// window is gone or the redirection could not be installed.
HRESULT ReadDrawnText(HWND window, POINT screen, std::wstring& word);

// The recording ReadDrawnText reads: every run of text the repaint drew (the screen's and those
// drawn off screen), in the order drawn. Failures as ReadDrawnText's, and RPC_E_WRONG_THREAD on
// another thread than the window's, ERROR_BUSY while another recording runs in the process.
HRESULT RecordDrawnText(HWND window, POINT screen, std::vector<TextRun>& runs);

// What a recording cut short by a fault of the reader left behind, undone: every text call it
// redirected is the program's own again, no recorder or recording thread is named, and the next
// recording may begin. Nothing to do after a recording that ended normally.
void EndRecordingAfterFault();

}  // namespace wordcapture
