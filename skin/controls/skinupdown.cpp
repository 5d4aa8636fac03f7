#include "controls/skinupdown.h"

#include "controls/rangelayout.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skinrotate.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {

// Spin record blocks: 0 to 3 the vertical arrows, 4 to 7 the horizontal ones, each four in the
// order normal, pressed, hot, disabled.
constexpr std::size_t kVerticalBlocks = 0, kHorizontalBlocks = 4;
constexpr std::size_t kPressed = 1, kHot = 2, kDisabled = 3;

}  // namespace

SkinUpDown::SkinUpDown(SkinLiveWindow* owner) : SkinControl(owner, 27) {}

int SkinUpDown::HitAt(LPARAM lParam) const
{
    RECT client{};
    GetClientRect(Window(), &client);
    bool const horizontal = (GetWindowLongPtrW(Window(), GWL_STYLE) & UDS_HORZ) != 0;
    return SkinUpDownHit(client.right, client.bottom, horizontal, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
}

void SkinUpDown::SetState(int state)
{
    if (state == mState) return;
    mState = state;
    InvalidateRect(Window(), nullptr, FALSE);
    UpdateWindow(Window());
}

LRESULT SkinUpDown::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MOUSEMOVE: {
        int const hit = HitAt(lParam);
        SetState(hit == 0 ? kNone : (wParam & MK_LBUTTON) ? hit : hit + 2);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        int const hit = HitAt(lParam);
        if (hit) SetState(hit);
        break;
    }
    case WM_LBUTTONUP: {
        int const hit = HitAt(lParam);
        SetState(hit ? hit + 2 : kNone);
        break;
    }
    default:
        break;
    }
    // Passed on in every case: the native control sends its notifications and repeats.
    return SkinControl::WindowProc(message, wParam, lParam);
}

void SkinUpDown::OnMouseLeave()
{
    SetState(kNone);
    SkinControl::OnMouseLeave();
}

void SkinUpDown::DrawHalves(HDC dc, RECT const& area, bool vertical, std::size_t firstBlock)
{
    auto const* spin = dynamic_cast<SkinSpinObject const*>(mRecord);
    COLORREF const face = GetSysColor(COLOR_3DFACE);
    FillRect(dc, &area, GetSysColorBrush(COLOR_3DFACE));
    if (!spin) return;
    bool const disabled = !IsWindowEnabled(Window());
    RECT halves[2] = {area, area};
    if (vertical) halves[0].bottom = halves[1].top = (area.top + area.bottom) / 2;
    else halves[0].right = halves[1].left = (area.left + area.right) / 2;
    for (std::size_t half = 0; half < 2; ++half) {
        int const hit = static_cast<int>(half) + 1;
        std::size_t look = 0;
        if (disabled) look = kDisabled;
        else if (mState == hit) look = kPressed;
        else if (mState == hit + 2) look = kHot;
        SkinImageRef const* ref = &spin->mBlocks[firstBlock + look][half];
        if (ref->IsEmpty()) ref = &spin->mBlocks[firstBlock][half];
        DrawSkinImage(Skin(), dc, halves[half], *ref, face, true, RightToLeft());
    }
}

void SkinUpDown::DrawControl(HDC dc)
{
    HWND const window = Window();
    auto const* spin = dynamic_cast<SkinSpinObject const*>(mRecord);
    RECT client{};
    GetClientRect(window, &client);
    if (!(GetWindowLongPtrW(window, GWL_STYLE) & UDS_HORZ)) {
        DrawHalves(dc, client, true, kVerticalBlocks);
        return;
    }
    bool const ownArrows =
        !spin || !spin->mBlocks[kHorizontalBlocks][0].IsEmpty() || !spin->mBlocks[kHorizontalBlocks][1].IsEmpty();
    if (ownArrows) {
        DrawHalves(dc, client, false, kHorizontalBlocks);
        return;
    }
    // The vertical arrows drawn upright in a picture of swapped sides: the turn puts the top
    // (first) half on the left.
    SkinDibCanvas upright(client.bottom, client.right);
    if (!upright.Valid()) return;
    DrawHalves(upright.DC(), RECT{0, 0, client.bottom, client.right}, true, kVerticalBlocks);
    SkinRotateBlt(dc, 0, 0, upright, 270);
}
