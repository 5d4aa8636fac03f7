// The real entry points of the ten redirected USER32 functions.
//
// Every replacement and every skinned scroll-bar function reaches the system through this table,
// never through its own import of the function: while redirection is installed that import leads
// back to the replacement. The table starts with the functions' exported addresses (looked up
// before anything is redirected); the inline mechanism puts each trampoline in its entry once that
// redirection is installed and leaves it there, so a call that arrives after removal still runs
// the real code. Nothing in the table is ever cleared or freed.
#ifndef SORVO_SKIN_HOOKS_REALUSER32_H
#define SORVO_SKIN_HOOKS_REALUSER32_H

#include <windows.h>

#include <atomic>

enum SkinHookedFunction : int {
    kHookEnableScrollBar,
    kHookGetScrollInfo,
    kHookGetScrollPos,
    kHookGetScrollRange,
    kHookSetScrollInfo,
    kHookSetScrollPos,
    kHookSetScrollRange,
    kHookShowScrollBar,
    kHookGetSysColor,
    kHookGetSysColorBrush,
    kHookFunctionCount,
};

// The function names, in the order redirection installs them.
extern char const* const kSkinHookedNames[kHookFunctionCount];

// The user32 exports, looked up once (with the system's GetProcAddress, before any of our load
// hooks could answer).
void const* SkinUser32Export(SkinHookedFunction which);

// The entry to call for the real behaviour.
void const* SkinRealEntry(SkinHookedFunction which);
void SkinSetRealEntry(SkinHookedFunction which, void const* entry);

template <typename Fn>
Fn SkinReal(SkinHookedFunction which)
{
    return reinterpret_cast<Fn>(const_cast<void*>(SkinRealEntry(which)));
}

namespace skinreal {
// Each answers 0 (or null) rather than call through an entry the system does not have.
template <typename R, typename... Args>
R Call(SkinHookedFunction which, Args... args)
{
    auto const fn = SkinReal<R(WINAPI*)(Args...)>(which);
    return fn ? fn(args...) : R{};
}
inline BOOL EnableScrollBar(HWND w, UINT bar, UINT arrows) { return Call<BOOL, HWND, UINT, UINT>(kHookEnableScrollBar, w, bar, arrows); }
inline BOOL GetScrollInfo(HWND w, int bar, LPSCROLLINFO info)
{
    return Call<BOOL, HWND, int, LPSCROLLINFO>(kHookGetScrollInfo, w, bar, info);
}
inline int GetScrollPos(HWND w, int bar) { return Call<int, HWND, int>(kHookGetScrollPos, w, bar); }
inline BOOL GetScrollRange(HWND w, int bar, LPINT min, LPINT max)
{
    return Call<BOOL, HWND, int, LPINT, LPINT>(kHookGetScrollRange, w, bar, min, max);
}
inline int SetScrollInfo(HWND w, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    return Call<int, HWND, int, LPCSCROLLINFO, BOOL>(kHookSetScrollInfo, w, bar, info, redraw);
}
inline int SetScrollPos(HWND w, int bar, int pos, BOOL redraw) { return Call<int, HWND, int, int, BOOL>(kHookSetScrollPos, w, bar, pos, redraw); }
inline BOOL SetScrollRange(HWND w, int bar, int min, int max, BOOL redraw)
{
    return Call<BOOL, HWND, int, int, int, BOOL>(kHookSetScrollRange, w, bar, min, max, redraw);
}
inline BOOL ShowScrollBar(HWND w, int bar, BOOL show) { return Call<BOOL, HWND, int, BOOL>(kHookShowScrollBar, w, bar, show); }
inline DWORD GetSysColor(int index) { return Call<DWORD, int>(kHookGetSysColor, index); }
inline HBRUSH GetSysColorBrush(int index) { return Call<HBRUSH, int>(kHookGetSysColorBrush, index); }
}  // namespace skinreal

#endif
