// Pictures of windows for Windows tests: a window's pixels read through its window or client DC
// (or the screen's), and golden PNGs compared within a tolerance for antialiased text.
//
// Pixels outside the window's region are not compared: the capture paints them kSkinOutside, so a
// golden records the region too and the comparison checks it exactly (a pixel outside in one
// picture must be outside in the other). Goldens change only with SORVO_UPDATE_GOLDENS=1 (look at
// them before committing); a failing comparison writes <name>.actual.png and <name>.diff.png beside
// the golden.
//
// Run programs that capture frames, dialogs, menus or caption areas inside Wine's virtual
// desktop (sorvo_add_test DESKTOP): on a bare X server such non-client pixels read back black.
#ifndef SORVO_SKIN_TESTS_SUPPORT_SKINCAPTURE_H
#define SORVO_SKIN_TESTS_SUPPORT_SKINCAPTURE_H

#include "htmlgolden.h"
#include "htmlpng.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

// The colour of pixels outside the window's region in captures and goldens.
constexpr std::uint32_t kSkinOutside = 0x12FE34;

// The whole window (non-client area included) as 0x00RRGGBB pixels, read through its window DC
// after its pending paints ran; pixels outside its region (GetWindowRgn) become kSkinOutside.
HtmlPicture SkinCaptureWindow(HWND window);

// The same picture as it stands, without running the window's messages first: for tests whose
// state (a pressed thumb, a hot arrow) a dispatched message could change.
HtmlPicture SkinReadWindow(HWND window);

// The client area of `window` as it stands, read through its client DC. The caller decides what
// runs before (an UpdateWindow, a pump), since that is part of what its test shows.
HtmlPicture SkinReadClient(HWND window);

// The screen's pixels inside `rect` (screen coordinates): what the X server shows, tooltips and
// top-most windows included.
HtmlPicture SkinReadScreen(RECT const& rect);

// The colour the skin draws a one-pixel image reference in (CLR_INVALID when it cannot be read):
// what a test expects where that reference is drawn.
struct SkinImageRef;
class SkinDataManager;
COLORREF SkinImagePixel(SkinDataManager const* skin, SkinImageRef const& ref);

// Compares a picture with the golden <dir>/<name>.png through HtmlMatchesGolden: same size, the
// same pixels outside the region, and at most `allowed` per mille of the pixels inside it
// differing by more than `tolerance` in a channel. `dir` is a path of the build machine (Wine sees
// it under drive Z:).
::testing::AssertionResult SkinMatchesGolden(HtmlPicture const& actual, std::string const& dir, std::string const& name,
                                             int tolerance = 40, int allowed = 10);

#endif
