// Buttons, check boxes, radio buttons and group boxes: the label laid out as the button draws it,
// beside the box glyph, aligned by the button's style, with mnemonic prefixes removed.
#include "kinds.h"
#include "textlayout.h"

#include <vector>

namespace wordcapture {
namespace {

constexpr LRESULT kLongestLabel = 4096;

// The side of a check box's or radio button's box glyph, at the screen's resolution.
int BoxSide()
{
    HDC const screen = GetDC(nullptr);
    int const dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return MulDiv(13, dpi, 96);
}

}  // namespace

HRESULT ReadButton(HWND button, POINT client, std::wstring& word)
{
    LONG_PTR const style = GetWindowLongPtrW(button, GWL_STYLE);
    LONG_PTR const type = style & BS_TYPEMASK;
    bool const box = type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
                     type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    bool const push = type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (box && (style & BS_PUSHLIKE));
    bool const group = type == BS_GROUPBOX;
    // Owner-drawn and user buttons, split buttons and command links draw what they like; a
    // button showing an image shows no text.
    if (!box && !push && !group) return S_FALSE;
    if (style & (BS_BITMAP | BS_ICON)) return S_FALSE;
    LRESULT const length = SendMessageW(button, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0 || length > kLongestLabel) return S_OK;
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT const copied = SendMessageW(button, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    if (copied <= 0) return S_OK;
    std::wstring const shown =
        WithoutPrefixes(std::wstring_view(text.data(), std::min(static_cast<size_t>(copied), text.size() - 1)));

    HFONT const font = ControlFont(button);
    RECT area{};
    GetClientRect(button, &area);
    UINT across = DT_LEFT;
    UINT down = DT_VCENTER;
    RECT textBox = area;
    if (push) {
        across = DT_CENTER;
        InflateRect(&textBox, -2 * GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    } else if (box) {
        int const side = BoxSide();
        bool const boxRight = (style & BS_LEFTTEXT) || (GetWindowLongPtrW(button, GWL_EXSTYLE) & WS_EX_RIGHT);
        if (boxRight) {
            textBox.right -= side + 4;
        } else {
            textBox.left += side + 4;
        }
    } else {
        // A group box's title sits on its top edge, a few pixels in from the left.
        MeasuringDC dc(font);
        TEXTMETRICW metrics{};
        if (!dc.Get() || !GetTextMetricsW(dc.Get(), &metrics)) return S_FALSE;
        InflateRect(&textBox, -(GetSystemMetrics(SM_CXEDGE) + 6), 0);
        textBox.bottom = textBox.top + metrics.tmHeight;
        down = DT_TOP;
    }
    // The alignment the style names overrides the kind's own.
    switch (style & BS_CENTER) {
    case BS_LEFT:
        across = DT_LEFT;
        break;
    case BS_RIGHT:
        across = DT_RIGHT;
        break;
    case BS_CENTER:
        across = DT_CENTER;
        break;
    default:
        break;
    }
    if (!group) {
        switch (style & BS_VCENTER) {
        case BS_TOP:
            down = DT_TOP;
            break;
        case BS_BOTTOM:
            down = DT_BOTTOM;
            break;
        default:
            break;
        }
    }
    UINT const lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    return WordInBox(font, shown, textBox, across | down | lines, client, word) ? S_OK : S_FALSE;
}

}  // namespace wordcapture
