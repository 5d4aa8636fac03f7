#include "controls/skinbuttonbase.h"

#include "controls/controllayout.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "win/skinregion.h"
#include "win/skinwindow.h"

#include <algorithm>

namespace {

bool IsOwnerDrawn(LONG_PTR style)
{
    return (style & BS_OWNERDRAW) == BS_OWNERDRAW;
}

bool InClient(HWND window, LPARAM lParam)
{
    RECT client;
    GetClientRect(window, &client);
    POINT const pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    return PtInRect(&client, pt) != 0;
}

}  // namespace

SkinButtonBase::SkinButtonBase(SkinLiveWindow* owner, std::uint32_t typeId) : SkinControl(owner, typeId) {}

SkinButtonBase::~SkinButtonBase()
{
    if (Window()) SkinButtonBase::Detach();
}

bool SkinButtonBase::Attach(HWND window)
{
    if (!window || IsOwnerDrawn(GetWindowLongPtrW(window, GWL_STYLE))) return false;
    if (!SkinControl::Attach(window)) return false;
    if (mRecord && (GetWindowLongPtrW(window, GWL_STYLE) & BS_PUSHLIKE)) BuildRegion(PushLikeRecord());
    return true;
}

void SkinButtonBase::Detach()
{
    if (Window() && GetCapture() == Window()) ReleaseCapture();
    mPressed = false;
    mSpaceDown = false;
    RemoveRegion();
    SkinControl::Detach();
}

SkinObject const* SkinButtonBase::GetDefaultObject() const
{
    SkinDataManager const* skin = SkinRegistry().CurrentSkin();
    return skin ? skin->FindObjectByType(TypeId()) : nullptr;
}

SkinButtonObject const* SkinButtonBase::PushLikeRecord() const
{
    if (!mRecord) return nullptr;
    if (mRecord->TypeId() == 4) return dynamic_cast<SkinButtonObject const*>(mRecord);
    SkinDataManager const* skin = SkinRegistry().CurrentSkin();
    if (!skin) return nullptr;
    auto byName = [&](char const* name) -> SkinButtonObject const* {
        if (!name || !name[0]) return nullptr;
        SkinObject const* found = skin->FindObject(name);
        return found && found->TypeId() == 4 ? dynamic_cast<SkinButtonObject const*>(found) : nullptr;
    };
    auto const* check = dynamic_cast<SkinCheckBoxObject const*>(mRecord);
    if (SkinButtonObject const* named = byName(check ? check->mButtonName : nullptr)) return named;
    if (SkinButtonObject const* named = byName("PushLikeButton")) return named;
    return dynamic_cast<SkinButtonObject const*>(skin->FindObjectByType(4));
}

void SkinButtonBase::RemoveRegion()
{
    if (!mHasRegion) return;
    mHasRegion = false;
    if (Window() && !IsDestroyed() && IsWindow(Window())) SetWindowRgn(Window(), nullptr, TRUE);
}

void SkinButtonBase::BuildRegion(SkinButtonObject const* record)
{
    HWND const window = Window();
    if (!window || !record) return;
    RECT client;
    GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    skingdi::ScreenDC screen;
    SkinMemDC mem(screen.Get(), client.right, client.bottom);
    if (!mem.Get()) return;
    FillRect(mem.Get(), &client, GetSysColorBrush(COLOR_3DFACE));
    SkinDataManager const* skin = record->Owner();
    DrawFramedImage(skin, mem.Get(), client, record->mStates[0].image, GetSysColor(COLOR_3DFACE), false, false);
    skingdi::Bitmap bitmap(mem.Detach());
    COLORREF const key = SkinColourKey(skin);
    skingdi::Region region(SkinRegionFromBitmap(bitmap.Get(), key));
    if (!region) return;
    // The system owns a region it accepted (and frees the one it replaces).
    if (SetWindowRgn(window, region.Get(), TRUE)) {
        region.Release();
        mHasRegion = true;
    }
}

void SkinButtonBase::RedrawNow()
{
    HWND const window = Window();
    if (!window || IsDestroyed() || !IsWindowVisible(window)) return;
    RECT client;
    GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    HDC const dc = GetDC(window);
    if (!dc) return;
    {
        SkinMemDC mem(dc, client.right, client.bottom);
        if (mem.Get()) {
            DrawControl(mem.Get());
            BitBlt(dc, 0, 0, client.right, client.bottom, mem.Get(), 0, 0, SRCCOPY);
        }
    }
    ReleaseDC(window, dc);
}

void SkinButtonBase::Click()
{
    HWND const window = Window();
    OnClicked();
    RedrawNow();
    auto const id = static_cast<WORD>(GetWindowLongPtrW(window, GWLP_ID));
    if (HWND parent = GetParent(window))
        PostMessageW(parent, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(window));
}

void SkinButtonBase::EndPress()
{
    mSpaceDown = false;
    if (!mPressed) return;
    mPressed = false;
    RedrawNow();
}

LRESULT SkinButtonBase::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = Window();
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        HideTip();
        if (GetFocus() != window) SetFocus(window);
        SetCapture(window);
        mPressed = true;
        RedrawNow();
        return 0;
    case WM_MOUSEMOVE:
        if ((wParam & MK_LBUTTON) && GetCapture() == window) {
            mPressed = InClient(window, lParam);
            RedrawNow();
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (GetCapture() == window) {
            bool const inside = InClient(window, lParam);
            mPressed = false;  // before the release: WM_CAPTURECHANGED must find the press over
            ReleaseCapture();
            if (inside)
                Click();
            else
                RedrawNow();
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // A box opening while the mouse holds the button: the press ends without a click.
        if (reinterpret_cast<HWND>(lParam) != window && !mSpaceDown) EndPress();
        break;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE) {
            if (!(lParam & (1 << 30))) {  // not a repeat
                mSpaceDown = true;
                mPressed = true;
                RedrawNow();
            }
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE) {
            // Only the key-up of a key-down on this button clicks it.
            if (mSpaceDown) {
                mSpaceDown = false;
                mPressed = false;
                Click();
            }
            return 0;
        }
        break;
    case WM_CHAR:
    case WM_DEADCHAR:
        if (GetCapture() == window) {
            ReleaseCapture();
            mPressed = false;
            RedrawNow();
        }
        break;
    case WM_SETFOCUS:
        RedrawNow();
        return 0;
    case WM_KILLFOCUS:
        if (mSpaceDown || (mPressed && GetCapture() == window)) {
            if (GetCapture() == window) ReleaseCapture();
            mSpaceDown = false;
            mPressed = false;
        }
        if (IsWindow(window)) RedrawNow();
        return 0;
    case WM_ENABLE:
    case WM_SETTEXT:
    case BM_SETSTATE: {
        LRESULT const result = Default(message, wParam, lParam);
        RedrawNow();
        return result;
    }
    case WM_STYLECHANGED:
        if (wParam == static_cast<WPARAM>(GWL_STYLE)) {
            auto const* change = reinterpret_cast<STYLESTRUCT const*>(lParam);
            if (change->styleNew & BS_PUSHLIKE)
                BuildRegion(PushLikeRecord());
            else if (change->styleOld & BS_PUSHLIKE)
                RemoveRegion();
        }
        break;
    case BM_GETCHECK:
        return Default(message, wParam, lParam);
    case BM_SETCHECK: {
        // The native button would paint its own look: no drawing while it works, and the
        // visibility it had (WM_SETREDRAW TRUE would show a hidden button).
        LONG_PTR const style = GetWindowLongPtrW(window, GWL_STYLE);
        Default(WM_SETREDRAW, FALSE, 0);
        LRESULT const result = Default(message, wParam, lParam);
        Default(WM_SETREDRAW, TRUE, 0);
        if (!(style & WS_VISIBLE)) SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) & ~WS_VISIBLE);
        RedrawNow();
        return result;
    }
    default:
        break;
    }
    return SkinControl::WindowProc(message, wParam, lParam);
}

void SkinButtonBase::DrawPushContent(HDC dc, SkinButtonObject const& record, int set, bool centreByDefault)
{
    HWND const window = Window();
    RECT client;
    GetClientRect(window, &client);
    bool const rtl = SkinIsRightToLeft(window);
    PaintBackground(dc);
    SkinImageSet const& images = record.mStates[static_cast<std::size_t>(set)];
    SkinDataManager const* skin = record.Owner();
    COLORREF const key = 0xFF00FF;
    DrawFramedImageTransparent(skin, dc, client, images.image, key, rtl);

    auto const style = static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_STYLE));
    SkinRect const area{client.left, client.top, client.right, client.bottom};
    if (style & BS_ICON) {
        auto const icon = reinterpret_cast<HICON>(SendMessageW(window, BM_GETIMAGE, IMAGE_ICON, 0));
        if (!icon) return;
        int w = 32, h = 32;
        ICONINFO info{};
        if (GetIconInfo(icon, &info)) {
            BITMAP bm{};
            if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm)) {
                w = bm.bmWidth;
                h = bm.bmHeight;
            }
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
        }
        SkinRect const at = SkinPlaceContent(area, w, h, style, centreByDefault);
        UINT const flags = DST_ICON | ((style & WS_DISABLED) ? DSS_DISABLED : 0);
        DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, at.left, at.top, w, h, flags);
        return;
    }
    if (style & BS_BITMAP) {
        auto const bitmap = reinterpret_cast<HBITMAP>(SendMessageW(window, BM_GETIMAGE, IMAGE_BITMAP, 0));
        BITMAP bm{};
        if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return;
        SkinRect const at = SkinPlaceContent(area, bm.bmWidth, bm.bmHeight, style, centreByDefault);
        skingdi::DC source = skingdi::DC::Compatible(dc);
        skingdi::Select selected(source.Get(), bitmap);
        BitBlt(dc, at.left, at.top, std::min<LONG>(bm.bmWidth, at.Width()), std::min<LONG>(bm.bmHeight, at.Height()), source.Get(), 0, 0,
               SRCCOPY);
        return;
    }
    wchar_t text[301];
    int const length = GetWindowTextW(window, text, 301);
    if (length <= 0) return;
    skingdi::Select font(dc, WindowFont());
    UINT format = (style & BS_MULTILINE) ? (DT_WORDBREAK | DT_EDITCONTROL) : (DT_CENTER | DT_SINGLELINE);
    if (rtl) format |= DT_RTLREADING;
    RECT measure = client;
    DrawTextExW(dc, text, length, &measure, format | DT_CALCRECT, nullptr);
    SkinRect const at = SkinPlaceContent(area, measure.right - measure.left, measure.bottom - measure.top, style, centreByDefault);
    RECT r{at.left, at.top, at.right, at.bottom};
    SkinDrawStyledText(dc, r, images.text, text, length, format | DT_END_ELLIPSIS);
}

namespace {

SkinCheckChoice ChooseBlock(HWND window, SkinCheckBoxObject const& record, bool radio, bool pressed, bool hover)
{
    std::uint32_t emptyBg = 0, emptyGlyph = 0;
    for (std::size_t i = 0; i < record.mStates.size(); ++i) {
        if (record.mStates[i].image.image.IsEmpty()) emptyBg |= 1u << i;
        if (record.mStates[i].check.IsEmpty()) emptyGlyph |= 1u << i;
    }
    auto const state = static_cast<UINT>(SendMessageW(window, BM_GETSTATE, 0, 0));
    SkinCheckState s;
    s.disabled = !IsWindowEnabled(window);
    s.checked = (state & (BST_CHECKED | BST_INDETERMINATE)) != 0;
    s.pushed = (state & BST_PUSHED) != 0;
    s.pressed = pressed;
    s.hover = hover;
    s.focus = GetFocus() == window;
    s.radio = radio;
    return SkinCheckBlock(s, emptyBg, emptyGlyph);
}

}  // namespace

int SkinButtonBase::CurrentBlock(bool radio) const
{
    auto const* record = dynamic_cast<SkinCheckBoxObject const*>(mRecord);
    if (!record || !Window()) return 0;
    return ChooseBlock(Window(), *record, radio, mPressed, Hovering()).glyph;
}

void SkinButtonBase::DrawCheckLike(HDC dc, bool radio)
{
    HWND const window = Window();
    RECT client;
    GetClientRect(window, &client);
    auto const style = static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_STYLE));
    if (style & BS_PUSHLIKE) {
        SkinButtonObject const* button = PushLikeRecord();
        if (!button) {
            PaintBackground(dc);
            return;
        }
        std::uint32_t empty = 0;
        for (std::size_t i = 0; i < button->mStates.size(); ++i)
            if (button->mStates[i].image.image.IsEmpty()) empty |= 1u << i;
        auto const state = static_cast<UINT>(SendMessageW(window, BM_GETSTATE, 0, 0));
        SkinPushState s;
        s.disabled = !IsWindowEnabled(window);
        s.pushed = (state & BST_PUSHED) || mPressed;
        s.hover = Hovering();
        s.checked = (state & (BST_CHECKED | BST_INDETERMINATE)) != 0;
        DrawPushContent(dc, *button, SkinPushLikeSet(s, empty), true);
        return;
    }
    auto const* record = dynamic_cast<SkinCheckBoxObject const*>(mRecord);
    if (!record) {
        PaintBackground(dc);
        return;
    }
    SkinCheckChoice const choice = ChooseBlock(window, *record, radio, mPressed, Hovering());
    SkinDataManager const* skin = record->Owner();
    bool const rtl = SkinIsRightToLeft(window);
    auto const& background = record->mStates[static_cast<std::size_t>(choice.background)].image;
    if (record->mValue6 != 0) {  // transparent background
        PaintBackground(dc);
        DrawFramedImageTransparent(skin, dc, client, background, 0xFF00FF, rtl);
    } else {
        FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
        DrawFramedImageTransparent(skin, dc, client, background, 0xFF00FF, rtl);
    }
    RECT inner = client;
    inner.left += background.margins.left;
    inner.top += background.margins.top;
    inner.right -= background.margins.right;
    inner.bottom -= background.margins.bottom;

    SkinImageRef const& glyph = record->mStates[static_cast<std::size_t>(choice.glyph)].check;
    SkinRect const area{inner.left, inner.top, inner.right, inner.bottom};
    SkinCheckLayout const layout = SkinLayoutCheck(area, glyph.source.Width(), glyph.source.Height(), style);
    if (!glyph.IsEmpty()) {
        RECT const g{layout.glyph.left, layout.glyph.top, layout.glyph.right, layout.glyph.bottom};
        DrawSkinImageTransparent(skin, dc, g, glyph, 0xFF00FF, rtl);
    }

    wchar_t text[201];
    int const length = GetWindowTextW(window, text, 201);
    if (length <= 0) return;
    skingdi::Select font(dc, WindowFont());
    UINT format = (style & BS_MULTILINE) ? (DT_WORDBREAK | DT_EDITCONTROL) : (DT_SINGLELINE | DT_VCENTER);
    if ((style & kBsCenter) == kBsRight) format |= DT_RIGHT;
    if ((style & kBsCenter) == kBsCenter) format |= DT_CENTER;
    if ((style & kBsVCenter) == kBsBottom) format = (format & ~DT_VCENTER) | DT_BOTTOM;
    if (rtl) format |= DT_RTLREADING;
    RECT measure{layout.text.left, layout.text.top, layout.text.right, layout.text.bottom};
    DrawTextExW(dc, text, length, &measure, format | DT_CALCRECT, nullptr);
    SkinRect const at =
        SkinPlaceContent(layout.text, measure.right - measure.left, measure.bottom - measure.top, style, false);
    RECT r{at.left, at.top, at.right, at.bottom};
    SkinDrawStyledText(dc, r, record->mStates[static_cast<std::size_t>(choice.text)].text, text, length,
                       format | DT_END_ELLIPSIS);
}
