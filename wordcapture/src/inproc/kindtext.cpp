#include "kinds.h"

#include "plantedfault.h"
#include "textlayout.h"

#include <algorithm>
#include <vector>

namespace wordcapture {

HFONT ControlFont(HWND control)
{
    auto const font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

bool WordInBox(HFONT font, std::wstring_view text, RECT const& box, UINT format, POINT at, std::wstring& word)
{
    word.clear();
    MeasuringDC dc(font);
    if (!dc.Get()) return false;
    WORDCAPTURE_PLANTED_FAULT(text);
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(dc.Get(), &metrics) || metrics.tmHeight <= 0) return false;
    LONG const boxWidth = box.right - box.left;
    std::vector<TextLine> lines;
    if (format & DT_SINGLELINE) {
        lines.push_back({0, text.size()});
    } else {
        lines = LayOut(dc.Get(), text, boxWidth, (format & DT_WORDBREAK) != 0);
    }
    LONG const blockHeight = static_cast<LONG>(lines.size()) * metrics.tmHeight;
    LONG top = box.top;
    if (format & DT_VCENTER) top = box.top + (box.bottom - box.top - blockHeight) / 2;
    if (format & DT_BOTTOM) top = box.bottom - blockHeight;
    if (at.y < top || at.y >= top + blockHeight) return true;
    TextLine const line = lines[static_cast<size_t>((at.y - top) / metrics.tmHeight)];
    std::wstring_view const shown = text.substr(line.begin, line.end - line.begin);
    if (shown.empty()) return true;
    LONG const lineWidth = Width(dc.Get(), shown);
    LONG left = box.left;
    if (format & DT_CENTER) left = box.left + (boxWidth - lineWidth) / 2;
    if (format & DT_RIGHT) left = box.right - lineWidth;
    LONG const x = at.x - left;
    if (x < 0 || x >= lineWidth) return true;
    // The partial extents: the first one past x ends the character aimed at.
    std::vector<INT> extents(shown.size());
    SIZE size{};
    if (!GetTextExtentExPointW(dc.Get(), shown.data(), static_cast<int>(shown.size()), 0, nullptr, extents.data(),
                               &size)) {
        return false;
    }
    auto const hit = std::upper_bound(extents.begin(), extents.end(), static_cast<INT>(x));
    if (hit == extents.end()) return true;
    word = WordAround(text, line.begin + static_cast<size_t>(hit - extents.begin()));
    return true;
}

}  // namespace wordcapture
