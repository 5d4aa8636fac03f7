// The per-window state of the skinned scroll bars and the process's shared press and hot state,
// shared by the window procedure (ncscrollbar.cpp) and the painter (scrollpaint.cpp).
#ifndef SORVO_SKIN_SCROLLBARS_SCROLLSTATE_H
#define SORVO_SKIN_SCROLLBARS_SCROLLSTATE_H

#include "scrollbars/scrollmath.h"

#include <windows.h>

struct SkinScrollBarRecord {
    std::uint32_t flags = 0;      // kScroll* bits
    bool visibleNow = false;      // takes room in the current layout
    SkinScrollValues values;
    int arrowLength = -1;         // along the bar; -n: n times the system metric
    int thickness = -1;           // across it
    int kind = 0;                 // 0 horizontal, 1 vertical
    int style = 0;                // non-zero: the system look flat
    int minThumb = 6;
};

struct SkinScrollState {
    WNDPROC previous = nullptr;
    SkinScrollBarRecord bars[2];
    bool thumbTracking = false;
    bool leftScrollBar = false;   // WS_EX_LEFTSCROLLBAR
    SkinRect insets;              // what the window's own frame takes on each side
    int insideShow = 0;           // style changes of our own are not passed on while set
};

// One press, drag or hover at a time in the process.
struct SkinScrollTracking {
    HWND window = nullptr;        // the window being pressed
    UINT message = 0;             // WM_HSCROLL or WM_VSCROLL; 0 for a press that sends nothing
    int bar = -1;
    int firstPart = kScrollPartNone;
    int pressedPart = kScrollPartNone;  // -1 while the cursor is off the first part
    UINT_PTR timer = 0;
    SkinRect thumbAtStart;
    int mouseOffset = 0;          // inside the thumb, along the bar
    int posBefore = 0;
    int trackPos = 0;
    HWND hotWindow = nullptr;
    int hotBar = -1;
    int hotPart = kScrollPartNone;
    UINT_PTR hotTimer = 0;
};
extern SkinScrollTracking gSkinScrollTracking;

// Sizes in pixels of a bar.
int SkinScrollArrowLength(SkinScrollBarRecord const& bar);
int SkinScrollThickness(SkinScrollBarRecord const& bar);
bool SkinScrollOnLeft(HWND window, SkinScrollState const& state);
// Both bars and the corner in screen coordinates.
SkinScrollBarRects SkinScrollRects(HWND window, SkinScrollState const& state);

// Paints the visible bars (which: 0, 1, or -1 for both and the corner) on the window's DC.
void SkinScrollPaint(HWND window, SkinScrollState const& state, int which);

#endif
