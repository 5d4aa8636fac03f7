#include "hooks/apihook.h"

#include "hooks/importhooks.h"
#include "redirect/inlineredirect.h"
#include "hooks/skincolors.h"
#include "scrollbars/ncscrollbar.h"
#include "win/skindraw.h"

#include <atomic>

namespace {

std::atomic<long> gCalls{0};
// The colour replacements serve the skin only while redirection is installed; a call that comes
// after removal (through an address handed out before) gets the system's answer.
std::atomic<bool> gServeColors{false};
std::atomic<bool> gHooked[kHookFunctionCount];
SkinInlineRedirect gInline[kHookFunctionCount];
int gInstalledClass = 0;

void Count() { gCalls.fetch_add(1, std::memory_order_relaxed); }

bool ImportClass(int osClass) { return osClass == 3 || osClass == 4; }
bool InlineClass(int osClass) { return osClass >= 5 && osClass <= 8; }

void const* const kReplacements[kHookFunctionCount] = {
    reinterpret_cast<void const*>(&HookedEnableScrollBar), reinterpret_cast<void const*>(&HookedGetScrollInfo),
    reinterpret_cast<void const*>(&HookedGetScrollPos),    reinterpret_cast<void const*>(&HookedGetScrollRange),
    reinterpret_cast<void const*>(&HookedSetScrollInfo),   reinterpret_cast<void const*>(&HookedSetScrollPos),
    reinterpret_cast<void const*>(&HookedSetScrollRange),  reinterpret_cast<void const*>(&HookedShowScrollBar),
    reinterpret_cast<void const*>(&HookedGetSysColor),     reinterpret_cast<void const*>(&HookedGetSysColorBrush),
};

void InstallInlineRange(int from, int to)
{
    SkinInlineRedirect* redirects[kHookFunctionCount] = {};
    void const* functions[kHookFunctionCount] = {};
    void const* replacements[kHookFunctionCount] = {};
    int n = 0;
    for (int i = from; i < to; ++i, ++n) {
        redirects[n] = &gInline[i];
        functions[n] = SkinUser32Export(static_cast<SkinHookedFunction>(i));
        replacements[n] = kReplacements[i];
    }
    SkinInstallInlineBatch(redirects, functions, replacements, n);
    for (int i = from; i < to; ++i) {
        if (!gInline[i].installed) continue;
        SkinSetRealEntry(static_cast<SkinHookedFunction>(i), gInline[i].Trampoline());
        gHooked[i].store(true, std::memory_order_release);
    }
}

void RemoveInlineRange(int from, int to)
{
    SkinInlineRedirect* redirects[kHookFunctionCount] = {};
    int n = 0;
    for (int i = from; i < to; ++i)
        if (gInline[i].installed) redirects[n++] = &gInline[i];
    SkinRemoveInlineBatch(redirects, n);
    for (int i = from; i < to; ++i)
        if (!gInline[i].installed) gHooked[i].store(false, std::memory_order_release);
}

}  // namespace

BOOL WINAPI HookedEnableScrollBar(HWND window, UINT bar, UINT arrows)
{
    Count();
    return SkinNcEnableScrollBar(window, bar, arrows);
}

BOOL WINAPI HookedGetScrollInfo(HWND window, int bar, LPSCROLLINFO info)
{
    Count();
    return SkinNcGetScrollInfo(window, bar, info);
}

int WINAPI HookedGetScrollPos(HWND window, int bar)
{
    Count();
    return SkinNcGetScrollPos(window, bar);
}

BOOL WINAPI HookedGetScrollRange(HWND window, int bar, LPINT min, LPINT max)
{
    Count();
    return SkinNcGetScrollRange(window, bar, min, max);
}

int WINAPI HookedSetScrollInfo(HWND window, int bar, LPCSCROLLINFO info, BOOL redraw)
{
    Count();
    return SkinNcSetScrollInfo(window, bar, info, redraw);
}

int WINAPI HookedSetScrollPos(HWND window, int bar, int pos, BOOL redraw)
{
    Count();
    return SkinNcSetScrollPos(window, bar, pos, redraw);
}

BOOL WINAPI HookedSetScrollRange(HWND window, int bar, int min, int max, BOOL redraw)
{
    Count();
    return SkinNcSetScrollRange(window, bar, min, max, redraw);
}

BOOL WINAPI HookedShowScrollBar(HWND window, int bar, BOOL show)
{
    Count();
    return SkinNcShowScrollBar(window, bar, show);
}

DWORD WINAPI HookedGetSysColor(int index)
{
    Count();
    COLORREF colour;
    if (gServeColors.load(std::memory_order_acquire) && SkinServedSysColor(index, colour)) return colour;
    return skinreal::GetSysColor(index);
}

HBRUSH WINAPI HookedGetSysColorBrush(int index)
{
    Count();
    if (gServeColors.load(std::memory_order_acquire))
        if (HBRUSH const brush = SkinServedSysColorBrush(index)) return brush;
    return skinreal::GetSysColorBrush(index);
}

void const* SkinReplacementOf(SkinHookedFunction which) { return kReplacements[which]; }

long SkinReplacementCalls() { return gCalls.load(std::memory_order_relaxed); }

bool SkinApiHooked(SkinHookedFunction which) { return gHooked[which].load(std::memory_order_acquire); }

int SkinApiHookForClass(int osClass)
{
    if (gInstalledClass != 0) return 0;
    // The real addresses are read before anything is redirected.
    for (int i = 0; i < kHookFunctionCount; ++i) SkinUser32Export(static_cast<SkinHookedFunction>(i));
    if (ImportClass(osClass)) {
        SkinImportHook hooks[kHookFunctionCount];
        for (int i = 0; i < kHookFunctionCount; ++i) {
            auto const which = static_cast<SkinHookedFunction>(i);
            hooks[i] = SkinImportHook{"USER32.dll", kSkinHookedNames[i], SkinUser32Export(which), kReplacements[i]};
        }
        gServeColors.store(true, std::memory_order_release);
        SkinInstallImportHooks(hooks, kHookFunctionCount);
        for (auto& h : gHooked) h.store(true, std::memory_order_release);
    } else if (InlineClass(osClass)) {
        gServeColors.store(true, std::memory_order_release);
        // The eight scroll-bar functions, then the two colours, each group under one suspension
        // of the other threads. A function whose trampoline is in place calls the real code
        // through it from then on (EnableScrollBar's fallback included); one that could not be
        // redirected keeps its export as the real entry.
        InstallInlineRange(0, kHookGetSysColor);
        InstallInlineRange(kHookGetSysColor, kHookFunctionCount);
    } else {
        return 0;
    }
    gInstalledClass = osClass;
    return 1;
}

int SkinApiUnhookForClass(int osClass)
{
    if (gInstalledClass == 0 || gInstalledClass != osClass) return 0;
    if (ImportClass(osClass)) {
        SkinRemoveImportHooks();
        for (auto& h : gHooked) h.store(false, std::memory_order_release);
    } else {
        RemoveInlineRange(0, kHookGetSysColor);
        RemoveInlineRange(kHookGetSysColor, kHookFunctionCount);
    }
    gServeColors.store(false, std::memory_order_release);
    SkinFreeSysColorBrushes();
    gInstalledClass = 0;
    return 1;
}

void SkinHooksUseSkin(SkinDataManager const* skin)
{
    SkinPublishSysColors(skin);
    SkinScrollBarsUseSkin(skin);
}

int SkinApiHook() { return SkinApiHookForClass(SkinOsClass()); }

int SkinApiUnhook() { return SkinApiUnhookForClass(SkinOsClass()); }

SkinWideCheckSeam SkinSystemWideCheck()
{
    SkinWideCheckSeam seam;
    seam.probe = [] { return GetWindowsDirectoryW(nullptr, 0); };
    seam.activeWindow = [] { return GetActiveWindow(); };
    seam.tell = [](HWND owner, char const* text, char const* title) { MessageBoxA(owner, text, title, MB_OK | MB_ICONSTOP); };
    seam.end = [](UINT exitCode) { ExitProcess(exitCode); };
    return seam;
}

bool SkinRunWideCheck(SkinWideCheckSeam const& seam)
{
    if (!seam.probe || seam.probe() != 0) return true;
    char title[129] = {};
    GetModuleFileNameA(nullptr, title, 128);
    if (seam.tell) seam.tell(seam.activeWindow ? seam.activeWindow() : nullptr, kSkinNeedsUnicodeText, title);
    if (seam.end) seam.end(0);
    return false;
}

namespace {

// Constant-initialised: the count is right whichever global is built first.
int gWideChecks = 0;

// Built with the toolkit's other globals, before the program's start-up code runs.
struct WideCheckAtStartup {
    WideCheckAtStartup()
    {
        ++gWideChecks;
        SkinRunWideCheck(SkinSystemWideCheck());
    }
};
WideCheckAtStartup const gWideCheckAtStartup;

}  // namespace

int SkinWideChecksAtStartup()
{
    return gWideChecks;
}
