// What every object of the server shares: the DLL's instance, the live-object count that
// DllCanUnloadNow and the tests read, and the reference counting and IDispatch answers of a dual
// interface without a type library.
#pragma once

#include "wordcapture/wordcapture.h"

namespace wordcapture {

HINSTANCE ModuleInstance();

// Counts itself among the live objects for as long as it exists.
class LiveObject {
public:
    LiveObject();
    ~LiveObject();
    LiveObject(LiveObject const&) = delete;
    LiveObject& operator=(LiveObject const&) = delete;
};

LONG LiveObjectCount();

// Reference counting and the four IDispatch methods for one dual interface `I`. The object
// starts with one reference, which its creator owns. Apartment objects: every call comes on the
// creating thread, but counting is atomic anyway (it costs nothing).
template <class I>
class DualObject : public I, private LiveObject {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, __uuidof(I))) {
            *object = static_cast<I*>(this);
        } else if (!(*object = QueryOther(iid))) {
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        LONG const left = InterlockedDecrement(&references_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    // No type library: callers use the vtable.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (!count) return E_POINTER;
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override
    {
        if (info) *info = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

protected:
    DualObject() = default;
    virtual ~DualObject() = default;
    // Further interfaces of the object (not yet AddRef'ed); null for none.
    virtual void* QueryOther(REFIID) { return nullptr; }

private:
    LONG references_ = 1;
};

}  // namespace wordcapture
