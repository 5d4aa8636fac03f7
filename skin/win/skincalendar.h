// The title buttons of a month calendar control, found by hit-testing its upper half.
#ifndef SORVO_SKIN_WIN_SKINCALENDAR_H
#define SORVO_SKIN_WIN_SKINCALENDAR_H

#include <windows.h>

// The rectangles (client coordinates) of the calendar's previous-month button (widened by 2
// pixels on every side) and next-month button; a button not found gives an empty rectangle.
void SkinMonthCalendarTitleButtons(HWND calendar, RECT& prev, RECT& next);

#endif
