#include "skinsyscolor.h"

#ifdef _WIN32
#include <windows.h>

SkinColor SkinGetSysColor(int index)
{
    return GetSysColor(index);
}

#else

SkinColor SkinGetSysColor(int index)
{
    // The classic scheme, index by index (COLOR_SCROLLBAR .. COLOR_MENUBAR).
    static SkinColor const kTable[kSkinSysColorCount] = {
        0xC8D0D4, 0x6B2F2F, 0x6A240A, 0x808080, 0xC8D0D4, 0xFFFFFF, 0x000000, 0x000000,
        0x000000, 0xFFFFFF, 0xC8D0D4, 0xC8D0D4, 0x808080, 0x6A240A, 0xFFFFFF, 0xC8D0D4,
        0x808080, 0x808080, 0x000000, 0xC8D0D4, 0xFFFFFF, 0x404040, 0xC8D0D4, 0x000000,
        0xE1FFFF, 0x000000, 0x800000, 0xF0CAA6, 0xC0C0C0, 0x6A240A, 0xC8D0D4,
    };
    return index >= 0 && index < kSkinSysColorCount ? kTable[index] : 0;
}

#endif
