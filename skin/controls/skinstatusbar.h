// SkinStatusBar: a skinned "msctls_statusbar32": the record's background, each part's pane and
// its text cut with an ellipsis. Without a StatusBar record in the skin it draws from a default
// record of its own. Owner-drawn parts hold a value, not a text: their pane is drawn empty.
//
// Record fields (StatusBar): Background over the 3-D face colour behind the whole bar; Bar, the
// pane, over it in each part, whose left and right margins also keep the part's text off the
// pane's sides; Color2 the text colour.
#ifndef SORVO_SKIN_CONTROLS_SKINSTATUSBAR_H
#define SORVO_SKIN_CONTROLS_SKINSTATUSBAR_H

#include "controls/skincontrol.h"
#include "skinrecords.h"

class SkinStatusBar : public SkinControl {
public:
    explicit SkinStatusBar(SkinLiveWindow* owner);

    SkinObject* SetSkinObject(SkinObject* record) override;
    bool Attach(HWND window) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;
    bool MayStayWithoutRecord() const override { return true; }

private:
    SkinStatusBarObject mOwn;  // the record while the skin gives none
};

#endif
