// AviPlayer: reads the frames of an AVI clip through the system's AVI file library
// ("avifil32.dll") and draws them through its video drawing library ("msvfw32.dll"), both loaded
// by name when the player is made (a system without them leaves the animation control native).
//
// One clip at a time: Open takes a file's first video stream and a frame decoder for it, Close
// releases stream, decoder and file (only then can the file be deleted: an open AVI stays locked
// while any of the three holds it). The player is not thread-safe: its owner serialises Open,
// Close and DrawFrame (the animation control draws from its worker under its own lock).
#ifndef SORVO_SKIN_CONTROLS_AVIPLAYER_H
#define SORVO_SKIN_CONTROLS_AVIPLAYER_H

#include <windows.h>
#include <vfw.h>

#include <cstdint>

class AviPlayer {
public:
    AviPlayer();
    ~AviPlayer();
    AviPlayer(AviPlayer const&) = delete;
    AviPlayer& operator=(AviPlayer const&) = delete;

    // Both libraries and every function the player calls were found.
    bool Loaded() const { return mLoaded; }

    // Opens a clip; false (nothing open) for a file that cannot be opened, has no video stream,
    // a rate or scale of 0, no frames or no decoder for its format.
    bool Open(wchar_t const* path);
    void Close();
    bool IsOpen() const { return mStream != nullptr; }

    int FrameCount() const { return mFrameCount; }
    SIZE FrameSize() const { return mFrameSize; }
    // Milliseconds between frames (at least 1).
    std::uint32_t Interval() const { return mInterval; }

    // Draws frame (clamped into the clip) at (x, y) in its own size; false when nothing was drawn
    // (no clip, or the decoder gave no picture).
    bool DrawFrame(HDC dc, int x, int y, int frame);

private:
    template <typename F>
    bool Find(HMODULE module, char const* name, F& function);

    HMODULE mAvifil = nullptr;
    HMODULE mMsvfw = nullptr;
    bool mLoaded = false;
    bool mInitialised = false;  // AVIFileInit ran; AVIFileExit is owed

    decltype(&AVIFileInit) mFileInit = nullptr;
    decltype(&AVIFileExit) mFileExit = nullptr;
    decltype(&AVIFileOpenW) mFileOpen = nullptr;
    decltype(&AVIFileInfoW) mFileInfo = nullptr;
    decltype(&AVIFileGetStream) mGetStream = nullptr;
    decltype(&AVIFileRelease) mFileRelease = nullptr;
    decltype(&AVIStreamGetFrameOpen) mFrameOpen = nullptr;
    decltype(&AVIStreamGetFrame) mGetFrame = nullptr;
    decltype(&AVIStreamGetFrameClose) mFrameClose = nullptr;
    decltype(&AVIStreamStart) mStreamStart = nullptr;
    decltype(&AVIStreamLength) mStreamLength = nullptr;
    decltype(&AVIStreamReadFormat) mReadFormat = nullptr;
    decltype(&AVIStreamRelease) mStreamRelease = nullptr;
    decltype(&DrawDibOpen) mDibOpen = nullptr;
    decltype(&DrawDibDraw) mDibDraw = nullptr;
    decltype(&DrawDibClose) mDibClose = nullptr;

    PAVIFILE mFile = nullptr;
    PAVISTREAM mStream = nullptr;
    PGETFRAME mDecoder = nullptr;
    HDRAWDIB mDraw = nullptr;
    AVIFILEINFOW mInfo{};
    long mStart = 0;
    int mFrameCount = 0;
    SIZE mFrameSize{0, 0};
    std::uint32_t mInterval = 0;
};

#endif
