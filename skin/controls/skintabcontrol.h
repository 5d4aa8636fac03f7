// SkinTabControl: a tab control ("SysTabControl32") drawn by the skin: background, page frame
// and every tab with its icon and text, on any of the four sides. It also paints the background
// of the controls on its pages (kSkinPaintBackground): they show the page behind them.
// Owner-drawn (TCS_OWNERDRAWFIXED) tab controls stay native.
//
// Record fields: Background the control's background (Value6 non-zero: the parent paints it
// instead), Pane the page frame, Tab0 to Tab3 the tab image and text colour of a normal,
// selected, highlighted and disabled tab (an empty image falls back to Tab0). Without a record
// the control paints itself.
//
// Tabs are composed as top tabs: left and right ones are turned onto their side (a quarter turn
// one way or the other), bottom ones keep the picture upright.
#ifndef SORVO_SKIN_CONTROLS_SKINTABCONTROL_H
#define SORVO_SKIN_CONTROLS_SKINTABCONTROL_H

#include "controls/skincontrol.h"

class SkinTabObject;

class SkinTabControl : public SkinControl {
public:
    explicit SkinTabControl(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;

    // The most characters of a tab's text that are read.
    static constexpr int kTextLimit = 260;

protected:
    void OnPaint() override;

private:
    SkinTabObject const* TabRecord() const;
    void DrawTab(HDC dc, SkinTabObject const& record, int index, RECT const& rect, int side, int selected);
    // Draws the tab's image and content into dc at rect, laid out as a top tab.
    void ComposeTab(HDC dc, SkinTabObject const& record, int set, RECT const& rect, wchar_t const* text, int image);
    LRESULT PaintChildBackground(HDC dc, HWND control);
};

#endif
