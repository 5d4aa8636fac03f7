// A top-level window with both standard bars for the scroll-bar tests: it records the scroll
// codes it receives, and knows where its bars' parts lie on the screen.
#ifndef SORVO_SKIN_TESTS_SCROLLBARS_SCROLLWINDOW_H
#define SORVO_SKIN_TESTS_SCROLLBARS_SCROLLWINDOW_H

#include <windows.h>

#include <vector>

struct ScrollCode {
    UINT message;
    int code;
    int pos;
    bool operator==(ScrollCode const& o) const { return message == o.message && code == o.code && pos == o.pos; }
};

class ScrollTestWindow {
public:
    // Shown only when asked: painting needs it, and hiding a shown top-level window costs the
    // X server a round of waiting without a window manager.
    explicit ScrollTestWindow(DWORD exStyle = 0, int width = 200, int height = 150, DWORD style = WS_OVERLAPPEDWINDOW,
                              bool show = false);
    ~ScrollTestWindow();
    ScrollTestWindow(ScrollTestWindow const&) = delete;
    ScrollTestWindow& operator=(ScrollTestWindow const&) = delete;

    HWND Get() const { return mWindow; }
    std::vector<ScrollCode> codes;
    int ncPaints = 0;  // WM_NCPAINT messages that reached the window's own procedure
    // Codes of one message (WM_HSCROLL or WM_VSCROLL), in order.
    std::vector<int> Codes(UINT message) const;

    // Screen points: the middle of the client area's neighbour strips where the bars lie.
    RECT ClientOnScreen() const;
    POINT VerticalAt(int fromTop) const;    // in the vertical bar, fromTop pixels below its top
    POINT HorizontalAt(int fromLeft) const;
    // Posts a press at a screen point with the given hit code and runs it.
    void Press(POINT screen, WPARAM hit);
    void MoveTo(POINT screen);    // WM_MOUSEMOVE in client coordinates
    void Release();               // WM_LBUTTONUP

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND mWindow = nullptr;
};

void SetValues(HWND window, int bar, int min, int max, int page, int pos);

// The height of a vertical scroll bar's arrow (the system's metric).
inline int Arrow() { return GetSystemMetrics(SM_CYVSCROLL); }

#endif
