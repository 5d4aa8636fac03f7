// The target program of the word-capture tests: shows the target window at the position its
// command line names ("x y"), and the window of kinds beside it, until the target window is
// closed.
#include "target_window.h"

#include <cwchar>
#include <cstdlib>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    wchar_t* rest = nullptr;
    long const x = std::wcstol(commandLine, &rest, 10);
    long const y = std::wcstol(rest, nullptr, 10);
    // The window of kinds stands right of the target window, and is whole before that is shown.
    wordcapture_test::CreateKindsWindow(static_cast<int>(x) + 570, static_cast<int>(y));
    HWND const window = wordcapture_test::CreateTargetWindow(static_cast<int>(x), static_cast<int>(y));
    if (!window) return 1;
    MSG message{};
    while (IsWindow(window) && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_CLOSE) break;  // the tests post it
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
