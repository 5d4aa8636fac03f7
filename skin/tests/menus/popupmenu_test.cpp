// Skinned popup menus under Wine: results by mode, keys, the mouse, submenus and their timer,
// scrolling, the system menu, the owner's procedure, and menus and owners that misbehave.
#include "menus/menutesting.h"

#include "api/vellumkit.h"
#include "support/skincapture.h"
#include "win/skingdi.h"

#include <string>

namespace {

constexpr UINT kA = 100, kB = 101, kC = 102, kE = 200, kF = 201;

// 0 "&Alpha", 1 separator, 2 "&Bravo" disabled, 3 "&Charlie" checked, 4 "&Delta" with the
// submenu {0 "&Echo", 1 "&Foxtrot\tCtrl+F"}.
struct TestMenu {
    HMENU sub = BuildMenu({{L"&Echo", kE, 0, nullptr}, {L"&Foxtrot\tCtrl+F", kF, 0, nullptr}});
    HMENU menu = BuildMenu({{L"&Alpha", kA, 0, nullptr},
                            {L"-", 0, 0, nullptr},
                            {L"&Bravo", kB, MF_GRAYED, nullptr},
                            {L"&Charlie", kC, MF_CHECKED, nullptr},
                            {L"&Delta", 0, 0, sub}});
    ~TestMenu() { DestroyMenu(menu); }
};

std::vector<WPARAM> Commands(UINT message)
{
    std::vector<WPARAM> ids;
    for (auto const& e : OwnerEventsOf(message)) ids.push_back(e.wParam);
    return ids;
}

}  // namespace

using SkinPopupMenuTest = MenuTest;

TEST_F(SkinPopupMenuTest, KeysOverSeparatorsDisabledCheckedAndSubmenuItems)
{
    struct Case {
        char const* what;
        std::vector<Step> steps;
        int result;  // with TPM_RETURNCMD
        int ends = 1;  // WM_MENUSELECT (0xFFFF0000, 0) heard by the owner
    };
    std::vector<Case> cases;
    cases.push_back({"Down Enter", {Keys({VK_DOWN, VK_RETURN})}, kA});
    cases.push_back({"Down Down skips the separator, stops on the disabled item, Enter does nothing",
                     {Keys({VK_DOWN, VK_DOWN, VK_RETURN}), Check([] { EXPECT_EQ(Deepest()->HotIndex(), 2); }), Key(VK_ESCAPE)},
                     0});
    cases.push_back({"Up wraps to the last item, Right opens it, Enter chooses in the child",
                     {Keys({VK_UP, VK_RIGHT}), WaitForChild(1), Check([] { EXPECT_EQ(Deepest()->HotIndex(), -1); }),
                      Keys({VK_DOWN, VK_RETURN})},
                     kE});
    cases.push_back({"five Downs wrap round", {Keys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN})}, kA});
    cases.push_back({"the mnemonic of a checked item", {Key('C')}, kC});
    cases.push_back({"the mnemonic of a disabled item does nothing",
                     {Key('B'), Check([] { EXPECT_EQ(Deepest()->Child(), nullptr); }), Key(VK_ESCAPE)}, 0});
    cases.push_back({"the mnemonic of a submenu item opens it", {Key('D'), WaitForChild(1), Key('F')}, kF});
    cases.push_back({"Left in the child closes it, Escape in the root ends",
                     {Keys({VK_UP, VK_RIGHT}), WaitForChild(1), Key(VK_LEFT),
                      [] { return PopupOf(CurrentRoot())->Child() == nullptr; }, Key(VK_ESCAPE)},
                     0, 2});
    cases.push_back({"Escape in the child ends the whole loop", {Keys({VK_UP, VK_RIGHT}), WaitForChild(1), Key(VK_ESCAPE)}, 0});
    cases.push_back({"Alt+letter is the popup's Alt mnemonic", {Message(WM_SYSKEYDOWN, 'C', 1 << 29)}, kC});
    cases.push_back({"Alt alone and Alt+F4 are swallowed",
                     {Message(WM_SYSKEYDOWN, VK_MENU, 1 << 29), Message(WM_SYSKEYDOWN, VK_F4, 1 << 29),
                      Message(WM_SYSCHAR, ' ', 1 << 29), Key(VK_DOWN), Key(VK_RETURN)},
                     kA});

    HWND const owner = MenuOwner();
    for (Case& c : cases) {
        TestMenu m;
        OwnerEvents().clear();
        Script(std::move(c.steps));
        EXPECT_EQ(Track(m.menu, TPM_RETURNCMD, owner), c.result) << c.what;
        PumpFor(20);
        EXPECT_TRUE(Commands(WM_COMMAND).empty()) << c.what << ": the returning mode posts no command";
        EXPECT_EQ(CountEnds(), c.ends) << c.what;
        EXPECT_EQ(OwnerEventsOf(WM_MENUSELECT).back().wParam, kMenuEnd) << c.what << ": the prompt ends idle";
        ExpectOwnerRestored(owner, MenuOwnerProc());
    }
}

TEST_F(SkinPopupMenuTest, ResultsAndDeliveryByMode)
{
    HWND const owner = MenuOwner();
    {
        TestMenu m;
        Script({Key('A')});
        EXPECT_EQ(Track(m.menu, 0, owner), 1);
        PumpFor(20);
        EXPECT_EQ(Commands(WM_COMMAND), std::vector<WPARAM>{kA});
    }
    {
        TestMenu m;
        OwnerEvents().clear();
        Script({Key(VK_ESCAPE)});
        EXPECT_EQ(Track(m.menu, 0, owner), 0);
        PumpFor(20);
        EXPECT_TRUE(Commands(WM_COMMAND).empty());
    }
    {
        TestMenu m;
        OwnerEvents().clear();
        Script({Key('C')});
        EXPECT_EQ(Track(m.menu, 0, owner, POINT{200, 150}, true), 1);
        PumpFor(20);
        EXPECT_EQ(Commands(WM_SYSCOMMAND), std::vector<WPARAM>{kC});
        EXPECT_TRUE(Commands(WM_COMMAND).empty());
        auto const init = OwnerEventsOf(WM_INITMENUPOPUP);
        ASSERT_FALSE(init.empty());
        EXPECT_EQ(init[0].lParam, 0x10000) << "the system menu's root is announced as such";
    }
}

TEST_F(SkinPopupMenuTest, MouseHotTrackingAndChoosing)
{
    HWND const owner = MenuOwner();
    TestMenu m;
    Script({MoveTo(0, 3), Check([] { EXPECT_EQ(PopupOf(CurrentRoot())->HotIndex(), 3); }),
            ClickAt(0, 2),  // disabled: taken, nothing chosen
            Check([] { EXPECT_TRUE(IsWindowVisible(CurrentRoot())); }), ClickAt(0, 3)});
    EXPECT_EQ(Track(m.menu, 0, owner), 1);
    PumpFor(20);
    EXPECT_EQ(Commands(WM_COMMAND), std::vector<WPARAM>{kC});
    bool mouseForm = false;
    for (auto const& e : OwnerEventsOf(WM_MENUSELECT))
        if (e.wParam == (kC | 0x80800000u) && e.lParam == reinterpret_cast<LPARAM>(m.menu)) mouseForm = true;
    EXPECT_TRUE(mouseForm) << "a hot item by the mouse is announced with the popup's menu";
    EXPECT_EQ(CountEnds(), 1);
}

TEST_F(SkinPopupMenuTest, SubmenuOpensOnlyOnItsTimerAndClosesWhenAnotherItemGetsHot)
{
    HWND const owner = MenuOwner();
    TestMenu m;
    Script({MoveTo(0, 4), ClickAt(0, 4),  // a click does no more than hovering
            Check([] { EXPECT_EQ(PopupOf(CurrentRoot())->Child(), nullptr); }),
            Do([] { PostMessageW(CurrentRoot(), WM_TIMER, kSkinMenuSubmenuTimer, 0); }), WaitForChild(1),
            MoveTo(1, 1), Check([] { EXPECT_EQ(PopupOf(CurrentRoot())->Child()->HotIndex(), 1); }),
            MoveTo(0, 0), Check([] { EXPECT_EQ(PopupOf(CurrentRoot())->Child(), nullptr); }),
            MoveTo(0, 4), WaitForChild(1),  // the real timer
            ClickAt(1, 0)});
    EXPECT_EQ(Track(m.menu, TPM_RETURNCMD, owner), static_cast<int>(kE));
    auto const init = OwnerEventsOf(WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 3u);  // the root, then the submenu twice
    EXPECT_EQ(init[1].wParam, reinterpret_cast<WPARAM>(m.sub));
    EXPECT_EQ(init[1].lParam, 4) << "a submenu is announced with its item's position";
    ExpectOwnerRestored(owner, MenuOwnerProc());
}

TEST_F(SkinPopupMenuTest, ClickOutsideEndsByMode)
{
    HWND const owner = MenuOwner();
    for (UINT flags : {0u, static_cast<UINT>(TPM_RETURNCMD)}) {
        TestMenu m;
        OwnerEvents().clear();
        Script({ClickScreen(POINT{1100, 900})});
        EXPECT_EQ(Track(m.menu, flags, owner), flags ? 0 : 1);
        PumpFor(20);
        EXPECT_TRUE(Commands(WM_COMMAND).empty());
        auto const presses = OwnerEventsOf(WM_NCLBUTTONDOWN);
        ASSERT_EQ(presses.size(), 1u) << "the press goes on to the owner";
        EXPECT_EQ(presses[0].lParam, MAKELPARAM(1100, 900));
        EXPECT_EQ(CountEnds(), 1);
    }
}

TEST_F(SkinPopupMenuTest, LongMenusScrollByTheirScrollAreas)
{
    HWND const owner = MenuOwner();
    HMENU const menu = CreatePopupMenu();
    for (UINT i = 0; i < 120; ++i) AppendMenuW(menu, MF_STRING, 1000 + i, (L"Item " + std::to_wstring(i)).c_str());
    Script({Check([] {
                SkinPopupMenuWindow* const root = PopupOf(CurrentRoot());
                EXPECT_TRUE(root->Scrolling());
                EXPECT_LT(root->VisibleCount(), 120);
                EXPECT_EQ(root->FirstVisible(), 0);
            }),
            [] {
                HWND const root = CurrentRoot();
                RECT c;
                GetClientRect(root, &c);
                POINT bottom{c.right / 2, c.bottom - 1}, top{c.right / 2, 0};
                ClientToScreen(root, &bottom);
                ClientToScreen(root, &top);
                PostMessageW(root, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right / 2, c.bottom - 1));
                PostMessageW(root, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right / 2, c.bottom - 1));
                PostMessageW(root, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right / 2, 0));
                PostMessageW(root, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right / 2, 0));
                PostMessageW(root, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right / 2, 0));
                return true;
            },
            Check([] { EXPECT_EQ(PopupOf(CurrentRoot())->FirstVisible(), 0) << "two down, three up, held at 0"; }),
            [] {
                HWND const root = CurrentRoot();
                RECT c;
                GetClientRect(root, &c);
                PostMessageW(root, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(c.right / 2, c.bottom - 1));
                return true;
            },
            Check([] { EXPECT_EQ(PopupOf(CurrentRoot())->FirstVisible(), 1); }), ClickAt(0, 1)});
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, owner), 1001) << "the second visible item after one step down";
    DestroyMenu(menu);
}

TEST_F(SkinPopupMenuTest, TheOwnersCaptionStaysActiveAndItsProcedureComesBack)
{
    HWND const owner = MenuOwner();
    TestMenu m;
    Script({Check([owner] {
                EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(owner, GWLP_WNDPROC)), &SkinMenuOwnerProc);
                EXPECT_EQ(SendMessageW(owner, WM_NCACTIVATE, 0, 0), 1);
                EXPECT_EQ(GetCapture(), CurrentRoot());
            }),
            Key(VK_ESCAPE)});
    EXPECT_EQ(Track(m.menu, 0, owner), 0);
    ExpectOwnerRestored(owner, MenuOwnerProc());
}

TEST_F(SkinPopupMenuTest, NestedRootsOverOneWindowRestoreItsProcedureOnce)
{
    HWND const owner = MenuOwner();
    TestMenu outer, inner;
    int innerResult = -1;
    // The second root ends the first one, which stays shown until its own loop looks again, so
    // both hold the owner for a while.
    Script({[&] {
        Script({Key('A')});
        innerResult = Track(inner.menu, TPM_RETURNCMD, owner);
        EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(owner, GWLP_WNDPROC)), &SkinMenuOwnerProc)
            << "the first root still holds the owner";
        return true;
    }});
    EXPECT_EQ(Track(outer.menu, TPM_RETURNCMD, owner), 0);
    EXPECT_EQ(innerResult, static_cast<int>(kA)) << "a late close notice of the first chain does not end the second";
    ExpectOwnerRestored(owner, MenuOwnerProc());
    // The window answers through its own procedure again.
    EXPECT_EQ(SendMessageW(owner, WM_NCACTIVATE, 0, 0), DefWindowProcW(owner, WM_NCACTIVATE, 0, 0));
}

TEST_F(SkinPopupMenuTest, AQuitWhileOpenEndsTheLoopAndStaysForTheProgram)
{
    HWND const owner = MenuOwner();
    TestMenu m;
    Script({Do([] { PostQuitMessage(7); })});
    EXPECT_EQ(Track(m.menu, TPM_RETURNCMD, owner), 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit was swallowed";
    EXPECT_EQ(msg.wParam, 7u);
    ExpectOwnerRestored(owner, MenuOwnerProc());
}

TEST_F(SkinPopupMenuTest, AnOwnerDestroyedWhileTrackingEndsTheLoop)
{
    HWND const owner = MenuOwner();
    TestMenu m;
    Script({Keys({VK_UP, VK_RIGHT}), WaitForChild(1), Do([owner] { DestroyWindow(owner); })});
    EXPECT_EQ(Track(m.menu, 0, owner), 0);
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_EQ(LivePopupWindows(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(SkinPopupMenuTest, ActivatingAnotherWindowEndsTheChain)
{
    HWND const owner = MenuOwner();
    HWND const other = MenuOwner();
    TestMenu m;
    Script({Keys({VK_UP, VK_RIGHT}), WaitForChild(1), Do([other] { SetForegroundWindow(other); })});
    EXPECT_EQ(Track(m.menu, TPM_RETURNCMD, owner), 0);
    PumpFor(20);
    EXPECT_EQ(OwnerEventsOf(kSkinMenuClosed).size(), 1u);
    EXPECT_EQ(CountEnds(), 1);
    ExpectOwnerRestored(owner, MenuOwnerProc());
}

TEST_F(SkinPopupMenuTest, HandlesThatAreNoMenuFailAtOnce)
{
    HWND const owner = MenuOwner();
    HMENU const gone = CreatePopupMenu();
    DestroyMenu(gone);
    EXPECT_EQ(TrackSkinPopupMenu(gone, 0, 200, 150, owner), 0);
    EXPECT_EQ(TrackSkinPopupMenu(reinterpret_cast<HMENU>(owner), 0, 200, 150, owner), 0);
    EXPECT_EQ(TrackSkinPopupMenu(nullptr, TPM_RETURNCMD, 200, 150, owner), 0);
    EXPECT_EQ(LivePopupWindows(), 0);
    EXPECT_TRUE(OwnerEventsOf(WM_INITMENUPOPUP).empty());
}

TEST_F(SkinPopupMenuTest, HostileMenusNeitherCrashNorHang)
{
    HWND const owner = MenuOwner();
    // 1,000 items, one with a 5,000-character text, owner-drawn and bitmap items.
    HMENU const big = CreatePopupMenu();
    std::wstring const longText(5000, L'i');
    AppendMenuW(big, MF_STRING, 1, longText.c_str());
    AppendMenuW(big, MF_OWNERDRAW, 2, reinterpret_cast<wchar_t const*>(static_cast<ULONG_PTR>(0x12345678)));
    HBITMAP const bitmap = CreateBitmap(16, 16, 1, 1, nullptr);
    ASSERT_TRUE(AppendMenuW(big, MF_BITMAP, 3, reinterpret_cast<wchar_t const*>(bitmap)));
    for (UINT i = 3; i < 1000; ++i) AppendMenuW(big, MF_STRING, 10 + i, L"&Row");
    Script({Check([] {
                SkinPopupMenuWindow* const root = PopupOf(CurrentRoot());
                ASSERT_EQ(root->Count(), 1000u);
                EXPECT_EQ(root->Item(0).text.size(), 199u) << "texts are cut, not overrun";
                EXPECT_TRUE(root->Item(1).text.empty()) << "an owner-drawn item has no text";
                EXPECT_TRUE(root->Item(2).text.empty()) << "a bitmap item has no text, got " << root->Item(2).text.size() << " chars, first " << (root->Item(2).text.empty() ? 0 : static_cast<int>(root->Item(2).text[0]));
                RECT r;
                GetWindowRect(CurrentRoot(), &r);
                EXPECT_LE(r.bottom - r.top, 1024);
            }),
            Keys({VK_DOWN, VK_DOWN, VK_DOWN}), Key(VK_RETURN)});
    EXPECT_EQ(Track(big, TPM_RETURNCMD, owner), 3);
    DestroyMenu(big);
    DeleteObject(bitmap);

    // 40 nested submenus. The platform refuses to nest beyond its own limit: the chain opens as
    // deep as the menu really goes, and a level without its submenu opens nothing.
    std::vector<HMENU> made{BuildMenu({{L"&Leaf", 77, 0, nullptr}})};
    for (int i = 0; i < 40; ++i) made.push_back(BuildMenu({{L"&Next", 0, 0, made.back()}}));
    int levels = 0;
    for (HMENU at = made.back(); GetSubMenu(at, 0) && IsMenu(GetSubMenu(at, 0)); at = GetSubMenu(at, 0)) ++levels;
    EXPECT_GE(levels, 8);
    std::vector<Step> steps;
    for (int depth = 0; depth < levels; ++depth) {
        steps.push_back(Keys({VK_DOWN, VK_RIGHT}));
        steps.push_back(WaitForChild(depth + 1));
    }
    steps.push_back(Keys({VK_DOWN, VK_RIGHT}));
    steps.push_back(Check([levels] {
        int depth = 0;
        for (SkinPopupMenuWindow* p = PopupOf(CurrentRoot()); p->Child(); p = p->Child()) ++depth;
        EXPECT_EQ(depth, levels);
    }));
    steps.push_back(Key(VK_ESCAPE));
    Script(std::move(steps));
    EXPECT_EQ(Track(made.back(), TPM_RETURNCMD, owner), 0);
    DestroyMenu(made.back());
    for (HMENU menu : made)
        if (IsMenu(menu)) DestroyMenu(menu);

    // A submenu that the owner destroys when it is announced opens nothing.
    TestMenu m;
    SetOwnerHandler([&m](HWND, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_INITMENUPOPUP && reinterpret_cast<HMENU>(wParam) == m.sub) DestroyMenu(m.sub);
    });
    Script({Keys({VK_UP, VK_RIGHT}), Check([] { EXPECT_EQ(PopupOf(CurrentRoot())->Child(), nullptr); }), Key(VK_ESCAPE)});
    EXPECT_EQ(Track(m.menu, 0, owner), 0);
    SetOwnerHandler(nullptr);
}

TEST_F(SkinPopupMenuTest, AChildWindowOwnerHasItsTopLevelHeld)
{
    HWND const top = MenuOwner();
    HWND const child = MenuOwner(WS_CHILD | WS_VISIBLE, top);
    TestMenu m;
    Script({Check([top, child] {
                EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(top, GWLP_WNDPROC)), &SkinMenuOwnerProc);
                EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(child, GWLP_WNDPROC)), MenuOwnerProc());
            }),
            Key('A')});
    EXPECT_EQ(Track(m.menu, 0, child), 1);
    PumpFor(20);
    EXPECT_EQ(Commands(WM_COMMAND), std::vector<WPARAM>{kA});
    ExpectOwnerRestored(top, MenuOwnerProc());
}

TEST_F(SkinPopupMenuTest, SystemMenuIsACopyEnabledByTheWindowsState)
{
    HWND const owner = MenuOwner();
    HMENU seen = nullptr;
    SetOwnerHandler([&seen](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_INITMENUPOPUP && lParam == 0x10000) seen = reinterpret_cast<HMENU>(wParam);
    });
    Script({Check([] {
                SkinPopupMenuWindow* const root = PopupOf(CurrentRoot());
                bool restore = false, move = false;
                for (std::size_t i = 0; i < root->Count(); ++i) {
                    if (root->Item(i).id == SC_RESTORE) restore = root->Item(i).IsEnabled();
                    if (root->Item(i).id == SC_MOVE) move = root->Item(i).IsEnabled();
                }
                EXPECT_FALSE(restore) << "a normal window cannot be restored";
                EXPECT_TRUE(move);
            }),
            [] {
                SkinPopupMenuWindow* const root = PopupOf(CurrentRoot());
                for (std::size_t i = 0; i < root->Count(); ++i)
                    if (root->Item(i).id == SC_CLOSE) ClickAt(0, static_cast<int>(i))();
                return true;
            }});
    EXPECT_EQ(ShowSkinSystemMenu(owner), 1);
    PumpFor(20);
    EXPECT_EQ(Commands(WM_SYSCOMMAND), std::vector<WPARAM>{SC_CLOSE});
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(IsMenu(seen)) << "the copy is destroyed";
    EXPECT_TRUE(IsMenu(GetSystemMenu(owner, FALSE)));
    SetOwnerHandler(nullptr);
}

TEST_F(SkinPopupMenuTest, EveryEndIsBalancedOverManyCycles)
{
    HWND const owner = MenuOwner();
    HWND const other = MenuOwner();
    long const gdi = SkinGdiLiveObjects();
    for (int cycle = 0; cycle < 200; ++cycle) {
        TestMenu m;
        switch (cycle % 4) {
        case 0: Script({Keys({VK_UP, VK_RIGHT}), WaitForChild(1), Keys({VK_DOWN, VK_RETURN})}); break;
        case 1: Script({Keys({VK_UP, VK_RIGHT}), WaitForChild(1), Key(VK_ESCAPE)}); break;
        case 2: Script({ClickScreen(POINT{1100, 900})}); break;
        default: Script({Key(VK_DOWN), Do([other] { SetActiveWindow(other); })}); break;
        }
        Track(m.menu, TPM_RETURNCMD, owner);
        ASSERT_EQ(LivePopupWindows(), 0) << "cycle " << cycle;
    }
    PumpFor(20);
    EXPECT_EQ(SkinGdiLiveObjects(), gdi);
    ExpectOwnerRestored(owner, MenuOwnerProc());
}

TEST_F(SkinPopupMenuTest, PicturesOfTheItemsAndOfAHotItem)
{
    HWND const owner = MenuOwner();
    HMENU const sub = BuildMenu({{L"&One", 300, 0, nullptr}});
    HMENU const menu = BuildMenu({{L"&Open", 1, 0, nullptr},
                                  {L"&Print", 2, MF_GRAYED, nullptr},
                                  {L"&Wrap lines", 3, MF_CHECKED, nullptr},
                                  {L"-", 0, 0, nullptr},
                                  {L"&Copy\tCtrl+C", 4, 0, nullptr},
                                  {L"&Recent", 0, 0, sub}});
    Script({Check([] { EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(CurrentRoot()), SKIN_GOLDEN_DIR, "popup-items")); }),
            Keys({VK_DOWN, VK_DOWN, VK_DOWN}),
            Check([] { EXPECT_TRUE(SkinMatchesGolden(SkinCaptureWindow(CurrentRoot()), SKIN_GOLDEN_DIR, "popup-hot")); }),
            Key(VK_ESCAPE)});
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, owner), 0);
    DestroyMenu(menu);
}

TEST_F(SkinPopupMenuTest, ABarPopupTellsItsFrameThroughPrivateMessages)
{
    HWND const owner = MenuOwner();
    TestMenu m;
    SkinPopupMenuWindow popup(owner, nullptr, SkinMenuMode::Bar);
    ASSERT_TRUE(popup.Create());
    popup.Fill(m.menu);
    popup.UseCurrentSkin();
    popup.PlaceAndShow(200, 150, 0);
    HWND const root = popup.Hwnd();
    auto post = [root](UINT message, WPARAM wParam, POINT screen) {
        MovePointerTo(screen);
        ScreenToClient(root, &screen);
        PostMessageW(root, message, wParam, MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
        PumpFor(30);
    };
    POINT const outside{1100, 900};
    post(WM_MOUSEMOVE, 0, outside);
    auto const moves = OwnerEventsOf(kSkinMenuMouseOutside);
    ASSERT_FALSE(moves.empty()) << "the frame sees the mouse slide off the popups";
    EXPECT_EQ(moves.back().lParam, MAKELPARAM(1100, 900));

    PostMessageW(root, WM_KEYDOWN, VK_DOWN, 0);   // Alpha: no submenu
    PostMessageW(root, WM_KEYDOWN, VK_RIGHT, 0);  // to the next title
    PostMessageW(root, WM_KEYDOWN, VK_LEFT, 0);   // to the previous title
    PostMessageW(root, kSkinMenuKey, 'Z', 1 << 29);  // an Alt mnemonic no item takes
    PumpFor(30);
    auto const keys = OwnerEventsOf(kSkinMenuKey);
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].wParam, static_cast<WPARAM>(VK_RIGHT));
    EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>(VK_LEFT));
    EXPECT_EQ(keys[2].wParam, static_cast<WPARAM>('Z'));
    EXPECT_EQ(keys[2].lParam, 1 << 29);
    EXPECT_FALSE(popup.Done());

    post(WM_RBUTTONDOWN, MK_RBUTTON, outside);
    EXPECT_TRUE(popup.Done());
    auto const clicks = OwnerEventsOf(kSkinMenuRClickOutside);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].lParam, MAKELPARAM(1100, 900));
    EXPECT_TRUE(OwnerEventsOf(WM_NCLBUTTONDOWN).empty()) << "a bar's popup leaves presses to the frame's handlers";
    popup.SilenceOwner();
    popup.Close();
    PumpFor(30);
    EXPECT_EQ(OwnerEventsOf(kSkinMenuClosed).size(), 1u) << "hidden while active, the popup does not report a second end";
    EXPECT_EQ(CountEnds(), 1);
    ExpectOwnerRestored(owner, MenuOwnerProc());
}

TEST_F(SkinPopupMenuTest, ASkinLoadedWhileOpenLeavesTheOldRecordUnread)
{
    HWND const owner = MenuOwner();
    TestMenu m;
    Script({Keys({VK_UP, VK_RIGHT}), WaitForChild(1),
            Check([] { EXPECT_NE(PopupOf(CurrentRoot())->Record().mValue6, 0xFAE6E6u) << "the skin's record is in use"; }),
            Do([] { ASSERT_EQ(SkinLoadFromFile(SKIN_DEFAULT_SKIN_W), 1); }),
            Do([] {
                RedrawWindow(CurrentRoot(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
                RedrawWindow(Deepest()->Hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
            }),
            Check([] {
                EXPECT_EQ(PopupOf(CurrentRoot())->Record().mValue6, 0xFAE6E6u) << "the deleted skin's record stays unread";
                EXPECT_EQ(Deepest()->Record().mValue6, 0xFAE6E6u);
            }),
            Keys({VK_DOWN, VK_RETURN})});
    EXPECT_EQ(Track(m.menu, TPM_RETURNCMD, owner), static_cast<int>(kE));
}

namespace {

// The popups of the current chain on a neutral canvas, each at its offset from the root's corner.
HtmlPicture ChainPicture()
{
    std::vector<std::pair<RECT, HtmlPicture>> shots;
    RECT bounds{};
    for (SkinPopupMenuWindow* p = PopupOf(CurrentRoot()); p; p = p->Child()) {
        RECT r;
        GetWindowRect(p->Hwnd(), &r);
        UnionRect(&bounds, &bounds, &r);
        shots.emplace_back(r, SkinCaptureWindow(p->Hwnd()));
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

// The top and bottom strips of a picture, one over the other.
HtmlPicture Strips(HtmlPicture const& whole, int strip)
{
    HtmlPicture out;
    out.width = whole.width;
    out.height = 2 * strip;
    for (int y = 0; y < strip; ++y)
        for (int x = 0; x < whole.width; ++x) out.pixels.push_back(whole.at(x, y));
    for (int y = whole.height - strip; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x) out.pixels.push_back(whole.at(x, y));
    return out;
}

}  // namespace

TEST_F(SkinPopupMenuTest, PicturesOfAChainAndOfAScrollingMenu)
{
    HWND const owner = MenuOwner();
    TestMenu m;
    Script({Keys({VK_UP, VK_RIGHT}), WaitForChild(1), Key(VK_DOWN),
            Check([] { EXPECT_TRUE(SkinMatchesGolden(ChainPicture(), SKIN_GOLDEN_DIR, "popup-chain")); }), Key(VK_ESCAPE)});
    EXPECT_EQ(Track(m.menu, TPM_RETURNCMD, owner), 0);

    HMENU const menu = CreatePopupMenu();
    for (UINT i = 0; i < 120; ++i) AppendMenuW(menu, MF_STRING, 1000 + i, (L"Item " + std::to_wstring(i)).c_str());
    Script({Check([] {
                HtmlPicture const whole = SkinCaptureWindow(CurrentRoot());
                ASSERT_GT(whole.height, 120);
                EXPECT_TRUE(SkinMatchesGolden(Strips(whole, 60), SKIN_GOLDEN_DIR, "popup-scrolling"));
            }),
            Key(VK_ESCAPE)});
    EXPECT_EQ(Track(menu, TPM_RETURNCMD, owner), 0);
    DestroyMenu(menu);
}

TEST_F(SkinPopupMenuTest, TheEntryPointTracksSkinnedMenus)
{
    HWND const owner = MenuOwner();
    TestMenu m;
    Script({Key('C')});
    EXPECT_EQ(SkinTrackMenu(m.menu, TPM_RETURNCMD, 200, 150, owner), static_cast<int>(kC));
    PumpFor(20);
    EXPECT_EQ(SkinTrackMenu(nullptr, 0, 200, 150, owner), 0);
}
