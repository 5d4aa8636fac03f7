#include "frames/skinmdiclient.h"

#include "frames/skinborderedwindow.h"
#include "frames/skinframe.h"
#include "skinrecords.h"
#include "win/skindraw.h"

SkinMdiClient::SkinMdiClient(SkinFrame& frame) : SkinWindowCore(0, &frame) {}

SkinMdiClient::~SkinMdiClient() = default;

SkinFrame* SkinMdiClient::Frame() const
{
    return static_cast<SkinFrame*>(Owner());
}

bool SkinMdiClient::Erase(HDC dc)
{
    SkinFrame const* frame = Frame();
    SkinFrameWndObject const* record = frame ? frame->FrameRecord() : nullptr;
    if (!record || !dc) return false;
    RECT client;
    GetClientRect(Window(), &client);
    SkinImageRef image = record->mImage6;
    image.mode = record->mValue5;
    DrawSkinImage(frame->Skin(), dc, client, image, record->mClientFill, true, RightToLeft());
    return true;
}

LRESULT SkinMdiClient::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Window();
    if (!window) return SkinWindowCore::WindowProc(message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND:
        if (Erase(reinterpret_cast<HDC>(wParam))) return 1;
        return Default(message, wParam, lParam);
    case WM_MDIDESTROY: {
        BOOL maximised = FALSE;
        auto* const active = reinterpret_cast<HWND>(SendMessageW(window, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)));
        if (active && maximised) SendMessageW(active, WM_SYSCOMMAND, SC_RESTORE, 0);
        if (!Window() || IsDestroyed()) return 0;
        return Default(message, wParam, lParam);
    }
    case WM_SKIN_MDICHILDCLOSED:
        if (!SendMessageW(window, WM_MDIGETACTIVE, 0, 0) && lParam) {
            InvalidateRect(window, reinterpret_cast<RECT const*>(lParam), TRUE);
            UpdateWindow(window);
        }
        return 0;
    default:
        return SkinWindowCore::WindowProc(message, wParam, lParam);
    }
}
