// The tray icon through a recording shell, its menu and double click against a recording target,
// the tray rectangle's roads, and hiding a real window in the tray.
#include "qwsystemtray.h"

#include "app_test_support.h"
#include "classlib/app.h"
#include "qwlocalized.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A shell that keeps its icons by id: an add of a known icon and a modify or delete of an unknown
// one fail, as the real shell's do.
struct FakeShell {
    struct Call {
        DWORD message;
        NOTIFYICONDATAW data;
    };
    std::vector<Call> calls;
    std::set<UINT> icons;
    bool refuseAll = false;

    BOOL operator()(DWORD message, NOTIFYICONDATAW const& data)
    {
        calls.push_back({message, data});
        if (refuseAll) return FALSE;
        bool const known = icons.count(data.uID) != 0;
        switch (message) {
        case NIM_ADD:
            if (known) return FALSE;
            icons.insert(data.uID);
            return TRUE;
        case NIM_MODIFY:
            return known;
        case NIM_DELETE:
            icons.erase(data.uID);
            return known;
        default:
            return FALSE;
        }
    }
    std::vector<DWORD> Messages() const
    {
        std::vector<DWORD> messages;
        for (Call const& call : calls) messages.push_back(call.message);
        return messages;
    }
};

// Installs a fake shell for the scope.
class ScopedFakeShell {
public:
    ScopedFakeShell()
    {
        previous_ = SetShellNotify([this](DWORD message, NOTIFYICONDATAW const& data) { return shell(message, data); });
    }
    ~ScopedFakeShell() { SetShellNotify(std::move(previous_)); }
    ScopedFakeShell(ScopedFakeShell const&) = delete;
    ScopedFakeShell& operator=(ScopedFakeShell const&) = delete;

    FakeShell shell;

private:
    QWShellNotify previous_;
};

// The window the tray's commands go to: records the commands, and for a menu its default item,
// ending the menu at once.
class TargetWindow : public classlib::Window {
public:
    TargetWindow()
    {
        CreateEx(0, nullptr, L"tray target", WS_OVERLAPPEDWINDOW, RECT{10, 10, 200, 100}, nullptr, 0);
    }
    std::vector<UINT> commands;
    HMENU shownMenu = nullptr;
    UINT shownDefault = static_cast<UINT>(-1);
    std::wstring firstItem;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) commands.push_back(LOWORD(wParam));
        if (message == WM_INITMENUPOPUP) {
            shownMenu = reinterpret_cast<HMENU>(wParam);
            shownDefault = GetMenuDefaultItem(shownMenu, FALSE, 0);
            wchar_t text[64] = {};
            GetMenuStringW(shownMenu, 0, text, 64, MF_BYPOSITION);
            firstItem = text;
            EndMenu();
        }
        return classlib::Window::WindowProc(message, wParam, lParam);
    }
};

constexpr UINT kCallback = WM_APP + 0x07;

HICON TestIcon()
{
    return LoadIconW(nullptr, IDI_APPLICATION);
}

struct WindowCount {
    std::wstring title;
    DWORD process;
    int count;
};

BOOL CALLBACK CountWindowProc(HWND window, LPARAM lParam)
{
    auto& search = *reinterpret_cast<WindowCount*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    wchar_t text[128] = {};
    GetWindowTextW(window, text, 128);
    if (process == search.process && search.title == text) ++search.count;
    return TRUE;
}

// Top-level windows of this process with the title.
int CountWindows(std::wstring const& title)
{
    WindowCount search{title, GetCurrentProcessId(), 0};
    EnumWindows(&CountWindowProc, reinterpret_cast<LPARAM>(&search));
    return search.count;
}

TEST(TrayIcon, AddRecordHasTheShellsSecondSizeAndACutTip)
{
    ScopedFakeShell fake;
    CSystemTray tray;
    std::wstring const tip(200, L'x');
    ASSERT_TRUE(tray.Create(kCallback, tip, TestIcon(), 600));
    EXPECT_TRUE(tray.IsIconShown());
    ASSERT_EQ(fake.shell.Messages(), std::vector<DWORD>{NIM_ADD});
    NOTIFYICONDATAW const& data = fake.shell.calls[0].data;
    EXPECT_EQ(data.cbSize, sizeof(void*) == 4 ? 936u : 952u);
    EXPECT_EQ(data.uID, 600u);
    EXPECT_EQ(data.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(data.uCallbackMessage, kCallback);
    EXPECT_EQ(data.hWnd, tray.Handle());
    EXPECT_EQ(data.hIcon, TestIcon());
    EXPECT_EQ(std::wstring(data.szTip), std::wstring(127, L'x'));
}

TEST(TrayIcon, TaskbarCreatedBringsTheIconBack)
{
    ScopedFakeShell fake;
    CSystemTray tray;
    ASSERT_TRUE(tray.Create(kCallback, L"Sorvo", TestIcon(), 600));
    fake.shell.icons.clear();  // Explorer restarted
    fake.shell.calls.clear();
    SendMessageW(tray.Handle(), TaskbarCreatedMessage(), 0, 0);
    EXPECT_EQ(fake.shell.Messages(), (std::vector<DWORD>{NIM_MODIFY, NIM_ADD}));
    EXPECT_EQ(fake.shell.icons.count(600), 1u);
    EXPECT_TRUE(tray.IsIconShown());
}

TEST(TrayIcon, AFailedAddDeletesNothingAndTheTaskbarsStartAddsItWithItsDefault)
{
    ScopedFakeShell fake;
    fake.shell.refuseAll = true;
    TargetWindow target;
    {
        CSystemTray tray;
        tray.SetTargetWindow(target.Handle());
        EXPECT_FALSE(tray.Create(kCallback, L"Sorvo", TestIcon(), 600));
        EXPECT_FALSE(tray.IsIconShown());
        // The owner sets the default item whatever the add gave.
        ASSERT_TRUE(tray.SetMenuDefaultItem(11840, false));
        EXPECT_EQ(fake.shell.Messages(), std::vector<DWORD>{NIM_ADD});

        // A start at logon before the shell's tray: the icon comes when the taskbar does.
        fake.shell.refuseAll = false;
        SendMessageW(tray.Handle(), TaskbarCreatedMessage(), 0, 0);
        EXPECT_TRUE(tray.IsIconShown());
        EXPECT_EQ(fake.shell.icons.count(600), 1u);
        EXPECT_EQ(SendMessageW(tray.Handle(), kCallback, 600, WM_LBUTTONDBLCLK), 1);
        classlib::PumpPendingMessages();
        EXPECT_EQ(target.commands, std::vector<UINT>{11840});
    }
    EXPECT_EQ(fake.shell.Messages().back(), static_cast<DWORD>(NIM_DELETE));
    EXPECT_TRUE(fake.shell.icons.empty());
}

TEST(TrayIcon, AnIconRemovedOnPurposeStaysAwayWhenTheTaskbarComes)
{
    for (bool const firstAddFails : {false, true}) {
        SCOPED_TRACE(firstAddFails);
        ScopedFakeShell fake;
        fake.shell.refuseAll = firstAddFails;
        CSystemTray tray;
        EXPECT_EQ(tray.Create(kCallback, L"Sorvo", TestIcon(), 600), !firstAddFails);
        tray.RemoveIcon();
        // Only a shown icon is deleted.
        EXPECT_EQ(fake.shell.Messages(), firstAddFails ? std::vector<DWORD>{NIM_ADD}
                                                       : (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
        fake.shell.refuseAll = false;
        fake.shell.calls.clear();
        SendMessageW(tray.Handle(), TaskbarCreatedMessage(), 0, 0);
        SendMessageW(tray.Handle(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
        EXPECT_TRUE(fake.shell.calls.empty());
        EXPECT_FALSE(tray.IsIconShown());
        EXPECT_TRUE(fake.shell.icons.empty());
    }
}

TEST(TrayIcon, AWorkAreaChangeModifiesTheLiveIconAndRemoveDeletesIt)
{
    ScopedFakeShell fake;
    CSystemTray tray;
    ASSERT_TRUE(tray.Create(kCallback, L"Sorvo", TestIcon(), 600));
    SendMessageW(tray.Handle(), WM_SETTINGCHANGE, SPI_SETWORKAREA, 0);
    SendMessageW(tray.Handle(), WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER, 0);  // not the work area
    EXPECT_EQ(fake.shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY}));
    EXPECT_TRUE(tray.IsIconShown());
    tray.RemoveIcon();
    tray.RemoveIcon();  // once only
    EXPECT_EQ(fake.shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY, NIM_DELETE}));
    EXPECT_TRUE(fake.shell.icons.empty());
    EXPECT_FALSE(tray.IsIconShown());
}

TEST(TrayIcon, DoubleClickPostsTheDefaultCommandToTheTarget)
{
    ScopedFakeShell fake;
    TargetWindow target;
    CSystemTray tray;
    ASSERT_TRUE(tray.Create(kCallback, L"Sorvo", TestIcon(), 600));
    tray.SetTargetWindow(target.Handle());

    struct Case {
        UINT item;
        bool byPosition;
        UINT command;
    };
    for (Case const c : {Case{11840, false, 11840}, Case{11850, false, 11850}, Case{0, true, 11840},
                         Case{1, true, 11850}}) {
        ASSERT_TRUE(tray.SetMenuDefaultItem(c.item, c.byPosition)) << c.item;
        target.commands.clear();
        EXPECT_EQ(SendMessageW(tray.Handle(), kCallback, 600, WM_LBUTTONDBLCLK), 1);
        classlib::PumpPendingMessages();
        EXPECT_EQ(target.commands, std::vector<UINT>{c.command}) << c.item << " " << c.byPosition;
    }

    // Another icon's notification and other mouse messages do nothing.
    target.commands.clear();
    EXPECT_EQ(SendMessageW(tray.Handle(), kCallback, 601, WM_LBUTTONDBLCLK), 0);
    EXPECT_EQ(SendMessageW(tray.Handle(), kCallback, 600, WM_MOUSEMOVE), 0);
    classlib::PumpPendingMessages();
    EXPECT_TRUE(target.commands.empty());
}

TEST(TrayIcon, OnlyAnItemOfTheMenuBecomesTheDefault)
{
    ScopedFakeShell fake;
    TargetWindow target;
    CSystemTray tray;
    ASSERT_TRUE(tray.Create(kCallback, L"Sorvo", TestIcon(), 600));
    tray.SetTargetWindow(target.Handle());
    ASSERT_TRUE(tray.SetMenuDefaultItem(11850, false));
    EXPECT_FALSE(tray.SetMenuDefaultItem(12345, false));
    EXPECT_FALSE(tray.SetMenuDefaultItem(7, true));
    SendMessageW(tray.Handle(), kCallback, 600, WM_LBUTTONDBLCLK);
    classlib::PumpPendingMessages();
    EXPECT_EQ(target.commands, std::vector<UINT>{11850});
}

TEST(TrayIcon, RightClickShowsTheLocalizedMenuWithItsDefaultAndDestroysIt)
{
    ScopedFakeShell fake;
    app_test::ScopedInterfaceLanguage german(kQWGerman);
    TargetWindow target;
    CSystemTray tray;
    ASSERT_TRUE(tray.Create(kCallback, L"Sorvo", TestIcon(), 600));
    tray.SetTargetWindow(target.Handle());
    ASSERT_TRUE(tray.SetMenuDefaultItem(11850, false));
    for (int round = 0; round < 3; ++round) {
        target.shownMenu = nullptr;
        EXPECT_EQ(SendMessageW(tray.Handle(), kCallback, 600, WM_RBUTTONUP), 1);
        classlib::PumpPendingMessages();
        ASSERT_NE(target.shownMenu, nullptr);
        EXPECT_EQ(target.shownDefault, 11850u);
        EXPECT_EQ(target.firstItem, LoadLocalizedString(11840));
        EXPECT_FALSE(IsMenu(target.shownMenu));
    }
}

TEST(TrayRect, RoadsAsPlainFunctions)
{
    auto same = [](RECT a, RECT b) { return EqualRect(&a, &b) != FALSE; };
    // A right-edge taskbar without a tray window: 100 pixels ending 16 above its bottom.
    EXPECT_TRUE(same(TrayRectFromTaskbar(RECT{1180, 0, 1280, 1024}, ABE_RIGHT), RECT{1180, 924, 1280, 1008}));
    EXPECT_TRUE(same(TrayRectFromTaskbar(RECT{0, 0, 60, 800}, ABE_LEFT), RECT{0, 700, 60, 784}));
    EXPECT_TRUE(same(TrayRectFromTaskbar(RECT{0, 994, 1280, 1024}, ABE_BOTTOM), RECT{1180, 994, 1264, 1024}));
    EXPECT_TRUE(same(TrayRectFromTaskbar(RECT{0, 0, 1280, 30}, ABE_TOP), RECT{1180, 0, 1264, 30}));
    EXPECT_TRUE(same(TrayRectFromWorkArea(RECT{0, 0, 1280, 994}), RECT{1130, 964, 1280, 994}));
    // The clock beside the icons (horizontal taskbar, up to 5 pixels short) or under them.
    EXPECT_TRUE(same(TrayRectWithoutClock(RECT{1000, 994, 1280, 1024}, RECT{1200, 996, 1280, 1019}),
                     RECT{1000, 994, 1200, 1024}));
    EXPECT_TRUE(same(TrayRectWithoutClock(RECT{1180, 700, 1280, 1024}, RECT{1180, 980, 1280, 1000}),
                     RECT{1180, 1000, 1280, 1024}));
}

TEST(TrayHiding, MinimizeAndRestoreMoveAWindowUnderTheOwnerAndBack)
{
    HWND const window = CreateWindowExW(0, L"STATIC", L"tray hiding test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50,
                                        50, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    CSystemTray tray;
    tray.MinimizeToTray(window, true);
    HWND const owner = CSystemTray::TrayOwner();
    ASSERT_NE(owner, nullptr);
    EXPECT_EQ(GetAncestor(window, GA_PARENT), owner);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(IsWindowVisible(owner));
    HWND const found = FindWindowW(classlib::PlainWindowClass(0).c_str(), (GetProductName() + L"_tray").c_str());
    EXPECT_EQ(found, owner);
    EXPECT_EQ(FindWindowExW(found, nullptr, nullptr, L"tray hiding test"), window);

    tray.RestoreFromTray(window, false);
    EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(FindWindowExW(owner, nullptr, nullptr, L"tray hiding test"), nullptr);
    DestroyWindow(window);
}

TEST(TrayIcon, CyclesLeaveNoIconWindowAndOneOwner)
{
    ScopedFakeShell fake;
    HWND const window = CreateWindowExW(0, L"STATIC", L"tray cycle test", WS_OVERLAPPEDWINDOW, 50, 50, 300, 200,
                                        nullptr, nullptr, nullptr, nullptr);
    int const before = CountWindows(L"");
    for (int i = 0; i < 50; ++i) {
        CSystemTray tray;
        ASSERT_TRUE(tray.Create(kCallback, L"Sorvo", TestIcon(), 600));
        tray.SetMenuDefaultItem(i % 2 ? 11840 : 11850, false);
        tray.MinimizeToTray(window, false);
        tray.RestoreFromTray(window, false);
    }
    EXPECT_EQ(CountWindows(L""), before);
    EXPECT_EQ(CountWindows(GetProductName() + L"_tray"), 1);
    EXPECT_TRUE(fake.shell.icons.empty());
    DestroyWindow(window);
}

// One real add and delete: Wine's explorer keeps a tray window on the X server.
TEST(TrayIcon, TheRealShellTakesAndGivesBackTheIcon)
{
    ASSERT_NE(FindWindowW(L"Shell_TrayWnd", nullptr), nullptr);
    CSystemTray tray;
    ASSERT_TRUE(tray.Create(kCallback, L"Sorvo tray test", TestIcon(), 600));
    EXPECT_TRUE(tray.IsIconShown());
    tray.RemoveIcon();
    EXPECT_FALSE(tray.IsIconShown());
}

}  // namespace
