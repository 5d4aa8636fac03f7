// SkinTrackbar: a skinned "msctls_trackbar32" drawn from a Slider record: the background (or,
// with the record's transparent flag, what lies under the control), the channel and the thumb
// at the rectangles the native control reports. A vertical trackbar is drawn as its horizontal
// twin and turned onto the window by a quarter turn, so one set of images serves both.
//
// The native control keeps its mouse and keyboard handling; the picture follows it.
#ifndef SORVO_SKIN_CONTROLS_SKINTRACKBAR_H
#define SORVO_SKIN_CONTROLS_SKINTRACKBAR_H

#include "controls/skincontrol.h"

class SkinTrackbar : public SkinControl {
public:
    explicit SkinTrackbar(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    void Detach() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;

private:
    // Draws the horizontal picture: width x height, channel and thumb in its coordinates.
    void DrawFlat(HDC dc, RECT const& area, RECT const& channel, RECT const& thumb, bool backgroundDone);

    bool mAddedBoth = false;  // Attach set TBS_BOTH; Detach clears it again (and nothing else)
};

#endif
