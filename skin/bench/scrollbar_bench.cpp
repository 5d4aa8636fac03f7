// Costs of the redirected functions and of the skinned bars, each as a ratio against what it
// replaces, measured in the same run (a Windows program; built, never run as a test):
//   GetSysColor through the replacement over the real function through its trampoline (goal <= 2)
//   GetScrollInfo on a skinned window over the real call on a plain one (goal <= 2)
//   WM_NCPAINT of a skinned 300-pixel bar over the system's own bars, and over the same bars drawn
//   in the toolkit's system look (goal <= 3)
//
// usage: skin_scrollbar_bench [default skin path]
#include "hooks/apihook.h"
#include "hooks/skincolors.h"
#include "scrollbars/ncscrollbar.h"
#include "skindatamanager.h"

#include <windows.h>

#include <chrono>
#include <cstdio>

namespace {

template <typename Fn>
double Seconds(Fn&& fn)
{
    auto const start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

HWND MakeWindow(int width)
{
    HWND const w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_BORDER | WS_HSCROLL | WS_VSCROLL | WS_VISIBLE, 10, 10, width, 120,
                                   nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 10, 30, 0};
    SetScrollInfo(w, SB_HORZ, &si, TRUE);
    SetScrollInfo(w, SB_VERT, &si, TRUE);
    return w;
}

void Report(char const* what, double ours, double theirs, double goal)
{
    double const ratio = ours / theirs;
    std::printf("%-52s %8.3f ms / %8.3f ms = %5.2f (goal <= %.0f) %s\n", what, ours * 1e3, theirs * 1e3, ratio, goal,
                ratio <= goal ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv)
{
    SkinSysColorSnapshot colours;
    colours.present = true;
    for (int i = 0; i < kSkinSysColorCount; ++i) colours.colors[i] = RGB(i, 2 * i, 3 * i);
    SkinPublishSysColors(colours);
    // Inline redirection whatever the system class: it is the mechanism whose cost is asked.
    if (!SkinApiHookForClass(6)) {
        std::printf("inline redirection could not be installed\n");
        return 1;
    }
    int const n = 1000000;
    volatile DWORD sink = 0;
    auto const trampoline = SkinReal<DWORD(WINAPI*)(int)>(kHookGetSysColor);
    double const replaced = Seconds([&] {
        for (int i = 0; i < n; ++i) sink = sink + GetSysColor(i % 31);
    });
    double const real = Seconds([&] {
        for (int i = 0; i < n; ++i) sink = sink + trampoline(i % 31);
    });
    Report("10^6 GetSysColor: replacement / trampoline", replaced, real, 2);

    HWND const skinned = MakeWindow(300), plain = MakeWindow(300);
    SkinNcScrollBarAttach(skinned);
    auto const realInfo = SkinReal<BOOL(WINAPI*)(HWND, int, LPSCROLLINFO)>(kHookGetScrollInfo);
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    double const skinnedInfo = Seconds([&] {
        for (int i = 0; i < n; ++i) sink = sink + static_cast<DWORD>(GetScrollInfo(skinned, SB_VERT, &si));
    });
    double const plainInfo = Seconds([&] {
        for (int i = 0; i < n; ++i) sink = sink + static_cast<DWORD>(realInfo(plain, SB_VERT, &si));
    });
    Report("10^6 GetScrollInfo: skinned / real on a plain window", skinnedInfo, plainInfo, 2);

    SkinDataManager skin;
    if (argc > 1 && skin.LoadFromFile(argv[1])) SkinScrollBarsUseSkin(&skin);
    else std::printf("(no skin given: the skinned bar is drawn in the toolkit's system look)\n");
    int const paints = 1000;
    double const skinnedPaint = Seconds([&] {
        for (int i = 0; i < paints; ++i) SendMessageW(skinned, WM_NCPAINT, 1, 0);
    });
    double const plainPaint = Seconds([&] {
        for (int i = 0; i < paints; ++i) SendMessageW(plain, WM_NCPAINT, 1, 0);
    });
    Report("1,000 WM_NCPAINT: skinned 300-pixel bars / system bars", skinnedPaint, plainPaint, 3);
    SkinScrollBarsUseSkin(nullptr);
    double const ownSystemLook = Seconds([&] {
        for (int i = 0; i < paints; ++i) SendMessageW(skinned, WM_NCPAINT, 1, 0);
    });
    Report("1,000 WM_NCPAINT: skinned / the toolkit's system look", skinnedPaint, ownSystemLook, 3);

    SkinScrollBarsUseSkin(nullptr);
    SkinNcScrollBarDetach(skinned);
    DestroyWindow(skinned);
    DestroyWindow(plain);
    SkinApiUnhookForClass(6);
    return 0;
}
