#include "target_window.h"

namespace wordcapture_test {
namespace {

LONG g_passwordReads = 0;
LONG g_rightClicks = 0;
LONG g_leftClicks = 0;
LONG g_lineRequests = 0;
DWORD g_editDelay = 0;

// Counts what the tests ask about; a right click opens no context menu (a modal loop would stall
// the test's thread).
LRESULT CALLBACK CountingEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto const original = reinterpret_cast<WNDPROC>(GetPropW(window, L"WordCaptureOriginalProc"));
    if (message >= EM_GETSEL && message <= EM_GETIMESTATUS && g_editDelay) Sleep(g_editDelay);
    if (message == EM_GETLINE) ++g_lineRequests;
    switch (message) {
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
    case EM_GETLINE:
        if (GetDlgCtrlID(window) == kPasswordEdit) ++g_passwordReads;
        break;
    case WM_RBUTTONDOWN:
        ++g_rightClicks;
        break;
    case WM_LBUTTONDOWN:
        ++g_leftClicks;
        break;
    case WM_CONTEXTMENU:
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(window, L"WordCaptureOriginalProc");
        break;
    default:
        break;
    }
    return CallWindowProcW(original, window, message, wParam, lParam);
}

LRESULT CALLBACK TargetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kQueryPasswordReads:
        return g_passwordReads;
    case kQueryRightClicks:
        return g_rightClicks;
    case kQueryLeftClicks:
        return g_leftClicks;
    case kQueryLineRequests:
        return g_lineRequests;
    case kSlowEdits:
        g_editDelay = static_cast<DWORD>(wParam);
        return 0;
    case kBlock:
        Sleep(static_cast<DWORD>(wParam));
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND AddControl(HWND parent, wchar_t const* className, wchar_t const* text, DWORD style, int id, RECT const& at)
{
    HWND const control = CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                                         at.right - at.left, at.bottom - at.top, parent,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                         nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    if (lstrcmpiW(className, L"Edit") == 0) {
        auto const original = SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingEditProc));
        SetPropW(control, L"WordCaptureOriginalProc", reinterpret_cast<HANDLE>(original));
    }
    return control;
}

// The width of `text` in the stock GUI font.
int TextWidth(wchar_t const* text)
{
    HDC const dc = CreateCompatibleDC(nullptr);
    HGDIOBJ const old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SIZE size{};
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &size);
    SelectObject(dc, old);
    DeleteDC(dc);
    return size.cx;
}

}  // namespace

HWND CreateTargetWindow(int x, int y)
{
    WNDCLASSW windowClass{};
    if (!GetClassInfoW(GetModuleHandleW(nullptr), kTargetClass, &windowClass)) {
        windowClass.lpfnWndProc = TargetProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kTargetClass;
        RegisterClassW(&windowClass);
    }
    HWND const window = CreateWindowExW(WS_EX_TOPMOST, kTargetClass, L"Word capture target", WS_POPUP | WS_BORDER, x, y,
                                        560, 300, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return nullptr;
    AddControl(window, L"Edit", kPlainText, ES_AUTOHSCROLL, kSingleEdit, {10, 10, 270, 34});
    AddControl(window, L"Edit", kMultiText, ES_MULTILINE, kMultiEdit, {10, 44, 540, 120});
    AddControl(window, L"Edit", kPasswordText, ES_PASSWORD | ES_AUTOHSCROLL, kPasswordEdit, {280, 10, 540, 34});
    AddControl(window, L"Static", kPlainText, SS_LEFT, kLeftStatic, {10, 130, 270, 150});
    AddControl(window, L"Static", kPlainText, SS_CENTER, kCenterStatic, {280, 130, 540, 150});
    AddControl(window, L"Static", kPlainText, SS_RIGHT, kRightStatic, {10, 160, 270, 180});
    // Wide enough for "alpha beta" and a little more, never for "alpha beta gamma": "gamma"
    // begins the second line.
    int const wrapWidth = TextWidth(L"alpha beta") + TextWidth(L"ga") / 2;
    AddControl(window, L"Static", kWrappedText, SS_LEFT, kWrappedStatic, {280, 160, 280 + wrapWidth, 220});
    AddControl(window, L"Button", kButtonText, BS_PUSHBUTTON, kButton, {10, 230, 200, 260});
    AddControl(window, L"Static", kPrefixText, SS_LEFT, kPrefixStatic, {280, 230, 540, 250});
    AddControl(window, L"Static", kNoPrefixText, SS_LEFT | SS_NOPREFIX, kNoPrefixStatic, {280, 260, 540, 280});
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return window;
}

HWND FindShownTargetWindow()
{
    HWND const window = FindWindowW(kTargetClass, nullptr);
    return window && IsWindowVisible(window) ? window : nullptr;
}

HWND ShownWindowOf(DWORD process, wchar_t const* name)
{
    for (HWND window = FindWindowExW(nullptr, nullptr, name, nullptr); window;
         window = FindWindowExW(nullptr, window, name, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner == process && IsWindowVisible(window)) return window;
    }
    return nullptr;
}

HWND WaitForWindow(std::function<HWND()> const& find)
{
    DWORD const start = GetTickCount();
    HWND window = find();
    while (!window && GetTickCount() - start < 20000) {
        Sleep(20);
        window = find();
    }
    return window;
}

void InjectClick(bool left, WORD modifier)
{
    auto send = [](INPUT input) {
        SendInput(1, &input, sizeof input);
        Sleep(30);
    };
    auto key = [&](DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = modifier;
        input.ki.dwFlags = flags;
        send(input);
    };
    auto button = [&](DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        send(input);
    };
    if (modifier) key(0);
    button(left ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN);
    button(left ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP);
    if (modifier) key(KEYEVENTF_KEYUP);
}

}  // namespace wordcapture_test
