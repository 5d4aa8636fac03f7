// Portable mirrors of the bitmap layouts that image files and skin files store byte for byte.
//
// The codecs and DibImage build natively without windows.h; on Windows each mirror is checked
// against the real type, so a header or a palette can be handed to GDI as it is.
#ifndef SORVO_SKIN_IMAGE_IMAGETYPES_H
#define SORVO_SKIN_IMAGE_IMAGETYPES_H

#include <cstdint>

// RGBQUAD: blue, green, red, reserved.
struct SkinRgbQuad {
    std::uint8_t blue = 0, green = 0, red = 0, reserved = 0;
};

// BITMAPINFOHEADER: 40 bytes.
struct SkinBitmapInfoHeader {
    std::uint32_t size = 0;
    std::int32_t width = 0, height = 0;
    std::uint16_t planes = 0, bitCount = 0;
    std::uint32_t compression = 0, sizeImage = 0;
    std::int32_t xPelsPerMeter = 0, yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0, clrImportant = 0;
};
static_assert(sizeof(SkinBitmapInfoHeader) == 40, "BITMAPINFOHEADER is 40 bytes");

#ifdef _WIN32
#include <windows.h>
#include <cstddef>
static_assert(sizeof(SkinRgbQuad) == sizeof(RGBQUAD) && offsetof(SkinRgbQuad, red) == offsetof(RGBQUAD, rgbRed),
              "SkinRgbQuad mirrors RGBQUAD");
static_assert(sizeof(SkinBitmapInfoHeader) == sizeof(BITMAPINFOHEADER) &&
                  offsetof(SkinBitmapInfoHeader, sizeImage) == offsetof(BITMAPINFOHEADER, biSizeImage) &&
                  offsetof(SkinBitmapInfoHeader, clrImportant) == offsetof(BITMAPINFOHEADER, biClrImportant),
              "SkinBitmapInfoHeader mirrors BITMAPINFOHEADER");
#endif

#endif
