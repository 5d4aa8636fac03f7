// CImageButtonWithStyle: a push button showing a bitmap or an icon (BS_BITMAP or BS_ICON) that
// keeps the system's visual style. The plain control drops the style for image buttons on some
// systems, so while themes are active the button draws itself in its parent's reflected
// NM_CUSTOMDRAW: the themed push-button background for its state, then the image, placed by its
// alignment styles, greyed when the button is disabled. Without themes (or without the
// visual-styles library, see CVisualStylesLoader) the platform draws it as usual.
//
// The placement and the state are plain functions, tested on their own.
#pragma once

#include "classlib/window.h"

#include <windows.h>
#include <commctrl.h>

// Where an image of `image` size goes in the content rectangle, by the button's style: from the
// left with BS_LEFT or when wider than the rectangle, to the right edge with BS_RIGHT, else
// centred; at the top with BS_TOP, the bottom with BS_BOTTOM, else centred (a taller image
// counts as the rectangle's height).
POINT PlaceButtonImage(RECT const& content, SIZE image, LONG_PTR style);

// The themed push-button state (PBS_*): disabled 4, pressed 3, hot 2, default 5, normal 1.
int ButtonThemeState(LONG_PTR style, UINT itemState);

// The size of a bitmap from its header, of an icon from its colour bitmap, or half its mask's
// height when it has none. False (size 0) for a null or unreadable image.
bool ButtonImageSize(HANDLE image, bool bitmap, SIZE& size);

class CImageButtonWithStyle : public classlib::Window {
    CLASSLIB_MESSAGE_MAP()

public:
    // What the custom draw answers for `draw` (CDRF_DODEFAULT or CDRF_SKIPDEFAULT).
    LRESULT CustomDraw(NMCUSTOMDRAW const& draw);

private:
    bool OnCustomDraw(classlib::Message& message);
    void DrawImage(HDC dc, RECT const& content, LONG_PTR style);
};
