// The painting cost of skinned statics, link windows, month calendars, date-time pickers and
// animations, each against the same control unskinned in the same run (200 full paints each, goal
// a ratio of at most 3), and the animation's pacing: a 25-frames-a-second clip played for 5
// seconds, frames drawn against frames due. Run by hand:
//   scripts/wine-harness.sh run DIR --desktop 1280x1024 build/win64/skin/skin_statics_bench.exe
#include "api/vellumkit.h"
#include "controls/skinanimate.h"

#include <windows.h>
#include <commctrl.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

LRESULT CALLBACK LinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto paint = [&](HDC dc) {
        RECT r;
        GetClientRect(window, &r);
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, L"Open the link", -1, &r, DT_SINGLELINE | DT_VCENTER);
    };
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        paint(BeginPaint(window, &ps));
        EndPaint(window, &ps);
        return 0;
    }
    if (message == WM_PRINTCLIENT) {
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void Pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

double PaintMs(HWND control, int times)
{
    auto const start = std::chrono::steady_clock::now();
    for (int i = 0; i < times; ++i) {
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        GdiFlush();
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main()
{
    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_ANIMATE_CLASS};
    InitCommonControlsEx(&init);
    WNDCLASSW link{};
    link.lpfnWndProc = LinkProc;
    link.hInstance = GetModuleHandleW(nullptr);
    link.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    link.lpszClassName = L"Link Window";
    RegisterClassW(&link);
    if (SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0) != 1 ||
        SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT") != 1) {
        std::printf("cannot start the toolkit\n");
        return 1;
    }
    HWND const parent = CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 20, 20, 400, 300, nullptr, nullptr, nullptr, nullptr);
    struct Kind {
        wchar_t const* className;
        DWORD style;
        wchar_t const* record;
        char const* label;
    } const kinds[] = {
        {L"Static", SS_LEFT, L"Static", "static text"},
        {L"Link Window", 0, L"Static", "link window"},
        {MONTHCAL_CLASSW, 0, L"MonthCalendar", "month calendar"},
        {DATETIMEPICK_CLASSW, 0, L"DateTime", "date-time picker"},
        {ANIMATE_CLASSW, ACS_CENTER, L"Animate", "animation"},
    };
    int const times = 200;
    int failures = 0;
    for (Kind const& kind : kinds) {
        HWND const control = CreateWindowExW(0, kind.className, L"Some text", WS_CHILD | WS_VISIBLE | kind.style, 10, 10, 220, 170,
                                             parent, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (kind.className == std::wstring(ANIMATE_CLASSW))
            SendMessageW(control, ACM_OPENW, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(101)));
        Pump();
        PaintMs(control, 10);
        double const plain = PaintMs(control, times);
        SkinAttachControl(control, kind.record, nullptr);
        if (kind.className == std::wstring(ANIMATE_CLASSW))
            SendMessageW(control, ACM_OPENW, 0, reinterpret_cast<LPARAM>(MAKEINTRESOURCEW(101)));
        Pump();
        PaintMs(control, 10);
        double const skinned = PaintMs(control, times);
        double const ratio = plain > 0 ? skinned / plain : 0;
        std::printf("%-18s unskinned %7.2f ms, skinned %7.2f ms per 200 paints: ratio %.2f (goal <= 3) %s\n", kind.label, plain,
                    skinned, ratio, ratio <= 3 ? "ok" : "OVER");
        failures += ratio > 3;
        DestroyWindow(control);
        Pump();
    }

    HWND const animation = CreateWindowExW(0, ANIMATE_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 40, 40, parent, nullptr,
                                           GetModuleHandleW(nullptr), nullptr);
    SkinAttachControl(animation, L"Animate", nullptr);
    std::wstring const clip = std::wstring(SKIN_TEST_CLIPS) + L"\\fps25.avi";
    if (SendMessageW(animation, ACM_OPENW, 0, reinterpret_cast<LPARAM>(clip.c_str())) != 1) {
        std::printf("cannot open %ls\n", clip.c_str());
        return 1;
    }
    long const before = SkinAnimate::FramesDrawn();
    auto const start = std::chrono::steady_clock::now();
    SendMessageW(animation, ACM_PLAY, static_cast<WPARAM>(-1), MAKELPARAM(0, -1));
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    SendMessageW(animation, ACM_STOP, 0, 0);
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    long const drawn = SkinAnimate::FramesDrawn() - before;
    double const due = seconds * 25;
    std::printf("25 fps clip for %.2f s: %ld frames drawn of %.0f due (%.0f%%)\n", seconds, drawn, due, 100.0 * static_cast<double>(drawn) / due);
    DestroyWindow(animation);
    DestroyWindow(parent);
    SkinLibExit();
    return failures == 0 ? 0 : 2;
}
