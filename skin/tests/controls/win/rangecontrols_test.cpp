// The skinned range controls under Wine: scroll-bar control, trackbar, up-down and progress bar,
// real controls in a plain parent that records what they tell it, attached through the
// registry's AttachControl with the default skin current. Timers are driven by sending WM_TIMER
// here; KillTimer's answer tells whether a timer was running.
#include "api/vellumkit.h"
#include "controls/skinprogress.h"
#include "controls/skinscrollbarcontrol.h"
#include "controls/skintrackbar.h"
#include "controls/skinupdown.h"
#include "registry/skinregistry.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "support/skincapture.h"
#include "win/skingdi.h"
#include "support/testpointer.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstring>
#include <vector>

namespace {

// What the parent saw: scroll notifications with the track position the parent could read
// back from the control at that moment.
struct ScrollNote {
    WORD code;
    int pos;
    int trackPosSeen;
};

struct Sink {
    std::vector<ScrollNote> scrolls;
    int backgroundRequests = 0;
    bool veto = false;
    int pageStep = 0;  // when set, SB_PAGEUP and SB_PAGEDOWN move the bar by this much
};
Sink gSink;

// The pattern the parent paints under a control that asks for it: 4 x 4 squares of two colours
// in the parent's coordinates.
constexpr COLORREF kPatternA = RGB(250, 200, 40), kPatternB = RGB(40, 160, 220);

void PaintPattern(HWND parent, HDC dc, HWND control)
{
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    skingdi::Brush a(CreateSolidBrush(kPatternA)), b(CreateSolidBrush(kPatternB));
    for (int y = r.top & ~3; y < r.bottom; y += 4)
        for (int x = r.left & ~3; x < r.right; x += 4) {
            RECT cell{x - r.left, y - r.top, x - r.left + 4, y - r.top + 4};
            FillRect(dc, &cell, ((x ^ y) & 4) ? a.Get() : b.Get());
        }
}

LRESULT CALLBACK SinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL: {
        auto const bar = reinterpret_cast<HWND>(lParam);
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(bar, SB_CTL, &info);
        gSink.scrolls.push_back(ScrollNote{LOWORD(wParam), static_cast<short>(HIWORD(wParam)), info.nTrackPos});
        WORD const code = LOWORD(wParam);
        if (gSink.pageStep && (code == SB_PAGEUP || code == SB_PAGEDOWN)) {
            info.fMask = SIF_POS;
            info.nPos += code == SB_PAGEUP ? -gSink.pageStep : gSink.pageStep;
            SetScrollInfo(bar, SB_CTL, &info, TRUE);
        }
        return 0;
    }
    case 0x1795:
        ++gSink.backgroundRequests;
        PaintPattern(window, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        return 1;
    case 0x83E8:
        return gSink.veto ? 1 : 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

int Count(WORD code)
{
    int n = 0;
    for (auto const& s : gSink.scrolls) n += s.code == code;
    return n;
}

void Pump()
{
    MSG msg;
    for (int round = 0; round < 4; ++round)
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
}

class RangeControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        gSink = Sink{};
        MovePointerTo(POINT{900, 700});  // away from every control
        mGdi = SkinGdiLiveObjects();
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&icc);
        ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1);
        LoadDefaultSkin();
        WNDCLASSW wc{};
        wc.lpfnWndProc = SinkProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
        wc.lpszClassName = L"RangeSink";
        RegisterClassW(&wc);
        mParent = CreateWindowExW(0, L"RangeSink", L"ranges", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 400, 300, nullptr,
                                  nullptr, wc.hInstance, nullptr);
        ASSERT_NE(mParent, nullptr);
    }
    void TearDown() override
    {
        if (mParent) DestroyWindow(mParent);
        Pump();
        SkinLibExit();
        Pump();
        EXPECT_EQ(SkinRegistry().Count(), 0u) << "objects left registered";
        EXPECT_EQ(SkinGdiLiveObjects(), mGdi) << "GDI objects leaked";
    }
    static void LoadDefaultSkin() { ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1); }

    // A child of the parent, skinned from the named record, its posted set-up run.
    HWND Make(wchar_t const* cls, DWORD style, int x, int y, int w, int h, char const* record, int id = 100)
    {
        HWND const control = CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, x, y, w, h, mParent,
                                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
        EXPECT_NE(control, nullptr);
        if (record) {
            EXPECT_TRUE(SkinRegistry().AttachControl(control, record, nullptr)) << record;
        }
        Pump();
        return control;
    }
    template <typename T>
    static T* ObjectOf(HWND control)
    {
        return dynamic_cast<T*>(SkinRegistry().FindObject(control));
    }
    template <typename T>
    static T* Record(std::uint32_t type)
    {
        return dynamic_cast<T*>(SkinRegistry().CurrentSkin()->FindObjectByType(type));
    }
    static bool TimerRunning(HWND control) { return KillTimer(control, kSkinScrollRepeatTimer) != FALSE; }
    static void SetBar(HWND bar, int min, int max, UINT page, int pos)
    {
        SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, min, max, page, pos, 0};
        SendMessageW(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
    }
    static SCROLLINFO Read(HWND bar)
    {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        SendMessageW(bar, SBM_GETSCROLLINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info;
    }
    static ::testing::AssertionResult Golden(HWND control, char const* name)
    {
        RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        return SkinMatchesGolden(SkinCaptureWindow(control), SKIN_GOLDEN_DIR, name);
    }

    HWND mParent = nullptr;
    long mGdi = 0;
};

// ---- scroll-bar control

TEST_F(RangeControls, ScrollBarStaysNativeUntilItsSetUpMessage)
{
    HWND const bar = CreateWindowExW(0, L"ScrollBar", L"", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 10, 200, 17, mParent, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    SetScrollRange(bar, SB_CTL, 0, 50, FALSE);
    SetScrollPos(bar, SB_CTL, 20, FALSE);
    ASSERT_TRUE(SkinRegistry().AttachControl(bar, "ScrollBar", nullptr));
    auto* object = ObjectOf<SkinScrollBarControl>(bar);
    ASSERT_NE(object, nullptr);
    EXPECT_FALSE(object->Ready());
    Pump();
    EXPECT_TRUE(object->Ready());
    SCROLLINFO const info = Read(bar);
    EXPECT_EQ(info.nMax, 50);
    EXPECT_EQ(info.nPos, 20);
}

TEST_F(RangeControls, HeldArrowRepeatsPausesOffItAndEndsOnRelease)
{
    HWND const bar = Make(L"ScrollBar", SBS_HORZ, 10, 10, 200, 17, "ScrollBar");
    SetBar(bar, 0, 100, 0, 50);
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(195, 8));  // the second arrow
    EXPECT_EQ(Count(SB_LINEDOWN), 1) << "one step at once";
    SendMessageW(bar, WM_TIMER, kSkinScrollRepeatTimer, 0);
    EXPECT_EQ(Count(SB_LINEDOWN), 2) << "one per tick";
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 8));  // off the arrow
    EXPECT_FALSE(TimerRunning(bar)) << "paused off the arrow";
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(196, 8));  // back on it
    EXPECT_TRUE(TimerRunning(bar)) << "running again";
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(196, 8));
    EXPECT_EQ(Count(SB_ENDSCROLL), 1);
    EXPECT_FALSE(TimerRunning(bar));
    EXPECT_FALSE(ObjectOf<SkinScrollBarControl>(bar)->Tracking());
    EXPECT_NE(GetCapture(), bar);
}

TEST_F(RangeControls, CaptureTakenAwayEndsThePress)
{
    HWND const bar = Make(L"ScrollBar", SBS_VERT, 10, 10, 17, 200, "ScrollBar");
    SetBar(bar, 0, 100, 0, 50);
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 3));  // the first arrow
    EXPECT_EQ(Count(SB_LINEUP), 1);
    ASSERT_EQ(GetCapture(), bar);
    SetCapture(mParent);  // a dialog popping up would do this
    EXPECT_EQ(Count(SB_ENDSCROLL), 1);
    EXPECT_FALSE(TimerRunning(bar)) << "the timer would step for ever";
    EXPECT_FALSE(ObjectOf<SkinScrollBarControl>(bar)->Tracking());
    ReleaseCapture();
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(8, 3));
    EXPECT_EQ(Count(SB_ENDSCROLL), 1) << "the press ended once";
}

TEST_F(RangeControls, PagingStopsWhenTheThumbReachesThePointer)
{
    HWND const bar = Make(L"ScrollBar", SBS_HORZ, 10, 10, 232, 17, "ScrollBar");  // a 200-pixel track
    SetBar(bar, 0, 100, 0, 0);
    gSink.pageStep = 10;
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 8));
    for (int tick = 0; tick < 20; ++tick) SendMessageW(bar, WM_TIMER, kSkinScrollRepeatTimer, 0);
    // The thumb (8 pixels, 192 of travel) covers x = 120 from position 50 on: pages at 0 to 40,
    // then the one that reached it.
    EXPECT_EQ(Count(SB_PAGEDOWN), 6);
    EXPECT_FALSE(TimerRunning(bar));
    EXPECT_EQ(Read(bar).nPos, 60);
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(120, 8));
}

TEST_F(RangeControls, ThumbDragStoresTheTrackPositionBeforeTellingTheParent)
{
    HWND const bar = Make(L"ScrollBar", SBS_HORZ, 10, 10, 232, 17, "ScrollBar");
    SetBar(bar, 0, 192, 0, 0);  // one position per pixel of travel
    SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 8));  // the thumb at 16..23
    ASSERT_EQ(Count(SB_THUMBTRACK), 1);
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(70, 8));
    ASSERT_EQ(gSink.scrolls.back().code, SB_THUMBTRACK);
    EXPECT_EQ(gSink.scrolls.back().pos, 50);
    EXPECT_EQ(gSink.scrolls.back().trackPosSeen, 50);
    SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(900, 8));
    EXPECT_EQ(gSink.scrolls.back().pos, 192) << "past the end";
    SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(900, 8));
    ASSERT_GE(gSink.scrolls.size(), 2u);
    EXPECT_EQ(gSink.scrolls[gSink.scrolls.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(gSink.scrolls[gSink.scrolls.size() - 2].pos, 192);
    EXPECT_EQ(gSink.scrolls.back().code, SB_ENDSCROLL);
}

TEST_F(RangeControls, SetScrollInfoReadsBackTheSameSkinnedAndAfterDetaching)
{
    struct Case {
        char const* what;
        UINT mask;
        int min, max;
        UINT page;
        int pos;
        int wantPos;
        UINT wantPage;
        bool enabled;
    } const cases[] = {
        {"fresh bar, range and position", SIF_RANGE | SIF_POS, 0, 1000, 0, 500, 500, 0, true},
        {"position clamped by the page", SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 20, 95, 81, 20, true},
        {"scrolling needed", SIF_ALL | SIF_DISABLENOSCROLL, 0, 100, 10, 30, 30, 10, true},
        {"no scrolling needed", SIF_ALL | SIF_DISABLENOSCROLL, 0, 5, 10, 3, 0, 6, false},
    };
    for (auto const& c : cases) {
        HWND const bar = Make(L"ScrollBar", SBS_HORZ, 10, 10, 200, 17, "ScrollBar");
        SCROLLINFO in{sizeof in, c.mask, c.min, c.max, c.page, c.pos, 0};
        EXPECT_EQ(SendMessageW(bar, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&in)), c.wantPos) << c.what;
        SCROLLINFO skinned = Read(bar);
        EXPECT_EQ(skinned.nPos, c.wantPos) << c.what;
        EXPECT_EQ(skinned.nPage, c.wantPage) << c.what;
        EXPECT_EQ(skinned.nMax, c.max) << c.what;
        EXPECT_EQ(IsWindowEnabled(bar) != FALSE, c.enabled) << c.what;
        ASSERT_TRUE(SkinRegistry().Detach(bar, false));
        SCROLLINFO native = Read(bar);
        EXPECT_EQ(native.nPos, c.wantPos) << c.what << " (native)";
        EXPECT_EQ(native.nPage, c.wantPage) << c.what << " (native)";
        EXPECT_EQ(native.nMax, c.max) << c.what << " (native)";
        DestroyWindow(bar);
    }
    // SIF_TRACKPOS sets only the copy's track position.
    HWND const bar = Make(L"ScrollBar", SBS_HORZ, 10, 10, 200, 17, "ScrollBar");
    SetBar(bar, 0, 100, 0, 40);
    SCROLLINFO track{sizeof track, SIF_TRACKPOS, 0, 0, 0, 0, 77};
    SendMessageW(bar, SBM_SETSCROLLINFO, FALSE, reinterpret_cast<LPARAM>(&track));
    EXPECT_EQ(Read(bar).nTrackPos, 77);
    EXPECT_EQ(Read(bar).nPos, 40);
    // The older messages change the native values; the copy follows them.
    SendMessageW(bar, SBM_SETRANGE, 10, 300);
    SendMessageW(bar, SBM_SETPOS, 250, TRUE);
    SCROLLINFO const old = Read(bar);
    EXPECT_EQ(old.nMin, 10);
    EXPECT_EQ(old.nMax, 300);
    EXPECT_EQ(old.nPos, 250);
}

TEST_F(RangeControls, ScrollBarGoldens)
{
    HWND const h = Make(L"ScrollBar", SBS_HORZ, 10, 10, 200, 17, "ScrollBar", 101);
    HWND const v = Make(L"ScrollBar", SBS_VERT, 220, 10, 17, 150, "ScrollBar", 102);
    for (HWND bar : {h, v}) SetBar(bar, 0, 99, 20, 40);
    EXPECT_TRUE(Golden(h, "range_scrollbar_h"));
    EXPECT_TRUE(Golden(v, "range_scrollbar_v"));
    SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM(90, 8));  // over the thumb, no button
    EXPECT_EQ(ObjectOf<SkinScrollBarControl>(h)->HotPart(), kBarHitThumb);
    // As the pointer left it, with nothing repainted by the test: the native control must not
    // have drawn over the skin.
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(h), SKIN_GOLDEN_DIR, "range_scrollbar_h_hot"));
    SetFocus(h);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(h), SKIN_GOLDEN_DIR, "range_scrollbar_h_hot"));
    SetFocus(nullptr);
    EXPECT_TRUE(Golden(h, "range_scrollbar_h_hot"));
    SendMessageW(v, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 70));
    EXPECT_EQ(ObjectOf<SkinScrollBarControl>(v)->HotPart(), kBarHitThumb);
    EXPECT_TRUE(Golden(v, "range_scrollbar_v_pressed"));
    SendMessageW(v, WM_LBUTTONUP, 0, MAKELPARAM(8, 70));
    EnableWindow(h, FALSE);
    EXPECT_TRUE(Golden(h, "range_scrollbar_h_disabled"));
    HWND const grip = Make(L"ScrollBar", SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN, 250, 10, 16, 16, "ScrollBar", 103);
    EXPECT_TRUE(Golden(grip, "range_scrollbar_grip"));
}

// ---- trackbar

TEST_F(RangeControls, TrackbarDetachKeepsHiddenAndDisabled)
{
    for (DWORD both : {DWORD{0}, DWORD{TBS_BOTH}}) {
        HWND const track = Make(TRACKBAR_CLASSW, both, 10, 10, 160, 30, "Slider");
        EXPECT_TRUE(GetWindowLongPtrW(track, GWL_STYLE) & TBS_BOTH);
        ShowWindow(track, SW_HIDE);
        EnableWindow(track, FALSE);
        ASSERT_TRUE(SkinRegistry().Detach(track, false));
        LONG_PTR const style = GetWindowLongPtrW(track, GWL_STYLE);
        EXPECT_FALSE(style & WS_VISIBLE) << both;
        EXPECT_TRUE(style & WS_DISABLED) << both;
        EXPECT_EQ(style & TBS_BOTH, static_cast<LONG_PTR>(both)) << "only what attach added goes";
        DestroyWindow(track);
    }
}

TEST_F(RangeControls, TrackbarGoldens)
{
    HWND const h = Make(TRACKBAR_CLASSW, TBS_HORZ, 10, 10, 160, 30, "Slider", 101);
    HWND const v = Make(TRACKBAR_CLASSW, TBS_VERT, 180, 10, 30, 120, "Slider", 102);
    for (HWND t : {h, v}) {
        SendMessageW(t, TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));
        SendMessageW(t, TBM_SETPOS, TRUE, 3);
    }
    EXPECT_TRUE(Golden(h, "range_trackbar_h"));
    EXPECT_TRUE(Golden(v, "range_trackbar_v"));
    // Pointer and focus on the thumb change nothing the native control could draw over.
    RECT thumb{};
    SendMessageW(h, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageW(h, WM_MOUSEMOVE, 0, MAKELPARAM((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2));
    SetFocus(h);
    UpdateWindow(h);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(h), SKIN_GOLDEN_DIR, "range_trackbar_h"));
    SetFocus(nullptr);
    // With the transparent flag the parent's pattern lies under both, the vertical one turned.
    Record<SkinSliderObject>(13)->mValues[0] = 1;
    gSink.backgroundRequests = 0;
    EXPECT_TRUE(Golden(h, "range_trackbar_h_transparent"));
    EXPECT_TRUE(Golden(v, "range_trackbar_v_transparent"));
    EXPECT_GE(gSink.backgroundRequests, 2);
}

// ---- up-down

TEST_F(RangeControls, UpDownFollowsPostedMouseMessages)
{
    HWND const spin = Make(UPDOWN_CLASSW, 0, 10, 10, 18, 40, "Spin");
    auto* object = ObjectOf<SkinUpDown>(spin);
    ASSERT_NE(object, nullptr);
    PostMessageW(spin, WM_MOUSEMOVE, 0, MAKELPARAM(8, 5));
    Pump();
    EXPECT_EQ(object->CurrentState(), SkinUpDown::kFirstHot);
    // As the messages left it: the native control drew nothing over the skin.
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(spin), SKIN_GOLDEN_DIR, "range_updown_v_hot"));
    PostMessageW(spin, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(8, 30));
    Pump();
    EXPECT_EQ(object->CurrentState(), SkinUpDown::kSecondPressed);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(spin), SKIN_GOLDEN_DIR, "range_updown_v_pressed"));
    PostMessageW(spin, WM_LBUTTONUP, 0, MAKELPARAM(8, 30));
    Pump();
    EXPECT_EQ(object->CurrentState(), SkinUpDown::kSecondHot);
    PostMessageW(spin, WM_MOUSELEAVE, 0, 0);
    Pump();
    EXPECT_EQ(object->CurrentState(), SkinUpDown::kNone);
}

TEST_F(RangeControls, UpDownGoldens)
{
    HWND const v = Make(UPDOWN_CLASSW, 0, 10, 10, 18, 40, "Spin", 101);
    HWND const h = Make(UPDOWN_CLASSW, UDS_HORZ, 40, 10, 40, 18, "Spin", 102);
    EXPECT_TRUE(Golden(v, "range_updown_v"));
    EXPECT_TRUE(Golden(h, "range_updown_h"));
    EnableWindow(v, FALSE);
    EXPECT_TRUE(Golden(v, "range_updown_v_disabled"));
    // A skin without horizontal arrows: the vertical ones turned on their side.
    auto* spin = Record<SkinSpinObject>(27);
    for (std::size_t block = 4; block < 8; ++block) spin->mBlocks[block] = {};
    EXPECT_TRUE(Golden(h, "range_updown_h_turned"));
}

// ---- progress bar

TEST_F(RangeControls, ProgressAnswersEveryMessageItself)
{
    HWND const bar = Make(PROGRESS_CLASSW, 0, 10, 10, 150, 18, "ProgressBar");
    auto* object = ObjectOf<SkinProgress>(bar);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->Ready());
    struct Step {
        char const* what;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        LRESULT result;
        int low, high, pos;
    } const steps[] = {
        {"set range", PBM_SETRANGE, 0, MAKELPARAM(10, 60), MAKELONG(0, 100), 10, 60, 10},
        {"set position", PBM_SETPOS, 30, 0, 10, 10, 60, 30},
        {"position above the range", PBM_SETPOS, 99, 0, 30, 10, 60, 60},
        {"position below the range", PBM_SETPOS, 2, 0, 60, 10, 60, 10},
        {"delta", PBM_DELTAPOS, 15, 0, 10, 10, 60, 25},
        {"delta below the low end", PBM_DELTAPOS, static_cast<WPARAM>(-40), 0, 25, 10, 60, 10},
        {"step", PBM_STEPIT, 0, 0, 10, 10, 60, 20},
        {"set step", PBM_SETSTEP, 30, 0, 10, 10, 60, 20},
        {"step to the high end", PBM_STEPIT, 0, 0, 20, 10, 60, 50},
        {"step past the high end", PBM_STEPIT, 0, 0, 50, 10, 60, 60},
        {"32-bit range clamps the position", PBM_SETRANGE32, static_cast<WPARAM>(-100), 40, MAKELONG(10, 60), -100, 40, 40},
        {"low end", PBM_GETRANGE, TRUE, 0, -100, -100, 40, 40},
        {"high end", PBM_GETRANGE, FALSE, 0, 40, -100, 40, 40},
        {"position", PBM_GETPOS, 0, 0, 40, -100, 40, 40},
        {"bar colour ignored", PBM_SETBARCOLOR, 0, RGB(1, 2, 3), static_cast<LRESULT>(CLR_DEFAULT), -100, 40, 40},
        {"background colour ignored", PBM_SETBKCOLOR, 0, RGB(1, 2, 3), static_cast<LRESULT>(CLR_DEFAULT), -100, 40, 40},
        {"a reversed range", PBM_SETRANGE32, 50, 20, static_cast<LRESULT>(MAKELONG(static_cast<WORD>(-100), 40)), 50, 20, 50},
    };
    for (auto const& s : steps) {
        EXPECT_EQ(SendMessageW(bar, s.message, s.wParam, s.lParam), s.result) << s.what;
        EXPECT_EQ(object->State().low, s.low) << s.what;
        EXPECT_EQ(object->State().high, s.high) << s.what;
        EXPECT_EQ(object->State().pos, s.pos) << s.what;
        UpdateWindow(bar);
    }
    PBRANGE range{};
    SendMessageW(bar, PBM_GETRANGE, 0, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iLow, 50);
    EXPECT_EQ(range.iHigh, 20);
}

TEST_F(RangeControls, ProgressMeasuresALargeStepAndHandsTheStateBack)
{
    HWND const bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 150, 18, mParent, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    SendMessageW(bar, PBM_SETRANGE32, 0, 5);
    SendMessageW(bar, PBM_SETSTEP, 10, 0);
    SendMessageW(bar, PBM_SETPOS, 2, 0);
    ASSERT_TRUE(SkinRegistry().AttachControl(bar, "ProgressBar", nullptr));
    Pump();
    auto* object = ObjectOf<SkinProgress>(bar);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->State().step, 10) << "a step wider than the range";
    EXPECT_EQ(object->State().pos, 2);
    EXPECT_EQ(object->State().high, 5);
    SendMessageW(bar, PBM_SETRANGE32, 0, 200);
    SendMessageW(bar, PBM_SETSTEP, 7, 0);
    SendMessageW(bar, PBM_SETPOS, 120, 0);
    ASSERT_TRUE(SkinRegistry().Detach(bar, false));
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 120);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), 200);
    EXPECT_EQ(SendMessageW(bar, PBM_SETSTEP, 1, 0), 7) << "the step handed back";
    DestroyWindow(bar);
}

TEST_F(RangeControls, ProgressGoldens)
{
    HWND const h = Make(PROGRESS_CLASSW, 0, 10, 10, 150, 18, "ProgressBar", 101);
    HWND const v = Make(PROGRESS_CLASSW, PBS_VERTICAL, 170, 10, 18, 100, "ProgressBar", 102);
    for (HWND bar : {h, v}) SendMessageW(bar, PBM_SETPOS, 60, 0);
    auto* record = Record<SkinProgressBarObject>(10);
    char name[32];
    for (std::uint32_t mode : {0u, 1u, 2u}) {
        record->mValue6 = mode;
        std::snprintf(name, sizeof name, "range_progress_mode%u", mode);
        EXPECT_TRUE(Golden(h, name));
    }
    record->mValue6 = 0;
    EXPECT_TRUE(Golden(v, "range_progress_v"));
    // A zero-width chunk draws as one bar; a record without a bar image fills with Color2.
    record->mValue6 = 2;
    record->mBar.image.source.right = record->mBar.image.source.left;
    EXPECT_TRUE(Golden(h, "range_progress_nobar"));
}

TEST_F(RangeControls, RecordsWithoutImagesDrawTheirFillColours)
{
    auto* record = Record<SkinProgressBarObject>(10);
    record->mBackground = {};
    record->mBar = {};
    record->mColor1 = RGB(10, 20, 30);
    record->mColor2 = RGB(200, 0, 0);
    HWND const bar = Make(PROGRESS_CLASSW, 0, 10, 10, 100, 10, "ProgressBar");
    SendMessageW(bar, PBM_SETPOS, 50, 0);
    RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    HtmlPicture const picture = SkinCaptureWindow(bar);
    ASSERT_EQ(picture.width, 100);
    EXPECT_EQ(picture.at(0, 5), 0xC80000u) << "the filled half: Color2";
    EXPECT_EQ(picture.at(49, 5), 0xC80000u);
    EXPECT_EQ(picture.at(50, 5), 0x0A141Eu) << "the rest: Color1";
    EXPECT_EQ(picture.at(99, 5), 0x0A141Eu);
}

// ---- all four: balanced over many lives

TEST_F(RangeControls, FiftyLivesLeaveNoGdiObject)
{
    struct Kind {
        wchar_t const* cls;
        DWORD style;
        char const* record;
    } const kinds[] = {{L"ScrollBar", SBS_VERT, "ScrollBar"}, {TRACKBAR_CLASSW, TBS_VERT, "Slider"}, {UPDOWN_CLASSW, UDS_HORZ, "Spin"},
                       {PROGRESS_CLASSW, PBS_VERTICAL, "ProgressBar"}};
    for (Kind const& kind : kinds) {
        long const before = SkinGdiLiveObjects();
        for (int life = 0; life < 50; ++life) {
            HWND const control = Make(kind.cls, kind.style, 10, 10, 40, 90, kind.record);
            UpdateWindow(control);
            LoadDefaultSkin();  // a skin change
            RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            DestroyWindow(control);
            Pump();
        }
        EXPECT_EQ(SkinGdiLiveObjects(), before) << kind.record;
    }
}

TEST_F(RangeControls, AVetoKeepsTheControlNative)
{
    gSink.veto = true;
    HWND const bar = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 150, 18, mParent, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    EXPECT_FALSE(SkinRegistry().AttachControl(bar, "ProgressBar", nullptr));
    EXPECT_EQ(SkinRegistry().FindObject(bar), nullptr);
}

}  // namespace
