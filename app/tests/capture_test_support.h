// A fake word-capture server for the shell's tests: engine, mouse trigger (with its connection
// point), requests and results, counted and scripted through ServerScript, made by FakeCreate
// (install it with SetCaptureCreate).
#pragma once

#include "wordcapture/wordcapture.h"

#include <windows.h>
#include <olectl.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace capture_test {

inline LONG gLiveObjects = 0;  // fake server objects alive

// IUnknown and IDispatch of a fake object: counted, no type information.
template <class Interface>
class FakeDispatch : public Interface {
public:
    FakeDispatch(IID const& iid) : iid_(iid) { ++gLiveObjects; }
    virtual ~FakeDispatch() { --gLiveObjects; }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == iid_) {
            *object = static_cast<Interface*>(this);
            this->AddRef();
            return S_OK;
        }
        return Other(iid, object);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references_); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG const left = --references_;
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

protected:
    virtual HRESULT Other(REFIID, void** object)
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }

private:
    IID iid_;
    LONG references_ = 1;
};

// What the fake server was asked and will answer.
struct ServerScript {
    bool makeEngine = true;
    bool makeTrigger = true;
    HRESULT contextResult = S_OK;
    LONG context[3] = {0x1234, 50, 60};
    HRESULT startResult = S_OK;
    std::wstring word = L"house";
    HRESULT captureResult = S_OK;
    HRESULT putFailsAt = S_OK;  // nonzero: the put of property `failingProperty` answers it
    int failingProperty = 0;
    std::function<void()> duringCapture;

    std::vector<std::wstring> calls;
    std::vector<int> propertyOrder;
    std::vector<LONG> propertyValues;
    IDispatch* sink = nullptr;  // the advised sink, held by the trigger
    DWORD cookie = 0;
};
inline ServerScript* gScript = nullptr;

class FakeResult : public FakeDispatch<WordCaptureResult> {
public:
    FakeResult() : FakeDispatch(IID_WordCaptureResult) {}
    STDMETHODIMP get_Text(BSTR* text) override
    {
        *text = SysAllocStringLen(gScript->word.data(), static_cast<UINT>(gScript->word.size()));
        return S_OK;
    }
};

class FakeRequest : public FakeDispatch<WordCaptureRequest> {
public:
    FakeRequest() : FakeDispatch(IID_WordCaptureRequest) {}
#define FAKE_PROPERTY(number, name)                                                                    \
    STDMETHODIMP get_##name(LONG* value) override                                                      \
    {                                                                                                  \
        *value = values[number - 1];                                                                   \
        return S_OK;                                                                                   \
    }                                                                                                  \
    STDMETHODIMP put_##name(LONG value) override                                                       \
    {                                                                                                  \
        gScript->propertyOrder.push_back(number);                                                      \
        gScript->propertyValues.push_back(value);                                                      \
        values[number - 1] = value;                                                                    \
        return gScript->failingProperty == number ? gScript->putFailsAt : S_OK;                        \
    }
    FAKE_PROPERTY(1, Window)
    FAKE_PROPERTY(2, X)
    FAKE_PROPERTY(3, Y)
    FAKE_PROPERTY(4, EndX)
    FAKE_PROPERTY(5, EndY)
    FAKE_PROPERTY(6, Mode)
    FAKE_PROPERTY(7, Flags)
    FAKE_PROPERTY(8, Reserved)
#undef FAKE_PROPERTY
    LONG values[8] = {};
};

class FakeEngine : public FakeDispatch<WordCaptureEngine> {
public:
    FakeEngine() : FakeDispatch(IID_WordCaptureEngine) {}
    STDMETHODIMP Capture(WordCaptureRequest* request, WordCaptureResult** result) override
    {
        gScript->calls.push_back(L"capture");
        *result = nullptr;
        if (!request) return E_INVALIDARG;
        if (gScript->duringCapture) gScript->duringCapture();
        if (FAILED(gScript->captureResult)) return gScript->captureResult;
        *result = new FakeResult();
        return S_OK;
    }
    STDMETHODIMP GetContext(LONG* window, LONG* x, LONG* y) override
    {
        gScript->calls.push_back(L"context");
        *window = gScript->context[0];
        *x = gScript->context[1];
        *y = gScript->context[2];
        return gScript->contextResult;
    }
};

class FakeTrigger : public FakeDispatch<WordCaptureMouseTrigger>,
                    public IConnectionPointContainer,
                    public IConnectionPoint {
public:
    FakeTrigger() : FakeDispatch(IID_WordCaptureMouseTrigger) {}
    ~FakeTrigger() override
    {
        if (gScript->sink) gScript->sink->Release();
        gScript->sink = nullptr;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return FakeDispatch::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return FakeDispatch::Release(); }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override { return FakeDispatch::QueryInterface(iid, object); }

    STDMETHODIMP Start(LONG mode1, LONG mode2, LONG reserved) override
    {
        gScript->calls.push_back(L"start " + std::to_wstring(mode1) + L" " + std::to_wstring(mode2) + L" " +
                                 std::to_wstring(reserved));
        return gScript->startResult;
    }
    STDMETHODIMP Stop() override
    {
        gScript->calls.push_back(L"stop");
        return S_OK;
    }
    // IConnectionPointContainer
    STDMETHODIMP EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    STDMETHODIMP FindConnectionPoint(REFIID iid, IConnectionPoint** point) override
    {
        *point = nullptr;
        if (iid != DIID_WordCaptureEvents) return CONNECT_E_NOCONNECTION;
        *point = this;
        AddRef();
        return S_OK;
    }
    // IConnectionPoint
    STDMETHODIMP GetConnectionInterface(IID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override
    {
        gScript->calls.push_back(L"advise");
        void* object = nullptr;
        if (FAILED(sink->QueryInterface(DIID_WordCaptureEvents, &object))) return CONNECT_E_CANNOTCONNECT;
        gScript->sink = static_cast<IDispatch*>(object);
        *cookie = gScript->cookie = 77;
        return S_OK;
    }
    STDMETHODIMP Unadvise(DWORD cookie) override
    {
        gScript->calls.push_back(L"unadvise " + std::to_wstring(cookie));
        if (cookie != 77 || !gScript->sink) return CONNECT_E_NOCONNECTION;
        std::exchange(gScript->sink, nullptr)->Release();
        return S_OK;
    }
    STDMETHODIMP EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

protected:
    HRESULT Other(REFIID iid, void** object) override
    {
        if (iid == IID_IConnectionPointContainer) {
            *object = static_cast<IConnectionPointContainer*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
};

inline HRESULT FakeCreate(REFCLSID clsid, REFIID iid, void** object)
{
    *object = nullptr;
    if (clsid == CLSID_WordCaptureEngine && gScript->makeEngine && iid == IID_WordCaptureEngine)
        *object = static_cast<WordCaptureEngine*>(new FakeEngine());
    else if (clsid == CLSID_WordCaptureMouseTrigger && gScript->makeTrigger && iid == IID_WordCaptureMouseTrigger)
        *object = static_cast<WordCaptureMouseTrigger*>(new FakeTrigger());
    else if (clsid == CLSID_WordCaptureRequest && iid == IID_WordCaptureRequest)
        *object = static_cast<WordCaptureRequest*>(new FakeRequest());
    return *object ? S_OK : REGDB_E_CLASSNOTREG;
}

}  // namespace capture_test
