#include "scrollbars/scrollwindow.h"

#include "hooks/realuser32.h"

namespace {

wchar_t const kClass[] = L"SorvoScrollTestWindow";

void Register()
{
    static bool const done = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kClass;
        return RegisterClassW(&wc) != 0;
    }();
    (void)done;
}

}  // namespace

ScrollTestWindow::ScrollTestWindow(DWORD exStyle, int width, int height, DWORD style, bool show)
{
    Register();
    mWindow = CreateWindowExW(exStyle, kClass, L"scroll", style | WS_HSCROLL | WS_VSCROLL, 40, 40, width, height,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(mWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(mWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc));
    if (show) {
        ShowWindow(mWindow, SW_SHOWNORMAL);
        UpdateWindow(mWindow);
    }
}

ScrollTestWindow::~ScrollTestWindow()
{
    if (IsWindow(mWindow)) DestroyWindow(mWindow);
}

LRESULT CALLBACK ScrollTestWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<ScrollTestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && (message == WM_HSCROLL || message == WM_VSCROLL))
        self->codes.push_back(ScrollCode{message, LOWORD(wParam), static_cast<short>(HIWORD(wParam))});
    if (self && message == WM_NCPAINT) ++self->ncPaints;
    return DefWindowProcW(window, message, wParam, lParam);
}

std::vector<int> ScrollTestWindow::Codes(UINT message) const
{
    std::vector<int> out;
    for (ScrollCode const& c : codes)
        if (c.message == message) out.push_back(c.code);
    return out;
}

RECT ScrollTestWindow::ClientOnScreen() const
{
    RECT r{};
    GetClientRect(mWindow, &r);
    MapWindowPoints(mWindow, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

POINT ScrollTestWindow::VerticalAt(int fromTop) const
{
    RECT const c = ClientOnScreen();
    bool const left = (GetWindowLongW(mWindow, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    int const half = GetSystemMetrics(SM_CXVSCROLL) / 2;
    return POINT{left ? c.left - half - 1 : c.right + half, c.top + fromTop};
}

POINT ScrollTestWindow::HorizontalAt(int fromLeft) const
{
    RECT const c = ClientOnScreen();
    return POINT{c.left + fromLeft, c.bottom + GetSystemMetrics(SM_CYHSCROLL) / 2};
}

void ScrollTestWindow::Press(POINT screen, WPARAM hit)
{
    SendMessageW(mWindow, WM_NCLBUTTONDOWN, hit, MAKELPARAM(screen.x, screen.y));
}

void ScrollTestWindow::MoveTo(POINT screen)
{
    POINT p = screen;
    ScreenToClient(mWindow, &p);
    SendMessageW(mWindow, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(static_cast<short>(p.x), static_cast<short>(p.y)));
}

void ScrollTestWindow::Release() { SendMessageW(mWindow, WM_LBUTTONUP, 0, 0); }

void SetValues(HWND window, int bar, int min, int max, int page, int pos)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_ALL;
    si.nMin = min;
    si.nMax = max;
    si.nPage = static_cast<UINT>(page);
    si.nPos = pos;
    SetScrollInfo(window, bar, &si, TRUE);
}
