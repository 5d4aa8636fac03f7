// SkinNcScrollBar: skinned non-client scroll bars.
//
// Attaching replaces the standard bars that WS_HSCROLL and WS_VSCROLL give a window by bars the
// toolkit lays out, hit-tests, tracks and paints itself (from the current skin's ScrollBar record,
// or in the system look when there is none). The window's state lives in the window property
// "SkinSBSubclassPtr"; the functions below answer the scroll-bar calls for such a window from that
// state and pass every other window (and every bar other than SB_HORZ and SB_VERT) to the real
// system functions. The redirected USER32 functions (hooks/) call them; the toolkit's own entry
// points and the skinned controls call them directly.
//
// Threads: the state is changed only by the thread that owns the window. Any thread may read it
// through these functions; attach, detach and readers share one reader-writer lock, held only
// while values are copied, never across SendMessage or SetWindowPos.
#ifndef SORVO_SKIN_SCROLLBARS_NCSCROLLBAR_H
#define SORVO_SKIN_SCROLLBARS_NCSCROLLBAR_H

#include <windows.h>

#include <cstdint>

class SkinDataManager;

// The window property that holds the state.
constexpr wchar_t kSkinScrollBarProperty[] = L"SkinSBSubclassPtr";

// The toolkit's timers on a window with skinned bars: one UINT_PTR constant each for SetTimer,
// KillTimer and WM_TIMER (0xFFFFFFF2 is not -14 at 64 bits).
constexpr UINT_PTR kSkinScrollTimerDelay = 0xFFFD;      // 300 ms: first repeat after a press
constexpr UINT_PTR kSkinScrollTimerRepeat = 0xFFFE;     // 55 ms: repeat while held
constexpr UINT_PTR kSkinScrollTimerHot = 0xFFFFFFF2u;   // 20 ms: has the mouse left the hot bar?

// 1, or 0 when the window already has skinned bars.
int SkinNcScrollBarAttach(HWND window);
// 0, or E_FAIL (0x80004005) when the window has none. Puts the previous window procedure back.
HRESULT SkinNcScrollBarDetach(HWND window);
bool SkinNcHasScrollBars(HWND window);

BOOL SkinNcEnableScrollBar(HWND window, UINT bar, UINT arrows);
BOOL SkinNcGetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
int SkinNcGetScrollPos(HWND window, int bar);
BOOL SkinNcGetScrollRange(HWND window, int bar, LPINT min, LPINT max);
int SkinNcSetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
// The skinned controls' form: values only (no visibility rule), and with redraw only the bar is
// painted.
int SkinNcSetScrollInfoBarOnly(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
int SkinNcSetScrollPos(HWND window, int bar, int pos, BOOL redraw);
BOOL SkinNcSetScrollRange(HWND window, int bar, int min, int max, BOOL redraw);
BOOL SkinNcShowScrollBar(HWND window, int bar, BOOL show);
// Arrow length and thickness: for the horizontal bar width is the arrow length and height the
// thickness, for the vertical bar the other way round; -n means n times the system metric.
// 0 for a zero size, a size outside -8 to 256, or another bar than SB_HORZ, SB_VERT, SB_BOTH.
BOOL SkinNcSetScrollBarSize(HWND window, int bar, int width, int height);
// A non-zero style draws the system look flat.
BOOL SkinNcSetScrollBarStyle(HWND window, int bar, int style);
// -1: 6 on NT-line systems of version 5 or later, else 8.
BOOL SkinNcSetMinThumbSize(HWND window, int bar, int size);

// The skin whose ScrollBar record paints the bars (null: the system look). The toolkit calls it
// whenever it makes a skin current or clears it; the skin must stay alive until the next call.
void SkinScrollBarsUseSkin(SkinDataManager const* skin);

// The toolkit's custom-draw notification for one part of a bar.
constexpr UINT kSkinScrollCustomDrawCode = 0xFFFFF001u;
struct SkinScrollCustomDraw {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT code = kSkinScrollCustomDrawCode;
    DWORD stage = 0;         // CDDS_ITEMPREPAINT for a part
    HDC dc = nullptr;
    RECT rect{};             // the part (for the thumb, the thumb) in dc's coordinates
    int item = 0;            // the part code
    UINT state = 0;          // CDIS_SELECTED, CDIS_HOT, CDIS_DISABLED
    int bar = 0;             // 0 horizontal, 1 vertical, 3 the corner box
    bool rightToLeft = false;
};
// Draws a part from the skin's ScrollBar record: CDRF_SKIPDEFAULT when it painted, 0 when the
// system look must be drawn (no skin, no record, or no image for that part).
LRESULT SkinScrollBarCustomDraw(SkinScrollCustomDraw const& draw);

// The toolkit's shared press, drag and hot state is cleared (tests call it between cases).
void SkinNcScrollBarResetTracking();

#endif
