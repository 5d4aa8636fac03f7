#include "controls/controllayout.h"

#include <algorithm>

namespace {

int First(std::uint32_t empty, std::initializer_list<int> list)
{
    return SkinFirstNonEmpty(empty, list.begin(), static_cast<int>(list.size()));
}

}  // namespace

SkinRect SkinPlaceContent(SkinRect const& area, std::int32_t w, std::int32_t h, std::uint32_t style, bool centreByDefault)
{
    SkinRect r = area;
    std::uint32_t horizontal = style & kBsCenter;
    if (horizontal == 0) horizontal = centreByDefault ? kBsCenter : kBsLeft;
    if (r.Width() > w) {
        if (horizontal == kBsCenter) {
            r.left = area.left + (area.Width() - w) / 2;
            r.right = r.left + w;
        } else if (horizontal == kBsRight) {
            r.left = r.right - w;
        } else {
            r.right = r.left + w;
        }
    }
    if (r.Height() > h) {
        std::uint32_t const vertical = style & kBsVCenter;
        if (vertical == kBsTop) {
            r.bottom = r.top + h;
        } else if (vertical == kBsBottom) {
            r.top = r.bottom - h;
        } else {
            r.top = area.top + (area.Height() - h) / 2;
            r.bottom = r.top + h;
        }
    }
    return r;
}

int SkinFirstNonEmpty(std::uint32_t empty, int const* candidates, int count)
{
    for (int i = 0; i + 1 < count; ++i)
        if (!(empty & (1u << candidates[i]))) return candidates[i];
    return candidates[count - 1];
}

int SkinPushButtonSet(SkinPushState const& s, std::uint32_t empty)
{
    if (s.disabled) return First(empty, {5, 0});
    if (s.pushed) return First(empty, {1, 0});
    if (s.hover && !(empty & (1u << 4))) return 4;
    if (s.checked) return First(empty, {1, 0});
    if (s.isDefault) return s.focus ? First(empty, {3, 2, 0}) : First(empty, {2, 0});
    return s.focus ? First(empty, {3, 0}) : 0;
}

int SkinPushLikeSet(SkinPushState const& s, std::uint32_t empty)
{
    if (s.disabled) return s.checked ? First(empty, {2, 0}) : First(empty, {5, 0});
    if (s.pushed || s.checked) return First(empty, {1, 0});
    return s.hover && !(empty & (1u << 4)) ? 4 : 0;
}

SkinCheckChoice SkinCheckBlock(SkinCheckState const& s, std::uint32_t bg, std::uint32_t glyph)
{
    if (s.disabled) {
        if (s.checked) {
            if (s.radio) return {First(bg, {4, 1}), First(glyph, {4, 1}), 4};
            return {First(bg, {4, 2, 0}), First(glyph, {4, 2, 1}), 4};
        }
        return {First(bg, {3, 2, 0}), First(glyph, {3, 2, 0}), 3};
    }
    if (s.pushed) return {First(bg, {1, 0}), 1, 1};
    // Only a check box shows itself checked while the mouse or the space bar holds it.
    bool const checked = s.checked || (!s.radio && s.pressed);
    bool const hot = s.focus || s.hover;
    if (checked) {
        if (hot) return {First(bg, {6, 1, 0}), First(glyph, {6, 1}), 6};
        return {First(bg, {1, 0}), 1, 1};
    }
    if (hot) return {First(bg, {5, 0}), First(glyph, {5, 0}), 5};
    return {0, 0, 0};
}

SkinCheckLayout SkinLayoutCheck(SkinRect const& area, std::int32_t glyphW, std::int32_t glyphH, std::uint32_t style)
{
    SkinCheckLayout out;
    std::uint32_t const vertical = style & kBsVCenter;
    std::int32_t top;
    if (vertical == kBsBottom)
        top = area.bottom - glyphH;
    else if (vertical == kBsTop)
        top = area.top;
    else
        top = area.top + (area.Height() - glyphH) / 2;
    out.text = area;
    if (style & kBsLeftText) {
        out.glyph = SkinRect{area.right - glyphW, top, area.right, top + glyphH};
        out.text.right = out.glyph.left;
    } else {
        out.glyph = SkinRect{area.left, top, area.left + glyphW, top + glyphH};
        out.text.left = out.glyph.right + 2;
    }
    return out;
}

SkinGroupLayout SkinLayoutGroupBox(SkinRect const& client, std::int32_t textW, std::int32_t textH, SkinRect const& margins,
                                   std::uint32_t style)
{
    std::int32_t const width = textW + margins.left + margins.right;
    std::int32_t const height = textH + margins.top + margins.bottom;
    SkinGroupLayout out;
    SkinRect& c = out.caption;
    c.top = client.top;
    c.bottom = c.top + height;
    std::uint32_t const horizontal = style & kBsCenter;
    if (horizontal == kBsCenter) {
        c.left = client.left + (client.Width() - width) / 2;
        c.right = c.left + width;
    } else if (horizontal == kBsRight) {
        c.right = client.right - 4;
        c.left = std::max(c.right - width, client.left + 2);
    } else {
        c.left = client.left + 4;
        c.right = std::min(c.left + width, client.right - 2);
    }
    out.frame = client;
    out.frame.top = (c.top + c.bottom) / 2;
    return out;
}

SkinComboLayout SkinLayoutCombo(SkinRect const& client, SkinRect const& m, std::int32_t scrollWidth)
{
    SkinComboLayout out;
    out.field = SkinRect{client.left + m.left, client.top + m.top, client.right - m.right, client.bottom - m.bottom};
    out.button = SkinRect{out.field.right - scrollWidth, out.field.top, out.field.right, out.field.bottom};
    out.hot = SkinRect{client.right - 16, out.field.top, out.field.right, out.field.bottom};
    out.text = SkinRect{out.field.left + 1, out.field.top + 1, out.button.left - 2, out.field.bottom - 1};
    return out;
}
