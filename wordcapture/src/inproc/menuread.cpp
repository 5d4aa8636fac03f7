// Menus: the item of a top-level window's menu bar, or of an open pop-up menu, under a screen
// point, and its text laid out in the menu font: centred in a bar's item, after the check-mark
// column in a pop-up's, with the accelerator after a tab standing right.
#include "kinds.h"
#include "textlayout.h"

#include <vector>

namespace wordcapture {
namespace {

constexpr int kLongestItem = 1024;

// The menu font, owned by the caller's instance.
class MenuFont {
public:
    MenuFont()
    {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        bool known = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0) != 0;
        if (!known) {
            // Systems that know no padded border want the structure without it.
            metrics.cbSize = offsetof(NONCLIENTMETRICSW, lfMessageFont) + sizeof metrics.lfMessageFont;
            known = SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0) != 0;
        }
        if (known) font_ = CreateFontIndirectW(&metrics.lfMenuFont);
    }
    ~MenuFont()
    {
        if (font_) DeleteObject(font_);
    }
    MenuFont(MenuFont const&) = delete;
    MenuFont& operator=(MenuFont const&) = delete;
    HFONT Get() const { return font_ ? font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

private:
    HFONT font_ = nullptr;
};

// The word at `screen` on item `item` of `menu`, whose rectangle on the screen is `box`.
HRESULT ReadItem(HMENU menu, int item, RECT box, bool bar, POINT screen, std::wstring& word)
{
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    if (!GetMenuItemInfoW(menu, static_cast<UINT>(item), TRUE, &info)) return S_FALSE;
    if (info.fType & MFT_SEPARATOR) return S_OK;
    if (info.fType & (MFT_OWNERDRAW | MFT_BITMAP)) return S_FALSE;
    std::vector<wchar_t> text(kLongestItem + 1, L'\0');
    int const copied = GetMenuStringW(menu, static_cast<UINT>(item), text.data(), kLongestItem + 1, MF_BYPOSITION);
    if (copied <= 0) return S_OK;
    std::wstring_view const raw(text.data(), static_cast<size_t>(std::min(copied, kLongestItem)));
    size_t const tab = raw.find(L'\t');
    std::wstring const label = WithoutPrefixes(raw.substr(0, tab));
    MenuFont font;
    if (bar) {
        UINT const format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
        return WordInBox(font.Get(), label, box, format, screen, word) ? S_OK : S_FALSE;
    }
    // A pop-up's item: the check-mark column, the label, the accelerator right, then the column
    // of the arrow to a submenu.
    int const column = GetSystemMetrics(SM_CXMENUCHECK);
    RECT textBox = box;
    textBox.left += column + 2;
    textBox.right -= column;
    if (!WordInBox(font.Get(), label, textBox, DT_LEFT | DT_VCENTER | DT_SINGLELINE, screen, word)) return S_FALSE;
    if (!word.empty() || tab == std::wstring_view::npos) return S_OK;
    std::wstring const accelerator(raw.substr(tab + 1));
    return WordInBox(font.Get(), accelerator, textBox, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, screen, word) ? S_OK
                                                                                                            : S_FALSE;
}

}  // namespace

HRESULT ReadMenuBar(HWND window, POINT screen, std::wstring& word)
{
    word.clear();
    HMENU const menu = GetMenu(window);
    if (!menu || !IsMenu(menu)) return S_FALSE;
    int const item = MenuItemFromPoint(window, menu, screen);
    if (item < 0) return S_FALSE;
    RECT box{};
    if (!GetMenuItemRect(window, menu, static_cast<UINT>(item), &box) || !PtInRect(&box, screen)) return S_FALSE;
    return ReadItem(menu, item, box, true, screen, word);
}

HRESULT ReadPopupMenu(HWND menuWindow, POINT screen, std::wstring& word)
{
    word.clear();
    auto const menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    if (!menu || !IsMenu(menu)) return S_FALSE;
    int const item = MenuItemFromPoint(menuWindow, menu, screen);
    if (item < 0) return S_OK;  // the menu's border: no item there
    RECT box{};
    if (!GetMenuItemRect(nullptr, menu, static_cast<UINT>(item), &box) || !PtInRect(&box, screen)) return S_OK;
    return ReadItem(menu, item, box, false, screen, word);
}

}  // namespace wordcapture
