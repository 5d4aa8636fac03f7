#include "frames/skinborderedwindow.h"

#include "core/skinslots.h"
#include "skinrecords.h"
#include "win/skingdi.h"
#include "win/skinwindow.h"

#include <windowsx.h>

#include <algorithm>
#include <vector>

namespace {

}  // namespace

SkinBorderedWindow::SkinBorderedWindow() : SkinWindowCore(1, nullptr) {}

SkinBorderedWindow::~SkinBorderedWindow() = default;

SkinObject* SkinBorderedWindow::SetSkinObject(SkinObject* record)
{
    DropCache();
    ForgetRegionSize();
    return SkinWindowCore::SetSkinObject(record);
}

RECT SkinBorderedWindow::CaptionBand(std::int32_t width)
{
    SkinRect parts[9];
    for (int i = 0; i < 9; ++i) parts[i] = SkinRectOf(PartRect(i));
    std::vector<SkinCaptionCut> buttons;
    for (auto const& part : Parts()) {
        if (!part->IsCaptionButton() || !part->Visible()) continue;
        buttons.push_back(SkinCaptionCut{SkinRectOf(part->Rect()), static_cast<SkinCaptionButton const&>(*part).Kind()});
    }
    SkinRect const band = SkinCaptionBand(parts, width, buttons.data(), buttons.size());
    return RECT{band.left, band.top, band.right, band.bottom};
}

SkinFrameWndObject const* SkinBorderedWindow::FrameRecord() const
{
    return mRecord && mRecord->TypeId() == 1 ? static_cast<SkinFrameWndObject const*>(mRecord) : nullptr;
}

void SkinBorderedWindow::DesignRects(SkinRect (&out)[9]) const
{
    SkinWindowObject const* record = WindowRecord();
    for (int i = 0; i < 9; ++i) out[i] = record ? record->mPartRects[static_cast<std::size_t>(i)] : SkinRect{};
}

bool SkinBorderedWindow::ClientBackgroundOn() const
{
    SkinWindowObject const* record = WindowRecord();
    return record && record->mValue4 != 0;
}

HRGN SkinBorderedWindow::BuildWindowRegion()
{
    HRGN const region = SkinWindowCore::BuildWindowRegion();
    if (!region || !Hwnd()) return region;
    RECT wr;
    GetWindowRect(Hwnd(), &wr);
    RECT box;
    // One rectangle covering the whole window is no shape at all: the window gets none.
    if (GetRgnBox(region, &box) == SIMPLEREGION && box.left <= 0 && box.top <= 0 && box.right >= wr.right - wr.left &&
        box.bottom >= wr.bottom - wr.top) {
        DeleteObject(region);
        return nullptr;
    }
    return region;
}

DWORD SkinBorderedWindow::Style() const
{
    return Hwnd() ? static_cast<DWORD>(GetWindowLongPtrW(Hwnd(), GWL_STYLE)) : 0;
}

bool SkinBorderedWindow::Sizing() const
{
    return SkinStyleHasSizingBorder(Style());
}

LRESULT SkinBorderedWindow::DefaultWithStyle(UINT message, WPARAM wParam, LPARAM lParam, DWORD substitute)
{
    HWND const window = Window();
    if (!window) return Default(message, wParam, lParam);
    DWORD const saved = Style();
    substitute = (substitute & ~WS_VISIBLE) | (saved & WS_VISIBLE);
    if (substitute == saved) return Default(message, wParam, lParam);
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(substitute));
    LRESULT const result = Default(message, wParam, lParam);
    if (!Alive()) return result;
    DWORD const now = Style();
    SetWindowLongPtrW(window, GWL_STYLE, static_cast<LONG_PTR>(saved ^ (now ^ substitute)));
    return result;
}

LRESULT SkinBorderedWindow::DefaultWithoutSysMenu(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefaultWithStyle(message, wParam, lParam, Style() & ~static_cast<DWORD>(WS_SYSMENU));
}

POINT SkinBorderedWindow::WindowPoint(LPARAM lParam) const
{
    return ScreenToLayout(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
}

SIZE SkinBorderedWindow::ClientSize() const
{
    RECT r{};
    if (Hwnd()) GetClientRect(Hwnd(), &r);
    return SIZE{r.right, r.bottom};
}

void SkinBorderedWindow::BuildCache()
{
    DropCache();
    HWND const window = Hwnd();
    SkinWindowObject const* record = WindowRecord();
    if (!window || !record) return;
    SIZE const size = ClientSize();
    HDC const dc = GetWindowDC(window);
    if (!dc) return;
    // A client area of nothing still gets a one-pixel cache, so that a query always has one.
    mCache = std::make_unique<SkinMemDC>(dc, std::max<LONG>(size.cx, 1), std::max<LONG>(size.cy, 1));
    ReleaseDC(window, dc);
    if (!mCache->Get()) {
        mCache.reset();
        return;
    }
    mCacheSize = size;
    RECT const whole{0, 0, size.cx, size.cy};
    if (!ClientBackgroundOn()) {
        Default(WM_ERASEBKGND, reinterpret_cast<WPARAM>(mCache->Get()), 0);
        return;
    }
    SkinImageRef image = record->mParts[kSkinPartCentre];
    // The reference's own mode 2 (a stretched image) changes everywhere on a resize.
    mFullRepaint = image.mode == 2;
    image.mode = record->mValue5;
    DrawSkinImage(Skin(), mCache->Get(), whole, image, record->mClientFill, true, RightToLeft());
}

bool SkinBorderedWindow::EraseBackground(HDC dc)
{
    if (!ClientBackgroundOn()) return false;
    HWND const window = Hwnd();
    SIZE const size = ClientSize();
    if (!mCache || size.cx != mCacheSize.cx || size.cy != mCacheSize.cy) BuildCache();
    if (mFullRepaint) {
        mFullRepaint = false;
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        return true;
    }
    if (!mCache) return true;
    RECT const client{0, 0, size.cx, size.cy};
    skingdi::SavedState state(dc);
    IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
    RECT box;
    if (GetClipBox(dc, &box) == NULLREGION || IsRectEmpty(&box)) box = client;
    BitBlt(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, mCache->Get(), box.left, box.top, SRCCOPY);
    return true;
}

LRESULT SkinBorderedWindow::PaintChildBackground(WPARAM dcParam, LPARAM childParam)
{
    auto* const dc = reinterpret_cast<HDC>(dcParam);
    auto* const child = reinterpret_cast<HWND>(childParam);
    HWND const window = Hwnd();
    if (!dc || !window || !IsChild(window, child)) return 0;
    SIZE const size = ClientSize();
    if (!mCache || size.cx != mCacheSize.cx || size.cy != mCacheSize.cy) BuildCache();
    if (!mCache) return 0;
    RECT r;
    GetClientRect(child, &r);
    POINT at{0, 0};
    MapWindowPoints(child, window, &at, 1);
    BitBlt(dc, 0, 0, r.right, r.bottom, mCache->Get(), at.x, at.y, SRCCOPY);
    return 1;
}

bool SkinBorderedWindow::WindowSizeChanged() const
{
    RECT wr{};
    GetWindowRect(Hwnd(), &wr);
    return wr.right - wr.left != mRegionSize.cx || wr.bottom - wr.top != mRegionSize.cy;
}

void SkinBorderedWindow::RebuildForSize()
{
    RECT wr{};
    GetWindowRect(Hwnd(), &wr);
    mRegionSize = SIZE{wr.right - wr.left, wr.bottom - wr.top};
    BuildCache();
    ApplyWindowRegion(true);
}

void SkinBorderedWindow::PaintBorders(WPARAM update, std::int32_t topStripBottom)
{
    HWND const window = Hwnd();
    RECT wr;
    GetWindowRect(window, &wr);
    std::int32_t const width = wr.right - wr.left, height = wr.bottom - wr.top;
    if (width <= 0 || height <= 0) return;
    HDC const dc = GetWindowDC(window);
    if (!dc) return;
    if (!PaintIconic(dc)) {
        LayoutForSize(width, height);
        SkinMemDC mem(dc, width, height);
        if (mem.Get()) {
            skingdi::Region clip;
            if (update > 1 && !RightToLeft()) {
                clip.Reset(CreateRectRgn(0, 0, 0, 0));
                if (CombineRgn(clip.Get(), reinterpret_cast<HRGN>(update), nullptr, RGN_COPY) != ERROR) {
                    OffsetRgn(clip.Get(), -wr.left, -wr.top);
                    SelectClipRgn(dc, clip.Get());
                    SelectClipRgn(mem.Get(), clip.Get());
                }
            }
            SetBkMode(mem.Get(), TRANSPARENT);
            DrawFrameParts(mem.Get());
            PaintParts(mem.Get());
            RECT const& tl = PartRect(kSkinPartTopLeft);
            RECT const& tr = PartRect(kSkinPartTopRight);
            RECT const& left = PartRect(kSkinPartLeft);
            RECT const& right = PartRect(kSkinPartRight);
            RECT const& bl = PartRect(kSkinPartBottomLeft);
            RECT const& br = PartRect(kSkinPartBottomRight);
            RECT const strips[4] = {
                {tl.left, tl.top, tr.right, std::max<LONG>(topStripBottom, tl.top)},
                left,
                right,
                {bl.left, bl.top, br.right, br.bottom},
            };
            for (RECT const& s : strips)
                if (s.right > s.left && s.bottom > s.top)
                    BitBlt(dc, s.left, s.top, s.right - s.left, s.bottom - s.top, mem.Get(), s.left, s.top, SRCCOPY);
            SelectClipRgn(dc, nullptr);
        }
    }
    ReleaseDC(window, dc);
}

void SkinBorderedWindow::MinMaxInfo(MINMAXINFO* info, bool mdiChild)
{
    HWND const window = Hwnd();
    if (!info || !window) return;
    SkinRect design[9];
    DesignRects(design);
    SkinMinMax ours;
    ours.maxPosition = SkinPoint32{info->ptMaxPosition.x, info->ptMaxPosition.y};
    ours.maxSize = SkinSize{info->ptMaxSize.x, info->ptMaxSize.y};
    ours.maxTrack = SkinSize{info->ptMaxTrackSize.x, info->ptMaxTrackSize.y};
    RECT const monitor = SkinMonitorAreaOfWindow(window, false);
    if (mdiChild && GetParent(window)) {
        RECT parent;
        GetClientRect(GetParent(window), &parent);
        SkinMaximiseMdiChild(ours, design, SkinSize{parent.right, parent.bottom},
                             SkinSize{monitor.right - monitor.left, monitor.bottom - monitor.top});
    } else {
        SkinMaximiseOverWorkArea(ours, SkinRectOf(SkinMonitorAreaOfWindow(window, true)), SkinRectOf(monitor));
    }
    ours.minTrack = SkinMinimumTrackSize(design);
    auto const write = [](SkinMinMax const& m, MINMAXINFO& to) {
        to.ptMaxPosition = POINT{m.maxPosition.x, m.maxPosition.y};
        to.ptMaxSize = POINT{m.maxSize.width, m.maxSize.height};
        to.ptMinTrackSize = POINT{m.minTrack.width, m.minTrack.height};
        to.ptMaxTrackSize = POINT{m.maxTrack.width, m.maxTrack.height};
    };
    // The application sees our answer and may narrow it.
    MINMAXINFO copy = *info;
    write(ours, copy);
    Default(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&copy));
    if (!Alive()) return;
    SkinMinMax theirs = ours;
    theirs.minTrack = SkinSize{copy.ptMinTrackSize.x, copy.ptMinTrackSize.y};
    theirs.maxTrack = SkinSize{copy.ptMaxTrackSize.x, copy.ptMaxTrackSize.y};
    write(SkinMergeMinMax(ours, theirs), *info);
}

void SkinBorderedWindow::CaptionDoubleClick(WPARAM hit, LPARAM lParam)
{
    mReleased = false;
    if (hit != HTCAPTION) return;
    HWND const window = Window();
    if (IsIconic(window)) {
        SendMessageW(window, WM_SYSCOMMAND, SC_RESTORE, lParam);
        if (!Alive()) return;
    }
    if (!Sizing() || !(mSavedStyle & WS_MAXIMIZEBOX)) {
        Default(WM_NCLBUTTONDBLCLK, HTCAPTION, lParam);
        return;
    }
    SendMessageW(window, WM_SYSCOMMAND, IsZoomed(window) ? SC_RESTORE : SC_MAXIMIZE, lParam);
}

void SkinBorderedWindow::MaximisedRelease(WPARAM hit, LPARAM lParam)
{
    DWORD const now = SkinTickCount();
    bool const twice = SkinIsDoubleRelease(mReleased, mLastRelease, now);
    mReleased = true;
    mLastRelease = now;
    if (twice) CaptionDoubleClick(hit, lParam);
}

void SkinBorderedWindow::KeepClient(SIZE client)
{
    HWND const window = Hwnd();
    if (!window) return;
    SkinRect design[9];
    DesignRects(design);
    SkinSize size = SkinWindowSizeForClient(SkinSize{client.cx, client.cy}, design, 0);
    size.height = SkinClampToI32(std::int64_t{size.height} + BandHeight(size.width));
    RECT wr;
    GetWindowRect(window, &wr);
    POINT at{wr.left, wr.top};
    if ((GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD) && GetParent(window)) ScreenToClient(GetParent(window), &at);
    MoveWindow(window, at.x, at.y, size.width, size.height, FALSE);
}

void SkinBorderedWindow::RestoreSystemClient(HWND window, SIZE client)
{
    if (!IsWindow(window) || IsIconic(window)) return;
    RECT r{0, 0, client.cx, client.cy};
    auto const style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    auto const exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    AdjustWindowRectEx(&r, style, !(style & WS_CHILD) && ::GetMenu(window), exStyle);
    SetWindowPos(window, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}
