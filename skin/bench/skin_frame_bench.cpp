// The frame skin's costs on a real 1024 x 768 "MainFrame" window of the default skin with a menu,
// each beside a floor measured in the same run:
//   WM_NCPAINT(1)                 vs the four strip BitBlts from a memory bitmap of the window
//   client erase from the cache   vs one BitBlt of the client area
//   100 resizes of the skinned frame vs 100 resizes of an unskinned window
// Goal: the non-client paint within 3 times its floor.
//
// Run by hand under the harness, inside the virtual desktop:
//   scripts/wine-harness.sh run DIR --desktop 1280x1024 build/win64/skin/skin_frame_bench.exe
#include "api/vellumkit.h"
#include "frames/skinframe.h"
#include "registry/skinregistry.h"
#include "win/skindraw.h"

#include "benchtiming.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The median time of one call, in milliseconds, over `rounds` rounds of `calls` calls.
// The median round's milliseconds per call.
template <class F>
double Median(int rounds, int calls, F f)
{
    return bench::MedianMillisecondsPerCall(rounds, calls, f);
}

void Report(char const* what, double ms, char const* floorName, double floorMs)
{
    std::printf("%-30s %9.3f ms   %-34s %9.3f ms   ratio %6.2f\n", what, ms, floorName, floorMs, floorMs > 0 ? ms / floorMs : 0.0);
}

HWND MakeWindow(wchar_t const* title, HMENU menu)
{
    return CreateWindowExW(0, L"SkinFrameBench", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1024, 768, nullptr, menu,
                           GetModuleHandleW(nullptr), nullptr);
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

}  // namespace

int main()
{
    if (!SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0) || !SkinLoadFromFile(SKIN_DEFAULT_SKIN_W)) {
        std::printf("cannot start the toolkit or load %ls\n", SKIN_DEFAULT_SKIN_W);
        return 1;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"SkinFrameBench";
    RegisterClassExW(&wc);
    HMENU const menu = CreateMenu();
    for (wchar_t const* title : {L"&File", L"&Edit", L"&View", L"&Tools", L"&Help"})
        AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), title);
    HWND const window = MakeWindow(L"Sorvo", menu);
    if (!window || !SkinAttachFrame(window, L"MainFrame")) {
        std::printf("cannot attach the frame\n");
        return 1;
    }
    Pump();
    RECT wr;
    GetWindowRect(window, &wr);
    int const width = wr.right - wr.left, height = wr.bottom - wr.top;
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    int const top = origin.y - wr.top, left = origin.x - wr.left;

    double const paint = Median(15, 20, [&](int) { SendMessageW(window, WM_NCPAINT, 1, 0); });
    double const strips = Median(15, 20, [&](int) {
        HDC const dc = GetWindowDC(window);
        {
            SkinMemDC mem(dc, width, height);
            BitBlt(dc, 0, 0, width, top, mem.Get(), 0, 0, SRCCOPY);
            BitBlt(dc, 0, top, left, height - top, mem.Get(), 0, top, SRCCOPY);
            BitBlt(dc, left + client.right, top, width - left - client.right, height - top, mem.Get(), left + client.right, top, SRCCOPY);
            BitBlt(dc, 0, top + client.bottom, width, height - top - client.bottom, mem.Get(), 0, top + client.bottom, SRCCOPY);
        }
        ReleaseDC(window, dc);
    });
    Report("WM_NCPAINT(1) 1024x768", paint, "four strips from a window bitmap", strips);
    // Where the paint goes: the border pieces and title, the caption parts, the menu bar.
    auto* const frame = static_cast<SkinFrame*>(SkinRegistry().FindObject(window));
    HDC const windowDC = GetWindowDC(window);
    SkinMemDC pieces(windowDC, width, height);
    double const borders = Median(15, 20, [&](int) { frame->SkinWindowCore::DrawFrameParts(pieces.Get()); });
    double const parts = Median(15, 20, [&](int) { frame->PaintParts(pieces.Get()); });
    double const bar = Median(15, 20, [&](int) { frame->MenuBar().Paint(pieces.Get()); });
    ReleaseDC(window, windowDC);
    std::printf("  of which: border pieces, title and bar %.3f ms, caption parts %.3f ms, menu bar alone %.3f ms\n", borders,
                parts, bar);

    HDC const clientDC = GetDC(window);
    SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(clientDC), 0);  // builds the cache
    SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(clientDC), 0);  // the full repaint after a build
    Pump();
    double const erase = Median(15, 50, [&](int) { SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(clientDC), 0); });
    double const blit = Median(15, 50, [&](int) {
        SkinMemDC mem(clientDC, client.right, client.bottom);
        BitBlt(clientDC, 0, 0, client.right, client.bottom, mem.Get(), 0, 0, SRCCOPY);
    });
    ReleaseDC(window, clientDC);
    Report("client erase from the cache", erase, "one BitBlt of the client", blit);

    HWND const plain = MakeWindow(L"Plain", nullptr);
    auto resizes = [](HWND w) {
        for (int i = 0; i < 100; ++i) {
            SetWindowPos(w, nullptr, 0, 0, 800 + (i % 10) * 20, 600 + (i % 7) * 20, SWP_NOMOVE | SWP_NOZORDER);
            UpdateWindow(w);
        }
    };
    double const skinned = Median(5, 1, [&](int) { resizes(window); });
    double const unskinned = Median(5, 1, [&](int) { resizes(plain); });
    Report("100 resizes, skinned", skinned, "100 resizes, unskinned", unskinned);
    std::printf("goal: WM_NCPAINT within 3x its floor: %s\n", paint <= 3 * strips ? "met" : "MISSED");

    DestroyWindow(plain);
    DestroyWindow(window);
    SkinLibExit();
    return 0;
}
