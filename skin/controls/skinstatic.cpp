#include "controls/skinstatic.h"

#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "win/skinwindow.h"

#include <cstring>

namespace {

constexpr int kStaticTextLimit = 1024;

bool IsZero(SkinRect const& r)
{
    return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0;
}

}  // namespace

SkinStatic::SkinStatic(SkinLiveWindow* owner) : SkinControl(owner, 14) {}

SkinStaticPath SkinStatic::Path() const
{
    return Window() ? SkinStaticPathOf(static_cast<std::uint32_t>(GetWindowLongPtrW(Window(), GWL_STYLE))) : SkinStaticPath::Native;
}

SkinTextStyle SkinTextStyleFromRect(SkinRect const& rect, SkinTextStyle const& fallback)
{
    SkinTextStyle style;
    static_assert(sizeof style == sizeof rect, "a text style fills a rectangle's 16 bytes");
    if (IsZero(rect)) return fallback;
    std::memcpy(static_cast<void*>(&style), &rect, sizeof style);
    return style;
}

SkinTextStyle SkinStatic::DisabledStyle(SkinStaticObject const& record)
{
    SkinTextStyle grey = record.mText;
    COLORREF const colour = GetSysColor(COLOR_GRAYTEXT);
    grey.color[0] = GetRValue(colour);
    grey.color[1] = GetGValue(colour);
    grey.color[2] = GetBValue(colour);
    return SkinTextStyleFromRect(record.mRect1, grey);
}

bool SkinStatic::Attach(HWND window)
{
    if (!window) return false;
    auto const style = static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_STYLE));
    if (SkinStaticPathOf(style) == SkinStaticPath::Unskinned) return false;
    if (!SkinControl::Attach(window)) return false;
    auto const* record = dynamic_cast<SkinStaticObject const*>(mRecord);
    if (record && record->mValue6 != 0) MakeTransparent();
    RepaintParentUnder();
    return true;
}

void SkinDrawStaticBackground(SkinControl& control, SkinStaticObject const* record, HDC dc, RECT const& client)
{
    (void)control;
    if (!record) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
        return;
    }
    DrawFramedImage(record->Owner(), dc, client, record->mBackground, static_cast<COLORREF>(record->mColor1), true,
                    SkinIsRightToLeft(control.Window()));
}

void SkinStatic::DrawBackground(HDC dc, RECT const& client)
{
    auto const* record = dynamic_cast<SkinStaticObject const*>(mRecord);
    if (record && record->mValue6 != 0) PaintBackground(dc);
    else SkinDrawStaticBackground(*this, record, dc, client);
}

void SkinStatic::DrawIcon(HDC dc)
{
    HWND const window = Window();
    auto const icon = reinterpret_cast<HICON>(SendMessageW(window, STM_GETICON, 0, 0));
    if (!icon) return;
    if (GetWindowLongPtrW(window, GWL_STYLE) & SS_CENTERIMAGE) {
        DrawIconEx(dc, 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    } else {
        ::DrawIcon(dc, 0, 0, icon);
    }
}

void SkinStatic::DrawBitmap(HDC dc, RECT const& client)
{
    HWND const window = Window();
    auto const bitmap = reinterpret_cast<HBITMAP>(SendMessageW(window, STM_GETIMAGE, IMAGE_BITMAP, 0));
    BITMAP info{};
    if (!bitmap || !GetObjectW(bitmap, sizeof info, &info)) return;
    // The bitmap's own size: a client-sized copy from a smaller bitmap shows black beside it.
    int x = 0, y = 0;
    if (GetWindowLongPtrW(window, GWL_STYLE) & SS_CENTERIMAGE) {
        x = (client.right - info.bmWidth) / 2;
        y = (client.bottom - info.bmHeight) / 2;
    }
    skingdi::DC mem = skingdi::DC::Compatible(dc);
    if (!mem) return;
    skingdi::Select select(mem.Get(), bitmap);
    BitBlt(dc, x, y, info.bmWidth, info.bmHeight, mem.Get(), 0, 0, SRCCOPY);
}

void SkinStatic::DrawControl(HDC dc)
{
    HWND const window = Window();
    RECT client;
    GetClientRect(window, &client);
    switch (Path()) {
    case SkinStaticPath::Icon:
        DrawIcon(dc);
        return;
    case SkinStaticPath::Bitmap:
        DrawBitmap(dc, client);
        return;
    case SkinStaticPath::Text:
        break;
    default:
        return;
    }
    DrawBackground(dc, client);
    auto const* record = dynamic_cast<SkinStaticObject const*>(mRecord);
    if (!record) return;
    wchar_t text[kStaticTextLimit + 1];
    int const length = GetWindowTextW(window, text, kStaticTextLimit + 1);
    if (length <= 0) return;
    auto const style = static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_STYLE));
    UINT const format = SkinStaticTextFormat(style, SkinIsRightToLeft(window));
    bool const disabled = !IsWindowEnabled(window) && !(style & SS_EDITCONTROL);
    SkinTextStyle const textStyle = disabled ? DisabledStyle(*record) : record->mText;
    skingdi::SavedState saved(dc);
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    skingdi::Select font(dc, WindowFont());
    SkinDrawStyledText(dc, client, textStyle, text, length, format);
}

LRESULT SkinStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Window();
    SkinStaticPath const path = Path();
    if (path == SkinStaticPath::Native && (message == WM_PAINT || message == WM_ERASEBKGND || message == WM_ENABLE || message == WM_SETTEXT))
        return Default(message, wParam, lParam);
    switch (message) {
    case WM_ENABLE:
    case WM_SETTEXT: {
        LRESULT const result = Hidden(message, wParam, lParam);
        if (IsWindow(window)) {
            InvalidateRect(window, nullptr, FALSE);
            UpdateWindow(window);
        }
        return result;
    }
    case WM_PAINT:
        if (path == SkinStaticPath::Text) {
            OnPaint();  // one memory picture, one BitBlt
        } else {
            PAINTSTRUCT ps;
            HDC const dc = BeginPaint(window, &ps);
            if (dc) DrawControl(dc);
            EndPaint(window, &ps);
        }
        return 0;
    case WM_ERASEBKGND:
        if (path == SkinStaticPath::Text) return 1;  // the paint covers the client area
        return Default(message, wParam, lParam);
    default:
        return SkinControl::WindowProc(message, wParam, lParam);
    }
}
