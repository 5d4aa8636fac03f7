#include "hooks/realuser32.h"

char const* const kSkinHookedNames[kHookFunctionCount] = {
    "EnableScrollBar", "GetScrollInfo", "GetScrollPos",  "GetScrollRange", "SetScrollInfo",
    "SetScrollPos",    "SetScrollRange", "ShowScrollBar", "GetSysColor",    "GetSysColorBrush",
};

namespace {

struct Exports {
    void const* address[kHookFunctionCount] = {};
    Exports()
    {
        // By name: the module stays loaded for the life of the process (this program links it).
        HMODULE const user32 = GetModuleHandleW(L"user32.dll");
        for (int i = 0; i < kHookFunctionCount; ++i)
            address[i] = reinterpret_cast<void const*>(GetProcAddress(user32, kSkinHookedNames[i]));
    }
};

Exports const& TheExports()
{
    static Exports const exports;
    return exports;
}

std::atomic<void const*> gEntries[kHookFunctionCount];

}  // namespace

void const* SkinUser32Export(SkinHookedFunction which) { return TheExports().address[which]; }

void const* SkinRealEntry(SkinHookedFunction which)
{
    void const* const entry = gEntries[which].load(std::memory_order_acquire);
    return entry ? entry : SkinUser32Export(which);
}

void SkinSetRealEntry(SkinHookedFunction which, void const* entry) { gEntries[which].store(entry, std::memory_order_release); }
