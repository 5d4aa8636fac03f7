// The table of places to read a word at in the window of kinds: each located by the window's own
// thread from its live controls (item rectangles, the controls' fonts), and handed to any process
// through kQueryKindCase.
#include "target_kinds_shared.h"
#include "target_window.h"

#include <commctrl.h>
#include <richedit.h>

#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

namespace wordcapture_test {
namespace kinds {
namespace {

HFONT KindMenuFont()
{
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMenuFont);
}

// Where the middle of `word` (the first one in `text`) lands when `text` is drawn in `font` in
// `box` with DrawText's horizontal alignment `across`, on a line centred in the box or starting
// at its top (`top`). Coordinates are the box's.
POINT KindMiddleOf(HFONT font, std::wstring_view text, std::wstring_view word, RECT box, UINT across, bool top = false)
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

POINT KindScreenPoint(HWND control, POINT client)
{
    ClientToScreen(control, &client);
    return client;
}

// A place to read at: fills the window and the screen point, false when it is not there.
using Locator = bool (*)(HWND kinds, HWND& window, POINT& screen);

struct KindRow {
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
    auto const length =
        static_cast<LONG>(SendMessageW(window, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthOf), 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    TEXTRANGEW range{{0, length}, &text[0]};
    text.resize(static_cast<size_t>(SendMessageW(window, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
    size_t const at = text.find(word);
    if (at == std::wstring::npos) return false;
    auto const index = static_cast<LONG>(at) + offset;
    POINTL left{}, right{};
    SendMessageW(window, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&left), index);
    SendMessageW(window, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&right), index + 1);
    screen = KindScreenPoint(window, POINT{(left.x + right.x) / 2 + beyond, left.y + 4});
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
    POINT at = KindMiddleOf(KindFontOf(list), text, word, box, DT_LEFT);
    at.y += below;
    screen = KindScreenPoint(list, at);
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
    POINT at = KindMiddleOf(KindFontOf(window), text, word, box, DT_LEFT);
    at.y += below;
    screen = KindScreenPoint(window, at);
    return true;
}

bool TreePoint(HWND kinds, bool child, wchar_t const* word, LONG left, HWND& window, POINT& screen)
{
    window = GetDlgItem(kinds, kTree);
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(window, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    if (child)
        item = reinterpret_cast<HTREEITEM>(
            SendMessageW(window, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item)));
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
    POINT at = KindMiddleOf(KindFontOf(window), text, word, box, DT_LEFT);
    if (left) at.x = box.left - 2 - left;
    screen = KindScreenPoint(window, at);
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
        at = KindMiddleOf(KindFontOf(window), shown, word, box, DT_CENTER);
    } else if (type == BS_GROUPBOX) {
        box.left += 8;
        at = KindMiddleOf(KindFontOf(window), shown, word, box, DT_LEFT, true);
    } else {
        box.left += 13 + 4;
        at = KindMiddleOf(KindFontOf(window), shown, word, box, DT_LEFT);
        if (onGlyph) at.x = 6;
    }
    screen = KindScreenPoint(window, at);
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
    screen = KindScreenPoint(window, KindMiddleOf(KindFontOf(window), text, word, box, across));
    return true;
}

bool TabPoint(HWND kinds, HWND& window, POINT& screen)
{
    window = GetDlgItem(kinds, kTabs);
    RECT box{};
    if (!SendMessageW(window, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&box))) return false;
    screen = KindScreenPoint(window, KindMiddleOf(KindFontOf(window), L"More options", L"options", box, DT_CENTER));
    return true;
}

bool MenuBarPoint(HWND kinds, int item, wchar_t const* text, HWND& window, POINT& screen)
{
    window = kinds;
    RECT box{};
    if (!GetMenuItemRect(kinds, GetMenu(kinds), static_cast<UINT>(item), &box)) return false;
    HFONT const font = KindMenuFont();
    screen = KindMiddleOf(font, text, text, box, DT_CENTER);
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
    screen = KindScreenPoint(window, KindMiddleOf(KindFontOf(window), kTipText, L"hints", box, DT_LEFT, true));
    return true;
}

KindRow const kRows[] = {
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
         s = KindScreenPoint(w, KindMiddleOf(KindFontOf(w), L"Type column", L"column", box, DT_LEFT));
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
    {L"radio button inside a group box", L"Upward", true,
     [](HWND k, HWND& w, POINT& s) { return ButtonPoint(k, kGroupedRadio, L"Upward", false, w, s); }},
    {L"status bar, first part", L"Col", true,
     [](HWND k, HWND& w, POINT& s) { return StatusPoint(k, 0, L"Col", DT_LEFT, w, s); }},
    {L"status bar, second part", L"state", true,
     [](HWND k, HWND& w, POINT& s) { return StatusPoint(k, 1, L"state", DT_LEFT, w, s); }},
    {L"status bar, centred text", L"middle", true,
     [](HWND k, HWND& w, POINT& s) { return StatusPoint(k, 2, L"middle", DT_CENTER, w, s); }},
    {L"menu bar", L"File", true, [](HWND k, HWND& w, POINT& s) { return MenuBarPoint(k, 0, L"File", w, s); }},
    {L"menu bar, second item", L"Help", true,
     [](HWND k, HWND& w, POINT& s) { return MenuBarPoint(k, 1, L"Help", w, s); }},
    {L"tooltip", L"hints", true, TipPoint},
    {L"wrapped edit with soft line-break marks", L"kilo", true,
     [](HWND k, HWND& w, POINT& s) {
         w = GetDlgItem(k, kMarkedEdit);
         auto const index = static_cast<WPARAM>(std::wstring_view(kMarkedText).find(L"kilo") + 1);
         LRESULT const at = SendMessageW(w, EM_POSFROMCHAR, index, 0);
         if (at == -1 || SendMessageW(w, EM_LINEFROMCHAR, index, 0) < 2) return false;  // not wrapped
         s = KindScreenPoint(w, POINT{static_cast<short>(LOWORD(at)) + 2, static_cast<short>(HIWORD(at)) + 5});
         return true;
     }},
};
bool PopupPoint(int item, wchar_t const* text, wchar_t const* word, bool accelerator, HWND& window, POINT& screen)
{
    window = FindOpenPopupMenu();
    RECT box{};
    if (!window || !GetMenuItemRect(nullptr, PopupMenu(), static_cast<UINT>(item), &box)) return false;
    std::wstring shown;
    for (wchar_t const* c = text; *c && *c != L'\t'; ++c) {
        if (*c != L'&') shown.push_back(*c);
    }
    HFONT const font = KindMenuFont();
    int const column = GetSystemMetrics(SM_CXMENUCHECK);
    if (accelerator) {
        box.right -= column;
        screen = KindMiddleOf(font, L"Ctrl+O", word, box, DT_RIGHT);
    } else {
        box.left += column + 2;
        screen = KindMiddleOf(font, shown, word, box, DT_LEFT);
    }
    DeleteObject(font);
    return true;
}

KindRow const kPopupRows[] = {
    {L"pop-up menu item", L"document", true,
     [](HWND, HWND& w, POINT& s) { return PopupPoint(0, kOpenText, L"document", false, w, s); }},
    {L"pop-up menu accelerator", L"Ctrl", true,
     [](HWND, HWND& w, POINT& s) { return PopupPoint(0, kOpenText, L"Ctrl", true, w, s); }},
    {L"pop-up menu, item after a separator", L"copy", true,
     [](HWND, HWND& w, POINT& s) { return PopupPoint(2, kSaveText, L"copy", false, w, s); }},
};

// Case indices: the window's rows, then from kPopupBase the pop-up menu's.
constexpr WPARAM kPopupBase = 100;

KindRow const* KindRowAt(WPARAM index)
{
    if (index < std::size(kRows)) return &kRows[index];
    if (index >= kPopupBase && index - kPopupBase < std::size(kPopupRows)) return &kPopupRows[index - kPopupBase];
    return nullptr;
}

}  // namespace

LRESULT AnswerCase(HWND kinds, WPARAM index, LPARAM what)
{
    KindRow const* const row = KindRowAt(index);
    HWND window = nullptr;
    POINT screen{};
    if (!row || !row->locate(kinds, window, screen)) return what == 1 ? 0 : -1;
    if (what == 1) return reinterpret_cast<LRESULT>(window);
    if (screen.x < 0 || screen.y < 0 || screen.x >= 0x8000 || screen.y >= 0x8000) return -1;
    return static_cast<LRESULT>(screen.y) << 15 | screen.x;
}

namespace {

std::vector<CaptureCase> KindCasesOf(HWND kinds, WPARAM base, KindRow const* rows, size_t count)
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
}  // namespace kinds

std::vector<CaptureCase> KindCases(HWND kindsWindow)
{
    return kinds::KindCasesOf(kindsWindow, 0, kinds::kRows, std::size(kinds::kRows));
}

std::vector<CaptureCase> PopupMenuCases(HWND kindsWindow)
{
    return kinds::KindCasesOf(kindsWindow, kinds::kPopupBase, kinds::kPopupRows, std::size(kinds::kPopupRows));
}

}  // namespace wordcapture_test
