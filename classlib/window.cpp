#include "classlib/window.h"

#include "classlib/app.h"
#include "classlib/strings.h"

namespace classlib {

namespace {

wchar_t const kObjectProperty[] = L"SorvoWindowObject";
// The procedure under ours; it stays on a window whose object let go while another subclass sat
// on top of ours, so that our procedure can keep passing messages on.
wchar_t const kPreviousProperty[] = L"SorvoWindowPrevious";

// The object whose window is being created with a class procedure of ours; the window's first
// message binds it.
thread_local Window* tCreating = nullptr;

bool ClassProcedureIsOurs(wchar_t const* className, HINSTANCE instance)
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    if (!GetClassInfoExW(instance, className, &info) && !GetClassInfoExW(nullptr, className, &info))
        return false;
    return info.lpfnWndProc == &Window::StaticProc;
}

std::wstring Hex(ULONG_PTR value)
{
    static wchar_t const kDigits[] = L"0123456789abcdef";
    std::wstring text;
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value);
    return text;
}

}  // namespace

MessageMap const& Window::ClassMap()
{
    static MessageMap const map(&CommandTarget::ClassMap(), {});
    return map;
}

Window::Window() = default;

Window::~Window()
{
    if (!window_) return;
    HWND const window = window_;
    if (created_) {
        // Let go first: the derived parts of this object are already gone, so the messages of the
        // destruction must not reach it.
        RemovePropW(window, kObjectProperty);
        window_ = nullptr;
        DestroyWindow(window);
    } else {
        Unsubclass();
    }
}

Window* Window::FromHandle(HWND window)
{
    return window ? static_cast<Window*>(GetPropW(window, kObjectProperty)) : nullptr;
}

bool Window::PreCreateWindow(CREATESTRUCTW&)
{
    return true;
}

bool Window::PreTranslateMessage(MSG&)
{
    return false;
}

bool Window::CreateEx(DWORD exStyle, wchar_t const* className, std::wstring const& title, DWORD style,
                      RECT const& rect, HWND parent, UINT_PTR idOrMenu)
{
    if (window_) return false;
    CREATESTRUCTW create{};
    create.dwExStyle = exStyle;
    create.lpszClass = className;
    create.lpszName = title.c_str();
    create.style = static_cast<LONG>(style);
    create.x = rect.left;
    create.y = rect.top;
    create.cx = rect.right - rect.left;
    create.cy = rect.bottom - rect.top;
    create.hwndParent = parent;
    create.hMenu = reinterpret_cast<HMENU>(idOrMenu);
    create.hInstance = GetModuleHandleW(nullptr);
    if (!PreCreateWindow(create)) return false;
    std::wstring defaultClass;
    if (!create.lpszClass) {
        defaultClass = PlainWindowClass(CS_DBLCLKS, LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)),
                                        reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
        create.lpszClass = defaultClass.c_str();
    }
    bool const ours = ClassProcedureIsOurs(create.lpszClass, create.hInstance);
    if (ours) tCreating = this;
    creating_ = true;
    HWND const window = CreateWindowExW(create.dwExStyle, create.lpszClass, create.lpszName,
                                        static_cast<DWORD>(create.style), create.x, create.y,
                                        create.cx, create.cy, create.hwndParent, create.hMenu,
                                        create.hInstance, create.lpCreateParams);
    creating_ = false;
    if (tCreating == this) tCreating = nullptr;
    if (!window) {
        window_ = nullptr;
        return false;
    }
    if (!ours && !Subclass(window)) {
        DestroyWindow(window);
        return false;
    }
    created_ = true;
    return true;
}

void Window::AttachCreated(HWND window)
{
    window_ = window;
    previous_ = nullptr;
    created_ = true;
    SetPropW(window, kObjectProperty, this);
}

bool Window::Subclass(HWND window)
{
    if (window_ || !window || FromHandle(window) || GetPropW(window, kPreviousProperty)) return false;
    SetPropW(window, kObjectProperty, this);
    window_ = window;
    previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Window::StaticProc)));
    SetPropW(window, kPreviousProperty, reinterpret_cast<HANDLE>(previous_));
    return true;
}

bool Window::SubclassDlgItem(UINT id, HWND parent)
{
    return Subclass(GetDlgItem(parent, static_cast<int>(id)));
}

HWND Window::Unsubclass()
{
    HWND const window = window_;
    if (!window) return nullptr;
    RemovePropW(window, kObjectProperty);
    bool const outermost =
        GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&Window::StaticProc);
    if (previous_ && outermost) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        RemovePropW(window, kPreviousProperty);
    }
    // Otherwise our procedure stays in the chain below the newer subclass and passes messages on
    // through the kept previous-procedure property.
    window_ = nullptr;
    previous_ = nullptr;
    created_ = false;
    return window;
}

void Window::Destroy()
{
    if (window_) DestroyWindow(window_);
}

std::wstring Window::Text() const
{
    return GetWindowString(window_);
}

void Window::Detach()
{
    HWND const window = window_;
    if (!window) return;
    RemovePropW(window, kObjectProperty);
    RemovePropW(window, kPreviousProperty);
    window_ = nullptr;
    previous_ = nullptr;
    created_ = false;
    App* const app = App::Current();
    if (app && app->MainWindow() == this) {
        app->SetMainWindow(nullptr);
        PostQuitMessage(0);
    }
}

LRESULT CALLBACK Window::StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* self = FromHandle(window);
    if (!self && tCreating) {
        self = tCreating;
        tCreating = nullptr;
        self->AttachCreated(window);
    }
    if (self) return self->Dispatch(message, wParam, lParam);
    auto const previous = reinterpret_cast<WNDPROC>(GetPropW(window, kPreviousProperty));
    if (previous) {
        LRESULT const result = CallWindowProcW(previous, window, message, wParam, lParam);
        if (message == WM_NCDESTROY) RemovePropW(window, kPreviousProperty);
        return result;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Window::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    Message current;
    current.window = window_;
    current.id = message;
    current.wParam = wParam;
    current.lParam = lParam;
    Message const* const outer = current_;
    current_ = &current;
    ++depth_;
    LRESULT const result = WindowProc(message, wParam, lParam);
    current_ = outer;
    if (message == WM_NCDESTROY) {
        Detach();
        destroyed_ = true;
    }
    // A window destroyed inside one of its own handlers is finished only when the outermost
    // message returns: the handlers still on the stack use the object.
    if (--depth_ == 0 && destroyed_) {
        destroyed_ = false;
        if (!creating_) PostNcDestroy();  // may delete this
    }
    return result;
}

LRESULT Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    Message mapped;
    mapped.window = window_;
    mapped.id = message;
    mapped.wParam = wParam;
    mapped.lParam = lParam;
    if (DispatchMapped(mapped)) return mapped.result;
    return Default();
}

LRESULT Window::Default()
{
    if (!current_) return 0;
    return CallPrevious(current_->id, current_->wParam, current_->lParam);
}

LRESULT Window::CallPrevious(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND const window = window_ ? window_ : (current_ ? current_->window : nullptr);
    if (previous_) return CallWindowProcW(previous_, window, message, wParam, lParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

bool Window::DispatchMapped(Message& message)
{
    switch (message.id) {
    case WM_COMMAND:
        if (OnCommand(message.wParam, message.lParam)) {
            message.result = 0;
            return true;
        }
        break;
    case WM_NOTIFY:
        if (OnNotify(message.wParam, message.lParam, message.result)) return true;
        break;
    case WM_DRAWITEM:
        if (OfferReflected(reinterpret_cast<DRAWITEMSTRUCT*>(message.lParam)->hwndItem, message)) return true;
        break;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (message.lParam && OfferReflected(reinterpret_cast<HWND>(message.lParam), message)) return true;
        break;
    default:
        break;
    }
    if (MessageMap::Entry const* entry = GetMessageMap().FindMessage(message.id))
        return entry->call(*this, message, nullptr);
    return false;
}

bool Window::OfferReflected(HWND child, Message& message)
{
    Window* const control = FromHandle(child);
    if (!control || control == this) return false;
    UINT code = 0;
    if (message.id == WM_COMMAND) code = HIWORD(message.wParam);
    if (message.id == WM_NOTIFY) code = reinterpret_cast<NMHDR*>(message.lParam)->code;
    MessageMap::Entry const* entry = control->GetMessageMap().FindReflected(message.id, code);
    return entry && entry->call(*control, message, nullptr);
}

bool Window::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT const id = LOWORD(wParam);
    UINT const code = HIWORD(wParam);
    auto const control = reinterpret_cast<HWND>(lParam);
    if (control) {
        Message message;
        message.window = window_;
        message.id = WM_COMMAND;
        message.wParam = wParam;
        message.lParam = lParam;
        if (OfferReflected(control, message)) return true;
        if (MessageMap::Entry const* entry = GetMessageMap().FindControl(id, code))
            return entry->call(*this, message, nullptr);
        // A notification other than a click stays with this window.
        if (code != BN_CLICKED) return false;
    }
    return OnCmdMsg(id, CommandPhase::Execute, nullptr);
}

bool Window::OnNotify(WPARAM, LPARAM lParam, LRESULT& result)
{
    auto* const header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return false;
    Message message;
    message.window = window_;
    message.id = WM_NOTIFY;
    message.wParam = header->idFrom;
    message.lParam = lParam;
    if (OfferReflected(header->hwndFrom, message) ||
        [&] {
            MessageMap::Entry const* entry = GetMessageMap().FindNotify(header->idFrom, header->code);
            return entry && entry->call(*this, message, nullptr);
        }()) {
        result = message.result;
        return true;
    }
    return false;
}

void Window::PostNcDestroy()
{
    if (autoDelete_) delete this;
}

std::wstring PlainWindowClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    std::wstring name = L"SorvoWnd:" + Hex(style) + L":" + Hex(reinterpret_cast<ULONG_PTR>(cursor)) + L":" +
                        Hex(reinterpret_cast<ULONG_PTR>(background)) + L":" +
                        Hex(reinterpret_cast<ULONG_PTR>(icon));
    HINSTANCE const instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW info{};
    info.cbSize = sizeof info;
    if (GetClassInfoExW(instance, name.c_str(), &info)) return name;
    info.style = style;
    info.lpfnWndProc = &Window::StaticProc;
    info.hInstance = instance;
    info.hCursor = cursor;
    info.hbrBackground = background;
    info.hIcon = icon;
    info.lpszClassName = name.c_str();
    RegisterClassExW(&info);
    return name;
}

}  // namespace classlib
