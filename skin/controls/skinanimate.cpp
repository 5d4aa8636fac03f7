#include "controls/skinanimate.h"

#include "skinrecords.h"
#include "win/skinblit.h"
#include "win/skindraw.h"
#include "win/skinfiles.h"

#include <commctrl.h>

#include <atomic>
#include <vector>

namespace {

std::atomic<int> gLiveWorkers{0};
std::atomic<long> gFramesDrawn{0};

// Holds a critical section for the scope.
class Locked {
public:
    explicit Locked(CRITICAL_SECTION& lock) : mLock(lock) { EnterCriticalSection(&mLock); }
    ~Locked() { LeaveCriticalSection(&mLock); }
    Locked(Locked const&) = delete;
    Locked& operator=(Locked const&) = delete;

private:
    CRITICAL_SECTION& mLock;
};

// Waits for a thread to end. Messages sent from other threads are served meanwhile: a worker
// inside a system call that needs this thread must not hold it up for ever.
void Join(HANDLE thread)
{
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

}  // namespace

int SkinAnimate::LiveWorkers()
{
    return gLiveWorkers.load();
}

long SkinAnimate::FramesDrawn()
{
    return gFramesDrawn.load();
}

SkinAnimate::SkinAnimate(SkinLiveWindow* owner) : SkinControl(owner, 40), mStopEvent(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    InitializeCriticalSection(&mLock);
}

SkinAnimate::~SkinAnimate()
{
    if (Window()) SkinAnimate::Detach();
    CloseClip();
    if (mStopEvent) CloseHandle(mStopEvent);
    DeleteCriticalSection(&mLock);
}

bool SkinAnimate::Attach(HWND window)
{
    if (!window || !mPlayer.Loaded() || !mStopEvent) return false;
    LONG_PTR const style = GetWindowLongPtrW(window, GWL_STYLE);
    int const id = static_cast<int>(GetWindowLongPtrW(window, GWLP_ID));
    if (!SkinControl::Attach(window)) return false;
    mStyle = style;
    mId = id;
    mWindow = window;
    TakeBackdrop();
    return true;
}

void SkinAnimate::Detach()
{
    CloseClip();
    {
        Locked lock(mLock);
        mBackdrop.Reset();
        mBackdropSize = SIZE{0, 0};
    }
    SkinControl::Detach();
}

SkinObject* SkinAnimate::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinControl::SetSkinObject(record);
    if (Window()) {
        TakeBackdrop();
        InvalidateRect(Window(), nullptr, FALSE);
    }
    return previous;
}

void SkinAnimate::Notify(WORD code)
{
    HWND const window = Window();
    if (HWND parent = window ? GetParent(window) : nullptr)
        SendMessageW(parent, WM_COMMAND, MAKEWPARAM(mId, code), reinterpret_cast<LPARAM>(window));
}

void SkinAnimate::Start()
{
    if (mThread || !mPlayer.IsOpen()) return;
    ResetEvent(mStopEvent);  // a stop that came after a clip ended by itself must not end this run
    ++mRunNumber;
    mWindow = Window();
    mInterval = mPlayer.Interval();
    ++gLiveWorkers;  // counted from here: the thread may not have begun when Start returns
    mThread = CreateThread(nullptr, 0, &SkinAnimate::WorkerMain, this, 0, nullptr);
    if (!mThread) {
        --gLiveWorkers;
        return;
    }
    Notify(ACN_START);
}

void SkinAnimate::Stop()
{
    if (!mThread) return;
    SetEvent(mStopEvent);
    Join(mThread);
    CloseHandle(mThread);
    mThread = nullptr;
    Notify(ACN_STOP);
}

void SkinAnimate::OnEnded(WPARAM run)
{
    // A stale report (the run was stopped, and perhaps another started, since) is ignored.
    if (!mThread || run != mRunNumber) return;
    Join(mThread);
    CloseHandle(mThread);
    mThread = nullptr;
    Notify(ACN_STOP);
}

void SkinAnimate::CloseClip()
{
    Stop();
    {
        Locked lock(mLock);
        mPlayer.Close();
        mRun = SkinAnimateRun{};
    }
    if (!mTempFile.empty()) {
        DeleteFileW(mTempFile.c_str());
        mTempFile.clear();
    }
}

DWORD WINAPI SkinAnimate::WorkerMain(void* self)
{
    static_cast<SkinAnimate*>(self)->Work();
    --gLiveWorkers;
    return 0;
}

void SkinAnimate::Work()
{
    HWND const window = mWindow;
    unsigned const run = mRunNumber;
    // Frames are due on a fixed schedule: the time a frame takes to draw is not added to the wait.
    // Tick counts wrap: times are compared by their signed difference.
    DWORD due = GetTickCount() + mInterval;
    for (;;) {
        auto const ahead = static_cast<LONG>(due - GetTickCount());
        if (WaitForSingleObject(mStopEvent, ahead > 0 ? static_cast<DWORD>(ahead) : 0) != WAIT_TIMEOUT) return;
        due += mInterval;
        if (static_cast<LONG>(GetTickCount() - due) > static_cast<LONG>(mInterval)) due = GetTickCount() + mInterval;  // far behind: no burst
        // The window's context is taken outside the lock: WM_PAINT waits for the lock on the
        // window's thread, and the system may need that thread to hand out the context.
        HDC const dc = GetDC(window);
        bool ended = false;
        {
            Locked lock(mLock);
            if (dc && Compose(dc, true)) ++gFramesDrawn;
            ended = SkinAnimateAdvance(mRun, mPlayer.FrameCount());
        }
        if (dc) ReleaseDC(window, dc);
        if (ended) {
            PostMessageW(window, kSkinAnimateEnded, run, 0);
            return;
        }
    }
}

void SkinAnimate::TakeBackdrop()
{
    HWND const window = Window();
    if (!window) return;
    RECT client;
    GetClientRect(window, &client);
    int const width = client.right > 0 ? client.right : 1;
    int const height = client.bottom > 0 ? client.bottom : 1;
    HDC const windowDC = GetDC(window);
    skingdi::Bitmap picture(CreateCompatibleBitmap(windowDC, width, height));
    {
        skingdi::DC mem = skingdi::DC::Compatible(windowDC);
        if (mem && picture) {
            skingdi::Select select(mem.Get(), picture.Get());
            auto const* record = dynamic_cast<SkinControlObject const*>(mRecord);
            if (GetWindowLongPtrW(window, GWL_STYLE) & ACS_TRANSPARENT) {
                PaintBackground(mem.Get());
            } else if (record) {
                DrawFramedImage(record->Owner(), mem.Get(), client, record->mBackground, static_cast<COLORREF>(record->mColor1), true, false);
            } else {
                FillRect(mem.Get(), &client, GetSysColorBrush(COLOR_3DFACE));
            }
        }
    }
    ReleaseDC(window, windowDC);
    Locked lock(mLock);
    mBackdrop = std::move(picture);
    mBackdropSize = SIZE{width, height};
}

bool SkinAnimate::Compose(HDC target, bool frameOnly)
{
    HWND const window = mWindow;
    RECT client;
    GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0) return false;
    skingdi::DC mem = skingdi::DC::Compatible(target);
    skingdi::Bitmap picture(CreateCompatibleBitmap(target, client.right, client.bottom));
    if (!mem || !picture) return false;
    skingdi::Select select(mem.Get(), picture.Get());
    FillRect(mem.Get(), &client, GetSysColorBrush(COLOR_3DFACE));
    if (mBackdrop) {
        skingdi::DC source = skingdi::DC::Compatible(target);
        skingdi::Select backdrop(source.Get(), mBackdrop.Get());
        BitBlt(mem.Get(), 0, 0, mBackdropSize.cx, mBackdropSize.cy, source.Get(), 0, 0, SRCCOPY);
    }
    SIZE const frame = mPlayer.FrameSize();
    bool drawn = false;
    if (mPlayer.IsOpen() && frame.cx > 0 && frame.cy > 0) {
        auto const style = GetWindowLongPtrW(window, GWL_STYLE);
        // Centred, a frame larger than the client shows its centre.
        int const x = (style & ACS_CENTER) ? (client.right - frame.cx) / 2 : 0;
        int const y = (style & ACS_CENTER) ? (client.bottom - frame.cy) / 2 : 0;
        if (style & ACS_TRANSPARENT) {
            skingdi::DC frameDC = skingdi::DC::Compatible(target);
            skingdi::Bitmap frameBits(CreateCompatibleBitmap(target, frame.cx, frame.cy));
            if (frameDC && frameBits) {
                skingdi::Select selectFrame(frameDC.Get(), frameBits.Get());
                drawn = mPlayer.DrawFrame(frameDC.Get(), 0, 0, mRun.current);
                if (drawn)
                    SkinTransparentBltFromDC(mem.Get(), x, y, frame.cx, frame.cy, frameDC.Get(), 0, 0, GetPixel(frameDC.Get(), 0, 0));
            }
        } else {
            drawn = mPlayer.DrawFrame(mem.Get(), x, y, mRun.current);
        }
    }
    // A frame the decoder could not give (a clip cut short) leaves the picture as it was.
    if (frameOnly && !drawn) return false;
    BitBlt(target, 0, 0, client.right, client.bottom, mem.Get(), 0, 0, SRCCOPY);
    return true;
}

void SkinAnimate::DrawControl(HDC dc)
{
    Locked lock(mLock);
    Compose(dc, false);
}

bool SkinAnimate::OpenResource(HINSTANCE module, wchar_t const* name)
{
    std::wstring const path = SkinTempFileName(L"SM$$TEMP.AVI", L"C:", L"AVI");
    if (!SkinResourceToFile(path.c_str(), module, name, L"AVI")) return false;
    bool opened = false;
    {
        Locked lock(mLock);
        opened = mPlayer.Open(path.c_str());
    }
    if (!opened) {
        DeleteFileW(path.c_str());  // nothing holds it after a failed open
        return false;
    }
    mTempFile = path;
    return true;
}

LRESULT SkinAnimate::OnOpen(HINSTANCE module, wchar_t const* name)
{
    HWND const window = Window();
    CloseClip();
    if (!name) {
        InvalidateRect(window, nullptr, FALSE);
        return 1;
    }
    if (!module) module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window, GWLP_HINSTANCE));
    bool opened = false;
    if (IS_INTRESOURCE(name)) {
        opened = OpenResource(module, name);
    } else {
        {
            Locked lock(mLock);
            opened = mPlayer.Open(name);
        }
        if (!opened) opened = OpenResource(module, name);
    }
    if (!opened) {
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    }
    {
        Locked lock(mLock);
        mRun = SkinAnimateRun{};
    }
    auto const style = GetWindowLongPtrW(window, GWL_STYLE);
    if (!(style & ACS_CENTER)) {
        // The client takes the frame's size; the border stays as it is.
        RECT outer, client;
        GetWindowRect(window, &outer);
        GetClientRect(window, &client);
        SIZE const frame = mPlayer.FrameSize();
        SetWindowPos(window, nullptr, 0, 0, frame.cx + (outer.right - outer.left) - client.right,
                     frame.cy + (outer.bottom - outer.top) - client.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    TakeBackdrop();
    InvalidateRect(window, nullptr, FALSE);
    if (style & ACS_AUTOPLAY) Start();
    return 1;
}

LRESULT SkinAnimate::OnPlay(int repeat, int first, int last)
{
    if (!mPlayer.IsOpen()) return 0;
    Stop();
    {
        Locked lock(mLock);
        mRun = SkinAnimatePlayRange(repeat, first, last, mPlayer.FrameCount());
    }
    Start();
    return 1;
}

LRESULT SkinAnimate::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Window();
    switch (message) {
    case ACM_OPENW:
        return OnOpen(reinterpret_cast<HINSTANCE>(wParam), reinterpret_cast<wchar_t const*>(lParam));
    case ACM_OPENA: {
        auto const* narrow = reinterpret_cast<char const*>(lParam);
        if (!narrow || IS_INTRESOURCE(narrow)) return OnOpen(reinterpret_cast<HINSTANCE>(wParam), reinterpret_cast<wchar_t const*>(lParam));
        int const n = MultiByteToWideChar(CP_ACP, 0, narrow, -1, nullptr, 0);
        if (n <= 0) return 0;
        std::vector<wchar_t> wide(static_cast<std::size_t>(n));
        MultiByteToWideChar(CP_ACP, 0, narrow, -1, wide.data(), n);
        return OnOpen(reinterpret_cast<HINSTANCE>(wParam), wide.data());
    }
    case ACM_PLAY:
        return OnPlay(static_cast<int>(wParam), static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    case ACM_STOP:
        Stop();
        return 1;
    case ACM_ISPLAYING:
        return Playing() ? 1 : 0;
    case kSkinAnimateEnded:
        OnEnded(wParam);
        return 0;
    case WM_SIZE: {
        LRESULT const result = Default(message, wParam, lParam);
        TakeBackdrop();
        return result;
    }
    case WM_PAINT: {
        // Playing or not, the current frame: the native control has no clip and would erase.
        // What lies under a transparent control may have changed; the skin's own background
        // changes only with the skin and the size, which take it anew.
        if (!Playing() && (GetWindowLongPtrW(window, GWL_STYLE) & ACS_TRANSPARENT)) TakeBackdrop();
        PAINTSTRUCT ps;
        HDC const dc = BeginPaint(window, &ps);
        if (dc) DrawControl(dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;  // the paint covers the client area
    case WM_NCPAINT:
        // The record's own image reference is the border, drawn as the bordered controls draw
        // theirs; without one the control keeps its own border.
        if (auto const* record = dynamic_cast<SkinAnimateObject const*>(mRecord))
            PaintSkinnedBorder(record->mImage, reinterpret_cast<HRGN>(wParam), lParam);
        else
            Default(message, wParam, lParam);
        return 0;
    case WM_DESTROY:
        CloseClip();
        return Default(message, wParam, lParam);
    default:
        return SkinControl::WindowProc(message, wParam, lParam);
    }
}
