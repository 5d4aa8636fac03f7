#include "frames/skinmenubar.h"

#include "frames/skinframe.h"
#include "menus/skinmenugeometry.h"
#include "menus/skinmenuitem.h"
#include "menus/skinpopupmenu.h"
#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skinwindow.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr UINT kHoverTimerMs = 100;

// Running hover timers by id. Ids are never reused, so a tick still queued for a bar that is gone
// finds nothing here and does no harm.
std::unordered_map<UINT_PTR, SkinMenuBar*>& HoverTimers()
{
    static std::unordered_map<UINT_PTR, SkinMenuBar*> timers;
    return timers;
}
UINT_PTR gNextTimerId = 0x5D00;

void CALLBACK HoverTimerProc(HWND window, UINT, UINT_PTR id, DWORD)
{
    auto const it = HoverTimers().find(id);
    if (it == HoverTimers().end()) {
        KillTimer(window, id);
        return;
    }
    it->second->OnHoverTimer();
}

}  // namespace

// ---- a title

SkinMenuItemWindow::SkinMenuItemWindow(SkinWindowCore& owner, SkinMenuBar& bar) : SkinFramePart(owner), mBar(bar) {}

SkinMenuItemWindow::~SkinMenuItemWindow()
{
    ClosePopup();
}

bool SkinMenuItemWindow::OpenPopup()
{
    ClosePopup();
    HWND const frame = mBar.Frame().Hwnd();
    if (!mSubmenu || !frame) return false;
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(mSubmenu), static_cast<LPARAM>(mPosition));
    // The owner may have destroyed the submenu or the frame, or changed the menu under the bar.
    if (!IsMenu(mSubmenu) || !IsWindow(frame) || mBar.Frame().Hwnd() != frame) return false;
    auto popup = std::make_unique<SkinPopupMenuWindow>(frame, nullptr, SkinMenuMode::Bar);
    if (!popup->Create()) return false;
    popup->Fill(mSubmenu);
    popup->UseCurrentSkin();
    SkinSize const size = popup->Measure();
    RECT wr{};
    GetWindowRect(frame, &wr);
    SkinRect title{wr.left + mRect.left, wr.top + mRect.top, wr.left + mRect.right, wr.top + mRect.bottom};
    bool const mirrored = RightToLeft();
    std::int32_t const mirroredX = wr.right - mRect.left;
    if (mirrored) {
        title.left = wr.right - mRect.right;
        title.right = wr.right - mRect.left;
    }
    SkinRect const work = SkinRectOf(SkinMonitorAreaOfPoint(POINT{title.left, title.top}, true));
    SkinRect const r = SkinPlaceBarPopup(title, size.width, size.height, mirrored, mirroredX, work);
    SetWindowPos(popup->Hwnd(), nullptr, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    // Kept before it shows: showing activates it, and the frame must know its popup by then.
    mPopup = std::move(popup);
    mItemState = kOpen;
    ShowWindow(mPopup->Hwnd(), SW_SHOW);
    return true;
}

void SkinMenuItemWindow::ClosePopup()
{
    if (!mPopup) return;
    std::unique_ptr<SkinPopupMenuWindow> popup = std::move(mPopup);
    popup->SilenceOwner();
    popup->NotifyEnd();
    RECT lay{};
    HWND const window = popup->Hwnd();
    bool const shown = window && IsWindow(window) && IsWindowVisible(window);
    if (shown) GetWindowRect(window, &lay);
    popup->Close();
    popup.reset();
    mItemState = kNormal;
    // What the popup covered of the frame is drawn again at once.
    HWND const frame = mBar.Frame().Hwnd();
    if (shown && frame && IsWindow(frame)) {
        MapWindowPoints(nullptr, frame, reinterpret_cast<POINT*>(&lay), 2);
        RedrawWindow(frame, &lay, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
    }
}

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

SkinMenuBar::~SkinMenuBar()
{
    StopHoverTimer();
    // No repaint: the frame is going away. (Detach and WM_DESTROY have closed the popup already.)
    if (SkinMenuItemWindow* const open = mOpen) {
        mOpen = nullptr;
        open->ClosePopup();
    }
}

SkinMenuBarObject const* SkinMenuBar::Bar() const
{
    return static_cast<SkinMenuBarObject const*>(mRecord);
}

SkinObject* SkinMenuBar::SetSkinObject(SkinObject* record)
{
    // An open popup reads the record it was given: it goes before the old skin does.
    CloseOpenPopup();
    StopHoverTimer();
    if (mHot) mHot->mItemState = SkinMenuItemWindow::kNormal;
    mHot = nullptr;
    for (auto& button : mButtons) button.state = SkinMdiButton::kNormal;
    mPressedButton = -1;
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
    CloseOpenPopup();
    StopHoverTimer();
    mHot = mOpen = nullptr;
    mItems.clear();
    mSizesValid = false;
    mMenu = menu && IsMenu(menu) ? menu : nullptr;
    if (!mMenu) return;
    int const count = GetMenuItemCount(mMenu);
    for (int position = 0; position < count; ++position) {
        // Only string items have text (an MDI frame puts bitmap items into its menu).
        std::wstring text = SkinMenuItem::ReadText(mMenu, static_cast<UINT>(position));
        if (text.empty()) continue;
        auto item = std::make_unique<SkinMenuItemWindow>(mFrame, *this);
        item->SetSkinObject(mRecord);
        item->mRect = RECT{};
        item->mText = std::move(text);
        item->mMnemonic = SkinMenuItem::Mnemonic(item->mText);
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

// ---- interaction

void SkinMenuBar::LayoutForWindow()
{
    RECT wr{};
    if (mFrame.Hwnd()) GetWindowRect(mFrame.Hwnd(), &wr);
    Layout(wr.right - wr.left, wr.bottom - wr.top);
}

SkinMenuItemWindow* SkinMenuBar::ItemAt(POINT pt) const
{
    for (auto const& item : mItems)
        if (item->HitTest(pt)) return item.get();
    return nullptr;
}

int SkinMenuBar::MdiButtonAt(POINT pt) const
{
    if (!mShowButtons) return -1;
    for (std::size_t b = 0; b < mButtons.size(); ++b)
        if (PtInRect(&mButtons[b].rect, pt)) return static_cast<int>(b);
    return -1;
}

void SkinMenuBar::StartHoverTimer()
{
    StopHoverTimer();
    HWND const window = mFrame.Hwnd();
    if (!window) return;
    UINT_PTR const id = ++gNextTimerId;
    if (!SetTimer(window, id, kHoverTimerMs, &HoverTimerProc)) return;
    HoverTimers()[id] = this;
    mTimerId = id;
    mTimerWindow = window;
}

void SkinMenuBar::StopHoverTimer()
{
    if (!mTimerId) return;
    if (IsWindow(mTimerWindow)) KillTimer(mTimerWindow, mTimerId);
    HoverTimers().erase(mTimerId);
    mTimerId = 0;
    mTimerWindow = nullptr;
}

void SkinMenuBar::OnHoverTimer()
{
    POINT cursor{};
    GetCursorPos(&cursor);
    LayoutForWindow();
    if (PtInRect(&mRect, mFrame.ScreenToLayout(cursor))) return;
    for (auto& button : mButtons) button.state = SkinMdiButton::kNormal;
    mPressedButton = -1;
    if (mHot && mHot != mOpen) mHot->mItemState = SkinMenuItemWindow::kNormal;
    mHot = nullptr;
    StopHoverTimer();
    Repaint();
}

void SkinMenuBar::CloseOpenPopup()
{
    SkinMenuItemWindow* const open = mOpen;
    if (!open) return;
    mOpen = nullptr;
    open->ClosePopup();
    Repaint();
}

void SkinMenuBar::PopupClosed()
{
    if (!mOpen) return;
    // A notice from a chain that still runs is a late one of an earlier popup of this frame.
    SkinPopupMenuWindow const* const popup = mOpen->Popup();
    if (popup && !popup->Done() && popup->Hwnd() && IsWindow(popup->Hwnd())) return;
    CloseOpenPopup();
}

void SkinMenuBar::OpenItem(SkinMenuItemWindow* item, bool byKey)
{
    // The title is the open one before anything is sent: what the frame's owner does on
    // WM_INITMENUPOPUP then sees a bar with an open popup (and cannot swap the menu under it).
    mOpen = item;
    item->mItemState = SkinMenuItemWindow::kOpen;
    bool const opened = item->OpenPopup();
    if (mOpen != item) {
        // A skin load or the menu closed it meanwhile; the title may be gone.
        return;
    }
    if (!opened) {
        mOpen = nullptr;
        item->mItemState = SkinMenuItemWindow::kHot;
        mHot = item;
        StartHoverTimer();
        Repaint();
        return;
    }
    Repaint();
    // A menu dropped from the keyboard starts with its first item lit, as Down would.
    if (byKey && item->Popup()) item->Popup()->OnKeyDown(VK_DOWN);
}

void SkinMenuBar::PressItem(SkinMenuItemWindow* item, bool byKey)
{
    HWND const frame = mFrame.Hwnd();
    if (item != mOpen) {
        if (!mOpen) {
            SendMessageW(frame, WM_INITMENU, reinterpret_cast<WPARAM>(mMenu), 0);
            // The owner may have given the bar a new menu: the title is gone then.
            if (std::none_of(mItems.begin(), mItems.end(), [item](auto const& i) { return i.get() == item; })) return;
        } else {
            mOpen->mItemState = SkinMenuItemWindow::kNormal;
        }
        if (mHot && mHot != item) mHot->mItemState = SkinMenuItemWindow::kNormal;
        mHot = nullptr;
        StopHoverTimer();
        if (!item->Submenu()) {
            item->mItemState = SkinMenuItemWindow::kNormal;
            CloseOpenPopup();
            Repaint();
            PostMessageW(frame, WM_COMMAND, item->Id(), 0);
            return;
        }
        CloseOpenPopup();
        OpenItem(item, byKey);
        return;
    }
    // The open title again: its menu closes and the title stays lit.
    CloseOpenPopup();
    item->mItemState = SkinMenuItemWindow::kHot;
    mHot = item;
    StartHoverTimer();
    Repaint();
}

void SkinMenuBar::HitButtonDown(POINT pt)
{
    LayoutForWindow();
    if (SkinMenuItemWindow* const item = ItemAt(pt)) {
        PressItem(item, false);
        return;
    }
    CloseOpenPopup();
    int const button = MdiButtonAt(pt);
    if (button < 0) return;
    if (button == 0) {
        mFrame.ShowMdiChildSystemMenu();
        Repaint();
        return;
    }
    mButtons[static_cast<std::size_t>(button)].state = SkinMdiButton::kPressed;
    mPressedButton = button;
    Repaint();
}

void SkinMenuBar::OnButtonUp(POINT pt)
{
    LayoutForWindow();
    int const button = MdiButtonAt(pt);
    // Only the button pressed runs: a release dragged in from elsewhere does nothing.
    bool const pressed = button > 0 && button == mPressedButton;
    mPressedButton = -1;
    if (button <= 0) return;
    SkinMdiButton& b = mButtons[static_cast<std::size_t>(button)];
    b.state = SkinMdiButton::kHot;
    Repaint();
    if (!pressed) return;
    StartHoverTimer();
    switch (button) {
    case 1:
        mFrame.MinimiseMdiChild();
        break;
    case 2:
        mFrame.RestoreMdiChild();
        break;
    default:
        mFrame.CloseMdiChild();
        break;
    }
}

void SkinMenuBar::OnMouseMove(POINT pt)
{
    LayoutForWindow();
    SkinMenuItemWindow* const item = ItemAt(pt);
    if (item && item != mOpen) {
        if (!mOpen) {
            if (item == mHot) return;
            if (mHot)
                mHot->mItemState = SkinMenuItemWindow::kNormal;
            else
                StartHoverTimer();
            item->mItemState = SkinMenuItemWindow::kHot;
            for (auto& button : mButtons) button.state = SkinMdiButton::kNormal;
            mHot = item;
            Repaint();
            return;
        }
        // Sliding along the bar with a menu open.
        mOpen->mItemState = SkinMenuItemWindow::kNormal;
        if (!item->Submenu()) {
            CloseOpenPopup();
            item->mItemState = SkinMenuItemWindow::kHot;
            mHot = item;
            StartHoverTimer();
            Repaint();
            return;
        }
        CloseOpenPopup();
        mHot = nullptr;
        OpenItem(item, false);
        return;
    }
    if (mOpen) return;
    bool changed = false;
    if (mHot && !item) {
        mHot->mItemState = SkinMenuItemWindow::kNormal;
        mHot = nullptr;
        StopHoverTimer();
        changed = true;
    }
    if (mShowButtons) {
        int const under = MdiButtonAt(pt);
        for (std::size_t b = 0; b < mButtons.size(); ++b) {
            // The pressed button shows pressed again when the pointer comes back to it.
            std::uint32_t const wanted = static_cast<int>(b) == under
                                             ? (under == mPressedButton ? SkinMdiButton::kPressed : SkinMdiButton::kHot)
                                             : SkinMdiButton::kNormal;
            if (mButtons[b].state == wanted) continue;
            mButtons[b].state = wanted;
            changed = true;
        }
        if (under >= 0) StartHoverTimer();
    }
    if (changed) Repaint();
}

bool SkinMenuBar::OnKey(int key)
{
    LayoutForWindow();
    if (key == -1) {
        HitButtonDown(POINT{-1, -1});
        return true;
    }
    std::size_t const count = mItems.size();
    if (key == VK_LEFT || key == VK_RIGHT) {
        if (!mOpen || count == 0) return false;
        std::size_t at = 0;
        while (at < count && mItems[at].get() != mOpen) ++at;
        // The neighbouring enabled title with a menu, wrapping. Disabled titles, and titles that
        // are commands (pressing one would run it), are passed over.
        for (std::size_t step = 1; step < count; ++step) {
            std::size_t const next = key == VK_RIGHT ? (at + step) % count : (at + count - step) % count;
            SkinMenuItemWindow* const item = mItems[next].get();
            if (!item->Enabled() || !item->Submenu()) continue;
            PressItem(item, true);
            return true;
        }
        return true;
    }
    if (SkinMenuItemWindow* const item = TitleOfMnemonic(key)) {
        PressItem(item, true);
        return true;
    }
    return false;
}

SkinMenuItemWindow* SkinMenuBar::TitleOfMnemonic(int key) const
{
    if (key <= 0) return nullptr;
    auto const wanted = static_cast<std::uint32_t>(
        reinterpret_cast<std::uintptr_t>(CharUpperW(reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(key & 0xFFFF)))) &
        0xFFFF);
    for (auto const& item : mItems)
        if (item->mMnemonic && item->mMnemonic == wanted && item->Enabled()) return item.get();
    return nullptr;
}

bool SkinMenuBar::TakesMnemonic(int key) const
{
    return TitleOfMnemonic(key) != nullptr;
}

bool SkinMenuBar::EnterByKey()
{
    LayoutForWindow();
    for (auto const& item : mItems) {
        if (!item->Enabled() || !item->Submenu()) continue;
        if (item.get() != mOpen) PressItem(item.get(), true);
        return true;
    }
    return false;
}
