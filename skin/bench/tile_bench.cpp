// The cost of tiling a small piece over a large area: copy by copy (one Draw, and so one blit,
// per copy: how tiling used to work) against DibImage::Tile (a band of the area composed in a
// memory bitmap by doubling, then put down the area), with the blits each makes and its median
// time.
//
// Run by hand under the harness:
//   scripts/wine-harness.sh run DIR --gui build/windows/skin/skin_tile_bench.exe
#include "image/dibimage.h"
#include "win/skinsurface.h"
#include "win/tilereference.h"

#include "benchtiming.h"

#include <windows.h>

#include <cstdio>

namespace {

DibImage Piece(int w, int h, bool alpha)
{
    DibImage image(w, h, 24, kDibBmp);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.SetPixelColor(x, y, SkinRgbQuad{static_cast<std::uint8_t>(x * 9), static_cast<std::uint8_t>(y * 7), 90, 0});
    if (alpha) {
        image.AlphaCreate();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.AlphaSet(x, y, 128);
    }
    return image;
}

template <class Tile>
void Measure(char const* what, int rounds, Tile tile)
{
    unsigned long const before = DibImage::GdiBlits();
    tile();
    unsigned long const blits = DibImage::GdiBlits() - before;
    double const ms = bench::MedianMillisecondsPerCall(rounds, 1, [&](int) { tile(); });
    std::printf("  %-22s %8lu blits  %10.3f ms\n", what, blits, ms);
}

void Compare(char const* name, DibImage const& piece, RECT const& rect, int beforeRounds, int afterRounds)
{
    Surface surface(rect.right, rect.bottom, RGB(255, 255, 255));
    std::printf("%s over %ld x %ld:\n", name, rect.right - rect.left, rect.bottom - rect.top);
    Measure("before (copy by copy)", beforeRounds, [&] { TileCopyByCopy(piece, surface.dc, rect); });
    Measure("after (Tile)", afterRounds, [&] { piece.Tile(surface.dc, rect); });
}

}  // namespace

int main()
{
    Compare("1 x 1 piece", Piece(1, 1, false), RECT{0, 0, 1000, 800}, 3, 50);
    Compare("3 x 2 piece", Piece(3, 2, false), RECT{0, 0, 1000, 800}, 3, 50);
    Compare("32 x 32 piece", Piece(32, 32, false), RECT{0, 0, 1000, 800}, 10, 50);
    Compare("1 x 1 piece with alpha", Piece(1, 1, true), RECT{0, 0, 200, 160}, 3, 50);
    // A whole 4K screen, where the memory a composition may take is bounded.
    Compare("3 x 2 piece", Piece(3, 2, false), RECT{0, 0, 3840, 2160}, 1, 20);
    Compare("32 x 32 piece", Piece(32, 32, false), RECT{0, 0, 3840, 2160}, 5, 20);
    Compare("7 x 100 piece", Piece(7, 100, false), RECT{0, 0, 3840, 2160}, 5, 20);
    Compare("32 x 32 piece with alpha", Piece(32, 32, true), RECT{0, 0, 3840, 2160}, 1, 5);
    return 0;
}
