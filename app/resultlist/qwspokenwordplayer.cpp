// The program's spoken-word player: a hidden media window per played file.
#include "qwspokenwordplayer.h"

#include <vfw.h>

void QWMediaWindowPlayer::Play(HWND owner, std::wstring const& file)
{
    Close();
    if (!owner) return;
    mWindow = MCIWndCreateW(owner, GetModuleHandleW(nullptr), kStyle, file.c_str());
    if (!mWindow) return;
    // The style asks for no visibility, but the media window may show itself on creation.
    ShowWindow(mWindow, SW_HIDE);
    SendMessageW(mWindow, kPlayMessage, 0, 0);
}

void QWMediaWindowPlayer::Close()
{
    HWND const window = mWindow;
    mWindow = nullptr;
    if (!window || !IsWindow(window)) return;
    SendMessageW(window, WM_CLOSE, 0, 0);
    // A media window answers WM_CLOSE by closing its device; the window itself must go too.
    if (IsWindow(window)) DestroyWindow(window);
}
