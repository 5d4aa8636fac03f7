// The frame's bars: a toolbar and a status bar over the common controls.
//
// Toolbar resources are our own RCDATA of 16-bit little-endian values:
//   button width, button height, count, then `count` command ids (0 is a separator).
// In a resource script:  128 RCDATA { 24, 22, 3, 11800, 0, 11810 }
// Button images are the owner's business (TB_SETIMAGELIST); button i (not counting separators)
// shows image i.
#pragma once

#include "classlib/frame.h"

#include <string>
#include <vector>

namespace classlib {

class ToolBar : public Window {
public:
    // Flat, with tooltips, at the top of the frame, registered with it.
    bool Create(FrameWindow& frame, UINT id = FrameWindow::kToolBarId);
    // Loads the buttons of RCDATA `resourceId` (see above). False when the resource is missing
    // or malformed; the toolbar then keeps the buttons it had.
    bool LoadToolBar(UINT resourceId);

    int ButtonCount() const;                // separators included
    UINT CommandAt(int index) const;        // 0 for a separator or a bad index
    int IndexOf(UINT command) const;        // -1 when absent
    void HideButton(UINT command, bool hide);
    bool IsButtonHidden(UINT command) const;
    SIZE ButtonSize() const { return buttonSize_; }

private:
    SIZE buttonSize_{24, 22};
};

class StatusBar : public Window {
public:
    // One pane, at the bottom of the frame, registered as the frame's status bar.
    bool Create(FrameWindow& frame, UINT id = FrameWindow::kStatusBarId);
    void SetPaneText(std::wstring const& text);
    std::wstring PaneText() const;
};

// Parses a toolbar resource (see above) into its button size and command ids; false when the
// data are shorter than their count says.
bool ParseToolBarResource(void const* data, size_t size, SIZE& buttonSize, std::vector<UINT>& commands);

}  // namespace classlib
