#include "registry/skinhook.h"

#include "registry/skinregistry.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// A hook belongs to the toolkit generation it was installed for; taking the toolkit down starts
// a new generation, so hooks left on other threads stop acting.
std::atomic<unsigned> gGeneration{1};

struct ThreadHook {
    HHOOK hook = nullptr;
    unsigned generation = 0;
};
thread_local ThreadHook tHook;

std::mutex gNameLock;
char gDefaultDialog[51] = {};

bool ClassIs(wchar_t const* name, wchar_t const* expected)
{
    return std::wcscmp(name, expected) == 0;
}

void OnCreate(HWND window)
{
    wchar_t name[100];
    if (!GetClassNameW(window, name, 100)) return;
    SkinWindowRegistry& registry = SkinRegistry();
    if (ClassIs(name, L"#32770")) {
        std::string const dialogSkin = SkinDefaultDialogSkinName();
        if (!dialogSkin.empty()) {
            registry.AttachDialog(window, dialogSkin.c_str());
            return;
        }
    }
    HWND const parent = GetParent(window);
    if (!parent) return;
    if (SkinLiveWindow* const container = registry.FindSkinnedAncestor(parent)) {
        registry.AttachChild(container, window, nullptr);
        return;
    }
    if (!ClassIs(name, L"ToolbarWindow32")) return;
    // A toolbar of a floating tool window; toolbars of rebars and control bars are drawn by them.
    wchar_t parentName[100];
    if (!GetClassNameW(parent, parentName, 100)) return;
    if (ClassIs(parentName, L"ReBarWindow32") || std::wcsncmp(parentName, L"AfxControlBar", 13) == 0) return;
    if (!GetParent(parent) || !(GetWindowLongPtrW(parent, GWL_EXSTYLE) & WS_EX_TOOLWINDOW)) return;
    registry.AttachToolbar(window);
}

}  // namespace

bool SkinThreadHasHook()
{
    return tHook.hook && tHook.generation == gGeneration.load();
}

LRESULT CALLBACK SkinCreateHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (SkinThreadHasHook() && code == HC_ACTION) {
        auto const* message = reinterpret_cast<CWPSTRUCT const*>(lParam);
        if (message && message->message == WM_CREATE) {
            try {
                OnCreate(message->hwnd);
            } catch (...) {
                // A window the toolkit could not take over is drawn by the system.
            }
        }
    }
    return CallNextHookEx(tHook.hook, code, wParam, lParam);
}

bool SkinInstallCreateHook(HINSTANCE instance)
{
    if (SkinThreadHasHook()) return true;
    SkinRemoveCreateHook();  // one of an earlier generation
    HHOOK const hook = SetWindowsHookExW(WH_CALLWNDPROC, &SkinCreateHook, instance, GetCurrentThreadId());
    if (!hook) return false;
    tHook.hook = hook;
    tHook.generation = gGeneration.load();
    return true;
}

void SkinRemoveCreateHook()
{
    if (tHook.hook) UnhookWindowsHookEx(tHook.hook);
    tHook = ThreadHook{};
}

void SkinRetireCreateHooks()
{
    ++gGeneration;
}

void SkinSetDefaultDialogSkinName(char const* name)
{
    std::lock_guard<std::mutex> hold(gNameLock);
    std::size_t n = 0;
    if (name)
        while (n < sizeof gDefaultDialog - 1 && name[n]) ++n;
    std::memcpy(gDefaultDialog, name ? name : "", n);
    gDefaultDialog[n] = 0;
}

std::string SkinDefaultDialogSkinName()
{
    std::lock_guard<std::mutex> hold(gNameLock);
    return gDefaultDialog;
}
