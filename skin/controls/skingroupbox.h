// SkinGroupBox: a group box drawn from a GroupBox record: the frame image's border around the
// client (its top through the caption's middle) and the caption on its background. The box is
// transparent (WS_EX_TRANSPARENT, taken away again by Detach): its inside is the parent's, and
// the controls inside it are redrawn over the frame after each paint. A caption that gets shorter
// has the parent repaint where the longer one was.
//
// Record fields: Frame is the frame image; Background the caption's background image, drawn over
// Color1, whose margins are the caption margins; Value6 non-zero shows the parent's background
// under the caption instead; Caption is the caption's text style.
#ifndef SORVO_SKIN_CONTROLS_SKINGROUPBOX_H
#define SORVO_SKIN_CONTROLS_SKINGROUPBOX_H

#include "controls/skincontrol.h"
#include "controls/controllayout.h"

class SkinGroupBox : public SkinControl {
public:
    explicit SkinGroupBox(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;
    // The caption and frame rectangles for a caption (client coordinates).
    SkinGroupLayout Layout(HDC dc, wchar_t const* caption, int length) const;

private:
    void OnSetText(WPARAM wParam, LPARAM lParam, LRESULT& result);

    RECT mFrame{};  // the frame rectangle drawn last
    bool mFontChanged = false;
};

#endif
