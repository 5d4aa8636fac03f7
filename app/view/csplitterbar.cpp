#include "csplitterbar.h"

#include "classlib/gdi.h"
#include "qwproductflags.h"
#include "qwskintable.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdint>

classlib::MessageMap const& CSplitterBar::ClassMap()
{
    using On = classlib::Handlers<CSplitterBar>;
    static classlib::MessageMap const map(&classlib::Window::ClassMap(), {
        On::Message(WM_CREATE, &CSplitterBar::OnCreate),
        On::Message(WM_DESTROY, &CSplitterBar::OnDestroy),
        On::Message(WM_PAINT, &CSplitterBar::OnPaint),
        On::Message(WM_NCHITTEST, &CSplitterBar::OnNcHitTest),
        On::Message(WM_SETCURSOR, &CSplitterBar::OnSetCursor),
        On::Message(WM_LBUTTONDOWN, &CSplitterBar::OnLButtonDown),
        On::Message(WM_MOUSEMOVE, &CSplitterBar::OnMouseMove),
        On::Message(WM_LBUTTONUP, &CSplitterBar::OnLButtonUp),
        On::Message(WM_CAPTURECHANGED, &CSplitterBar::OnCaptureChanged),
        On::Message(kSkinChangedMessage, &CSplitterBar::OnSkinChanged),
    });
    return map;
}

bool CSplitterBar::Create(DWORD style, RECT const& rect, HWND parent, UINT id)
{
    return CreateEx(0, nullptr, std::wstring(), style, rect, parent, id);
}

LRESULT CSplitterBar::OnCreate(WPARAM, LPARAM)
{
    skinned_ = !QWProductFlags::Has(kQWFlagSkinningOff);
    if (skinned_) {
        LoadSplitterColors();
        qwskin::SkinAddNotifyWindow(Handle(), kSkinChangedMessage);
    }
    GetWindowRect(Handle(), &barRect_);
    SetWindowPos(Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    RECT client{};
    GetClientRect(GetParent(Handle()), &client);
    lower_ = client.top;
    upper_ = client.bottom;
    return 0;
}

LRESULT CSplitterBar::OnDestroy(WPARAM, LPARAM)
{
    // The toolkit keeps every registered window: a dead handle would stay in its table.
    if (skinned_) qwskin::SkinRemoveNotifyWindow(Handle());
    return Default();
}

void CSplitterBar::LoadSplitterColors()
{
    QWSkinObject const object = qwskin::SkinFindObject(L"Splitter");
    if (!object) return;
    struct Property {
        wchar_t const* name;
        COLORREF* field;
        int system;
    };
    Property const properties[] = {
        {L"BGColor", &background_, COLOR_BTNFACE},
        {L"Highlight", &highlight_, COLOR_BTNHIGHLIGHT},
        {L"Shadow", &shadow_, COLOR_BTNSHADOW},
    };
    for (Property const& property : properties) {
        uint32_t value = 0;
        *property.field = qwskin::SkinQueryObjectData(object, property.name, &value)
                              ? static_cast<COLORREF>(value)
                              : GetSysColor(property.system);
    }
}

LRESULT CSplitterBar::OnSkinChanged(WPARAM, LPARAM)
{
    background_ = GetSysColor(COLOR_BTNFACE);
    highlight_ = GetSysColor(COLOR_BTNHIGHLIGHT);
    shadow_ = GetSysColor(COLOR_BTNSHADOW);
    LoadSplitterColors();
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return 1;
}

LRESULT CSplitterBar::OnPaint(WPARAM, LPARAM)
{
    if (!GetUpdateRect(Handle(), nullptr, FALSE)) return 0;
    classlib::PaintDC paint(Handle());
    RECT client{};
    GetClientRect(Handle(), &client);
    classlib::Brush const fill(CreateSolidBrush(background_));
    FillRect(paint.Get(), &client, fill.Get());
    classlib::Pen const light(CreatePen(PS_SOLID, 1, highlight_));
    classlib::Pen const dark(CreatePen(PS_SOLID, 1, shadow_));
    int const right = client.right - 1;
    int const bottom = client.bottom - 1;
    {
        classlib::SelectScope select(paint.Get(), light.Get());
        MoveToEx(paint.Get(), client.left, bottom, nullptr);
        LineTo(paint.Get(), client.left, client.top);
        LineTo(paint.Get(), right, client.top);
    }
    {
        classlib::SelectScope select(paint.Get(), dark.Get());
        MoveToEx(paint.Get(), right, client.top, nullptr);
        LineTo(paint.Get(), right, bottom);
        LineTo(paint.Get(), client.left - 1, bottom);
    }
    return 0;
}

LRESULT CSplitterBar::OnNcHitTest(WPARAM, LPARAM)
{
    return HTCLIENT;
}

LRESULT CSplitterBar::OnSetCursor(WPARAM, LPARAM)
{
    DWORD const position = GetMessagePos();
    POINT const point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    RECT bar{};
    GetWindowRect(Handle(), &bar);
    if (!PtInRect(&bar, point)) return Default();
    SetCursor(classlib::SplitterCursor(false));
    return TRUE;
}

RECT CSplitterBar::BarInParent() const
{
    RECT rect = barRect_;
    MapWindowPoints(nullptr, GetParent(Handle()), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void CSplitterBar::SetPanes(HWND first, HWND second)
{
    first_ = first;
    second_ = second;
    if (!first_ || !second_) return;
    HWND const parent = GetParent(Handle());
    RECT top{};
    GetWindowRect(first_, &top);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&top), 2);
    RECT bottom{};
    GetWindowRect(second_, &bottom);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bottom), 2);
    int const half = GetSystemMetrics(SM_CXFRAME) / 2;
    MoveWindow(Handle(), top.left, top.bottom - half, top.right - top.left, 2 * half, TRUE);
    GetWindowRect(Handle(), &barRect_);
    LayoutPanes();
    lower_ = top.top + minPane_;
    upper_ = bottom.bottom - minPane_;
}

void CSplitterBar::LayoutPanes()
{
    if (!first_ || !second_) return;
    HWND const parent = GetParent(Handle());
    RECT bar{};
    GetWindowRect(Handle(), &bar);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bar), 2);
    int const border = GetSystemMetrics(SM_CXBORDER);
    RECT top{};
    GetWindowRect(first_, &top);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&top), 2);
    RECT bottom{};
    GetWindowRect(second_, &bottom);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&bottom), 2);
    int const topEnd = bar.top + border;
    int const bottomStart = bar.bottom - border;
    MoveWindow(first_, top.left, top.top, top.right - top.left, std::max(topEnd - static_cast<int>(top.top), 0), TRUE);
    MoveWindow(second_, bottom.left, bottomStart, bottom.right - bottom.left,
               std::max(static_cast<int>(bottom.bottom) - bottomStart, 0), TRUE);
    InvalidateRect(parent, nullptr, TRUE);
}

void CSplitterBar::EraseTracker()
{
    if (!trackerShown_) return;
    classlib::WindowDC dc(GetParent(Handle()));
    classlib::DrawDragRect(dc.Get(), lastTracker_);
    trackerShown_ = false;
}

void CSplitterBar::TrackAt(POINT screenPoint)
{
    HWND const parent = GetParent(Handle());
    POINT point = screenPoint;
    ScreenToClient(parent, &point);
    if (point.y < lower_ || point.y > upper_) return;
    RECT tracker = BarInParent();
    OffsetRect(&tracker, 0, point.y - tracker.top);
    classlib::WindowDC dc(parent);
    if (trackerShown_) classlib::DrawDragRect(dc.Get(), lastTracker_);
    classlib::DrawDragRect(dc.Get(), tracker);
    lastTracker_ = tracker;
    trackerShown_ = true;
}

LRESULT CSplitterBar::OnLButtonDown(WPARAM, LPARAM lParam)
{
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(Handle(), &point);
    RECT bar{};
    GetWindowRect(Handle(), &bar);
    // An empty range (panes lower than two minimum panes) would drop the bar outside them.
    if (!PtInRect(&bar, point) || lower_ > upper_) return Default();
    SetCapture(Handle());
    dragging_ = true;
    barRect_ = bar;
    TrackAt(point);
    return 0;
}

LRESULT CSplitterBar::OnMouseMove(WPARAM wParam, LPARAM lParam)
{
    if (!dragging_ || !(wParam & MK_LBUTTON)) return Default();
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ClientToScreen(Handle(), &point);
    TrackAt(point);
    return 0;
}

LRESULT CSplitterBar::OnLButtonUp(WPARAM, LPARAM lParam)
{
    if (dragging_) {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(Handle(), &point);
        EraseTracker();
        HWND const parent = GetParent(Handle());
        POINT lowest{0, lower_};
        POINT highest{0, upper_};
        ClientToScreen(parent, &lowest);
        ClientToScreen(parent, &highest);
        int const y = std::clamp(static_cast<int>(point.y), static_cast<int>(lowest.y), static_cast<int>(highest.y));
        RECT moved = barRect_;
        OffsetRect(&moved, 0, y - moved.top);
        barRect_ = moved;
        RECT inParent = BarInParent();
        MoveWindow(Handle(), inParent.left, inParent.top, inParent.right - inParent.left,
                   inParent.bottom - inParent.top, TRUE);
        UpdateWindow(Handle());
        dragging_ = false;  // before the release: losing the capture now is no cancel
        ReleaseCapture();
        LayoutPanes();
        SendMessageW(parent, kSplitterMovedMessage, 0, 0);
    }
    return Default();
}

LRESULT CSplitterBar::OnCaptureChanged(WPARAM, LPARAM)
{
    // The capture went elsewhere mid-drag (another window, a box): end the drag unmoved and take
    // the tracker off the parent.
    if (dragging_) {
        dragging_ = false;
        EraseTracker();
    }
    return Default();
}
