#include "controls/skinprogress.h"

#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skinblit.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "win/skinrotate.h"

#include <commctrl.h>

#include <algorithm>

namespace {

// The widened range the step is measured in: PBM_STEPIT wraps round in a range no larger than
// the step (0..5 with step 10 would measure 1).
constexpr std::int32_t kMeasureLow = -0x3FFFFFFF, kMeasureHigh = 0x3FFFFFFF;

}  // namespace

SkinProgress::SkinProgress(SkinLiveWindow* owner) : SkinControl(owner, 10) {}

bool SkinProgress::Attach(HWND window)
{
    if (!SkinControl::Attach(window)) return false;
    PostMessageW(window, kSkinProgressReady, 0, 0);
    return true;
}

void SkinProgress::Detach()
{
    HWND const window = Window();
    bool const handBack = mReady && window && !IsDestroyed() && IsWindow(window);
    mReady = false;
    SkinControl::Detach();
    if (!handBack) return;
    SendMessageW(window, PBM_SETRANGE32, static_cast<WPARAM>(mState.low), static_cast<LPARAM>(mState.high));
    SendMessageW(window, PBM_SETSTEP, static_cast<WPARAM>(mState.step), 0);
    SendMessageW(window, PBM_SETPOS, static_cast<WPARAM>(mState.pos), 0);
}

void SkinProgress::TakeNativeState()
{
    PBRANGE range{};
    CallSaved(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    mState.low = range.iLow;
    mState.high = range.iHigh;
    mState.pos = static_cast<std::int32_t>(CallSaved(PBM_GETPOS, 0, 0));
    // The step is not readable (PBM_GETSTEP needs version 6): one step from a known position,
    // in a range wide enough not to wrap, tells it. Range and position are put back after.
    CallSaved(PBM_SETRANGE32, static_cast<WPARAM>(kMeasureLow), static_cast<LPARAM>(kMeasureHigh));
    CallSaved(PBM_SETPOS, 0, 0);
    CallSaved(PBM_STEPIT, 0, 0);
    auto const step = static_cast<std::int32_t>(CallSaved(PBM_GETPOS, 0, 0));
    mState.step = std::max(step, 1);
    CallSaved(PBM_SETRANGE32, static_cast<WPARAM>(mState.low), static_cast<LPARAM>(mState.high));
    CallSaved(PBM_SETPOS, static_cast<WPARAM>(mState.pos), 0);
}

LRESULT SkinProgress::SetRange(std::int32_t low, std::int32_t high)
{
    LRESULT const previous = MAKELONG(static_cast<WORD>(mState.low), static_cast<WORD>(mState.high));
    mState.low = low;
    mState.high = high;
    mState.pos = SkinProgressClamp(mState, mState.pos);
    RedrawWindow(Window(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    return previous;
}

LRESULT SkinProgress::MoveTo(std::int32_t pos)
{
    std::int32_t const previous = mState.pos;
    mState.pos = SkinProgressClamp(mState, pos);
    if (mState.pos != previous) InvalidateRect(Window(), nullptr, FALSE);
    return previous;
}

LRESULT SkinProgress::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kSkinProgressReady) {
        if (!mReady) {
            TakeNativeState();
            mReady = true;
            SetWindowPos(Window(), nullptr, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
            InvalidateRect(Window(), nullptr, FALSE);
        }
        return 0;
    }
    if (!mReady) return SkinControl::WindowProc(message, wParam, lParam);
    switch (message) {
    case PBM_SETRANGE:
        return SetRange(LOWORD(lParam), HIWORD(lParam));
    case PBM_SETRANGE32:
        return SetRange(static_cast<std::int32_t>(wParam), static_cast<std::int32_t>(lParam));
    case PBM_SETPOS:
        return MoveTo(static_cast<std::int32_t>(wParam));
    case PBM_DELTAPOS:
        // Kept inside the range at both ends, as the native control does.
        return MoveTo(static_cast<std::int32_t>(std::max<std::int64_t>(
            INT32_MIN, std::min<std::int64_t>(INT32_MAX, static_cast<std::int64_t>(mState.pos) + static_cast<std::int32_t>(wParam)))));
    case PBM_STEPIT:
        return MoveTo(static_cast<std::int32_t>(std::max<std::int64_t>(
            INT32_MIN, std::min<std::int64_t>(INT32_MAX, static_cast<std::int64_t>(mState.pos) + mState.step))));
    case PBM_SETSTEP: {
        std::int32_t const previous = mState.step;
        mState.step = static_cast<std::int32_t>(wParam);
        return previous;
    }
    case PBM_GETRANGE:
        if (auto* range = reinterpret_cast<PBRANGE*>(lParam)) range->iLow = mState.low, range->iHigh = mState.high;
        return wParam ? mState.low : mState.high;
    case PBM_GETPOS:
        return mState.pos;
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR:
        return static_cast<LRESULT>(CLR_DEFAULT);
    case kSkinSaveFont:
        return 0;
    case WM_NCPAINT:
        PaintBorder();
        return 0;
    default:
        return SkinControl::WindowProc(message, wParam, lParam);
    }
}

void SkinProgress::PaintBorder()
{
    HWND const window = Window();
    auto const* bar = dynamic_cast<SkinProgressBarObject const*>(mRecord);
    RECT windowRect{}, client{};
    GetWindowRect(window, &windowRect);
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -windowRect.left, -windowRect.top);
    OffsetRect(&windowRect, -windowRect.left, -windowRect.top);
    if (EqualRect(&client, &windowRect) || !bar) return;  // no frame to paint
    HDC const dc = GetWindowDC(window);
    if (!dc) return;
    // Only the frame: the client area is painted by WM_PAINT.
    ExcludeClipRect(dc, client.left, client.top, client.right, client.bottom);
    DrawFramedImage(Skin(), dc, windowRect, bar->mBackground, static_cast<COLORREF>(bar->mColor1), true, RightToLeft());
    ReleaseDC(window, dc);
}

void SkinProgress::DrawFlat(HDC dc, RECT const& area)
{
    SkinDataManager const* skin = Skin();
    auto const* bar = dynamic_cast<SkinProgressBarObject const*>(mRecord);
    bool const rtl = RightToLeft();
    if (!bar) {
        FillRect(dc, &area, GetSysColorBrush(COLOR_3DFACE));
        return;
    }
    COLORREF const back = static_cast<COLORREF>(bar->mColor1);
    DrawFramedImage(skin, dc, area, bar->mBackground, back, true, rtl);
    SkinRect const& m = bar->mBackground.margins;
    RECT const inner{area.left + m.left, area.top + m.top, area.right - m.right, area.bottom - m.bottom};
    if (inner.right <= inner.left || inner.bottom <= inner.top) return;
    std::int32_t const width = inner.right - inner.left;
    std::int32_t const fill = SkinProgressFill(mState, width);
    if (fill <= 0) return;
    COLORREF const key = SkinColourKey(skin);
    std::int32_t const chunk = bar->mBar.image.source.Width();
    switch (SkinProgressDrawMode(bar->mValue6, chunk)) {
    case 1: {
        // The image laid over the whole width; only the filled part of it shows.
        SkinMemDC whole(dc, width, inner.bottom - inner.top);
        if (!whole.Get()) return;
        RECT const local{0, 0, width, inner.bottom - inner.top};
        skingdi::Brush keyBrush(CreateSolidBrush(key));
        FillRect(whole.Get(), &local, keyBrush.Get());
        DrawFramedImageTransparent(skin, whole.Get(), local, bar->mBar, key, rtl);
        SkinTransparentBltFromDC(dc, inner.left, inner.top, fill, local.bottom, whole.Get(), 0, 0, key);
        break;
    }
    case 2: {
        std::int32_t const chunks = SkinProgressChunks(fill, chunk);
        for (std::int32_t i = 0; i < chunks; ++i) {
            RECT const piece{inner.left + i * chunk, inner.top, inner.left + (i + 1) * chunk, inner.bottom};
            DrawFramedImageTransparent(skin, dc, piece, bar->mBar, key, rtl);
        }
        break;
    }
    default: {
        RECT const filled{inner.left, inner.top, inner.left + fill, inner.bottom};
        if (bar->mBar.image.IsEmpty()) {
            skingdi::Brush brush(CreateSolidBrush(static_cast<COLORREF>(bar->mColor2)));
            FillRect(dc, &filled, brush.Get());
        } else {
            DrawFramedImageTransparent(skin, dc, filled, bar->mBar, key, rtl);
        }
        break;
    }
    }
}

void SkinProgress::DrawControl(HDC dc)
{
    HWND const window = Window();
    RECT client{};
    GetClientRect(window, &client);
    if (!(GetWindowLongPtrW(window, GWL_STYLE) & PBS_VERTICAL)) {
        DrawFlat(dc, client);
        return;
    }
    // Lying down, then turned upright: its left end (the low end) goes to the bottom.
    SkinDibCanvas flat(client.bottom, client.right);
    if (!flat.Valid()) return;
    DrawFlat(flat.DC(), RECT{0, 0, client.bottom, client.right});
    SkinRotateBlt(dc, 0, 0, flat, 270);
}
