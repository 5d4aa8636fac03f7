// QWSearchTextEdit: the edit field of the main view's search box. It remembers its selection
// when it loses the focus, so that a wildcard chosen from a pop-up menu (which takes the focus)
// can be put where the caret was.
#pragma once

#include "classlib/window.h"

#include <windows.h>

class QWSearchTextEdit : public classlib::Window {
    CLASSLIB_MESSAGE_MAP()

public:
    // The selection at the last loss of focus, (0, 0) before the first, held to the text as it
    // is now (a pick or a new text may have shortened it since) with start <= end.
    void RememberedSelection(int& start, int& end) const;

private:
    LRESULT OnKillFocus(WPARAM wParam, LPARAM lParam);

    int start_ = 0;
    int end_ = 0;
};
