// SkinTreeView: a tree view ("SysTreeView32") with a skinned border, the skin's background under
// its own drawing (its COLOR_WINDOW pixels let the background through) and skinned scroll bars;
// it takes its colours from the record.
//
// Record fields: Color1 the background, Color2 the text, Value the colour of the lines between
// items. The colours the control had are given back by Detach.
//
// On operating-system classes 3 and 4 the skinned bars follow scrolling, expanding and the other
// messages that move the content, unless the control's own scroll-bar calls reach them already
// (see SkinListView).
#ifndef SORVO_SKIN_CONTROLS_SKINTREEVIEW_H
#define SORVO_SKIN_CONTROLS_SKINTREEVIEW_H

#include "controls/skinborderedcontrol.h"

class SkinTreeView : public SkinBorderedControl {
public:
    explicit SkinTreeView(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    SkinObject* SetSkinObject(SkinObject* record) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void SetColours();
};

#endif
