/* A DLL that imports the ten redirected functions from user32 and calls them through its own
   import slots, so the tests can watch a module other than the program being patched. */
#include <windows.h>

/* Exported through skinprobe.def, under the plain names the tests look up at both pointer sizes. */
BOOL WINAPI ProbeEnableScrollBar(HWND w, UINT bar, UINT arrows) { return EnableScrollBar(w, bar, arrows); }
BOOL WINAPI ProbeGetScrollInfo(HWND w, int bar, LPSCROLLINFO info) { return GetScrollInfo(w, bar, info); }
int WINAPI ProbeGetScrollPos(HWND w, int bar) { return GetScrollPos(w, bar); }
BOOL WINAPI ProbeGetScrollRange(HWND w, int bar, LPINT min, LPINT max) { return GetScrollRange(w, bar, min, max); }
int WINAPI ProbeSetScrollInfo(HWND w, int bar, LPCSCROLLINFO info, BOOL redraw) { return SetScrollInfo(w, bar, info, redraw); }
int WINAPI ProbeSetScrollPos(HWND w, int bar, int pos, BOOL redraw) { return SetScrollPos(w, bar, pos, redraw); }
BOOL WINAPI ProbeSetScrollRange(HWND w, int bar, int min, int max, BOOL redraw) { return SetScrollRange(w, bar, min, max, redraw); }
BOOL WINAPI ProbeShowScrollBar(HWND w, int bar, BOOL show) { return ShowScrollBar(w, bar, show); }
DWORD WINAPI ProbeGetSysColor(int index) { return GetSysColor(index); }
HBRUSH WINAPI ProbeGetSysColorBrush(int index) { return GetSysColorBrush(index); }
