#include "kindread.h"

#include "kinds.h"
#include "textlayout.h"

#include <commctrl.h>

#include <cwchar>

namespace wordcapture {
namespace {

using ClientReader = HRESULT (*)(HWND, POINT, std::wstring&);

struct Kind {
    wchar_t const* className;
    bool prefix;  // the class name only begins so ("RichEdit20W", "RICHEDIT50W")
    ClientReader read;
};

// Class names as RealGetWindowClassW gives them, compared without regard to case.
Kind const kKinds[] = {
    {L"Edit", false, ReadEditControl},
    {L"Static", false, ReadStaticControl},
    {L"RichEdit", true, ReadRichEdit},
    {L"ListBox", false, ReadListBox},
    {L"ComboLBox", false, ReadListBox},
    {WC_LISTVIEWW, false, ReadListView},
    {WC_HEADERW, false, ReadHeader},
    {WC_TREEVIEWW, false, ReadTreeView},
    {WC_TABCONTROLW, false, ReadTabs},
    {STATUSCLASSNAMEW, false, ReadStatusBar},
    {TOOLTIPS_CLASSW, false, ReadToolTip},
    {L"Button", false, ReadButton},
};

bool Matches(Kind const& kind, wchar_t const* name)
{
    if (!kind.prefix) return lstrcmpiW(kind.className, name) == 0;
    size_t const length = std::wcslen(kind.className);
    return _wcsnicmp(kind.className, name, length) == 0;
}

}  // namespace

HRESULT ReadByKind(HWND window, POINT screen, std::wstring& word)
{
    word.clear();
    if (!IsWindow(window)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    wchar_t name[64] = {};
    if (!RealGetWindowClassW(window, name, 64)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    if (lstrcmpW(name, L"#32768") == 0) return ReadPopupMenu(window, screen, word);
    POINT client = screen;
    if (!ScreenToClient(window, &client)) return HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE);
    RECT area{};
    GetClientRect(window, &area);
    if (!PtInRect(&area, client)) {
        // Outside the client area of a top-level window: its menu bar, perhaps.
        if (!(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD)) return ReadMenuBar(window, screen, word);
        return S_FALSE;
    }
    for (Kind const& kind : kKinds) {
        if (!Matches(kind, name)) continue;
        HRESULT const hr = kind.read(window, client, word);
        if (hr != S_OK) word.clear();
        if (FAILED(hr) && IsWindow(window)) return S_FALSE;  // the kind could not tell
        return hr;
    }
    return S_FALSE;
}

}  // namespace wordcapture
