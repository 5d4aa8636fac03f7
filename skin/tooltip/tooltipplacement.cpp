#include "tooltip/tooltipplacement.h"

#include "skingeometry.h"

SkinRect SkinTipRectForPlacement(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t placement)
{
    std::int32_t left = x + 2, top = y + 22;
    switch (placement) {
    case 1: left = x - w / 2; top = y + 22; break;
    case 2: left = x - 2 - w; top = y + 22; break;
    case 3: left = x + 2; top = y - h / 2; break;
    case 4: left = x - 2 - w; top = y - h / 2; break;
    case 5: left = x + 2; top = y - 2 - h; break;
    case 6: left = x - w / 2; top = y - 2 - h; break;
    case 7: left = x - 2 - w; top = y - 2 - h; break;
    default: break;
    }
    return SkinRect{left, top, left + w, top + h};
}

bool SkinTipFits(SkinRect const& r, SkinRect const& workArea)
{
    return r.left >= workArea.left && r.top >= workArea.top && r.right <= workArea.right && r.bottom <= workArea.bottom;
}

SkinRect SkinPlaceTip(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, SkinRect const& workArea,
                      std::uint32_t preferred)
{
    SkinRect const wanted = SkinTipRectForPlacement(x, y, w, h, preferred);
    if (SkinTipFits(wanted, workArea)) return wanted;
    for (std::uint32_t placement = 0; placement < 8; ++placement) {
        SkinRect const r = SkinTipRectForPlacement(x, y, w, h, placement);
        if (SkinTipFits(r, workArea)) return r;
    }
    return SkinKeepInside(workArea, SkinTipRectForPlacement(x, y, w, h, 7));
}
