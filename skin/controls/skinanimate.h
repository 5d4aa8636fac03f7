// SkinAnimate: the animation control ("SysAnimate32") playing its clips itself, through an
// AviPlayer, on a worker thread of its own, each frame drawn over the skin's background (or, with
// ACS_TRANSPARENT, over what lies under the control).
//
// Threads: the worker draws and advances, nothing else. It sends no message: the background it
// draws on (the backdrop) is taken on the window's thread (open, WM_SIZE, skin change, paint)
// into a bitmap the worker only reads, and a clip that ends by itself is reported by a posted
// kSkinAnimateEnded, on which the window's thread joins the worker and tells the parent
// ACN_STOP. Player, run and backdrop are shared under mLock with WM_PAINT, which always draws
// the current frame. Stop, WM_DESTROY, Detach and the destructor wait for the worker to end
// (serving only messages sent from other threads meanwhile), without a time-out: nothing is
// released under a worker that may still draw.
//
// Clips from resources are written to a temporary file ("SM*.AVI" in the temporary folder),
// which stays while the clip is open (the system keeps an open clip's file locked) and is
// deleted when the clip is closed: ACM_OPEN of another clip or of none, destroy and detach.
//
// Record fields (Animate): Background is the background image drawn over Color1 under the
// frames; a control without a record draws them over the 3-D face colour. Image is the border,
// drawn over the ring the extended style gives the window (as the bordered controls draw theirs);
// an empty one leaves the control its own border.
#ifndef SORVO_SKIN_CONTROLS_SKINANIMATE_H
#define SORVO_SKIN_CONTROLS_SKINANIMATE_H

#include "controls/animateframes.h"
#include "controls/aviplayer.h"
#include "controls/skincontrol.h"
#include "win/skingdi.h"

#include <string>

// Posted by the worker to its window when the clip ended by itself (wParam the run's number).
constexpr UINT kSkinAnimateEnded = 0x17A0;

class SkinAnimate : public SkinControl {
public:
    explicit SkinAnimate(SkinLiveWindow* owner);
    ~SkinAnimate() override;

    // Fails (the control stays native) when the AVI libraries could not be loaded.
    bool Attach(HWND window) override;
    // Stops, closes the clip and deletes its temporary file, then lets the window go.
    void Detach() override;
    SkinObject* SetSkinObject(SkinObject* record) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The backdrop and the current frame, composed into dc (client coordinates).
    void DrawControl(HDC dc) override;

    bool Playing() const { return mThread != nullptr; }
    // The temporary file of the open clip, empty when it came from a file of its own.
    std::wstring const& TempFile() const { return mTempFile; }
    // Animation workers running in the process.
    static int LiveWorkers();
    // Frames the workers of the process have put on screen (for the benchmark).
    static long FramesDrawn();

private:
    LRESULT OnOpen(HINSTANCE module, wchar_t const* name);
    LRESULT OnPlay(int repeat, int first, int last);
    void Start();
    void Stop();
    // Stops and releases the clip; deletes its temporary file.
    void CloseClip();
    bool OpenResource(HINSTANCE module, wchar_t const* name);
    void OnEnded(WPARAM run);
    void Notify(WORD code);
    // Takes what the frames are drawn over, on the window's thread.
    void TakeBackdrop();
    // Composes backdrop and frame into target with one BitBlt; the caller holds mLock. With
    // frameOnly nothing is put on target when the frame cannot be decoded (false).
    bool Compose(HDC target, bool frameOnly);
    static DWORD WINAPI WorkerMain(void* self);
    void Work();

    AviPlayer mPlayer;
    HANDLE mStopEvent = nullptr;  // auto-reset; reset before each start
    HANDLE mThread = nullptr;     // the running worker (window thread only)
    CRITICAL_SECTION mLock;
    // Under mLock: the run, the player's decoder, the backdrop.
    SkinAnimateRun mRun;
    skingdi::Bitmap mBackdrop;
    SIZE mBackdropSize{0, 0};
    unsigned mRunNumber = 0;      // which worker an ended message belongs to
    HWND mWindow = nullptr;       // the window the worker draws into, fixed while one runs
    std::uint32_t mInterval = 0;  // fixed while a worker runs
    LONG_PTR mStyle = 0;          // saved at attach
    int mId = 0;
    std::wstring mTempFile;
};

#endif
