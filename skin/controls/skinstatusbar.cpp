#include "controls/skinstatusbar.h"

#include "win/skindraw.h"
#include "win/skingdi.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace {

// The most parts a status bar has (SB_SETPARTS takes no more).
constexpr int kPartLimit = 256;

}  // namespace

SkinStatusBar::SkinStatusBar(SkinLiveWindow* owner) : SkinControl(owner, 15) {}

SkinObject* SkinStatusBar::SetSkinObject(SkinObject* record)
{
    return SkinControl::SetSkinObject(record && record->TypeId() == 15 ? record : &mOwn);
}

bool SkinStatusBar::Attach(HWND window)
{
    if (!SkinControl::Attach(window)) return false;
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_CLIPCHILDREN);
    return true;
}

LRESULT SkinStatusBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return SkinControl::WindowProc(message, wParam, lParam);
    HWND const window = Window();
    RECT client;
    GetClientRect(window, &client);
    HDC const dc = GetDC(window);
    if (!dc) return 0;
    if (client.right > 0 && client.bottom > 0) {
        SkinMemDC memory(dc, client.right, client.bottom);
        // Validated first: the native procedure finds nothing left to paint on the screen.
        ValidateRect(window, nullptr);
        CallSaved(WM_PAINT, 0, 0);
        DrawControl(memory.Get());
        BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
    } else {
        ValidateRect(window, nullptr);
    }
    ReleaseDC(window, dc);
    return 0;
}

void SkinStatusBar::DrawControl(HDC dc)
{
    HWND const window = Window();
    auto const* record = mRecord && mRecord->TypeId() == 15 ? static_cast<SkinStatusBarObject const*>(mRecord) : &mOwn;
    COLORREF const face = GetSysColor(COLOR_3DFACE);
    RECT client;
    GetClientRect(window, &client);
    DrawFramedImage(Skin(), dc, client, record->mBackground, face, true, RightToLeft());

    skingdi::Select font(dc, WindowFont());
    COLORREF const oldColour = SetTextColor(dc, static_cast<COLORREF>(record->mColor2));
    int const oldMode = SetBkMode(dc, TRANSPARENT);
    int const parts = std::min(static_cast<int>(CallSaved(SB_GETPARTS, 0, 0)), kPartLimit);
    std::wstring text;
    for (int i = 0; i < parts; ++i) {
        RECT r{};
        if (!CallSaved(SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
        DrawFramedImage(Skin(), dc, r, record->mBar, face, true, RightToLeft());
        r.left += record->mBar.margins.left;
        r.right -= record->mBar.margins.right;
        auto const info = static_cast<DWORD>(CallSaved(SB_GETTEXTLENGTHW, static_cast<WPARAM>(i), 0));
        // The high word is the part's type: an owner-drawn part holds a value, not a text.
        if ((HIWORD(info) & SBT_OWNERDRAW) || LOWORD(info) == 0) continue;
        // SB_GETTEXTW takes no buffer size: sized from the length.
        text.assign(static_cast<std::size_t>(LOWORD(info)) + 1, L'\0');
        CallSaved(SB_GETTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]));
        text.resize(wcsnlen(text.c_str(), LOWORD(info)));
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
}
