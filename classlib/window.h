// Window: a C++ object bound to one window handle.
//
// One static window procedure serves every window of the layer. It finds the object through a
// window property (never GWLP_USERDATA, which controls and the skinning toolkit may use) and
// forwards the message to the object's WindowProc, which looks it up in the class's message map
// and otherwise passes it to the window's previous procedure (Default()).
//
// A window comes to an object in one of three ways:
//   - CreateEx of a class whose procedure is ours (PlainWindowClass, or a class registered with
//     Window::StaticProc): the object sees every message from the first one on;
//   - CreateEx of any other class (a common control): the window is subclassed right after
//     creation;
//   - Subclass of an existing window (a dialog's control).
// Unsubclass puts the previous procedure back only while ours is the outermost one: when
// someone (the skinning toolkit) subclassed the window after us, the object just lets go and our
// procedure stays in the chain, passing every message on unchanged.
//
// Lifetime: the object must outlive its window, or destroy it first. ~Window destroys a window it
// created and unsubclasses one it subclassed. Windows that own themselves (frames, views)
// SetAutoDelete(true): the object deletes itself after WM_NCDESTROY. When the application's main
// window is destroyed, the layer posts WM_QUIT.
#pragma once

#include "classlib/message_map.h"

#include <windows.h>

#include <string>

namespace classlib {

namespace detail {
INT_PTR CALLBACK BindingDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

class Window : public CommandTarget {
    CLASSLIB_MESSAGE_MAP()

public:
    Window();
    ~Window() override;

    HWND Handle() const { return window_; }
    explicit operator bool() const { return window_ != nullptr; }

    // The object bound to `window`, or null.
    static Window* FromHandle(HWND window);

    // Creates the window (see the header comment). `idOrMenu` is the control id of a child window
    // or the menu of a top-level one. The class may be null: PreCreateWindow then chooses (the
    // default is PlainWindowClass(CS_DBLCLKS, arrow, window brush, no icon)). False on failure.
    bool CreateEx(DWORD exStyle, wchar_t const* className, std::wstring const& title, DWORD style,
                  RECT const& rect, HWND parent, UINT_PTR idOrMenu);

    // Binds this object to an existing window by subclassing it. False when the object already
    // has a window or the window already has an object.
    bool Subclass(HWND window);
    // Subclasses the child with id `id` of `parent`.
    bool SubclassDlgItem(UINT id, HWND parent);
    // Lets go of a subclassed window (see the header comment) and returns its handle.
    HWND Unsubclass();

    // DestroyWindow on the bound window, if any.
    void Destroy();

    // The static procedure of every window of the layer; register classes with it.
    static LRESULT CALLBACK StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Called on the window and each parent in turn by the message pump before a message is
    // dispatched; true means the message was handled (translated) and is not dispatched.
    virtual bool PreTranslateMessage(MSG& message);

    // Lets a class change the creation parameters; false cancels the creation.
    virtual bool PreCreateWindow(CREATESTRUCTW& create);

    // Convenience wrappers of the bound window.
    HWND Item(UINT id) const { return GetDlgItem(window_, static_cast<int>(id)); }
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return SendMessageW(window_, message, wParam, lParam);
    }
    bool Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return PostMessageW(window_, message, wParam, lParam) != FALSE;
    }
    std::wstring Text() const;
    void SetText(std::wstring const& text) const { SetWindowTextW(window_, text.c_str()); }
    bool IsVisible() const { return window_ && IsWindowVisible(window_); }
    UINT ControlId() const { return static_cast<UINT>(GetDlgCtrlID(window_)); }

protected:
    // The message handling of the object: the message map, then Default(). Classes override it
    // only for things a map cannot say (a message before everything else).
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Looks `message` up in the map (commands, notifications, reflection included); true when
    // handled, with the result in message.result.
    bool DispatchMapped(Message& message);

    // The message being handled, passed to the previous procedure unchanged.
    LRESULT Default();
    // Any message to the previous procedure (DefWindowProcW for our own classes).
    LRESULT CallPrevious(UINT message, WPARAM wParam, LPARAM lParam);

    // WM_COMMAND: commands go over OnCmdMsg's route; control notifications are first offered to
    // the control (reflection), then to this window's Control entries.
    virtual bool OnCommand(WPARAM wParam, LPARAM lParam);
    // WM_NOTIFY: reflection to the sending control, then this window's Notify entries.
    virtual bool OnNotify(WPARAM wParam, LPARAM lParam, LRESULT& result);

    // After WM_NCDESTROY, when the object no longer has a window.
    virtual void PostNcDestroy();
    void SetAutoDelete(bool autoDelete) { autoDelete_ = autoDelete; }

private:
    friend class Dialog;
    friend class FormView;
    friend INT_PTR CALLBACK detail::BindingDialogProc(HWND, UINT, WPARAM, LPARAM);
    // Binds to a window whose procedure is ours from its first message.
    void AttachCreated(HWND window);
    // Binds a dialog window (it is subclassed; the dialog procedure stays under ours).
    bool AttachDialog(HWND window) { return Subclass(window); }
    void Detach();
    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    bool OfferReflected(HWND child, Message& message);

    HWND window_ = nullptr;
    WNDPROC previous_ = nullptr;  // null for our own classes: DefWindowProcW
    bool created_ = false;        // we created the window (the destructor destroys it)
    bool autoDelete_ = false;
    bool creating_ = false;       // inside CreateEx: a failed creation never deletes the object
    bool destroyed_ = false;      // WM_NCDESTROY seen; PostNcDestroy runs when depth_ is back at 0
    int depth_ = 0;               // nesting of Dispatch on this object
    Message const* current_ = nullptr;  // the message WindowProc is handling, for Default()
};

// The name of a window class whose procedure is ours, registered on first use. The name depends
// only on the four arguments, so windows of the same kind in two processes share a class name
// (a second copy of the program finds the first copy's windows with FindWindowW by it).
std::wstring PlainWindowClass(UINT style, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                              HICON icon = nullptr);

}  // namespace classlib
