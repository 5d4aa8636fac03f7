// The skinned range controls' painting cost: each control (both axes; the vertical trackbar and
// progress bar and the horizontal up-down without its own arrows take the quarter-turn path)
// painted 300 times unskinned and then skinned in one run, the ratio against its goal of 3. Run
// by hand:
//   scripts/wine-harness.sh run DIR --desktop 1280x1024 build/win64/skin/skin_rangecontrols_bench.exe
#include "api/vellumkit.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "skinrecords.h"

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdio>

namespace {

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

double PaintMs(HWND control, int times)
{
    auto const start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) {
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        GdiFlush();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct Kind {
    char const* what;
    wchar_t const* cls;
    DWORD style;
    int w, h;
    char const* record;
};

void Prepare(HWND control, Kind const& kind)
{
    if (lstrcmpW(kind.cls, L"ScrollBar") == 0) {
        SCROLLINFO info{sizeof info, SIF_ALL, 0, 99, 20, 40, 0};
        SetScrollInfo(control, SB_CTL, &info, FALSE);
    } else if (lstrcmpW(kind.cls, TRACKBAR_CLASSW) == 0) {
        SendMessageW(control, TBM_SETRANGE, FALSE, MAKELPARAM(0, 10));
        SendMessageW(control, TBM_SETPOS, FALSE, 3);
    } else if (lstrcmpW(kind.cls, PROGRESS_CLASSW) == 0) {
        SendMessageW(control, PBM_SETPOS, 60, 0);
    }
}

}  // namespace

int main()
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&icc);
    if (SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0) != 1 ||
        SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT") != 1) {
        std::printf("the toolkit did not start\n");
        return 1;
    }
    // The horizontal up-down below has no arrows of its own: the turned vertical ones are drawn.
    if (auto* spin = dynamic_cast<SkinSpinObject*>(SkinRegistry().CurrentSkin()->FindObject("Spin")))
        for (std::size_t block = 4; block < 8; ++block) spin->mBlocks[block] = {};
    HWND const parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 20, 20, 400, 300, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    Kind const kinds[] = {
        {"scroll bar, horizontal", L"ScrollBar", SBS_HORZ, 300, 17, "ScrollBar"},
        {"scroll bar, vertical", L"ScrollBar", SBS_VERT, 17, 200, "ScrollBar"},
        {"trackbar, horizontal", TRACKBAR_CLASSW, TBS_HORZ, 300, 30, "Slider"},
        {"trackbar, vertical (turned)", TRACKBAR_CLASSW, TBS_VERT, 30, 200, "Slider"},
        {"up-down, vertical", UPDOWN_CLASSW, 0, 18, 40, "Spin"},
        {"up-down, horizontal (turned)", UPDOWN_CLASSW, UDS_HORZ, 40, 18, "Spin"},
        {"progress, horizontal", PROGRESS_CLASSW, 0, 300, 18, "ProgressBar"},
        {"progress, vertical (turned)", PROGRESS_CLASSW, PBS_VERTICAL, 18, 200, "ProgressBar"},
    };
    constexpr int kTimes = 300;
    int met = 0;
    for (Kind const& kind : kinds) {
        HWND const control = CreateWindowExW(0, kind.cls, L"", WS_CHILD | WS_VISIBLE | kind.style, 10, 10, kind.w, kind.h, parent,
                                             nullptr, GetModuleHandleW(nullptr), nullptr);
        Prepare(control, kind);
        PaintMs(control, 10);
        double const unskinned = PaintMs(control, kTimes);
        SkinRegistry().AttachControl(control, kind.record, nullptr);
        Pump();
        PaintMs(control, 10);
        double const skinned = PaintMs(control, kTimes);
        double const ratio = unskinned > 0 ? skinned / unskinned : 0;
        met += ratio <= 3.0;
        std::printf("%-30s unskinned %7.1f ms, skinned %7.1f ms, ratio %.2f (goal <= 3): %s\n", kind.what, unskinned, skinned, ratio,
                    ratio <= 3.0 ? "met" : "NOT met");
        DestroyWindow(control);
        Pump();
    }
    std::printf("%d of %zu met\n", met, sizeof kinds / sizeof kinds[0]);
    DestroyWindow(parent);
    Pump();
    SkinLibExit();
    return 0;
}
