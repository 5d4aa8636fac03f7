// The places where the window core reaches pieces of the toolkit that live elsewhere or that
// tests must replace: the shared tooltip, the skinned system menu and the tick clock.
//
// The tooltip and the popup menus are built on the core, so the core cannot call them directly:
// they put their functions into these slots when the toolkit starts. Until then a tip is not shown
// and a system menu is not opened. A system menu runs a modal loop, so tests put recorders here.
#ifndef SORVO_SKIN_CORE_SKINSLOTS_H
#define SORVO_SKIN_CORE_SKINSLOTS_H

#include <windows.h>

class SkinObject;
class SkinnedWindow;

// The shared tooltip: show it for an object with its text and Tooltip record (null: the skin's
// first), hide it when that object owns it, and the tooltip's window (null while there is none).
struct SkinTipSlot {
    void (*show)(SkinnedWindow* object, wchar_t const* text, SkinObject const* tooltipRecord) = nullptr;
    void (*hide)(SkinnedWindow* object) = nullptr;
    HWND (*window)() = nullptr;
};
// Puts the functions in place (a slot with null members empties it) and answers the previous ones.
SkinTipSlot SetSkinTipSlot(SkinTipSlot slot);
void SkinShowTip(SkinnedWindow* object, wchar_t const* text, SkinObject const* tooltipRecord);
void SkinHideTip(SkinnedWindow* object);
HWND SkinTipWindow();

// What keeps the shared tooltip from pointing at what has ended: an ending object is forgotten as
// the tip's owner and source, and a skin about to be deleted takes the tooltip's record with it.
struct SkinTipCleanup {
    void (*forget)(SkinnedWindow const* object) = nullptr;
    void (*dropRecord)() = nullptr;
};
SkinTipCleanup SetSkinTipCleanup(SkinTipCleanup cleanup);
void SkinForgetTip(SkinnedWindow const* object);
void SkinDropTipRecord();

// The skinned system menu of a window; answers the menu loop's result (0 while the slot is empty).
using SkinSystemMenuSlot = int (*)(HWND window);
SkinSystemMenuSlot SetSkinSystemMenuSlot(SkinSystemMenuSlot slot);
int SkinOpenSystemMenu(HWND window);

// The millisecond tick count that double presses are timed with (null: GetTickCount).
using SkinTickClock = DWORD (*)();
SkinTickClock SetSkinTickClock(SkinTickClock clock);
DWORD SkinTickCount();

#endif
