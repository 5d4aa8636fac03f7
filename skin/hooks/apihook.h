// Redirection of the ten USER32 scroll-bar and system-colour functions to the toolkit, so that
// every caller in the process (our code, other modules, the system's own controls) reaches the
// skinned scroll bars and the skin's colours.
//
// The operating-system class picks the mechanism: import tables on the 9x line (classes 3 and 4),
// inline redirection on NT 4, 2000 and XP (5 to 8), none elsewhere. Removal undoes it: afterwards
// every function's first bytes, every module's slots and GetProcAddress's answers are what they
// were before, and a replacement that is still called (its address was handed out) reaches the
// real function.
#ifndef SORVO_SKIN_HOOKS_APIHOOK_H
#define SORVO_SKIN_HOOKS_APIHOOK_H

#include "hooks/realuser32.h"

#include <windows.h>

// 1 when a mechanism was installed, 0 for a class without one.
int SkinApiHook();
// 1 after removing, 0 when nothing was installed.
int SkinApiUnhook();
// The mechanisms by class, for SkinApiHook and its tests.
int SkinApiHookForClass(int osClass);
int SkinApiUnhookForClass(int osClass);
// Whether a function is redirected now.
bool SkinApiHooked(SkinHookedFunction which);

class SkinDataManager;
// Publishes the skin the toolkit makes current (null when it clears it): its system colours for
// the colour replacements and its ScrollBar record for the skinned bars. The skin must stay alive
// until the next call.
void SkinHooksUseSkin(SkinDataManager const* skin);

// The replacements: the exact signatures of the functions they stand for.
BOOL WINAPI HookedEnableScrollBar(HWND window, UINT bar, UINT arrows);
BOOL WINAPI HookedGetScrollInfo(HWND window, int bar, LPSCROLLINFO info);
int WINAPI HookedGetScrollPos(HWND window, int bar);
BOOL WINAPI HookedGetScrollRange(HWND window, int bar, LPINT min, LPINT max);
int WINAPI HookedSetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw);
int WINAPI HookedSetScrollPos(HWND window, int bar, int pos, BOOL redraw);
BOOL WINAPI HookedSetScrollRange(HWND window, int bar, int min, int max, BOOL redraw);
BOOL WINAPI HookedShowScrollBar(HWND window, int bar, BOOL show);
DWORD WINAPI HookedGetSysColor(int index);
HBRUSH WINAPI HookedGetSysColorBrush(int index);

void const* SkinReplacementOf(SkinHookedFunction which);
// Calls that reached the replacements so far (tests watch it stop after removal).
long SkinReplacementCalls();

// The start-up check that the system has wide-character interfaces. A global object of the
// toolkit runs it with the system's functions while the program's globals are built, before the
// program's own start-up code; tests run it through the seam with recorders.
constexpr char kSkinNeedsUnicodeText[] = "This application requires an OS that supports Unicode.";
struct SkinWideCheckSeam {
    UINT (*probe)();        // GetWindowsDirectoryW without a buffer: 0 where the interfaces are missing
    HWND (*activeWindow)();
    void (*tell)(HWND owner, char const* text, char const* title);  // a message box
    void (*end)(UINT exitCode);                                     // ends the process
};
SkinWideCheckSeam SkinSystemWideCheck();
// Probes; on 0 tells the user (owner: the active window; title: the program's module path, at
// most 128 characters) and ends the process with exit code 0. True when the system passed.
bool SkinRunWideCheck(SkinWideCheckSeam const& seam);
// How often the start-up check has run in this process (once in any program with the toolkit).
int SkinWideChecksAtStartup();

#endif
