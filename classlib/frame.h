// FrameWindow: the program's top-level frame with a view between its bars.
//
// LoadFrame(id) builds the frame from the resources with that id: the menu, the accelerator
// table and the icon (any of them may be missing), and the title from string `id` (its first
// line). During its WM_CREATE the frame creates the view from the CreateContext it was given,
// so a derived frame's WM_CREATE handler must call FrameWindow::OnCreate first, then create its
// bars. Bars (ToolBar, StatusBar) register themselves with the frame when created; the frame
// lays out the visible top bars at the top, the visible bottom bars at the bottom and the view
// in between (RecalcLayout, on every WM_SIZE and ShowControlBar).
//
// Commands: the frame's route is the active view (and through it the document), then the
// frame's own map, then the application object. WM_INITMENUPOPUP runs the update handlers of
// every item of the popup on that route; an item without update handler is enabled exactly when
// the route has a command handler for it.
//
// Status prompts: hovering a menu item or a toolbar button shows the first line of
// GetMessageString(id) in the status bar; leaving the menu or the toolbar shows the idle text
// GetMessageString(kIdleMessageId). GetMessageString defaults to the string-table text.
//
// The frame owns itself: it is deleted after its window is destroyed.
#pragma once

#include "classlib/window.h"

#include <functional>
#include <memory>
#include <vector>

namespace classlib {

class Document;
class View;
class StatusBar;

// What the frame needs to build its view during WM_CREATE.
struct CreateContext {
    Document* document = nullptr;
    std::function<std::unique_ptr<View>()> makeView;
};

class FrameWindow : public Window {
    CLASSLIB_MESSAGE_MAP()

public:
    static constexpr UINT kViewId = 59648;          // control id of the frame's view
    static constexpr UINT kIdleMessageId = 57345;   // the status text between prompts
    static constexpr UINT kToolBarId = 59392;
    static constexpr UINT kStatusBarId = 59393;

    FrameWindow();
    ~FrameWindow() override;

    // Creates the frame (hidden unless `style` has WS_VISIBLE). False on failure; the object is
    // then still the caller's.
    bool LoadFrame(UINT resourceId, DWORD style = WS_OVERLAPPEDWINDOW, HWND parent = nullptr,
                   CreateContext* context = nullptr);
    UINT ResourceId() const { return resourceId_; }
    HACCEL Accelerators() const { return accelerators_; }

    View* GetActiveView() const { return activeView_; }
    void SetActiveView(View* view) { activeView_ = view; }

    // The view's first update (OnInitialUpdate), then ShowWindow(show) on the frame.
    void InitialUpdateFrame(int show);

    // The frame's accelerators for `message`; true when one was translated.
    bool TranslateFrameAccelerator(MSG& message);
    bool PreTranslateMessage(MSG& message) override;
    bool OnCmdMsg(UINT id, CommandPhase phase, CmdUI* ui) override;

    // Bars: registered by ToolBar / StatusBar creation; laid out by RecalcLayout.
    enum class BarSide { Top, Bottom };
    void AddControlBar(Window& bar, BarSide side);
    void RemoveControlBar(Window& bar);
    void ShowControlBar(Window& bar, bool show);
    void RecalcLayout();
    // The client rectangle the view gets (between the visible bars).
    RECT ViewRect() const;

    void SetStatusBar(StatusBar* bar) { statusBar_ = bar; }
    StatusBar* GetStatusBar() const { return statusBar_; }
    // The first line of `text` into the status bar (nothing without one).
    void SetMessageText(std::wstring const& text);
    void SetMessageText(UINT id) { SetMessageText(GetMessageString(id)); }
    virtual std::wstring GetMessageString(UINT id) const;

protected:
    bool PreCreateWindow(CREATESTRUCTW& create) override;
    void PostNcDestroy() override;

    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnSize(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
    LRESULT OnMenuSelect(WPARAM wParam, LPARAM lParam);
    LRESULT OnExitMenuLoop(WPARAM wParam, LPARAM lParam);
    void OnToolBarHotItem(NMHDR* header, LRESULT* result);

private:
    struct Bar {
        Window* window;
        BarSide side;
    };

    UINT resourceId_ = 0;
    HACCEL accelerators_ = nullptr;
    std::wstring className_;
    CreateContext* context_ = nullptr;  // only during LoadFrame
    View* activeView_ = nullptr;
    StatusBar* statusBar_ = nullptr;
    std::vector<Bar> bars_;
};

}  // namespace classlib
