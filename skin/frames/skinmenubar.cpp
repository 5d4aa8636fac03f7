#include "frames/skinmenubar.h"

#include "frames/skinframe.h"
#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skinwindow.h"

#include <algorithm>

namespace {

constexpr std::size_t kTextLimit = 256;

// The key of a title's mnemonic: the character after its first single ampersand, upper-cased;
// 0 without one.
std::uint32_t MnemonicOf(std::wstring const& text)
{
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] == L'&') {
            ++i;
            continue;
        }
        auto const upper = reinterpret_cast<std::uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(text[i + 1]))));
        return static_cast<std::uint32_t>(upper & 0xFFFF);
    }
    return 0;
}

}  // namespace

// ---- a title

SkinMenuItemWindow::SkinMenuItemWindow(SkinWindowCore& owner, SkinMenuBar& bar) : SkinFramePart(owner), mBar(bar) {}

bool SkinMenuItemWindow::Enabled() const
{
    if (!mMenu) return false;
    UINT const state = GetMenuState(mMenu, mPosition, MF_BYPOSITION);
    return state != static_cast<UINT>(-1) && !(state & (MF_GRAYED | MF_DISABLED));
}

bool SkinMenuItemWindow::HitTest(POINT pt)
{
    return Enabled() && PtInRect(&mRect, pt);
}

void SkinMenuItemWindow::Paint(HDC dc)
{
    if (mRect.right <= mRect.left || mRect.bottom <= mRect.top) return;
    SkinMenuBarObject const* bar = mBar.Bar();
    RECT text = mRect;
    int colour = 0;
    if (!Enabled()) {
        colour = 3;
    } else if (bar && (mItemState == kHot || mItemState == kOpen)) {
        bool const hot = mItemState == kHot;
        SkinFramedImageRef const& image = hot ? bar->mImage1 : bar->mImage2;
        COLORREF const key = hot ? bar->mValue7 : bar->mValue8;
        DrawFramedImageTransparent(mOwner.Skin(), dc, mRect, image, key, RightToLeft());
        text.left += image.margins.left;
        text.top += image.margins.top;
        text.right -= image.margins.right;
        text.bottom -= image.margins.bottom;
        colour = hot ? 1 : 2;
    }
    skingdi::Select font(dc, mBar.Font());
    int const oldMode = SetBkMode(dc, TRANSPARENT);
    COLORREF const oldColour = SetTextColor(dc, mBar.TextColor(colour));
    DrawTextW(dc, mText.c_str(), static_cast<int>(mText.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
}

// ---- the bar

SkinMenuBar::SkinMenuBar(SkinFrame& frame) : SkinFramePart(frame), mFrame(frame) {}

SkinMenuBar::~SkinMenuBar() = default;

SkinMenuBarObject const* SkinMenuBar::Bar() const
{
    return static_cast<SkinMenuBarObject const*>(mRecord);
}

SkinObject* SkinMenuBar::SetSkinObject(SkinObject* record)
{
    SkinObject* const previous = SkinFramePart::SetSkinObject(record);
    mRect = RECT{};
    for (auto& item : mItems) {
        item->SetSkinObject(record);
        item->mRect = RECT{};
    }
    mFont.Reset();
    mSizesValid = false;
    for (std::size_t b = 0; b < mButtons.size(); ++b)
        for (std::size_t s = 0; s < 3; ++s) mButtons[b].images[s] = Bar() ? &Bar()->mImages[b * 3 + s] : nullptr;
    if (Bar()) mFont.Reset(CreateSkinFont(Bar()->mFont));
    return previous;
}

void SkinMenuBar::SetMenu(HMENU menu)
{
    mHot = mOpen = nullptr;
    mItems.clear();
    mSizesValid = false;
    mMenu = menu && IsMenu(menu) ? menu : nullptr;
    if (!mMenu) return;
    int const count = GetMenuItemCount(mMenu);
    for (int position = 0; position < count; ++position) {
        wchar_t text[kTextLimit];
        int const length = GetMenuStringW(mMenu, static_cast<UINT>(position), text, static_cast<int>(kTextLimit), MF_BYPOSITION);
        if (length <= 0) continue;
        auto item = std::make_unique<SkinMenuItemWindow>(mFrame, *this);
        item->SetSkinObject(mRecord);
        item->mRect = RECT{};
        item->mText.assign(text, static_cast<std::size_t>(length));
        item->mMnemonic = MnemonicOf(item->mText);
        item->mId = GetMenuItemID(mMenu, position);
        item->mSubmenu = GetSubMenu(mMenu, position);
        item->mMenu = mMenu;
        item->mPosition = static_cast<std::uint32_t>(position);
        mItems.push_back(std::move(item));
    }
}

COLORREF SkinMenuBar::TextColor(int which) const
{
    SkinMenuBarObject const* bar = Bar();
    if (!bar) return GetSysColor(which == 3 ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
    std::int32_t const colours[4] = {bar->mRect2.left, bar->mRect2.top, bar->mRect2.right, bar->mRect2.bottom};
    return static_cast<COLORREF>(colours[std::clamp(which, 0, 3)]) & 0xFFFFFF;
}

SkinBarMargins SkinMenuBar::Margins() const
{
    SkinMenuBarObject const* bar = Bar();
    if (!bar) return SkinBarMargins{};
    return SkinBarMargins{bar->mRect1.left, bar->mRect1.top, bar->mRect1.right, bar->mRect1.bottom};
}

bool SkinMenuBar::MdiButtonsShown() const
{
    HWND const child = mFrame.ActiveMdiChild();
    if (!child || !IsZoomed(child)) return false;
    auto const style = static_cast<DWORD>(SendMessageW(child, WM_SKIN_GETSTYLE, 0, 0));
    return (style & WS_SYSMENU) != 0;
}

std::vector<SkinSize> const& SkinMenuBar::TitleSizes()
{
    if (mSizesValid) return mSizes;
    mSizes.clear();
    SkinMenuBarObject const* bar = Bar();
    SkinRect inset;
    if (bar) {
        SkinRect const& hot = bar->mImage1.margins;
        SkinRect const& open = bar->mImage2.margins;
        inset = SkinRect{std::max(hot.left, open.left), std::max(hot.top, open.top), std::max(hot.right, open.right),
                         std::max(hot.bottom, open.bottom)};
    }
    HWND const window = mFrame.Hwnd();
    HDC const dc = window ? GetWindowDC(window) : nullptr;
    if (!dc) return mSizes;
    {
        skingdi::Select font(dc, mFont.Get());
        mSizes.reserve(mItems.size());
        for (auto const& item : mItems) {
            // A title without an ampersand is measured one character longer (its terminating
            // zero), which leaves it a little room on either side.
            std::wstring const& text = item->mText;
            int const length = static_cast<int>(text.size()) + (text.find(L'&') == std::wstring::npos ? 1 : 0);
            SIZE extent{};
            GetTextExtentPoint32W(dc, text.c_str(), length, &extent);
            mSizes.push_back(SkinSize{SkinClampToI32(std::int64_t{extent.cx} + inset.left + inset.right),
                                      SkinClampToI32(std::int64_t{extent.cy} + inset.top + inset.bottom)});
        }
    }
    ReleaseDC(window, dc);
    mSizesValid = true;
    return mSizes;
}

SkinBarLayout SkinMenuBar::Measure(std::int32_t windowWidth, bool mdi)
{
    if (mItems.empty()) return SkinBarLayout{};
    return SkinLayoutMenuBar(TitleSizes(), mFrame.BarWidth(windowWidth), Margins(), mdi);
}

std::int32_t SkinMenuBar::HeightForWindowWidth(std::int32_t windowWidth)
{
    return Measure(windowWidth, MdiButtonsShown()).height;
}

void SkinMenuBar::Layout(std::int32_t width, std::int32_t)
{
    mShowButtons = MdiButtonsShown();
    SkinBarLayout const l = Measure(width, mShowButtons);
    RECT const area = mFrame.MenuArea(width);
    mRect = RECT{area.left, area.top, area.right, area.top + l.height};
    for (std::size_t i = 0; i < mItems.size() && i < l.items.size(); ++i) {
        SkinRect const& r = l.items[i];
        mItems[i]->mRect = RECT{mRect.left + r.left, mRect.top + r.top, mRect.left + r.right, mRect.top + r.bottom};
    }
    for (auto& button : mButtons) button.rect = RECT{};
    if (!mShowButtons || l.height == 0) return;
    SkinBarMargins const m = Margins();
    RECT const inner{mRect.left + m.left, mRect.top + m.top, mRect.right - m.right, mRect.bottom - m.bottom};
    std::int32_t const gap = (l.rowHeight - 2 - 14) / 2;
    mButtons[0].rect = RECT{inner.left + 2, inner.top + gap, inner.left + 18, inner.top + gap + 16};
    RECT const close{inner.right - 16, inner.bottom - gap - 16, inner.right, inner.bottom - gap};
    mButtons[3].rect = close;
    mButtons[2].rect = RECT{close.left - 18, close.top, close.right - 18, close.bottom};
    mButtons[1].rect = RECT{close.left - 36, close.top, close.right - 36, close.bottom};
}

bool SkinMenuBar::HitTest(POINT pt)
{
    return PtInRect(&mRect, pt) != 0;
}

void SkinMenuBar::Paint(HDC dc)
{
    RECT wr{};
    GetWindowRect(mFrame.Hwnd(), &wr);
    Layout(wr.right - wr.left, wr.bottom - wr.top);
    if (mRect.right <= mRect.left || mRect.bottom <= mRect.top) return;
    SkinMenuBarObject const* bar = Bar();
    if (bar)
        DrawFramedImage(mOwner.Skin(), dc, mRect, bar->mImage3, GetSysColor(COLOR_MENU), true, RightToLeft());
    else
        SkinFillSolidRect(dc, mRect, GetSysColor(COLOR_MENU));
    for (auto& item : mItems) item->Paint(dc);
    if (!mShowButtons) return;
    for (SkinMdiButton const& button : mButtons) {
        SkinImageRef const* image = button.images[std::min<std::uint32_t>(button.state, 2)];
        if ((!image || image->IsEmpty()) && button.images[0]) image = button.images[0];
        DrawSkinImage(mOwner.Skin(), dc, button.rect, image ? *image : SkinImageRef{}, GetSysColor(COLOR_BTNFACE), true,
                      RightToLeft());
    }
}
