#include "controls/skingroupbox.h"

#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "win/skinwindow.h"

namespace {

constexpr int kCaptionLimit = 200;

}  // namespace

SkinGroupBox::SkinGroupBox(SkinLiveWindow* owner) : SkinControl(owner, 8) {}

bool SkinGroupBox::Attach(HWND window)
{
    if (!SkinControl::Attach(window)) return false;
    MakeTransparent();
    RepaintParentUnder();
    return true;
}

SkinGroupLayout SkinGroupBox::Layout(HDC dc, wchar_t const* caption, int length) const
{
    RECT client;
    GetClientRect(Window(), &client);
    skingdi::Select font(dc, WindowFont());
    SIZE size{};
    if (length > 0)
        GetTextExtentPoint32W(dc, caption, length, &size);
    else
        GetTextExtentPoint32W(dc, L"A", 1, &size);
    auto const* record = dynamic_cast<SkinGroupBoxObject const*>(mRecord);
    SkinRect const margins = record ? record->mBackground.margins : SkinRect{};
    auto const style = static_cast<std::uint32_t>(GetWindowLongPtrW(Window(), GWL_STYLE));
    return SkinLayoutGroupBox(SkinRect{client.left, client.top, client.right, client.bottom}, size.cx, size.cy, margins, style);
}

void SkinGroupBox::DrawControl(HDC dc)
{
    auto const* record = dynamic_cast<SkinGroupBoxObject const*>(mRecord);
    HWND const window = Window();
    if (!record || !window) return;
    SkinDataManager const* skin = record->Owner();
    bool const rtl = SkinIsRightToLeft(window);
    wchar_t caption[kCaptionLimit + 1];
    int const length = GetWindowTextW(window, caption, kCaptionLimit + 1);
    SkinGroupLayout const layout = Layout(dc, caption, length);
    RECT client;
    GetClientRect(window, &client);

    auto withBackground = [&](RECT const& part) {
        SkinMemDC mem(dc, client.right, client.bottom);
        if (!mem.Get()) return;
        PaintBackground(mem.Get());
        BitBlt(dc, part.left, part.top, part.right - part.left, part.bottom - part.top, mem.Get(), part.left, part.top, SRCCOPY);
    };
    if (mFontChanged) {
        // The old frame is erased with what lies under it.
        withBackground(mFrame);
        mFontChanged = false;
    }
    mFrame = SkinToRect(layout.frame);
    DrawFramedBorder(skin, dc, mFrame, record->mFrame, GetSysColor(COLOR_3DFACE), rtl);
    if (length <= 0) return;
    RECT captionRect = SkinToRect(layout.caption);
    if (record->mValue6 != 0) {
        withBackground(captionRect);
    } else {
        DrawFramedImage(skin, dc, captionRect, record->mBackground, static_cast<COLORREF>(record->mColor1), true, rtl);
    }
    captionRect.left += record->mBackground.margins.left;
    captionRect.top += record->mBackground.margins.top;
    captionRect.right -= record->mBackground.margins.right;
    captionRect.bottom -= record->mBackground.margins.bottom;
    skingdi::Select font(dc, WindowFont());
    SkinDrawStyledText(dc, captionRect, record->mCaption, caption, length,
                       DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void SkinGroupBox::OnSetText(WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    HWND const window = Window();
    wchar_t old[kCaptionLimit + 1];
    int const oldLength = static_cast<int>(Default(WM_GETTEXT, kCaptionLimit + 1, reinterpret_cast<LPARAM>(old)));
    auto const* text = reinterpret_cast<wchar_t const*>(lParam);
    int const newLength = text ? lstrlenW(text) : 0;
    bool const shorter = newLength < oldLength;
    SkinGroupLayout before{};
    if (shorter) {
        HDC const dc = GetDC(window);
        before = Layout(dc, old, oldLength);
        ReleaseDC(window, dc);
    }
    result = Hidden(WM_SETTEXT, wParam, lParam);
    if (!IsWindow(window)) return;
    if (!shorter) {
        HDC const dc = GetDC(window);
        SkinGroupLayout const after = Layout(dc, text, newLength);
        ReleaseDC(window, dc);
        RECT r = SkinToRect(after.caption);
        InvalidateRect(window, &r, TRUE);
        UpdateWindow(window);
        return;
    }
    if (HWND parent = GetParent(window)) {
        RECT r = SkinToRect(before.caption);
        MapWindowPoints(window, parent, reinterpret_cast<POINT*>(&r), 2);
        InvalidateRect(parent, &r, TRUE);
        UpdateWindow(parent);
    }
    RECT frame = mFrame;
    InvalidateRect(window, &frame, TRUE);
    UpdateWindow(window);
}

LRESULT SkinGroupBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Window();
    switch (message) {
    case WM_ENABLE: {
        LRESULT const result = Hidden(message, wParam, lParam);
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        return result;
    }
    case WM_SETTEXT: {
        LRESULT result = 0;
        OnSetText(wParam, lParam, result);
        return result;
    }
    case WM_SETFONT: {
        LRESULT const result = Hidden(message, wParam, lParam);
        mFontChanged = true;
        InvalidateRect(window, nullptr, TRUE);
        return result;
    }
    case WM_PAINT: {
        // Drawn straight: the inside stays the parent's.
        PAINTSTRUCT ps;
        HDC const dc = BeginPaint(window, &ps);
        if (dc) DrawControl(dc);
        EndPaint(window, &ps);
        // The controls inside the box go over the frame, and over the inside a new font erased.
        // Those that start a group too: every label of a resource template does.
        RECT mine;
        GetWindowRect(window, &mine);
        for (HWND w = GetWindow(window, GW_HWNDNEXT); w; w = GetWindow(w, GW_HWNDNEXT)) {
            RECT r, overlap;
            GetWindowRect(w, &r);
            if (IntersectRect(&overlap, &r, &mine)) RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        return 0;
    }
    default:
        return SkinControl::WindowProc(message, wParam, lParam);
    }
}
