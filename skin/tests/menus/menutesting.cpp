#include "menus/menutesting.h"

#include "api/vellumkit.h"
#include "win/skingdi.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

std::vector<OwnerEvent> gEvents;
std::function<void(HWND, UINT, WPARAM, LPARAM)> gHandler;
std::vector<HWND> gOwners;

bool Recorded(UINT message)
{
    switch (message) {
    case WM_COMMAND: case WM_SYSCOMMAND: case WM_MENUSELECT: case WM_INITMENUPOPUP: case WM_INITMENU:
    case WM_NCLBUTTONDOWN: case kSkinMenuLClickOutside: case kSkinMenuRClickOutside: case kSkinMenuMouseOutside:
    case kSkinMenuClosed: case kSkinMenuKey: case WM_MENUCHAR: case WM_LBUTTONDOWN:
    case WM_ENTERMENULOOP: case WM_EXITMENULOOP:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Recorded(message)) gEvents.push_back(OwnerEvent{message, wParam, lParam});
    if (gHandler) gHandler(window, message, wParam, lParam);
    // Commands are only recorded: a system command must not close or move the owner.
    if (message == WM_SYSCOMMAND || message == WM_NCLBUTTONDOWN) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

// One running script: its steps, the loop's root, its step and watchdog timers.
struct Run {
    std::vector<Step> steps;
    std::size_t next = 0;
    HWND root = nullptr;
    UINT_PTR timer = 0;
    UINT_PTR watchdog = 0;
    bool busy = false;
};
std::vector<std::vector<Step>> gPending;
std::vector<std::unique_ptr<Run>> gRuns;  // innermost last
int gWatchdog = 0;

Run* RunOfTimer(UINT_PTR id, bool watchdog)
{
    for (auto& run : gRuns)
        if ((watchdog ? run->watchdog : run->timer) == id) return run.get();
    return nullptr;
}

void CALLBACK StepProc(HWND, UINT, UINT_PTR id, DWORD)
{
    Run* const run = RunOfTimer(id, false);
    if (!run || run->busy) return;
    // One step per tick: the timer comes only once the queue is empty, so what a step posted has
    // been handled before the next step looks.
    run->busy = true;
    if (run->next < run->steps.size() && run->steps[run->next]()) ++run->next;
    run->busy = false;
}

void CALLBACK WatchdogProc(HWND, UINT, UINT_PTR id, DWORD)
{
    Run* const run = RunOfTimer(id, true);
    if (!run) return;
    ++gWatchdog;
    KillTimer(nullptr, run->watchdog);
    run->watchdog = 0;
    PostMessageW(run->root, WM_KEYDOWN, VK_ESCAPE, 0);
}

void OnRoot(HWND root)
{
    auto run = std::make_unique<Run>();
    if (!gPending.empty()) {
        run->steps = std::move(gPending.front());
        gPending.erase(gPending.begin());
    }
    run->root = root;
    run->timer = SetTimer(nullptr, 0, 15, &StepProc);
    run->watchdog = SetTimer(nullptr, 0, 10000, &WatchdogProc);
    gRuns.push_back(std::move(run));
}

// Runs whose loop has ended: their root window is gone.
void DropEndedRuns()
{
    while (!gRuns.empty() && !IsWindow(gRuns.back()->root)) {
        Run& run = *gRuns.back();
        EXPECT_EQ(run.next, run.steps.size()) << "the menu ended before its script did";
        KillTimer(nullptr, run.timer);
        if (run.watchdog) KillTimer(nullptr, run.watchdog);
        gRuns.pop_back();
    }
}

BOOL CALLBACK CountPopups(HWND window, LPARAM count)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == kSkinPopupMenuClass) ++*reinterpret_cast<int*>(count);
    return TRUE;
}

}  // namespace

std::vector<OwnerEvent>& OwnerEvents()
{
    return gEvents;
}

std::vector<OwnerEvent> OwnerEventsOf(UINT message)
{
    std::vector<OwnerEvent> out;
    for (auto const& e : gEvents)
        if (e.message == message) out.push_back(e);
    return out;
}

void SetOwnerHandler(std::function<void(HWND, UINT, WPARAM, LPARAM)> handler)
{
    gHandler = std::move(handler);
}

WNDPROC MenuOwnerProc()
{
    return &OwnerProc;
}

HWND MenuOwner(DWORD style, HWND parent)
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &OwnerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = L"SkinMenuOwner";
        RegisterClassW(&wc);
        registered = true;
    }
    HWND const window = CreateWindowExW(0, L"SkinMenuOwner", L"Owner", style, parent ? 0 : 100, parent ? 0 : 100, 400, 300,
                                        parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!parent) gOwners.push_back(window);
    return window;
}

void Script(std::vector<Step> steps)
{
    gPending.push_back(std::move(steps));
}

HWND CurrentRoot()
{
    return gRuns.empty() ? nullptr : gRuns.back()->root;
}

SkinPopupMenuWindow* PopupOf(HWND window)
{
    auto* const core = static_cast<SkinWindowCore*>(GetPropW(window, L"this"));
    return static_cast<SkinPopupMenuWindow*>(core);
}

SkinPopupMenuWindow* Deepest()
{
    SkinPopupMenuWindow* p = CurrentRoot() ? PopupOf(CurrentRoot()) : nullptr;
    while (p && p->Child()) p = p->Child();
    return p;
}

int WatchdogFired()
{
    return gWatchdog;
}

namespace {

SkinPopupMenuWindow* AtDepth(int depth)
{
    SkinPopupMenuWindow* p = CurrentRoot() ? PopupOf(CurrentRoot()) : nullptr;
    for (int i = 0; i < depth && p; ++i) p = p->Child();
    return p;
}

void PostToRoot(UINT message, WPARAM wParam, POINT screen)
{
    HWND const root = CurrentRoot();
    PlacePointer(screen);
    POINT at = screen;
    ScreenToClient(root, &at);
    PostMessageW(root, message, wParam, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

}  // namespace

POINT ItemPoint(int depth, int item)
{
    SkinPopupMenuWindow* const p = AtDepth(depth);
    if (!p) return POINT{-1000, -1000};
    RECT const r = p->ItemRect(item);
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(p->Hwnd(), &at);
    return at;
}

Step Key(UINT vk, LPARAM keyData)
{
    return [vk, keyData] {
        if (SkinPopupMenuWindow* p = Deepest()) PostMessageW(p->Hwnd(), WM_KEYDOWN, vk, keyData);
        return true;
    };
}

Step Message(UINT message, WPARAM wParam, LPARAM lParam)
{
    return [message, wParam, lParam] {
        if (SkinPopupMenuWindow* p = Deepest()) PostMessageW(p->Hwnd(), message, wParam, lParam);
        return true;
    };
}

Step Keys(std::initializer_list<UINT> keys)
{
    std::vector<UINT> const list(keys);
    return [list] {
        if (SkinPopupMenuWindow* p = Deepest())
            for (UINT vk : list) PostMessageW(p->Hwnd(), WM_KEYDOWN, vk, 0);
        return true;
    };
}

Step WaitForChild(int depth)
{
    return [depth] {
        SkinPopupMenuWindow* const p = AtDepth(depth);
        return p && IsWindowVisible(p->Hwnd());
    };
}

Step MoveTo(int depth, int item)
{
    return [depth, item] {
        PostToRoot(WM_MOUSEMOVE, 0, ItemPoint(depth, item));
        return true;
    };
}

Step MoveToScreen(POINT screen)
{
    return [screen] {
        PostToRoot(WM_MOUSEMOVE, 0, screen);
        return true;
    };
}

Step ClickAt(int depth, int item)
{
    return [depth, item] {
        PostToRoot(WM_LBUTTONDOWN, MK_LBUTTON, ItemPoint(depth, item));
        return true;
    };
}

Step ClickScreen(POINT screen, bool right)
{
    return [screen, right] {
        PostToRoot(right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON, screen);
        return true;
    };
}

Step Do(std::function<void()> action)
{
    return [action] {
        action();
        return true;
    };
}

Step Check(std::function<void()> assertion)
{
    return Do(std::move(assertion));
}

namespace {

std::unique_ptr<StaleMoveFilter> gFilter;

}  // namespace

void PumpFor(int ms, std::function<bool()> done)
{
    PumpMessagesFor(ms, done, DropEndedRuns);
}

int Track(HMENU menu, UINT flags, HWND owner, POINT at, bool systemMenu)
{
    int const result = TrackSkinPopupMenu(menu, flags, at.x, at.y, owner, systemMenu);
    DropEndedRuns();
    return result;
}

int LivePopupWindows()
{
    int count = 0;
    EnumThreadWindows(GetCurrentThreadId(), &CountPopups, reinterpret_cast<LPARAM>(&count));
    return count;
}

HMENU BuildMenu(std::initializer_list<MenuLine> lines)
{
    HMENU const menu = CreatePopupMenu();
    for (MenuLine const& line : lines) {
        if (std::wstring(line.text) == L"-") {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else if (line.submenu) {
            AppendMenuW(menu, MF_POPUP | MF_STRING | line.flags, reinterpret_cast<UINT_PTR>(line.submenu), line.text);
        } else {
            AppendMenuW(menu, MF_STRING | line.flags, line.id, line.text);
        }
    }
    return menu;
}

void MenuTest::SetUp()
{
    gEvents.clear();
    gHandler = nullptr;
    gWatchdog = 0;
    gPending.clear();
    mGdi = SkinGdiLiveObjects();
    SetSkinMenuTrackHook(&OnRoot);
    // Stale moves are dropped for the whole test: the scripts post moves of their own, and an
    // echo inside a menu's loop would undo them.
    gFilter = std::make_unique<StaleMoveFilter>();
    ASSERT_TRUE(gFilter->Installed());
    SetPointerPump([](int ms, std::function<bool()> const& done) { PumpFor(ms, done); });
    MovePointerTo(POINT{1200, 1000});  // parked away from every menu
    ASSERT_EQ(SkinLibInit(GetModuleHandleW(nullptr), L"Sorvo", 0, 0), 1);
    ASSERT_EQ(SkinLoadFromFile(SKIN_DEFAULT_SKIN_W), 1);
}

void MenuTest::TearDown()
{
    DropEndedRuns();
    EXPECT_TRUE(gRuns.empty()) << "a menu loop outlived its test";
    EXPECT_EQ(gWatchdog, 0) << "the watchdog had to end a menu";
    gHandler = nullptr;
    for (HWND owner : gOwners)
        if (IsWindow(owner)) DestroyWindow(owner);
    gOwners.clear();
    PumpFor(0);
    EXPECT_EQ(LivePopupWindows(), 0) << "popup windows left";
    SkinLibExit();
    SetSkinMenuTrackHook(nullptr);
    SetPointerPump(nullptr);
    gFilter.reset();
    EXPECT_EQ(SkinGdiLiveObjects(), mGdi) << "GDI objects leaked";
}

void MenuTest::ExpectOwnerRestored(HWND owner, WNDPROC proc)
{
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(owner, GWLP_WNDPROC)), proc);
    EXPECT_EQ(GetPropW(owner, L"SKIN_WNDPROC"), nullptr);
    EXPECT_EQ(GetPropW(owner, L"SKIN_MENUROOTS"), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

int CountEnds()
{
    int ends = 0;
    for (auto const& e : OwnerEventsOf(WM_MENUSELECT))
        if (e.wParam == kMenuEnd && e.lParam == 0) ++ends;
    return ends;
}
