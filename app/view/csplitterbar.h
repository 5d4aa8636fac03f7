// CSplitterBar: a thin bar between two sibling panes that the user drags to share the space.
//
// Only the horizontal bar (a top and a bottom pane, the bar moving up and down) is built; the
// program has no other. While the left button is held an inverted rectangle follows the pointer
// on the parent; on release the bar and both panes move and the parent gets
// kSplitterMovedMessage (0, 0). The bar is drawn in the skin's "Splitter" colours when skinning
// is on, else in the system button colours.
//
// Limits: the bar may be dropped between the first pane's top and the second pane's bottom, each
// less the minimum pane size. When the panes are too low for two minimum panes the range is
// empty and no drag starts.
#pragma once

#include "classlib/window.h"

#include <windows.h>

class CSplitterBar : public classlib::Window {
    CLASSLIB_MESSAGE_MAP()

public:
    static constexpr UINT kSplitterMovedMessage = WM_APP + 0x3E8;
    static constexpr UINT kSkinChangedMessage = WM_APP + 0x34;

    CSplitterBar() = default;
    // Destroys the bar while it is still a CSplitterBar, so that it leaves the toolkit.
    ~CSplitterBar() override { Destroy(); }

    // Creates the bar as child `id` of `parent`.
    bool Create(DWORD style, RECT const& rect, HWND parent, UINT id);
    void SetMinPaneSize(int size) { minPane_ = size < 0 ? 0 : size; }
    // Places the bar on the first pane's bottom edge, lays both panes out and sets the limits.
    void SetPanes(HWND first, HWND second);

    bool Dragging() const { return dragging_; }
    int LowerLimit() const { return lower_; }
    int UpperLimit() const { return upper_; }
    COLORREF Background() const { return background_; }

private:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);
    LRESULT OnPaint(WPARAM wParam, LPARAM lParam);
    LRESULT OnNcHitTest(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonDown(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseMove(WPARAM wParam, LPARAM lParam);
    LRESULT OnLButtonUp(WPARAM wParam, LPARAM lParam);
    LRESULT OnCaptureChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSkinChanged(WPARAM wParam, LPARAM lParam);

    void LoadSplitterColors();
    void LayoutPanes();
    // Draws the tracker with its top at the parent's client y (erasing the last one).
    void TrackAt(POINT screenPoint);
    void EraseTracker();
    RECT BarInParent() const;

    RECT barRect_{};      // screen coordinates
    RECT lastTracker_{};  // parent client coordinates, valid while trackerShown_
    bool trackerShown_ = false;
    bool dragging_ = false;
    HWND first_ = nullptr;
    HWND second_ = nullptr;
    int lower_ = 0;
    int upper_ = 0;
    int minPane_ = 0;     // never negative
    bool skinned_ = false;
    COLORREF background_ = GetSysColor(COLOR_BTNFACE);
    COLORREF highlight_ = GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF shadow_ = GetSysColor(COLOR_BTNSHADOW);
};
