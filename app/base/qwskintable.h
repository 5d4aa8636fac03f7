// The skinning toolkit as the shell calls it: one table of entry points, bound once at start-up.
//
// Every toolkit call of the shell goes through this table, never to the toolkit directly, so
// that the shell builds and runs without the toolkit (tests bind a recording table) and a run
// with skinning off provably calls nothing. An unbound entry answers 0, as the toolkit itself
// does before SkinLibInit; SkinLibExit and an unbound entry without result do nothing.
//
// Names are wide texts here; the binding converts them as the toolkit needs.
#pragma once

#include <windows.h>

#include <cstdint>

using QWSkinObject = void*;  // an opaque toolkit object (a skin record)

struct QWSkinTable {
    int (*libInit)(HINSTANCE instance) = nullptr;
    int (*loadFromFile)(wchar_t const* path) = nullptr;
    int (*loadFromResource)(HMODULE module, wchar_t const* name, wchar_t const* type) = nullptr;
    int (*setDefaultDialogSkin)(wchar_t const* name) = nullptr;
    void (*libExit)() = nullptr;
    int (*attachFrame)(HWND window, wchar_t const* name) = nullptr;
    int (*attachDialog)(HWND window, wchar_t const* name) = nullptr;
    int (*attachControl)(HWND control, wchar_t const* name, wchar_t const* ownerName) = nullptr;
    int (*attachScrollBars)(HWND window, int bar) = nullptr;
    int (*detachScrollBars)(HWND window) = nullptr;
    int (*addNotifyWindow)(HWND window, UINT message) = nullptr;
    int (*removeNotifyWindow)(HWND window) = nullptr;
    COLORREF (*systemColor)(int index) = nullptr;
    QWSkinObject (*findObject)(wchar_t const* name) = nullptr;
    int (*queryObjectData)(QWSkinObject object, wchar_t const* name, uint32_t* value) = nullptr;
    int (*trackMenu)(HMENU menu, UINT flags, int x, int y, HWND owner) = nullptr;
};

// Binds the table the shell calls from now on (a copy is kept). An empty table unbinds.
void BindSkinTable(QWSkinTable const& table);
QWSkinTable const& BoundSkinTable();

// The shell's calls; each answers 0 while its entry is unbound. They live in a namespace of
// their own so that the toolkit's exported functions of the same names never collide with them.
namespace qwskin {

int SkinLibInit(HINSTANCE instance);
int SkinLoadFromFile(wchar_t const* path);
int SkinLoadFromResource(HMODULE module, wchar_t const* name, wchar_t const* type);
int SkinSetDefaultDialogSkin(wchar_t const* name);
void SkinLibExit();
int SkinAttachFrame(HWND window, wchar_t const* name);
int SkinAttachDialog(HWND window, wchar_t const* name);
int SkinAttachControl(HWND control, wchar_t const* name, wchar_t const* ownerName);
int SkinAttachScrollBars(HWND window, int bar);
int SkinDetachScrollBars(HWND window);
int SkinAddNotifyWindow(HWND window, UINT message);
int SkinRemoveNotifyWindow(HWND window);
COLORREF SkinSystemColor(int index);
QWSkinObject SkinFindObject(wchar_t const* name);
int SkinQueryObjectData(QWSkinObject object, wchar_t const* name, uint32_t* value);
int SkinTrackMenu(HMENU menu, UINT flags, int x, int y, HWND owner);

}  // namespace qwskin

// Binds a table for a scope and puts the previous one back (tests).
class ScopedSkinTable {
public:
    explicit ScopedSkinTable(QWSkinTable const& table) : previous_(BoundSkinTable()) { BindSkinTable(table); }
    ~ScopedSkinTable() { BindSkinTable(previous_); }
    ScopedSkinTable(ScopedSkinTable const&) = delete;
    ScopedSkinTable& operator=(ScopedSkinTable const&) = delete;

private:
    QWSkinTable previous_;
};
