// SkinDateTimePicker: a date-time picker ("SysDateTimePick32") drawn from a DateTime record, with
// a drop-down calendar of its own: a click on the drop button opens a "SysMonthCal32" popup and
// runs a modal loop on the window's thread until a day is picked or the user clicks elsewhere.
//
// The loop ends when a day is clicked (the date taken, the time of day kept, DTN_CLOSEUP and then
// DTN_DATETIMECHANGE sent as the native picker sends them), on a button press anywhere but in the
// calendar or its children (closed without a pick; the press is not passed on), when the picker
// or the calendar is destroyed, and on WM_QUIT (which is posted again after the loop). The
// calendar takes the picker's range (a day outside it could not be picked), opens on the
// picker's date (today for a picker without one) and stays inside the work area.
//
// Record fields (DateTime): Background drawn over Color1 behind an enabled picker's text; Image3
// drawn over Fill behind a disabled one's; Rect1 and Rect2 hold the enabled and the disabled
// text style in a text style's 16 bytes (zeros: Color2, and the system's grey text colour, without
// shadow); Image0 to Image2 the drop button normal, pressed (while the calendar is open) and
// disabled, each falling back to the others, drawn framed over the 3-D face colour.
#ifndef SORVO_SKIN_CONTROLS_SKINDATETIMEPICKER_H
#define SORVO_SKIN_CONTROLS_SKINDATETIMEPICKER_H

#include "controls/skincontrol.h"

class SkinDateTimePicker : public SkinControl {
public:
    explicit SkinDateTimePicker(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    void Detach() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;

    HWND Calendar() const { return mCalendar; }
    // The drop button (client coordinates); empty for an up-down picker.
    RECT DropButton() const;

private:
    // Opens the calendar and runs its loop; answers 1.
    LRESULT DropDown();
    void Notify(UINT code);

    HWND mCalendar = nullptr;
    bool mRemovedAppCanParse = false;
};

#endif
