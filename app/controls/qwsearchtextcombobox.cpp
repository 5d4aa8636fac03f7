#include "qwsearchtextcombobox.h"

classlib::MessageMap const& QWSearchTextComboBox::ClassMap()
{
    using On = classlib::Handlers<QWSearchTextComboBox>;
    static classlib::MessageMap const map(&classlib::Window::ClassMap(), {
        On::Message(WM_CTLCOLOREDIT, &QWSearchTextComboBox::OnCtlColorEdit),
        On::Message(WM_DESTROY, &QWSearchTextComboBox::OnDestroy),
    });
    return map;
}

HWND QWSearchTextComboBox::EditWindow() const
{
    if (edit_.Handle()) return edit_.Handle();
    return Handle() ? FindWindowExW(Handle(), nullptr, L"Edit", nullptr) : nullptr;
}

LRESULT QWSearchTextComboBox::OnCtlColorEdit(WPARAM, LPARAM lParam)
{
    HWND const field = reinterpret_cast<HWND>(lParam);
    if (!edit_.Handle() && field && GetParent(field) == Handle()) edit_.Subclass(field);
    return Default();
}

LRESULT QWSearchTextComboBox::OnDestroy(WPARAM, LPARAM)
{
    if (edit_.Handle()) edit_.Unsubclass();
    return Default();
}
