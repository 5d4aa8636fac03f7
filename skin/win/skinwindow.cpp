#include "win/skinwindow.h"

#include "skingeometry.h"
#include "win/skingdi.h"

#include <shellapi.h>

namespace {

RECT MonitorArea(HMONITOR monitor, bool work)
{
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!monitor || !GetMonitorInfoW(monitor, &info)) return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return work ? info.rcWork : info.rcMonitor;
}

// An icon that this code extracted and must destroy.
class ExtractedIcon {
public:
    ExtractedIcon() = default;
    ~ExtractedIcon()
    {
        if (mIcon) DestroyIcon(mIcon);
    }
    ExtractedIcon(ExtractedIcon const&) = delete;
    ExtractedIcon& operator=(ExtractedIcon const&) = delete;
    HICON* Out() { return &mIcon; }
    HICON Get() const { return mIcon; }

private:
    HICON mIcon = nullptr;
};

}  // namespace

bool SkinIsRightToLeft(HWND window)
{
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
}

int SkinMirrorX(HWND window, int x)
{
    if (!SkinIsRightToLeft(window)) return x;
    RECT r{};
    GetWindowRect(window, &r);
    return SkinMirrorX(x, r.left, r.right);
}

void SkinMirrorRect(HWND window, RECT& rect)
{
    if (!SkinIsRightToLeft(window)) return;
    RECT r{};
    GetWindowRect(window, &r);
    rect = SkinToRect(SkinMirrorRect(SkinRectOf(rect), r.left, r.right));
}

bool SkinIsSizingToolWindow(HWND window)
{
    return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) && (GetWindowLongW(window, GWL_STYLE) & WS_THICKFRAME);
}

RECT SkinMonitorAreaOfWindow(HWND window, bool work)
{
    return MonitorArea(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), work);
}

RECT SkinMonitorAreaOfPoint(POINT point, bool work)
{
    return MonitorArea(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), work);
}

RECT SkinMonitorAreaOfRect(RECT const& rect, bool work)
{
    return MonitorArea(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), work);
}

void SkinKeepRectInside(RECT const& bounds, RECT& rect)
{
    rect = SkinToRect(SkinKeepInside(SkinRectOf(bounds), SkinRectOf(rect)));
}

void SkinRectToClient(HWND window, RECT& rect)
{
    auto* corners = reinterpret_cast<POINT*>(&rect);
    ScreenToClient(window, &corners[0]);
    ScreenToClient(window, &corners[1]);
}

void SkinRectToScreen(HWND window, RECT& rect)
{
    auto* corners = reinterpret_cast<POINT*>(&rect);
    ClientToScreen(window, &corners[0]);
    ClientToScreen(window, &corners[1]);
}

RECT& SkinSetRect(RECT& rect, int left, int top, int right, int bottom)
{
    rect = RECT{left, top, right, bottom};
    return rect;
}

void SkinFillSolidRect(HDC dc, RECT const& rect, COLORREF colour)
{
    skingdi::Brush brush(CreateSolidBrush(colour));
    if (brush) FillRect(dc, &rect, brush.Get());
}

void SkinFillTriangle(HDC dc, POINT const& a, POINT const& b, POINT const& c, COLORREF colour)
{
    skingdi::Brush brush(CreateSolidBrush(colour));
    skingdi::Pen pen(CreatePen(PS_SOLID, 1, colour));
    if (!brush || !pen) return;
    skingdi::Select selectBrush(dc, brush.Get());
    skingdi::Select selectPen(dc, pen.Get());
    POINT const points[3] = {a, b, c};
    Polygon(dc, points, 3);
}

bool SkinDrawWindowIcon(HWND window, HDC dc, POINT at)
{
    auto ask = [window](WPARAM kind) {
        DWORD_PTR result = 0;
        // A hung window must not hang the painting of ours.
        if (!SendMessageTimeoutW(window, WM_GETICON, kind, 0, SMTO_ABORTIFHUNG, 200, &result)) return HICON();
        return reinterpret_cast<HICON>(result);
    };
    HICON icon = ask(ICON_SMALL);
    if (!icon) icon = ask(ICON_BIG);
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, GCLP_HICONSM));
    ExtractedIcon extracted;
    if (!icon) {
        auto* module = reinterpret_cast<HMODULE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
        wchar_t path[MAX_PATH];
        DWORD const n = GetModuleFileNameW(module, path, MAX_PATH);
        if (n > 0 && n < MAX_PATH && ExtractIconExW(path, 0, nullptr, extracted.Out(), 1) > 0) icon = extracted.Get();
    }
    if (!icon) return false;
    return DrawIconEx(dc, at.x, at.y, icon, 16, 16, 0, nullptr, DI_NORMAL) != 0;
}

bool SkinIsWindowOfThisProcess(HWND window)
{
    DWORD process = 0;
    return window && IsWindow(window) && GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId();
}
