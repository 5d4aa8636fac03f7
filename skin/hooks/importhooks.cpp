#include "hooks/importhooks.h"

#include <tlhelp32.h>

#include <cstdint>
#include <cstring>
#include <mutex>

namespace {

std::uintptr_t HighestApplicationAddress()
{
    static std::uintptr_t const highest = [] {
        SYSTEM_INFO si;
        GetSystemInfo(&si);
        return reinterpret_cast<std::uintptr_t>(si.lpMaximumApplicationAddress);
    }();
    return highest;
}

#if !defined(_WIN64)
static_assert(sizeof(MODULEENTRY32W) == 1064, "the module entry the snapshot functions expect");
#endif

void StoreSlot(void const** slot, void const* value)
{
    DWORD old = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &old)) return;
    // One aligned store: a thread reading the slot sees the old or the new address, never half.
    InterlockedExchangePointer(const_cast<void**>(slot), const_cast<void*>(value));
    DWORD ignored = 0;
    VirtualProtect(slot, sizeof *slot, old, &ignored);
}

// The image's import descriptors, or null when the headers or the directory do not check out.
IMAGE_IMPORT_DESCRIPTOR const* ImportsOf(std::uint8_t const* base, DWORD& imageSize)
{
    auto const* dos = reinterpret_cast<IMAGE_DOS_HEADER const*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0 || dos->e_lfanew > 0x10000) return nullptr;
    auto const* nt = reinterpret_cast<IMAGE_NT_HEADERS const*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR_MAGIC) return nullptr;
    imageSize = nt->OptionalHeader.SizeOfImage;
    if (nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_IMPORT) return nullptr;
    IMAGE_DATA_DIRECTORY const& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0 || dir.Size < sizeof(IMAGE_IMPORT_DESCRIPTOR) || dir.VirtualAddress >= imageSize) return nullptr;
    return reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR const*>(base + dir.VirtualAddress);
}

// ---- The installed hooks -------------------------------------------------------------------
constexpr int kMaxHooks = 16;
SkinImportHook gHooks[kMaxHooks];
int gHookCount = 0;
std::recursive_mutex gHooksLock;  // installation, removal and the patching after a load

enum LoadHook { kLoadLibraryA, kLoadLibraryW, kLoadLibraryExA, kLoadLibraryExW, kGetProcAddress, kLoadHookCount };
char const* const kLoadHookNames[kLoadHookCount] = {"LoadLibraryA", "LoadLibraryW", "LoadLibraryExA", "LoadLibraryExW", "GetProcAddress"};
// The real loader functions; looked up once and never cleared, so a hook called late still works.
void const* gLoadReal[kLoadHookCount] = {};
bool gLoadHooksInstalled = false;

template <typename Fn>
Fn Real(LoadHook which)
{
    return reinterpret_cast<Fn>(const_cast<void*>(gLoadReal[which]));
}

void PatchAllModules(SkinImportHook const* hooks, int count, bool restore);

// After a load, every module not yet patched is patched: the new module and whatever it brought
// in with it. Modules already patched hold no real address any more, so this changes nothing there.
void PatchAfterLoad(HMODULE module, DWORD flags)
{
    if (!SkinLoadMapsImage(module, flags)) return;
    std::lock_guard<std::recursive_mutex> lock(gHooksLock);
    if (!gLoadHooksInstalled) return;
    PatchAllModules(gHooks, gHookCount, false);
}

HMODULE WINAPI HookLoadLibraryA(LPCSTR name)
{
    HMODULE const m = Real<HMODULE(WINAPI*)(LPCSTR)>(kLoadLibraryA)(name);
    PatchAfterLoad(m, 0);
    return m;
}

HMODULE WINAPI HookLoadLibraryW(LPCWSTR name)
{
    HMODULE const m = Real<HMODULE(WINAPI*)(LPCWSTR)>(kLoadLibraryW)(name);
    PatchAfterLoad(m, 0);
    return m;
}

HMODULE WINAPI HookLoadLibraryExA(LPCSTR name, HANDLE file, DWORD flags)
{
    HMODULE const m = Real<HMODULE(WINAPI*)(LPCSTR, HANDLE, DWORD)>(kLoadLibraryExA)(name, file, flags);
    PatchAfterLoad(m, flags);
    return m;
}

HMODULE WINAPI HookLoadLibraryExW(LPCWSTR name, HANDLE file, DWORD flags)
{
    HMODULE const m = Real<HMODULE(WINAPI*)(LPCWSTR, HANDLE, DWORD)>(kLoadLibraryExW)(name, file, flags);
    PatchAfterLoad(m, flags);
    return m;
}

FARPROC WINAPI HookGetProcAddress(HMODULE module, LPCSTR name)
{
    FARPROC const p = Real<FARPROC(WINAPI*)(HMODULE, LPCSTR)>(kGetProcAddress)(module, name);
    if (!p) return p;
    std::lock_guard<std::recursive_mutex> lock(gHooksLock);
    for (int i = 0; i < gHookCount; ++i)
        if (reinterpret_cast<void const*>(p) == gHooks[i].real) return reinterpret_cast<FARPROC>(const_cast<void*>(gHooks[i].replacement));
    return p;
}

void const* const kLoadReplacements[kLoadHookCount] = {
    reinterpret_cast<void const*>(&HookLoadLibraryA),   reinterpret_cast<void const*>(&HookLoadLibraryW),
    reinterpret_cast<void const*>(&HookLoadLibraryExA), reinterpret_cast<void const*>(&HookLoadLibraryExW),
    reinterpret_cast<void const*>(&HookGetProcAddress),
};

// One walk of the loaded modules patches (or restores) every hook in each of them.
void PatchAllModules(SkinImportHook const* hooks, int count, bool restore)
{
    if (count == 0) return;
    HANDLE const snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (snapshot == INVALID_HANDLE_VALUE) return;
    MODULEENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL ok = Module32FirstW(snapshot, &entry); ok; ok = Module32NextW(snapshot, &entry)) {
        for (int i = 0; i < count; ++i) {
            SkinImportHook const& h = hooks[i];
            if (!h.real || !h.replacement) continue;
            if (restore) SkinPatchModuleImports(entry.hModule, h.dll, h.replacement, h.real);
            else SkinPatchModuleImports(entry.hModule, h.dll, h.real, h.replacement);
        }
    }
    CloseHandle(snapshot);
}

// The five loader hooks as hook records.
void LoadHooks(SkinImportHook (&out)[kLoadHookCount])
{
    for (int i = 0; i < kLoadHookCount; ++i) out[i] = SkinImportHook{"KERNEL32.dll", kLoadHookNames[i], gLoadReal[i], kLoadReplacements[i]};
}

}  // namespace

bool SkinLoadMapsImage(HMODULE module, DWORD flags)
{
    // Data-file and image-resource loads map no image; their handles carry low bits.
    DWORD const dataOnly = LOAD_LIBRARY_AS_DATAFILE | 0x20 | 0x40;
    return module && !(flags & dataOnly) && (reinterpret_cast<std::uintptr_t>(module) & 3) == 0;
}

int SkinCountModuleImports(HMODULE module, char const* dll, void const* address)
{
    return SkinPatchModuleImports(module, dll, address, nullptr);
}

int SkinPatchModuleImports(HMODULE module, char const* dll, void const* from, void const* to)
{
    auto const* base = reinterpret_cast<std::uint8_t const*>(module);
    if (!base || (reinterpret_cast<std::uintptr_t>(base) & 3) || reinterpret_cast<std::uintptr_t>(base) > HighestApplicationAddress()) return 0;
    DWORD imageSize = 0;
    IMAGE_IMPORT_DESCRIPTOR const* desc = ImportsOf(base, imageSize);
    if (!desc) return 0;
    int patched = 0;
    for (; desc->Name != 0 && desc->FirstThunk != 0; ++desc) {
        if (desc->Name >= imageSize || desc->FirstThunk >= imageSize) break;
        if (lstrcmpiA(reinterpret_cast<char const*>(base + desc->Name), dll) != 0) continue;
        auto* slot = reinterpret_cast<void const**>(const_cast<std::uint8_t*>(base) + desc->FirstThunk);
        for (; *slot; ++slot) {
            if (*slot == from) {
                if (to) StoreSlot(slot, to);
                ++patched;
            }
#if !defined(_WIN64)
            else {
                // A forwarding stub of the 9x line (push imm32 in the shared arena): its pushed
                // address is the slot.
                auto const* stub = static_cast<std::uint8_t const*>(*slot);
                if (reinterpret_cast<std::uintptr_t>(stub) > HighestApplicationAddress() && stub[0] == 0x68) {
                    void const* pushed;
                    std::memcpy(&pushed, stub + 1, 4);
                    if (pushed == from) {
                        if (to) StoreSlot(reinterpret_cast<void const**>(const_cast<std::uint8_t*>(stub + 1)), to);
                        ++patched;
                    }
                }
            }
#endif
        }
    }
    return patched;
}

int SkinInstallImportHooks(SkinImportHook const* hooks, int count)
{
    std::lock_guard<std::recursive_mutex> lock(gHooksLock);
    if (!gLoadHooksInstalled) {
        HMODULE const kernel32 = GetModuleHandleW(L"kernel32.dll");
        if (!gLoadReal[0]) {
            for (int i = 0; i < kLoadHookCount; ++i)
                gLoadReal[i] = reinterpret_cast<void const*>(GetProcAddress(kernel32, kLoadHookNames[i]));
        }
        SkinImportHook load[kLoadHookCount];
        LoadHooks(load);
        PatchAllModules(load, kLoadHookCount, false);
        gLoadHooksInstalled = true;
    }
    int const first = gHookCount;
    for (int i = 0; i < count && gHookCount < kMaxHooks; ++i) {
        SkinImportHook h = hooks[i];
#if !defined(_WIN64)
        // On the 9x line an export in the shared arena may be a forwarding stub (push imm32):
        // the pushed address is the function the slots hold.
        auto const* stub = static_cast<std::uint8_t const*>(h.real);
        if (stub && reinterpret_cast<std::uintptr_t>(stub) > HighestApplicationAddress() && stub[0] == 0x68)
            std::memcpy(&h.real, stub + 1, 4);
#endif
        gHooks[gHookCount++] = h;
    }
    PatchAllModules(gHooks + first, gHookCount - first, false);
    return gHookCount - first;
}

void SkinRemoveImportHooks()
{
    std::lock_guard<std::recursive_mutex> lock(gHooksLock);
    PatchAllModules(gHooks, gHookCount, true);
    gHookCount = 0;
    if (gLoadHooksInstalled) {
        SkinImportHook load[kLoadHookCount];
        LoadHooks(load);
        PatchAllModules(load, kLoadHookCount, true);
        gLoadHooksInstalled = false;
    }
}
