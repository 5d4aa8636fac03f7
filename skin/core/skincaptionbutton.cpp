#include "core/skinframepart.h"

#include "core/skinslots.h"
#include "core/skinwindowcore.h"
#include "image/dibimage.h"
#include "skindatamanager.h"
#include "win/skindraw.h"
#include "win/skinregion.h"
#include "win/skinwindow.h"

#include <unordered_map>

namespace {

constexpr UINT kLeaveTimerMs = 100;

// Running leave timers by id. Ids are never reused, so a WM_TIMER still queued for a timer that
// was killed with its button finds nothing here and does no harm.
std::unordered_map<UINT_PTR, SkinCaptionButton*>& LeaveTimers()
{
    static std::unordered_map<UINT_PTR, SkinCaptionButton*> timers;
    return timers;
}
UINT_PTR gNextTimerId = 0x5C00;

void CALLBACK LeaveTimerProc(HWND window, UINT, UINT_PTR id, DWORD)
{
    auto const it = LeaveTimers().find(id);
    if (it == LeaveTimers().end()) {
        KillTimer(window, id);
        return;
    }
    it->second->OnLeaveTimer();
}

}  // namespace

SkinCaptionButton::SkinCaptionButton(SkinWindowCore& owner) : SkinFramePart(owner)
{
    mKey = owner.ColorKey();
    mShaped = owner.BuildsRegions();
}

SkinCaptionButton::~SkinCaptionButton()
{
    KillLeaveTimer();
}

SkinObject* SkinCaptionButton::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinFramePart::SetSkinObject(record);
    BuildClickRegion();
    return previous;
}

void SkinCaptionButton::BuildClickRegion()
{
    mClickRegion.Reset();
    SkinDataManager const* skin = mOwner.Skin();
    if (!mShaped || !Button() || !skin) return;
    for (SkinImageRef const* ref : {&Button()->mHover, &Button()->mPressed, &Button()->mImage}) {
        DibImage* image = ref->IsEmpty() ? nullptr : skin->FindImage(ref->name);
        if (!image) continue;
        DibImage cut;
        if (!image->Crop(ref->source.left, ref->source.top, ref->source.right, ref->source.bottom, &cut)) return;
        skingdi::Bitmap bitmap(cut.MakeBitmap(nullptr));
        if (bitmap) mClickRegion.Reset(SkinRegionFromBitmap(bitmap.Get(), mKey));
        return;
    }
}

SkinImageRef const& SkinCaptionButton::ImageForState() const
{
    SkinCaptionButtonObject const* b = Button();
    if (mState == 0) return b->mDisabled;
    if (mLook == kPressed) return b->mPressed;
    if (mLook == kHover || (mHot && Toggle())) return b->mHover;
    return b->mImage;
}

void SkinCaptionButton::Paint(HDC dc)
{
    if (!Button() || mRect.right <= mRect.left || mRect.bottom <= mRect.top) return;
    if (Kind() == kSkinButtonIcon) {
        if (HWND const window = mOwner.Hwnd()) SkinDrawWindowIcon(window, dc, POINT{mRect.left, mRect.top});
        return;
    }
    DrawSkinImageTransparent(mOwner.Skin(), dc, mRect, ImageForState(), mKey, RightToLeft());
}

bool SkinCaptionButton::HitTest(POINT pt)
{
    if (mState == 0 || !SkinFramePart::HitTest(pt)) return false;
    if (!mClickRegion) return true;
    // The point lies in the rectangle, so its offsets fit; the sums are made in 64 bits because a
    // record's rectangle may start anywhere in the coordinate range.
    return PtInRegion(mClickRegion.Get(), static_cast<int>(std::int64_t{pt.x} - mRect.left),
                      static_cast<int>(std::int64_t{pt.y} - mRect.top)) != 0;
}

void SkinCaptionButton::OnMouse(UINT message, POINT pt)
{
    switch (message) {
    case WM_MOUSEMOVE:
        OnMouseMove(pt);
        break;
    case WM_LBUTTONDOWN:
        OnLButtonDown(pt);
        break;
    case WM_LBUTTONUP:
        OnLButtonUp(pt);
        break;
    case WM_LBUTTONDBLCLK:
        Notify(message, pt);
        if (Kind() == kSkinButtonIcon || Kind() == kSkinButtonSystemMenu) {
            if (HWND const window = mOwner.Hwnd()) PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        break;
    case WM_RBUTTONDOWN:
        Notify(message, pt);
        if (Kind() == kSkinButtonSystemMenu) SkinOpenSystemMenu(mOwner.Hwnd());
        break;
    default:
        Notify(message, pt);
        break;
    }
}

void SkinCaptionButton::OnMouseMove(POINT pt)
{
    Notify(WM_MOUSEMOVE, pt);
    std::uint32_t const look = mLook;
    bool const hot = mHot;
    if (Toggle()) {
        mHot = true;
    } else {
        mLook = mPressed && (GetKeyState(VK_LBUTTON) & 0x8000) ? kPressed : kHover;
    }
    // Every mouse move over the button lands here: repaint only what changed.
    if (look != mLook || hot != mHot) Repaint();
    if (!mTimerId) {
        StartLeaveTimer();
        ShowTip();
    }
}

void SkinCaptionButton::OnLButtonDown(POINT pt)
{
    HideTip();
    Notify(WM_LBUTTONDOWN, pt);
    std::uint32_t const kind = Kind();
    if (kind == kSkinButtonIcon || kind == kSkinButtonSystemMenu) {
        DWORD const now = SkinTickCount();
        bool const twice = SkinIsDoublePress(mHadPress, mLastPress, now);
        mLastPress = now;
        mHadPress = true;
        if (twice) {
            if (HWND const window = mOwner.Hwnd()) PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else {
            RunCommand();
        }
        return;
    }
    mPressed = true;
    if (!Toggle()) mLook = kPressed;
    Repaint();
}

void SkinCaptionButton::OnLButtonUp(POINT pt)
{
    if (!mPressed) return;
    Notify(WM_LBUTTONUP, pt);
    // A release off the button (it reaches a pressed button wherever it happens) only unpresses it.
    bool const over = HitTest(pt);
    std::uint32_t const kind = Kind();
    mPressed = false;
    if (!over) {
        if (!Toggle()) mLook = kNormal;
        Repaint();
        return;
    }
    if (kind == kSkinButtonMaximize || kind == kSkinButtonMinimize) {
        mLook = kNormal;
    } else if (Toggle()) {
        mLook = mLook == kPressed ? kNormal : kPressed;
    } else {
        mLook = mTimerId ? kHover : kNormal;
    }
    Repaint();
    RunCommand();
}

void SkinCaptionButton::RunCommand()
{
    HWND const window = mOwner.Hwnd();
    if (!window) return;
    switch (SkinCaptionButtonAction(Kind(), IsZoomed(window) != 0, IsIconic(window) != 0)) {
    case SkinButtonAction::PostCommand:
        PostMessageW(window, WM_COMMAND, PartId(), 0);
        break;
    case SkinButtonAction::Close:
        KillLeaveTimer();
        PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        break;
    case SkinButtonAction::Maximize:
        PostMessageW(window, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        break;
    case SkinButtonAction::Minimize:
        PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        break;
    case SkinButtonAction::Restore:
        PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        break;
    case SkinButtonAction::SystemMenu:
        SkinOpenSystemMenu(window);
        break;
    case SkinButtonAction::None:
        break;
    }
}

void SkinCaptionButton::StartLeaveTimer()
{
    HWND const window = mOwner.Hwnd();
    if (!window) return;
    UINT_PTR const id = ++gNextTimerId;
    if (!SetTimer(window, id, kLeaveTimerMs, &LeaveTimerProc)) return;
    LeaveTimers()[id] = this;
    mTimerId = id;
    mTimerWindow = window;
}

void SkinCaptionButton::KillLeaveTimer()
{
    if (!mTimerId) return;
    if (IsWindow(mTimerWindow)) KillTimer(mTimerWindow, mTimerId);
    LeaveTimers().erase(mTimerId);
    mTimerId = 0;
    mTimerWindow = nullptr;
}

void SkinCaptionButton::OnLeaveTimer()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    if (HitTest(mOwner.ScreenToLayout(cursor))) return;
    KillLeaveTimer();
    HideTip();
    OnMouseLeave();  // last: the window's answer to the leave message may replace the parts
}

void SkinCaptionButton::OnMouseLeave()
{
    mHot = false;
    if (!Toggle()) {
        mPressed = false;
        mLook = kNormal;
    }
    Repaint();
    if (HWND const window = mOwner.Hwnd()) SendMessageW(window, WM_SKINPART_LEAVE, PartId(), 0);
}
