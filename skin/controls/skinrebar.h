// SkinRebar: a skinned "ReBarWindow32": the record's background, each band's image and its text
// (Rect1 holds the text's left, top and bottom margins in the band, Color2 its colour). Without a
// record it draws nothing of its own.
#ifndef SORVO_SKIN_CONTROLS_SKINREBAR_H
#define SORVO_SKIN_CONTROLS_SKINREBAR_H

#include "controls/skincontrol.h"

#include <commctrl.h>

#include <cstddef>

// The band information the rebar is asked for: the layout through the header size, at either
// pointer size (a literal size fits only one of them, and the control then reads an older layout).
constexpr UINT kSkinRebarBandInfoSize = offsetof(REBARBANDINFOW, cxHeader) + sizeof(UINT);

class SkinRebar : public SkinControl {
public:
    explicit SkinRebar(SkinLiveWindow* owner);
    void DrawControl(HDC dc) override;
};

#endif
