// Exact quarter turns of pictures: a vertical control drawn as its horizontal twin and turned
// onto the window, or a background fetched from a vertical control and turned flat.
//
// Angles are clockwise as seen on the screen, and only 90 and 270 are quarter turns: 90 puts a
// picture's left edge at the top (its top edge on the right), 270 puts its left edge at the
// bottom (its top edge on the left). One is the other's inverse. Every pixel moves unchanged:
// no sampling, no growth (unlike DibImage::Rotate, which grows its result by two pixels).
#ifndef SORVO_SKIN_WIN_SKINROTATE_H
#define SORVO_SKIN_WIN_SKINROTATE_H

#include "win/skingdi.h"

#include <windows.h>

#include <cstdint>

// A top-down 32-bit DIB section selected into its own memory context: a picture to draw into
// with GDI and to read or write pixel by pixel (0x00RRGGBB, rows from the top, no padding).
// An empty or failed canvas is not Valid and draws nothing.
class SkinDibCanvas {
public:
    SkinDibCanvas(int width, int height);
    ~SkinDibCanvas();
    SkinDibCanvas(SkinDibCanvas const&) = delete;
    SkinDibCanvas& operator=(SkinDibCanvas const&) = delete;

    bool Valid() const { return mPixels != nullptr; }
    HDC DC() const { return mDC.Get(); }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    // The pixels, after GDI has finished drawing into them.
    std::uint32_t* Pixels();
    std::uint32_t const* Pixels() const;

private:
    int mWidth;
    int mHeight;
    skingdi::DC mDC;
    skingdi::Bitmap mBitmap;
    HGDIOBJ mOld = nullptr;
    std::uint32_t* mPixels = nullptr;
};

// The width x height pixels of source turned by `degrees` (90 or 270) into target, which holds
// height x width pixels (height pixels to a row). Other angles leave target untouched: false.
bool SkinTurnPixels(std::uint32_t const* source, int width, int height, std::uint32_t* target, int degrees);

// The canvas turned and put on target with the turned picture's top-left corner at (x, y): the
// result is source.Height() wide and source.Width() high. One BitBlt onto target.
bool SkinRotateBlt(HDC target, int x, int y, SkinDibCanvas const& source, int degrees);

// The target.Height() x target.Width() piece of source at (sourceX, sourceY) turned into target
// (a background fetched from a window for a picture drawn on its side).
bool SkinRotateFromDC(SkinDibCanvas& target, HDC source, int sourceX, int sourceY, int degrees);

#endif
