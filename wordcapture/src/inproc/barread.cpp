// Bars and tips: tab controls, status bars with their parts, and tooltips. Each text is measured
// where the control draws it.
#include "kinds.h"
#include "textlayout.h"

#include <commctrl.h>

#include <algorithm>
#include <cwchar>
#include <vector>

namespace wordcapture {
namespace {

constexpr size_t kLongestText = 4096;

int Edge()
{
    return GetSystemMetrics(SM_CXEDGE);
}

}  // namespace

HRESULT ReadTabs(HWND tabs, POINT client, std::wstring& word)
{
    LONG_PTR const style = GetWindowLongPtrW(tabs, GWL_STYLE);
    if (style & TCS_OWNERDRAWFIXED) return S_FALSE;
    TCHITTESTINFO info{};
    info.pt = client;
    LRESULT const item = SendMessageW(tabs, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
    if (item < 0) return S_OK;
    RECT box{};
    if (!SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&box))) {
        return S_FALSE;
    }
    std::vector<wchar_t> text(kLongestText + 1, L'\0');
    TCITEMW request{};
    request.mask = TCIF_TEXT;
    request.pszText = text.data();
    request.cchTextMax = static_cast<int>(kLongestText);
    if (!SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&request))) {
        return S_FALSE;
    }
    wchar_t const* const source = request.pszText ? request.pszText : text.data();
    std::wstring_view const shown(source, wcsnlen(source, kLongestText));
    // A tab's label is centred in it unless it is told to stand left.
    UINT const across = (style & (TCS_FORCELABELLEFT | TCS_FORCEICONLEFT)) ? DT_LEFT : DT_CENTER;
    InflateRect(&box, -3 * Edge(), 0);
    return WordInBox(ControlFont(tabs), shown, box, across | DT_VCENTER | DT_SINGLELINE, client, word) ? S_OK : S_FALSE;
}

HRESULT ReadStatusBar(HWND bar, POINT client, std::wstring& word)
{
    bool const simple = SendMessageW(bar, SB_ISSIMPLE, 0, 0) != 0;
    int part = -1;
    RECT box{};
    if (simple) {
        GetClientRect(bar, &box);
        part = SB_SIMPLEID;
    } else {
        auto const parts = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
        for (int i = 0; i < parts && part < 0; ++i) {
            RECT at{};
            if (SendMessageW(bar, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&at)) &&
                PtInRect(&at, client)) {
                part = i;
                box = at;
            }
        }
    }
    if (part < 0) return S_OK;
    LRESULT const lengthAndType = SendMessageW(bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(part), 0);
    // An owner-drawn part's "text" is the program's data.
    if (HIWORD(lengthAndType) & SBT_OWNERDRAW) return S_FALSE;
    size_t const length = LOWORD(lengthAndType);
    if (length == 0) return S_OK;
    if (length > kLongestText) return S_OK;
    std::vector<wchar_t> text(length + 1, L'\0');
    SendMessageW(bar, SB_GETTEXTW, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.data()));
    std::wstring_view const whole(text.data(), wcsnlen(text.data(), length));
    // Tabs split a part's text into a left, a centred and a right piece.
    InflateRect(&box, -Edge() - 1, 0);
    UINT const across[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    size_t from = 0;
    for (UINT const alignment : across) {
        size_t const tab = alignment == DT_RIGHT ? std::wstring_view::npos : whole.find(L'\t', from);
        std::wstring_view const piece =
            whole.substr(from, tab == std::wstring_view::npos ? whole.size() - from : tab - from);
        if (!WordInBox(ControlFont(bar), piece, box, alignment | DT_VCENTER | DT_SINGLELINE, client, word)) {
            return S_FALSE;
        }
        if (!word.empty() || tab == std::wstring_view::npos) return S_OK;
        from = tab + 1;
    }
    return S_OK;
}

HRESULT ReadToolTip(HWND tip, POINT client, std::wstring& word)
{
    // A tip answers WM_GETTEXT with the text it shows.
    std::vector<wchar_t> text(kLongestText + 1, L'\0');
    LRESULT const copied = SendMessageW(tip, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    if (copied <= 0) return S_OK;
    std::wstring_view const raw(text.data(), std::min(static_cast<size_t>(copied), kLongestText));
    LONG_PTR const style = GetWindowLongPtrW(tip, GWL_STYLE);
    std::wstring const shown = (style & TTS_NOPREFIX) ? std::wstring(raw) : WithoutPrefixes(raw);
    RECT box{};
    GetClientRect(tip, &box);
    RECT margin{};
    SendMessageW(tip, TTM_GETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
    // The tip's text stands inside a small border of its own and the margins it was given.
    box.left += margin.left + 2;
    box.top += margin.top + 2;
    box.right -= margin.right + 2;
    box.bottom -= margin.bottom + 2;
    bool const wraps = SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0) >= 0;
    UINT const format = DT_LEFT | DT_TOP | (wraps ? DT_WORDBREAK : DT_SINGLELINE);
    return WordInBox(ControlFont(tip), shown, box, format, client, word) ? S_OK : S_FALSE;
}

}  // namespace wordcapture
