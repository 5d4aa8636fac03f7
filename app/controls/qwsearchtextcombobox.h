// QWSearchTextComboBox: the main view's search box, a drop-down combo box whose list holds the
// search history. It takes its edit field over (as a QWSearchTextEdit) the first time that field
// asks for its colours, without knowing the field's id, and lets it go when it is destroyed.
#pragma once

#include "classlib/window.h"
#include "qwsearchtextedit.h"

class QWSearchTextComboBox : public classlib::Window {
    CLASSLIB_MESSAGE_MAP()

public:
    QWSearchTextEdit& Edit() { return edit_; }
    QWSearchTextEdit const& Edit() const { return edit_; }
    // The edit field's window: the member's once attached, else the combo box's child.
    HWND EditWindow() const;

private:
    LRESULT OnCtlColorEdit(WPARAM wParam, LPARAM lParam);
    LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);

    QWSearchTextEdit edit_;
};
