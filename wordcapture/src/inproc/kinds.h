// The readers of each kind of window behind ReadByKind, and what they share: the control's font
// and the word under a point of a text laid out in a box as a control draws it. Every reader
// runs on the window's own thread, so that pointers in messages are plain pointers.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace wordcapture {

// The font the control draws with (WM_GETFONT; the system font when it has none). Not owned.
HFONT ControlFont(HWND control);

// The word at `at` in `text` drawn in `font` inside `box` with DrawText's alignment flags
// (DT_LEFT, DT_CENTER or DT_RIGHT; DT_TOP, DT_VCENTER or DT_BOTTOM; DT_SINGLELINE or
// DT_WORDBREAK). `at` and `box` share one coordinate system. Empty when the point is on no
// character or on no word; false only when the text cannot be measured.
bool WordInBox(HFONT font, std::wstring_view text, RECT const& box, UINT format, POINT at, std::wstring& word);

// Each reader: S_OK with the word or empty, S_FALSE when this window's kind cannot tell.
HRESULT ReadRichEdit(HWND edit, POINT client, std::wstring& word);
HRESULT ReadListBox(HWND list, POINT client, std::wstring& word);
HRESULT ReadListView(HWND list, POINT client, std::wstring& word);
HRESULT ReadHeader(HWND header, POINT client, std::wstring& word);
HRESULT ReadTreeView(HWND tree, POINT client, std::wstring& word);
HRESULT ReadTabs(HWND tabs, POINT client, std::wstring& word);
HRESULT ReadStatusBar(HWND bar, POINT client, std::wstring& word);
HRESULT ReadToolTip(HWND tip, POINT client, std::wstring& word);
HRESULT ReadButton(HWND button, POINT client, std::wstring& word);
// Menus work in screen coordinates: the menu bar of a top-level window (S_FALSE when the point
// is on none of its items) and an open pop-up menu (class "#32768").
HRESULT ReadMenuBar(HWND window, POINT screen, std::wstring& word);
HRESULT ReadPopupMenu(HWND menuWindow, POINT screen, std::wstring& word);

}  // namespace wordcapture
