// SkinControlBar: a skinned control bar of the class library ("AfxControlBar42..." and
// "AfxControlBar70..." windows): the ControlBar record's Background over its Color1 in the client
// area, mirrored for right-to-left windows.
#ifndef SORVO_SKIN_CONTROLS_SKINCONTROLBAR_H
#define SORVO_SKIN_CONTROLS_SKINCONTROLBAR_H

#include "controls/skincontrol.h"

class SkinControlBar : public SkinControl {
public:
    explicit SkinControlBar(SkinLiveWindow* owner);
    void DrawControl(HDC dc) override;
};

#endif
