// The DLL's entry points: class objects, unloading, self-registration and the live-object count.
#include "module.h"

#include "engine.h"
#include "objects.h"
#include "reader/capture.h"
#include "trigger.h"

#include <olectl.h>

#include <string>

namespace {

HINSTANCE g_instance = nullptr;
LONG g_liveObjects = 0;
LONG g_serverLocks = 0;

using Creator = HRESULT (*)(REFIID iid, void** object);

template <class T>
HRESULT CreateObject(REFIID iid, void** object)
{
    T* created = new (std::nothrow) T();
    if (!created) return E_OUTOFMEMORY;
    HRESULT const hr = created->QueryInterface(iid, object);
    created->Release();
    return hr;
}

// One static class object per creatable class; it is not counted among the live objects
// (DllCanUnloadNow consults the server locks for it).
class ClassFactory : public IClassFactory {
public:
    constexpr explicit ClassFactory(Creator create) : create_(create) {}
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IClassFactory)) return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        return create_(iid, object);
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        if (lock) {
            InterlockedIncrement(&g_serverLocks);
        } else {
            InterlockedDecrement(&g_serverLocks);
        }
        return S_OK;
    }

private:
    Creator create_;
};

struct CreatableClass {
    CLSID const* clsid;
    wchar_t const* name;
    ClassFactory* factory;
};

ClassFactory g_engineFactory(&CreateObject<wordcapture::Engine>);
ClassFactory g_triggerFactory(&CreateObject<wordcapture::MouseTrigger>);
ClassFactory g_requestFactory(&CreateObject<wordcapture::Request>);

CreatableClass const g_classes[] = {
    {&CLSID_WordCaptureEngine, L"WordCaptureEngine", &g_engineFactory},
    {&CLSID_WordCaptureMouseTrigger, L"WordCaptureMouseTrigger", &g_triggerFactory},
    {&CLSID_WordCaptureRequest, L"WordCaptureRequest", &g_requestFactory},
};

std::wstring ClassKey(CLSID const& clsid)
{
    wchar_t text[40] = {};
    StringFromGUID2(clsid, text, 40);
    return std::wstring(L"CLSID\\") + text;
}

bool SetString(HKEY key, wchar_t const* name, std::wstring const& value)
{
    auto const bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<BYTE const*>(value.c_str()), bytes) ==
           ERROR_SUCCESS;
}

// HKCR\CLSID\{clsid} named after the class, with InprocServer32 = the DLL's full path and the
// apartment threading model. HKCR, not the user's classes: Wine's COM looks only there.
bool RegisterClass(CreatableClass const& entry, std::wstring const& path)
{
    HKEY classKey = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, ClassKey(*entry.clsid).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                        &classKey, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    bool ok = SetString(classKey, nullptr, entry.name);
    HKEY serverKey = nullptr;
    if (ok && RegCreateKeyExW(classKey, L"InprocServer32", 0, nullptr, 0, KEY_WRITE, nullptr, &serverKey,
                              nullptr) == ERROR_SUCCESS) {
        ok = SetString(serverKey, nullptr, path) && SetString(serverKey, L"ThreadingModel", L"Apartment");
        RegCloseKey(serverKey);
    } else {
        ok = false;
    }
    RegCloseKey(classKey);
    return ok;
}

// Removes the two keys RegisterClass made; a key already gone is no failure.
bool UnregisterClass(CreatableClass const& entry)
{
    std::wstring const key = ClassKey(*entry.clsid);
    LONG const server = RegDeleteKeyW(HKEY_CLASSES_ROOT, (key + L"\\InprocServer32").c_str());
    LONG const own = RegDeleteKeyW(HKEY_CLASSES_ROOT, key.c_str());
    return (server == ERROR_SUCCESS || server == ERROR_FILE_NOT_FOUND) &&
           (own == ERROR_SUCCESS || own == ERROR_FILE_NOT_FOUND);
}

}  // namespace

namespace wordcapture {

HINSTANCE ModuleInstance()
{
    return g_instance;
}

LiveObject::LiveObject()
{
    InterlockedIncrement(&g_liveObjects);
}

LiveObject::~LiveObject()
{
    InterlockedDecrement(&g_liveObjects);
}

LONG LiveObjectCount()
{
    return InterlockedCompareExchange(&g_liveObjects, 0, 0);
}

}  // namespace wordcapture

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_instance = instance;
        DisableThreadLibraryCalls(instance);
    } else if (reason == DLL_PROCESS_DETACH && !reserved) {
        // Unloaded while the process goes on (DllCanUnloadNow said so, so no trigger window is
        // left): a later load may sit at another address, and its class must point there.
        wordcapture::UnregisterTriggerWindowClass();
        wordcapture::ReleaseCaptureHelper();
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!object) return E_POINTER;
    *object = nullptr;
    for (CreatableClass const& entry : g_classes) {
        if (IsEqualCLSID(clsid, *entry.clsid)) return entry.factory->QueryInterface(iid, object);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllCanUnloadNow()
{
    return wordcapture::LiveObjectCount() == 0 && InterlockedCompareExchange(&g_serverLocks, 0, 0) == 0 ? S_OK
                                                                                                        : S_FALSE;
}

STDAPI DllRegisterServer()
{
    wchar_t path[MAX_PATH + 1] = {};
    DWORD const length = GetModuleFileNameW(g_instance, path, MAX_PATH + 1);
    if (length == 0 || length > MAX_PATH) return SELFREG_E_CLASS;
    for (CreatableClass const& entry : g_classes) {
        if (!RegisterClass(entry, std::wstring(path, length))) {
            for (CreatableClass const& undo : g_classes) UnregisterClass(undo);
            return SELFREG_E_CLASS;
        }
    }
    return S_OK;
}

STDAPI DllUnregisterServer()
{
    bool ok = true;
    for (CreatableClass const& entry : g_classes) ok = UnregisterClass(entry) && ok;
    return ok ? S_OK : SELFREG_E_CLASS;
}

LONG WINAPI WordCaptureLiveObjects()
{
    return wordcapture::LiveObjectCount();
}

LONG WINAPI WordCaptureWithoutHelper()
{
    return wordcapture::CapturesWithoutHelper();
}

}  // extern "C"
