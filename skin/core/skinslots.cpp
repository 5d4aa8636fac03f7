#include "core/skinslots.h"

namespace {

SkinTipSlot gTip;
SkinTipCleanup gTipCleanup;
SkinSystemMenuSlot gSystemMenu = nullptr;
SkinTickClock gClock = nullptr;

}  // namespace

SkinTipSlot SetSkinTipSlot(SkinTipSlot slot)
{
    SkinTipSlot const previous = gTip;
    gTip = slot;
    return previous;
}

void SkinShowTip(SkinnedWindow* object, wchar_t const* text, SkinObject const* tooltipRecord)
{
    if (gTip.show) gTip.show(object, text, tooltipRecord);
}

void SkinHideTip(SkinnedWindow* object)
{
    if (gTip.hide) gTip.hide(object);
}

HWND SkinTipWindow()
{
    return gTip.window ? gTip.window() : nullptr;
}

SkinTipCleanup SetSkinTipCleanup(SkinTipCleanup cleanup)
{
    SkinTipCleanup const previous = gTipCleanup;
    gTipCleanup = cleanup;
    return previous;
}

void SkinForgetTip(SkinnedWindow const* object)
{
    if (gTipCleanup.forget) gTipCleanup.forget(object);
}

void SkinDropTipRecord()
{
    if (gTipCleanup.dropRecord) gTipCleanup.dropRecord();
}

SkinSystemMenuSlot SetSkinSystemMenuSlot(SkinSystemMenuSlot slot)
{
    SkinSystemMenuSlot const previous = gSystemMenu;
    gSystemMenu = slot;
    return previous;
}

int SkinOpenSystemMenu(HWND window)
{
    return gSystemMenu ? gSystemMenu(window) : 0;
}

SkinTickClock SetSkinTickClock(SkinTickClock clock)
{
    SkinTickClock const previous = gClock;
    gClock = clock;
    return previous;
}

DWORD SkinTickCount()
{
    return gClock ? gClock() : GetTickCount();
}
