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
//
// The control's picture is kept between paints: every control on a page asks for the part under
// it, and drawing the whole tab control for each of them costs far more than the page itself. The
// picture is drawn again when the control paints, when it has anything invalid, and after every
// change that need not invalidate it (a skin, size, font, style or tab change); a control whose
// background is its parent's is never kept, since the parent may change under it.
#ifndef SORVO_SKIN_CONTROLS_SKINTABCONTROL_H
#define SORVO_SKIN_CONTROLS_SKINTABCONTROL_H

#include "controls/skincontrol.h"
#include "win/skingdi.h"

class SkinTabObject;

class SkinTabControl : public SkinControl {
public:
    explicit SkinTabControl(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    void Detach() override;
    SkinObject* SetSkinObject(SkinObject* record) override;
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
    // Draws the control into the kept picture (made or remade at the client size); false when
    // there is no picture to draw into.
    bool RenderPicture(HDC like, int width, int height);
    bool PictureUsable(int width, int height) const;
    void DropPicture() { mPictureValid = false; }

    skingdi::Bitmap mPicture;
    int mPictureWidth = 0, mPictureHeight = 0;
    bool mPictureValid = false;
};

// Whether a tab control message can change what the control looks like (the getters cannot).
bool SkinTabMessageChangesLook(UINT message);

#endif
