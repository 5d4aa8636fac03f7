#include "qwsearchtextedit.h"

#include <algorithm>

classlib::MessageMap const& QWSearchTextEdit::ClassMap()
{
    using On = classlib::Handlers<QWSearchTextEdit>;
    static classlib::MessageMap const map(&classlib::Window::ClassMap(), {
        On::Message(WM_KILLFOCUS, &QWSearchTextEdit::OnKillFocus),
    });
    return map;
}

LRESULT QWSearchTextEdit::OnKillFocus(WPARAM, LPARAM)
{
    // The pointer form: the packed result holds only 16 bits per position.
    DWORD start = 0;
    DWORD end = 0;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    start_ = static_cast<int>(start);
    end_ = static_cast<int>(end);
    return Default();
}

void QWSearchTextEdit::RememberedSelection(int& start, int& end) const
{
    int const length = Handle() ? GetWindowTextLengthW(Handle()) : 0;
    end = std::clamp(end_, 0, length);
    start = std::clamp(start_, 0, end);
}
