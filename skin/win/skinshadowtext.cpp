// Text with a shadow: drawn once in the shadow colour, moved by the style's offset, then in the
// text colour.
#include "skingeometry.h"
#include "win/skindraw.h"
#include "win/skingdi.h"

void SkinDrawShadowText(HDC dc, RECT const& rect, std::uint32_t offset, bool shadow, COLORREF shadowColor, COLORREF textColor,
                        wchar_t const* text, int length, UINT format)
{
    if (!dc || !text) return;
    skingdi::SavedState saved(dc);
    SetBkMode(dc, TRANSPARENT);
    if (shadow) {
        RECT moved = rect;
        OffsetRect(&moved, SkinShadowDx(offset), SkinShadowDy(offset));
        SetTextColor(dc, shadowColor);
        DrawTextW(dc, text, length, &moved, format);
    }
    SetTextColor(dc, textColor);
    RECT target = rect;  // DrawTextW may write the rectangle (DT_CALCRECT)
    DrawTextW(dc, text, length, &target, format);
}

void SkinDrawStyledText(HDC dc, RECT const& rect, SkinTextStyle const& style, wchar_t const* text, int length, UINT format)
{
    SkinDrawShadowText(dc, rect, style.offset, style.shadow != 0, SkinColorFromBytes(style.shadowColor),
                       SkinColorFromBytes(style.color), text, length, format);
}
