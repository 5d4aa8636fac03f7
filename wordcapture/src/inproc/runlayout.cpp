#include "runlayout.h"

#include <algorithm>
#include <cmath>

namespace wordcapture {

CellRect Intersect(CellRect const& a, CellRect const& b)
{
    CellRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.Empty()) r = CellRect{};  // nothing left: no place at all
    return r;
}

DcScale ScaleOf(long windowExtX, long windowExtY, long viewportExtX, long viewportExtY, double worldX, double worldY)
{
    DcScale s;
    if (windowExtX != 0) s.x = std::fabs(static_cast<double>(viewportExtX) / static_cast<double>(windowExtX) * worldX);
    if (windowExtY != 0) s.y = std::fabs(static_cast<double>(viewportExtY) / static_cast<double>(windowExtY) * worldY);
    return s;
}

std::vector<CellRect> PlaceCells(RunPlacement const& p)
{
    size_t const n = p.advanceX.size();
    bool const vertical = p.advanceY.size() == n;
    double totalX = 0, totalY = 0;
    for (size_t i = 0; i < n; ++i) {
        totalX += p.advanceX[i];
        if (vertical) totalY += p.advanceY[i];
    }
    // The start of the first character's advance, on the baseline (y grows downwards).
    double x = p.x, baseline = p.y;
    if (p.horizontal == HorizontalAlign::kRight) {
        x -= totalX;
        baseline += totalY;
    } else if (p.horizontal == HorizontalAlign::kCenter) {
        x -= totalX / 2;
        baseline += totalY / 2;
    }
    if (p.vertical == VerticalAlign::kTop) baseline += p.ascent;
    else if (p.vertical == VerticalAlign::kBottom) baseline -= p.descent;

    std::vector<CellRect> cells;
    cells.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        double const nextX = x + p.advanceX[i];
        CellRect cell{std::lround(std::min(x, nextX)) + p.originX, std::lround(baseline - p.ascent) + p.originY,
                      std::lround(std::max(x, nextX)) + p.originX, std::lround(baseline + p.descent) + p.originY};
        if (p.clipped) {
            CellRect const clip{p.clip.left + p.originX, p.clip.top + p.originY, p.clip.right + p.originX,
                                p.clip.bottom + p.originY};
            cell = Intersect(cell, clip);
        }
        cells.push_back(cell);
        x = nextX;
        if (vertical) baseline -= p.advanceY[i];
    }
    return cells;
}

}  // namespace wordcapture
