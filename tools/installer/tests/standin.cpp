// A stand-in for the running program in the installer's tests: a top-level window titled "Sorvo"
// that answers the identification message and quits when asked to, as the program's frame does.
// It ends by itself after 30 seconds, so a failed test never leaves it behind.
#include <windows.h>

namespace {

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 0x01) return static_cast<LRESULT>(0xC0C0FFEE);
    if (message == WM_APP + 0x0E || (message == WM_TIMER && wParam == 1)) {
        PostQuitMessage(0);
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Proc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"SorvoStandIn";
    RegisterClassW(&windowClass);
    HWND const window = CreateWindowExW(0, L"SorvoStandIn", L"Sorvo", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                        nullptr, instance, nullptr);
    SetTimer(window, 1, 30000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    DestroyWindow(window);
    return 0;
}
