// The target program of the reader's guard tests (target_guard.h).
#include "target_guard.h"
#include "target_textcalls.h"

#include <winternl.h>

#include <cstring>
#include <cwchar>
#include <cstdlib>

namespace {

using namespace wordcapture_test;

HANDLE g_held = nullptr;
HANDLE g_release = nullptr;
HWND g_second = nullptr;
LONG volatile g_holdNextPaint[2] = {};

// The program's GDI objects, counted in the system's table of them that every process sees mapped
// (its address in the process environment block): the live entries that this process owns or
// that name no owner (Wine records none). GetGuiResources, which would say it, answers nothing
// under Wine.
LONG GdiObjects()
{
    struct Entry {  // a handle's entry: the same 24 bytes at both sizes under Wine
        unsigned long long object;
        unsigned short owner;
        unsigned short count;
        unsigned short unique;
        unsigned char type;
        unsigned char flags;
        unsigned long long user;
    };
    static_assert(sizeof(Entry) == 24, "the table's layout");
    using Query = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
    auto const query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (!query || query(GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) return -1;
    auto const* peb = reinterpret_cast<unsigned char const*>(basic.PebBaseAddress);
    auto const* table = *reinterpret_cast<Entry const* const*>(peb + (sizeof(void*) == 8 ? 0xF8 : 0x94));
    if (!table) return -1;
    auto const self = static_cast<unsigned short>(GetCurrentProcessId());
    LONG live = 0;
    for (int i = 0; i < 0x10000; ++i) {
        if (table[i].type != 0 && (table[i].owner == 0 || table[i].owner == self)) ++live;
    }
    return live;
}

// The pixels of the painted word `index` drawn in the text colour, read back from the window.
LONG InkAt(HWND window, WPARAM index)
{
    if (index >= sizeof kGuardPainted / sizeof kGuardPainted[0]) return -1;
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    HDC const dc = GetDC(window);
    HGDIOBJ const old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    GuardWord const& word = kGuardPainted[index];
    SIZE size{};
    GetTextExtentPoint32W(dc, word.text, static_cast<int>(std::wcslen(word.text)), &size);
    SelectObject(dc, old);
    COLORREF const ink = GetSysColor(COLOR_WINDOWTEXT);
    LONG count = 0;
    for (int y = word.y; y < word.y + size.cy; ++y) {
        for (int x = word.x; x < word.x + size.cx; ++x) count += GetPixel(dc, x, y) == ink ? 1 : 0;
    }
    ReleaseDC(window, dc);
    return count;
}

// Whether TextOutW now begins otherwise than at the start: a reader records the paint.
bool TextOutRedirected()
{
    return TextCallBeginsOtherwise("TextOutW");
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    LONG volatile& hold = g_holdNextPaint[g_second && window == g_second ? 1 : 0];
    switch (message) {
    case WM_CREATE:
        for (GuardWord const& button : kGuardButtons) {
            CreateWindowExW(0, L"Button", button.text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, button.x, button.y,
                            kGuardButtonWidth, kGuardButtonHeight, window, nullptr, nullptr, nullptr);
        }
        return 0;
    case WM_PAINT: {
        if (hold && TextOutRedirected() && InterlockedExchange(&hold, 0)) {
            SetEvent(g_held);
            // Messages other threads send meanwhile are answered: the program's other thread may
            // wait on this one (the system's window management does).
            DWORD const start = GetTickCount();
            while (GetTickCount() - start < 30000 &&
                   MsgWaitForMultipleObjects(1, &g_release, FALSE, 30000, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
                MSG pending{};
                PeekMessageW(&pending, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
            }
        }
        PAINTSTRUCT paint{};
        HDC const dc = BeginPaint(window, &paint);
        HGDIOBJ const old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkMode(dc, TRANSPARENT);
        // Only the words whose row needs painting, as a careful program draws.
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        for (GuardWord const& word : kGuardPainted) {
            if (word.y >= paint.rcPaint.bottom || word.y + metrics.tmHeight <= paint.rcPaint.top) continue;
            TextOutW(dc, word.x, word.y, word.text, static_cast<int>(std::wcslen(word.text)));
        }
        SelectObject(dc, old);
        EndPaint(window, &paint);
        return 0;
    }
    case kGuardSecondWindow:
        return reinterpret_cast<LRESULT>(g_second);
    case kGuardTextCallsChanged:
        return TextCallsChanged();
    case kGuardGdiObjects:
        return GdiObjects();
    case kGuardInkAt:
        return InkAt(window, wParam);
    case kGuardHoldNextPaint:
        InterlockedExchange(&hold, 1);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND MakeWindow(int x, int y)
{
    HWND const window = CreateWindowExW(0, kGuardTargetClass, L"guard", WS_POPUP | WS_BORDER, x, y, 400, 100, nullptr,
                                        nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window) {
        ShowWindow(window, SW_SHOWNOACTIVATE);
        UpdateWindow(window);
    }
    return window;
}

void RunMessages()
{
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

struct SecondStart {
    int x;
    int y;
    HANDLE ready;
};

DWORD WINAPI SecondThread(void* context)
{
    auto* const start = static_cast<SecondStart*>(context);
    g_second = MakeWindow(start->x, start->y);
    SetEvent(start->ready);
    if (g_second) RunMessages();
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int)
{
    wchar_t* rest = nullptr;
    int const x = static_cast<int>(std::wcstol(commandLine, &rest, 10));
    int const y = static_cast<int>(std::wcstol(rest, &rest, 10));
    KeepTextCalls();
    DWORD const self = GetCurrentProcessId();
    g_held = CreateEventW(nullptr, TRUE, FALSE, GuardEventName(kGuardHeld, self).c_str());
    g_release = CreateEventW(nullptr, TRUE, FALSE, GuardEventName(kGuardRelease, self).c_str());
    WNDCLASSW type{};
    type.lpfnWndProc = WindowProc;
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    type.lpszClassName = kGuardTargetClass;
    if (!RegisterClassW(&type)) return 1;
    // The second window first, so that the first, which the tests wait for, finds it made.
    SecondStart start{x, y + 130, CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    HANDLE const second = CreateThread(nullptr, 0, &SecondThread, &start, 0, nullptr);
    if (second) WaitForSingleObject(start.ready, 20000);
    HWND const first = MakeWindow(x, y);
    if (first) RunMessages();
    if (g_second) PostMessageW(g_second, WM_CLOSE, 0, 0);
    if (second) {
        WaitForSingleObject(second, 5000);
        CloseHandle(second);
    }
    for (HANDLE event : {start.ready, g_held, g_release}) {
        if (event) CloseHandle(event);
    }
    return 0;
}
