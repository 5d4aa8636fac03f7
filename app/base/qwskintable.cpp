#include "qwskintable.h"

namespace {

QWSkinTable& Table()
{
    static QWSkinTable table;
    return table;
}

// Calls `entry` with the arguments, or answers 0 when it is unbound.
template <class Result, class... Params, class... Args>
Result Call(Result (*entry)(Params...), Args... args)
{
    return entry ? entry(args...) : Result{};
}

}  // namespace

void BindSkinTable(QWSkinTable const& table)
{
    Table() = table;
}

QWSkinTable const& BoundSkinTable()
{
    return Table();
}

namespace qwskin {

int SkinLibInit(HINSTANCE instance) { return Call(Table().libInit, instance); }
int SkinLoadFromFile(wchar_t const* path) { return Call(Table().loadFromFile, path); }
int SkinLoadFromResource(HMODULE module, wchar_t const* name, wchar_t const* type)
{
    return Call(Table().loadFromResource, module, name, type);
}
int SkinSetDefaultDialogSkin(wchar_t const* name) { return Call(Table().setDefaultDialogSkin, name); }
void SkinLibExit()
{
    if (Table().libExit) Table().libExit();
}
int SkinAttachFrame(HWND window, wchar_t const* name) { return Call(Table().attachFrame, window, name); }
int SkinAttachDialog(HWND window, wchar_t const* name) { return Call(Table().attachDialog, window, name); }
int SkinAttachControl(HWND control, wchar_t const* name, wchar_t const* ownerName)
{
    return Call(Table().attachControl, control, name, ownerName);
}
int SkinAttachScrollBars(HWND window, int bar) { return Call(Table().attachScrollBars, window, bar); }
int SkinDetachScrollBars(HWND window) { return Call(Table().detachScrollBars, window); }
int SkinAddNotifyWindow(HWND window, UINT message) { return Call(Table().addNotifyWindow, window, message); }
int SkinRemoveNotifyWindow(HWND window) { return Call(Table().removeNotifyWindow, window); }
COLORREF SkinSystemColor(int index) { return Call(Table().systemColor, index); }
QWSkinObject SkinFindObject(wchar_t const* name) { return Call(Table().findObject, name); }
int SkinQueryObjectData(QWSkinObject object, wchar_t const* name, uint32_t* value)
{
    return Call(Table().queryObjectData, object, name, value);
}
int SkinTrackMenu(HMENU menu, UINT flags, int x, int y, HWND owner)
{
    return Call(Table().trackMenu, menu, flags, x, y, owner);
}

}  // namespace qwskin
