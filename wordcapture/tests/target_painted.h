// A window whose parts paint their own text through the plain text calls, for the capture tests
// that read what a window draws: advances given per character, right and centred alignment, a
// moved viewport origin, a wrapped paragraph of formatted text, text drawn off screen and copied
// in, and text drawn at the current position. The target program shows it below its target
// window; the in-process tests show their own.
#pragma once

#include "capture_case.h"

#include <windows.h>

#include <vector>

namespace wordcapture_test {


wchar_t const kPaintedClass[] = L"WordCapturePaintedWindow";

// The parts' control ids.
enum : int {
    kAdvancesPart = 201,  // ExtTextOutW with lpDx, left and top aligned
    kRightPart,           // right aligned on the baseline, clipped to the part
    kCentredPart,         // centred, under a moved viewport origin
    kParagraphPart,       // DrawTextW wrapping a paragraph
    kBufferedPart,        // drawn into a memory bitmap and copied in with BitBlt at an offset
    kCurrentPositionPart, // two TextOutW calls at the current position: "foot" then "ball game"
};

// Creates and shows the window, owned by `owner` (it goes with it), 560 x 150 pixels with its
// top-left corner at (x, y).
HWND CreatePaintedWindow(HWND owner, int x, int y);

// The painted window `owner` owns (in this or another process) once it is shown, or null.
HWND FindPaintedWindow(HWND owner);

// Its capture table, with screen points computed from what each part draws where.
std::vector<CaptureCase> PaintedCases(HWND painted);

}  // namespace wordcapture_test
