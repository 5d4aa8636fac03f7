#include "scrollbars/scrollmath.h"

#include <algorithm>

std::int32_t SkinMulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    if (c == 0) return -1;
    std::int64_t const product = static_cast<std::int64_t>(a) * b;
    std::int64_t const half = (c < 0 ? -static_cast<std::int64_t>(c) : c) / 2;
    // Round half away from zero, as the system's MulDiv does.
    bool const negative = (product < 0) != (c < 0);
    std::int64_t const magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -static_cast<std::int64_t>(c) : c);
    std::int64_t const result = negative ? -magnitude : magnitude;
    if (result > INT32_MAX || result < INT32_MIN) return -1;
    return static_cast<std::int32_t>(result);
}

std::int32_t SkinScrollMaxPos(SkinScrollValues const& v)
{
    std::int64_t const less = v.page > 0 ? static_cast<std::int64_t>(v.page) - 1 : 0;
    std::int64_t const top = static_cast<std::int64_t>(v.max) - less;
    return static_cast<std::int32_t>(std::max<std::int64_t>(top, v.min));
}

std::int32_t SkinScrollClampPos(SkinScrollValues const& v, std::int32_t pos)
{
    return std::max(v.min, std::min(pos, SkinScrollMaxPos(v)));
}

std::uint32_t SkinScrollClampPage(SkinScrollValues const& v, std::uint32_t page)
{
    std::int64_t const range = static_cast<std::int64_t>(v.max) - v.min + 1;
    if (range <= 0) return 0;
    return static_cast<std::uint32_t>(std::min<std::int64_t>(page, range));
}

bool SkinScrollWantsShow(SkinScrollValues const& v)
{
    return static_cast<std::int64_t>(v.page) <= v.max && v.max > v.min && !(v.page == 0 && v.max == 0);
}

bool SkinScrollActive(std::uint32_t flags, SkinScrollValues const& v)
{
    std::uint32_t const both = kScrollFirstArrowDisabled | kScrollSecondArrowDisabled;
    if ((flags & both) == both) return false;
    if (flags & kScrollAlwaysShowThumb) return true;
    return static_cast<std::int64_t>(v.page) <= v.max && v.max > v.min && v.max != 0;
}

std::int32_t SkinScrollSize(std::int32_t value, std::int32_t metric)
{
    return value < 0 ? -value * metric : value;
}

namespace {

// Arrows of a bar too short for two of them share its length.
std::int32_t ArrowFor(std::int32_t barLength, std::int32_t arrowLength)
{
    return barLength <= 2 * arrowLength ? barLength / 2 : arrowLength;
}

std::int32_t Clamp32(std::int64_t v)
{
    return static_cast<std::int32_t>(std::max<std::int64_t>(INT32_MIN, std::min<std::int64_t>(INT32_MAX, v)));
}

}  // namespace

SkinThumb SkinScrollThumb(SkinScrollValues const& v, std::int32_t barLength, std::int32_t arrowLength, std::int32_t minThumb)
{
    SkinThumb t;
    std::int32_t const track = barLength - 2 * arrowLength;
    if (track <= 0 || track < minThumb) return t;  // a thumb there would lie over the arrows
    std::int64_t const range = SkinScrollRange(v);
    if (v.page == 0) {
        t.length = arrowLength;
    } else if (range < 1) {
        return t;
    } else {
        t.length = std::max(SkinMulDiv(Clamp32(v.page), track, Clamp32(range)), minThumb);
    }
    if (t.length > track) return SkinThumb{};
    if (range > 0) {
        std::int64_t const pageOrOne = std::max<std::int64_t>(v.page, 1);
        std::int32_t const off = SkinMulDiv(Clamp32(static_cast<std::int64_t>(v.pos) - v.min), track - t.length,
                                            Clamp32(range - pageOrOne));
        t.offset = std::max(0, std::min(off, track - t.length));
    }
    return t;
}

std::int32_t SkinScrollPosFromThumb(SkinScrollValues const& v, std::int32_t barLength, std::int32_t arrowLength,
                                    std::int32_t minThumb, std::int32_t thumbOffset)
{
    SkinThumb const t = SkinScrollThumb(v, barLength, arrowLength, minThumb);
    std::int32_t const free = barLength - 2 * arrowLength - t.length;
    std::int64_t const range = SkinScrollRange(v);
    if (t.length == 0 || free <= 0 || range < 1) return SkinScrollClampPos(v, v.min);
    std::int64_t const pageOrOne = std::max<std::int64_t>(v.page, 1);
    std::int32_t const offset = std::max(0, std::min(thumbOffset, free));
    std::int32_t const pos = Clamp32(static_cast<std::int64_t>(v.min) + SkinMulDiv(offset, Clamp32(range - pageOrOne), free));
    return SkinScrollClampPos(v, pos);
}

int SkinScrollHitPart(SkinScrollValues const& v, std::int32_t barLength, std::int32_t arrowLength, std::int32_t minThumb,
                      std::int32_t along, std::int32_t across, std::int32_t thickness)
{
    if (across < 0 || across >= thickness || along < 0 || along >= barLength) return kScrollPartNone;
    std::int32_t const a = ArrowFor(barLength, arrowLength);
    if (along < a) return kScrollPartFirstArrow;
    if (along >= barLength - a) return kScrollPartSecondArrow;
    SkinThumb const t = SkinScrollThumb(v, barLength, a, minThumb);
    std::int32_t const track = barLength - 2 * a;
    if (t.length == 0 && (v.page == 0 || SkinScrollRange(v) >= 1)) return kScrollPartNone;  // no room for a thumb
    if (t.length >= track) return kScrollPartNone;
    std::int32_t const start = a + t.offset;
    if (along < start) return kScrollPartPageBefore;
    if (along < start + t.length) return kScrollPartThumb;
    return kScrollPartPageAfter;
}

SkinRect SkinScrollPartRect(SkinRect const& bar, bool vertical, SkinScrollValues const& v, std::int32_t arrowLength,
                            std::int32_t minThumb, int part)
{
    std::int32_t const length = vertical ? bar.Height() : bar.Width();
    std::int32_t const a = ArrowFor(length, arrowLength);
    std::int32_t from = 0, to = 0;
    SkinThumb const t = SkinScrollThumb(v, length, a, minThumb);
    switch (part) {
    case kScrollPartFirstArrow: from = 0; to = a; break;
    case kScrollPartSecondArrow: from = length - a; to = length; break;
    case kScrollPartPageBefore: from = a; to = a + t.offset; break;
    case kScrollPartPageAfter: from = a + t.offset + t.length; to = length - a; break;
    case kScrollPartThumb:
        if (t.length == 0) return SkinRect{};
        from = a + t.offset;
        to = from + t.length;
        break;
    default: return SkinRect{};
    }
    if (to <= from) return SkinRect{};
    if (vertical) return SkinRect{bar.left, bar.top + from, bar.right, bar.top + to};
    return SkinRect{bar.left + from, bar.top, bar.left + to, bar.bottom};
}

SkinScrollLayout SkinScrollLayoutClient(SkinScrollLayoutInput const& in)
{
    SkinScrollLayout out;
    out.client = in.client;
    if (in.hShown && out.client.Height() > in.hThickness) {
        out.client.bottom -= in.hThickness;
        out.hVisible = true;
    }
    if (in.vShown && out.client.Width() >= in.vThickness) {
        if (in.vOnLeft) out.client.left += in.vThickness;
        else out.client.right -= in.vThickness;
        out.vVisible = true;
    }
    return out;
}

SkinScrollBarRects SkinScrollBarsInWindow(SkinRect const& window, SkinRect const& insets, bool hVisible, bool vVisible,
                                          std::int32_t hThickness, std::int32_t vThickness, bool vOnLeft)
{
    SkinScrollBarRects r;
    std::int32_t const bottom = window.bottom - insets.bottom;
    std::int32_t const vLeft = vOnLeft ? window.left + insets.left : window.right - insets.right - vThickness;
    if (hVisible) {
        r.horizontal.left = window.left + insets.left + (vVisible && vOnLeft ? vThickness : 0);
        r.horizontal.right = window.right - insets.right - (vVisible && !vOnLeft ? vThickness : 0);
        r.horizontal.bottom = bottom;
        r.horizontal.top = bottom - hThickness;
    }
    if (vVisible) {
        r.vertical.top = window.top + insets.top;
        r.vertical.bottom = bottom - (hVisible ? hThickness : 0);
        r.vertical.left = vLeft;
        r.vertical.right = vLeft + vThickness;
    }
    if (hVisible && vVisible) r.corner = SkinRect{vLeft, bottom - hThickness, vLeft + vThickness, bottom};
    return r;
}

bool SkinScrollDragInReach(SkinRect const& bar, bool vertical, std::int32_t x, std::int32_t y)
{
    std::int32_t const alongGrow = 48, acrossGrow = 24;
    SkinRect grown = bar;
    if (vertical) {
        grown.top -= alongGrow;
        grown.bottom += alongGrow;
        grown.left -= acrossGrow;
        grown.right += acrossGrow;
    } else {
        grown.left -= alongGrow;
        grown.right += alongGrow;
        grown.top -= acrossGrow;
        grown.bottom += acrossGrow;
    }
    return x >= grown.left && x < grown.right && y >= grown.top && y < grown.bottom;
}
