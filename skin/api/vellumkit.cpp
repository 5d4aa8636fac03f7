// The entry points and the toolkit's global state. The globals live in this object on purpose:
// the toolkit is a static library, and an object nothing references is dropped with its
// constructors.
#include "api/vellumkit.h"

#include "api/skinerror.h"
#include "api/skintoolkit.h"
#include "hooks/apihook.h"
#include "menus/skinpopupmenu.h"
#include "registry/skinhook.h"
#include "registry/skinregistry.h"
#include "scrollbars/ncscrollbar.h"
#include "skindatamanager.h"
#include "skinrecords.h"
#include "tooltip/skintooltipwindow.h"
#include "win/skindraw.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// Guards set-up and take-down and the scroll-bar window list. It lives as long as the process,
// so no path can use it before it exists or after it is gone.
std::recursive_mutex gLock;
std::atomic<bool> gInitialised{false};
HINSTANCE gInstance = nullptr;
FARPROC gSetLayeredWindowAttributes = nullptr;
std::vector<HWND> gScrollBarWindows;  // in order of attachment

thread_local std::uint32_t tError = kSkinErrorNone;

constexpr int kSbBoth = 3;

int Fail(std::uint32_t code)
{
    tError = code;
    return 0;
}

// ---- Set-up steps other parts of the toolkit provide; each is completed where its part is built.

// "VellumKitPopupMenuWnd" (popup menus), then "VellumKitTooltip32" (tooltip window).
bool RegisterToolkitClasses(HINSTANCE instance)
{
    if (!RegisterSkinPopupMenuClass(instance)) return false;
    if (SkinTooltipWindow::RegisterWindowClass(instance)) return true;
    UnregisterSkinPopupMenuClass(instance);
    return false;
}
void UnregisterToolkitClasses(HINSTANCE instance)
{
    SkinTooltipWindow::UnregisterWindowClass(instance);
    UnregisterSkinPopupMenuClass(instance);
}
// The shared tooltip window (WS_EX_TOPMOST | WS_EX_TOOLWINDOW popup of "VellumKitTooltip32").
bool CreateSharedTooltip(HINSTANCE instance)
{
    if (!SkinSharedTooltip().Create(nullptr, instance)) return false;
    SkinSharedTooltip().SetResourceModule(instance);
    SkinConnectSharedTooltip();
    return true;
}
void DestroySharedTooltip()
{
    SkinDisconnectSharedTooltip();
    SkinSharedTooltip().Destroy();
}
// The redirection of the ten scroll-bar and system-colour functions (import tables or inline,
// chosen by the system class; nothing on systems that keep their own bars).
void InstallApiHooks()
{
    SkinApiHook();
}
void RemoveApiHooks()
{
    SkinApiUnhook();
}
// Skinned non-client scroll bars of a window (selector: SB_HORZ, SB_VERT, SB_BOTH). A window
// that already has them keeps them: attaching again is no failure.
bool AttachNcScrollBars(HWND window, int)
{
    return SkinNcScrollBarAttach(window) == 1 || SkinNcHasScrollBars(window);
}
void DetachNcScrollBars(HWND window)
{
    SkinNcScrollBarDetach(window);
}
void SetNcScrollBarStyle(HWND window, int bar, int style)
{
    SkinNcSetScrollBarStyle(window, bar, style);
}
void SetNcScrollBarSizes(HWND window, int bar, SkinBarSizes const& sizes)
{
    SkinNcSetScrollBarSize(window, bar, sizes.button, sizes.button);
    SkinNcSetMinThumbSize(window, bar, sizes.thumb);
}

// ----

SkinObject const* CurrentScrollBarRecord()
{
    SkinDataManager* const skin = SkinRegistry().CurrentSkin();
    return skin ? skin->FindObjectByType(12) : nullptr;
}

// After every successful load: the bars of every live window take the new record's sizes.
void RefreshScrollBars()
{
    std::lock_guard<std::recursive_mutex> hold(gLock);
    gScrollBarWindows.erase(std::remove_if(gScrollBarWindows.begin(), gScrollBarWindows.end(),
                                           [](HWND w) { return !IsWindow(w); }),
                            gScrollBarWindows.end());
    SkinBarSizes sizes;
    if (!SkinScrollBarSizes(CurrentScrollBarRecord(), sizes)) return;
    for (HWND window : gScrollBarWindows) SetNcScrollBarSizes(window, kSbBoth, sizes);
}

int ApplyLoaded(std::unique_ptr<SkinDataManager> skin)
{
    int const result = SkinRegistry().ApplySkin(std::move(skin)) ? 1 : 0;
    tError = kSkinErrorNone;
    RefreshScrollBars();
    return result;
}

}  // namespace

std::uint32_t SkinThreadError()
{
    return tError;
}

void SkinSetThreadError(std::uint32_t code)
{
    tError = code;
}

bool SkinIsInitialised()
{
    return gInitialised.load();
}

std::size_t SkinScrollBarWindowCount()
{
    std::lock_guard<std::recursive_mutex> hold(gLock);
    return gScrollBarWindows.size();
}

bool SkinScrollBarSizes(SkinObject const* record, SkinBarSizes& sizes)
{
    auto const* bar = dynamic_cast<SkinScrollBarObject const*>(record);
    if (!bar) return false;
    SkinRect const& button = bar->mBlocks[0].image1.source;
    SkinRect const& thumb = bar->mBlocks[0].framed2.image.source;
    sizes.button = std::max(0, button.Height());
    // A skin without a thumb image (or a sliver of one) must still leave a long list a thumb
    // that can be grabbed.
    sizes.thumb = std::max(kSkinLeastMinThumb, thumb.Width());
    return true;
}

extern "C" {

int WINAPI SkinLibInit(HINSTANCE instance, wchar_t const*, UINT_PTR, UINT_PTR)
{
    try {
        std::lock_guard<std::recursive_mutex> hold(gLock);
        if (!gInitialised.load()) {
            gInstance = instance;
            HMODULE const user = GetModuleHandleW(L"User32.dll");
            gSetLayeredWindowAttributes = user ? GetProcAddress(user, "SetLayeredWindowAttributes") : nullptr;
            if (!RegisterToolkitClasses(instance)) return Fail(kSkinErrorClass);
            if (!CreateSharedTooltip(instance)) {
                UnregisterToolkitClasses(instance);
                return Fail(kSkinErrorClass);
            }
            SkinOsClass();
            InstallApiHooks();
            gInitialised = true;
        }
        if (!SkinInstallCreateHook(gInstance)) return Fail(kSkinErrorHook);
        tError = kSkinErrorNone;
        return 1;
    } catch (...) {
        return 0;
    }
}

int WINAPI SkinLoadFromFile(wchar_t const* path)
{
    try {
        if (!gInitialised.load()) return Fail(kSkinErrorNotInitialised);
        if (!path) return Fail(kSkinErrorFile);
        // Read through the wide path: a name outside the ANSI code page has no narrow form.
        HANDLE const file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return Fail(kSkinErrorFile);
        std::vector<std::uint8_t> bytes;
        LARGE_INTEGER size{};
        bool read = GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= 0x7FFFFFFF;
        if (read) {
            bytes.resize(static_cast<std::size_t>(size.QuadPart));
            DWORD got = 0;
            read = bytes.empty() ||
                   (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size());
        }
        CloseHandle(file);
        SkinMemoryStream stream;
        if (!read || !stream.Assign(bytes.data(), bytes.size())) return Fail(kSkinErrorFile);
        auto skin = std::make_unique<SkinDataManager>();
        if (!skin->Load(stream)) return Fail(skin->ErrorCode());
        return ApplyLoaded(std::move(skin));
    } catch (...) {
        return 0;
    }
}

int WINAPI SkinLoadFromResource(HMODULE module, wchar_t const* name, wchar_t const* type)
{
    try {
        if (!gInitialised.load()) return Fail(kSkinErrorNotInitialised);
        if (!name || !type) return Fail(kSkinErrorResourceFind);
        HRSRC const resource = FindResourceW(module, name, type);
        if (!resource) return Fail(kSkinErrorResourceFind);
        HGLOBAL const loaded = LoadResource(module, resource);
        void const* const data = loaded ? LockResource(loaded) : nullptr;
        if (!data) return Fail(kSkinErrorResourceLoad);
        SkinMemoryStream stream(10240);
        if (!stream.Assign(data, SizeofResource(module, resource))) return Fail(kSkinErrorResourceLoad);
        auto skin = std::make_unique<SkinDataManager>();
        if (!skin->Load(stream)) return Fail(skin->ErrorCode());
        return ApplyLoaded(std::move(skin));
    } catch (...) {
        return 0;
    }
}

int WINAPI SkinSetDefaultDialogSkin(wchar_t const* name)
{
    try {
        if (!gInitialised.load()) return Fail(kSkinErrorNotInitialised);
        if (!name) return Fail(kSkinErrorObject);
        SkinTextHolder text(name);
        SkinSetDefaultDialogSkinName(text.Narrow());
        return 1;
    } catch (...) {
        return 0;
    }
}

int WINAPI SkinClearDefaultDialogSkin()
{
    try {
        if (!gInitialised.load()) return Fail(kSkinErrorNotInitialised);
        SkinSetDefaultDialogSkinName("");
        return 1;
    } catch (...) {
        return 0;
    }
}

int WINAPI SkinAttachFrame(HWND window, wchar_t const* name)
{
    try {
        if (!gInitialised.load()) return Fail(kSkinErrorNotInitialised);
        SkinTextHolder text(name);
        return SkinRegistry().AttachFrame(window, name ? text.Narrow() : nullptr) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int WINAPI SkinAttachDialog(HWND window, wchar_t const* name)
{
    try {
        if (!gInitialised.load()) return Fail(kSkinErrorNotInitialised);
        if (!name) return 0;
        SkinTextHolder text(name);
        return SkinRegistry().AttachDialog(window, text.Narrow()) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int WINAPI SkinAttachControl(HWND control, wchar_t const* name, wchar_t const* ownerName)
{
    try {
        if (!gInitialised.load()) return Fail(kSkinErrorNotInitialised);
        if (!name) return Fail(kSkinErrorObject);
        SkinTextHolder text(name);
        SkinTextHolder owner(ownerName);
        if (!SkinRegistry().AttachControl(control, text.Narrow(), ownerName ? owner.Narrow() : nullptr))
            return Fail(kSkinErrorObject);
        return 1;
    } catch (...) {
        return 0;
    }
}

int WINAPI SkinAttachScrollBars(HWND window, int bar)
{
    try {
        if (!gInitialised.load()) return Fail(kSkinErrorNotInitialised);
        if (!IsWindow(window)) return Fail(kSkinErrorScrollBars);
        int const osClass = SkinOsClass();
        if (osClass == 0 || osClass == 1) return 1;  // these systems keep their own bars
        {
            std::lock_guard<std::recursive_mutex> hold(gLock);
            if (!AttachNcScrollBars(window, bar)) return Fail(kSkinErrorScrollBars);
            // A window attached again is listed once: a later load re-applies its sizes once, and
            // one detach takes it off the list.
            if (std::find(gScrollBarWindows.begin(), gScrollBarWindows.end(), window) == gScrollBarWindows.end())
                gScrollBarWindows.push_back(window);
        }
        SetNcScrollBarStyle(window, bar, 2);
        SkinBarSizes sizes;
        if (SkinScrollBarSizes(CurrentScrollBarRecord(), sizes)) SetNcScrollBarSizes(window, bar, sizes);
        return 1;
    } catch (...) {
        return 0;
    }
}

int WINAPI SkinDetachScrollBars(HWND window)
{
    try {
        if (!gInitialised.load()) return Fail(kSkinErrorNotInitialised);
        std::lock_guard<std::recursive_mutex> hold(gLock);
        DetachNcScrollBars(window);
        auto const it = std::find(gScrollBarWindows.begin(), gScrollBarWindows.end(), window);
        if (it != gScrollBarWindows.end()) gScrollBarWindows.erase(it);
        return 1;
    } catch (...) {
        return 0;
    }
}

int WINAPI SkinTrackMenu(HMENU menu, UINT flags, int x, int y, HWND owner)
{
    try {
        if (!gInitialised.load()) return Fail(kSkinErrorNotInitialised);
        return TrackSkinPopupMenu(menu, flags, x, y, owner);
    } catch (...) {
        return 0;
    }
}

int WINAPI SkinAddNotifyWindow(HWND window, UINT message)
{
    try {
        if (!gInitialised.load()) return Fail(kSkinErrorNotInitialised);
        if (!IsWindow(window)) return 0;
        SkinRegistry().AddNotifyWindow(window, message);
        return 1;
    } catch (...) {
        return 0;
    }
}

int WINAPI SkinRemoveNotifyWindow(HWND window)
{
    try {
        if (!gInitialised.load()) return Fail(kSkinErrorNotInitialised);
        SkinRegistry().RemoveNotifyWindow(window);
        return 1;
    } catch (...) {
        return 0;
    }
}

SkinObject* WINAPI SkinFindObject(wchar_t const* name)
{
    try {
        if (!name) {
            tError = kSkinErrorObject;
            return nullptr;
        }
        SkinTextHolder text(name);
        SkinWindowRegistry& registry = SkinRegistry();
        std::lock_guard<std::recursive_mutex> hold(registry.Lock());
        SkinDataManager* const skin = registry.CurrentSkin();
        SkinObject* const found = skin ? skin->FindObject(text.Narrow()) : nullptr;
        if (!found) tError = kSkinErrorObject;
        return found;
    } catch (...) {
        return nullptr;
    }
}

int WINAPI SkinQueryObjectData(SkinObject* object, wchar_t const* name, DWORD* value)
{
    try {
        if (!object || !name || !value) return 0;
        SkinTextHolder text(name);
        SkinWindowRegistry& registry = SkinRegistry();
        std::lock_guard<std::recursive_mutex> hold(registry.Lock());
        // A handle kept across a load points into a deleted skin: never read it.
        if (!registry.IsCurrentRecord(object)) return 0;
        std::uint32_t data = 0;
        std::uint32_t size = sizeof data;
        if (!object->QueryProperty(text.Narrow(), 2, &data, size) || size != sizeof data) return 0;
        *value = data;
        return 1;
    } catch (...) {
        return 0;
    }
}

COLORREF WINAPI SkinSystemColor(int index)
{
    try {
        if (!gInitialised.load()) return static_cast<COLORREF>(Fail(kSkinErrorNotInitialised));
        SkinWindowRegistry& registry = SkinRegistry();
        std::lock_guard<std::recursive_mutex> hold(registry.Lock());
        SkinDataManager* const skin = registry.CurrentSkin();
        SkinSysColorTableObject const* const table = skin ? skin->SysColorTable() : nullptr;
        if (!table || skin->mSysColorTableUnused) return GetSysColor(index);
        return table->mColors[index < 0 || index > 30 ? 0 : static_cast<std::size_t>(index)];
    } catch (...) {
        return 0;
    }
}

void WINAPI SkinLibExit()
{
    try {
        std::lock_guard<std::recursive_mutex> hold(gLock);
        if (!gInitialised.load()) return;
        SkinRemoveCreateHook();
        SkinRetireCreateHooks();
        SkinSetDefaultDialogSkinName("");
        DestroySharedTooltip();
        UnregisterToolkitClasses(gInstance);
        RemoveApiHooks();
        SkinRegistry().Clear();
        gScrollBarWindows.clear();
        gInitialised = false;
    } catch (...) {
    }
}

}  // extern "C"
