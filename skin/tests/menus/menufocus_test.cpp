// Where the keyboard is after a skinned menu: the owner's window is active again and the focus is
// back in the control that had it, whether the chain ended from the root or from a submenu, by a
// command or cancelled. The keys are real keyboard input (SendInput), so they go where the
// system sends them: to the focus window, and on to the menu from there.
#include "menus/menutesting.h"
#include "support/testpointer.h"

#include "api/vellumkit.h"

#include <cwctype>
#include <string>
#include <vector>

// Named: the menu tests are built as one unit, and their names must not meet.
namespace menufocus {

constexpr UINT kA = 100, kE = 200, kF = 201;
constexpr UINT kToolbar = 300, kBrowse = 310, kExact = 311, kExit = 320;

Step Type(WORD vk)
{
    return Do([vk] { TapKey(vk); });
}

std::wstring TextOf(HWND window)
{
    wchar_t text[64] = {};
    GetWindowTextW(window, text, 64);
    return text;
}

BOOL CALLBACK CountShownPopups(HWND window, LPARAM count)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == kSkinPopupMenuClass && IsWindowVisible(window)) ++*reinterpret_cast<int*>(count);
    return TRUE;
}

int ShownPopups()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountShownPopups, reinterpret_cast<LPARAM>(&count));
    return count;
}

std::vector<WPARAM> Commands()
{
    std::vector<WPARAM> ids;
    // Menu commands only, not the edit box's notices.
    for (auto const& e : OwnerEventsOf(WM_COMMAND))
        if (e.lParam == 0) ids.push_back(e.wParam);
    return ids;
}

class MenuFocusTest : public MenuTest {
protected:
    // An active owner with an edit box that has the focus, as the search box has it in the frame.
    void MakeOwner(HWND owner)
    {
        mOwner = owner;
        mEdit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, owner, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(mEdit, nullptr);
        SetForegroundWindow(owner);
        SetFocus(mEdit);
        PumpFor(20);
        ASSERT_EQ(GetActiveWindow(), owner);
        ASSERT_EQ(GetFocus(), mEdit);
    }
    // The owner active, the edit box focused, none of the menu's keys typed into it.
    void ExpectKeyboardBack(char const* what)
    {
        EXPECT_EQ(GetActiveWindow(), mOwner) << what << ": the owner is not the active window";
        EXPECT_EQ(GetForegroundWindow(), mOwner) << what;
        EXPECT_EQ(GetFocus(), mEdit) << what << ": the focus is not where it was";
        EXPECT_EQ(TextOf(mEdit), L"") << what << ": the menu's keys reached the edit box";
    }
    // What a user types next goes into the edit box.
    void ExpectTypingReachesEdit(char const* what)
    {
        SetWindowTextW(mEdit, L"");
        TypeText(L"Hau");
        PumpFor(2000, [this] { return TextOf(mEdit).size() >= 3; });
        EXPECT_EQ(TextOf(mEdit), L"Hau") << what;
        SetWindowTextW(mEdit, L"");
    }

    HWND mOwner = nullptr;
    HWND mEdit = nullptr;
};

// 0 "&Alpha", 1 "&Delta" with the submenu {0 "&Echo", 1 "&Foxtrot"}.
struct TrackedMenu {
    HMENU sub = BuildMenu({{L"&Echo", kE, 0, nullptr}, {L"&Foxtrot", kF, 0, nullptr}});
    HMENU menu = BuildMenu({{L"&Alpha", kA, 0, nullptr}, {L"&Delta", 0, 0, sub}});
    ~TrackedMenu() { DestroyMenu(menu); }
};


TEST_F(MenuFocusTest, ATrackedMenuGivesTheKeyboardBackHoweverItEnds)
{
    struct Case {
        char const* what;
        std::vector<Step> steps;
        int result;  // with TPM_RETURNCMD
    };
    MakeOwner(MenuOwner());
    HWND const owner = mOwner, edit = mEdit;
    std::vector<Case> cases;
    cases.push_back({"a command from the root by its mnemonic", {Type('A')}, kA});
    cases.push_back({"a command from the submenu by mnemonics",
                     {Type('D'), WaitForChild(1), Check([owner, edit] {
                          EXPECT_EQ(GetActiveWindow(), owner) << "a popup took activation";
                          EXPECT_EQ(GetFocus(), edit) << "a popup took the focus";
                      }),
                      Type('F')},
                     kF});
    cases.push_back({"a command from the submenu by arrows and Enter",
                     {Type(VK_DOWN), Type(VK_DOWN), Type(VK_RETURN), WaitForChild(1), Type(VK_DOWN), Type(VK_RETURN)},
                     kE});
    cases.push_back({"a command from the submenu by the mouse", {Type('D'), WaitForChild(1), ClickAt(1, 1)}, kF});
    cases.push_back({"Escape in the submenu", {Type('D'), WaitForChild(1), Type(VK_ESCAPE)}, 0});
    cases.push_back({"Left in the submenu, then Escape",
                     {Type('D'), WaitForChild(1), Type(VK_LEFT), [] { return PopupOf(CurrentRoot())->Child() == nullptr; },
                      Type(VK_ESCAPE)},
                     0});
    cases.push_back({"a click outside the chain", {Type('D'), WaitForChild(1), ClickScreen(POINT{700, 500})}, 0});
    // Something else may still make a popup the active window; the chain's end gives it back.
    cases.push_back({"a submenu made active from outside, then a command",
                     {Type('D'), WaitForChild(1), Do([] { SetForegroundWindow(Deepest()->Hwnd()); }), Type('E')},
                     kE});

    for (Case& c : cases) {
        TrackedMenu m;
        OwnerEvents().clear();
        Script(std::move(c.steps));
        EXPECT_EQ(Track(m.menu, TPM_RETURNCMD, mOwner), c.result) << c.what;
        PumpFor(20);
        ExpectKeyboardBack(c.what);
        ExpectOwnerRestored(mOwner, MenuOwnerProc());
    }
    ExpectTypingReachesEdit("after the menus");
}

TEST_F(MenuFocusTest, ATrackedMenuOverAnInactiveOwnerTakesTheKeysAndLeavesTheOwnerActive)
{
    MakeOwner(MenuOwner());
    HWND const other = MenuOwner();
    SetForegroundWindow(other);
    PumpFor(20);
    ASSERT_EQ(GetActiveWindow(), other);
    TrackedMenu m;
    Script({Type('D'), WaitForChild(1), Type('F')});
    EXPECT_EQ(Track(m.menu, TPM_RETURNCMD, mOwner), static_cast<int>(kF));
    PumpFor(20);
    EXPECT_EQ(GetActiveWindow(), mOwner);
    EXPECT_EQ(TextOf(mEdit), L"");
    EXPECT_EQ(TextOf(other), L"Owner") << "the menu's keys went to the other window";
}

// A frame's bar: "&File" {E&xit}, "&View" {&Toolbar, &Search Mode {&Browse, &Exact}}.
struct FrameMenu {
    HMENU file = BuildMenu({{L"E&xit", kExit, 0, nullptr}});
    HMENU mode = BuildMenu({{L"&Browse", kBrowse, 0, nullptr}, {L"&Exact", kExact, 0, nullptr}});
    HMENU view = BuildMenu({{L"&Toolbar", kToolbar, 0, nullptr}, {L"&Search Mode", 0, 0, mode}});
    HMENU bar = CreateMenu();
    FrameMenu()
    {
        AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(file), L"&File");
        AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(view), L"&View");
    }
};


TEST_F(MenuFocusTest, TheFramesBarGivesTheKeyboardBackFromASubmenu)
{
    struct Key {
        WORD vk;
        bool alt;
        int shownAfter;  // popups shown once the key is handled
    };
    struct Case {
        char const* what;
        std::vector<Key> keys;
        std::vector<WPARAM> commands;
    };
    std::vector<Case> const cases{
        {"Alt+V, S, B: a command from the submenu", {{'V', true, 1}, {'S', false, 2}, {'B', false, 0}}, {kBrowse}},
        {"Alt+V, T: a command from the title's menu", {{'V', true, 1}, {'T', false, 0}}, {kToolbar}},
        // A title opened by a key has its first item hot.
        {"Alt+V, Down, Right, Down, Down, Enter: by arrows",
         {{'V', true, 1}, {VK_DOWN, false, 1}, {VK_RIGHT, false, 2},
          {VK_DOWN, false, 2}, {VK_DOWN, false, 2}, {VK_RETURN, false, 0}}, {kExact}},
        {"Alt+V, S, Escape, Escape: cancelled from the submenu",
         {{'V', true, 1}, {'S', false, 2}, {VK_ESCAPE, false, 1}, {VK_ESCAPE, false, 0}}, {}},
    };
    FrameMenu menu;
    HWND const frame = MenuOwner(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    SetMenu(frame, menu.bar);
    ASSERT_EQ(SkinAttachFrame(frame, L"MainFrame"), 1);
    MakeOwner(frame);
    for (Case const& c : cases) {
        OwnerEvents().clear();
        for (Key const& k : c.keys) {
            if (k.alt) {
                // A chord the desktop spoiled types the plain letter into the edit box.
                std::wstring const letter(1, static_cast<wchar_t>(towlower(k.vk)));
                SendChord(VK_MENU, k.vk, [&] {
                    PumpFor(2000, [&] { return ShownPopups() == k.shownAfter || TextOf(mEdit) == letter; });
                    if (TextOf(mEdit) != letter || ShownPopups() == k.shownAfter) return false;
                    SetWindowTextW(mEdit, L"");
                    return true;
                });
            } else {
                TapKey(k.vk);
            }
            PumpFor(2000, [&k] { return ShownPopups() == k.shownAfter; });
            ASSERT_EQ(ShownPopups(), k.shownAfter) << c.what << ": after key " << k.vk;
            EXPECT_EQ(GetActiveWindow(), frame) << c.what << ": a popup took activation at key " << k.vk;
            EXPECT_EQ(GetFocus(), mEdit) << c.what << ": a popup took the focus at key " << k.vk;
        }
        PumpFor(2000, [] { return LivePopupWindows() == 0; });
        PumpFor(20);
        EXPECT_EQ(Commands(), c.commands) << c.what;
        ExpectKeyboardBack(c.what);
        ExpectTypingReachesEdit(c.what);
    }
}

}  // namespace menufocus
