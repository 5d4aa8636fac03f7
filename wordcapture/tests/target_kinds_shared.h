// What the window of kinds and its table of cases share: the controls' ids, the texts both need,
// and the pop-up menu. Only target_kinds.cpp and target_kindcases.cpp include it.
#pragma once

#include <windows.h>

namespace wordcapture_test {
namespace kinds {

enum : int {
    kRichEdit = 201,
    kPlainList,
    kDrawnList,
    kDataList,
    kComboBox,
    kReportList,
    kTree,
    kTabs,
    kPushButton,
    kCheckBox,
    kRadioButton,
    kGroupBox,
    kStatusBar,
    kMarkedEdit,
    kGroupedRadio,
    kFileMenu = 301,
    kHelpMenu,
    kOpenItem,
    kSaveItem,
};

inline wchar_t const kStatusParts[][16] = {L"Ln 1, Col 1", L"ready state", L"\tmiddle"};
inline wchar_t const kTipText[] = L"helpful hints";
inline wchar_t const kMarkedText[] = L"alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima";
inline wchar_t const kOpenText[] = L"&Open document\tCtrl+O";
inline wchar_t const kSaveText[] = L"Save &as copy";

// The font a control draws with (the system font when it names none).
inline HFONT KindFontOf(HWND control)
{
    auto const font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// The pop-up menu the windows of kinds open (one for the process, kept for its life).
HMENU PopupMenu();

// The answer to kQueryKindCase, computed on the window's thread.
LRESULT AnswerCase(HWND kindsWindow, WPARAM index, LPARAM what);

}  // namespace kinds
}  // namespace wordcapture_test
