// Painting of the skinned scroll bars: each bar through a memory bitmap of its size, part by part,
// every part offered to the custom-draw handler first and drawn in the system look when it
// declines.
#include "hooks/realuser32.h"
#include "scrollbars/ncscrollbar.h"
#include "scrollbars/scrollstate.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skindraw.h"
#include "win/skingdi.h"
#include "win/skinwindow.h"

#include <commctrl.h>

#include <atomic>

namespace {

std::atomic<SkinDataManager const*> gSkin{nullptr};

constexpr std::uint32_t kScrollBarType = 12;

// An 8 x 8 checker of the scroll-bar colour and a light colour, as the system paints page areas.
void FillPageArea(HDC dc, RECT const& r)
{
    COLORREF const dark = GetSysColor(COLOR_SCROLLBAR);
    COLORREF light = GetSysColor(COLOR_3DHILIGHT);
    if (light == GetSysColor(COLOR_WINDOW) && light != RGB(255, 255, 255)) light = GetSysColor(COLOR_3DFACE);
    // A monochrome pattern: its 0 bits take the text colour, its 1 bits the background colour.
    static WORD const rows[8] = {0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA, 0x5555, 0xAAAA};
    skingdi::Bitmap bitmap(CreateBitmap(8, 8, 1, 1, rows));
    skingdi::Brush brush(CreatePatternBrush(bitmap.Get()));
    skingdi::Select select(dc, brush.Get());
    COLORREF const oldText = SetTextColor(dc, dark);
    COLORREF const oldBack = SetBkColor(dc, light);
    PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, PATCOPY);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

void DrawSystemPart(HDC dc, RECT r, int bar, int part, UINT state, int style)
{
    switch (part) {
    case kScrollPartFirstArrow:
    case kScrollPartSecondArrow: {
        UINT kind = bar == 0 ? (part == 0 ? DFCS_SCROLLLEFT : DFCS_SCROLLRIGHT) : (part == 0 ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
        if (state & CDIS_SELECTED) kind |= DFCS_PUSHED;
        if (state & CDIS_DISABLED) kind |= DFCS_INACTIVE;
        if (style) kind |= DFCS_FLAT;
        DrawFrameControl(dc, &r, DFC_SCROLL, kind);
        break;
    }
    case kScrollPartPageBefore:
    case kScrollPartPageAfter:
        FillPageArea(dc, r);
        break;
    case kScrollPartThumb:
        if ((state & CDIS_SELECTED) || (style && (state & CDIS_HOT))) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
        } else {
            FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
            DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
        }
        break;
    default:
        FillRect(dc, &r, GetSysColorBrush(COLOR_3DFACE));
        break;
    }
}

UINT PartState(HWND window, SkinScrollState const& state, int bar, int part)
{
    SkinScrollTracking const& t = gSkinScrollTracking;
    SkinScrollBarRecord const& rec = state.bars[bar];
    UINT s = 0;
    if (t.window == window && t.bar == bar && t.pressedPart == part && part != kScrollPartNone) s |= CDIS_SELECTED;
    if (t.hotWindow == window && t.hotBar == bar && t.hotPart == part && part != kScrollPartNone) s |= CDIS_HOT;
    bool const disabledArrow = (part == kScrollPartFirstArrow && (rec.flags & kScrollFirstArrowDisabled)) ||
                               (part == kScrollPartSecondArrow && (rec.flags & kScrollSecondArrowDisabled));
    if (disabledArrow || !SkinScrollActive(rec.flags, rec.values)) s |= CDIS_DISABLED;
    return s;
}

void PaintPart(HWND window, HDC dc, RECT const& r, int bar, int part, UINT partState, int style, bool rtl)
{
    if (r.right <= r.left || r.bottom <= r.top) return;
    SkinScrollCustomDraw draw;
    draw.window = window;
    draw.id = static_cast<UINT_PTR>(GetWindowLongPtrW(window, GWLP_ID));
    draw.stage = CDDS_ITEMPREPAINT;
    draw.dc = dc;
    draw.rect = r;
    draw.item = part;
    draw.state = partState;
    draw.bar = bar;
    draw.rightToLeft = rtl;
    if (SkinScrollBarCustomDraw(draw) == CDRF_SKIPDEFAULT) return;
    DrawSystemPart(dc, r, bar == 3 ? 0 : bar, bar == 3 ? -1 : part, partState, style);
}

void PaintBar(HWND window, HDC windowDC, SkinScrollState const& state, int bar, SkinRect const& inWindow)
{
    int const w = inWindow.Width(), h = inWindow.Height();
    if (w <= 0 || h <= 0) return;
    SkinMemDC mem(windowDC, w, h);
    if (!mem.Get()) return;
    bool const rtl = SkinIsRightToLeft(window);
    SkinScrollBarRecord rec = state.bars[bar];
    SkinScrollTracking const& t = gSkinScrollTracking;
    if (state.thumbTracking && t.window == window && t.bar == bar) rec.values.pos = t.trackPos;  // the thumb follows the drag
    SkinRect const local{0, 0, w, h};
    int const arrow = SkinScrollArrowLength(rec);
    for (int part : {kScrollPartFirstArrow, kScrollPartSecondArrow, kScrollPartPageBefore, kScrollPartPageAfter, kScrollPartThumb}) {
        SkinRect const r = SkinScrollPartRect(local, bar == 1, rec.values, arrow, rec.minThumb, part);
        UINT s = PartState(window, state, bar, part);
        if (part == kScrollPartThumb && state.thumbTracking && t.window == window && t.bar == bar) s |= CDIS_SELECTED;
        PaintPart(window, mem.Get(), SkinToRect(r), bar, part, s, rec.style, rtl);
    }
    // With no room for a thumb the track between the arrows is one page area.
    if (SkinScrollPartRect(local, bar == 1, rec.values, arrow, rec.minThumb, kScrollPartThumb).IsEmpty()) {
        SkinRect track = local;
        int const a = (bar == 1 ? h : w) <= 2 * arrow ? (bar == 1 ? h : w) / 2 : arrow;
        if (bar == 1) {
            track.top += a;
            track.bottom -= a;
        } else {
            track.left += a;
            track.right -= a;
        }
        PaintPart(window, mem.Get(), SkinToRect(track), bar, kScrollPartPageAfter, PartState(window, state, bar, kScrollPartPageAfter),
                  rec.style, rtl);
    }
    BitBlt(windowDC, inWindow.left, inWindow.top, w, h, mem.Get(), 0, 0, SRCCOPY);
}

class WindowDC {
public:
    explicit WindowDC(HWND window) : mWindow(window), mDC(GetWindowDC(window)) {}
    ~WindowDC()
    {
        if (mDC) ReleaseDC(mWindow, mDC);
    }
    WindowDC(WindowDC const&) = delete;
    WindowDC& operator=(WindowDC const&) = delete;
    HDC Get() const { return mDC; }

private:
    HWND mWindow;
    HDC mDC;
};

SkinRect Offset(SkinRect r, int dx, int dy) { return SkinRect{r.left - dx, r.top - dy, r.right - dx, r.bottom - dy}; }

}  // namespace

void SkinScrollPaint(HWND window, SkinScrollState const& state, int which)
{
    if (!IsWindowVisible(window)) return;
    WindowDC dc(window);
    if (!dc.Get()) return;
    RECT w{};
    GetWindowRect(window, &w);
    SkinScrollBarRects const rects = SkinScrollRects(window, state);
    if (which != 1 && state.bars[0].visibleNow) PaintBar(window, dc.Get(), state, 0, Offset(rects.horizontal, w.left, w.top));
    if (which != 0 && state.bars[1].visibleNow) PaintBar(window, dc.Get(), state, 1, Offset(rects.vertical, w.left, w.top));
    if (which == -1 && !rects.corner.IsEmpty()) {
        SkinRect const c = Offset(rects.corner, w.left, w.top);
        PaintPart(window, dc.Get(), SkinToRect(c), 3, 0, 0, 0, SkinIsRightToLeft(window));
    }
}

void SkinScrollBarsUseSkin(SkinDataManager const* skin) { gSkin.store(skin, std::memory_order_release); }

LRESULT SkinScrollBarCustomDraw(SkinScrollCustomDraw const& draw)
{
    SkinDataManager const* const skin = gSkin.load(std::memory_order_acquire);
    SkinObject const* const object = skin ? skin->FindObjectByType(kScrollBarType) : nullptr;
    if (!object || object->TypeId() != kScrollBarType) return 0;
    auto const& sb = static_cast<SkinScrollBarObject const&>(*object);
    if (draw.bar == -2 || draw.stage == CDDS_PREPAINT) return CDRF_SKIPDEFAULT;
    if (draw.bar == 3) {
        // An empty corner image fills with the face colour rather than leave the bitmap undrawn.
        DrawSkinImage(skin, draw.dc, draw.rect, sb.mBorder, GetSysColor(COLOR_BTNFACE), true, draw.rightToLeft);
        return CDRF_SKIPDEFAULT;
    }
    if (draw.bar != 0 && draw.bar != 1) return 0;
    int block = draw.bar == 1 ? 4 : 0;
    int const normal = block;
    if (draw.state & CDIS_DISABLED) block += 3;
    else if (draw.state & CDIS_SELECTED) block += 1;
    else if (draw.state & CDIS_HOT) block += 2;
    SkinScrollBarObject::Block const& chosen = sb.mBlocks[static_cast<std::size_t>(block)];
    SkinScrollBarObject::Block const& base = sb.mBlocks[static_cast<std::size_t>(normal)];
    // An image empty in the chosen block comes from the normal block; empty there too (skins
    // before 1.12 have no vertical blocks), the part is left to the system look.
    auto image = [](SkinImageRef const& a, SkinImageRef const& b) -> SkinImageRef const* {
        return !a.IsEmpty() ? &a : (!b.IsEmpty() ? &b : nullptr);
    };
    auto framed = [](SkinFramedImageRef const& a, SkinFramedImageRef const& b) -> SkinFramedImageRef const* {
        return !a.image.IsEmpty() ? &a : (!b.image.IsEmpty() ? &b : nullptr);
    };
    COLORREF const face = GetSysColor(COLOR_BTNFACE);
    switch (draw.item) {
    case kScrollPartFirstArrow:
    case kScrollPartSecondArrow: {
        SkinImageRef const* ref =
            draw.item == 0 ? image(chosen.image1, base.image1) : image(chosen.image2, base.image2);
        if (!ref) return 0;
        DrawSkinImage(skin, draw.dc, draw.rect, *ref, face, true, draw.rightToLeft);
        return CDRF_SKIPDEFAULT;
    }
    case kScrollPartPageBefore:
    case kScrollPartPageAfter: {
        SkinFramedImageRef const* ref = framed(chosen.framed1, base.framed1);
        if (!ref) return 0;
        DrawFramedImage(skin, draw.dc, draw.rect, *ref, face, true, draw.rightToLeft);
        return CDRF_SKIPDEFAULT;
    }
    case kScrollPartThumb: {
        SkinFramedImageRef const* track = framed(chosen.framed1, base.framed1);
        SkinFramedImageRef const* thumb = framed(chosen.framed2, base.framed2);
        if (!track || !thumb) return 0;
        DrawFramedImage(skin, draw.dc, draw.rect, *track, face, true, draw.rightToLeft);
        // The thumb sits inside the track's border: shrunk across the bar by its margins.
        RECT inner = draw.rect;
        if (draw.bar == 0) {
            inner.top += track->margins.top;
            inner.bottom -= track->margins.bottom;
        } else {
            inner.left += track->margins.left;
            inner.right -= track->margins.right;
        }
        if (inner.right > inner.left && inner.bottom > inner.top)
            DrawFramedImage(skin, draw.dc, inner, *thumb, face, true, draw.rightToLeft);
        return CDRF_SKIPDEFAULT;
    }
    default:
        return 0;
    }
}
