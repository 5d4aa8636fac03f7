// Lists: list boxes (also a combo box's list), list views with their sub-items, headers and tree
// views. Each asks the control which item is under the point, takes the item's text and its text
// rectangle, and measures the text there in the control's font.
#include "kinds.h"
#include "textlayout.h"
#include "wordfind.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <cstring>
#include <vector>

namespace wordcapture {
namespace {

// Item texts longer than this are not read: no list shows them whole.
constexpr int kLongestItem = 4096;

// Rebuilds a full index from its low 16 bits and one known to lie at most 0xFFFF below it.
LRESULT FromLowWord(LRESULT low16, LRESULT base)
{
    return base + ((low16 - base) & 0xFFFF);
}

// The space a list draws left of an item's text, and a header or a tab around it.
int Margin(int units)
{
    return units * GetSystemMetrics(SM_CXEDGE);
}

// An owner-drawn item's text is known, but not where the program draws it (an icon, an indent and
// a margin of its choosing come first): an item of one word is that word wherever the point lies
// on it, any other is left to the drawn text.
HRESULT ReadOwnerDrawnItem(std::wstring_view text, std::wstring& word)
{
    size_t const first = text.find_first_not_of(L" \t");
    if (first == std::wstring_view::npos) return S_OK;
    size_t const last = text.find_last_not_of(L" \t");
    WordSpan const span = FindWord(text, first);
    if (span.begin != first || span.end != last + 1) return S_FALSE;
    word.assign(text.substr(first, last + 1 - first));
    return S_OK;
}

}  // namespace

HRESULT ReadListBox(HWND list, POINT client, std::wstring& word)
{
    LONG_PTR const style = GetWindowLongPtrW(list, GWL_STYLE);
    bool const ownerDrawn = (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0;
    // Without strings an owner-drawn item holds only the program's data.
    if (ownerDrawn && !(style & LBS_HASSTRINGS)) return S_FALSE;
    LRESULT const hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y));
    if (HIWORD(hit) != 0) return S_OK;  // outside every item
    LRESULT const count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    LRESULT const top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
    if (count <= 0 || top < 0) return S_OK;
    // The answer's item is 16 bits: the item at a point lies at or below the top one.
    LRESULT const item = FromLowWord(LOWORD(hit), top);
    if (item >= count) return S_OK;
    RECT box{};
    if (SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&box)) == LB_ERR ||
        !PtInRect(&box, client)) {
        return S_OK;
    }
    LRESULT const length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(item), 0);
    if (length == LB_ERR) return S_FALSE;
    if (length <= 0 || length > kLongestItem) return S_OK;
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT const copied =
        SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
    if (copied <= 0) return S_OK;
    std::wstring_view const shown(text.data(), std::min<size_t>(static_cast<size_t>(copied), text.size() - 1));
    if (ownerDrawn) return ReadOwnerDrawnItem(shown, word);
    // A list draws its text a little right of the item's left edge.
    box.left += Margin(1);
    return WordInBox(ControlFont(list), shown, box, DT_LEFT | DT_TOP | DT_SINGLELINE, client, word) ? S_OK : S_FALSE;
}

HRESULT ReadListView(HWND list, POINT client, std::wstring& word)
{
    LONG_PTR const style = GetWindowLongPtrW(list, GWL_STYLE);
    // The view its style names; only the tile view, which no style names, needs LVM_GETVIEW (a
    // list of the older common controls does not know that message and answers 0, the icon view).
    DWORD view = static_cast<DWORD>(style & LVS_TYPEMASK);
    if (SendMessageW(list, LVM_GETVIEW, 0, 0) == LV_VIEW_TILE) view = LV_VIEW_TILE;
    bool const report = view == LV_VIEW_DETAILS;
    if (report && (style & LVS_OWNERDRAWFIXED)) return S_FALSE;
    LVHITTESTINFO info{};
    info.pt = client;
    LRESULT const item = SendMessageW(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info));
    if (item < 0 || info.iItem < 0 || !(info.flags & LVHT_ONITEMLABEL)) return S_OK;
    int const sub = report ? info.iSubItem : 0;
    RECT box{};
    box.top = sub;
    box.left = LVIR_LABEL;
    UINT const rectMessage = sub > 0 ? LVM_GETSUBITEMRECT : LVM_GETITEMRECT;
    if (!SendMessageW(list, rectMessage, static_cast<WPARAM>(info.iItem), reinterpret_cast<LPARAM>(&box))) {
        return S_FALSE;
    }
    if (!PtInRect(&box, client)) return S_OK;
    std::vector<wchar_t> text(kLongestItem + 1, L'\0');
    LVITEMW request{};
    request.iSubItem = sub;
    request.pszText = text.data();
    request.cchTextMax = kLongestItem;
    LRESULT const copied =
        SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(info.iItem), reinterpret_cast<LPARAM>(&request));
    if (copied <= 0) return S_OK;
    // A text drawn elsewhere than the buffer (a callback item answering with its own pointer).
    wchar_t const* const source = request.pszText ? request.pszText : text.data();
    std::wstring_view const shown(source, std::min<size_t>(static_cast<size_t>(copied), kLongestItem));
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    if (report) {
        LVCOLUMNW column{};
        column.mask = LVCF_FMT;
        if (SendMessageW(list, LVM_GETCOLUMNW, static_cast<WPARAM>(sub), reinterpret_cast<LPARAM>(&column))) {
            if ((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT) format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
            if ((column.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER) format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        }
        // The label's text stands a little inside its cell, a sub-item's further in.
        InflateRect(&box, -Margin(sub > 0 ? 3 : 1), 0);
    } else if (view == LV_VIEW_ICON || view == LV_VIEW_TILE) {
        format = DT_CENTER | DT_TOP | DT_WORDBREAK;
        InflateRect(&box, -Margin(1), 0);
    } else {
        box.left += Margin(1);
    }
    return WordInBox(ControlFont(list), shown, box, format, client, word) ? S_OK : S_FALSE;
}

HRESULT ReadHeader(HWND header, POINT client, std::wstring& word)
{
    HDHITTESTINFO info{};
    info.pt = client;
    LRESULT const item = SendMessageW(header, HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    if (item < 0 || info.iItem < 0 || !(info.flags & HHT_ONHEADER)) return S_OK;
    std::vector<wchar_t> text(kLongestItem + 1, L'\0');
    HDITEMW request{};
    request.mask = HDI_TEXT | HDI_FORMAT;
    request.pszText = text.data();
    request.cchTextMax = kLongestItem;
    if (!SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(info.iItem), reinterpret_cast<LPARAM>(&request))) {
        return S_FALSE;
    }
    if (request.fmt & HDF_OWNERDRAW) return S_FALSE;
    if (!(request.fmt & HDF_STRING) && !text[0]) return S_OK;
    RECT box{};
    if (!SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(info.iItem), reinterpret_cast<LPARAM>(&box))) {
        return S_FALSE;
    }
    InflateRect(&box, -Margin(3), 0);
    UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    if ((request.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT) format = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
    if ((request.fmt & HDF_JUSTIFYMASK) == HDF_CENTER) format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    std::wstring_view const shown(text.data(), wcsnlen(text.data(), kLongestItem));
    return WordInBox(ControlFont(header), shown, box, format, client, word) ? S_OK : S_FALSE;
}

HRESULT ReadTreeView(HWND tree, POINT client, std::wstring& word)
{
    TVHITTESTINFO info{};
    info.pt = client;
    auto const item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
    if (!item || !(info.flags & TVHT_ONITEMLABEL)) return S_OK;
    RECT box{};
    std::memcpy(&box, &item, sizeof item);  // the item goes in, its rectangle comes out
    if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&box))) return S_FALSE;
    std::vector<wchar_t> text(kLongestItem + 1, L'\0');
    TVITEMW request{};
    request.mask = TVIF_TEXT;
    request.hItem = item;
    request.pszText = text.data();
    request.cchTextMax = kLongestItem;
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&request))) return S_FALSE;
    wchar_t const* const source = request.pszText ? request.pszText : text.data();
    std::wstring_view const shown(source, wcsnlen(source, kLongestItem));
    box.left += Margin(1);
    UINT const format = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    return WordInBox(ControlFont(tree), shown, box, format, client, word) ? S_OK : S_FALSE;
}

}  // namespace wordcapture
