#include "classlib/app.h"

#include "classlib/docview.h"
#include "classlib/window.h"

#include <ole2.h>

#include <vector>

namespace classlib {

namespace {
App* gApp = nullptr;
}

MessageMap const& App::ClassMap()
{
    static MessageMap const map(&CommandTarget::ClassMap(), {});
    return map;
}

App::App()
{
    gApp = this;
}

App::~App()
{
    if (oleInitialized_) OleUninitialize();
    if (gApp == this) gApp = nullptr;
}

App* App::Current()
{
    return gApp;
}

bool App::InitInstance()
{
    return true;
}

int App::ExitInstance()
{
    return quitCode_;
}

bool App::PreTranslateMessage(MSG&)
{
    return false;
}

bool App::PreTranslateAlongParents(MSG& message)
{
    for (HWND window = message.hwnd; window;) {
        if (Window* object = Window::FromHandle(window)) {
            if (object->PreTranslateMessage(message)) return true;
        }
        if (!(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) break;
        window = GetParent(window);
    }
    return PreTranslateMessage(message);
}

int App::Run()
{
    if (!InitInstance()) {
        if (mainWindow_) mainWindow_->Destroy();
        int const code = ExitInstance();
        if (oleInitialized_) {
            OleUninitialize();
            oleInitialized_ = false;
        }
        return code;
    }
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) break;
        if (PreTranslateAlongParents(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    quitCode_ = got == 0 ? static_cast<int>(message.wParam) : -1;
    if (mainWindow_) mainWindow_->Destroy();
    // Destroying the main window posts another WM_QUIT; it must not reach a later loop.
    MSG stray;
    while (PeekMessageW(&stray, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    int const code = ExitInstance();
    if (oleInitialized_) {
        OleUninitialize();
        oleInitialized_ = false;
    }
    return code;
}

bool App::InitOle()
{
    if (oleInitialized_) return true;
    oleInitialized_ = SUCCEEDED(OleInitialize(nullptr));
    return oleInitialized_;
}

bool App::OpenProfileKey(std::wstring const& section, bool create, HKEY& key) const
{
    if (registryKey_.empty()) return false;
    std::wstring const path = L"Software\\" + registryKey_ + L"\\" + appName_ + L"\\" + section;
    if (create) {
        return RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                               nullptr, &key, nullptr) == ERROR_SUCCESS;
    }
    return RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS;
}

int App::GetProfileInt(std::wstring const& section, std::wstring const& entry, int fallback) const
{
    HKEY key;
    if (!OpenProfileKey(section, false, key)) return fallback;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    LONG const status = RegQueryValueExW(key, entry.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return fallback;
    return static_cast<int>(value);
}

std::wstring App::GetProfileString(std::wstring const& section, std::wstring const& entry,
                                   std::wstring const& fallback) const
{
    HKEY key;
    if (!OpenProfileKey(section, false, key)) return fallback;
    DWORD type = 0;
    DWORD size = 0;
    std::wstring result = fallback;
    if (RegQueryValueExW(key, entry.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
        // The stored size need not be a whole number of characters nor hold a terminator.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
        if (RegQueryValueExW(key, entry.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                             &bytes) == ERROR_SUCCESS) {
            size_t length = bytes / sizeof(wchar_t);
            if (length >= buffer.size()) length = buffer.size() - 1;
            buffer[length] = L'\0';
            result.assign(buffer.data());
        }
    }
    RegCloseKey(key);
    return result;
}

bool App::WriteProfileInt(std::wstring const& section, std::wstring const& entry, int value)
{
    HKEY key;
    if (!OpenProfileKey(section, true, key)) return false;
    DWORD const stored = static_cast<DWORD>(value);
    bool const ok = RegSetValueExW(key, entry.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE const*>(&stored),
                                   sizeof stored) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

bool App::WriteProfileString(std::wstring const& section, std::wstring const& entry,
                             std::wstring const& value)
{
    HKEY key;
    if (!OpenProfileKey(section, true, key)) return false;
    bool const ok = RegSetValueExW(key, entry.c_str(), 0, REG_SZ, reinterpret_cast<BYTE const*>(value.c_str()),
                                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(key);
    return ok;
}

void App::AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate)
{
    if (docTemplate) templates_.push_back(std::move(docTemplate));
}

void App::ClearDocTemplates()
{
    templates_.clear();
}

DocTemplate* App::FirstDocTemplate() const
{
    return templates_.empty() ? nullptr : templates_.front().get();
}

Document* App::OpenDocumentFile(std::wstring const& path, int show)
{
    DocTemplate* const docTemplate = FirstDocTemplate();
    return docTemplate ? docTemplate->OpenDocumentFile(path, show) : nullptr;
}

bool PumpPendingMessages()
{
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        App* const app = App::Current();
        if (app && app->PreTranslateAlongParents(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

}  // namespace classlib
