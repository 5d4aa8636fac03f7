#include "controls/skintabcontrol.h"

#include "controls/tablayout.h"
#include "skinrecords.h"
#include "win/skinblit.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "win/skinrotate.h"
#include "win/skinwindow.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

COLORREF StyleColour(SkinTextStyle const& style)
{
    return RGB(style.color[0], style.color[1], style.color[2]);
}

}  // namespace

SkinTabControl::SkinTabControl(SkinLiveWindow* owner) : SkinControl(owner, 16) {}

bool SkinTabControl::Attach(HWND window)
{
    if (!window) return false;
    if (GetWindowLongPtrW(window, GWL_STYLE) & TCS_OWNERDRAWFIXED) return false;
    return SkinControl::Attach(window);
}

void SkinTabControl::Detach()
{
    mPicture.Reset();
    mPictureValid = false;
    SkinControl::Detach();
}

SkinObject* SkinTabControl::SetSkinObject(SkinObject* record)
{
    DropPicture();
    return SkinControl::SetSkinObject(record);
}

bool SkinTabMessageChangesLook(UINT message)
{
    if (message < TCM_FIRST || message > TCM_FIRST + 0xFF) return false;
    switch (message) {
    case TCM_GETIMAGELIST: case TCM_GETITEMCOUNT: case TCM_GETITEMA: case TCM_GETITEMW: case TCM_GETITEMRECT:
    case TCM_GETCURSEL: case TCM_HITTEST: case TCM_ADJUSTRECT: case TCM_GETROWCOUNT: case TCM_GETTOOLTIPS:
    case TCM_GETCURFOCUS: case TCM_GETEXTENDEDSTYLE: case TCM_GETUNICODEFORMAT:
        return false;
    default:
        return true;
    }
}

SkinTabObject const* SkinTabControl::TabRecord() const
{
    return dynamic_cast<SkinTabObject const*>(mRecord);
}

LRESULT SkinTabControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (SkinTabMessageChangesLook(message)) DropPicture();
    switch (message) {
    case WM_PAINT:
    case WM_ERASEBKGND:
        if (!TabRecord()) return Default(message, wParam, lParam);
        break;
    case WM_SIZE:
    case WM_ENABLE:
    case WM_SETFONT:
    case WM_STYLECHANGED:
    case WM_SYSCOLORCHANGE:
    case WM_SETTEXT:
        DropPicture();
        break;
    case kSkinPaintBackground:
        if (!TabRecord()) return Default(message, wParam, lParam);
        return PaintChildBackground(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    default:
        break;
    }
    return SkinControl::WindowProc(message, wParam, lParam);
}

void SkinTabControl::DrawControl(HDC dc)
{
    SkinTabObject const* record = TabRecord();
    if (!record) return;
    HWND const window = Window();
    COLORREF const face = GetSysColor(COLOR_3DFACE);
    bool const rtl = RightToLeft();
    RECT client;
    GetClientRect(window, &client);
    if (record->mValue6) {
        FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
        if (HWND parent = GetParent(window))
            SendMessageW(parent, kSkinPaintBackground, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window));
    } else {
        DrawFramedImage(Skin(), dc, client, record->mBackground, face, true, rtl);
    }

    auto const count = std::max(0, static_cast<int>(SendMessageW(window, TCM_GETITEMCOUNT, 0, 0)));
    std::vector<SkinRect> tabs;
    std::vector<int> shown;
    tabs.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        RECT r{};
        if (!SendMessageW(window, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r))) continue;
        tabs.push_back(SkinRectOf(r));
        shown.push_back(i);
    }
    auto const side = SkinTabSideOf(static_cast<std::uint32_t>(GetWindowLongPtrW(window, GWL_STYLE)));
    RECT const page = SkinToRect(SkinTabPageRect(SkinRectOf(client), tabs.data(), tabs.size(), side));
    DrawFramedImage(Skin(), dc, page, record->mPane, face, true, rtl);

    skingdi::Select font(dc, WindowFont());
    int const oldMode = SetBkMode(dc, TRANSPARENT);
    auto const selected = static_cast<int>(SendMessageW(window, TCM_GETCURSEL, 0, 0));
    for (std::size_t k = 0; k < tabs.size(); ++k) DrawTab(dc, *record, shown[k], SkinToRect(tabs[k]), static_cast<int>(side), selected);
    SetBkMode(dc, oldMode);
}

void SkinTabControl::DrawTab(HDC dc, SkinTabObject const& record, int index, RECT const& rect, int side, int selected)
{
    HWND const window = Window();
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    wchar_t text[kTextLimit] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT | TCIF_IMAGE | TCIF_STATE;
    item.dwStateMask = TCIS_BUTTONPRESSED | TCIS_HIGHLIGHTED;
    item.pszText = text;
    item.cchTextMax = kTextLimit;
    item.iImage = -1;
    if (!SendMessageW(window, TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) {
        text[0] = 0;
        item.iImage = -1;
        item.dwState = 0;
    }
    wchar_t const* shownText = item.pszText && item.pszText != LPSTR_TEXTCALLBACKW ? item.pszText : L"";
    if (shownText == text) text[kTextLimit - 1] = 0;

    SkinTabState state;
    state.disabled = !IsWindowEnabled(window);
    state.buttons = (GetWindowLongPtrW(window, GWL_STYLE) & TCS_BUTTONS) != 0;
    state.pressed = (item.dwState & TCIS_BUTTONPRESSED) != 0;
    state.selected = index == selected;
    state.highlighted = (item.dwState & TCIS_HIGHLIGHTED) != 0;
    std::uint32_t empty = 0;
    for (std::size_t i = 0; i < record.mTabs.size(); ++i)
        if (record.mTabs[i].image.image.IsEmpty()) empty |= 1u << i;
    int const set = SkinTabImageSet(state, empty);

    int const width = rect.right - rect.left, height = rect.bottom - rect.top;
    switch (static_cast<SkinTabSide>(side)) {
    case SkinTabSide::Top:
        ComposeTab(dc, record, set, rect, shownText, item.iImage);
        break;
    case SkinTabSide::Bottom: {
        SkinMemDC picture(dc, width, height);
        if (!picture.Get()) return;
        COLORREF const key = ColorKey();
        RECT const flat{0, 0, width, height};
        SkinFillSolidRect(picture.Get(), flat, key);
        skingdi::Select font(picture.Get(), WindowFont());
        SetBkMode(picture.Get(), TRANSPARENT);
        ComposeTab(picture.Get(), record, set, flat, shownText, item.iImage);
        SkinTransparentBltFromDC(dc, rect.left, rect.top, width, height, picture.Get(), 0, 0, key);
        break;
    }
    case SkinTabSide::Left:
    case SkinTabSide::Right: {
        // Composed flat over what lies under the tab (turned flat too), then turned onto its side:
        // a left tab's top edge faces left, a right tab's faces right.
        int const turn = static_cast<SkinTabSide>(side) == SkinTabSide::Left ? 270 : 90;
        SkinDibCanvas canvas(height, width);
        if (!canvas.Valid()) return;
        SkinRotateFromDC(canvas, dc, rect.left, rect.top, 360 - turn);
        RECT const flat{0, 0, height, width};
        skingdi::Select font(canvas.DC(), WindowFont());
        SetBkMode(canvas.DC(), TRANSPARENT);
        ComposeTab(canvas.DC(), record, set, flat, shownText, item.iImage);
        SkinRotateBlt(dc, rect.left, rect.top, canvas, turn);
        break;
    }
    }
}

void SkinTabControl::ComposeTab(HDC dc, SkinTabObject const& record, int set, RECT const& rect, wchar_t const* text, int image)
{
    HWND const window = Window();
    SkinImageSet const& look = record.mTabs[static_cast<std::size_t>(set)];
    DrawFramedImageTransparent(Skin(), dc, rect, look.image, ColorKey(), RightToLeft());

    HIMAGELIST const images = reinterpret_cast<HIMAGELIST>(SendMessageW(window, TCM_GETIMAGELIST, 0, 0));
    int iconW = 0, iconH = 0;
    if (!images || image < 0 || image >= ImageList_GetImageCount(images) || !ImageList_GetIconSize(images, &iconW, &iconH))
        iconW = iconH = 0;
    SIZE extent{};
    int const length = lstrlenW(text);
    if (length > 0) GetTextExtentPoint32W(dc, text, length, &extent);
    SkinTabContent const content = SkinLayoutTabContent(SkinRectOf(rect), iconW, iconH, extent.cx);
    if (iconW > 0) ImageList_Draw(images, image, dc, content.icon.left, content.icon.top, ILD_TRANSPARENT);
    if (length == 0 || content.text.IsEmpty()) return;
    RECT textRect = SkinToRect(content.text);
    COLORREF const oldColour = SetTextColor(dc, StyleColour(look.text));
    DrawTextW(dc, text, length, &textRect, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    SetTextColor(dc, oldColour);
}

bool SkinTabControl::PictureUsable(int width, int height) const
{
    SkinTabObject const* record = TabRecord();
    return mPictureValid && mPicture && mPictureWidth == width && mPictureHeight == height && record && !record->mValue6 &&
           !GetUpdateRect(Window(), nullptr, FALSE);
}

bool SkinTabControl::RenderPicture(HDC like, int width, int height)
{
    mPictureValid = false;
    if (width <= 0 || height <= 0) return false;
    if (!mPicture || mPictureWidth != width || mPictureHeight != height) {
        mPicture.Reset(CreateCompatibleBitmap(like, width, height));
        mPictureWidth = width;
        mPictureHeight = height;
    }
    if (!mPicture) return false;
    skingdi::DC mem = skingdi::DC::Compatible(like);
    if (!mem) return false;
    skingdi::Select picture(mem.Get(), mPicture.Get());
    DrawControl(mem.Get());
    mPictureValid = true;
    return true;
}

void SkinTabControl::OnPaint()
{
    HWND const window = Window();
    PAINTSTRUCT ps;
    HDC const dc = BeginPaint(window, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(window, &client);
    if (RenderPicture(dc, client.right, client.bottom)) {
        skingdi::DC mem = skingdi::DC::Compatible(dc);
        if (mem) {
            skingdi::Select picture(mem.Get(), mPicture.Get());
            // The picture goes on through a region that leaves out the windows over the tab control
            // (siblings on its pages with WS_CLIPSIBLINGS, its own children with WS_CLIPCHILDREN).
            skingdi::Region clip(CreateRectRgnIndirect(&client));
            auto const style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
            auto leaveOut = [&](HWND other) {
                if (other == window || !IsWindowVisible(other)) return;
                RECT r;
                GetWindowRect(other, &r);
                MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
                skingdi::Region hole(CreateRectRgnIndirect(&r));
                CombineRgn(clip.Get(), clip.Get(), hole.Get(), RGN_DIFF);
            };
            HWND const parent = GetParent(window);
            if ((style & WS_CLIPSIBLINGS) && parent)
                for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) leaveOut(w);
            if (style & WS_CLIPCHILDREN)
                for (HWND w = GetWindow(window, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) leaveOut(w);
            skingdi::Region previous(CreateRectRgn(0, 0, 0, 0));
            bool const hadClip = GetClipRgn(dc, previous.Get()) == 1;
            SelectClipRgn(dc, clip.Get());
            BitBlt(dc, 0, 0, client.right, client.bottom, mem.Get(), 0, 0, SRCCOPY);
            SelectClipRgn(dc, hadClip ? previous.Get() : nullptr);
        }
    }
    EndPaint(window, &ps);
}

LRESULT SkinTabControl::PaintChildBackground(HDC dc, HWND control)
{
    HWND const window = Window();
    RECT client;
    GetClientRect(window, &client);
    if (!dc || !control || client.right <= 0 || client.bottom <= 0) return 0;
    RECT under;
    GetClientRect(control, &under);
    MapWindowPoints(control, window, reinterpret_cast<POINT*>(&under), 2);
    if (!PictureUsable(client.right, client.bottom) && !RenderPicture(dc, client.right, client.bottom)) return 0;
    skingdi::DC mem = skingdi::DC::Compatible(dc);
    if (!mem) return 0;
    skingdi::Select picture(mem.Get(), mPicture.Get());
    BitBlt(dc, 0, 0, under.right - under.left, under.bottom - under.top, mem.Get(), under.left, under.top, SRCCOPY);
    return 1;
}
