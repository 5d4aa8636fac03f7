// A stand-in for a COM server of a program package in the installer's tests. DllRegisterServer
// writes its class for the current user: its own path as the InprocServer32 default, and the build
// it is ("installed", "failing") as the value "Build". The failing build writes the same and then
// fails, as a server that registered itself half-way would. DllUnregisterServer removes the class.
#include <windows.h>
#include <olectl.h>

#include <cwchar>

namespace {

constexpr wchar_t kClassKey[] = L"Software\\Classes\\CLSID\\{5B0F6C1E-3D2A-4E8B-9A47-2C61D0E8F315}";
constexpr wchar_t kServerKey[] = L"Software\\Classes\\CLSID\\{5B0F6C1E-3D2A-4E8B-9A47-2C61D0E8F315}\\InprocServer32";

#ifdef SERVER_STANDIN_FAILS
constexpr bool kFails = true;
#else
constexpr bool kFails = false;
#endif

HINSTANCE g_instance = nullptr;

bool SetText(HKEY key, wchar_t const* name, wchar_t const* text)
{
    DWORD const bytes = static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t));
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<BYTE const*>(text), bytes) == ERROR_SUCCESS;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
    return TRUE;
}

STDAPI DllRegisterServer()
{
    wchar_t path[MAX_PATH + 1] = {};
    DWORD const length = GetModuleFileNameW(g_instance, path, MAX_PATH + 1);
    HKEY key = nullptr;
    if (length == 0 || length > MAX_PATH ||
        RegCreateKeyExW(HKEY_CURRENT_USER, kServerKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
            ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    bool const ok = SetText(key, nullptr, path) && SetText(key, L"Build", SERVER_STANDIN_BUILD);
    RegCloseKey(key);
    return ok && !kFails ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer()
{
    LONG const server = RegDeleteKeyW(HKEY_CURRENT_USER, kServerKey);
    LONG const theClass = RegDeleteKeyW(HKEY_CURRENT_USER, kClassKey);
    bool const ok = (server == ERROR_SUCCESS || server == ERROR_FILE_NOT_FOUND) &&
                    (theClass == ERROR_SUCCESS || theClass == ERROR_FILE_NOT_FOUND);
    return ok ? S_OK : SELFREG_E_CLASS;
}
