// SkinScrollBarControl: a skinned "ScrollBar" control (a scroll bar that is a window of its own,
// not the bars in another window's frame). Once set up it handles the mouse itself and draws
// arrows, track and thumb from the ScrollBar record's blocks of its axis; it keeps a copy of the
// control's scroll values and hands every change on to the native control as well, so that
// detaching leaves the control exactly as the skinned one showed it.
//
// Until kSkinSetUp (posted by Attach) arrives the control behaves natively and shows the
// record's Border picture; a size-grip control keeps the native mouse handling for good.
#ifndef SORVO_SKIN_CONTROLS_SKINSCROLLBARCONTROL_H
#define SORVO_SKIN_CONTROLS_SKINSCROLLBARCONTROL_H

#include "controls/rangelayout.h"
#include "controls/skincontrol.h"

// The auto-repeat timer while an arrow or the track is held.
constexpr UINT_PTR kSkinScrollRepeatTimer = 200;

class SkinScrollBarControl : public SkinControl {
public:
    explicit SkinScrollBarControl(SkinLiveWindow* owner);

    SkinObject* SetSkinObject(SkinObject* record) override;
    bool Attach(HWND window) override;
    void Detach() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DrawControl(HDC dc) override;

    bool Ready() const { return mReady; }
    int HotPart() const { return mHot; }
    bool Tracking() const { return mTracking; }

protected:
    void OnMouseLeave() override;

private:
    struct Axis {
        bool vertical;
        std::int32_t length, thickness, arrow;
    };
    Axis AxisOf() const;
    int HitAt(POINT pt) const;
    void OnButtonDown(POINT pt);
    void OnMouseMove(WPARAM keys, POINT pt);
    void OnRepeat();
    // Ends a press: timer off, capture given back (unless it was taken away), the final
    // notifications sent. Nothing when no press is being tracked.
    void EndTracking(bool releaseCapture);
    void Notify(WORD code, std::int32_t position = 0);
    void TakeArrowSizes();
    LRESULT OnSetScrollInfo(WPARAM redraw, SCROLLINFO const* info);
    LRESULT OnGetScrollInfo(SCROLLINFO* info) const;
    void ReadNativeValues();
    void Repaint();

    bool mReady = false;          // the control's own values were read (kSkinSetUp)
    SkinScrollValues mInfo;       // the copy of the control's scroll values
    std::int32_t mDragOffset = 0; // cursor minus thumb start when a thumb drag began
    int mHot = kBarHitNone;       // the part under the pointer, or the pressed part while tracking
    bool mTracking = false;       // the left button is held on a part
    POINT mLast{};                // the pointer at the last mouse message (client coordinates)
    SIZE mVerticalArrow{};        // the arrow images' sizes (0: the system's metric)
    SIZE mHorizontalArrow{};
};

#endif
