// Import-table redirection: every loaded module's import slots for a function are pointed at a
// replacement, and modules loaded later are patched as they load (through hooks of the loader
// functions and of GetProcAddress, which hands out the replacements to code that looks the
// functions up by name).
//
// A slot is one aligned pointer-size store, made writable for the moment of the store and given
// its protection back, so no thread ever reads half an address.
#ifndef SORVO_SKIN_HOOKS_IMPORTHOOKS_H
#define SORVO_SKIN_HOOKS_IMPORTHOOKS_H

#include <windows.h>

// Points every slot of `module` that imports from `dll` (every descriptor of that name, compared
// without regard to case) and holds `from` at `to`; the number of slots changed. Modules above the
// highest application address and images without a valid import directory are left alone.
int SkinPatchModuleImports(HMODULE module, char const* dll, void const* from, void const* to);
// How many of those slots hold address.
int SkinCountModuleImports(HMODULE module, char const* dll, void const* address);

// One redirected function.
struct SkinImportHook {
    char const* dll;          // "USER32.dll"
    char const* name;
    void const* real;         // found with the system's GetProcAddress; never cleared
    void const* replacement;
};

// Installs the load hooks (once), then every hook in order, patching all loaded modules; hooks
// stay in force until removal. Returns the number of hooks installed.
int SkinInstallImportHooks(SkinImportHook const* hooks, int count);
// Restores every module's slots of the hooks, then of the load hooks.
void SkinRemoveImportHooks();
// Whether a module handle from a load with these flags maps an image that can be patched.
bool SkinLoadMapsImage(HMODULE module, DWORD flags);

#endif
