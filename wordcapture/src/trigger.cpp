#include "trigger.h"

#include "targetread.h"

#include <olectl.h>

#include <algorithm>
#include <mutex>

namespace wordcapture {
namespace {

wchar_t const kWindowClass[] = L"WordCaptureMouseTriggerWindow";
UINT const kClickMessage = WM_APP + 1;  // lParam: the click's screen point

// The started triggers and the one low-level hook of each thread that started one. The hook
// runs on the thread that installed it; the lock only orders Start and Stop of other threads.
//
// A keyboard hook beside it follows Ctrl and Alt as the input stream reports them: the key state
// the mouse hook reads may lag behind input injected by another thread (Wine answers
// GetAsyncKeyState from a state that injected keys reach late), and the stream's order is the
// order the user pressed the keys in.
struct ThreadHook {
    DWORD thread;
    HHOOK mouse;
    HHOOK keyboard;
    bool ctrlDown;
    bool altDown;
};
std::mutex g_lock;
std::vector<std::pair<DWORD, MouseTrigger*>> g_started;
std::vector<ThreadHook> g_hooks;

ThreadHook* HookOf(DWORD thread)
{
    for (ThreadHook& entry : g_hooks) {
        if (entry.thread == thread) return &entry;
    }
    return nullptr;
}

LRESULT CALLBACK KeyboardHook(int code, WPARAM message, LPARAM data)
{
    HHOOK next = nullptr;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (ThreadHook* entry = HookOf(GetCurrentThreadId())) {
            next = entry->keyboard;
            if (code == HC_ACTION) {
                DWORD const key = reinterpret_cast<KBDLLHOOKSTRUCT const*>(data)->vkCode;
                bool const down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
                if (key == VK_CONTROL || key == VK_LCONTROL || key == VK_RCONTROL) entry->ctrlDown = down;
                if (key == VK_MENU || key == VK_LMENU || key == VK_RMENU) entry->altDown = down;
            }
        }
    }
    return CallNextHookEx(next, code, message, data);
}

// The modifier as the keyboard hook saw it, or as the system's key state has it.
bool ModifierDown(int modifier)
{
    if (GetAsyncKeyState(modifier) & 0x8000) return true;
    ThreadHook const* entry = HookOf(GetCurrentThreadId());
    return entry && (modifier == VK_CONTROL ? entry->ctrlDown : entry->altDown);
}

LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM data)
{
    DWORD const thread = GetCurrentThreadId();
    HHOOK next = nullptr;
    bool eat = false;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        if (ThreadHook const* entry = HookOf(thread)) next = entry->mouse;
        if (code == HC_ACTION) {
            POINT const at = reinterpret_cast<MSLLHOOKSTRUCT const*>(data)->pt;
            for (auto const& [owner, trigger] : g_started) {
                if (owner == thread && trigger->OnMouse(message, at)) eat = true;
            }
        }
    }
    if (eat) return 1;
    return CallNextHookEx(next, code, message, data);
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
    std::lock_guard<std::mutex> guard(g_lock);
    DWORD const thread = GetCurrentThreadId();
    if (mode_ == 0) {
        if (!HookOf(thread)) {
            HHOOK const mouse = SetWindowsHookExW(WH_MOUSE_LL, MouseHook, ModuleInstance(), 0);
            if (!mouse) return HRESULT_FROM_WIN32(GetLastError());
            HHOOK const keyboard = SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHook, ModuleInstance(), 0);
            if (!keyboard) {
                DWORD const error = GetLastError();
                UnhookWindowsHookEx(mouse);
                return HRESULT_FROM_WIN32(error);
            }
            g_hooks.push_back({thread, mouse, keyboard, false, false});
        }
        g_started.emplace_back(thread, this);
    }
    mode_ = mode1;
    pressEaten_ = false;
    return S_OK;
}

STDMETHODIMP MouseTrigger::Stop()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (mode_ == 0) return S_OK;
    mode_ = 0;
    pressEaten_ = false;
    DWORD thread = 0;
    for (auto entry = g_started.begin(); entry != g_started.end(); ++entry) {
        if (entry->second == this) {
            thread = entry->first;
            g_started.erase(entry);
            break;
        }
    }
    bool const threadStillWatches = std::any_of(g_started.begin(), g_started.end(),
                                                 [&](auto const& entry) { return entry.first == thread; });
    if (!threadStillWatches) {
        for (auto entry = g_hooks.begin(); entry != g_hooks.end(); ++entry) {
            if (entry->thread == thread) {
                UnhookWindowsHookEx(entry->mouse);
                UnhookWindowsHookEx(entry->keyboard);
                g_hooks.erase(entry);
                break;
            }
        }
    }
    return S_OK;
}

bool MouseTrigger::OnMouse(WPARAM message, POINT at)
{
    UINT const press = mode_ == kWordCaptureAltLeftClick ? WM_LBUTTONDOWN : WM_RBUTTONDOWN;
    UINT const release = mode_ == kWordCaptureAltLeftClick ? WM_LBUTTONUP : WM_RBUTTONUP;
    int const modifier = mode_ == kWordCaptureAltLeftClick ? VK_MENU : VK_CONTROL;
    if (message == press) {
        if (!ModifierDown(modifier)) return false;
        // The event must not run inside the hook (which has a time limit, and whose sinks may
        // show windows): it fires when the posted click is handled.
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
    if (mode_ == 0) return;  // stopped after the click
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
