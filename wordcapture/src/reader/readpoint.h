// The capture's point on its way from the server to the reader. On a scaled display each program
// sees the screen in the coordinates of its DPI awareness: a server that declares none works in
// scaled ones, a DPI-aware target in physical pixels. The hand-off carries physical pixels; the
// server converts its point into them, the reader converts them into its window's coordinates.
// Where the system has no such conversion (or does not scale, as under Wine), the point passes
// unchanged.
#pragma once

#include <windows.h>

namespace wordcapture {

// A system conversion of a point in a window's coordinates (LogicalToPhysicalPointForPerMonitorDPI
// and its reverse, looked up by name).
using PointConversion = BOOL(WINAPI*)(HWND, LPPOINT);

// `point` converted by `convert` through `window`; unchanged without a conversion, without a
// window, or when it fails.
POINT ConvertPoint(PointConversion convert, HWND window, POINT point);

// The server's point (in the coordinates of its own process's awareness) in physical pixels,
// converted through a top-level window of the calling thread, which shares its awareness.
POINT PhysicalPoint(POINT own);

// The reader's: physical pixels in the coordinates `window`'s own thread works in.
POINT TargetPoint(HWND window, POINT physical);

}  // namespace wordcapture
