// SkinToolbar: a skinned "ToolbarWindow32". It draws the background and every button itself
// from the ToolBar record (Background over Color1; Image0 normal, Image1 hot, Image2 pressed or
// checked, Image3 disabled button backgrounds; Color2 the button text in every state), the images
// from the toolbar's own image lists, and shows its button tips in
// the shared tooltip: the text of the button under the pointer when the delay ends, asked from the
// parent first (in the interface language) and else the tip part of the command's prompt string.
//
// While skinned, the toolbar's own tooltip control is switched off, so that only one tip shows.
// A toolbar docked left or right of a control bar draws its background turned upright.
#ifndef SORVO_SKIN_CONTROLS_SKINTOOLBAR_H
#define SORVO_SKIN_CONTROLS_SKINTOOLBAR_H

#include "controls/skincontrol.h"
#include "tooltip/skintooltipwindow.h"

#include <commctrl.h>

#include <string>

class SkinToolbar : public SkinControl, public SkinTipSource {
public:
    explicit SkinToolbar(SkinLiveWindow* owner);
    ~SkinToolbar() override;

    bool Attach(HWND window) override;
    void Detach() override;
    void OnNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;
    // Tips follow the buttons (WM_MOUSEMOVE), not the control.
    void ShowTip() override {}
    std::wstring GetTipText(POINT screen) override;
    // A text for the toolbar as a whole (empty for none). Setting one keeps the toolbar's own
    // tooltip control switched off: the bar style bit this stands for (0x10) is no toolbar
    // window style, so the window style is left alone.
    std::wstring GetTipText() override { return mTipText; }
    void SetTipText(std::wstring text);

    // 0x1000 left, 0x4000 right, 0x2000 top, 0x8000 bottom of the class library's control bar
    // that holds it; 1 for any other parent.
    std::uint32_t DockSide() const;
    int HotIndex() const { return mHot; }

protected:
    void OnMouseLeave() override;

private:
    void DrawBackground(HDC dc, RECT const& rect);
    void DrawButton(HDC dc, int index, bool hot, bool anyText);
    // The image and text of a button in its content rectangle.
    void DrawButtonContent(HDC dc, TBBUTTON const& button, RECT const& content, bool hot, bool enabled, bool anyText);
    std::wstring ButtonText(int command);
    void SetOwnTipsActive(bool active);

    int mHot = -1;  // the button the tip was last started for
    std::wstring mTipText;
};

#endif
