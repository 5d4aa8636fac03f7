#include "controls/rangelayout.h"

#include <algorithm>
#include <cmath>

SkinBarThumb SkinBarControlThumb(SkinScrollValues const& v, std::int32_t length, std::int32_t arrow, std::int32_t minThumb)
{
    SkinBarThumb t;
    std::int32_t const track = length - 2 * arrow;
    std::int64_t const range = SkinScrollRange(v);
    if (track <= 0) return t;
    std::int32_t thumb = minThumb;
    if (v.page > 0 && range > 0) {
        std::int32_t const share = SkinMulDiv(static_cast<std::int32_t>(std::min<std::int64_t>(v.page, INT32_MAX)), track,
                                              static_cast<std::int32_t>(std::min<std::int64_t>(range, INT32_MAX)));
        thumb = std::max(std::min(share < 0 ? track : share, track), minThumb);  // a page beyond the range fills the track
    }
    thumb = std::max(thumb, 1);
    if (thumb > track) return t;
    std::int64_t offset = 0;
    std::int64_t const room = range - std::max<std::int64_t>(v.page, 1);
    std::int64_t const from = static_cast<std::int64_t>(v.pos) - v.min;
    if (range > 0 && room > 0 && from > 0) {
        // MulDiv's rounding in 64 bits; from < room < 2^32 keeps the product inside them.
        offset = from >= room ? track - thumb : (from * (track - thumb) + room / 2) / room;
    }
    t.start = arrow + static_cast<std::int32_t>(offset);
    t.length = thumb;
    return t;
}

int SkinBarControlHit(SkinScrollValues const& v, std::int32_t length, std::int32_t arrow, std::int32_t minThumb,
                      std::int32_t along, std::int32_t across, std::int32_t thickness)
{
    if (across < 0 || across >= thickness || along < 0 || along >= length) return kBarHitNone;
    if (along < arrow) return kBarHitFirstArrow;
    if (along >= length - arrow) return kBarHitSecondArrow;
    SkinBarThumb const t = SkinBarControlThumb(v, length, arrow, minThumb);
    if (t.length == 0) return kBarHitNone;
    if (along < t.start) return kBarHitPageBefore;
    if (along < t.start + t.length) return kBarHitThumb;
    return kBarHitPageAfter;
}

std::int32_t SkinBarControlDragPos(SkinScrollValues const& v, std::int32_t length, std::int32_t arrow, std::int32_t thumbLength,
                                   std::int32_t cursor, std::int32_t dragOffset)
{
    std::int64_t range = static_cast<std::int64_t>(v.max) - v.min;
    if (v.page > 0) range += 1 - static_cast<std::int64_t>(v.page);
    std::int64_t const track = static_cast<std::int64_t>(length) - 2 * arrow - thumbLength;
    if (range <= 0 || track <= 0) return v.min;
    double const along = static_cast<double>(cursor) - dragOffset - arrow;
    double const pos = static_cast<double>(v.min) + std::trunc(along * static_cast<double>(range) / static_cast<double>(track));
    double const top = static_cast<double>(v.min) + static_cast<double>(range);
    return static_cast<std::int32_t>(std::max(static_cast<double>(v.min), std::min(pos, top)));
}

SkinBarSetResult SkinBarApplyInfo(SkinScrollValues& copy, std::uint32_t mask, SkinScrollValues const& in)
{
    // Range and page before the position: a call that gives all three must not clamp the new
    // position against the old range (a fresh 0..0 bar would keep position 0).
    if (mask & kSifRange) copy.min = in.min, copy.max = in.max;
    if (mask & kSifPage) copy.page = in.page;
    if (mask & (kSifRange | kSifPage)) copy.page = SkinScrollClampPage(copy, copy.page);
    if (mask & kSifPos) copy.pos = in.pos;
    copy.pos = SkinScrollClampPos(copy, copy.pos);
    if (mask & kSifPos) copy.trackPos = copy.pos;
    if (mask & kSifTrackPos) copy.trackPos = in.trackPos;
    SkinBarSetResult result;
    result.pos = copy.pos;
    result.disable = (mask & kSifDisableNoScroll) && SkinScrollMaxPos(copy) <= copy.min;
    return result;
}

int SkinUpDownHit(std::int32_t width, std::int32_t height, bool horizontal, std::int32_t x, std::int32_t y)
{
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return horizontal ? (x < width / 2 ? 1 : 2) : (y < height / 2 ? 1 : 2);
}

std::int32_t SkinProgressClamp(SkinProgressRange const& r, std::int32_t pos)
{
    if (r.high <= r.low) return r.low;
    return std::max(r.low, std::min(pos, r.high));
}

std::int32_t SkinProgressFill(SkinProgressRange const& r, std::int32_t width)
{
    if (r.high <= r.low || width <= 0) return 0;
    double const share = (static_cast<double>(r.pos) - r.low) * width / (static_cast<double>(r.high) - r.low);
    return static_cast<std::int32_t>(std::max(0.0, std::min(std::trunc(share), static_cast<double>(width))));
}

std::int32_t SkinProgressChunks(std::int32_t fill, std::int32_t chunkWidth)
{
    return chunkWidth > 0 && fill > 0 ? fill / chunkWidth : 0;
}

std::uint32_t SkinProgressDrawMode(std::uint32_t mode, std::int32_t chunkWidth)
{
    if (mode == 1) return 1;
    if (mode == 2 && chunkWidth > 0) return 2;
    return 0;
}
