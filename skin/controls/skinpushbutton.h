// SkinPushButton: a push button drawn from a Button record's six image sets (normal, pressed,
// default, focused, hot, disabled) with its icon, bitmap or text centred by default. The button
// takes the outline of its normal image (pixels of the colour key cut away), rebuilt for every
// record and size.
#ifndef SORVO_SKIN_CONTROLS_SKINPUSHBUTTON_H
#define SORVO_SKIN_CONTROLS_SKINPUSHBUTTON_H

#include "controls/skinbuttonbase.h"

class SkinPushButton : public SkinButtonBase {
public:
    explicit SkinPushButton(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    SkinObject* SetSkinObject(SkinObject* record) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;
    // The image set the button shows now.
    int CurrentSet() const;
    bool IsDefault() const { return mDefault; }

private:
    bool mDefault = false;
};

#endif
