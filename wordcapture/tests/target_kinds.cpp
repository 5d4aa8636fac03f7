// The window of kinds: one control of each kind the capture reads by what it is, and the table of
// places to read a word at, located by the window's own thread from its live controls.
#include "target_window.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace wordcapture_test {
namespace {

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
    kFileMenu = 301,
    kHelpMenu,
    kOpenItem,
    kSaveItem,
};

wchar_t const kRichText[] = L"first rich line\r\nsecond with bold words";
wchar_t const* const kPlainItems[] = {L"cherry", L"apple strudel", L"plum"};
wchar_t const* const kDrawnItems[] = {L"System folders", L"Program files", L"Documents"};
wchar_t const* const kDataItems[] = {L"Pictures", L"Music"};  // drawn from the items' data
wchar_t const* const kComboItems[] = {L"red wine", L"white bread"};
wchar_t const kStatusParts[][16] = {L"Ln 1, Col 1", L"ready state", L"\tmiddle"};
wchar_t const kTipText[] = L"helpful hints";
wchar_t const kMarkedText[] = L"alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima";

// The pop-up menu the window opens, and who waits for it in this process.
HMENU g_popup = nullptr;
void (*g_opened)(void*) = nullptr;
void* g_openedContext = nullptr;

HFONT FontOf(HWND control)
{
    auto const font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

HFONT MenuFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMenuFont);
}

// Where the middle of `word` (the first one in `text`) lands when `text` is drawn in `font` in
// `box` with DrawText's horizontal alignment `across`, on a line centred in the box or starting
// at its top (`top`). Coordinates are the box's.
POINT MiddleOf(HFONT font, std::wstring_view text, std::wstring_view word, RECT box, UINT across, bool top = false)
{
    HDC const dc = CreateCompatibleDC(nullptr);
    HGDIOBJ const old = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    auto width = [&](std::wstring_view part) {
        SIZE size{};
        GetTextExtentPoint32W(dc, part.data(), static_cast<int>(part.size()), &size);
        return size.cx;
    };
    size_t const at = text.find(word);
    LONG const whole = width(text);
    LONG const before = width(text.substr(0, at));
    LONG const inside = width(word);
    SelectObject(dc, old);
    DeleteDC(dc);
    LONG left = box.left;
    if (across == DT_CENTER) left = (box.left + box.right - whole) / 2;
    if (across == DT_RIGHT) left = box.right - whole;
    LONG const y = top ? box.top + metrics.tmHeight / 2 : (box.top + box.bottom) / 2;
    return POINT{left + before + inside / 2, y};
}

POINT ToScreen(HWND control, POINT client)
{
    ClientToScreen(control, &client);
    return client;
}

// A place to read at: fills the window and the screen point, false when it is not there.
using Locator = bool (*)(HWND kinds, HWND& window, POINT& screen);

struct Row {
    wchar_t const* what;
    wchar_t const* word;
    bool byKind;
    Locator locate;
};

// The rich edit's character `offset` characters into the first `word` of its text, its middle.
bool RichPoint(HWND kinds, wchar_t const* word, LONG offset, LONG beyond, HWND& window, POINT& screen)
{
    window = GetDlgItem(kinds, kRichEdit);
    GETTEXTLENGTHEX lengthOf{GTL_NUMCHARS, 1200};
    auto const length = static_cast<LONG>(SendMessageW(window, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthOf), 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    TEXTRANGEW range{{0, length}, &text[0]};
    text.resize(static_cast<size_t>(SendMessageW(window, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
    size_t const at = text.find(word);
    if (at == std::wstring::npos) return false;
    auto const index = static_cast<LONG>(at) + offset;
    POINTL left{}, right{};
    SendMessageW(window, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&left), index);
    SendMessageW(window, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&right), index + 1);
    screen = ToScreen(window, POINT{(left.x + right.x) / 2 + beyond, left.y + 4});
    return true;
}

bool ListPoint(HWND list, int item, wchar_t const* word, LONG below, HWND& window, POINT& screen)
{
    window = list;
    RECT box{};
    if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&box)) == LB_ERR) {
        return false;
    }
    wchar_t text[64] = {};
    SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text));
    if (!(GetWindowLongPtrW(list, GWL_STYLE) & LBS_HASSTRINGS)) {
        lstrcpynW(text, reinterpret_cast<wchar_t const*>(SendMessageW(list, LB_GETITEMDATA, item, 0)), 64);
    }
    box.left += 2;
    POINT at = MiddleOf(FontOf(list), text, word, box, DT_LEFT);
    at.y += below;
    screen = ToScreen(list, at);
    return true;
}

bool ReportPoint(HWND kinds, int item, int sub, wchar_t const* word, LONG below, HWND& window, POINT& screen)
{
    window = GetDlgItem(kinds, kReportList);
    RECT box{};
    box.top = sub;
    box.left = LVIR_LABEL;
    UINT const message = sub > 0 ? LVM_GETSUBITEMRECT : LVM_GETITEMRECT;
    if (!SendMessageW(window, message, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&box))) return false;
    wchar_t text[64] = {};
    LVITEMW request{};
    request.iSubItem = sub;
    request.pszText = text;
    request.cchTextMax = 64;
    SendMessageW(window, LVM_GETITEMTEXTW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&request));
    box.left += sub > 0 ? 6 : 2;
    POINT at = MiddleOf(FontOf(window), text, word, box, DT_LEFT);
    at.y += below;
    screen = ToScreen(window, at);
    return true;
}

bool TreePoint(HWND kinds, bool child, wchar_t const* word, LONG left, HWND& window, POINT& screen)
{
    window = GetDlgItem(kinds, kTree);
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(window, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    if (child) item = reinterpret_cast<HTREEITEM>(SendMessageW(window, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
    if (!item) return false;
    RECT box{};
    std::memcpy(&box, &item, sizeof item);  // the item goes in, its rectangle comes out
    if (!SendMessageW(window, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&box))) return false;
    wchar_t text[64] = {};
    TVITEMW request{};
    request.mask = TVIF_TEXT;
    request.hItem = item;
    request.pszText = text;
    request.cchTextMax = 64;
    SendMessageW(window, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&request));
    box.left += 2;
    POINT at = MiddleOf(FontOf(window), text, word, box, DT_LEFT);
    if (left) at.x = box.left - 2 - left;
    screen = ToScreen(window, at);
    return true;
}

// A button's label: after the box glyph of a check box or radio button, centred on a push button,
// on the top edge of a group box.
bool ButtonPoint(HWND kinds, int id, wchar_t const* word, bool onGlyph, HWND& window, POINT& screen)
{
    window = GetDlgItem(kinds, id);
    wchar_t raw[64] = {};
    GetWindowTextW(window, raw, 64);
    std::wstring shown;
    for (wchar_t const* c = raw; *c; ++c) {
        if (*c != L'&') shown.push_back(*c);
    }
    RECT box{};
    GetClientRect(window, &box);
    LONG_PTR const type = GetWindowLongPtrW(window, GWL_STYLE) & BS_TYPEMASK;
    POINT at{};
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
        at = MiddleOf(FontOf(window), shown, word, box, DT_CENTER);
    } else if (type == BS_GROUPBOX) {
        box.left += 8;
        at = MiddleOf(FontOf(window), shown, word, box, DT_LEFT, true);
    } else {
        box.left += 13 + 4;
        at = MiddleOf(FontOf(window), shown, word, box, DT_LEFT);
        if (onGlyph) at.x = 6;
    }
    screen = ToScreen(window, at);
    return true;
}

bool StatusPoint(HWND kinds, int part, wchar_t const* word, UINT across, HWND& window, POINT& screen)
{
    window = GetDlgItem(kinds, kStatusBar);
    RECT box{};
    if (!SendMessageW(window, SB_GETRECT, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(&box))) return false;
    std::wstring_view text = kStatusParts[part];
    while (!text.empty() && text[0] == L'\t') text.remove_prefix(1);
    InflateRect(&box, -3, 0);
    screen = ToScreen(window, MiddleOf(FontOf(window), text, word, box, across));
    return true;
}

bool TabPoint(HWND kinds, HWND& window, POINT& screen)
{
    window = GetDlgItem(kinds, kTabs);
    RECT box{};
    if (!SendMessageW(window, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&box))) return false;
    screen = ToScreen(window, MiddleOf(FontOf(window), L"More options", L"options", box, DT_CENTER));
    return true;
}

bool MenuBarPoint(HWND kinds, int item, wchar_t const* text, HWND& window, POINT& screen)
{
    window = kinds;
    RECT box{};
    if (!GetMenuItemRect(kinds, GetMenu(kinds), static_cast<UINT>(item), &box)) return false;
    HFONT const font = MenuFont();
    screen = MiddleOf(font, text, text, box, DT_CENTER);
    DeleteObject(font);
    return true;
}

bool TipPoint(HWND kinds, HWND& window, POINT& screen)
{
    window = reinterpret_cast<HWND>(GetPropW(kinds, L"WordCaptureTip"));
    if (!window || !IsWindowVisible(window)) return false;
    RECT box{};
    GetClientRect(window, &box);
    RECT margin{};
    SendMessageW(window, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    box.left += margin.left + 2;
    box.top += margin.top + 2;
    screen = ToScreen(window, MiddleOf(FontOf(window), kTipText, L"hints", box, DT_LEFT, true));
    return true;
}

Row const kRows[] = {
    {L"rich edit, first line", L"rich", true,
     [](HWND k, HWND& w, POINT& s) { return RichPoint(k, L"rich", 1, 0, w, s); }},
    {L"rich edit, second line", L"second", true,
     [](HWND k, HWND& w, POINT& s) { return RichPoint(k, L"second", 3, 0, w, s); }},
    {L"rich edit, bold word", L"bold", true,
     [](HWND k, HWND& w, POINT& s) { return RichPoint(k, L"bold", 2, 0, w, s); }},
    {L"rich edit, past the first line's end", L"", true,
     [](HWND k, HWND& w, POINT& s) { return RichPoint(k, L"line", 3, 30, w, s); }},
    {L"rich edit, between two words", L"", true,
     [](HWND k, HWND& w, POINT& s) { return RichPoint(k, L"with bold", 4, 0, w, s); }},
    {L"list box", L"strudel", true,
     [](HWND k, HWND& w, POINT& s) { return ListPoint(GetDlgItem(k, kPlainList), 1, L"strudel", 0, w, s); }},
    {L"list box, below its items", L"", true,
     [](HWND k, HWND& w, POINT& s) { return ListPoint(GetDlgItem(k, kPlainList), 2, L"plum", 30, w, s); }},
    {L"owner-drawn list with strings, one word", L"Documents", true,
     [](HWND k, HWND& w, POINT& s) { return ListPoint(GetDlgItem(k, kDrawnList), 2, L"Documents", 0, w, s); }},
    {L"owner-drawn list with strings, two words", L"files", false,
     [](HWND k, HWND& w, POINT& s) { return ListPoint(GetDlgItem(k, kDrawnList), 1, L"files", 0, w, s); }},
    {L"owner-drawn list without strings", L"Music", false,
     [](HWND k, HWND& w, POINT& s) { return ListPoint(GetDlgItem(k, kDataList), 1, L"Music", 0, w, s); }},
    {L"combo box's list", L"bread", true,
     [](HWND k, HWND& w, POINT& s) {
         COMBOBOXINFO info{};
         info.cbSize = sizeof info;
         return GetComboBoxInfo(GetDlgItem(k, kComboBox), &info) && ListPoint(info.hwndList, 1, L"bread", 0, w, s);
     }},
    {L"list view item", L"entry", true,
     [](HWND k, HWND& w, POINT& s) { return ReportPoint(k, 1, 0, L"entry", 0, w, s); }},
    {L"list view sub-item", L"folder", true,
     [](HWND k, HWND& w, POINT& s) { return ReportPoint(k, 1, 1, L"folder", 0, w, s); }},
    {L"list view, below its items", L"", true,
     [](HWND k, HWND& w, POINT& s) { return ReportPoint(k, 1, 0, L"entry", 40, w, s); }},
    {L"list view header", L"column", true,
     [](HWND k, HWND& w, POINT& s) {
         w = reinterpret_cast<HWND>(SendMessageW(GetDlgItem(k, kReportList), LVM_GETHEADER, 0, 0));
         RECT box{};
         if (!w || !SendMessageW(w, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&box))) return false;
         box.left += 6;
         s = ToScreen(w, MiddleOf(FontOf(w), L"Type column", L"column", box, DT_LEFT));
         return true;
     }},
    {L"tree, root", L"machine", true,
     [](HWND k, HWND& w, POINT& s) { return TreePoint(k, false, L"machine", 0, w, s); }},
    {L"tree, child", L"settings", true,
     [](HWND k, HWND& w, POINT& s) { return TreePoint(k, true, L"settings", 0, w, s); }},
    {L"tree, left of a label", L"", true,
     [](HWND k, HWND& w, POINT& s) { return TreePoint(k, true, L"settings", 6, w, s); }},
    {L"tab", L"options", true, TabPoint},
    {L"push button", L"here", true,
     [](HWND k, HWND& w, POINT& s) { return ButtonPoint(k, kPushButton, L"here", false, w, s); }},
    {L"check box", L"Case", true,
     [](HWND k, HWND& w, POINT& s) { return ButtonPoint(k, kCheckBox, L"Case", false, w, s); }},
    {L"check box's box", L"", true,
     [](HWND k, HWND& w, POINT& s) { return ButtonPoint(k, kCheckBox, L"Match", true, w, s); }},
    {L"radio button", L"below", true,
     [](HWND k, HWND& w, POINT& s) { return ButtonPoint(k, kRadioButton, L"below", false, w, s); }},
    {L"group box", L"settings", true,
     [](HWND k, HWND& w, POINT& s) { return ButtonPoint(k, kGroupBox, L"settings", false, w, s); }},
    {L"status bar, first part", L"Col", true,
     [](HWND k, HWND& w, POINT& s) { return StatusPoint(k, 0, L"Col", DT_LEFT, w, s); }},
    {L"status bar, second part", L"state", true,
     [](HWND k, HWND& w, POINT& s) { return StatusPoint(k, 1, L"state", DT_LEFT, w, s); }},
    {L"status bar, centred text", L"middle", true,
     [](HWND k, HWND& w, POINT& s) { return StatusPoint(k, 2, L"middle", DT_CENTER, w, s); }},
    {L"menu bar", L"File", true,
     [](HWND k, HWND& w, POINT& s) { return MenuBarPoint(k, 0, L"File", w, s); }},
    {L"menu bar, second item", L"Help", true,
     [](HWND k, HWND& w, POINT& s) { return MenuBarPoint(k, 1, L"Help", w, s); }},
    {L"tooltip", L"hints", true, TipPoint},
    {L"wrapped edit with soft line-break marks", L"kilo", true,
     [](HWND k, HWND& w, POINT& s) {
         w = GetDlgItem(k, kMarkedEdit);
         auto const index = static_cast<WPARAM>(std::wstring_view(kMarkedText).find(L"kilo") + 1);
         LRESULT const at = SendMessageW(w, EM_POSFROMCHAR, index, 0);
         if (at == -1 || SendMessageW(w, EM_LINEFROMCHAR, index, 0) < 2) return false;  // not wrapped
         s = ToScreen(w, POINT{static_cast<short>(LOWORD(at)) + 2, static_cast<short>(HIWORD(at)) + 5});
         return true;
     }},
};

wchar_t const kOpenText[] = L"&Open document\tCtrl+O";
wchar_t const kSaveText[] = L"Save &as copy";

bool PopupPoint(int item, wchar_t const* text, wchar_t const* word, bool accelerator, HWND& window, POINT& screen)
{
    window = FindOpenPopupMenu();
    RECT box{};
    if (!window || !GetMenuItemRect(nullptr, g_popup, static_cast<UINT>(item), &box)) return false;
    std::wstring shown;
    for (wchar_t const* c = text; *c && *c != L'\t'; ++c) {
        if (*c != L'&') shown.push_back(*c);
    }
    HFONT const font = MenuFont();
    int const column = GetSystemMetrics(SM_CXMENUCHECK);
    if (accelerator) {
        box.right -= column;
        screen = MiddleOf(font, L"Ctrl+O", word, box, DT_RIGHT);
    } else {
        box.left += column + 2;
        screen = MiddleOf(font, shown, word, box, DT_LEFT);
    }
    DeleteObject(font);
    return true;
}

Row const kPopupRows[] = {
    {L"pop-up menu item", L"document", true,
     [](HWND, HWND& w, POINT& s) { return PopupPoint(0, kOpenText, L"document", false, w, s); }},
    {L"pop-up menu accelerator", L"Ctrl", true,
     [](HWND, HWND& w, POINT& s) { return PopupPoint(0, kOpenText, L"Ctrl", true, w, s); }},
    {L"pop-up menu, item after a separator", L"copy", true,
     [](HWND, HWND& w, POINT& s) { return PopupPoint(2, kSaveText, L"copy", false, w, s); }},
};

// Case indices: the window's rows, then from kPopupBase the pop-up menu's.
constexpr WPARAM kPopupBase = 100;

Row const* RowAt(WPARAM index)
{
    if (index < std::size(kRows)) return &kRows[index];
    if (index >= kPopupBase && index - kPopupBase < std::size(kPopupRows)) return &kPopupRows[index - kPopupBase];
    return nullptr;
}

LRESULT AnswerCase(HWND kinds, WPARAM index, LPARAM what)
{
    Row const* const row = RowAt(index);
    HWND window = nullptr;
    POINT screen{};
    if (!row || !row->locate(kinds, window, screen)) return what == 1 ? 0 : -1;
    if (what == 1) return reinterpret_cast<LRESULT>(window);
    if (screen.x < 0 || screen.y < 0 || screen.x >= 0x8000 || screen.y >= 0x8000) return -1;
    return static_cast<LRESULT>(screen.y) << 15 | screen.x;
}

void DrawItem(DRAWITEMSTRUCT const& item)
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
    HGDIOBJ const old = SelectObject(item.hDC, FontOf(item.hwndItem));
    TextOutW(item.hDC, item.rcItem.left + 2, item.rcItem.top, text, lstrlenW(text));
    SelectObject(item.hDC, old);
}

void OpenPopupMenu(HWND kinds)
{
    POINT at{320, 100};
    ClientToScreen(kinds, &at);
    TrackPopupMenu(g_popup, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, kinds, nullptr);
}

LRESULT CALLBACK KindsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 16;
        return TRUE;
    case WM_DRAWITEM:
        DrawItem(*reinterpret_cast<DRAWITEMSTRUCT const*>(lParam));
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

HWND Add(HWND parent, wchar_t const* className, wchar_t const* text, DWORD style, int id, RECT const& at,
         DWORD exStyle = 0)
{
    HWND const control = CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                                         at.right - at.left, at.bottom - at.top, parent,
                                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                         nullptr);
    if (control) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return control;
}

void AddRichEdit(HWND kinds)
{
    // The rich edit's class comes with its library, loaded once for the process and kept.
    static HMODULE const library = LoadLibraryW(L"riched20.dll");
    if (!library) return;
    HWND const edit = Add(kinds, RICHEDIT_CLASSW, kRichText, ES_MULTILINE | ES_READONLY, kRichEdit, {5, 5, 215, 65},
                          WS_EX_CLIENTEDGE);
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
    HWND const plain = Add(kinds, L"ListBox", L"", WS_BORDER | LBS_NOTIFY, kPlainList, {220, 5, 340, 85});
    for (wchar_t const* item : kPlainItems) SendMessageW(plain, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    HWND const drawn = Add(kinds, L"ListBox", L"", WS_BORDER | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, kDrawnList,
                           {345, 5, 465, 85});
    for (wchar_t const* item : kDrawnItems) SendMessageW(drawn, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    HWND const data = Add(kinds, L"ListBox", L"", WS_BORDER | LBS_OWNERDRAWFIXED, kDataList, {470, 5, 550, 85});
    for (wchar_t const* item : kDataItems) SendMessageW(data, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    HWND const combo = Add(kinds, L"ComboBox", L"", CBS_SIMPLE, kComboBox, {555, 5, 645, 85});
    for (wchar_t const* item : kComboItems) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));

    HWND const report = Add(kinds, WC_LISTVIEWW, L"", WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, kReportList,
                            {5, 90, 305, 190});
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

    HWND const tree = Add(kinds, WC_TREEVIEWW, L"", WS_BORDER | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                          kTree, {310, 90, 470, 190});
    TVINSERTSTRUCTW insert{};
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t*>(L"Local machine");
    auto const root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    insert.hParent = root;
    insert.item.pszText = const_cast<wchar_t*>(L"Software settings");
    SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
}

void AddBars(HWND kinds)
{
    HWND const tabs = Add(kinds, WC_TABCONTROLW, L"", 0, kTabs, {475, 90, 645, 125});
    wchar_t const* const names[] = {L"General", L"More options"};
    for (int i = 0; i < 2; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(names[i]);
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    }

    Add(kinds, L"Button", L"Push here", BS_PUSHBUTTON, kPushButton, {5, 195, 105, 225});
    Add(kinds, L"Button", L"Match &Case", BS_AUTOCHECKBOX, kCheckBox, {110, 195, 250, 215});
    Add(kinds, L"Button", L"Down &below", BS_AUTORADIOBUTTON, kRadioButton, {110, 220, 250, 240});
    Add(kinds, L"Button", L"Grouped settings", BS_GROUPBOX, kGroupBox, {260, 195, 440, 255});

    HWND const bar = Add(kinds, STATUSCLASSNAMEW, L"", 0, kStatusBar, {0, 0, 0, 0});
    int const edges[] = {150, 300, -1};
    SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges));
    for (int i = 0; i < 3; ++i) SendMessageW(bar, SB_SETTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(kStatusParts[i]));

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
    if (!g_popup) {
        // One pop-up for the process, kept for its life: several windows of kinds may share it.
        g_popup = CreatePopupMenu();
        AppendMenuW(g_popup, MF_STRING, kOpenItem, kOpenText);
        AppendMenuW(g_popup, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(g_popup, MF_STRING, kSaveItem, kSaveText);
    }
}

// The text of an edit with soft line-break marks on: "\r\r\n" wherever a line wraps, as an edit
// gives it after EM_FMTLINES (which Wine does not implement), while its indices count none of it.
std::wstring MarkedText(HWND edit, WNDPROC original)
{
    auto const length = static_cast<int>(CallWindowProcW(original, edit, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(CallWindowProcW(original, edit, WM_GETTEXT, text.size(),
                                                    reinterpret_cast<LPARAM>(&text[0]))));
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
    HWND const edit = Add(kinds, L"Edit", kMarkedText, ES_MULTILINE | ES_READONLY, kMarkedEdit, {445, 195, 565, 265});
    if (!edit) return;
    auto const original = SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MarkedEditProc));
    SetPropW(edit, L"WordCaptureOriginalProc", reinterpret_cast<HANDLE>(original));
}

std::vector<CaptureCase> CasesOf(HWND kinds, WPARAM base, Row const* rows, size_t count)
{
    std::vector<CaptureCase> cases;
    for (size_t i = 0; i < count; ++i) {
        DWORD_PTR point = 0, window = 0;
        WPARAM const index = base + i;
        if (!SendMessageTimeoutW(kinds, kQueryKindCase, index, 0, SMTO_ABORTIFHUNG, 5000, &point) ||
            !SendMessageTimeoutW(kinds, kQueryKindCase, index, 1, SMTO_ABORTIFHUNG, 5000, &window)) {
            continue;
        }
        auto const packed = static_cast<LRESULT>(point);
        CaptureCase c{rows[i].what, reinterpret_cast<HWND>(window), {-1, -1}, rows[i].word, rows[i].byKind};
        if (packed >= 0) c.screen = POINT{static_cast<LONG>(packed & 0x7FFF), static_cast<LONG>(packed >> 15)};
        cases.push_back(c);
    }
    return cases;
}

}  // namespace

HWND CreateKindsWindow(int x, int y)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_TAB_CLASSES |
                                                       ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSW windowClass{};
    if (!GetClassInfoW(GetModuleHandleW(nullptr), kKindsClass, &windowClass)) {
        windowClass.lpfnWndProc = KindsProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kKindsClass;
        RegisterClassW(&windowClass);
    }
    HWND const window = CreateWindowExW(WS_EX_TOPMOST, kKindsClass, L"Word capture kinds",
                                        WS_POPUP | WS_CAPTION | WS_BORDER, x, y, 650, 330, nullptr, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
    if (!window) return nullptr;
    AddMenus(window);
    AddRichEdit(window);
    AddLists(window);
    AddBars(window);
    AddMarkedEdit(window);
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

std::vector<CaptureCase> KindCases(HWND kindsWindow)
{
    return CasesOf(kindsWindow, 0, kRows, std::size(kRows));
}

std::vector<CaptureCase> PopupMenuCases(HWND kindsWindow)
{
    return CasesOf(kindsWindow, kPopupBase, kPopupRows, std::size(kPopupRows));
}

void OnPopupMenuOpened(void (*opened)(void*), void* context)
{
    g_opened = opened;
    g_openedContext = context;
}

}  // namespace wordcapture_test
