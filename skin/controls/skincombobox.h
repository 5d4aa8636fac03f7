// SkinComboBox: a drop-down or drop-down-list combo box drawn by the skin: the border, the field
// with the current item's text, and the drop button with its hot and pressed images. An
// owner-draw-fixed combo box keeps its own item drawing, framed by the skin; owner-draw-variable
// and simple combo boxes stay native. Its edit field (a drop-down's) takes the record's colours.
//
// Record fields: Background is the border, its margins the inner margins of the field and the
// drop button; Image0 to Image3 the drop button normal, pressed, hot and disabled; Color1 and
// Color2 the field's background and text; Highlight and HighlightText the text area with the
// focus; BtnFace and GrayText the field and text of a disabled combo box.
#ifndef SORVO_SKIN_CONTROLS_SKINCOMBOBOX_H
#define SORVO_SKIN_CONTROLS_SKINCOMBOBOX_H

#include "controls/controllayout.h"
#include "controls/skincontrol.h"
#include "win/skingdi.h"

class SkinComboBoxObject;

class SkinComboBox : public SkinControl, public SkinControlColors {
public:
    explicit SkinComboBox(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    SkinObject* SetSkinObject(SkinObject* record) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnControlColor(UINT message, HDC dc, HWND control) override;
    void DrawControl(HDC dc) override;

    // 0 none, 1 the drop button is hot, 2 it is pressed.
    int HotPart() const { return mHot; }
    // The drop button image shown now (0 normal, 1 pressed, 2 hot, 3 disabled).
    int ButtonImage() const;
    SkinComboLayout Layout() const;

protected:
    void OnMouseLeave() override;
    void OnPaint() override;

private:
    SkinComboBoxObject const* Record() const;
    void Rebuild(SkinObject const* record);
    void DrawFrameAndButton(HDC dc, RECT const& client);
    void Repaint();

    bool mOwnerDraw = false;
    int mHot = 0;
    skingdi::Brush mBrush;
    skingdi::Brush mDisabledBrush;
};

#endif
