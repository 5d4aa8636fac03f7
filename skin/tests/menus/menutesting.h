// What the popup-menu tests stand on: an owner window that records what a menu tells it, scripts
// of steps run from a thread timer inside a menu's own modal loop (each step posts input or waits
// for a window), a watchdog that ends a loop still running after 10 s, a real pointer whose stale
// moves under Wine never reach a window, and a fixture that starts the toolkit with the default
// skin and checks that every case ends balanced.
#ifndef SORVO_SKIN_TESTS_MENUS_MENUTESTING_H
#define SORVO_SKIN_TESTS_MENUS_MENUTESTING_H

#include "menus/skinpopupmenu.h"
#include "support/testpointer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <vector>

// What the owner saw, in order (sent and posted alike).
struct OwnerEvent {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<OwnerEvent>& OwnerEvents();
std::vector<OwnerEvent> OwnerEventsOf(UINT message);
// WM_MENUSELECT's wParam when a menu closes (with lParam 0).
constexpr WPARAM kMenuEnd = 0xFFFF0000;
// How many menu ends the owner has heard.
int CountEnds();
// A handler the owner runs first for a message (e.g. destroying a menu on WM_INITMENUPOPUP).
void SetOwnerHandler(std::function<void(HWND, UINT, WPARAM, LPARAM)> handler);
// A visible top-level owner window of the recording class.
HWND MenuOwner(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, HWND parent = nullptr);
WNDPROC MenuOwnerProc();

// A step returns true when done; false makes the script try it again at the next tick.
using Step = std::function<bool()>;
// The script for the next modal loop that starts (scripts queue up for nested loops).
void Script(std::vector<Step> steps);
// The root window of the innermost running loop, and its popup objects.
HWND CurrentRoot();
SkinPopupMenuWindow* PopupOf(HWND window);
SkinPopupMenuWindow* Deepest();  // the last popup of the current chain
// How often the watchdog had to end a loop.
int WatchdogFired();

// Steps.
Step Key(UINT vk, LPARAM keyData = 0);          // WM_KEYDOWN to the deepest popup
Step Message(UINT message, WPARAM wParam, LPARAM lParam);  // posted to the deepest popup
Step Keys(std::initializer_list<UINT> keys);     // several keys at once
Step WaitForChild(int depth);                    // until the chain has that many popups below the root
Step MoveTo(int depth, int item);                // the pointer to an item's middle (root-relative posting)
Step MoveToScreen(POINT screen);
Step ClickAt(int depth, int item);
Step ClickScreen(POINT screen, bool right = false);
Step Do(std::function<void()> action);           // runs once
Step Check(std::function<void()> assertion);     // runs once (EXPECTs inside)
// The screen point in the middle of an item of the popup `depth` levels below the root.
POINT ItemPoint(int depth, int item);

// Tracks a menu (the script queued last runs in its loop) and forgets the loop's script.
int Track(HMENU menu, UINT flags, HWND owner, POINT at = POINT{200, 150}, bool systemMenu = false);

// Pumps the thread's messages for at least `ms` milliseconds or until done() holds.
void PumpFor(int ms, std::function<bool()> done = nullptr);
// Windows of the popup class that still exist on this thread.
int LivePopupWindows();

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The owner's state is back to what it was before the menu: its procedure, no property left,
    // no capture.
    void ExpectOwnerRestored(HWND owner, WNDPROC proc);

private:
    long mGdi = 0;
};

// A menu built by a table: text (L"-" a separator), id, MF_* flags, a submenu or null.
struct MenuLine {
    wchar_t const* text;
    UINT id;
    UINT flags;
    HMENU submenu;
};
HMENU BuildMenu(std::initializer_list<MenuLine> lines);

#endif
