// Skinned non-client scroll bars on real windows: attach and detach, the skinned scroll-bar
// functions, layout and hit test, presses, repeats, drags, hot tracking and painting. Messages
// are sent directly and timer ticks are WM_TIMER messages with the toolkit's ids, so nothing
// waits for time to pass.
#include "hooks/realuser32.h"
#include "scrollbars/ncscrollbar.h"
#include "scrollbars/scrollstate.h"
#include "scrollbars/scrollwindow.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "win/skingdi.h"
#include "win/skinsurface.h"
#include "support/testpointer.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class NcScrollBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        SkinNcScrollBarResetTracking();
        SkinScrollBarsUseSkin(nullptr);
        mLive = SkinGdiLiveObjects();
    }
    void TearDown() override
    {
        SkinScrollBarsUseSkin(nullptr);
        EXPECT_EQ(SkinGdiLiveObjects(), mLive) << "GDI objects left behind";
    }
    // A window with both bars, 0 to 99 with a page of 10, skinned.
    void Attach(ScrollTestWindow& w)
    {
        SetValues(w.Get(), SB_HORZ, 0, 99, 10, 0);
        SetValues(w.Get(), SB_VERT, 0, 99, 10, 0);
        ASSERT_EQ(SkinNcScrollBarAttach(w.Get()), 1);
    }
    long mLive = 0;
};

SCROLLINFO Info(UINT mask)
{
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = mask;
    return si;
}


}  // namespace

TEST_F(NcScrollBar, AttachReadsTheSystemStateAndDetachPutsEverythingBack)
{
    ScrollTestWindow w;
    SetValues(w.Get(), SB_VERT, 5, 60, 7, 20);
    WNDPROC const before = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w.Get(), GWLP_WNDPROC));
    RECT clientBefore{};
    GetClientRect(w.Get(), &clientBefore);
    ASSERT_EQ(SkinNcScrollBarAttach(w.Get()), 1);
    EXPECT_EQ(SkinNcScrollBarAttach(w.Get()), 0) << "attaching twice";
    EXPECT_NE(GetPropW(w.Get(), kSkinScrollBarProperty), nullptr);
    SCROLLINFO si = Info(SIF_ALL);
    ASSERT_TRUE(SkinNcGetScrollInfo(w.Get(), SB_VERT, &si));
    EXPECT_EQ(si.nMin, 5);
    EXPECT_EQ(si.nMax, 60);
    EXPECT_EQ(si.nPage, 7u);
    EXPECT_EQ(si.nPos, 20);
    // The bars take the room the system's bars took.
    RECT client{};
    GetClientRect(w.Get(), &client);
    EXPECT_EQ(client.right, clientBefore.right);
    EXPECT_EQ(client.bottom, clientBefore.bottom);

    EXPECT_EQ(SkinNcScrollBarDetach(w.Get()), S_OK);
    EXPECT_EQ(SkinNcScrollBarDetach(w.Get()), E_FAIL);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w.Get(), GWLP_WNDPROC)), before);
    EXPECT_EQ(GetPropW(w.Get(), kSkinScrollBarProperty), nullptr);
}

TEST_F(NcScrollBar, ValuesClampsAndTheirAnswers)
{
    ScrollTestWindow w;
    Attach(w);
    HWND const h = w.Get();
    // Past the end: max - page + 1, and the previous position comes back.
    EXPECT_EQ(SkinNcSetScrollPos(h, SB_VERT, 500, FALSE), 0);
    EXPECT_EQ(SkinNcGetScrollPos(h, SB_VERT), 90);
    EXPECT_EQ(SkinNcSetScrollPos(h, SB_VERT, -5, FALSE), 90);
    EXPECT_EQ(SkinNcGetScrollPos(h, SB_VERT), 0);
    // Page 0: max itself, never max + 1.
    SCROLLINFO si = Info(SIF_PAGE | SIF_POS);
    si.nPage = 0;
    si.nPos = 1000;
    EXPECT_EQ(SkinNcSetScrollInfo(h, SB_HORZ, &si, FALSE), 99);
    // A page larger than the range is cut to it; a narrower range re-clamps page and position.
    si = Info(SIF_PAGE);
    si.nPage = 500;
    SkinNcSetScrollInfo(h, SB_HORZ, &si, FALSE);
    EXPECT_TRUE(SkinNcSetScrollRange(h, SB_HORZ, 0, 19, FALSE));
    si = Info(SIF_ALL);
    ASSERT_TRUE(SkinNcGetScrollInfo(h, SB_HORZ, &si));
    EXPECT_EQ(si.nPage, 20u);
    EXPECT_EQ(si.nPos, 0);
    int min = -1, max = -1;
    EXPECT_TRUE(SkinNcGetScrollRange(h, SB_HORZ, &min, &max));
    EXPECT_EQ(max, 19);
    EXPECT_FALSE(SkinNcGetScrollRange(h, SB_HORZ, nullptr, &max));
}

TEST_F(NcScrollBar, GetScrollInfoMasksAndSizes)
{
    ScrollTestWindow w;
    Attach(w);
    HWND const h = w.Get();
    SkinNcSetScrollPos(h, SB_VERT, 30, FALSE);
    struct Case {
        UINT size, mask;
        BOOL answer;
        int pos, trackPos;
    } const table[] = {
        {sizeof(SCROLLINFO), SIF_POS, TRUE, 30, -7},
        {sizeof(SCROLLINFO), SIF_TRACKPOS, TRUE, -7, 30},
        {sizeof(SCROLLINFO) - sizeof(int), SIF_ALL, TRUE, 30, -7},  // no track position field: left alone
        {sizeof(SCROLLINFO), 0, FALSE, -7, -7},
        {0, SIF_ALL, FALSE, -7, -7},
        {sizeof(SCROLLINFO) + 4, SIF_ALL, FALSE, -7, -7},
    };
    for (Case const& c : table) {
        SCROLLINFO si{};
        si.cbSize = c.size;
        si.fMask = c.mask;
        si.nPos = si.nTrackPos = -7;
        EXPECT_EQ(SkinNcGetScrollInfo(h, SB_VERT, &si), c.answer) << c.size << "/" << c.mask;
        EXPECT_EQ(si.nPos, c.pos) << c.size << "/" << c.mask;
        EXPECT_EQ(si.nTrackPos, c.trackPos) << c.size << "/" << c.mask;
    }
    EXPECT_FALSE(SkinNcGetScrollInfo(h, SB_VERT, nullptr));
    // SB_CTL and other bars are the system's: the same answer as the real function.
    for (int bar : {SB_CTL, SB_BOTH, 7}) {
        SCROLLINFO a = Info(SIF_ALL), b = Info(SIF_ALL);
        EXPECT_EQ(SkinNcGetScrollInfo(h, bar, &a), skinreal::GetScrollInfo(h, bar, &b)) << bar;
        EXPECT_EQ(SkinNcGetScrollPos(h, bar), skinreal::GetScrollPos(h, bar)) << bar;
    }
}

TEST_F(NcScrollBar, ShowEnableAndRangeVisibility)
{
    ScrollTestWindow w;
    Attach(w);
    HWND const h = w.Get();
    EXPECT_TRUE(SkinNcShowScrollBar(h, SB_HORZ, 0));
    EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_TRUE(SkinNcShowScrollBar(h, SB_HORZ, 2));  // any non-zero shows
    EXPECT_NE(GetWindowLongW(h, GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_EQ(SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(w.HorizontalAt(40).x, w.HorizontalAt(40).y)), HTHSCROLL);

    // Equal min and max hide the bar.
    EXPECT_TRUE(SkinNcSetScrollRange(h, SB_HORZ, 3, 3, TRUE));
    EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & WS_HSCROLL, 0);

    // A change repaints at once (the disabled look shows), the same arrows again do not.
    int const paints = w.ncPaints;
    EXPECT_TRUE(SkinNcEnableScrollBar(h, SB_VERT, ESB_DISABLE_BOTH));
    EXPECT_EQ(w.ncPaints, paints + 1);
    EXPECT_FALSE(SkinNcEnableScrollBar(h, SB_VERT, ESB_DISABLE_BOTH));
    EXPECT_EQ(w.ncPaints, paints + 1);
    EXPECT_TRUE(SkinNcEnableScrollBar(h, SB_BOTH, ESB_ENABLE_BOTH));
    // SetScrollInfo with a page past the range hides the bar; SIF_DISABLENOSCROLL keeps it.
    SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE);
    si.nMin = 0;
    si.nMax = 9;
    si.nPage = 10;
    SkinNcSetScrollInfo(h, SB_VERT, &si, TRUE);
    EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL, 0);
    si.fMask |= SIF_DISABLENOSCROLL;
    SkinNcSetScrollInfo(h, SB_VERT, &si, TRUE);
    EXPECT_NE(GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL, 0);
}

TEST_F(NcScrollBar, SizeStyleAndMinimumThumbArguments)
{
    ScrollTestWindow w;
    Attach(w);
    HWND const h = w.Get();
    struct Case {
        int bar, width, height;
        BOOL answer;
    } const table[] = {
        {SB_VERT, 24, 30, TRUE}, {SB_BOTH, -1, -1, TRUE}, {SB_HORZ, -8, 256, TRUE}, {SB_HORZ, 0, 10, FALSE},
        {SB_HORZ, 10, -9, FALSE}, {SB_HORZ, 257, 10, FALSE}, {SB_CTL, 10, 10, FALSE}, {5, 10, 10, FALSE},
    };
    for (Case const& c : table) EXPECT_EQ(SkinNcSetScrollBarSize(h, c.bar, c.width, c.height), c.answer) << c.width << "x" << c.height;
    // A thicker vertical bar takes more of the client area.
    RECT before{};
    GetClientRect(h, &before);
    ASSERT_TRUE(SkinNcSetScrollBarSize(h, SB_VERT, 30, 20));
    RECT after{};
    GetClientRect(h, &after);
    EXPECT_EQ(before.right - after.right, 30 - GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_TRUE(SkinNcSetScrollBarStyle(h, SB_BOTH, 1));
    EXPECT_FALSE(SkinNcSetScrollBarStyle(h, 9, 1));
    EXPECT_TRUE(SkinNcSetMinThumbSize(h, SB_VERT, -1));
    EXPECT_FALSE(SkinNcSetMinThumbSize(h, SB_VERT, -2));
    EXPECT_FALSE(SkinNcSetScrollBarSize(GetDesktopWindow(), SB_VERT, 10, 10)) << "a window without skinned bars";
}

TEST_F(NcScrollBar, HoldingAnArrowRepeatsWhileTheCursorStaysOnIt)
{
    ScrollTestWindow w;
    Attach(w);
    POINT const down = w.VerticalAt(w.ClientOnScreen().bottom - w.ClientOnScreen().top - Arrow() / 2);
    w.Press(down, HTVSCROLL);
    EXPECT_EQ(w.Codes(WM_VSCROLL), (std::vector<int>{SB_LINEDOWN}));
    EXPECT_EQ(GetCapture(), w.Get());
    SendMessageW(w.Get(), WM_TIMER, kSkinScrollTimerDelay, 0);  // the 300 ms delay: no scroll, repeats start
    EXPECT_EQ(w.Codes(WM_VSCROLL).size(), 1u);
    MovePointerTo(down);
    SendMessageW(w.Get(), WM_TIMER, kSkinScrollTimerRepeat, 0);
    SendMessageW(w.Get(), WM_TIMER, kSkinScrollTimerRepeat, 0);
    EXPECT_EQ(w.Codes(WM_VSCROLL), (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}));
    MovePointerTo(POINT{down.x - 100, down.y});  // off the arrow: no repeat
    SendMessageW(w.Get(), WM_TIMER, kSkinScrollTimerRepeat, 0);
    EXPECT_EQ(w.Codes(WM_VSCROLL).size(), 3u);
    w.Release();
    EXPECT_EQ(w.Codes(WM_VSCROLL).back(), SB_ENDSCROLL);
    EXPECT_NE(GetCapture(), w.Get());
}

TEST_F(NcScrollBar, ThumbDragSnapsBackFarAwayAndEndsWithThumbPosition)
{
    ScrollTestWindow w;
    Attach(w);
    RECT const c = w.ClientOnScreen();
    int const track = c.bottom - c.top - 2 * Arrow();
    POINT const thumb = w.VerticalAt(Arrow() + 2);
    w.Press(thumb, HTVSCROLL);
    EXPECT_TRUE(w.codes.empty());
    EXPECT_EQ(GetCapture(), w.Get());
    // Half the free track down: about half the positions.
    POINT moved = thumb;
    moved.y += track / 2;
    w.MoveTo(moved);
    ASSERT_FALSE(w.codes.empty());
    EXPECT_EQ(w.codes.back().code, SB_THUMBTRACK);
    int const tracked = w.codes.back().pos;
    EXPECT_GT(tracked, 35);
    EXPECT_LT(tracked, 65);
    SCROLLINFO si = Info(SIF_TRACKPOS | SIF_POS);
    ASSERT_TRUE(SkinNcGetScrollInfo(w.Get(), SB_VERT, &si));
    EXPECT_EQ(si.nTrackPos, tracked);
    EXPECT_EQ(si.nPos, 0) << "the position moves only when the program says so";
    // 25 pixels beside the bar: out of reach, back to where the drag began; 20 pixels: in reach.
    POINT away = moved;
    away.x += GetSystemMetrics(SM_CXVSCROLL) / 2 + 25;
    w.MoveTo(away);
    EXPECT_EQ(w.codes.back().code, SB_THUMBTRACK);
    EXPECT_EQ(w.codes.back().pos, 0);
    away.x -= 5;
    w.MoveTo(away);
    EXPECT_EQ(w.codes.back().pos, tracked);
    w.Release();
    ASSERT_GE(w.codes.size(), 2u);
    EXPECT_EQ(w.codes[w.codes.size() - 2], (ScrollCode{WM_VSCROLL, SB_THUMBPOSITION, tracked}));
    EXPECT_EQ(w.codes.back().code, SB_ENDSCROLL);
}

TEST_F(NcScrollBar, DisabledAndInactivePressesSendNothing)
{
    ScrollTestWindow w;
    Attach(w);
    POINT const up = w.VerticalAt(Arrow() / 2);
    SkinNcEnableScrollBar(w.Get(), SB_VERT, ESB_DISABLE_UP);
    w.Press(up, HTVSCROLL);
    EXPECT_NE(GetCapture(), w.Get()) << "no capture for a disabled arrow";
    // A later button-up in the client area is no scroll release.
    w.Release();
    EXPECT_TRUE(w.codes.empty());

    // min = max with page 0: inactive; the arrow press captures but sends nothing.
    SkinNcEnableScrollBar(w.Get(), SB_VERT, ESB_ENABLE_BOTH);
    SCROLLINFO si = Info(SIF_ALL | SIF_DISABLENOSCROLL);
    si.nMin = si.nMax = 0;
    SkinNcSetScrollInfo(w.Get(), SB_VERT, &si, TRUE);
    POINT const down = w.VerticalAt(w.ClientOnScreen().bottom - w.ClientOnScreen().top - Arrow() / 2);
    w.Press(down, HTVSCROLL);
    SendMessageW(w.Get(), WM_TIMER, kSkinScrollTimerRepeat, 0);
    w.Release();
    EXPECT_TRUE(w.codes.empty());
    EXPECT_NE(GetCapture(), w.Get());
}

TEST_F(NcScrollBar, LostCaptureEndsThePressAndTheRepeats)
{
    ScrollTestWindow w;
    Attach(w);
    POINT const down = w.VerticalAt(w.ClientOnScreen().bottom - w.ClientOnScreen().top - Arrow() / 2);
    MovePointerTo(down);
    w.Press(down, HTVSCROLL);
    SendMessageW(w.Get(), WM_TIMER, kSkinScrollTimerDelay, 0);
    ReleaseCapture();
    EXPECT_EQ(w.Codes(WM_VSCROLL), (std::vector<int>{SB_LINEDOWN, SB_ENDSCROLL}));
    SendMessageW(w.Get(), WM_TIMER, kSkinScrollTimerRepeat, 0);
    w.Release();
    EXPECT_EQ(w.codes.size(), 2u) << "no repeat and no second end after the capture went";
}

TEST_F(NcScrollBar, LeftScrollBarStyleMovesTheVerticalBar)
{
    ScrollTestWindow w(WS_EX_LEFTSCROLLBAR);
    Attach(w);
    RECT const c = w.ClientOnScreen();
    POINT const left{c.left - 2, (c.top + c.bottom) / 2};
    EXPECT_EQ(SendMessageW(w.Get(), WM_NCHITTEST, 0, MAKELPARAM(left.x, left.y)), HTVSCROLL);
    POINT const right{c.right + 2, (c.top + c.bottom) / 2};
    EXPECT_NE(SendMessageW(w.Get(), WM_NCHITTEST, 0, MAKELPARAM(right.x, right.y)), HTVSCROLL);
    // Switching the style at run time follows.
    SetWindowLongW(w.Get(), GWL_EXSTYLE, GetWindowLongW(w.Get(), GWL_EXSTYLE) & ~WS_EX_LEFTSCROLLBAR);
    SetWindowPos(w.Get(), nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    RECT const c2 = w.ClientOnScreen();
    EXPECT_EQ(SendMessageW(w.Get(), WM_NCHITTEST, 0, MAKELPARAM(c2.right + 2, (c2.top + c2.bottom) / 2)), HTVSCROLL);
}

TEST_F(NcScrollBar, HotTrackingBelongsToOneWindowAndBar)
{
    SkinScrollTracking const& t = gSkinScrollTracking;
    ScrollTestWindow b;
    Attach(b);
    {
        ScrollTestWindow a;
        Attach(a);
        POINT const pa = a.VerticalAt(Arrow() / 2);
        SendMessageW(a.Get(), WM_NCMOUSEMOVE, HTVSCROLL, MAKELPARAM(pa.x, pa.y));
        EXPECT_EQ(t.hotWindow, a.Get());
        EXPECT_EQ(t.hotBar, 1);
        EXPECT_EQ(t.hotPart, kScrollPartFirstArrow);
    }
    EXPECT_EQ(t.hotWindow, nullptr) << "a destroyed window's hot state goes with it";
    // The same bar of another window is not "already hot": it becomes the hot bar.
    POINT const pb = b.VerticalAt(Arrow() / 2);
    MovePointerTo(pb);
    SendMessageW(b.Get(), WM_NCMOUSEMOVE, HTVSCROLL, MAKELPARAM(pb.x, pb.y));
    EXPECT_EQ(t.hotWindow, b.Get());
    // The other bar of the same window takes over.
    POINT const ph = b.HorizontalAt(Arrow() / 2);
    SendMessageW(b.Get(), WM_NCMOUSEMOVE, HTHSCROLL, MAKELPARAM(ph.x, ph.y));
    EXPECT_EQ(t.hotBar, 0);
    // The 20 ms tick finds the cursor off the bar: nothing is hot any more.
    MovePointerTo(POINT{ph.x, ph.y - 100});
    SendMessageW(b.Get(), WM_TIMER, kSkinScrollTimerHot, 0);
    EXPECT_EQ(t.hotWindow, nullptr);
    EXPECT_EQ(t.hotPart, kScrollPartNone);
    EXPECT_TRUE(b.codes.empty());
}

TEST_F(NcScrollBar, DragSnapsBackPastFortyEightPixelsAlongTheBar)
{
    ScrollTestWindow w;
    Attach(w);
    POINT const thumb = w.HorizontalAt(Arrow() + 2);
    w.Press(thumb, HTHSCROLL);
    RECT const c = w.ClientOnScreen();
    POINT p = thumb;
    p.x = c.right - 40;  // near the end of the bar: a high position
    w.MoveTo(p);
    int const high = w.codes.back().pos;
    EXPECT_GT(high, 60);
    p.x = c.right + 48 + 10;  // beyond the bar's end by more than 48 pixels (the corner box lies between)
    w.MoveTo(p);
    EXPECT_EQ(w.codes.back().pos, 0);
    p.x = c.right - 40;
    w.MoveTo(p);
    EXPECT_EQ(w.codes.back().pos, high);
    w.Release();
}

namespace {

// A skin whose ScrollBar record draws arrows red and green, page areas blue and the thumb yellow,
// from one 64 x 16 image; blocks 0 and 4 (normal) only, so the pressed and hot looks fall back.
std::unique_ptr<SkinDataManager> ScrollSkin(bool withHorizontal = true)
{
    auto skin = SkinWith(Image(64, 16, [](int x, int) -> std::uint32_t {
        return x < 16 ? 0xFF0000 : x < 32 ? 0x00FF00 : x < 48 ? 0x0000FF : 0xFFFF00;
    }));
    auto record = std::make_unique<SkinScrollBarObject>();
    record->SetName("ScrollBar");
    for (int block : {0, 4}) {
        if (block == 0 && !withHorizontal) continue;
        SkinScrollBarObject::Block& b = record->mBlocks[static_cast<std::size_t>(block)];
        b.image1 = Ref(SkinRect{0, 0, 16, 16}, 2);
        b.image2 = Ref(SkinRect{16, 0, 32, 16}, 2);
        b.framed1.image = Ref(SkinRect{32, 0, 48, 16}, 2);
        b.framed2.image = Ref(SkinRect{48, 0, 64, 16}, 2);
    }
    skin->AddObject(std::move(record));
    return skin;
}

COLORREF PixelAt(HWND window, POINT screen)
{
    HDC dc = GetWindowDC(window);
    RECT r{};
    GetWindowRect(window, &r);
    COLORREF const c = GetPixel(dc, screen.x - r.left, screen.y - r.top);
    ReleaseDC(window, dc);
    return c;
}

}  // namespace

TEST_F(NcScrollBar, SkinnedPartsComeFromTheScrollBarRecord)
{
    auto skin = ScrollSkin();
    SkinScrollBarsUseSkin(skin.get());
    ScrollTestWindow w(0, 200, 150, WS_OVERLAPPEDWINDOW, true);
    Attach(w);
    RedrawWindow(w.Get(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    RECT const c = w.ClientOnScreen();
    EXPECT_EQ(PixelAt(w.Get(), w.VerticalAt(Arrow() / 2)), RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(w.Get(), w.VerticalAt(c.bottom - c.top - Arrow() / 2)), RGB(0, 255, 0));
    EXPECT_EQ(PixelAt(w.Get(), w.VerticalAt(Arrow() + 2)), RGB(255, 255, 0));
    EXPECT_EQ(PixelAt(w.Get(), w.VerticalAt((c.bottom - c.top) / 2 + 10)), RGB(0, 0, 255));
    // No corner image in this skin: the corner box takes the face colour.
    POINT const corner{w.VerticalAt(0).x, w.HorizontalAt(0).y};
    EXPECT_EQ(PixelAt(w.Get(), corner), GetSysColor(COLOR_BTNFACE));
    // A skin without the record: the system look.
    SkinScrollBarsUseSkin(nullptr);
    RedrawWindow(w.Get(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_NE(PixelAt(w.Get(), w.VerticalAt(Arrow() / 2)), RGB(255, 0, 0));
}

TEST_F(NcScrollBar, PaintingEveryStateLeavesNoGdiObjects)
{
    auto skin = ScrollSkin();
    for (bool skinned : {false, true}) {
        SkinScrollBarsUseSkin(skinned ? skin.get() : nullptr);
        for (int cycle = 0; cycle < 3; ++cycle) {
            ScrollTestWindow w(0, 200, 150, WS_OVERLAPPEDWINDOW, true);
            Attach(w);
            long const live = SkinGdiLiveObjects();
            POINT const down = w.VerticalAt(w.ClientOnScreen().bottom - w.ClientOnScreen().top - Arrow() / 2);
            for (int i = 0; i < 100; ++i) {
                switch (i % 4) {
                case 0: SkinNcEnableScrollBar(w.Get(), SB_BOTH, ESB_DISABLE_BOTH); break;
                case 1: SkinNcEnableScrollBar(w.Get(), SB_BOTH, ESB_ENABLE_BOTH); break;
                case 2: w.Press(down, HTVSCROLL); break;
                case 3: w.Release(); break;
                }
                SendMessageW(w.Get(), WM_NCPAINT, 1, 0);
            }
            EXPECT_EQ(SkinGdiLiveObjects(), live);
            EXPECT_EQ(SkinNcScrollBarDetach(w.Get()), S_OK);
        }
    }
}

TEST(SkinScrollBarCustomDraw, AnswersWithoutSkinAndForThePrepaintStage)
{
    SkinScrollBarsUseSkin(nullptr);
    SkinScrollCustomDraw draw;
    draw.stage = 0x10001;
    EXPECT_EQ(SkinScrollBarCustomDraw(draw), 0);
    auto skin = ScrollSkin(false);
    SkinScrollBarsUseSkin(skin.get());
    draw.stage = 1;  // CDDS_PREPAINT
    EXPECT_EQ(SkinScrollBarCustomDraw(draw), 4);
    draw.stage = 0x10001;
    draw.bar = -2;
    EXPECT_EQ(SkinScrollBarCustomDraw(draw), 4);
    // The horizontal blocks are empty in this skin: the system look draws them.
    draw.bar = 0;
    draw.item = 0;
    EXPECT_EQ(SkinScrollBarCustomDraw(draw), 0);
    SkinScrollBarsUseSkin(nullptr);
}

TEST(DefaultSkin, ScrollBarRecordHasEveryLookOfBothDirectionsAndACorner)
{
    SkinDataManager skin;
    ASSERT_TRUE(skin.LoadFromFile(SKIN_DEFAULT_SKIN)) << skin.ErrorCode();
    auto const* bar = static_cast<SkinScrollBarObject const*>(skin.FindObjectByType(12));
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->TypeId(), 12u);
    for (std::size_t i = 0; i < 8; ++i) {
        SkinScrollBarObject::Block const& b = bar->mBlocks[i];
        EXPECT_FALSE(b.image1.IsEmpty()) << i;
        EXPECT_FALSE(b.image2.IsEmpty()) << i;
        EXPECT_FALSE(b.framed1.image.IsEmpty()) << i;
        EXPECT_FALSE(b.framed2.image.IsEmpty()) << i;
        EXPECT_NE(skin.FindImage(b.image1.name), nullptr) << i;
    }
    EXPECT_FALSE(bar->mBorder.IsEmpty());
    // The size grip of the other controls reads these two.
    EXPECT_EQ(bar->mBlocks[0].image1.source.Height(), 16);
    EXPECT_EQ(bar->mBlocks[0].framed2.image.source.Width(), 16);
}
