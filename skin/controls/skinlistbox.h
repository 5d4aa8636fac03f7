// SkinListBox: a list box (and the list of a simple combo box) with a skinned border, the skin's
// background under its own items and skinned scroll bars. Owner-drawn list boxes stay native.
// Record fields: Color1 the background, Color2 the text.
#ifndef SORVO_SKIN_CONTROLS_SKINLISTBOX_H
#define SORVO_SKIN_CONTROLS_SKINLISTBOX_H

#include "controls/skinborderedcontrol.h"
#include "win/skingdi.h"

class SkinListBox : public SkinBorderedControl, public SkinControlColors {
public:
    explicit SkinListBox(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    SkinObject* SetSkinObject(SkinObject* record) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnControlColor(UINT message, HDC dc, HWND control) override;

private:
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);

    skingdi::Brush mBrush;
};

#endif
