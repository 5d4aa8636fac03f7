// The tooltip's pop-up and the toolbar's hover repaint, each beside a floor measured in the same
// run:
// - a two-line tip from the end of its delay to its pixels on the screen (measure, place, show,
//   frame and client paint) against DrawTextW of the same words as plain text into a memory
//   context of the tip's client size; goal: the pop-up under 10 ms;
// - a toolbar's repaint as the hot button moves along it, skinned against the native toolbar
//   doing the same; goal: at most 3x.
//
// Run by hand under the harness, inside the virtual desktop:
//   scripts/wine-harness.sh run DIR --desktop 1280x1024 build/win64/skin/skin_bars_bench.exe
#include "api/vellumkit.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "tooltip/skintooltipwindow.h"
#include "win/skindraw.h"

#include "benchtiming.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using bench::Median;

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

wchar_t const kTipHtml[] = L"<b>Previous search</b><br>Goes back to the word looked up before";
wchar_t const kTipPlain[] = L"Previous search\nGoes back to the word looked up before";

void TipBench()
{
    constexpr int kRuns = 200;
    SkinTooltipWindow& tip = SkinSharedTooltip();
    HWND const window = tip.Hwnd();
    // The skin's Tooltip record, as a toolbar's tip takes it.
    if (SkinDataManager* skin = SkinRegistry().CurrentSkin()) tip.SetSkinObject(const_cast<SkinObject*>(skin->FindObjectByType(42)));
    POINT const anchor{400, 300};
    std::vector<double> popUps;
    for (int i = 0; i < kRuns + 10; ++i) {
        tip.Show(kTipHtml, &anchor);
        double const start = bench::NowMilliseconds();
        SendMessageW(window, WM_TIMER, kTipShowTimer, 0);
        UpdateWindow(window);
        GdiFlush();
        double const took = bench::NowMilliseconds() - start;
        if (i >= 10) popUps.push_back(took);
        tip.Hide();
        Pump();
    }

    // The floor: the same words as plain text into a memory context of the tip's client size.
    tip.Show(kTipHtml, &anchor);
    SendMessageW(window, WM_TIMER, kTipShowTimer, 0);
    RECT client{};
    GetClientRect(window, &client);
    tip.Hide();
    HDC const screen = GetDC(window);
    std::vector<double> floors;
    {
        SkinMemDC memory(screen, std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1));
        for (int i = 0; i < kRuns + 10; ++i) {
            RECT r = client;
            double const start = bench::NowMilliseconds();
            DrawTextW(memory.Get(), kTipPlain, -1, &r, DT_NOPREFIX);
            GdiFlush();
            double const took = bench::NowMilliseconds() - start;
            if (i >= 10) floors.push_back(took);
        }
    }
    ReleaseDC(window, screen);

    double const popUp = Median(popUps), floor = Median(floors);
    std::printf("two-line tip pop-up: %.3f ms (goal < 10 ms: %s); DrawTextW floor %.4f ms; ratio %.1f; client %ldx%ld\n", popUp,
                popUp < 10.0 ? "met" : "NOT met", floor, floor > 0 ? popUp / floor : 0.0, client.right, client.bottom);
}

HIMAGELIST Squares(int count)
{
    HIMAGELIST const list = ImageList_Create(16, 16, ILC_COLOR24, count, 0);
    HDC const screen = GetDC(nullptr);
    for (int i = 0; i < count; ++i) {
        HBITMAP const bitmap = CreateCompatibleBitmap(screen, 16, 16);
        HDC const dc = CreateCompatibleDC(screen);
        HGDIOBJ const old = SelectObject(dc, bitmap);
        RECT r{0, 0, 16, 16};
        HBRUSH const brush = CreateSolidBrush(RGB(40 + 15 * i, 200 - 10 * i, 90));
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_Add(list, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    ReleaseDC(nullptr, screen);
    return list;
}

constexpr int kButtons = 13;

HWND MakeToolbar(HWND parent, HIMAGELIST list)
{
    HWND const toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                                         WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE, 0,
                                         0, 500, 28, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    std::vector<TBBUTTON> buttons;
    for (int i = 0; i < kButtons; ++i) {
        BYTE const style = i == 4 || i == 9 ? BYTE{BTNS_SEP} : BYTE{BTNS_BUTTON};
        buttons.push_back(TBBUTTON{i, 100 + i, TBSTATE_ENABLED, style, {}, 0, -1});
    }
    SendMessageW(toolbar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
    UpdateWindow(toolbar);
    return toolbar;
}

// The hot button moved along the bar and the bar repainted each time; ms a repaint.
double HoverRepaintMs(HWND toolbar, int rounds)
{
    double const start = bench::NowMilliseconds();
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < kButtons; ++i) {
            SendMessageW(toolbar, TB_SETHOTITEM, static_cast<WPARAM>(i), 0);
            RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
    }
    GdiFlush();
    return (bench::NowMilliseconds() - start) / (rounds * kButtons);
}

void ToolbarBench()
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"SorvoBarsBenchParent";
    RegisterClassExW(&wc);
    HWND const parent = CreateWindowExW(0, wc.lpszClassName, L"Bars", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20, 520, 60, nullptr,
                                        nullptr, wc.hInstance, nullptr);
    HIMAGELIST const list = Squares(kButtons);
    constexpr int kRounds = 30;

    std::vector<double> natives, skinneds;
    for (int trial = 0; trial < 5; ++trial) {
        HWND const native = MakeToolbar(parent, list);
        HoverRepaintMs(native, 2);
        natives.push_back(HoverRepaintMs(native, kRounds));
        DestroyWindow(native);
        Pump();

        HWND const skinned = MakeToolbar(parent, list);
        SkinAttachControl(skinned, L"ToolBar", nullptr);
        Pump();
        HoverRepaintMs(skinned, 2);
        skinneds.push_back(HoverRepaintMs(skinned, kRounds));
        DestroyWindow(skinned);
        Pump();
    }
    double const native = Median(natives), skinned = Median(skinneds);
    double const ratio = native > 0 ? skinned / native : 0;
    std::printf("toolbar hover repaint: native %.3f ms, skinned %.3f ms, ratio %.2f (goal <= 3): %s\n", native, skinned, ratio,
                ratio <= 3.0 ? "met" : "NOT met");
    DestroyWindow(parent);
    ImageList_Destroy(list);
    UnregisterClassW(wc.lpszClassName, wc.hInstance);
}

}  // namespace

int main()
{
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    if (!SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0) || !SkinLoadFromFile(SKIN_DEFAULT_SKIN_W)) {
        std::printf("the toolkit did not start\n");
        return 1;
    }
    TipBench();
    ToolbarBench();
    SkinLibExit();
    return 0;
}
