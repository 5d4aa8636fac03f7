// The system colours the skin serves to GetSysColor and GetSysColorBrush.
//
// The colour replacements run on any thread while the toolkit swaps or deletes skins, so they never
// touch a skin: they copy from a snapshot that the toolkit publishes whenever it makes a skin
// current or clears it. Brushes are made once per distinct colour on first use and live until the
// redirection is removed, since window classes keep the brushes they were given.
#ifndef SORVO_SKIN_HOOKS_SKINCOLORS_H
#define SORVO_SKIN_HOOKS_SKINCOLORS_H

#include "skinsyscolor.h"

#include <windows.h>

class SkinDataManager;

struct SkinSysColorSnapshot {
    bool present = false;      // the skin has a SysColorTable record
    bool switchedOff = false;  // the skin says its table is unused
    COLORREF colors[kSkinSysColorCount] = {};
};

// The snapshot of a skin (null: no skin): the first 31 colours of its table and its switch.
SkinSysColorSnapshot SkinSysColorSnapshotOf(SkinDataManager const* skin);
void SkinPublishSysColors(SkinSysColorSnapshot const& snapshot);
void SkinPublishSysColors(SkinDataManager const* skin);

// The skin's colour for a GetSysColor index (entry 0 for an index outside 0 to 30); false when
// the system must answer.
bool SkinServedSysColor(int index, COLORREF& colour);
// The skin's brush for an index, or null when the system must answer.
HBRUSH SkinServedSysColorBrush(int index);
// Frees the brushes made so far (at removal of the redirection).
void SkinFreeSysColorBrushes();

#endif
