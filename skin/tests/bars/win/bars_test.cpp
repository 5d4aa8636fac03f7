// The skinned toolbar and status bar: their pictures, the toolbar's arrow and tips, its own
// tooltip switched off, ends while a tip waits, hostile texts and GDI balance.
#include "barsfixture.h"
#include "barsids.h"

#include "api/vellumkit.h"
#include "controls/skincontrolbar.h"
#include "controls/skinrebar.h"
#include "controls/skinstatusbar.h"
#include "controls/skintoolbar.h"
#include "core/skinslots.h"
#include "htmlgdiobjects.h"
#include "registry/skinregistry.h"
#include "skinrecords.h"
#include "support/skincapture.h"
#include "tooltip/skintooltipwindow.h"
#include "win/skingdi.h"
#include "support/testpointer.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kChecked = 201, kDisabled = 203, kDropDown = 204, kPressed = 205;

// An image list of 16 x 16 solid squares in the given colours.
HIMAGELIST Squares(std::vector<COLORREF> const& colours)
{
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24, static_cast<int>(colours.size()), 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    for (COLORREF colour : colours) {
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 16);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT r{0, 0, 16, 16};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        RECT inner{4, 4, 12, 12};
        FillRect(dc, &inner, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SelectObject(dc, old);
        ImageList_Add(list, bitmap, nullptr);
        DeleteObject(bitmap);
    }
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return list;
}

struct ToolbarSetup {
    DWORD style = 0;        // extra window style (TBSTYLE_LIST)
    bool texts = false;
    bool hotList = true;
    bool disabledList = true;
    std::wstring firstText = L"Back";
};

class ToolbarTest : public BarsTest {
protected:
    void TearDown() override
    {
        if (mToolbar && IsWindow(mToolbar)) DestroyWindow(mToolbar);
        BarsTest::TearDown();
        for (HIMAGELIST list : mLists) ImageList_Destroy(list);
    }

    HWND MakeToolbar(ToolbarSetup const& setup = {})
    {
        HWND parent = ParentWindow();
        mToolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                                   WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE | setup.style,
                                   0, 0, 400, setup.texts ? 44 : 28, parent, reinterpret_cast<HMENU>(1), GetModuleHandleW(nullptr),
                                   nullptr);
        SendMessageW(mToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        mLists.push_back(Squares({RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200), RGB(160, 120, 20)}));
        SendMessageW(mToolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(mLists.back()));
        if (setup.hotList) {
            mLists.push_back(Squares({RGB(250, 220, 0), RGB(250, 220, 0), RGB(250, 220, 0), RGB(250, 220, 0)}));
            SendMessageW(mToolbar, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(mLists.back()));
        }
        if (setup.disabledList) {
            mLists.push_back(Squares({RGB(150, 150, 150), RGB(150, 150, 150), RGB(150, 150, 150), RGB(150, 150, 150)}));
            SendMessageW(mToolbar, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(mLists.back()));
        }
        auto text = [&](wchar_t const* t) { return setup.texts ? reinterpret_cast<INT_PTR>(t) : INT_PTR{-1}; };
        TBBUTTON buttons[] = {
            {0, IDS_BACK, TBSTATE_ENABLED, BTNS_BUTTON, {}, 0, text(setup.firstText.c_str())},
            {1, kChecked, TBSTATE_ENABLED | TBSTATE_CHECKED, BTNS_CHECK, {}, 0, text(L"Checked")},
            {0, 0, 0, BTNS_SEP, {}, 0, -1},
            {2, kDisabled, 0, BTNS_BUTTON, {}, 0, text(L"Off")},
            {3, kDropDown, TBSTATE_ENABLED, BTNS_DROPDOWN, {}, 0, text(L"Menu")},
            {0, kPressed, TBSTATE_ENABLED | TBSTATE_PRESSED, BTNS_BUTTON, {}, 0, text(L"Down")},
        };
        SendMessageW(mToolbar, TB_ADDBUTTONSW, 6, reinterpret_cast<LPARAM>(buttons));
        SendMessageW(mToolbar, TB_AUTOSIZE, 0, 0);
        return mToolbar;
    }

    SkinToolbar* Attach(HWND toolbar)
    {
        EXPECT_EQ(SkinAttachControl(toolbar, L"ToolBar", nullptr), 1);
        Pump();
        return dynamic_cast<SkinToolbar*>(SkinRegistry().FindObject(toolbar));
    }

    POINT ButtonCentre(int index)
    {
        RECT r{};
        SendMessageW(mToolbar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }

    // The pointer really over the button (so the hover tracking does not end at once), then the move.
    void MoveOver(int index)
    {
        POINT pt = ButtonCentre(index);
        POINT screen = pt;
        ClientToScreen(mToolbar, &screen);
        MovePointerTo(screen);
        PostMessageW(mToolbar, WM_MOUSEMOVE, 0, MAKELPARAM(pt.x, pt.y));
        Pump();
    }

    HWND mToolbar = nullptr;
    std::vector<HIMAGELIST> mLists;
};

struct ToolbarPicture {
    char const* name;
    ToolbarSetup setup;
    int hot;  // button made hot by a move, or -1
};

TEST_F(ToolbarTest, Pictures)
{
    ToolbarSetup noDisabled;
    noDisabled.disabledList = false;
    ToolbarSetup beside;
    beside.texts = true;
    beside.style = TBSTYLE_LIST;
    ToolbarSetup below;
    below.texts = true;
    ToolbarPicture const cases[] = {
        {"toolbar-plain", {}, -1},
        {"toolbar-hot", {}, 0},
        {"toolbar-no-disabled-list", noDisabled, -1},
        {"toolbar-texts-beside", beside, -1},
        {"toolbar-texts-below", below, 4},
    };
    for (auto const& c : cases) {
        HWND toolbar = MakeToolbar(c.setup);
        ASSERT_NE(Attach(toolbar), nullptr) << c.name;
        if (c.hot >= 0) {
            MoveOver(c.hot);
        } else {
            // A move the previous case's pointer left queued must not make a button hot here.
            SendMessageW(toolbar, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
        }
        RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(toolbar), SKIN_GOLDEN_DIR, c.name)) << c.name;
        DestroyWindow(toolbar);
        mToolbar = nullptr;
        MovePointerTo(POINT{1270, 1010});
        Pump();
    }
}

TEST_F(ToolbarTest, TheDropDownArrowIsThreeRowsNearTheRightEdge)
{
    HWND toolbar = MakeToolbar();
    ASSERT_NE(Attach(toolbar), nullptr);
    UpdateWindow(toolbar);
    HtmlPicture const picture = SkinCaptureWindow(toolbar);
    RECT r{};
    SendMessageW(toolbar, TB_GETRECT, kDropDown, reinterpret_cast<LPARAM>(&r));
    int const mid = (r.top + r.bottom) / 2;
    struct Row {
        int y, from, to;  // black from right - from to right - to (exclusive)
    } const rows[] = {{mid - 2, 9, 3}, {mid - 1, 8, 4}, {mid, 7, 5}};
    for (auto const& row : rows) {
        for (int x = r.right - 11; x < r.right; ++x) {
            bool const black = picture.at(x, row.y) == 0;
            bool const inside = x >= r.right - row.from && x < r.right - row.to;
            EXPECT_EQ(black, inside) << "x " << x - r.right << " row " << row.y - mid;
        }
    }
    // A separator draws nothing over the background: no arrow and no image in its place.
    RECT sep{};
    SendMessageW(toolbar, TB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&sep));
    for (int x = sep.left; x < sep.right; ++x) EXPECT_NE(picture.at(x, mid - 2), 0u) << x;
}

TEST_F(ToolbarTest, ButtonTipsComeFromTheParentElseTheString)
{
    HWND toolbar = MakeToolbar();
    SkinToolbar* object = Attach(toolbar);
    ASSERT_NE(object, nullptr);
    SkinTooltipWindow& tip = SkinSharedTooltip();

    Parent().tipAnswer = L"Zurück";
    MoveOver(0);
    EXPECT_EQ(tip.TipOwner(), object);
    EXPECT_EQ(tip.Text(), L"TB");
    SendMessageW(Tip(), WM_TIMER, kTipShowTimer, 0);
    EXPECT_TRUE(IsWindowVisible(Tip()));
    EXPECT_EQ(tip.Text(), L"Zurück");
    ASSERT_EQ(Parent().tipRequests.size(), 1u);
    EXPECT_EQ(Parent().tipRequests[0], static_cast<UINT_PTR>(IDS_BACK));
    EXPECT_EQ(Parent().tipRequestFrom[0], Tip());

    // Over the separator: hidden, and coming back shows the tip again, now from the string.
    MoveOver(2);
    EXPECT_FALSE(IsWindowVisible(Tip()));
    EXPECT_EQ(object->HotIndex(), -1);
    Parent().tipAnswer.clear();
    MoveOver(0);
    EXPECT_EQ(tip.TipOwner(), object);
    SendMessageW(Tip(), WM_TIMER, kTipShowTimer, 0);
    EXPECT_TRUE(IsWindowVisible(Tip()));
    EXPECT_EQ(tip.Text(), L"Previous search");

    // A prompt without a tip part, or no string at all: no tip.
    MoveOver(1);
    SendMessageW(Tip(), WM_TIMER, kTipShowTimer, 0);
    EXPECT_FALSE(IsWindowVisible(Tip()));
    tip.Hide();
}

TEST_F(ToolbarTest, AToolbarDestroyedWhileItsTipWaitsIsNeverAsked)
{
    HWND toolbar = MakeToolbar();
    ASSERT_NE(Attach(toolbar), nullptr);
    MoveOver(0);
    SkinTooltipWindow& tip = SkinSharedTooltip();
    ASSERT_NE(tip.TipSource(), nullptr);
    DestroyWindow(toolbar);
    mToolbar = nullptr;
    EXPECT_EQ(tip.TipSource(), nullptr);
    EXPECT_EQ(tip.TipOwner(), nullptr);
    SendMessageW(Tip(), WM_TIMER, kTipShowTimer, 0);
    EXPECT_FALSE(IsWindowVisible(Tip()));
    EXPECT_TRUE(Parent().tipRequests.empty());
}

std::vector<WPARAM> gActivations;
WNDPROC gTipsProc = nullptr;

LRESULT CALLBACK RecordActivate(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == TTM_ACTIVATE) gActivations.push_back(wParam);
    return CallWindowProcW(gTipsProc, window, message, wParam, lParam);
}

TEST_F(ToolbarTest, TheToolbarsOwnTooltipIsOffWhileSkinned)
{
    HWND toolbar = MakeToolbar();
    auto tips = reinterpret_cast<HWND>(SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    gActivations.clear();
    gTipsProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(tips, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordActivate)));
    ASSERT_NE(Attach(toolbar), nullptr);
    ASSERT_EQ(gActivations.size(), 1u);
    EXPECT_EQ(gActivations[0], static_cast<WPARAM>(FALSE));
    SkinRegistry().Detach(toolbar, false);
    ASSERT_EQ(gActivations.size(), 2u);
    EXPECT_EQ(gActivations[1], static_cast<WPARAM>(TRUE));
    SetWindowLongPtrW(tips, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gTipsProc));
}

TEST_F(ToolbarTest, ATipTextOfItsOwnKeepsTheOwnTooltipOffAndLeavesTheStyle)
{
    HWND toolbar = MakeToolbar();
    auto tips = reinterpret_cast<HWND>(SendMessageW(toolbar, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tips, nullptr);
    SkinToolbar* object = Attach(toolbar);
    ASSERT_NE(object, nullptr);
    gActivations.clear();
    gTipsProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(tips, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordActivate)));
    LONG_PTR const style = GetWindowLongPtrW(toolbar, GWL_STYLE);

    object->SetTipText(L"");
    EXPECT_TRUE(gActivations.empty()) << "no text: nothing to keep off";
    object->SetTipText(L"Search tools");
    EXPECT_EQ(object->GetTipText(), L"Search tools");
    ASSERT_EQ(gActivations.size(), 1u);
    EXPECT_EQ(gActivations[0], static_cast<WPARAM>(FALSE));
    EXPECT_EQ(GetWindowLongPtrW(toolbar, GWL_STYLE), style);
    object->SetTipText(L"");
    EXPECT_EQ(object->GetTipText(), L"");
    SetWindowLongPtrW(tips, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gTipsProc));
}

TEST_F(ToolbarTest, LeavingForTheTipKeepsItLeavingElsewhereOrPressingHidesIt)
{
    HWND toolbar = MakeToolbar();
    SkinToolbar* object = Attach(toolbar);
    ASSERT_NE(object, nullptr);
    SetForegroundWindow(ParentWindow());
    Pump();
    Parent().tipAnswer = L"Zurück";
    enum class Then { LeaveOntoTheTip, LeaveElsewhere, Press };
    struct Case {
        char const* what;
        Then then;
        bool kept;
    } const cases[] = {
        {"leave onto the tip", Then::LeaveOntoTheTip, true},
        {"leave elsewhere", Then::LeaveElsewhere, false},
        {"press in the toolbar", Then::Press, false},
    };
    // The moves of the real pointer reach the toolbar a little after they are made;
    // each step lets them arrive before it looks. The desktop's stale move back can come later
    // than the move's own wait on a loaded machine and put the pointer back on the button: the
    // filter drops it for the whole test.
    StaleMoveFilter const pointer;
    auto settle = [] {
        Sleep(100);
        Pump();
    };
    int constexpr kAttempts = 5;
    for (auto const& c : cases) {
        for (int attempt = 1;; ++attempt) {
            MoveOver(0);
            settle();
            ASSERT_EQ(SkinSharedTooltip().TipOwner(), object) << c.what;
            SendMessageW(Tip(), WM_TIMER, kTipShowTimer, 0);
            ASSERT_TRUE(IsWindowVisible(Tip())) << c.what;
            EXPECT_EQ(GetActiveWindow(), ParentWindow()) << "the tip took activation";
            RECT r{};
            GetWindowRect(Tip(), &r);
            int const strays = PointerStrays();
            if (c.then == Then::Press) {
                POINT const pt = ButtonCentre(0);
                SendMessageW(toolbar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
                SendMessageW(toolbar, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
            } else {
                if (c.then == Then::LeaveOntoTheTip) {
                    MovePointerTo(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
                } else {
                    MovePointerTo(POINT{1270, 1010});
                }
                settle();
                PostMessageW(toolbar, WM_MOUSELEAVE, 0, 0);
                settle();
                EXPECT_EQ(object->HotIndex(), -1) << c.what;
            }
            bool const visible = IsWindowVisible(Tip()) != FALSE;
            // On a loaded machine the desktop can hold the pointer off the tip for a moment (its
            // stale move back, or a move the display had not made yet), and the tip then rightly
            // goes. Such an attempt says nothing of a leave onto the tip and is made again; a
            // toolbar that hides its tip on that leave fails every attempt.
            bool const strayed = c.kept && !visible && PointerStrays() != strays;
            SkinSharedTooltip().Hide();
            SendMessageW(toolbar, WM_MOUSELEAVE, 0, 0);
            MovePointerTo(POINT{1270, 1010});
            settle();
            if (strayed && attempt < kAttempts) continue;
            EXPECT_EQ(visible, c.kept) << c.what << " (attempt " << attempt << ")";
            break;
        }
    }
}

TEST_F(ToolbarTest, TheCreationHooksToolbarTakesTheToolBarRecord)
{
    HWND toolbar = MakeToolbar();
    ASSERT_TRUE(SkinRegistry().AttachToolbar(toolbar));
    SkinLiveWindow* object = SkinRegistry().FindObject(toolbar);
    ASSERT_NE(dynamic_cast<SkinToolbar*>(object), nullptr);
    EXPECT_STREQ(object->RecordName(), "ToolBar");
    EXPECT_EQ(dynamic_cast<SkinToolbar*>(object)->DockSide(), 1u);
}

TEST_F(ToolbarTest, ALongButtonTextPaints)
{
    ToolbarSetup setup;
    setup.texts = true;
    setup.firstText = std::wstring(1000, L'W');
    HWND toolbar = MakeToolbar(setup);
    ASSERT_NE(Attach(toolbar), nullptr);
    RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(SkinCaptureWindow(toolbar).width, 400);
}

TEST_F(ToolbarTest, CreatePaintSkinChangeAndDestroyLeaveNoGdiObject)
{
    // A first round fills what is made once.
    for (int round = 0; round < 2; ++round) {
        long const gdi = SkinGdiLiveObjects();
        long const html = htmlGdiLiveObjects();
        for (int i = 0; i < (round ? 50 : 1); ++i) {
            HWND toolbar = MakeToolbar();
            Attach(toolbar);
            UpdateWindow(toolbar);
            ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
            RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
            DestroyWindow(toolbar);
            mToolbar = nullptr;
        }
        Pump();
        if (round) {
            EXPECT_EQ(SkinGdiLiveObjects(), gdi);
            EXPECT_EQ(htmlGdiLiveObjects(), html);
        }
    }
}

// ---- status bar

class StatusBarTest : public BarsTest {
protected:
    HWND MakeStatusBar(std::vector<int> const& rights)
    {
        HWND bar = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, ParentWindow(),
                                   reinterpret_cast<HMENU>(2), GetModuleHandleW(nullptr), nullptr);
        SendMessageW(bar, SB_SETPARTS, rights.size(), reinterpret_cast<LPARAM>(rights.data()));
        return bar;
    }
};

TEST_F(StatusBarTest, Pictures)
{
    HWND bar = MakeStatusBar({150, 300, -1});
    SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"Ready"));
    SendMessageW(bar, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(L"A part text far longer than its part can hold"));
    SendMessageW(bar, SB_SETTEXTW, 2 | SBT_OWNERDRAW, 0x1234);
    ASSERT_EQ(SkinAttachControl(bar, L"StatusBar", nullptr), 1);
    auto* object = dynamic_cast<SkinStatusBar*>(SkinRegistry().FindObject(bar));
    ASSERT_NE(object, nullptr);
    RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(bar), SKIN_GOLDEN_DIR, "statusbar"));

    // No StatusBar record: its own default one.
    object->SetSkinObject(nullptr);
    EXPECT_NE(object->GetSkinObject(), nullptr);
    RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(bar), SKIN_GOLDEN_DIR, "statusbar-own-record"));
    DestroyWindow(bar);
}

TEST_F(StatusBarTest, HostileTextsAndManyParts)
{
    std::vector<int> rights;
    for (int i = 1; i <= 255; ++i) rights.push_back(i * 4);
    HWND bar = MakeStatusBar(rights);
    std::wstring const huge(10000, L'x');
    SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(huge.c_str()));
    SendMessageW(bar, SB_SETTEXTW, 254, reinterpret_cast<LPARAM>(huge.c_str()));
    for (int i = 1; i < 254; i += 2) SendMessageW(bar, SB_SETTEXTW, static_cast<WPARAM>(i) | SBT_OWNERDRAW, 0x10000000);
    ASSERT_EQ(SkinAttachControl(bar, L"StatusBar", nullptr), 1);
    long const gdi = SkinGdiLiveObjects();
    RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(SkinGdiLiveObjects(), gdi);
    EXPECT_TRUE(GetWindowLongPtrW(bar, GWL_STYLE) & WS_CLIPCHILDREN);
    DestroyWindow(bar);
}

TEST_F(StatusBarTest, CreatePaintSkinChangeAndDestroyLeaveNoGdiObject)
{
    long gdi = 0;
    for (int i = 0; i < 51; ++i) {
        if (i == 1) gdi = SkinGdiLiveObjects();
        HWND bar = MakeStatusBar({100, -1});
        SendMessageW(bar, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"Ready"));
        SkinAttachControl(bar, L"StatusBar", nullptr);
        UpdateWindow(bar);
        ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
        RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        DestroyWindow(bar);
    }
    Pump();
    EXPECT_EQ(SkinGdiLiveObjects(), gdi);
}

// ---- rebar and control bar

HWND MakeRebar(HWND parent, std::vector<std::wstring> const& texts)
{
    HWND rebar = CreateWindowExW(0, REBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | RBS_VARHEIGHT, 0, 0, 400, 60,
                                 parent, reinterpret_cast<HMENU>(3), GetModuleHandleW(nullptr), nullptr);
    for (auto const& text : texts) {
        REBARBANDINFOW band{};
        band.cbSize = kSkinRebarBandInfoSize;
        band.fMask = RBBIM_TEXT | RBBIM_STYLE | RBBIM_SIZE | RBBIM_CHILDSIZE;
        band.fStyle = RBBS_BREAK | RBBS_NOGRIPPER;
        band.lpText = const_cast<wchar_t*>(text.c_str());
        band.cx = 380;
        band.cyMinChild = 22;
        SendMessageW(rebar, RB_INSERTBANDW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&band));
    }
    return rebar;
}

TEST(RebarBandInfo, TheSizeAskedForIsTheLayoutThroughTheHeaderAtThisPointerSize)
{
    // 80 bytes at 32 bits, 108 at 64: never the 32-bit literal on a 64-bit build.
    EXPECT_EQ(kSkinRebarBandInfoSize, sizeof(void*) == 8 ? 108u : 80u);
}

class OtherBarsTest : public BarsTest {};

TEST_F(OtherBarsTest, RebarPicturesAndLongTexts)
{
    HWND rebar = MakeRebar(ParentWindow(), {L"Search", L"Dictionary"});
    ASSERT_EQ(SkinAttachControl(rebar, L"Rebar", nullptr), 1);
    ASSERT_NE(dynamic_cast<SkinRebar*>(SkinRegistry().FindObject(rebar)), nullptr);
    RedrawWindow(rebar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(rebar), SKIN_GOLDEN_DIR, "rebar"));
    DestroyWindow(rebar);

    HWND longer = MakeRebar(ParentWindow(), {std::wstring(10000, L'y'), L"short"});
    ASSERT_EQ(SkinAttachControl(longer, L"Rebar", nullptr), 1);
    long const gdi = SkinGdiLiveObjects();
    RedrawWindow(longer, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(SkinGdiLiveObjects(), gdi);
    DestroyWindow(longer);
}

wchar_t const kControlBarClass[] = L"AfxControlBar42s";

HWND MakeControlBar(HWND parent, DWORD align)
{
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kControlBarClass;
    RegisterClassExW(&wc);
    return CreateWindowExW(0, kControlBarClass, nullptr, WS_CHILD | WS_VISIBLE | align, 0, 0, 300, 40, parent, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

TEST_F(OtherBarsTest, ControlBarPictureAndTheDockSideOfItsToolbar)
{
    HWND bar = MakeControlBar(ParentWindow(), 0x1000);
    ASSERT_EQ(SkinAttachControl(bar, L"ControlBar", nullptr), 1);
    ASSERT_NE(dynamic_cast<SkinControlBar*>(SkinRegistry().FindObject(bar)), nullptr);
    RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(bar), SKIN_GOLDEN_DIR, "controlbar"));

    struct Side {
        DWORD style;
        std::uint32_t side;
    } const sides[] = {{0x1000, 0x1000}, {0x4000, 0x4000}, {0x2000, 0x2000}, {0x8000, 0x8000}, {0x3000, 0x1000}, {0, 1}};
    HWND toolbar = CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE | CCS_NODIVIDER, 0, 0, 100, 24, bar, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    ASSERT_EQ(SkinAttachControl(toolbar, L"ToolBar", nullptr), 1);
    auto* object = dynamic_cast<SkinToolbar*>(SkinRegistry().FindObject(toolbar));
    ASSERT_NE(object, nullptr);
    LONG_PTR const base = GetWindowLongPtrW(bar, GWL_STYLE) & ~static_cast<LONG_PTR>(0xF000);
    for (auto const& s : sides) {
        SetWindowLongPtrW(bar, GWL_STYLE, base | static_cast<LONG_PTR>(s.style));
        EXPECT_EQ(object->DockSide(), s.side) << std::hex << s.style;
    }
    DestroyWindow(bar);
    UnregisterClassW(kControlBarClass, GetModuleHandleW(nullptr));
}

// The default skin's ToolBar background is one plain colour, the same turned or not: these cases
// give the toolbar's record the caption's top-to-bottom gradient, so that the turn shows.
void GiveGradientBackground(SkinToolbar* object)
{
    auto* record = static_cast<SkinToolBarObject*>(object->GetSkinObject());
    ASSERT_NE(record, nullptr);
    std::snprintf(record->mBackground.image.name, sizeof record->mBackground.image.name, "%s", "frame");
    record->mBackground.image.source = SkinRect{4, 0, 92, 26};
    record->mBackground.margins = SkinRect{};
}

HWND MakeBarToolbar(HWND bar, int width, int height, DWORD style)
{
    return CreateWindowExW(0, TOOLBARCLASSNAMEW, nullptr,
                           WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN | style, 0, 0,
                           width, height, bar, nullptr, GetModuleHandleW(nullptr), nullptr);
}

TEST_F(OtherBarsTest, AToolbarDockedLeftOrRightTurnsItsBackgroundUpright)
{
    constexpr int kLong = 120, kShort = 28;
    HWND bar = MakeControlBar(ParentWindow(), 0x2000);
    SetWindowPos(bar, nullptr, 0, 0, kLong, kLong, SWP_NOZORDER);
    HWND toolbar = MakeBarToolbar(bar, kLong, kShort, 0);
    ASSERT_EQ(SkinAttachControl(toolbar, L"ToolBar", nullptr), 1);
    auto* object = dynamic_cast<SkinToolbar*>(SkinRegistry().FindObject(toolbar));
    ASSERT_NE(object, nullptr);
    GiveGradientBackground(object);
    RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    HtmlPicture const lying = SkinCaptureWindow(toolbar);
    ASSERT_EQ(lying.width, kLong);
    ASSERT_EQ(lying.height, kShort);
    ASSERT_NE(lying.at(kLong / 2, 0), lying.at(kLong / 2, kShort - 1)) << "the gradient must show";

    LONG_PTR const base = GetWindowLongPtrW(bar, GWL_STYLE) & ~static_cast<LONG_PTR>(0xF000);
    SetWindowPos(toolbar, nullptr, 0, 0, kShort, kLong, SWP_NOZORDER | SWP_NOMOVE);
    for (LONG_PTR const side : {0x1000, 0x4000}) {
        SetWindowLongPtrW(bar, GWL_STYLE, base | side);
        ASSERT_EQ(object->DockSide(), static_cast<std::uint32_t>(side));
        RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        HtmlPicture const upright = SkinCaptureWindow(toolbar);
        ASSERT_EQ(upright.width, kShort);
        ASSERT_EQ(upright.height, kLong);
        // Turned clockwise by 270 degrees: the lying picture's top row is the upright one's left
        // column, read from the bottom.
        int wrong = 0;
        for (int y = 0; y < kLong; ++y)
            for (int x = 0; x < kShort; ++x) wrong += upright.at(x, y) != lying.at(kLong - 1 - y, x);
        EXPECT_EQ(wrong, 0) << std::hex << side;
    }
    DestroyWindow(bar);
    UnregisterClassW(kControlBarClass, GetModuleHandleW(nullptr));
}

TEST_F(OtherBarsTest, ToolbarDockedLeftPicture)
{
    HWND bar = MakeControlBar(ParentWindow(), 0x1000);
    SetWindowPos(bar, nullptr, 0, 0, 40, 200, SWP_NOZORDER);
    HWND toolbar = MakeBarToolbar(bar, 28, 150, CCS_VERT | TBSTYLE_WRAPABLE);
    SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    HIMAGELIST list = Squares({RGB(200, 40, 40), RGB(40, 160, 40), RGB(40, 40, 200)});
    SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(list));
    TBBUTTON buttons[] = {
        {0, IDS_BACK, TBSTATE_ENABLED | TBSTATE_WRAP, BTNS_BUTTON, {}, 0, -1},
        {1, kChecked, TBSTATE_ENABLED | TBSTATE_CHECKED | TBSTATE_WRAP, BTNS_CHECK, {}, 0, -1},
        {2, kDisabled, TBSTATE_WRAP, BTNS_BUTTON, {}, 0, -1},
    };
    SendMessageW(toolbar, TB_ADDBUTTONSW, 3, reinterpret_cast<LPARAM>(buttons));
    SendMessageW(toolbar, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
    ASSERT_EQ(SkinAttachControl(toolbar, L"ToolBar", nullptr), 1);
    auto* object = dynamic_cast<SkinToolbar*>(SkinRegistry().FindObject(toolbar));
    ASSERT_NE(object, nullptr);
    ASSERT_EQ(object->DockSide(), 0x1000u);
    GiveGradientBackground(object);
    RedrawWindow(toolbar, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(toolbar), SKIN_GOLDEN_DIR, "toolbar-docked-left"));
    DestroyWindow(bar);
    ImageList_Destroy(list);
    UnregisterClassW(kControlBarClass, GetModuleHandleW(nullptr));
}

TEST_F(OtherBarsTest, CreatePaintSkinChangeAndDestroyLeaveNoGdiObject)
{
    long gdi = 0;
    for (int i = 0; i < 51; ++i) {
        if (i == 1) gdi = SkinGdiLiveObjects();
        HWND rebar = MakeRebar(ParentWindow(), {L"One", L"Two"});
        HWND bar = MakeControlBar(ParentWindow(), 0x2000);
        SkinAttachControl(rebar, L"Rebar", nullptr);
        SkinAttachControl(bar, L"ControlBar", nullptr);
        UpdateWindow(rebar);
        UpdateWindow(bar);
        ASSERT_EQ(SkinLoadFromResource(GetModuleHandleW(nullptr), L"SKIN", L"VELLUMKIT"), 1);
        RedrawWindow(rebar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        DestroyWindow(rebar);
        DestroyWindow(bar);
    }
    Pump();
    EXPECT_EQ(SkinGdiLiveObjects(), gdi);
    UnregisterClassW(kControlBarClass, GetModuleHandleW(nullptr));
}

}  // namespace

// ---- colours and margins from the records

namespace {

// Pictures one under the other, narrower ones filled out with outside pixels on the right.
HtmlPicture Stacked(std::vector<HtmlPicture> const& pictures)
{
    HtmlPicture out;
    for (auto const& p : pictures) {
        out.width = std::max(out.width, p.width);
        out.height += p.height;
    }
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), kSkinOutside);
    int top = 0;
    for (auto const& p : pictures) {
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) out.pixels[static_cast<std::size_t>((top + y) * out.width + x)] = p.at(x, y);
        top += p.height;
    }
    return out;
}

// How many pixels of a picture have exactly that colour.
int CountOf(HtmlPicture const& picture, COLORREF colour)
{
    std::uint32_t const rgb = (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
                              (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
    return static_cast<int>(std::count(picture.pixels.begin(), picture.pixels.end(), rgb));
}

// The left edge of the first column at or after `from` holding a pixel of that colour, or -1.
int FirstColumnOf(HtmlPicture const& picture, COLORREF colour, int from)
{
    std::uint32_t const rgb = (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
                              (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | GetBValue(colour);
    for (int x = from; x < picture.width; ++x)
        for (int y = 0; y < picture.height; ++y)
            if (picture.at(x, y) == rgb) return x;
    return -1;
}

// The part of a picture inside a rectangle.
HtmlPicture Cut(HtmlPicture const& picture, RECT const& r)
{
    HtmlPicture out;
    out.width = std::max(0, std::min<int>(r.right, picture.width) - std::max<int>(r.left, 0));
    out.height = std::max(0, std::min<int>(r.bottom, picture.height) - std::max<int>(r.top, 0));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.pixels.push_back(picture.at(std::max<int>(r.left, 0) + x, std::max<int>(r.top, 0) + y));
    return out;
}

template <typename Record>
Record* CurrentRecord(wchar_t const* name)
{
    auto* const record = dynamic_cast<Record*>(SkinFindObject(name));
    EXPECT_NE(record, nullptr);
    return record;
}

}  // namespace

// Colours far from the system's, and margins, in the bar records of the current skin: the
// toolbar's text (every state) and background, the status bar's text and its pane margins, the
// rebar's band text and margins, the control bar's background.
TEST_F(ToolbarTest, BarsTakeColoursAndMarginsFromTheirRecords)
{
    COLORREF const toolbarText = RGB(255, 220, 0), toolbarBack = RGB(20, 40, 120);
    COLORREF const statusText = RGB(200, 0, 0), rebarText = RGB(0, 150, 0), controlBarBack = RGB(150, 30, 150);

    auto* const toolbarRecord = CurrentRecord<SkinToolBarObject>(L"ToolBar");
    auto* const statusRecord = CurrentRecord<SkinStatusBarObject>(L"StatusBar");
    auto* const rebarRecord = CurrentRecord<SkinRebarObject>(L"Rebar");
    auto* const controlBarRecord = CurrentRecord<SkinToolBarObject>(L"ControlBar");
    ASSERT_TRUE(toolbarRecord && statusRecord && rebarRecord && controlBarRecord);
    toolbarRecord->mColor2 = toolbarText;
    toolbarRecord->mColor1 = toolbarBack;
    toolbarRecord->mBackground = SkinFramedImageRef{};  // the background colour shows
    statusRecord->mColor2 = statusText;
    statusRecord->mBar.margins = SkinRect{24, 0, 24, 0};
    rebarRecord->mColor2 = rebarText;
    rebarRecord->mRect1 = SkinRect{30, 4, 0, 4};
    controlBarRecord->mColor1 = controlBarBack;
    controlBarRecord->mBackground = SkinFramedImageRef{};

    ToolbarSetup below;
    below.texts = true;
    HWND const toolbar = MakeToolbar(below);
    ASSERT_NE(Attach(toolbar), nullptr);
    SendMessageW(toolbar, TB_SETHOTITEM, static_cast<WPARAM>(-1), 0);
    HWND const status = CreateWindowExW(0, STATUSCLASSNAMEW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, ParentWindow(),
                                        reinterpret_cast<HMENU>(2), GetModuleHandleW(nullptr), nullptr);
    int const rights[] = {150, -1};
    SendMessageW(status, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(rights));
    SendMessageW(status, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(L"Ready"));
    SendMessageW(status, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(L"Second part"));
    ASSERT_EQ(SkinAttachControl(status, L"StatusBar", nullptr), 1);
    HWND const rebar = MakeRebar(ParentWindow(), {L"Search", L"Dictionary"});
    ASSERT_EQ(SkinAttachControl(rebar, L"Rebar", nullptr), 1);
    HWND const controlBar = MakeControlBar(ParentWindow(), 0x2000);
    ASSERT_EQ(SkinAttachControl(controlBar, L"ControlBar", nullptr), 1);
    Pump();

    std::vector<HtmlPicture> pictures;
    for (HWND bar : {toolbar, status, rebar, controlBar}) {
        RedrawWindow(bar, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        pictures.push_back(SkinCaptureWindow(bar));
    }
    EXPECT_GT(CountOf(pictures[0], toolbarText), 0) << "toolbar text";
    RECT disabled{};
    SendMessageW(toolbar, TB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&disabled));
    EXPECT_GT(CountOf(Cut(pictures[0], disabled), toolbarText), 0) << "a disabled button's text in the same colour";
    EXPECT_GT(CountOf(pictures[0], toolbarBack), 0) << "toolbar background";
    EXPECT_GT(CountOf(pictures[1], statusText), 0) << "status bar text";
    EXPECT_GE(FirstColumnOf(pictures[1], statusText, 0), 24) << "the first pane's left margin";
    EXPECT_GE(FirstColumnOf(pictures[1], statusText, 150), 150 + 24) << "the second pane's left margin";
    EXPECT_GT(CountOf(pictures[2], rebarText), 0) << "rebar text";
    EXPECT_GE(FirstColumnOf(pictures[2], rebarText, 0), 30) << "the band text's left margin";
    EXPECT_EQ(CountOf(pictures[3], controlBarBack), pictures[3].width * pictures[3].height) << "control bar background";
    EXPECT_TRUE(SkinMatchesGolden(Stacked(pictures), SKIN_GOLDEN_DIR, "bars-record-colours"));

    for (HWND bar : {status, rebar, controlBar}) DestroyWindow(bar);
    UnregisterClassW(kControlBarClass, GetModuleHandleW(nullptr));
}
