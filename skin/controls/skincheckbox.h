// SkinCheckBox: a check box drawn from a CheckBox record's seven state blocks (or, push-like, from
// a Button record). An automatic check box toggles on a click, a three-state one cycles
// unchecked, checked, indeterminate; other kinds leave the state to the application.
#ifndef SORVO_SKIN_CONTROLS_SKINCHECKBOX_H
#define SORVO_SKIN_CONTROLS_SKINCHECKBOX_H

#include "controls/skinbuttonbase.h"

class SkinCheckBox : public SkinButtonBase {
public:
    explicit SkinCheckBox(SkinLiveWindow* owner);
    void DrawControl(HDC dc) override { DrawCheckLike(dc, false); }
    void OnClicked() override;
};

#endif
