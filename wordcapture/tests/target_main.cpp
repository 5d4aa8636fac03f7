// The target program of the word-capture tests: shows the target window at the position its
// command line names ("x y [mode]", target_modes.h), and the window of kinds beside it, until the
// target window is closed.
#include "target_modes.h"
#include "target_painted.h"
#include "target_textcalls.h"
#include "target_window.h"

#include <cstring>
#include <cwchar>
#include <cstdlib>

namespace {

using namespace wordcapture_test;

enum class Mode { kPlain, kKeepReader, kHang, kCrash };
Mode g_mode = Mode::kPlain;
bool g_armed = false;
WNDPROC g_windowProc = nullptr;
WNDPROC g_editProc = nullptr;
WNDPROC g_multiEditProc = nullptr;
LONG g_editTextReads = 0;
HANDLE g_entered = nullptr;
HANDLE g_release = nullptr;
HANDLE g_left = nullptr;
HANDLE g_blockBegun = nullptr;

// Ends the program as a fault no handler takes does: the process ends on the spot. (A plain
// access violation in a window procedure would not do: the system catches it around the call and
// the message just answers 0.)
void CrashOnTheSpot()
{
    using FailFast = void(WINAPI*)(EXCEPTION_RECORD*, CONTEXT*, DWORD);
    auto const failFast = reinterpret_cast<FailFast>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "RaiseFailFastException")));
    if (failFast) failFast(nullptr, nullptr, 0);
    TerminateProcess(GetCurrentProcess(), 0xC0000602);  // STATUS_FAIL_FAST_EXCEPTION
}

LONG AskReader(char const* count)
{
    HMODULE const reader = GetModuleHandleW(ReaderName());
    auto const read = reader ? reinterpret_cast<LONG(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(reader, count)))
                             : nullptr;
    return read ? read() : -1;
}

LRESULT CALLBACK ModeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kQueryReaderHookCalls:
        return AskReader("WordReaderHookCalls");
    case kQueryReaderReads:
        return AskReader("WordReaderReads");
    case kArmFault:
        g_armed = true;
        return 0;
    case kQueryEditTextReads:
        return g_editTextReads;
    case kQueryTextCallsChanged:
        return TextCallsChanged();
    case kBlock:
        SetEvent(g_blockBegun);
        return CallWindowProcW(g_windowProc, window, message, wParam, lParam);
    default:
        return CallWindowProcW(g_windowProc, window, message, wParam, lParam);
    }
}

LRESULT CALLBACK ModeEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    bool const single = GetDlgCtrlID(window) == kSingleEdit;
    if (message == WM_GETTEXT) ++g_editTextReads;
    if (!single) return CallWindowProcW(g_multiEditProc, window, message, wParam, lParam);
    if (g_armed && (message == EM_CHARFROMPOS || message == WM_PAINT)) {
        g_armed = false;
        if (g_mode == Mode::kCrash) CrashOnTheSpot();
        SetEvent(g_entered);
        WaitForSingleObject(g_release, 30000);
        SetEvent(g_left);
    }
    return CallWindowProcW(g_editProc, window, message, wParam, lParam);
}

// The folder of this program, with a trailing backslash.
std::wstring OwnFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    DWORD const length = GetModuleFileNameW(nullptr, path, MAX_PATH + 1);
    std::wstring folder(path, length <= MAX_PATH ? length : 0);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int)
{
    wchar_t* rest = nullptr;
    long const x = std::wcstol(commandLine, &rest, 10);
    long const y = std::wcstol(rest, &rest, 10);
    while (*rest == L' ') ++rest;
    if (std::wcscmp(rest, kKeepReaderMode) == 0) g_mode = Mode::kKeepReader;
    if (std::wcscmp(rest, kHangMode) == 0) g_mode = Mode::kHang;
    if (std::wcscmp(rest, kCrashMode) == 0) g_mode = Mode::kCrash;
    KeepTextCalls();
    DWORD const self = GetCurrentProcessId();
    g_entered = CreateEventW(nullptr, TRUE, FALSE, TargetEventName(kHangEntered, self).c_str());
    g_release = CreateEventW(nullptr, TRUE, FALSE, TargetEventName(kHangRelease, self).c_str());
    g_left = CreateEventW(nullptr, TRUE, FALSE, TargetEventName(kHangLeft, self).c_str());
    g_blockBegun = CreateEventW(nullptr, FALSE, FALSE, TargetEventName(kBlockBegun, self).c_str());
    HMODULE const reader = g_mode == Mode::kKeepReader ? LoadLibraryW((OwnFolder() + ReaderName()).c_str()) : nullptr;

    // The window of kinds stands right of the target window and the painted window below that,
    // clear of the windows the tests show themselves at (20, 360) and (600, 360); both are whole
    // before the target window is shown.
    CreateKindsWindow(static_cast<int>(x) + 570, static_cast<int>(y));
    CreatePaintedWindow(nullptr, static_cast<int>(x) + 570, static_cast<int>(y) + 680);
    HWND const window = CreateTargetWindow(static_cast<int>(x), static_cast<int>(y));
    if (!window) return 1;
    g_windowProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ModeWindowProc)));
    g_editProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(GetDlgItem(window, kSingleEdit), GWLP_WNDPROC,
                                                             reinterpret_cast<LONG_PTR>(ModeEditProc)));
    g_multiEditProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(GetDlgItem(window, kMultiEdit), GWLP_WNDPROC,
                                                                  reinterpret_cast<LONG_PTR>(ModeEditProc)));
    MSG message{};
    while (IsWindow(window) && GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (message.message == WM_CLOSE) break;  // the tests post it
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (reader) FreeLibrary(reader);
    for (HANDLE event : {g_entered, g_release, g_left, g_blockBegun}) {
        if (event) CloseHandle(event);
    }
    return 0;
}
