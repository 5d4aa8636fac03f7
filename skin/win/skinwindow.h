// Window and rectangle helpers of the toolkit (Windows only): right-to-left tests and mirroring,
// window kinds, monitor areas, rectangles between client and screen coordinates, plain fills and
// the window icon. The arithmetic behind them is portable (skingeometry.h).
#ifndef SORVO_SKIN_WIN_SKINWINDOW_H
#define SORVO_SKIN_WIN_SKINWINDOW_H

#include "skintypes.h"

#include <windows.h>

// WS_EX_LAYOUTRTL in the window's extended style.
bool SkinIsRightToLeft(HWND window);
// For a right-to-left window, x (or the rectangle) mirrored against the window's rectangle;
// unchanged for other windows.
int SkinMirrorX(HWND window, int x);
void SkinMirrorRect(HWND window, RECT& rect);
// A window that exists and belongs to this process.
bool SkinIsWindowOfThisProcess(HWND window);
// A tool window (WS_EX_TOOLWINDOW) with a sizing frame (WS_THICKFRAME).
bool SkinIsSizingToolWindow(HWND window);

// The work area (work set) or the whole rectangle of the monitor nearest to a window, a point or
// a rectangle.
RECT SkinMonitorAreaOfWindow(HWND window, bool work);
RECT SkinMonitorAreaOfPoint(POINT point, bool work);
RECT SkinMonitorAreaOfRect(RECT const& rect, bool work);
// Moves rect, without resizing it, inside bounds (a larger one is aligned with their left and top).
void SkinKeepRectInside(RECT const& bounds, RECT& rect);
// Both corners through ScreenToClient / ClientToScreen.
void SkinRectToClient(HWND window, RECT& rect);
void SkinRectToScreen(HWND window, RECT& rect);
RECT& SkinSetRect(RECT& rect, int left, int top, int right, int bottom);
// The same rectangle for the portable geometry, and back.
inline SkinRect SkinRectOf(RECT const& r) { return SkinRect{r.left, r.top, r.right, r.bottom}; }
inline RECT SkinToRect(SkinRect const& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// rect filled with a solid colour; a triangle filled (and outlined) in a colour.
void SkinFillSolidRect(HDC dc, RECT const& rect, COLORREF colour);
void SkinFillTriangle(HDC dc, POINT const& a, POINT const& b, POINT const& c, COLORREF colour);

// The window's small icon drawn 16 x 16 at `at`: the one it answers to WM_GETICON (small, then
// big), else its class's small icon, else the first small icon of its module's file. False when
// the window has none.
bool SkinDrawWindowIcon(HWND window, HDC dc, POINT at);

#endif
