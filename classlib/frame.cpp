#include "classlib/frame.h"

#include "classlib/app.h"
#include "classlib/bars.h"
#include "classlib/docview.h"
#include "classlib/strings.h"

#include <commctrl.h>

#include <algorithm>

namespace classlib {

MessageMap const& FrameWindow::ClassMap()
{
    using On = Handlers<FrameWindow>;
    static MessageMap const map(&Window::ClassMap(), {
        On::Message(WM_CREATE, &FrameWindow::OnCreate),
        On::Message(WM_SIZE, &FrameWindow::OnSize),
        On::Message(WM_SETFOCUS, &FrameWindow::OnSetFocus),
        On::Message(WM_INITMENUPOPUP, &FrameWindow::OnInitMenuPopup),
        On::Message(WM_MENUSELECT, &FrameWindow::OnMenuSelect),
        On::Message(WM_EXITMENULOOP, &FrameWindow::OnExitMenuLoop),
        On::NotifyRange(0, 0xFFFF, TBN_HOTITEMCHANGE, &FrameWindow::OnToolBarHotItem),
    });
    return map;
}

FrameWindow::FrameWindow()
{
    SetAutoDelete(true);
}

FrameWindow::~FrameWindow() = default;

bool FrameWindow::LoadFrame(UINT resourceId, DWORD style, HWND parent, CreateContext* context)
{
    resourceId_ = resourceId;
    HMODULE const module = ResourceModule();
    accelerators_ = LoadAcceleratorsW(module, MAKEINTRESOURCEW(resourceId));
    HMENU const menu = LoadMenuW(module, MAKEINTRESOURCEW(resourceId));
    context_ = context;
    RECT const rect{static_cast<LONG>(CW_USEDEFAULT), static_cast<LONG>(CW_USEDEFAULT),
                    static_cast<LONG>(CW_USEDEFAULT), static_cast<LONG>(CW_USEDEFAULT)};
    bool const created = CreateEx(0, nullptr, FirstLine(LoadResourceString(resourceId, module)), style,
                                  rect, parent, reinterpret_cast<UINT_PTR>(menu));
    context_ = nullptr;
    if (!created && menu) DestroyMenu(menu);
    return created;
}

bool FrameWindow::PreCreateWindow(CREATESTRUCTW& create)
{
    if (!create.lpszClass) {
        // CW_USEDEFAULT in x and cx is how the platform picks a default placement; cy then
        // follows cx.
        create.cx = CW_USEDEFAULT;
        create.cy = CW_USEDEFAULT;
        HICON const icon = LoadIconW(ResourceModule(), MAKEINTRESOURCEW(resourceId_));
        className_ = PlainWindowClass(CS_DBLCLKS, LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)),
                                      reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)), icon);
        create.lpszClass = className_.c_str();
    }
    return true;
}

void FrameWindow::PostNcDestroy()
{
    activeView_ = nullptr;
    Window::PostNcDestroy();
}

LRESULT FrameWindow::OnCreate(WPARAM, LPARAM)
{
    if (context_ && context_->makeView) {
        std::unique_ptr<View> view = context_->makeView();
        if (!view) return -1;
        if (context_->document) context_->document->AddView(*view);
        if (!view->CreateView(*this, kViewId)) {
            if (context_->document) context_->document->RemoveView(*view);
            return -1;
        }
        activeView_ = view.release();  // the view owns itself from here
    }
    return 0;
}

void FrameWindow::InitialUpdateFrame(int show)
{
    if (activeView_) activeView_->OnInitialUpdate();
    RecalcLayout();
    ShowWindow(Handle(), show);
}

bool FrameWindow::TranslateFrameAccelerator(MSG& message)
{
    if (!accelerators_ || !Handle()) return false;
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
    return TranslateAcceleratorW(Handle(), accelerators_, &message) != 0;
}

bool FrameWindow::PreTranslateMessage(MSG& message)
{
    return TranslateFrameAccelerator(message);
}

bool FrameWindow::OnCmdMsg(UINT id, CommandPhase phase, CmdUI* ui)
{
    if (activeView_ && activeView_->OnCmdMsg(id, phase, ui)) return true;
    if (DispatchOwnCommand(id, phase, ui)) return true;
    App* const app = App::Current();
    return app && app->OnCmdMsg(id, phase, ui);
}

void FrameWindow::AddControlBar(Window& bar, BarSide side)
{
    RemoveControlBar(bar);
    bars_.push_back({&bar, side});
}

void FrameWindow::RemoveControlBar(Window& bar)
{
    bars_.erase(std::remove_if(bars_.begin(), bars_.end(), [&](Bar const& b) { return b.window == &bar; }),
                bars_.end());
    if (statusBar_ == &bar) statusBar_ = nullptr;
}

void FrameWindow::ShowControlBar(Window& bar, bool show)
{
    if (!bar.Handle()) return;
    ShowWindow(bar.Handle(), show ? SW_SHOWNOACTIVATE : SW_HIDE);
    RecalcLayout();
}

RECT FrameWindow::ViewRect() const
{
    RECT client{};
    GetClientRect(Handle(), &client);
    for (Bar const& bar : bars_) {
        HWND const window = bar.window->Handle();
        if (!window || !(GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE)) continue;
        RECT rect{};
        GetWindowRect(window, &rect);
        LONG const height = rect.bottom - rect.top;
        if (bar.side == BarSide::Top) client.top += height;
        else client.bottom -= height;
    }
    if (client.bottom < client.top) client.bottom = client.top;
    return client;
}

void FrameWindow::RecalcLayout()
{
    if (!Handle()) return;
    RECT client{};
    GetClientRect(Handle(), &client);
    LONG top = client.top;
    LONG bottom = client.bottom;
    LONG const width = client.right - client.left;
    for (Bar const& bar : bars_) {
        HWND const window = bar.window->Handle();
        if (!window || !(GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE)) continue;
        // The common controls know their own height: let them size themselves, then place them.
        SendMessageW(window, bar.side == BarSide::Top ? TB_AUTOSIZE : WM_SIZE, 0, 0);
        RECT rect{};
        GetWindowRect(window, &rect);
        LONG const height = rect.bottom - rect.top;
        if (bar.side == BarSide::Top) {
            MoveWindow(window, client.left, top, width, height, TRUE);
            top += height;
        } else {
            bottom -= height;
            MoveWindow(window, client.left, bottom, width, height, TRUE);
        }
    }
    if (bottom < top) bottom = top;
    if (activeView_ && activeView_->Handle())
        MoveWindow(activeView_->Handle(), client.left, top, width, bottom - top, TRUE);
}

void FrameWindow::SetMessageText(std::wstring const& text)
{
    if (statusBar_ && statusBar_->Handle()) statusBar_->SetPaneText(FirstLine(text));
}

std::wstring FrameWindow::GetMessageString(UINT id) const
{
    return LoadResourceString(id);
}

LRESULT FrameWindow::OnSize(WPARAM, LPARAM)
{
    RecalcLayout();
    return 0;
}

LRESULT FrameWindow::OnSetFocus(WPARAM, LPARAM)
{
    if (activeView_ && activeView_->Handle()) SetFocus(activeView_->Handle());
    return 0;
}

LRESULT FrameWindow::OnInitMenuPopup(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(lParam)) return Default();  // the window menu keeps its own states
    UpdateMenuItems(*this, reinterpret_cast<HMENU>(wParam));
    return 0;
}

LRESULT FrameWindow::OnMenuSelect(WPARAM wParam, LPARAM lParam)
{
    UINT const item = LOWORD(wParam);
    UINT const flags = HIWORD(wParam);
    if (flags == 0xFFFF && lParam == 0) {
        SetMessageText(kIdleMessageId);  // the menu closed
    } else if ((flags & (MF_POPUP | MF_SEPARATOR | MF_SYSMENU)) || item == 0) {
        SetMessageText(kIdleMessageId);
    } else {
        SetMessageText(item);
    }
    return 0;
}

LRESULT FrameWindow::OnExitMenuLoop(WPARAM, LPARAM)
{
    SetMessageText(kIdleMessageId);
    return 0;
}

void FrameWindow::OnToolBarHotItem(NMHDR* header, LRESULT* result)
{
    auto const* hot = reinterpret_cast<NMTBHOTITEM const*>(header);
    if ((hot->dwFlags & HICF_LEAVING) || hot->idNew == 0) SetMessageText(kIdleMessageId);
    else SetMessageText(static_cast<UINT>(hot->idNew));
    *result = 0;  // allow the hot-item change
}

}  // namespace classlib
