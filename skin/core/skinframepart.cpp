#include "core/skinframepart.h"

#include "core/skinslots.h"
#include "core/skinwindowcore.h"
#include "skindatamanager.h"
#include "win/skindraw.h"

#include <commctrl.h>

#include <cwchar>

SkinFramePart::SkinFramePart(SkinWindowCore& owner) : mOwner(owner) {}

SkinFramePart::~SkinFramePart()
{
    // A part deleted by a new record or with its owner may still own the shared tip.
    HideTip();
}

SkinObject* SkinFramePart::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinnedWindow::SetSkinObject(record);
    mName.clear();
    if (Record()) {
        mName = SkinTextHolder(Record()->mName3).Wide();
        mRect = RECT{Record()->mRect.left, Record()->mRect.top, Record()->mRect.right, Record()->mRect.bottom};
    }
    return previous;
}

bool SkinFramePart::RightToLeft() const
{
    return mOwner.RightToLeft();
}

void SkinFramePart::Paint(HDC dc)
{
    if (mRect.right <= mRect.left || mRect.bottom <= mRect.top) return;
    if (!Record()) {
        skingdi::Brush brush(CreateSolidBrush(GetSysColor(COLOR_BTNFACE)));
        FillRect(dc, &mRect, brush.Get());
        return;
    }
    DrawSkinImage(mOwner.Skin(), dc, mRect, Record()->mImage, Record()->mColor1, true, RightToLeft());
}

void SkinFramePart::Layout(std::int32_t width, std::int32_t height)
{
    if (!Record()) return;
    SkinObject const* owner = mOwner.GetSkinObject();
    bool const windowRecord = owner && SkinIsWindowRecordType(owner->TypeId());
    SkinRect const r = SkinAnchorFramePart(Record()->mRect, Record()->mValue4, windowRecord,
                                           owner ? owner->mRect : SkinRect{}, width, height);
    mRect = RECT{r.left, r.top, r.right, r.bottom};
}

bool SkinFramePart::Visible() const
{
    return SkinFramePartVisible(Record() ? Record()->mValue6 : 0, mShown, mOwner.FrameState());
}

bool SkinFramePart::HitTest(POINT pt)
{
    return Visible() && PtInRect(&mRect, pt);
}

void SkinFramePart::Notify(UINT message, POINT pt)
{
    UINT code = 0;
    switch (message) {
    case WM_MOUSEMOVE: code = kSkinPartMouseMove; break;
    case WM_LBUTTONDOWN: code = kSkinPartLButtonDown; break;
    case WM_RBUTTONDOWN: code = kSkinPartRButtonDown; break;
    case WM_LBUTTONUP: code = kSkinPartLButtonUp; break;
    case WM_RBUTTONUP: code = kSkinPartRButtonUp; break;
    case WM_LBUTTONDBLCLK: code = kSkinPartLButtonDblClk; break;
    default: return;
    }
    if (HWND const window = mOwner.Hwnd())
        SendMessageW(window, code, PartId(),
                     MAKELPARAM(static_cast<WORD>(std::int64_t{pt.x} - mRect.left), static_cast<WORD>(std::int64_t{pt.y} - mRect.top)));
}

void SkinFramePart::OnMouse(UINT message, POINT pt)
{
    Notify(message, pt);
}

void SkinFramePart::SetState(std::uint32_t state)
{
    mState = state;
    Repaint();
}

void SkinFramePart::Repaint()
{
    HWND const window = mOwner.Hwnd();
    if (window && IsWindowVisible(window) && Visible()) mOwner.RepaintNonClientPart(mRect);
}

std::wstring SkinFramePart::GetTipText()
{
    HWND const window = mOwner.Hwnd();
    if (!window) return mName;
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = SkinTipWindow();
    info.hdr.idFrom = PartId();
    info.hdr.code = TTN_GETDISPINFOW;
    info.lParam = 1;
    SendMessageW(window, kSkinPartGetTip, PartId(), reinterpret_cast<LPARAM>(&info));
    std::size_t constexpr kBuffer = sizeof info.szText / sizeof info.szText[0];
    if (info.hinst) {
        wchar_t text[101];
        int const n = LoadStringW(info.hinst, static_cast<UINT>(reinterpret_cast<UINT_PTR>(info.lpszText)), text, 101);
        return n > 0 ? std::wstring(text, static_cast<std::size_t>(n)) : mName;
    }
    wchar_t const* const buffer = info.szText;
    if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKW) {
        // A pointer into the buffer is read no further than the buffer: owners may leave it
        // unterminated.
        bool const inBuffer = info.lpszText >= buffer && info.lpszText < buffer + kBuffer;
        std::size_t const n = inBuffer ? wcsnlen(info.lpszText, kBuffer - static_cast<std::size_t>(info.lpszText - buffer))
                                       : std::wcslen(info.lpszText);
        if (n) return std::wstring(info.lpszText, n);
    }
    std::size_t const n = wcsnlen(buffer, kBuffer);
    if (n) return std::wstring(buffer, n);
    return mName;
}

SkinObject const* SkinFramePart::GetTooltipObject() const
{
    if (SkinObject const* owner = mOwner.GetSkinObject()) {
        for (auto const& [name, child] : owner->Children())
            if (child->TypeId() == 42) return child;
    }
    SkinDataManager const* skin = mOwner.Skin();
    return skin ? skin->FindObjectByType(42) : nullptr;
}

void SkinFramePart::ShowTip()
{
    std::wstring const text = GetTipText();
    SkinShowTip(this, text.c_str(), GetTooltipObject());
}

void SkinFramePart::HideTip()
{
    SkinHideTip(this);
}
