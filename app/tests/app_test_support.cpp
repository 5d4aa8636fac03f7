#include "app_test_support.h"

#include <windows.h>

#include <vector>

// The program defines the application object in its start-up code; the tests have their own.
QWApp theApp;

namespace app_test {

void DeleteKeyTree(std::wstring const& path)
{
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
    std::vector<std::wstring> children;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        children.emplace_back(name, length);
    }
    RegCloseKey(key);
    for (std::wstring const& child : children) DeleteKeyTree(path + L"\\" + child);
    RegDeleteKeyW(HKEY_CURRENT_USER, path.c_str());
}

}  // namespace app_test
