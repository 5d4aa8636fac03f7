#include "classlib/dialog.h"

#include "classlib/app.h"
#include "classlib/modal.h"
#include "classlib/strings.h"

#include <algorithm>
#include <utility>

namespace classlib {

namespace {

// Posted to a modal dialog from WM_INITDIALOG: it arrives once the modal loop runs.
UINT DialogUpMessage()
{
    static UINT const message = RegisterWindowMessageW(L"SorvoDialogUp");
    return message;
}

UINT_PTR const kWatchdogTimer = 0x5D0E;

RECT PlatformWorkArea(RECT const& rect)
{
    RECT workArea{};
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &monitor)) return monitor.rcWork;
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0)) GetClientRect(GetDesktopWindow(), &workArea);
    return workArea;
}

WorkAreaFinder& CurrentWorkAreaFinder()
{
    static WorkAreaFinder finder;
    return finder;
}

RECT WorkAreaOf(RECT const& rect)
{
    WorkAreaFinder const& finder = CurrentWorkAreaFinder();
    return finder ? finder(rect) : PlatformWorkArea(rect);
}

RECT WindowRect(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

}  // namespace

WorkAreaFinder SetWorkAreaFinder(WorkAreaFinder finder)
{
    WorkAreaFinder previous = std::move(CurrentWorkAreaFinder());
    CurrentWorkAreaFinder() = std::move(finder);
    return previous;
}

RECT RestoredWindowRect(HWND window)
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!IsIconic(window) || !GetWindowPlacement(window, &placement)) return WindowRect(window);
    RECT rect = placement.rcNormalPosition;
    HWND const parent = GetAncestor(window, GA_PARENT);
    if (parent && parent != GetDesktopWindow()) {
        // Hidden under another window (the tray's owner window): the parent's client coordinates.
        MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    } else if (!(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) {
        // Workspace coordinates: from the primary monitor's work area, not from the screen's corner.
        RECT primary{};
        if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &primary, 0)) OffsetRect(&rect, primary.left, primary.top);
    }
    return rect;
}

POINT CenteredInside(SIZE size, RECT const& over, RECT const& workArea)
{
    POINT corner{over.left + (over.right - over.left - size.cx) / 2, over.top + (over.bottom - over.top - size.cy) / 2};
    corner.x = std::max<LONG>(std::min<LONG>(corner.x, workArea.right - size.cx), workArea.left);
    corner.y = std::max<LONG>(std::min<LONG>(corner.y, workArea.bottom - size.cy), workArea.top);
    return corner;
}

namespace detail {
INT_PTR CALLBACK BindingDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG || Window::FromHandle(window)) return FALSE;
    auto* const object = reinterpret_cast<Window*>(lParam);
    if (!object || !object->AttachDialog(window)) return FALSE;
    return static_cast<INT_PTR>(object->Dispatch(WM_INITDIALOG, wParam, lParam));
}
}  // namespace detail

MessageMap const& Dialog::ClassMap()
{
    using On = Handlers<Dialog>;
    static MessageMap const map(&Window::ClassMap(), {
        On::Message(WM_INITDIALOG, &Dialog::HandleInitDialog),
        On::Command(IDOK, &Dialog::HandleOK),
        On::Command(IDCANCEL, &Dialog::HandleCancel),
    });
    return map;
}

Dialog::Dialog(UINT templateId) : templateId_(templateId)
{
}

Dialog::~Dialog()
{
    if (Handle() && !modal_) Destroy();
}

INT_PTR Dialog::DoModal(HWND parent)
{
    if (Handle()) return -1;
    HWND owner = parent;
    if (!owner) {
        App* const app = App::Current();
        if (app && app->MainWindow()) owner = app->MainWindow()->Handle();
    } else if (owner == GetDesktopWindow()) {
        owner = nullptr;
    }
    modal_ = true;
    endCode_ = 0;
    INT_PTR const result = DialogBoxParamW(ResourceModule(), MAKEINTRESOURCEW(templateId_), owner,
                                           &detail::BindingDialogProc, reinterpret_cast<LPARAM>(this));
    modal_ = false;
    return result;
}

bool Dialog::CreateModeless(HWND parent)
{
    if (Handle()) return false;
    HWND owner = parent;
    if (!owner) {
        App* const app = App::Current();
        if (app && app->MainWindow()) owner = app->MainWindow()->Handle();
    } else if (owner == GetDesktopWindow()) {
        owner = nullptr;
    }
    modal_ = false;
    shownBefore_ = false;
    HWND const window = CreateDialogParamW(ResourceModule(), MAKEINTRESOURCEW(templateId_), owner,
                                           &detail::BindingDialogProc, reinterpret_cast<LPARAM>(this));
    if (window && Handle() != window) {
        DestroyWindow(window);
        return false;
    }
    if (window) created_ = true;
    return window != nullptr;
}

void Dialog::EndDialog(int code)
{
    endCode_ = code;
    if (!Handle()) return;
    if (modal_) ::EndDialog(Handle(), code);
    else ShowWindow(Handle(), SW_HIDE);
}

bool Dialog::UpdateData(bool save)
{
    return RunDataExchange(*this, save, [this](DataExchange& exchange) { DoDataExchange(exchange); });
}

void Dialog::DoDataExchange(DataExchange&)
{
}

bool Dialog::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void Dialog::OnOK()
{
    if (!UpdateData(true)) return;
    EndDialog(IDOK);
}

void Dialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

bool Dialog::PreTranslateMessage(MSG& message)
{
    if (modal_ || !Handle()) return false;
    if ((message.message < WM_KEYFIRST || message.message > WM_KEYLAST) &&
        (message.message < WM_MOUSEFIRST || message.message > WM_MOUSELAST))
        return false;
    return IsDialogMessageW(Handle(), &message) != 0;
}

bool Dialog::PlacedByTheLayer()
{
    return !PlacesItself() && !(GetWindowLongPtrW(Handle(), GWL_STYLE) & DS_CENTER);
}

LRESULT Dialog::HandleInitDialog(WPARAM, LPARAM)
{
    if (modal_) PostMessageW(Handle(), DialogUpMessage(), 0, 0);
    bool const focusFirst = OnInitDialog();
    // A modal dialog is placed with the size its set-up gave it, before anything of its loop
    // runs; a modeless one each time it is shown.
    if (modal_ && PlacedByTheLayer()) PlaceOverOwner();
    return focusFirst ? TRUE : FALSE;
}

void Dialog::PlaceOverOwner()
{
    HWND const dialog = Handle();
    auto const usable = [](HWND window) { return window && IsWindowVisible(window) && !IsIconic(window); };
    App* const app = App::Current();
    HWND const mainWindow = app && app->MainWindow() ? app->MainWindow()->Handle() : nullptr;
    HWND anchor = GetWindow(dialog, GW_OWNER);
    if (!usable(anchor)) anchor = usable(mainWindow) ? mainWindow : nullptr;
    RECT const window = WindowRect(dialog);
    RECT over{};
    RECT workArea{};
    if (anchor) {
        over = WindowRect(anchor);
        workArea = WorkAreaOf(over);
    } else {
        // Nothing to centre on. The dialog still stands at its template's position, which says
        // nothing of where the user works: the monitor the main window comes back on does.
        workArea = WorkAreaOf(mainWindow && IsWindow(mainWindow) ? RestoredWindowRect(mainWindow) : window);
        over = workArea;
    }
    POINT const corner =
        CenteredInside(SIZE{window.right - window.left, window.bottom - window.top}, over, workArea);
    SetWindowPos(dialog, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Dialog::KeepInsideWorkArea()
{
    RECT const window = WindowRect(Handle());
    POINT const corner = CenteredInside(SIZE{window.right - window.left, window.bottom - window.top}, window,
                                        WorkAreaOf(window));
    if (corner.x == window.left && corner.y == window.top) return;
    SetWindowPos(Handle(), nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT Dialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // lParam 0: shown by ShowWindow (the platform does so after WM_INITDIALOG for a template
    // with WS_VISIBLE), not brought back with a restored owner, where it stays where it was.
    // The first showing centres it; later ones leave it where the user put it.
    if (message == WM_SHOWWINDOW && wParam && lParam == 0 && !modal_ && PlacedByTheLayer()) {
        if (shownBefore_) KeepInsideWorkArea();
        else PlaceOverOwner();
        shownBefore_ = true;
    }
    if (modal_ && message == DialogUpMessage()) {
        if (ModalWatchdog() > 0) SetTimer(Handle(), kWatchdogTimer, ModalWatchdog(), nullptr);
        if (DialogUpHook const& hook = detail::CurrentDialogUpHook()) hook(*this);
        return 0;
    }
    if (modal_ && message == WM_TIMER && wParam == kWatchdogTimer) {
        KillTimer(Handle(), kWatchdogTimer);
        detail::CountWatchdogFiring();
        EndDialog(kWatchdogEndCode);
        return 0;
    }
    return Window::WindowProc(message, wParam, lParam);
}

}  // namespace classlib
