// SkinButtonBase: what push buttons, check boxes and radio buttons share. The mouse and the space
// bar press the button (the pressed flag), a completed press clicks it (OnClicked, then
// BN_CLICKED posted to the parent), and every change of look is drawn at once through the window
// DC instead of waiting for WM_PAINT. A press ends without a click when the capture or the focus
// is lost. A push-like button takes the outline of its Button record's normal image.
#ifndef SORVO_SKIN_CONTROLS_SKINBUTTONBASE_H
#define SORVO_SKIN_CONTROLS_SKINBUTTONBASE_H

#include "controls/skincontrol.h"

class SkinButtonObject;

class SkinButtonBase : public SkinControl {
public:
    SkinButtonBase(SkinLiveWindow* owner, std::uint32_t typeId);
    ~SkinButtonBase() override;

    // Owner-drawn buttons stay native; else the shared attach and the push-like region.
    bool Attach(HWND window) override;
    void Detach() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The button's own reaction to a completed click (none for push buttons).
    virtual void OnClicked() {}
    // The skin's first record of the class's own type.
    SkinObject const* GetDefaultObject() const;
    // Draws the control now through a window DC: one memory picture, one BitBlt. Nothing for a
    // hidden control.
    virtual void RedrawNow();

    bool Pressed() const { return mPressed; }
    // The Button record a push-like look draws from: a Button record as it is, a check box's or
    // radio's named button, "PushLikeButton", else the skin's first Button record.
    SkinButtonObject const* PushLikeRecord() const;

protected:
    // Sets the window region to the shape of the record's normal image at the client size; a
    // region the system took is its own from then on.
    void BuildRegion(SkinButtonObject const* record);
    void RemoveRegion();
    // Draws an image set's image and the button's content (icon, bitmap or text).
    void DrawPushContent(HDC dc, SkinButtonObject const& record, int set, bool centreByDefault);
    // A check box's or radio button's look: push-like, or a state block's background, glyph and text.
    void DrawCheckLike(HDC dc, bool radio);
    // The state block a check box or radio button shows now.
    int CurrentBlock(bool radio) const;
    void Click();
    void EndPress();

private:
    bool mPressed = false;
    bool mSpaceDown = false;  // the space bar went down on this button
    bool mHasRegion = false;
};

#endif
