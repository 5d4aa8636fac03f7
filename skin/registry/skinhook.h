// The per-thread window-creation hook: a WH_CALLWNDPROC hook that meets WM_CREATE of every window
// of the thread, gives new dialog boxes the default dialog skin and lets a skinned frame or dialog
// skin the controls created under it.
//
// Each thread keeps its own hook handle; a hook left installed on a thread that did not call
// SkinLibExit acts no more once the toolkit it was installed for has been taken down.
#ifndef SORVO_SKIN_REGISTRY_SKINHOOK_H
#define SORVO_SKIN_REGISTRY_SKINHOOK_H

#include <windows.h>

#include <string>

LRESULT CALLBACK SkinCreateHook(int code, WPARAM wParam, LPARAM lParam);

// Installs the calling thread's hook unless it has one of the current generation. False when
// SetWindowsHookExW fails.
bool SkinInstallCreateHook(HINSTANCE instance);
// Removes the calling thread's hook, if any.
void SkinRemoveCreateHook();
// The calling thread has a hook of the current generation.
bool SkinThreadHasHook();
// Every thread's hook stops acting (toolkit exit).
void SkinRetireCreateHooks();

// The default dialog skin: single-byte name, at most 50 characters; empty means none.
void SkinSetDefaultDialogSkinName(char const* name);
std::string SkinDefaultDialogSkinName();

#endif
