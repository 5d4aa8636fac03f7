// SkinListView: a list view ("SysListView32") with a skinned border and skinned scroll bars; its
// items, header and focus stay the control's own, and it takes its colours from the record.
// Owner-drawn (LVS_OWNERDRAWFIXED) list views stay native.
//
// Record fields: Color1 the background (of the control and of item texts), Color2 the text.
// The colours the control had are given back by Detach.
//
// On operating-system classes 3 and 4 the toolkit redirects the scroll-bar calls of a module by
// patching its import table. A thumb drag scrolls the control through LVM_SCROLL by the distance
// the thumb moved (whole items of the control's own height in report view). Where the control's
// calls are not redirected, its own bars (read through the saved functions) are copied into the
// skinned ones after every message that may move the content. Where they are (the system's common
// controls module imports them like any other), the skinned bars are the control's own state:
// copying the untouched system bars over them would undo every scroll, so nothing is copied.
#ifndef SORVO_SKIN_CONTROLS_SKINLISTVIEW_H
#define SORVO_SKIN_CONTROLS_SKINLISTVIEW_H

#include "controls/skinborderedcontrol.h"

class SkinListView : public SkinBorderedControl {
public:
    explicit SkinListView(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    SkinObject* SetSkinObject(SkinObject* record) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The pixels one unit of the vertical scroll position stands for: one item's height in
    // report and list view (1 without items), 1 in icon and small-icon view.
    int VerticalUnit() const;

protected:
    // Erase and paint are the control's own.
    bool SkinPaints() const override { return false; }
    LRESULT OnEraseBackground(HDC dc) override;

private:
    void SetColours();
    LRESULT OnScroll(UINT message, WPARAM wParam, LPARAM lParam);
    // The thumb position of a SB_THUMBTRACK message: the skinned bar's 32-bit track position when
    // its low word is the message's 16-bit one, else the message's.
    int ThumbPosition(int bar, WPARAM wParam) const;
};

// The control's own scroll state of one bar: the skinned bar's when its calls reach it, else the
// system bar's read through the saved function.
bool SkinReadOwnScrollInfo(HWND window, int bar, bool callsReachBars, SCROLLINFO& info);

#endif
