// SkinUpDown: a skinned "msctls_updown32" drawn from a Spin record: two arrow halves, each in
// its normal, pressed, hot or disabled look. The native control keeps its mouse handling (its
// notifications and auto-repeat); the object only follows the pointer to pick the looks.
// A horizontal control in a skin without horizontal arrows shows the vertical ones turned on
// their side.
#ifndef SORVO_SKIN_CONTROLS_SKINUPDOWN_H
#define SORVO_SKIN_CONTROLS_SKINUPDOWN_H

#include "controls/skincontrol.h"

class SkinUpDown : public SkinControl {
public:
    // 0 none, 1 first half pressed, 2 second half pressed, 3 first half hot, 4 second half hot.
    enum State : int { kNone = 0, kFirstPressed = 1, kSecondPressed = 2, kFirstHot = 3, kSecondHot = 4 };

    explicit SkinUpDown(SkinLiveWindow* owner);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;
    int CurrentState() const { return mState; }

protected:
    void OnMouseLeave() override;

private:
    int HitAt(LPARAM lParam) const;
    void SetState(int state);
    // Both halves into area (split across its height when vertical).
    void DrawHalves(HDC dc, RECT const& area, bool vertical, std::size_t firstBlock);

    int mState = kNone;
};

#endif
