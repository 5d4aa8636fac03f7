// A rich edit: the character at the point by EM_CHARFROMPOS, checked against the cell it is drawn
// in (a point past a line's end or between lines is on no character), and the text around it.
#include "kinds.h"
#include "textlayout.h"

#include <richedit.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace wordcapture {
namespace {

// Characters read either side of the one at the point: a word is never longer.
constexpr LONG kAround = 2048;

// The client position of character `index` (the POINTL form, which every rich edit from the
// first on answers); false where there is none.
bool PositionOf(HWND edit, LONG index, POINTL& at)
{
    at = POINTL{-1, -1};
    SendMessageW(edit, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&at), index);
    return !(at.x == -1 && at.y == -1);
}

// The height of the row that line `line` (whose first character is drawn at `top`) takes: to the
// next line's top, else the previous line's height, else the whole client area.
LONG RowHeight(HWND edit, LONG line, LONG top)
{
    for (LONG const neighbour : {line + 1, line - 1}) {
        if (neighbour < 0) continue;
        LRESULT const start = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(neighbour), 0);
        POINTL other{};
        if (start < 0 || !PositionOf(edit, static_cast<LONG>(start), other) || other.y == top) continue;
        return std::abs(other.y - top);
    }
    RECT area{};
    GetClientRect(edit, &area);
    return area.bottom - top;
}

// The characters from `from` to `to`: a rich edit made as an ANSI window answers EM_GETTEXTRANGE
// in its code page.
bool TextRange(HWND edit, LONG from, LONG to, std::wstring& text)
{
    size_t const size = static_cast<size_t>(to - from) + 1;
    if (IsWindowUnicode(edit)) {
        std::vector<wchar_t> buffer(size, L'\0');
        TEXTRANGEW range{{from, to}, buffer.data()};
        LRESULT const copied = SendMessageW(edit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
        if (copied <= 0) return false;
        text.assign(buffer.data(), std::min(static_cast<size_t>(copied), size - 1));
        return true;
    }
    std::vector<char> buffer(2 * size, '\0');  // room for double-byte characters
    TEXTRANGEA range{{from, to}, buffer.data()};
    LRESULT const copied = SendMessageW(edit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    if (copied <= 0) return false;
    auto const bytes = static_cast<int>(std::min(static_cast<size_t>(copied), buffer.size() - 1));
    int const length = MultiByteToWideChar(CP_ACP, 0, buffer.data(), bytes, nullptr, 0);
    if (length <= 0) return false;
    text.assign(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, buffer.data(), bytes, &text[0], length);
    return true;
}

}  // namespace

HRESULT ReadRichEdit(HWND edit, POINT client, std::wstring& word)
{
    word.clear();
    // A password box is never read.
    if ((GetWindowLongPtrW(edit, GWL_STYLE) & ES_PASSWORD) || SendMessageW(edit, EM_GETPASSWORDCHAR, 0, 0) != 0) {
        return S_OK;
    }
    GETTEXTLENGTHEX lengthOf{GTL_NUMCHARS, 1200};
    LRESULT length = SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&lengthOf), 0);
    // The first rich edit knows no EM_GETTEXTLENGTHEX; it counts a line break as two characters
    // in its indices as in its text.
    if (length <= 0) length = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return S_OK;
    POINTL at{client.x, client.y};
    LRESULT const hit = SendMessageW(edit, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&at));
    if (hit < 0 || hit > length) return S_OK;
    auto index = static_cast<LONG>(hit);
    // The character whose left edge lies at or left of the point.
    POINTL left{};
    if (!PositionOf(edit, index, left)) return S_FALSE;
    if (left.x > client.x && index > 0) {
        --index;
        if (!PositionOf(edit, index, left)) return S_FALSE;
    }
    if (index >= length || left.x > client.x) return S_OK;
    // Its cell: to the next character's left edge on the same row.
    POINTL right{};
    if (!PositionOf(edit, index + 1, right) || right.y != left.y || right.x <= left.x) return S_OK;
    if (client.x >= right.x) return S_OK;
    auto const line = static_cast<LONG>(SendMessageW(edit, EM_EXLINEFROMCHAR, 0, index));
    LRESULT const lineStart = SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    POINTL rowTop = left;
    if (lineStart >= 0) PositionOf(edit, static_cast<LONG>(lineStart), rowTop);
    if (client.y < rowTop.y || client.y >= rowTop.y + RowHeight(edit, line, rowTop.y)) return S_OK;

    LONG const from = std::max<LONG>(0, index - kAround);
    LONG const to = static_cast<LONG>(std::min<LRESULT>(length, index + kAround + 1));
    std::wstring text;
    if (!TextRange(edit, from, to, text)) return S_OK;
    word = WordAround(text, static_cast<size_t>(index - from));
    return S_OK;
}

}  // namespace wordcapture
