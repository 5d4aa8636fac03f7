// The window core's costs on a real 800 x 600 "MainFrame" window of the default skin, each beside
// a floor measured in the same run:
//   full non-client paint (memory bitmap, border pieces, parts, copy)  vs one BitBlt of the window
//   resize step (nine-part layout, region from the parts, SetWindowRgn) vs CreateRectRgn + SetWindowRgn
//   caption-text hit test (runs on every mouse move)                    vs PtInRect
// Goals: paint under 2 ms, resize step under 5 ms, hit test under 50 us.
//
// Run by hand under the harness, inside the virtual desktop:
//   scripts/wine-harness.sh run DIR --desktop 1280x1024 build/win64/skin/skin_core_bench.exe
#include "api/vellumkit.h"
#include "core/skinwindowcore.h"
#include "registry/skinfactory.h"
#include "registry/skinregistry.h"
#include "win/skindraw.h"

#include "benchtiming.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Paints the non-client area as a frame skin does, from the core's operations alone.
class BenchHost : public SkinWindowCore {
public:
    BenchHost() : SkinWindowCore(1, nullptr) {}
    void Paint()
    {
        HWND const window = Hwnd();
        RECT wr;
        GetWindowRect(window, &wr);
        int const width = wr.right - wr.left, height = wr.bottom - wr.top;
        HDC const dc = GetWindowDC(window);
        LayoutForSize(width, height);
        {
            SkinMemDC mem(dc, width, height);
            DrawFrameParts(mem.Get());
            PaintParts(mem.Get());
            RECT const& c = PartRect(kSkinPartCentre);
            ExcludeClipRect(dc, c.left, c.top, c.right, c.bottom);
            BitBlt(dc, 0, 0, width, height, mem.Get(), 0, 0, SRCCOPY);
        }
        ReleaseDC(window, dc);
    }
    void Resize(int width, int height)
    {
        LayoutForSize(width, height);
        ApplyWindowRegion(false);
    }
};

SkinLiveWindow* MakeBenchHost(SkinMakeKind kind, std::uint32_t, SkinLiveWindow*)
{
    return kind == SkinMakeKind::Frame ? new BenchHost : nullptr;
}

// The median time of one call, in microseconds, over `rounds` rounds of `calls` calls.
// The median round's microseconds per call.
template <class F>
double Median(int rounds, int calls, F f)
{
    return bench::MedianMillisecondsPerCall(rounds, calls, f) * 1e3;
}

void Report(char const* what, double us, char const* floorName, double floorUs, double goalUs)
{
    std::printf("%-28s median %9.2f us   %-28s %9.2f us   ratio %7.1f   goal %s %.0f us\n", what, us, floorName, floorUs,
                floorUs > 0 ? us / floorUs : 0.0, us < goalUs ? "met, under" : "MISSED, over", goalUs);
}

}  // namespace

int main()
{
    SetSkinObjectMaker(&MakeBenchHost);
    if (!SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0) || !SkinLoadFromFile(SKIN_DEFAULT_SKIN_W)) {
        std::printf("cannot start the toolkit or load %ls\n", SKIN_DEFAULT_SKIN_W);
        return 1;
    }
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"SkinCoreBench";
    RegisterClassExW(&wc);
    HWND const window = CreateWindowExW(0, L"SkinCoreBench", L"Sorvo", WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                        20, 20, 800, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window || !SkinAttachFrame(window, L"MainFrame")) {
        std::printf("cannot attach the frame\n");
        return 1;
    }
    ShowWindow(window, SW_SHOW);
    auto* host = static_cast<BenchHost*>(SkinRegistry().FindObject(window));

    // Paint against one BitBlt of a window-sized memory bitmap to the window.
    double const paint = Median(15, 20, [&](int) { host->Paint(); });
    double const blit = Median(15, 20, [&](int) {
        HDC const dc = GetWindowDC(window);
        SkinMemDC mem(dc, 800, 600);
        BitBlt(dc, 0, 0, 800, 600, mem.Get(), 0, 0, SRCCOPY);
        ReleaseDC(window, dc);
    });
    Report("non-client paint 800x600", paint, "BitBlt 800x600", blit, 2000);

    // A resize step against the cheapest region change.
    double const resize = Median(15, 20, [&](int i) { host->Resize(800 + (i & 1), 600 + (i & 1)); });
    double const rect = Median(15, 20, [&](int i) {
        HRGN const r = CreateRectRgn(0, 0, 800 + (i & 1), 600);
        if (!SetWindowRgn(window, r, FALSE)) DeleteObject(r);
    });
    Report("resize step (layout, region)", resize, "CreateRectRgn+SetWindowRgn", rect, 5000);

    // The hit test over the caption text, where a mouse move over the caption lands.
    host->LayoutForSize(800, 600);
    POINT const onText{200, 12};
    volatile std::uint32_t sink = 0;
    double const hit = Median(15, 20000, [&](int) { sink = sink + host->HitTestParts(onText); });
    RECT const textRect{8, 4, 730, 22};
    double const pt = Median(15, 20000, [&](int) { sink = sink + static_cast<std::uint32_t>(PtInRect(&textRect, onText)); });
    Report("caption-text hit test", hit, "PtInRect", pt, 50);

    DestroyWindow(window);
    SkinLibExit();
    return 0;
}
