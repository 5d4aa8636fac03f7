#include "trigger.h"

#include "modifiers.h"
#include "targetread.h"

#include <olectl.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace wordcapture {
namespace {

wchar_t const kWindowClass[] = L"WordCaptureMouseTriggerWindow";
UINT const kClickMessage = WM_APP + 1;  // lParam: the click's screen point

// The started triggers, and the one thread that holds the low-level hooks while any trigger is
// started. The hooks live on a thread of their own that does nothing else: the system waits for
// a low-level hook before it moves the pointer of the whole desktop, so the hook must never sit
// behind a capture or a sink on the thread that started the trigger. It only decides whether to
// eat the click and posts it to the trigger's window.
//
// A keyboard hook beside it follows Ctrl and Alt as the input stream reports them: the key state
// the mouse hook reads may lag behind input injected by another thread (Wine answers
// GetAsyncKeyState from a state that injected keys reach late), and the stream's order is the
// order the user pressed the keys in.
//
// g_lock guards the triggers, their modes and the modifier states (taken by the hooks briefly);
// g_lifecycle orders Start and Stop, which start and end the hook thread outside g_lock so that
// a hook call waiting for g_lock can finish.
std::mutex g_lock;
std::mutex g_lifecycle;
std::vector<MouseTrigger*> g_started;
ModifierState g_ctrl;
ModifierState g_alt;
HANDLE g_hookThread = nullptr;
DWORD g_hookThreadId = 0;

bool IsKey(DWORD key, DWORD generic, DWORD left, DWORD right)
{
    return key == generic || key == left || key == right;
}

LRESULT CALLBACK KeyboardHook(int code, WPARAM message, LPARAM data)
{
    if (code == HC_ACTION) {
        DWORD const key = reinterpret_cast<KBDLLHOOKSTRUCT const*>(data)->vkCode;
        bool const down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
        auto const now = static_cast<std::uint32_t>(GetTickCount());
        std::lock_guard<std::mutex> guard(g_lock);
        if (IsKey(key, VK_CONTROL, VK_LCONTROL, VK_RCONTROL)) g_ctrl.OnKey(down, now);
        if (IsKey(key, VK_MENU, VK_LMENU, VK_RMENU)) g_alt.OnKey(down, now);
    }
    return CallNextHookEx(nullptr, code, message, data);
}

bool SystemSaysDown(int key)
{
    return (GetAsyncKeyState(key) & 0x8000) != 0;
}

LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM data)
{
    bool eat = false;
    if (code == HC_ACTION) {
        POINT const at = reinterpret_cast<MSLLHOOKSTRUCT const*>(data)->pt;
        bool const systemCtrl = SystemSaysDown(VK_CONTROL);
        bool const systemAlt = SystemSaysDown(VK_MENU);
        auto const now = static_cast<std::uint32_t>(GetTickCount());
        std::lock_guard<std::mutex> guard(g_lock);
        // Every mouse event updates both, so that a stale modifier is timed from its first
        // contradiction, not from the click.
        bool const ctrl = g_ctrl.IsDown(systemCtrl, now);
        bool const alt = g_alt.IsDown(systemAlt, now);
        for (MouseTrigger* trigger : g_started) {
            if (trigger->OnMouse(message, at, ctrl, alt)) eat = true;
        }
    }
    if (eat) return 1;
    return CallNextHookEx(nullptr, code, message, data);
}

struct HookThreadStart {
    HANDLE ready;
    DWORD error;
};

DWORD WINAPI HookThreadMain(void* parameter)
{
    auto* const start = static_cast<HookThreadStart*>(parameter);
    MSG message{};
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);  // the queue that WM_QUIT is posted to
    HHOOK const mouse = SetWindowsHookExW(WH_MOUSE_LL, MouseHook, ModuleInstance(), 0);
    HHOOK const keyboard = mouse ? SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHook, ModuleInstance(), 0) : nullptr;
    start->error = keyboard ? ERROR_SUCCESS : GetLastError();
    if (start->error == ERROR_SUCCESS && !keyboard) start->error = ERROR_GEN_FAILURE;
    SetEvent(start->ready);  // `start` is the starter's and gone after this
    if (!keyboard) {
        if (mouse) UnhookWindowsHookEx(mouse);
        return 1;
    }
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    UnhookWindowsHookEx(keyboard);
    UnhookWindowsHookEx(mouse);
    return 0;
}

// Starts the hook thread; g_lifecycle held.
HRESULT StartHookThread()
{
    HookThreadStart start{CreateEventW(nullptr, TRUE, FALSE, nullptr), ERROR_SUCCESS};
    if (!start.ready) return HRESULT_FROM_WIN32(GetLastError());
    {
        std::lock_guard<std::mutex> guard(g_lock);
        g_ctrl = ModifierState();
        g_alt = ModifierState();
    }
    DWORD id = 0;
    HANDLE const thread = CreateThread(nullptr, 0, HookThreadMain, &start, 0, &id);
    if (!thread) {
        DWORD const error = GetLastError();
        CloseHandle(start.ready);
        return HRESULT_FROM_WIN32(error);
    }
    WaitForSingleObject(start.ready, INFINITE);
    CloseHandle(start.ready);
    if (start.error != ERROR_SUCCESS) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        return HRESULT_FROM_WIN32(start.error);
    }
    g_hookThread = thread;
    g_hookThreadId = id;
    return S_OK;
}

// Ends the hook thread; g_lifecycle held, g_lock not.
void StopHookThread()
{
    if (!g_hookThread) return;
    PostThreadMessageW(g_hookThreadId, WM_QUIT, 0, 0);
    WaitForSingleObject(g_hookThread, INFINITE);
    CloseHandle(g_hookThread);
    g_hookThread = nullptr;
    g_hookThreadId = 0;
}

LRESULT CALLBACK TriggerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kClickMessage) {
        if (auto* trigger = reinterpret_cast<MouseTrigger*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
            trigger->OnClick(POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        }
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterWindowClass()
{
    WNDCLASSW windowClass{};
    if (GetClassInfoW(ModuleInstance(), kWindowClass, &windowClass)) return true;
    windowClass.lpfnWndProc = TriggerWindowProc;
    windowClass.hInstance = ModuleInstance();
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassW(&windowClass) != 0;
}

}  // namespace

void UnregisterTriggerWindowClass()
{
    UnregisterClassW(kWindowClass, ModuleInstance());
}

MouseTrigger::MouseTrigger() : point_(*this) {}

MouseTrigger::~MouseTrigger()
{
    Stop();
    if (window_) DestroyWindow(window_);
    for (auto& [cookie, sink] : sinks_) sink->Release();
}

void* MouseTrigger::QueryOther(REFIID iid)
{
    if (IsEqualIID(iid, IID_IConnectionPointContainer)) return static_cast<IConnectionPointContainer*>(this);
    return nullptr;
}

STDMETHODIMP MouseTrigger::Start(LONG mode1, LONG mode2, LONG reserved)
{
    bool const known = mode1 == kWordCaptureAltLeftClick || mode1 == kWordCaptureCtrlRightClick;
    if (!known || mode2 != mode1 || reserved != 0) return E_INVALIDARG;
    if (!window_) {
        if (!RegisterWindowClass()) return HRESULT_FROM_WIN32(GetLastError());
        window_ = CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ModuleInstance(),
                                  nullptr);
        if (!window_) return HRESULT_FROM_WIN32(GetLastError());
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    std::lock_guard<std::mutex> lifecycle(g_lifecycle);
    if (!g_hookThread) {
        HRESULT const hr = StartHookThread();
        if (FAILED(hr)) return hr;
    }
    std::lock_guard<std::mutex> guard(g_lock);
    if (mode_ == 0) g_started.push_back(this);
    mode_ = mode1;
    pressEaten_ = false;
    return S_OK;
}

STDMETHODIMP MouseTrigger::Stop()
{
    std::lock_guard<std::mutex> lifecycle(g_lifecycle);
    bool last = false;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (mode_ == 0) return S_OK;
        mode_ = 0;
        pressEaten_ = false;
        g_started.erase(std::remove(g_started.begin(), g_started.end(), this), g_started.end());
        last = g_started.empty();
    }
    if (last) StopHookThread();
    return S_OK;
}

bool MouseTrigger::OnMouse(WPARAM message, POINT at, bool ctrlDown, bool altDown)
{
    UINT const press = mode_ == kWordCaptureAltLeftClick ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    UINT const release = mode_ == kWordCaptureAltLeftClick ? WM_LBUTTONUP : WM_RBUTTONUP;
    bool const modifierDown = mode_ == kWordCaptureAltLeftClick ? altDown : ctrlDown;
    if (message == press) {
        if (!modifierDown) return false;
        // The event must not run inside the hook (which has a time limit, and whose sinks may
        // show windows): it fires when the posted click is handled on the trigger's thread.
        pressEaten_ = true;
        PostMessageW(window_, kClickMessage, 0, MAKELPARAM(at.x, at.y));
        return true;
    }
    if (message == release && pressEaten_) {
        pressEaten_ = false;
        return true;
    }
    return false;
}

void MouseTrigger::OnClick(POINT at)
{
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (mode_ == 0) return;  // stopped after the click
    }
    Fire(HandleToLong(ControlAtPoint(at)), at.x, at.y);
}

void MouseTrigger::Fire(LONG window, LONG x, LONG y)
{
    // A sink may unadvise, or release the trigger, from inside its Invoke.
    AddRef();
    std::vector<IDispatch*> sinks;
    for (auto& [cookie, sink] : sinks_) {
        sink->AddRef();
        sinks.push_back(sink);
    }
    LONG const mode = mode_;
    VARIANTARG arguments[kWordCaptureEventArgs];
    LONG const values[kWordCaptureEventArgs] = {mode, mode, y, x, window};  // reverse order
    for (UINT i = 0; i < kWordCaptureEventArgs; ++i) {
        VariantInit(&arguments[i]);
        arguments[i].vt = VT_I4;
        arguments[i].lVal = values[i];
    }
    DISPPARAMS parameters{arguments, nullptr, kWordCaptureEventArgs, 0};
    for (IDispatch* sink : sinks) {
        sink->Invoke(kWordCaptureDispidCaptured, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters, nullptr,
                     nullptr, nullptr);
        sink->Release();
    }
    Release();
}

STDMETHODIMP MouseTrigger::EnumConnectionPoints(IEnumConnectionPoints** points)
{
    if (points) *points = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP MouseTrigger::FindConnectionPoint(REFIID iid, IConnectionPoint** point)
{
    if (!point) return E_POINTER;
    *point = nullptr;
    if (!IsEqualIID(iid, DIID_WordCaptureEvents)) return CONNECT_E_NOCONNECTION;
    *point = &point_;
    point_.AddRef();
    return S_OK;
}

STDMETHODIMP MouseTrigger::EventPoint::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IConnectionPoint)) return E_NOINTERFACE;
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP MouseTrigger::EventPoint::GetConnectionInterface(IID* iid)
{
    if (!iid) return E_POINTER;
    *iid = DIID_WordCaptureEvents;
    return S_OK;
}

STDMETHODIMP MouseTrigger::EventPoint::GetConnectionPointContainer(IConnectionPointContainer** container)
{
    if (!container) return E_POINTER;
    *container = &owner_;
    owner_.AddRef();
    return S_OK;
}

STDMETHODIMP MouseTrigger::EventPoint::Advise(IUnknown* sink, DWORD* cookie)
{
    if (!cookie) return E_POINTER;
    *cookie = 0;
    if (!sink) return E_POINTER;
    void* events = nullptr;
    if (FAILED(sink->QueryInterface(DIID_WordCaptureEvents, &events)) || !events) return CONNECT_E_CANNOTCONNECT;
    *cookie = owner_.nextCookie_++;
    owner_.sinks_.emplace_back(*cookie, static_cast<IDispatch*>(events));
    return S_OK;
}

STDMETHODIMP MouseTrigger::EventPoint::Unadvise(DWORD cookie)
{
    auto& sinks = owner_.sinks_;
    auto const found =
        std::find_if(sinks.begin(), sinks.end(), [&](auto const& entry) { return entry.first == cookie; });
    if (found == sinks.end()) return CONNECT_E_NOCONNECTION;
    IDispatch* const sink = found->second;
    sinks.erase(found);
    sink->Release();  // last: the sink's destructor may call back into this point
    return S_OK;
}

STDMETHODIMP MouseTrigger::EventPoint::EnumConnections(IEnumConnections** connections)
{
    if (connections) *connections = nullptr;
    return E_NOTIMPL;
}

}  // namespace wordcapture
