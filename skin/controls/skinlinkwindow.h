// SkinLinkWindow: a link window ("Link Window") drawn from the Static record: the control's own
// picture of its links, printed over the window colour, is put without that colour over the
// record's background (the parent's, with the transparent flag), all in one BitBlt. Without a
// record the control paints itself.
#ifndef SORVO_SKIN_CONTROLS_SKINLINKWINDOW_H
#define SORVO_SKIN_CONTROLS_SKINLINKWINDOW_H

#include "controls/skincontrol.h"

class SkinLinkWindow : public SkinControl {
public:
    explicit SkinLinkWindow(SkinLiveWindow* owner);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;
};

#endif
