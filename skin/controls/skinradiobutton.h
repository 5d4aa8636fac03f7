// SkinRadioButton: a radio button drawn from a Radio record's state blocks (or, push-like, from a
// Button record). An automatic radio button checks itself on a click and unchecks the other radio
// buttons of its group (the siblings between WS_GROUP marks).
#ifndef SORVO_SKIN_CONTROLS_SKINRADIOBUTTON_H
#define SORVO_SKIN_CONTROLS_SKINRADIOBUTTON_H

#include "controls/skinbuttonbase.h"

class SkinRadioButton : public SkinButtonBase {
public:
    explicit SkinRadioButton(SkinLiveWindow* owner);
    void DrawControl(HDC dc) override { DrawCheckLike(dc, true); }
    void OnClicked() override;
};

#endif
