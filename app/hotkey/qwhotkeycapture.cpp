#include "qwhotkeycapture.h"

#include "qwapp.h"
#include "qwlocalized.h"

#include <algorithm>
#include <utility>

namespace {

// The hot-key names in the order they are compared; the first match wins.
struct HotKeyName {
    UINT stringId;
    QWHotKeyTrigger trigger;
};
constexpr UINT kModWin = 8;
HotKeyName const kHotKeyNames[] = {
    {13150, {true, 0, 0x71, 0, 0}},        // "F2"
    {13160, {true, 0, 0x73, 0, 0}},        // "F4"
    {13170, {true, 0, 0x71, 0, 0}},        // "F11": F2's key, as ever
    {13180, {true, 0, 0x71, 0, 0}},        // "F12": F2's key, as ever
    {13390, {true, kModWin, 0x43, 0, 0}},  // "Windows Key + C"
    {13400, {true, kModWin, 0x47, 0, 0}},  // "Windows Key + G"
    {13140, {false, 0, 0, kWordCaptureCtrlRightClick, kWordCaptureCtrlRightClick}},
    {13130, {false, 0, 0, kWordCaptureAltLeftClick, kWordCaptureAltLeftClick}},
};
QWHotKeyTrigger const kDefaultTrigger{false, 0, 0, kWordCaptureCtrlRightClick, kWordCaptureCtrlRightClick};

QWCaptureCreate& CaptureCreate()
{
    static QWCaptureCreate create;
    return create;
}

QWHotKeyRegister& HotKeyRegister()
{
    static QWHotKeyRegister registrar;
    return registrar;
}

HRESULT CreateObject(REFCLSID clsid, REFIID iid, void** object)
{
    *object = nullptr;
    if (QWCaptureCreate const& create = CaptureCreate()) return create(clsid, iid, object);
    return CoCreateInstance(clsid, nullptr, CLSCTX_ALL, iid, object);
}

template <class T>
T* Create(REFCLSID clsid, REFIID iid)
{
    void* object = nullptr;
    if (FAILED(CreateObject(clsid, iid, &object))) return nullptr;
    return static_cast<T*>(object);
}

bool InitializeCom()
{
    // A thread whose apartment is already multithreaded answers RPC_E_CHANGED_MODE: that call
    // opened nothing, so nothing may be closed for it either.
    HRESULT const result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    return result == S_OK || result == S_FALSE;
}

// A BSTR freed with its holder.
class OwnedBstr {
public:
    OwnedBstr() = default;
    ~OwnedBstr() { SysFreeString(text_); }
    OwnedBstr(OwnedBstr const&) = delete;
    OwnedBstr& operator=(OwnedBstr const&) = delete;
    BSTR* Out() { return &text_; }
    std::wstring Text() const { return text_ ? std::wstring(text_, SysStringLen(text_)) : std::wstring(); }

private:
    BSTR text_ = nullptr;
};

}  // namespace

QWHotKeyTrigger HotKeyTriggerFor(std::wstring const& name)
{
    for (HotKeyName const& entry : kHotKeyNames)
        if (name == LoadLocalizedString(entry.stringId, kQWEnglish)) return entry.trigger;
    return kDefaultTrigger;
}

QWCaptureCreate SetCaptureCreate(QWCaptureCreate create)
{
    return std::exchange(CaptureCreate(), std::move(create));
}

QWHotKeyRegister SetHotKeyRegister(QWHotKeyRegister registrar)
{
    return std::exchange(HotKeyRegister(), std::move(registrar));
}

// ---- HotKeyCaptureSink ----

HotKeyCaptureSink* HotKeyCaptureSink::Create()
{
    return new HotKeyCaptureSink();
}

HotKeyCaptureSink::~HotKeyCaptureSink()
{
    Unadvise();
}

STDMETHODIMP HotKeyCaptureSink::QueryInterface(REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_WordCaptureEvents) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) HotKeyCaptureSink::AddRef()
{
    return static_cast<ULONG>(++references_);
}

STDMETHODIMP_(ULONG) HotKeyCaptureSink::Release()
{
    LONG const left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP HotKeyCaptureSink::GetTypeInfoCount(UINT* count)
{
    if (count) *count = 0;
    return S_OK;
}

STDMETHODIMP HotKeyCaptureSink::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP HotKeyCaptureSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*)
{
    return E_NOTIMPL;
}

STDMETHODIMP HotKeyCaptureSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                                       UINT* argumentError)
{
    if (id != kWordCaptureDispidCaptured) return S_OK;
    if (!params || params->cArgs != kWordCaptureEventArgs || !params->rgvarg) return E_INVALIDARG;
    // Arguments arrive last first. Each is converted, not reinterpreted: the data word of a
    // BSTR or a reference is (half) a pointer.
    auto block = std::make_unique<Block>();
    for (UINT i = 0; i < kWordCaptureEventArgs; ++i) {
        UINT const index = kWordCaptureEventArgs - 1 - i;
        VARIANT value;
        VariantInit(&value);
        HRESULT const converted = VariantChangeType(&value, &params->rgvarg[index], 0, VT_I4);
        if (FAILED(converted)) {
            VariantClear(&value);
            if (argumentError) *argumentError = index;
            return DISP_E_TYPEMISMATCH;
        }
        (*block)[i] = value.lVal;
        VariantClear(&value);
    }
    // Without a window a post would become a thread message nobody handles.
    if (!window_) return E_UNEXPECTED;
    LPARAM const lParam = reinterpret_cast<LPARAM>(block.get());
    if (!PostMessageW(window_, kQWMsgCapturedText, 0, lParam)) return E_FAIL;
    blocks_.push_back(std::move(block));
    return S_OK;
}

bool HotKeyCaptureSink::Advise(IUnknown* trigger)
{
    if (!trigger || point_) return false;
    void* object = nullptr;
    if (FAILED(trigger->QueryInterface(IID_IConnectionPointContainer, &object)) || !object) return false;
    classlib::ComPtr<IConnectionPointContainer> const container(static_cast<IConnectionPointContainer*>(object));
    IConnectionPoint* point = nullptr;
    if (FAILED(container->FindConnectionPoint(DIID_WordCaptureEvents, &point)) || !point) return false;
    DWORD cookie = 0;
    if (FAILED(point->Advise(static_cast<IDispatch*>(this), &cookie))) {
        point->Release();
        return false;
    }
    point_ = point;
    cookie_ = cookie;
    return true;
}

void HotKeyCaptureSink::Unadvise()
{
    if (!point_) return;
    // The point may hold the last reference but ours; keep this object alive through the call.
    AddRef();
    IConnectionPoint* const point = std::exchange(point_, nullptr);
    point->Unadvise(std::exchange(cookie_, 0));
    point->Release();
    Release();
}

std::unique_ptr<HotKeyCaptureSink::Block> HotKeyCaptureSink::TakeBlock(LPARAM lParam)
{
    auto const found = std::find_if(blocks_.begin(), blocks_.end(), [lParam](std::unique_ptr<Block> const& block) {
        return reinterpret_cast<LPARAM>(block.get()) == lParam;
    });
    if (found == blocks_.end()) return nullptr;
    std::unique_ptr<Block> block = std::move(*found);
    blocks_.erase(found);
    return block;
}

// ---- QWHotKeyCapture ----

QWHotKeyCapture::QWHotKeyCapture()
    : comInitialized_(InitializeCom()),
      engine_(comInitialized_ ? Create<WordCaptureEngine>(CLSID_WordCaptureEngine, IID_WordCaptureEngine) : nullptr),
      trigger_(comInitialized_
                   ? Create<WordCaptureMouseTrigger>(CLSID_WordCaptureMouseTrigger, IID_WordCaptureMouseTrigger)
                   : nullptr)
{
    available_ = engine_ && trigger_;
    theApp.SetHotKeyUsable(available_);
}

QWHotKeyCapture::~QWHotKeyCapture()
{
    UnregisterConfiguredHotKey();
    if (sink_) {
        sink_->Unadvise();
        sink_->SetWindow(nullptr);
    }
    // Events already posted carry blocks of the sink: take them out of the queue before the
    // sink (which owns them) goes, so that none is delivered to a window that is gone.
    DrainCapturedText();
    if (sink_) std::exchange(sink_, nullptr)->Release();
    trigger_.Reset();
    engine_.Reset();
    if (comInitialized_) CoUninitialize();
}

void QWHotKeyCapture::DrainCapturedText()
{
    if (!window_) return;
    // A peek takes a queued quit whatever its filter: the quit goes back for the program's loop.
    bool quit = false;
    WPARAM quitCode = 0;
    MSG message;
    while (PeekMessageW(&message, window_, kQWMsgCapturedText, kQWMsgCapturedText, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            if (!quit) quitCode = message.wParam;
            quit = true;
        } else if (sink_) {
            sink_->TakeBlock(message.lParam);
        }
    }
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
}

void QWHotKeyCapture::Attach(HWND window, WordHandler handler)
{
    window_ = window;
    handler_ = std::move(handler);
    if (!available_ || sink_) return;
    sink_ = HotKeyCaptureSink::Create();
    sink_->AddRef();
    // The window first: an event that comes during Advise already has somewhere to go.
    sink_->SetWindow(window);
    sink_->Advise(trigger_.Get());
}

bool QWHotKeyCapture::RegisterConfiguredHotKey()
{
    QWHotKeyTrigger const trigger = HotKeyTriggerFor(theApp.GetSettingString(kQWSettingHotkey));
    UnregisterConfiguredHotKey();
    if (trigger.keyboard) {
        QWHotKeyRegister const& registrar = HotKeyRegister();
        SetLastError(0);
        BOOL const registered = registrar ? registrar(window_, kQWHotKeyId, trigger.modifiers, trigger.key)
                                          : RegisterHotKey(window_, kQWHotKeyId, trigger.modifiers, trigger.key);
        hotKeyRegistered_ = registered == 1;
        // Taken already (by another running copy or another program) is no news to the user.
        if (!hotKeyRegistered_ && GetLastError() != ERROR_HOTKEY_ALREADY_REGISTERED) ShowMessage(kQWStrHotKeyFailed);
    } else if (trigger_) {
        triggerActive_ = trigger_->Start(trigger.mode1, trigger.mode2, 0) == S_OK;
        if (!triggerActive_) ShowMessage(kQWStrHotKeyFailed);
    }
    return hotKeyRegistered_ || triggerActive_;
}

void QWHotKeyCapture::UnregisterConfiguredHotKey()
{
    if (hotKeyRegistered_) {
        UnregisterHotKey(window_, kQWHotKeyId);
        hotKeyRegistered_ = false;
    }
    if (triggerActive_) {
        trigger_->Stop();
        triggerActive_ = false;
    }
}

void QWHotKeyCapture::RegisterIfEnabled()
{
    if (!available_ || theApp.GetSettingInt(kQWSettingHotkeyDisabled) != 0) return;
    theApp.SetSettingInt(kQWSettingHotkeyDisabled, RegisterConfiguredHotKey() ? 0 : 1);
}

LRESULT QWHotKeyCapture::OnEnableHotKey(WPARAM enable)
{
    if (available_) {
        if (enable) {
            theApp.SetSettingInt(kQWSettingHotkeyDisabled, RegisterConfiguredHotKey() ? 0 : 1);
        } else {
            UnregisterConfiguredHotKey();
            theApp.SetSettingInt(kQWSettingHotkeyDisabled, 1);
        }
    }
    return 1;
}

LRESULT QWHotKeyCapture::OnReregisterHotKey()
{
    if (available_) RegisterConfiguredHotKey();
    return 1;
}

LRESULT QWHotKeyCapture::OnHotKey()
{
    if (!engine_) return 0;
    LONG a = 0;
    LONG b = 0;
    LONG c = 0;
    if (engine_->GetContext(&a, &b, &c) != S_OK) {
        ShowMessage(kQWStrNoWordDetected);
        return 0;
    }
    StartWordCapture(a, b, c);
    return 0;
}

LRESULT QWHotKeyCapture::OnCapturedText(LPARAM lParam)
{
    if (lParam == 0) {
        ShowMessage(kQWStrNoWordDetected);
        return 0;
    }
    // Anyone may post this message: only a block the sink handed out is read (and freed).
    std::unique_ptr<HotKeyCaptureSink::Block> const block = sink_ ? sink_->TakeBlock(lParam) : nullptr;
    if (block) StartWordCapture((*block)[0], (*block)[1], (*block)[2]);
    return 0;
}

void QWHotKeyCapture::StartWordCapture(LONG a, LONG b, LONG c)
{
    if (busy_ || !engine_) return;
    busy_ = true;
    Capture(a, b, c);
    busy_ = false;
}

void QWHotKeyCapture::Capture(LONG a, LONG b, LONG c)
{
    // Any failing call stops the capture: the objects are released on the way out and the user
    // is told once; nothing is thrown across the COM calls.
    std::wstring word;
    {
        classlib::ComPtr<WordCaptureRequest> const request(
            Create<WordCaptureRequest>(CLSID_WordCaptureRequest, IID_WordCaptureRequest));
        bool ok = static_cast<bool>(request);
        ok = ok && SUCCEEDED(request->put_Mode(0));
        ok = ok && SUCCEEDED(request->put_Flags(0));
        ok = ok && SUCCEEDED(request->put_Window(a));
        ok = ok && SUCCEEDED(request->put_X(b));
        ok = ok && SUCCEEDED(request->put_Y(c));
        ok = ok && SUCCEEDED(request->put_EndX(b));
        ok = ok && SUCCEEDED(request->put_EndY(c));
        ok = ok && SUCCEEDED(request->put_Reserved(0));
        WordCaptureResult* raw = nullptr;
        ok = ok && SUCCEEDED(engine_->Capture(request.Get(), &raw));
        classlib::ComPtr<WordCaptureResult> const result(raw);
        OwnedBstr text;
        ok = ok && result && SUCCEEDED(result->get_Text(text.Out()));
        if (ok) word = text.Text();
    }
    if (word.empty()) {
        ShowMessage(kQWStrNoWordDetected);
        return;
    }
    if (handler_) handler_(word);
}
