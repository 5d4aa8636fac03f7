// The popup menu's opening cost beside a floor measured in the same run: a 40-item menu of the
// default skin from TrackSkinPopupMenu to its first paint (create, fill, measure, place, show,
// paint), against creating, showing and BitBlt-painting a plain popup window of the same size.
// Goal: opening within 3x the floor.
//
// Run by hand under the harness, inside the virtual desktop:
//   scripts/wine-harness.sh run DIR --desktop 1280x1024 build/win64/skin/skin_menu_bench.exe
#include "api/vellumkit.h"
#include "menus/skinpopupmenu.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 40;

double Now()
{
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double gStart = 0, gOpened = 0;
SIZE gSize{};

// Once the root is shown: its first paint, then the menu is dismissed.
void OnRoot(HWND root)
{
    UpdateWindow(root);
    gOpened = Now() - gStart;
    RECT r;
    GetWindowRect(root, &r);
    gSize = SIZE{r.right - r.left, r.bottom - r.top};
    PostMessageW(root, WM_KEYDOWN, VK_ESCAPE, 0);
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC const dc = BeginPaint(window, &ps);
        RECT c;
        GetClientRect(window, &c);
        HDC const mem = CreateCompatibleDC(dc);
        HBITMAP const bitmap = CreateCompatibleBitmap(dc, c.right, c.bottom);
        HGDIOBJ const old = SelectObject(mem, bitmap);
        FillRect(mem, &c, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        BitBlt(dc, 0, 0, c.right, c.bottom, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteObject(bitmap);
        DeleteDC(mem);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main()
{
    HINSTANCE const instance = GetModuleHandleW(nullptr);
    if (!SkinLibInit(instance, L"Sorvo", 0, 0) || !SkinLoadFromFile(SKIN_DEFAULT_SKIN_W)) {
        std::printf("the toolkit did not start\n");
        return 1;
    }
    WNDCLASSW wc{};
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = L"MenuBenchOwner";
    RegisterClassW(&wc);
    wc.lpfnWndProc = &PlainProc;
    wc.style = CS_SAVEBITS;
    wc.lpszClassName = L"MenuBenchPlain";
    RegisterClassW(&wc);
    HWND const owner = CreateWindowExW(0, L"MenuBenchOwner", L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400, 300,
                                       nullptr, nullptr, instance, nullptr);
    HMENU const menu = CreatePopupMenu();
    for (int i = 0; i < 40; ++i) {
        std::wstring const text = L"&Item number " + std::to_wstring(i) + (i % 5 == 0 ? L"\tCtrl+" + std::to_wstring(i) : L"");
        AppendMenuW(menu, MF_STRING | (i % 7 == 3 ? MF_CHECKED : 0u), 100 + static_cast<UINT>(i), text.c_str());
    }
    SetSkinMenuTrackHook(&OnRoot);

    std::vector<double> opening, floor;
    for (int run = 0; run < kRuns; ++run) {
        gStart = Now();
        TrackSkinPopupMenu(menu, TPM_RETURNCMD, 200, 100, owner);
        opening.push_back(gOpened);

        double const start = Now();
        HWND const plain = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"MenuBenchPlain", L"", WS_POPUP | WS_BORDER, 200, 100,
                                           gSize.cx, gSize.cy, owner, nullptr, instance, nullptr);
        ShowWindow(plain, SW_SHOW);
        UpdateWindow(plain);
        floor.push_back(Now() - start);
        DestroyWindow(plain);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    double const open = Median(opening), base = Median(floor);
    std::printf("40-item popup to first paint: %.3f ms (median of %d)\n", open, kRuns);
    std::printf("plain popup of %ldx%ld shown and painted: %.3f ms\n", gSize.cx, gSize.cy, base);
    std::printf("ratio %.2f (goal: at most 3)\n", base > 0 ? open / base : 0.0);

    SetSkinMenuTrackHook(nullptr);
    DestroyMenu(menu);
    DestroyWindow(owner);
    SkinLibExit();
    return 0;
}
