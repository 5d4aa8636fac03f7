// The window of kinds: one control of each kind the capture reads by what it is, a pop-up menu it
// opens on request, and the answers to the questions of its table of cases.
#include "target_kinds_shared.h"
#include "target_window.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace wordcapture_test {
namespace kinds {
namespace {

wchar_t const kRichText[] = L"first rich line\r\nsecond with bold words";
wchar_t const* const kPlainItems[] = {L"cherry", L"apple strudel", L"plum"};
wchar_t const* const kDrawnItems[] = {L"System folders", L"Program files", L"Documents"};
wchar_t const* const kDataItems[] = {L"Pictures", L"Music"};  // drawn from the items' data
wchar_t const* const kComboItems[] = {L"red wine", L"white bread"};

void (*g_opened)(void*) = nullptr;
void* g_openedContext = nullptr;

void DrawKindItem(DRAWITEMSTRUCT const& item)
{
    if (item.itemID == static_cast<UINT>(-1)) return;
    wchar_t text[64] = {};
    if (GetWindowLongPtrW(item.hwndItem, GWL_STYLE) & LBS_HASSTRINGS) {
        SendMessageW(item.hwndItem, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text));
    } else if (item.itemData) {
        lstrcpynW(text, reinterpret_cast<wchar_t const*>(item.itemData), 64);
    }
    bool const selected = (item.itemState & ODS_SELECTED) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    HGDIOBJ const old = SelectObject(item.hDC, KindFontOf(item.hwndItem));
    TextOutW(item.hDC, item.rcItem.left + 2, item.rcItem.top, text, lstrlenW(text));
    SelectObject(item.hDC, old);
}

void OpenPopupMenu(HWND kinds)
{
    POINT at{320, 100};
    ClientToScreen(kinds, &at);
    TrackPopupMenu(PopupMenu(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, kinds,
                   nullptr);
}

LRESULT CALLBACK KindsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
        return TRUE;
    case WM_DRAWITEM:
        DrawKindItem(*reinterpret_cast<DRAWITEMSTRUCT const*>(lParam));
        return TRUE;
    case WM_CONTEXTMENU:
        return 0;
    case WM_ENTERIDLE:
        if (wParam == MSGF_MENU && g_opened) {
            auto const opened = g_opened;
            g_opened = nullptr;
            opened(g_openedContext);
        }
        return 0;
    case kOpenPopupMenu:
        OpenPopupMenu(window);
        return 0;
    case kClosePopupMenu:
        EndMenu();
        return 0;
    case kQueryKindCase:
        return AnswerCase(window, wParam, lParam);
    case WM_DESTROY:
        RemovePropW(window, L"WordCaptureTip");
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND AddKindControl(HWND parent, wchar_t const* className, wchar_t const* text, DWORD style, int id, RECT const& at,
                    DWORD exStyle = 0)
{
    HWND const control =
        CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top, at.right - at.left,
                        at.bottom - at.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        GetModuleHandleW(nullptr), nullptr);
    if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return control;
}

void AddRichEdit(HWND kinds)
{
    // The rich edit's class comes with its library, loaded once for the process and kept.
    static HMODULE const library = LoadLibraryW(L"riched20.dll");
    if (!library) return;
    HWND const edit = AddKindControl(kinds, RICHEDIT_CLASSW, kRichText, ES_MULTILINE | ES_READONLY, kRichEdit,
                                     {5, 5, 215, 65}, WS_EX_CLIENTEDGE);
    if (!edit) return;
    std::wstring_view const text = L"first rich line\rsecond with bold words";
    auto const bold = static_cast<LONG>(text.find(L"bold"));
    CHARRANGE range{bold, bold + 4};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_BOLD;
    format.dwEffects = CFE_BOLD;
    SendMessageW(edit, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    range = CHARRANGE{0, 0};
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void AddLists(HWND kinds)
{
    HWND const plain = AddKindControl(kinds, L"ListBox", L"", WS_BORDER | LBS_NOTIFY, kPlainList, {220, 5, 340, 85});
    for (wchar_t const* item : kPlainItems) SendMessageW(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    HWND const drawn = AddKindControl(kinds, L"ListBox", L"", WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS,
                                      kDrawnList, {345, 5, 465, 85});
    for (wchar_t const* item : kDrawnItems) SendMessageW(drawn, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    HWND const data =
        AddKindControl(kinds, L"ListBox", L"", WS_BORDER | LBS_OWNERDRAWFIXED, kDataList, {470, 5, 550, 85});
    for (wchar_t const* item : kDataItems) SendMessageW(data, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    HWND const combo = AddKindControl(kinds, L"ComboBox", L"", CBS_SIMPLE, kComboBox, {555, 5, 645, 85});
    for (wchar_t const* item : kComboItems) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));

    HWND const report = AddKindControl(kinds, WC_LISTVIEWW, L"", WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                                       kReportList, {5, 90, 305, 190});
    wchar_t const* const columns[] = {L"Name", L"Type column"};
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.fmt = LVCFMT_LEFT;
        column.cx = 130;
        column.pszText = const_cast<wchar_t*>(columns[i]);
        SendMessageW(report, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
    }
    wchar_t const* const cells[2][2] = {{L"first entry", L"plain text"}, {L"second entry", L"file folder"}};
    for (int row = 0; row < 2; ++row) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = row;
        item.pszText = const_cast<wchar_t*>(cells[row][0]);
        SendMessageW(report, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 1;
        item.pszText = const_cast<wchar_t*>(cells[row][1]);
        SendMessageW(report, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    }

    HWND const tree =
        AddKindControl(kinds, WC_TREEVIEWW, L"", WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, kTree,
                       {310, 90, 470, 190});
    TVINSERTSTRUCTW insert{};
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t*>(L"Local machine");
    auto const root =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    insert.hParent = root;
    insert.item.pszText = const_cast<wchar_t*>(L"Software settings");
    SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
}

void AddBars(HWND kinds)
{
    HWND const tabs = AddKindControl(kinds, WC_TABCONTROLW, L"", 0, kTabs, {475, 90, 645, 125});
    wchar_t const* const names[] = {L"General", L"More options"};
    for (int i = 0; i < 2; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(names[i]);
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }

    AddKindControl(kinds, L"Button", L"Push here", BS_PUSHBUTTON, kPushButton, {5, 195, 105, 225});
    AddKindControl(kinds, L"Button", L"Match &Case", BS_AUTOCHECKBOX, kCheckBox, {110, 195, 250, 215});
    AddKindControl(kinds, L"Button", L"Down &below", BS_AUTORADIOBUTTON, kRadioButton, {110, 220, 250, 240});
    AddKindControl(kinds, L"Button", L"Grouped settings", BS_GROUPBOX, kGroupBox, {260, 195, 440, 255});
    // Made after its group box, as a dialog makes them: the group box lies above it.
    AddKindControl(kinds, L"Button", L"Upward search", BS_AUTORADIOBUTTON, kGroupedRadio, {270, 218, 430, 238});

    HWND const bar = AddKindControl(kinds, STATUSCLASSNAMEW, L"", 0, kStatusBar, {0, 0, 0, 0});
    int const edges[] = {150, 300, -1};
    SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    for (int i = 0; i < 3; ++i)
        SendMessageW(bar, SB_SETTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(kStatusParts[i]));

    // A tooltip shown where it is put until the window closes.
    HWND const tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX, 0, 0, 0, 0,
                                     kinds, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!tip) return;
    SendMessageW(tip, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    TOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = kinds;
    tool.uId = 1;
    tool.lpszText = const_cast<wchar_t*>(kTipText);
    SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    POINT at{480, 140};
    ClientToScreen(kinds, &at);
    SendMessageW(tip, TTM_TRACKPOSITION, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    SetPropW(kinds, L"WordCaptureTip", tip);
}

void AddMenus(HWND kinds)
{
    HMENU const bar = CreateMenu();
    HMENU const file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kOpenItem, L"&Open");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    AppendMenuW(bar, MF_STRING, kHelpMenu, L"&Help");
    SetMenu(kinds, bar);
    PopupMenu();
}

// The text of an edit with soft line-break marks on: "\r\r\n" wherever a line wraps, as an edit
// gives it after EM_FMTLINES (which Wine does not implement), while its indices count none of it.
std::wstring MarkedText(HWND edit, WNDPROC original)
{
    auto const length = static_cast<int>(CallWindowProcW(original, edit, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(
        CallWindowProcW(original, edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]))));
    auto const lines = static_cast<int>(CallWindowProcW(original, edit, EM_GETLINECOUNT, 0, 0));
    std::wstring marked;
    size_t from = 0;
    for (int line = 1; line < lines; ++line) {
        auto const start = static_cast<size_t>(CallWindowProcW(original, edit, EM_LINEINDEX, line, 0));
        if (start < from || start > text.size()) break;
        marked.append(text, from, start - from);
        if (start < 2 || text.compare(start - 2, 2, L"\r\n") != 0) marked += L"\r\r\n";
        from = start;
    }
    marked.append(text, from, std::wstring::npos);
    return marked;
}

LRESULT CALLBACK MarkedEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto const original = reinterpret_cast<WNDPROC>(GetPropW(edit, L"WordCaptureOriginalProc"));
    switch (message) {
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(MarkedText(edit, original).size());
    case WM_GETTEXT: {
        if (wParam == 0) return 0;
        std::wstring const marked = MarkedText(edit, original);
        size_t const copied = std::min<size_t>(marked.size(), wParam - 1);
        auto* const buffer = reinterpret_cast<wchar_t*>(lParam);
        marked.copy(buffer, copied);
        buffer[copied] = L'\0';
        return static_cast<LRESULT>(copied);
    }
    case WM_NCDESTROY:
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        RemovePropW(edit, L"WordCaptureOriginalProc");
        break;
    default:
        break;
    }
    return CallWindowProcW(original, edit, message, wParam, lParam);
}

void AddMarkedEdit(HWND kinds)
{
    HWND const edit =
        AddKindControl(kinds, L"Edit", kMarkedText, ES_MULTILINE | ES_READONLY, kMarkedEdit, {445, 195, 565, 265});
    if (!edit) return;
    auto const original = SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MarkedEditProc));
    SetPropW(edit, L"WordCaptureOriginalProc", reinterpret_cast<HANDLE>(original));
}

}  // namespace

HMENU PopupMenu()
{
    // One pop-up for the process, kept for its life: several windows of kinds may share it.
    static HMENU const popup = [] {
        HMENU const menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, kOpenItem, kOpenText);
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING, kSaveItem, kSaveText);
        return menu;
    }();
    return popup;
}

}  // namespace kinds

HWND CreateKindsWindow(int x, int y)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_TAB_CLASSES |
                                                       ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW windowClass{};
    if (!GetClassInfoW(GetModuleHandleW(nullptr), kKindsClass, &windowClass)) {
        windowClass.lpfnWndProc = kinds::KindsProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kKindsClass;
        RegisterClassW(&windowClass);
    }
    HWND const window =
        CreateWindowExW(WS_EX_TOPMOST, kKindsClass, L"Word capture kinds", WS_POPUP | WS_CAPTION | WS_BORDER, x, y, 650,
                        330, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return nullptr;
    kinds::AddMenus(window);
    kinds::AddRichEdit(window);
    kinds::AddLists(window);
    kinds::AddBars(window);
    kinds::AddMarkedEdit(window);
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return window;
}

HWND FindShownKindsWindow()
{
    HWND const window = FindWindowW(kKindsClass, nullptr);
    return window && IsWindowVisible(window) ? window : nullptr;
}

HWND FindOpenPopupMenu()
{
    // The system may keep hidden menu windows around; the open one is shown.
    for (HWND menu = FindWindowExW(nullptr, nullptr, MAKEINTATOM(0x8000), nullptr); menu;
         menu = FindWindowExW(nullptr, menu, MAKEINTATOM(0x8000), nullptr)) {
        if (IsWindowVisible(menu)) return menu;
    }
    return nullptr;
}

void OnPopupMenuOpened(void (*opened)(void*), void* context)
{
    kinds::g_opened = opened;
    kinds::g_openedContext = context;
}

}  // namespace wordcapture_test
