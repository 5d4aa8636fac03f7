// The skinning toolkit's entry points: the only calls the application makes into the toolkit.
//
// All are __stdcall with C linkage, take wide strings, answer 1 (a handle, a colour) on success
// and 0 on failure, and never throw: anything thrown inside becomes 0. Every call but
// SkinFindObject, SkinQueryObjectData and SkinLibExit answers 0 before SkinLibInit. A failing call
// leaves a code for its thread (internal: skin/api/skinerror.h).
//
// Object names travel as wide strings and are looked up in the system's ANSI code page, as the
// skin file stores them.
#ifndef SORVO_SKIN_API_VELLUMKIT_H
#define SORVO_SKIN_API_VELLUMKIT_H

#include <windows.h>

class SkinObject;  // an opaque handle to a record of the current skin

extern "C" {

// Sets the toolkit up (once per process) and installs the calling thread's creation hook (once
// per thread). The last three arguments are not read.
int WINAPI SkinLibInit(HINSTANCE instance, wchar_t const* productName, UINT_PTR unused1, UINT_PTR unused2);
int WINAPI SkinLoadFromFile(wchar_t const* path);
int WINAPI SkinLoadFromResource(HMODULE module, wchar_t const* name, wchar_t const* type);
// The name (cut to 50 characters) dialog boxes created later are drawn with; cleared by the next.
int WINAPI SkinSetDefaultDialogSkin(wchar_t const* name);
int WINAPI SkinClearDefaultDialogSkin();
int WINAPI SkinAttachFrame(HWND window, wchar_t const* name);
int WINAPI SkinAttachDialog(HWND window, wchar_t const* name);
int WINAPI SkinAttachControl(HWND control, wchar_t const* name, wchar_t const* ownerName);
int WINAPI SkinAttachScrollBars(HWND window, int bar);
int WINAPI SkinDetachScrollBars(HWND window);
int WINAPI SkinTrackMenu(HMENU menu, UINT flags, int x, int y, HWND owner);
// Registers a window for the skin-changed message (0: 3024) and sends it at once.
int WINAPI SkinAddNotifyWindow(HWND window, UINT message);
int WINAPI SkinRemoveNotifyWindow(HWND window);
SkinObject* WINAPI SkinFindObject(wchar_t const* name);
// Copies the object's 4-byte property `name` into *value.
int WINAPI SkinQueryObjectData(SkinObject* object, wchar_t const* name, DWORD* value);
COLORREF WINAPI SkinSystemColor(int index);
void WINAPI SkinLibExit();

}  // extern "C"

#endif
