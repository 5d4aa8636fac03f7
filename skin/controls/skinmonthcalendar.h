// SkinMonthCalendar: a month calendar ("SysMonthCal32") printed by the control itself over the
// skin's background, in the record's colours, with the previous- and next-month title buttons
// drawn from the record's images over the control's own.
//
// Record fields (MonthCalendar): Background drawn over Color1, which is also the calendar's
// background colour (MCSC_BACKGROUND); Color2 the day text (MCSC_TEXT); Color0 to Color3 the
// month background, title background, title text and the trailing days' text; Image0 to Image2
// the previous-month button normal, pressed and disabled, Image3 to Image5 the next-month button
// in the same states (drawn by the Application record's colour key; an empty pressed image falls
// back to the normal one, empty disabled images leave the normal ones).
#ifndef SORVO_SKIN_CONTROLS_SKINMONTHCALENDAR_H
#define SORVO_SKIN_CONTROLS_SKINMONTHCALENDAR_H

#include "controls/skincontrol.h"

class SkinMonthCalendar : public SkinControl {
public:
    explicit SkinMonthCalendar(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    SkinObject* SetSkinObject(SkinObject* record) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;

    // 0 none, 1 the previous-month button, 2 the next-month button.
    int Pressed() const { return mPressed; }
    RECT PreviousButton() const { return mPrevious; }
    RECT NextButton() const { return mNext; }

private:
    int ButtonAt(POINT point) const;
    void SetPressed(int button);
    void ApplyColours();

    RECT mPrevious{};
    RECT mNext{};
    int mPressed = 0;
};

#endif
