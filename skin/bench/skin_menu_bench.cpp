// The popup menu's opening cost beside a floor measured in the same run: a 40-item menu of the
// default skin from TrackSkinPopupMenu to its first paint (create, fill, measure, place, show,
// paint), against creating, showing and BitBlt-painting a plain popup window of the same size.
// Goal: opening within 3x the floor.
//
// Then one slide along a skinned frame's menu bar: with the first title's menu open, the mouse
// reported on the second title (as the open popup reports it) closes that menu and opens the
// next one to its first paint; printed beside the same floor.
//
// Run by hand under the harness, inside the virtual desktop:
//   scripts/wine-harness.sh run DIR --desktop 1280x1024 build/win64/skin/skin_menu_bench.exe
#include "api/vellumkit.h"
#include "frames/skinframe.h"
#include "menus/skinpopupmenu.h"
#include "registry/skinregistry.h"

#include "benchtiming.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::Median;

constexpr int kRuns = 40;

double gStart = 0, gOpened = 0;
SIZE gSize{};

// Once the root is shown: its first paint, then the menu is dismissed.
void OnRoot(HWND root)
{
    UpdateWindow(root);
    gOpened = bench::NowMilliseconds() - gStart;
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
        gStart = bench::NowMilliseconds();
        TrackSkinPopupMenu(menu, TPM_RETURNCMD, 200, 100, owner);
        opening.push_back(gOpened);

        double const start = bench::NowMilliseconds();
        HWND const plain = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"MenuBenchPlain", L"", WS_POPUP | WS_BORDER, 200, 100,
                                           gSize.cx, gSize.cy, owner, nullptr, instance, nullptr);
        ShowWindow(plain, SW_SHOW);
        UpdateWindow(plain);
        floor.push_back(bench::NowMilliseconds() - start);
        DestroyWindow(plain);
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    double const open = Median(opening), base = Median(floor);
    std::printf("40-item popup to first paint: %.3f ms (median of %d)\n", open, kRuns);
    std::printf("plain popup of %ldx%ld shown and painted: %.3f ms\n", gSize.cx, gSize.cy, base);
    std::printf("ratio %.2f (goal: at most 3)\n", base > 0 ? open / base : 0.0);

    // The slide.
    HMENU const bar = CreateMenu();
    for (int t = 0; t < 2; ++t) {
        HMENU const sub = CreatePopupMenu();
        for (int i = 0; i < 40; ++i)
            AppendMenuW(sub, MF_STRING, 1000 + static_cast<UINT>(t * 100 + i), (L"&Entry " + std::to_wstring(i)).c_str());
        AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub), t == 0 ? L"&File" : L"&Edit");
    }
    HWND const frame = CreateWindowExW(0, L"MenuBenchOwner", L"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 500, 300,
                                       nullptr, bar, instance, nullptr);
    SkinAttachFrame(frame, L"MainFrame");
    SetForegroundWindow(frame);
    SendMessageW(frame, WM_NCACTIVATE, TRUE, 0);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    auto* const skinned = dynamic_cast<SkinFrame*>(SkinRegistry().FindObject(frame));
    if (!skinned || skinned->MenuBar().Items().size() != 2) {
        std::printf("the frame was not skinned with its two titles\n");
        return 1;
    }
    SkinMenuBar& menuBar = skinned->MenuBar();
    auto titlePoint = [&](int t) {
        RECT wr;
        GetWindowRect(frame, &wr);
        RECT const& r = menuBar.Items()[static_cast<std::size_t>(t)]->Rect();
        return MAKELPARAM(static_cast<WORD>(wr.left + (r.left + r.right) / 2), static_cast<WORD>(wr.top + (r.top + r.bottom) / 2));
    };
    std::vector<double> slides;
    for (int run = 0; run < kRuns; ++run) {
        SendMessageW(frame, WM_NCLBUTTONDOWN, HTMENU, titlePoint(0));
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        double const start = bench::NowMilliseconds();
        SendMessageW(frame, kSkinMenuMouseOutside, 0, titlePoint(1));
        SkinMenuItemWindow* const openTitle = menuBar.OpenItem();
        if (openTitle && openTitle->Popup()) UpdateWindow(openTitle->Popup()->Hwnd());
        slides.push_back(bench::NowMilliseconds() - start);
        menuBar.CloseOpenPopup();
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    double const slide = Median(slides);
    std::printf("slide from title to title (40 items) to first paint: %.3f ms, ratio %.2f to the floor\n", slide,
                base > 0 ? slide / base : 0.0);
    DestroyWindow(frame);

    SetSkinMenuTrackHook(nullptr);
    DestroyMenu(menu);
    DestroyWindow(owner);
    SkinLibExit();
    return 0;
}
