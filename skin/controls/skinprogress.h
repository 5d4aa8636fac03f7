// SkinProgress: a skinned "msctls_progress32" drawn from a ProgressBar record. Once set up
// (kSkinProgressReady, posted by Attach) the object keeps range, position and step itself and
// answers the PBM_ messages; Detach hands that state back to the native control.
//
// The bar is drawn in one of three modes: one bar image over the filled width, one image laid
// over the whole width of which the filled part shows, or whole chunks side by side. A vertical
// bar is drawn lying down and turned upright, so that it fills from the bottom.
#ifndef SORVO_SKIN_CONTROLS_SKINPROGRESS_H
#define SORVO_SKIN_CONTROLS_SKINPROGRESS_H

#include "controls/rangelayout.h"
#include "controls/skincontrol.h"

// Posted to itself by Attach: read the native control's state and take it over.
constexpr UINT kSkinProgressReady = 0x178F;

class SkinProgress : public SkinControl {
public:
    explicit SkinProgress(SkinLiveWindow* owner);

    bool Attach(HWND window) override;
    void Detach() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;

    bool Ready() const { return mReady; }
    SkinProgressRange const& State() const { return mState; }

private:
    void TakeNativeState();
    LRESULT SetRange(std::int32_t low, std::int32_t high);
    LRESULT MoveTo(std::int32_t pos);
    void PaintBorder();
    // The horizontal picture: track, then the bar over the filled width.
    void DrawFlat(HDC dc, RECT const& area);

    bool mReady = false;
    SkinProgressRange mState;
};

#endif
