#include "controls/skinlinkwindow.h"

#include "controls/skinstatic.h"
#include "skinrecords.h"
#include "win/skinblit.h"
#include "win/skindraw.h"

SkinLinkWindow::SkinLinkWindow(SkinLiveWindow* owner) : SkinControl(owner, 41) {}

void SkinLinkWindow::DrawControl(HDC dc)
{
    HWND const window = Window();
    RECT client;
    GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    auto const* record = dynamic_cast<SkinStaticObject const*>(mRecord);
    COLORREF const windowColour = GetSysColor(COLOR_WINDOW);
    SkinMemDC links(dc, client.right, client.bottom);
    if (!links.Get()) return;
    FillRect(links.Get(), &client, GetSysColorBrush(COLOR_WINDOW));
    Default(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(links.Get()), PRF_CLIENT);
    if (record && record->mValue6 != 0) PaintBackground(dc);
    else SkinDrawStaticBackground(*this, record, dc, client);
    SkinTransparentBltFromDC(dc, 0, 0, client.right, client.bottom, links.Get(), 0, 0, windowColour);
}

LRESULT SkinLinkWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        if (!mRecord) return Default(message, wParam, lParam);
        OnPaint();
        return 1;
    case WM_ERASEBKGND:
        if (!mRecord) return Default(message, wParam, lParam);
        return 1;
    default:
        return SkinControl::WindowProc(message, wParam, lParam);
    }
}
