// The menu bar of a skinned frame under Wine: hot tracking and its hover timer, a press dropping a
// title's menu as a bar popup, sliding along the titles while a menu is open, keys and mnemonics
// (from the frame, from its popup and from a child window), the popup's private messages at the
// frame, the MDI buttons, and every end balanced.
//
// Bar popups run no modal loop: the tests post the frame's non-client mouse messages and the
// root popup's mouse and keys, and pump until the bar has done what they wait for.
#include "menus/menutesting.h"

#include "api/vellumkit.h"
#include "frames/skinframe.h"
#include "registry/skinregistry.h"
#include "support/skincapture.h"
#include "win/skingdi.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr UINT kOpen = 10, kSave = 11, kExit = 12, kCopy = 20, kPaste = 21, kZoom = 30, kHelp = 40, kTools = 50;
constexpr LPARAM kAlt = 1 << 29;

// Titles: 0 "&File" {Open, Save, Exit}, 1 "&Edit" {Copy, Paste}, 2 "&View" disabled {Zoom},
// 3 "&Help" (a command), 4 "&Tools" {Tools}.
struct BarMenu {
    HMENU file = BuildMenu({{L"&Open", kOpen, 0, nullptr}, {L"&Save\tCtrl+S", kSave, 0, nullptr}, {L"-", 0, 0, nullptr},
                            {L"E&xit", kExit, 0, nullptr}});
    HMENU edit = BuildMenu({{L"&Copy", kCopy, 0, nullptr}, {L"&Paste", kPaste, MF_GRAYED, nullptr}});
    HMENU view = BuildMenu({{L"&Zoom", kZoom, 0, nullptr}});
    HMENU tools = BuildMenu({{L"&Options", kTools, 0, nullptr}});
    HMENU bar = CreateMenu();
    BarMenu()
    {
        AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(file), L"&File");
        AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(edit), L"&Edit");
        AppendMenuW(bar, MF_POPUP | MF_STRING | MF_GRAYED, reinterpret_cast<UINT_PTR>(view), L"&View");
        AppendMenuW(bar, MF_STRING, kHelp, L"&Help");
        AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(tools), L"&Tools");
    }
};

SkinFrame* FrameOf(HWND window)
{
    return dynamic_cast<SkinFrame*>(SkinRegistry().FindObject(window));
}

// The frame's top strip down to the bar's bottom.
HtmlPicture TopStrip(HWND frame)
{
    HtmlPicture const whole = SkinCaptureWindow(frame);
    HtmlPicture out;
    out.width = whole.width;
    out.height = std::min<int>(whole.height, FrameOf(frame)->MenuBar().Rect().bottom);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.pixels.push_back(whole.at(x, y));
    return out;
}

// Pictures at their screen rectangles on a neutral canvas.
HtmlPicture Composite(std::vector<std::pair<RECT, HtmlPicture>> const& shots)
{
    RECT bounds{};
    for (auto const& [r, shot] : shots) {
        RECT const used{r.left, r.top, r.left + shot.width, r.top + shot.height};
        UnionRect(&bounds, &bounds, &used);
    }
    HtmlPicture canvas;
    canvas.width = bounds.right - bounds.left;
    canvas.height = bounds.bottom - bounds.top;
    canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * static_cast<std::size_t>(canvas.height), 0x808080);
    for (auto const& [r, shot] : shots)
        for (int y = 0; y < shot.height; ++y)
            for (int x = 0; x < shot.width; ++x)
                canvas.pixels[static_cast<std::size_t>(r.top - bounds.top + y) * static_cast<std::size_t>(canvas.width) +
                              static_cast<std::size_t>(r.left - bounds.left + x)] = shot.at(x, y);
    return canvas;
}

void CALLBACK EndSystemMenuLoop(HWND, UINT, UINT_PTR, DWORD)
{
    EndMenu();
}

LPARAM Pack(POINT p)
{
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

class MenuBarTest : public MenuTest {
protected:
    // A visible skinned frame with the test menu in its bar, active, its bar laid out. The menu dies
    // with the window (the fixture destroys its owners).
    HWND Frame()
    {
        mFrame = MenuOwner(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
        SetMenu(mFrame, mMenu.bar);
        EXPECT_EQ(SkinAttachFrame(mFrame, L"MainFrame"), 1);
        SetForegroundWindow(mFrame);
        SendMessageW(mFrame, WM_NCACTIVATE, TRUE, 0);
        RedrawWindow(mFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
        PumpFor(20);
        EXPECT_EQ(Bar().Items().size(), 5u);
        return mFrame;
    }
    SkinMenuBar& Bar() { return FrameOf(mFrame)->MenuBar(); }
    SkinMenuItemWindow& Title(int i) { return *Bar().Items()[static_cast<std::size_t>(i)]; }
    // The middle of a title on the screen.
    POINT TitlePoint(int i)
    {
        RECT wr;
        GetWindowRect(mFrame, &wr);
        RECT const& r = Title(i).Rect();
        return POINT{wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2};
    }
    // The middle of the frame's client area on the screen: off the bar, and no message the bar
    // hears when the pointer goes there.
    POINT ClientPoint()
    {
        RECT cr;
        GetClientRect(mFrame, &cr);
        POINT at{cr.right / 2, cr.bottom / 2};
        ClientToScreen(mFrame, &at);
        return at;
    }
    // The open title's popup window (null without one).
    HWND PopupWindow()
    {
        SkinMenuItemWindow* const open = Bar().OpenItem();
        return open && open->Popup() ? open->Popup()->Hwnd() : nullptr;
    }
    // Moving the real pointer makes Wine deliver mouse moves of its own, some of them late and from
    // where the pointer was before; a menu that opens or a move of ours posted meanwhile would be
    // undone by them. So the pointer is moved first, and the test's own message posted only once
    // every move Wine makes of it has been delivered.
    static void PointAt(POINT screen) { MovePointerTo(screen); }
    void NcMove(POINT screen)
    {
        PointAt(screen);
        PostMessageW(mFrame, WM_NCMOUSEMOVE, HTMENU, Pack(screen));
        PumpFor(mPump);
    }
    void NcPress(POINT screen)
    {
        PointAt(screen);
        PostMessageW(mFrame, WM_NCLBUTTONDOWN, HTMENU, Pack(screen));
        PumpFor(mPump);
    }
    // A mouse message to the open popup, which holds the capture, at a screen point.
    void ToPopup(UINT message, WPARAM wParam, POINT screen)
    {
        HWND const root = PopupWindow();
        ASSERT_NE(root, nullptr);
        PointAt(screen);
        POINT at = screen;
        ScreenToClient(root, &at);
        PostMessageW(root, message, wParam, Pack(at));
        PumpFor(mPump);
    }
    void KeyToPopup(UINT vk)
    {
        HWND const root = PopupWindow();
        ASSERT_NE(root, nullptr);
        PostMessageW(root, WM_KEYDOWN, vk, 0);
        PumpFor(mPump);
    }
    // Waits until no title is open and no popup window is left.
    void PumpUntilClosed()
    {
        PumpFor(2000, [this] { return !Bar().HasOpenPopup() && LivePopupWindows() == 0; });
    }
    int OpenIndex()
    {
        for (std::size_t i = 0; i < Bar().Items().size(); ++i)
            if (Bar().Items()[i].get() == Bar().OpenItem()) return static_cast<int>(i);
        return -1;
    }

    BarMenu mMenu;
    HWND mFrame = nullptr;
    int mPump = 25;  // milliseconds pumped after each input (0: until the queue is empty)
};

}  // namespace

TEST_F(MenuBarTest, TheMouseLightsTitlesUpAndTheHoverTimerPutsThemOut)
{
    Frame();
    NcMove(TitlePoint(1));
    EXPECT_EQ(Bar().HotItem(), &Title(1));
    EXPECT_EQ(Title(1).ItemState(), SkinMenuItemWindow::kHot);
    EXPECT_TRUE(Bar().HoverTimerRuns());
    NcMove(TitlePoint(0));
    EXPECT_EQ(Title(1).ItemState(), SkinMenuItemWindow::kNormal);
    EXPECT_EQ(Title(0).ItemState(), SkinMenuItemWindow::kHot);

    // A disabled title takes no light; the hot one keeps it while the pointer stays on the bar.
    NcMove(TitlePoint(2));
    EXPECT_EQ(Title(2).ItemState(), SkinMenuItemWindow::kNormal);
    PumpFor(250);
    EXPECT_EQ(Title(0).ItemState(), SkinMenuItemWindow::kNormal) << "off every enabled title, the light goes";
    EXPECT_EQ(Bar().HotItem(), nullptr);

    // The pointer leaves the bar with no message to the frame: the timer notices.
    NcMove(TitlePoint(3));
    ASSERT_EQ(Bar().HotItem(), &Title(3));
    MovePointerTo(ClientPoint());
    PumpFor(5000, [this] { return Bar().HotItem() == nullptr; });
    EXPECT_EQ(Bar().HotItem(), nullptr);
    EXPECT_EQ(Title(3).ItemState(), SkinMenuItemWindow::kNormal);
    EXPECT_FALSE(Bar().HoverTimerRuns());
    EXPECT_TRUE(OwnerEventsOf(WM_INITMENU).empty()) << "hovering opens nothing";
}

TEST_F(MenuBarTest, APressDropsTheMenuUnderItsTitleAndASecondPressClosesIt)
{
    HWND const frame = Frame();
    auto const proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(frame, GWLP_WNDPROC));
    NcPress(TitlePoint(0));
    ASSERT_TRUE(Bar().HasOpenPopup());
    EXPECT_EQ(Title(0).ItemState(), SkinMenuItemWindow::kOpen);
    HWND const popup = PopupWindow();
    ASSERT_TRUE(popup && IsWindowVisible(popup));
    EXPECT_EQ(GetCapture(), popup);
    ASSERT_EQ(OwnerEventsOf(WM_INITMENU).size(), 1u);
    EXPECT_EQ(OwnerEventsOf(WM_INITMENU)[0].wParam, reinterpret_cast<WPARAM>(mMenu.bar));
    auto const inits = OwnerEventsOf(WM_INITMENUPOPUP);
    ASSERT_EQ(inits.size(), 1u);
    EXPECT_EQ(inits[0].wParam, reinterpret_cast<WPARAM>(mMenu.file));
    EXPECT_EQ(inits[0].lParam, 0);
    RECT pr, wr;
    GetWindowRect(popup, &pr);
    GetWindowRect(mFrame, &wr);
    EXPECT_EQ(pr.left, wr.left + Title(0).Rect().left);
    EXPECT_EQ(pr.top, wr.top + Title(0).Rect().bottom);
    EXPECT_EQ(PopupOf(popup)->Count(), 4u);

    // The press on the open title reaches the popup (it holds the capture) and comes back to the
    // frame: the menu closes and the title stays lit.
    ToPopup(WM_LBUTTONDOWN, MK_LBUTTON, TitlePoint(0));
    PumpUntilClosed();
    EXPECT_FALSE(Bar().HasOpenPopup());
    EXPECT_EQ(Bar().HotItem(), &Title(0));
    EXPECT_EQ(Title(0).ItemState(), SkinMenuItemWindow::kHot);
    EXPECT_EQ(LivePopupWindows(), 0);
    EXPECT_EQ(CountEnds(), 1);
    EXPECT_EQ(GetCapture(), nullptr);
    ExpectOwnerRestored(frame, proc);
}

TEST_F(MenuBarTest, SlidingAlongTheTitlesSwitchesMenusAndACommandTitleClosesThem)
{
    Frame();
    NcPress(TitlePoint(0));
    ASSERT_EQ(OpenIndex(), 0);
    // The slide arrives at the popup, which reports it to the frame.
    ToPopup(WM_MOUSEMOVE, 0, TitlePoint(1));
    EXPECT_EQ(OpenIndex(), 1) << "the next title's menu opens at once";
    EXPECT_EQ(Title(0).ItemState(), SkinMenuItemWindow::kNormal);
    EXPECT_EQ(Title(1).ItemState(), SkinMenuItemWindow::kOpen);
    EXPECT_EQ(LivePopupWindows(), 1);
    EXPECT_EQ(OwnerEventsOf(WM_INITMENU).size(), 1u) << "one tracking, one WM_INITMENU";
    ASSERT_EQ(OwnerEventsOf(WM_INITMENUPOPUP).size(), 2u);
    EXPECT_EQ(OwnerEventsOf(WM_INITMENUPOPUP)[1].wParam, reinterpret_cast<WPARAM>(mMenu.edit));
    EXPECT_EQ(CountEnds(), 1) << "the first menu's end is told";

    ToPopup(WM_MOUSEMOVE, 0, TitlePoint(2));
    EXPECT_EQ(OpenIndex(), 1) << "a disabled title is passed over";

    ToPopup(WM_MOUSEMOVE, 0, TitlePoint(3));
    PumpUntilClosed();
    EXPECT_FALSE(Bar().HasOpenPopup());
    EXPECT_EQ(Bar().HotItem(), &Title(3));
    EXPECT_TRUE(Bar().HoverTimerRuns());
    EXPECT_EQ(LivePopupWindows(), 0);
    EXPECT_EQ(CountEnds(), 2);
    EXPECT_TRUE(OwnerEventsOf(WM_COMMAND).empty());
}

TEST_F(MenuBarTest, CommandsComeFromACommandTitleAndFromTheMenu)
{
    Frame();
    NcPress(TitlePoint(3));
    ASSERT_EQ(OwnerEventsOf(WM_COMMAND).size(), 1u);
    EXPECT_EQ(OwnerEventsOf(WM_COMMAND)[0].wParam, static_cast<WPARAM>(kHelp));
    EXPECT_EQ(OwnerEventsOf(WM_COMMAND)[0].lParam, 0);
    EXPECT_FALSE(Bar().HasOpenPopup());

    NcPress(TitlePoint(0));
    HWND const popup = PopupWindow();
    ASSERT_NE(popup, nullptr);
    RECT const item = PopupOf(popup)->ItemRect(1);
    POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(popup, &at);
    ToPopup(WM_MOUSEMOVE, 0, at);
    ASSERT_EQ(PopupOf(popup)->HotIndex(), 1);
    auto const selects = OwnerEventsOf(WM_MENUSELECT);
    ASSERT_FALSE(selects.empty());
    EXPECT_EQ(selects.back().wParam, static_cast<WPARAM>(kSave | 0x80800000u)) << "the status line hears the hot item";
    KeyToPopup(VK_RETURN);
    PumpUntilClosed();
    ASSERT_EQ(OwnerEventsOf(WM_COMMAND).size(), 2u);
    EXPECT_EQ(OwnerEventsOf(WM_COMMAND)[1].wParam, static_cast<WPARAM>(kSave));
    EXPECT_EQ(OwnerEventsOf(kSkinMenuClosed).size(), 1u);
    EXPECT_EQ(CountEnds(), 1);
    EXPECT_EQ(Title(0).ItemState(), SkinMenuItemWindow::kNormal);
}

TEST_F(MenuBarTest, KeysWalkTheTitlesFromTheOpenOne)
{
    Frame();
    struct Case {
        int start;
        UINT key;
        int open;
    } const cases[] = {
        {0, VK_RIGHT, 1},  // File -> Edit
        {1, VK_RIGHT, 4},  // Edit -> (View disabled, Help a command) -> Tools
        {4, VK_RIGHT, 0},  // wraps
        {0, VK_LEFT, 4},   // wraps backwards
        {4, VK_LEFT, 1},   // Help passed over
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.start * 100 + static_cast<int>(c.key));
        NcPress(TitlePoint(c.start));
        ASSERT_EQ(OpenIndex(), c.start);
        KeyToPopup(c.key);
        EXPECT_EQ(OpenIndex(), c.open);
        ASSERT_NE(PopupWindow(), nullptr);
        EXPECT_EQ(PopupOf(PopupWindow())->HotIndex(), 0) << "a menu opened by a key starts lit";
        KeyToPopup(VK_ESCAPE);
        PumpUntilClosed();
        EXPECT_FALSE(Bar().HasOpenPopup());
    }
    EXPECT_EQ(LivePopupWindows(), 0);
}

TEST_F(MenuBarTest, AltMnemonicsAltAloneAndF10OpenTheBar)
{
    HWND const frame = Frame();
    // Alt alone or F10 on the frame: the first title's menu.
    SendMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, 0);
    EXPECT_EQ(OpenIndex(), 0);
    KeyToPopup(VK_ESCAPE);
    PumpUntilClosed();
    // Alt+letter on the frame, either case.
    SendMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, 't');
    EXPECT_EQ(OpenIndex(), 4);
    // An Alt mnemonic the popup does not take comes to the frame and opens its title.
    PostMessageW(PopupWindow(), WM_SYSKEYDOWN, 'E', kAlt);
    PumpFor(30);
    EXPECT_EQ(OpenIndex(), 1);
    EXPECT_EQ(SendMessageW(frame, kSkinMenuKey, VK_F10, 0), 1) << "F10 is swallowed";
    EXPECT_EQ(SendMessageW(frame, kSkinMenuKey, 'Q', kAlt), 0) << "no title has Q";
    EXPECT_EQ(SendMessageW(frame, kSkinMenuKey, 'V', kAlt), 0) << "a disabled title takes no mnemonic";
    EXPECT_EQ(SendMessageW(frame, kSkinMenuKey, 'F', 0), 0) << "without Alt a letter is no mnemonic";
    EXPECT_EQ(OpenIndex(), 1);
    KeyToPopup(VK_ESCAPE);
    PumpUntilClosed();
    // Characters no title takes, and Alt+Space, go on to the system (here: the owner's procedure).
    std::size_t const before = OwnerEventsOf(WM_SYSCOMMAND).size();
    SendMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, 'q');
    SendMessageW(frame, WM_SYSCOMMAND, SC_KEYMENU, ' ');
    EXPECT_EQ(OwnerEventsOf(WM_SYSCOMMAND).size(), before + 2);
    EXPECT_FALSE(Bar().HasOpenPopup());
}

TEST_F(MenuBarTest, AltLetterInAChildWindowReachesTheBar)
{
    HWND const frame = Frame();
    HWND const child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, frame, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(child, nullptr);
    // Should the system start a menu loop of its own, a thread timer ends it.
    UINT_PTR const guard = SetTimer(nullptr, 0, 2000, &EndSystemMenuLoop);
    // The child's default processing of Alt+E: the system looks for a menu bar up to the frame,
    // finds none, tracks the frame's system menu and asks the frame about the character.
    PostMessageW(child, WM_SYSCHAR, 'e', kAlt);
    PumpFor(1000, [this] { return Bar().HasOpenPopup(); });
    KillTimer(nullptr, guard);
    EXPECT_EQ(OpenIndex(), 1);
    // What reached the frame: the system's own tracking of its system menu (WM_INITMENU, then its
    // end) and the character; never WM_SYSCOMMAND.
    EXPECT_TRUE(OwnerEventsOf(WM_SYSCOMMAND).empty());
    EXPECT_EQ(OwnerEventsOf(WM_INITMENU).size(), 2u);
    auto const chars = OwnerEventsOf(WM_MENUCHAR);
    EXPECT_TRUE(chars.empty()) << "the frame answers WM_MENUCHAR for its titles itself";
    if (PopupWindow()) KeyToPopup(VK_ESCAPE);
    PumpUntilClosed();
    DestroyWindow(child);
}

TEST_F(MenuBarTest, ThePopupsPrivateMessagesAtTheFrame)
{
    HWND const frame = Frame();
    RECT wr, cr;
    GetWindowRect(frame, &wr);
    GetClientRect(frame, &cr);
    POINT client{cr.right / 2, cr.bottom / 2};
    ClientToScreen(frame, &client);

    // A press outside the window does nothing at the frame.
    NcPress(TitlePoint(0));
    PostMessageW(frame, kSkinMenuRClickOutside, 0, Pack(POINT{wr.right + 40, wr.bottom + 40}));
    PumpFor(30);
    EXPECT_EQ(OpenIndex(), 0);
    // A press in the client area closes the menu and reaches the window as a client press.
    OwnerEvents().clear();
    PostMessageW(frame, kSkinMenuLClickOutside, 0, Pack(client));
    PumpUntilClosed();
    EXPECT_FALSE(Bar().HasOpenPopup());
    EXPECT_EQ(CountEnds(), 1);
    ASSERT_EQ(OwnerEventsOf(WM_LBUTTONDOWN).size(), 1u);
    POINT inside = client;
    ScreenToClient(frame, &inside);
    EXPECT_EQ(OwnerEventsOf(WM_LBUTTONDOWN)[0].lParam, Pack(inside));
    // A press on another title opens that one.
    NcPress(TitlePoint(0));
    PostMessageW(frame, kSkinMenuLClickOutside, 0, Pack(TitlePoint(1)));
    PumpFor(30);
    EXPECT_EQ(OpenIndex(), 1);
    // A move outside is the frame's own non-client move.
    PostMessageW(frame, kSkinMenuMouseOutside, 0, Pack(TitlePoint(4)));
    PumpFor(30);
    EXPECT_EQ(OpenIndex(), 4);
    // Keys: the neighbouring title.
    PostMessageW(frame, kSkinMenuKey, VK_LEFT, 0);
    PumpFor(30);
    EXPECT_EQ(OpenIndex(), 1);
    // A close notice while the popup still runs is a stale one.
    PostMessageW(frame, kSkinMenuClosed, 0, 0);
    PumpFor(30);
    EXPECT_EQ(OpenIndex(), 1);
    // Its real end: the popup is done, the notice closes it; more notices do nothing.
    KeyToPopup(VK_ESCAPE);
    PumpUntilClosed();
    EXPECT_FALSE(Bar().HasOpenPopup());
    PostMessageW(frame, kSkinMenuClosed, 0, 0);
    PostMessageW(frame, kSkinMenuClosed, 0, 0);
    PumpFor(30);
    EXPECT_FALSE(Bar().HasOpenPopup());
    EXPECT_EQ(Title(1).ItemState(), SkinMenuItemWindow::kNormal);
    EXPECT_EQ(LivePopupWindows(), 0);
}

TEST_F(MenuBarTest, ASkinLoadOrADetachClosesTheBarsPopup)
{
    HWND const frame = Frame();
    NcPress(TitlePoint(1));
    ASSERT_TRUE(Bar().HasOpenPopup());
    ASSERT_EQ(SkinLoadFromFile(SKIN_DEFAULT_SKIN_W), 1);
    EXPECT_FALSE(Bar().HasOpenPopup()) << "closed before the old skin went";
    PumpFor(30);
    EXPECT_EQ(LivePopupWindows(), 0);
    EXPECT_EQ(CountEnds(), 1);

    // A hot title's timer and an open menu do not outlive the bar.
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    NcMove(TitlePoint(0));
    ASSERT_TRUE(Bar().HoverTimerRuns());
    NcPress(TitlePoint(4));
    NcMove(TitlePoint(1));
    ASSERT_TRUE(Bar().HasOpenPopup());
    EXPECT_TRUE(SkinRegistry().Detach(frame, false));
    PumpFor(300);
    EXPECT_EQ(LivePopupWindows(), 0);
    EXPECT_EQ(GetMenu(frame), mMenu.bar) << "the window has its menu back";
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(frame, GWLP_WNDPROC)), MenuOwnerProc());
}

TEST_F(MenuBarTest, EveryEndIsBalancedOverManyCycles)
{
    HWND const frame = Frame();
    WNDPROC const proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(frame, GWLP_WNDPROC));
    RECT cr;
    GetClientRect(frame, &cr);
    POINT client{cr.right / 2, cr.bottom / 2};
    ClientToScreen(frame, &client);
    long const gdi = SkinGdiLiveObjects();
    mPump = 0;
    for (int end = 0; end < 4; ++end) {
        for (int i = 0; i < 50; ++i) {
            NcPress(TitlePoint(1));
            ASSERT_TRUE(Bar().HasOpenPopup()) << "end " << end << " cycle " << i;
            switch (end) {
            case 0:
                KeyToPopup(VK_DOWN);
                KeyToPopup(VK_RETURN);
                break;
            case 1:
                KeyToPopup(VK_ESCAPE);
                break;
            case 2:
                ToPopup(WM_LBUTTONDOWN, MK_LBUTTON, client);
                break;
            default:
                ASSERT_EQ(SkinLoadFromFile(SKIN_DEFAULT_SKIN_W), 1);
                RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
                break;
            }
            PumpUntilClosed();
            ASSERT_FALSE(Bar().HasOpenPopup()) << "end " << end << " cycle " << i;
        }
    }
    PumpFor(20);
    EXPECT_EQ(LivePopupWindows(), 0);
    EXPECT_EQ(SkinGdiLiveObjects(), gdi);
    EXPECT_EQ(OwnerEventsOf(WM_COMMAND).size(), 50u);
    EXPECT_EQ(CountEnds(), 200);
    ExpectOwnerRestored(frame, proc);
}

TEST_F(MenuBarTest, OnlyStringItemsBecomeTitles)
{
    // An MDI frame puts bitmap items into its menu; owner-drawn items carry data, not text.
    HBITMAP const bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    AppendMenuW(mMenu.bar, MF_BITMAP, 60, reinterpret_cast<LPCWSTR>(bitmap));
    AppendMenuW(mMenu.bar, MF_OWNERDRAW, 61, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(0x1234)));
    std::wstring const longText(5000, L'x');
    AppendMenuW(mMenu.bar, MF_STRING, 62, longText.c_str());
    mFrame = MenuOwner(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetMenu(mFrame, mMenu.bar);
    ASSERT_EQ(SkinAttachFrame(mFrame, L"MainFrame"), 1);
    ASSERT_EQ(Bar().Items().size(), 6u);
    EXPECT_EQ(Title(5).Position(), 7u);
    EXPECT_EQ(Title(5).Text().size(), 199u) << "a title's text is cut at 199 characters";
    DestroyWindow(mFrame);
    DeleteObject(bitmap);
}

namespace {

HWND gMdiClient = nullptr;
std::vector<UINT> gChildCommands;

LRESULT CALLBACK MdiFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        CLIENTCREATESTRUCT ccs{};
        ccs.idFirstChild = 1000;
        gMdiClient = CreateWindowExW(0, L"MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 0, 0, window,
                                     nullptr, GetModuleHandleW(nullptr), &ccs);
        return 0;
    }
    if (message == WM_NCLBUTTONDOWN) return 0;
    return DefFrameProcW(window, gMdiClient, message, wParam, lParam);
}

LRESULT CALLBACK MdiChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND) gChildCommands.push_back(static_cast<UINT>(wParam & 0xFFF0));
    if (message == WM_NCLBUTTONDOWN) return 0;
    return DefMDIChildProcW(window, message, wParam, lParam);
}

class MdiBarTest : public MenuBarTest {
protected:
    void SetUp() override
    {
        MenuBarTest::SetUp();
        static bool const registered = [] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = &MdiFrameProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
            wc.lpszClassName = L"SkinMenuMdiFrame";
            RegisterClassExW(&wc);
            wc.lpfnWndProc = &MdiChildProc;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
            wc.lpszClassName = L"SkinMenuMdiChild";
            RegisterClassExW(&wc);
            return true;
        }();
        (void)registered;
        gChildCommands.clear();
        mFrame = CreateWindowExW(0, L"SkinMenuMdiFrame", L"Sorvo", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 40, 40,
                                 480, 300, nullptr, mMenu.bar, GetModuleHandleW(nullptr), nullptr);
        ASSERT_EQ(SkinAttachFrame(mFrame, L"MainFrame"), 1);
        SetForegroundWindow(mFrame);
        SendMessageW(mFrame, WM_NCACTIVATE, TRUE, 0);
        mChild = NewChild();
    }
    void TearDown() override
    {
        if (IsWindow(mFrame)) DestroyWindow(mFrame);
        MenuBarTest::TearDown();
    }
    HWND NewChild()
    {
        MDICREATESTRUCTW mcs{};
        mcs.szClass = L"SkinMenuMdiChild";
        mcs.szTitle = L"Entry";
        mcs.hOwner = GetModuleHandleW(nullptr);
        mcs.x = mcs.y = 10;
        mcs.cx = 200;
        mcs.cy = 140;
        mcs.style = WS_OVERLAPPEDWINDOW;
        auto* const child = reinterpret_cast<HWND>(SendMessageW(gMdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
        EXPECT_NE(child, nullptr);
        EXPECT_EQ(SkinAttachFrame(child, L"MainFrame"), 1);
        SendMessageW(gMdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
        RedrawWindow(mFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpFor(20);
        EXPECT_TRUE(IsZoomed(child));
        EXPECT_TRUE(Bar().MdiButtonsShown());
        return child;
    }
    POINT ButtonPoint(int b)
    {
        FrameOf(mFrame)->GetExtraBandRect();
        RECT wr;
        GetWindowRect(mFrame, &wr);
        RECT const& r = Bar().MdiButtons()[static_cast<std::size_t>(b)].rect;
        return POINT{wr.left + (r.left + r.right) / 2, wr.top + (r.top + r.bottom) / 2};
    }
    void Click(int b)
    {
        POINT const at = ButtonPoint(b);
        NcPress(at);
        EXPECT_EQ(Bar().MdiButtons()[static_cast<std::size_t>(b)].state, SkinMdiButton::kPressed);
        PostMessageW(mFrame, WM_NCLBUTTONUP, HTMENU, Pack(at));
        PumpFor(mPump);
    }

    HWND mChild = nullptr;
};

}  // namespace

TEST_F(MdiBarTest, TheFourButtonsOfAMaximisedChild)
{
    // Hovering lights a button; the timer puts it out once the pointer has left the bar.
    NcMove(ButtonPoint(3));
    EXPECT_EQ(Bar().MdiButtons()[3].state, SkinMdiButton::kHot);
    EXPECT_TRUE(Bar().HoverTimerRuns());
    MovePointerTo(ClientPoint());
    PumpFor(5000, [this] { return Bar().MdiButtons()[3].state == SkinMdiButton::kNormal; });
    EXPECT_EQ(Bar().MdiButtons()[3].state, SkinMdiButton::kNormal);

    // A release without a press here runs nothing.
    PostMessageW(mFrame, WM_NCLBUTTONUP, HTMENU, Pack(ButtonPoint(1)));
    PumpFor(mPump);
    EXPECT_TRUE(IsZoomed(mChild));

    Click(1);
    EXPECT_TRUE(IsIconic(mChild));
    ASSERT_FALSE(gChildCommands.empty());
    EXPECT_EQ(gChildCommands.back(), static_cast<UINT>(SC_MINIMIZE));

    SendMessageW(gMdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(mChild), 0);
    PumpFor(mPump);
    Click(2);
    EXPECT_FALSE(IsZoomed(mChild));
    EXPECT_FALSE(IsIconic(mChild));

    // The system-menu icon: the child's system menu as a skinned popup, owned by the child.
    SendMessageW(gMdiClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(mChild), 0);
    PumpFor(mPump);
    HWND const child = mChild;
    Script({Check([child] { EXPECT_EQ(PopupOf(CurrentRoot())->Owner(), child); }), Key(VK_ESCAPE)});
    NcPress(ButtonPoint(0));
    EXPECT_EQ(LivePopupWindows(), 0);

    Click(3);
    PumpFor(5000, [this] { return !IsWindow(mChild); });
    EXPECT_FALSE(IsWindow(mChild));
    EXPECT_NE(std::find(gChildCommands.begin(), gChildCommands.end(), static_cast<UINT>(SC_CLOSE)), gChildCommands.end());
}

TEST_F(MdiBarTest, PictureOfTheBarOfAMaximisedChild)
{
    NcMove(ButtonPoint(3));
    RedrawWindow(mFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    EXPECT_TRUE(SkinMatchesGolden(TopStrip(mFrame), SKIN_GOLDEN_DIR, "menubar-mdi"));
}

TEST_F(MenuBarTest, PicturesOfAHotTitleAndOfAnOpenOne)
{
    HWND const frame = Frame();
    NcMove(TitlePoint(1));
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    EXPECT_TRUE(SkinMatchesGolden(TopStrip(frame), SKIN_GOLDEN_DIR, "menubar-hot"));

    NcPress(TitlePoint(0));
    HWND const popup = PopupWindow();
    ASSERT_NE(popup, nullptr);
    RedrawWindow(frame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    RECT fr, pr;
    GetWindowRect(frame, &fr);
    GetWindowRect(popup, &pr);
    EXPECT_TRUE(SkinMatchesGolden(Composite({{fr, TopStrip(frame)}, {pr, SkinCaptureWindow(popup)}}), SKIN_GOLDEN_DIR,
                                  "menubar-open"));
    KeyToPopup(VK_ESCAPE);
    PumpUntilClosed();
}

TEST_F(MenuBarTest, AFrameDestroyedWithItsMenuOpenLeavesNothing)
{
    HWND const frame = Frame();
    NcPress(TitlePoint(1));
    ASSERT_TRUE(Bar().HasOpenPopup());
    DestroyWindow(frame);
    PumpFor(150);
    EXPECT_FALSE(IsWindow(frame));
    EXPECT_EQ(LivePopupWindows(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(CountEnds(), 1);
}

TEST_F(MenuBarTest, ARightToLeftFramesMenuHangsFromItsTitlesRightEdge)
{
    mFrame = MenuOwner(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetWindowLongPtrW(mFrame, GWL_EXSTYLE, GetWindowLongPtrW(mFrame, GWL_EXSTYLE) | WS_EX_LAYOUTRTL);
    SetMenu(mFrame, mMenu.bar);
    ASSERT_EQ(SkinAttachFrame(mFrame, L"MainFrame"), 1);
    SendMessageW(mFrame, WM_NCACTIVATE, TRUE, 0);
    RedrawWindow(mFrame, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    RECT wr;
    GetWindowRect(mFrame, &wr);
    RECT const& title = Title(1).Rect();
    // The title lies mirrored on the screen: its layout left edge is the window's right side.
    POINT const at{wr.right - 1 - (title.left + title.right) / 2, wr.top + (title.top + title.bottom) / 2};
    NcPress(at);
    ASSERT_EQ(OpenIndex(), 1);
    RECT pr;
    GetWindowRect(PopupWindow(), &pr);
    EXPECT_EQ(pr.right, wr.right - title.left);
    EXPECT_EQ(pr.top, wr.top + title.bottom);
    EXPECT_TRUE(GetWindowLongPtrW(PopupWindow(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL);
    KeyToPopup(VK_ESCAPE);
    PumpUntilClosed();
}

TEST_F(MenuBarTest, AltAloneInAChildWindowEntersTheBar)
{
    HWND const frame = Frame();
    HWND const child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, frame, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    // The child's default processing of Alt alone (and of F10): the system's keyboard menu mode
    // on the frame's system menu, a modal loop that the frame ends. A guard ends it otherwise.
    UINT_PTR const guard = SetTimer(nullptr, 0, 3000, &EndSystemMenuLoop);
    DWORD const start = GetTickCount();
    SendMessageW(child, WM_SYSCOMMAND, SC_KEYMENU, 0);
    EXPECT_LT(GetTickCount() - start, 2000u) << "the frame ended the system's loop";
    KillTimer(nullptr, guard);
    PumpFor(1000, [this] { return Bar().HasOpenPopup(); });
    EXPECT_EQ(OpenIndex(), 0);
    EXPECT_EQ(GetCapture(), PopupWindow()) << "the popup holds the capture after the system's loop";
    ASSERT_EQ(OwnerEventsOf(WM_EXITMENULOOP).size(), 1u);
    if (PopupWindow()) KeyToPopup(VK_ESCAPE);
    PumpUntilClosed();
    DestroyWindow(child);
}
