// QWSpokenWordPlayer: plays one WAV file at a time for a result list, asynchronously.
//
// The program's player opens a hidden media window (MCIWndCreateW) as a child of the list
// window and sends it MCI_PLAY; the next Play and Close close it. Tests install a recording
// player in its place (QWWinListBox::SetPlayer), so no test depends on a sound device.
#pragma once

#include <windows.h>

#include <string>

class QWSpokenWordPlayer {
public:
    virtual ~QWSpokenWordPlayer() = default;
    // Stops what plays and starts `file`; `owner` is the list window.
    virtual void Play(HWND owner, std::wstring const& file) = 0;
    // Stops and closes what plays.
    virtual void Close() = 0;
    // The owner window is being destroyed and takes its child windows along: forget them
    // without touching their handles again.
    virtual void Forget() = 0;
};

class QWMediaWindowPlayer : public QWSpokenWordPlayer {
public:
    // The style of the media window: WS_CHILD | MCIWNDF_NOMENU | MCIWNDF_NOERRORDLG (a hidden
    // child that never shows an error box).
    static constexpr DWORD kStyle = 0x40004008;
    static constexpr UINT kPlayMessage = 0x806;  // MCI_PLAY

    QWMediaWindowPlayer() = default;
    ~QWMediaWindowPlayer() override { Close(); }
    QWMediaWindowPlayer(QWMediaWindowPlayer const&) = delete;
    QWMediaWindowPlayer& operator=(QWMediaWindowPlayer const&) = delete;

    void Play(HWND owner, std::wstring const& file) override;
    void Close() override;
    void Forget() override { mWindow = nullptr; }
    // The open media window, null when none.
    HWND Window() const { return mWindow; }

private:
    HWND mWindow = nullptr;
};
