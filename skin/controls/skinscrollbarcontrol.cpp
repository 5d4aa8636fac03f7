#include "controls/skinscrollbarcontrol.h"

#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skindraw.h"

#include <windowsx.h>

#include <algorithm>

namespace {

// The shortest thumb the control draws.
constexpr std::int32_t kMinThumb = 8;
constexpr UINT kRepeatMs = 50;
constexpr UINT kValuesMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

SIZE SizeOf(SkinImageRef const& ref)
{
    return SIZE{ref.source.Width(), ref.source.Height()};
}

}  // namespace

SkinScrollBarControl::SkinScrollBarControl(SkinLiveWindow* owner) : SkinControl(owner, 12) {}

SkinObject* SkinScrollBarControl::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinControl::SetSkinObject(record);
    TakeArrowSizes();
    return previous;
}

void SkinScrollBarControl::TakeArrowSizes()
{
    auto const* bar = dynamic_cast<SkinScrollBarObject const*>(mRecord);
    mHorizontalArrow = bar ? SizeOf(bar->mBlocks[0].image1) : SIZE{};
    mVerticalArrow = bar ? SizeOf(bar->mBlocks[4].image1) : SIZE{};
}

bool SkinScrollBarControl::Attach(HWND window)
{
    if (!SkinControl::Attach(window)) return false;
    TakeArrowSizes();
    PostMessageW(window, kSkinSetUp, 0, 0);
    return true;
}

void SkinScrollBarControl::Detach()
{
    HWND const window = Window();
    if (window && mTracking) {
        mTracking = false;
        KillTimer(window, kSkinScrollRepeatTimer);
        if (GetCapture() == window) ReleaseCapture();
    }
    mReady = false;
    mHot = kBarHitNone;
    SkinControl::Detach();
}

SkinScrollBarControl::Axis SkinScrollBarControl::AxisOf() const
{
    RECT client{};
    GetClientRect(Window(), &client);
    bool const vertical = (GetWindowLongPtrW(Window(), GWL_STYLE) & SBS_VERT) != 0;
    Axis a{vertical, vertical ? client.bottom : client.right, vertical ? client.right : client.bottom, 0};
    // The arrow's length along the axis: its image's, else the system's; two arrows never
    // take more than the bar.
    a.arrow = vertical ? (mVerticalArrow.cy > 0 ? mVerticalArrow.cy : GetSystemMetrics(SM_CYVSCROLL))
                       : (mHorizontalArrow.cx > 0 ? mHorizontalArrow.cx : GetSystemMetrics(SM_CXHSCROLL));
    a.arrow = std::min(a.arrow, a.length / 2);
    return a;
}

int SkinScrollBarControl::HitAt(POINT pt) const
{
    Axis const a = AxisOf();
    return SkinBarControlHit(mInfo, a.length, a.arrow, kMinThumb, a.vertical ? pt.y : pt.x, a.vertical ? pt.x : pt.y, a.thickness);
}

void SkinScrollBarControl::Notify(WORD code, std::int32_t position)
{
    HWND const window = Window();
    HWND const parent = GetParent(window);
    if (!parent) return;
    UINT const message = (GetWindowLongPtrW(window, GWL_STYLE) & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessageW(parent, message, MAKEWPARAM(code, static_cast<WORD>(position)), reinterpret_cast<LPARAM>(window));
}

void SkinScrollBarControl::Repaint()
{
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void SkinScrollBarControl::ReadNativeValues()
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = kValuesMask;
    // Straight to the native procedure: GetScrollInfo would come back to this object.
    if (!CallSaved(SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info))) return;
    mInfo.min = info.nMin, mInfo.max = info.nMax, mInfo.page = info.nPage, mInfo.pos = info.nPos, mInfo.trackPos = info.nTrackPos;
}

void SkinScrollBarControl::OnButtonDown(POINT pt)
{
    HWND const window = Window();
    mLast = pt;
    mHot = HitAt(pt);
    SetCapture(window);
    static WORD const codes[] = {0, SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN};
    if (mHot >= kBarHitFirstArrow && mHot <= kBarHitPageAfter) {
        mTracking = true;
        Notify(codes[mHot]);
        SetTimer(window, kSkinScrollRepeatTimer, kRepeatMs, nullptr);
    } else if (mHot == kBarHitThumb) {
        mTracking = true;
        Axis const a = AxisOf();
        mDragOffset = (a.vertical ? pt.y : pt.x) - SkinBarControlThumb(mInfo, a.length, a.arrow, kMinThumb).start;
        mInfo.trackPos = mInfo.pos;
        Notify(SB_THUMBTRACK, mInfo.pos);
    } else {
        ReleaseCapture();
    }
    Repaint();
}

void SkinScrollBarControl::OnMouseMove(WPARAM keys, POINT pt)
{
    HWND const window = Window();
    mLast = pt;
    int const hit = HitAt(pt);
    if ((keys & MK_LBUTTON) && mTracking) {
        if (mHot == kBarHitThumb) {
            Axis const a = AxisOf();
            std::int32_t const length = SkinBarControlThumb(mInfo, a.length, a.arrow, kMinThumb).length;
            // Stored before the parent hears of it: its GetScrollInfo(SIF_TRACKPOS) reads the copy.
            mInfo.trackPos = SkinBarControlDragPos(mInfo, a.length, a.arrow, length, a.vertical ? pt.y : pt.x, mDragOffset);
            Notify(SB_THUMBTRACK, mInfo.trackPos);
        } else if (hit == mHot) {
            SetTimer(window, kSkinScrollRepeatTimer, kRepeatMs, nullptr);  // back on the pressed part
        } else {
            KillTimer(window, kSkinScrollRepeatTimer);  // paused while the pointer is off it
        }
    } else if (!mTracking && hit != mHot) {
        mHot = hit;
        Repaint();
    }
}

void SkinScrollBarControl::OnRepeat()
{
    if (!mTracking) {
        KillTimer(Window(), kSkinScrollRepeatTimer);
        return;
    }
    switch (mHot) {
    case kBarHitFirstArrow: Notify(SB_LINEUP); break;
    case kBarHitSecondArrow: Notify(SB_LINEDOWN); break;
    case kBarHitPageBefore:
    case kBarHitPageAfter:
        // Paging goes on while the track under the pointer is still on the pressed side of
        // the thumb; once the thumb has reached the pointer it stops.
        if (HitAt(mLast) == mHot) Notify(mHot == kBarHitPageBefore ? SB_PAGEUP : SB_PAGEDOWN);
        else KillTimer(Window(), kSkinScrollRepeatTimer);
        break;
    default: KillTimer(Window(), kSkinScrollRepeatTimer); break;
    }
}

void SkinScrollBarControl::EndTracking(bool releaseCapture)
{
    HWND const window = Window();
    if (!mTracking) return;
    // Cleared first: the ReleaseCapture below sends WM_CAPTURECHANGED, which must not end the
    // press a second time.
    mTracking = false;
    KillTimer(window, kSkinScrollRepeatTimer);
    if (releaseCapture && GetCapture() == window) ReleaseCapture();
    if (mHot == kBarHitThumb) Notify(SB_THUMBPOSITION, mInfo.trackPos);
    Notify(SB_ENDSCROLL);
    Repaint();
}

LRESULT SkinScrollBarControl::OnSetScrollInfo(WPARAM redraw, SCROLLINFO const* info)
{
    if (!info || info->cbSize != sizeof(SCROLLINFO)) return Default(SBM_SETSCROLLINFO, redraw, reinterpret_cast<LPARAM>(info));
    SkinScrollValues in;
    in.min = info->nMin, in.max = info->nMax, in.page = info->nPage, in.pos = info->nPos, in.trackPos = info->nTrackPos;
    SkinBarSetResult const result = SkinBarApplyInfo(mInfo, info->fMask, in);
    // The native control always gets the values too (it answers after a detach), without
    // painting over the skin.
    CallSaved(SBM_SETSCROLLINFO, FALSE, reinterpret_cast<LPARAM>(info));
    if (result.disable) EnableWindow(Window(), FALSE);
    if (redraw) Repaint();
    return result.pos;
}

LRESULT SkinScrollBarControl::OnGetScrollInfo(SCROLLINFO* info) const
{
    if (!info) return 0;
    bool filled = false;
    if (info->fMask & SIF_PAGE) info->nPage = mInfo.page, filled = true;
    if (info->fMask & SIF_POS) info->nPos = mInfo.pos, filled = true;
    if (info->fMask & SIF_RANGE) info->nMin = mInfo.min, info->nMax = mInfo.max, filled = true;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = mInfo.trackPos, filled = true;
    return filled ? 1 : 0;
}

LRESULT SkinScrollBarControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Window();
    if (message == kSkinSetUp) {
        ReadNativeValues();
        mReady = true;
        Repaint();
        return 0;
    }
    bool const sizeGrip = (GetWindowLongPtrW(window, GWL_STYLE) & SBS_SIZEGRIP) != 0;
    if (!mReady || sizeGrip) return SkinControl::WindowProc(message, wParam, lParam);
    POINT const pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        HideTip();
        OnButtonDown(pt);
        return 0;
    case WM_MOUSEMOVE:
        // Kept from the native procedure, which draws its own hot parts straight onto the
        // window; the object asks for the leave message itself.
        if (mHot == kBarHitNone && !mTracking) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, HOVER_DEFAULT};
            TrackMouseEvent(&track);
        }
        OnMouseMove(wParam, pt);
        return 0;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The native control would draw a blinking thumb over the skin.
        return 0;
    case WM_LBUTTONUP:
        mLast = pt;
        if (mTracking) EndTracking(true);
        else if (GetCapture() == window) ReleaseCapture();
        return 0;
    case WM_CAPTURECHANGED:
        // Capture taken by another window (a dialog popping up) ends the press as a release
        // would; otherwise the repeat timer would step for ever.
        if (reinterpret_cast<HWND>(lParam) != window) EndTracking(false);
        return Default(message, wParam, lParam);
    case WM_TIMER:
        if (wParam != kSkinScrollRepeatTimer) break;
        OnRepeat();
        return 0;
    case SBM_SETSCROLLINFO:
        return OnSetScrollInfo(wParam, reinterpret_cast<SCROLLINFO const*>(lParam));
    case SBM_GETSCROLLINFO:
        return OnGetScrollInfo(reinterpret_cast<SCROLLINFO*>(lParam));
    case SBM_SETPOS:
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // The older messages change the native values directly: the copy follows them.
        // The native procedure never paints: the skin's picture is drawn instead.
        LRESULT const result = message == SBM_SETPOS ? CallSaved(SBM_SETPOS, wParam, FALSE) : CallSaved(SBM_SETRANGE, wParam, lParam);
        ReadNativeValues();
        if (message == SBM_SETRANGEREDRAW || (message == SBM_SETPOS && lParam)) Repaint();
        return result;
    }
    case SBM_ENABLE_ARROWS:
        return mInfo.pos;
    case WM_ENABLE: {
        // Hidden while the native procedure handles it, so that its own drawing never shows.
        LONG_PTR const style = GetWindowLongPtrW(window, GWL_STYLE);
        SetWindowLongPtrW(window, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_VISIBLE));
        LRESULT const result = Default(message, wParam, lParam);
        SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | (style & WS_VISIBLE));
        Repaint();
        return result;
    }
    default:
        break;
    }
    return SkinControl::WindowProc(message, wParam, lParam);
}

void SkinScrollBarControl::OnMouseLeave()
{
    if (!mTracking && mHot != kBarHitNone) {
        mHot = kBarHitNone;
        Repaint();
    }
    SkinControl::OnMouseLeave();
}

void SkinScrollBarControl::DrawControl(HDC dc)
{
    HWND const window = Window();
    SkinDataManager const* skin = Skin();
    auto const* bar = dynamic_cast<SkinScrollBarObject const*>(mRecord);
    bool const rtl = RightToLeft();
    COLORREF const face = GetSysColor(COLOR_3DFACE);
    RECT client{};
    GetClientRect(window, &client);
    LONG_PTR const style = GetWindowLongPtrW(window, GWL_STYLE);
    if (!bar || (style & SBS_SIZEGRIP) || !mReady) {
        // The size grip, and the picture of a control not set up yet.
        FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
        if (bar) DrawSkinImage(skin, dc, client, bar->mBorder, face, true, rtl);
        return;
    }
    Axis const a = AxisOf();
    std::size_t const normal = a.vertical ? 4 : 0;
    bool const disabled = !IsWindowEnabled(window);
    SkinScrollBarObject::Block const& base = bar->mBlocks[normal];
    SkinScrollBarObject::Block const& off = bar->mBlocks[normal + 3];
    // Per part: the disabled block's image, else the pressed or hot one of the hot part, else
    // the normal one; an empty image always falls back to the normal block's.
    auto pick = [&](int part, auto member) -> decltype(&(base.*member)) {
        auto const* chosen = &(base.*member);
        if (disabled) chosen = &(off.*member);
        else if (mHot == part) chosen = &(bar->mBlocks[normal + (mTracking ? 1 : 2)].*member);
        return chosen;
    };
    auto emptyImage = [](SkinImageRef const& r) { return r.IsEmpty(); };
    auto image = [&](int part, SkinImageRef SkinScrollBarObject::Block::*member) -> SkinImageRef const& {
        SkinImageRef const* r = pick(part, member);
        return emptyImage(*r) ? base.*member : *r;
    };
    auto framed = [&](int part, SkinFramedImageRef SkinScrollBarObject::Block::*member) -> SkinFramedImageRef const& {
        SkinFramedImageRef const* r = pick(part, member);
        return emptyImage(r->image) ? base.*member : *r;
    };

    DrawFramedImage(skin, dc, client, framed(-1, &SkinScrollBarObject::Block::framed1), face, true, rtl);
    RECT first = client, second = client;
    if (a.vertical) first.bottom = a.arrow, second.top = a.length - a.arrow;
    else first.right = a.arrow, second.left = a.length - a.arrow;
    DrawSkinImage(skin, dc, first, image(kBarHitFirstArrow, &SkinScrollBarObject::Block::image1), face, true, rtl);
    DrawSkinImage(skin, dc, second, image(kBarHitSecondArrow, &SkinScrollBarObject::Block::image2), face, true, rtl);
    SkinBarThumb const t = SkinBarControlThumb(mInfo, a.length, a.arrow, kMinThumb);
    if (t.length > 0) {
        RECT thumb = client;
        if (a.vertical) thumb.top = t.start, thumb.bottom = t.start + t.length;
        else thumb.left = t.start, thumb.right = t.start + t.length;
        DrawFramedImageTransparent(skin, dc, thumb, framed(kBarHitThumb, &SkinScrollBarObject::Block::framed2), SkinColourKey(skin), rtl);
    }
}
