// CVisualStylesLoader: the visual-styles functions the themed image button needs, looked up by
// name in the system's visual-styles library instead of being linked, so that the program also
// runs where that library, or one of its functions, is missing.
//
// The library is loaded once per process, from the system folder only (a bare name would search
// the current folder first on older systems, where a planted library would run inside the
// program), and freed when the process ends. Each wrapper looks its function up at every call;
// without the library or the function it answers the fixed fallback below, which callers treat
// as "no themes": null theme, E_FAIL, false.
//
// Tests put another module in the library's place (a recording stand-in, or null) with
// ReplaceModule. Everything runs on the user-interface thread.
#pragma once

#include <windows.h>
#include <uxtheme.h>

class CVisualStylesLoader {
public:
    static HTHEME OpenThemeData(HWND window, wchar_t const* classList);                  // null
    static HRESULT CloseThemeData(HTHEME theme);                                         // E_FAIL
    static HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, RECT const* rect,
                                       RECT const* clip);                                // E_FAIL
    static HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC dc, int part, int state, RECT const* bounds,
                                                 RECT* content);                         // E_FAIL
    static bool IsThemeActive();                                                         // false
    static bool IsAppThemed();                                                           // false
    static HRESULT DrawThemeParentBackground(HWND window, HDC dc, RECT const* rect);     // E_FAIL

    // The module the wrappers look their functions up in (null when the library is absent).
    static HMODULE Module();
    // Puts `module` (may be null) in the library's place and returns the module it replaced. The
    // caller keeps owning what it puts in; the library loaded at start stays loaded until exit.
    static HMODULE ReplaceModule(HMODULE module);
};
