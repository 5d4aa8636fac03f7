#include "qwskinbinding.h"

#include "qwlocalized.h"

#include "api/vellumkit.h"

// The toolkit's entry points use the platform's calling convention; the table's entries are
// plain functions, so each goes through a small forwarder.
QWSkinTable ToolkitSkinTable()
{
    QWSkinTable table;
    table.libInit = [](HINSTANCE instance) {
        std::wstring const product = GetProductName();
        return ::SkinLibInit(instance, product.c_str(), 0, 0);
    };
    table.loadFromFile = [](wchar_t const* path) { return ::SkinLoadFromFile(path); };
    table.loadFromResource = [](HMODULE module, wchar_t const* name, wchar_t const* type) {
        return ::SkinLoadFromResource(module, name, type);
    };
    table.setDefaultDialogSkin = [](wchar_t const* name) { return ::SkinSetDefaultDialogSkin(name); };
    table.libExit = [] { ::SkinLibExit(); };
    table.attachFrame = [](HWND window, wchar_t const* name) { return ::SkinAttachFrame(window, name); };
    table.attachDialog = [](HWND window, wchar_t const* name) { return ::SkinAttachDialog(window, name); };
    table.attachControl = [](HWND control, wchar_t const* name, wchar_t const* owner) {
        return ::SkinAttachControl(control, name, owner);
    };
    table.attachScrollBars = [](HWND window, int bar) { return ::SkinAttachScrollBars(window, bar); };
    table.detachScrollBars = [](HWND window) { return ::SkinDetachScrollBars(window); };
    table.addNotifyWindow = [](HWND window, UINT message) { return ::SkinAddNotifyWindow(window, message); };
    table.removeNotifyWindow = [](HWND window) { return ::SkinRemoveNotifyWindow(window); };
    table.systemColor = [](int index) { return ::SkinSystemColor(index); };
    table.findObject = [](wchar_t const* name) -> QWSkinObject { return ::SkinFindObject(name); };
    table.queryObjectData = [](QWSkinObject object, wchar_t const* name, uint32_t* value) {
        DWORD read = 0;
        int const ok = ::SkinQueryObjectData(static_cast<SkinObject*>(object), name, &read);
        if (ok && value) *value = read;
        return ok;
    };
    table.trackMenu = [](HMENU menu, UINT flags, int x, int y, HWND owner) {
        return ::SkinTrackMenu(menu, flags, x, y, owner);
    };
    return table;
}
