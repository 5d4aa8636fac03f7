// Portable mirrors of the few Win32 types that skin files store byte for byte.
//
// The skin reader, the records and the image codecs build natively without windows.h, so the
// layouts they read are declared here; on Windows each mirror is checked against the real type,
// so a record can be handed to GDI as it is.
#ifndef SORVO_SKIN_SKINTYPES_H
#define SORVO_SKIN_SKINTYPES_H

#include "image/imagetypes.h"  // the bitmap layouts: RGBQUAD and BITMAPINFOHEADER

#include <cstdint>

// A COLORREF: 0x00BBGGRR.
using SkinColor = std::uint32_t;

inline SkinColor SkinRgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<SkinColor>(r) | (static_cast<SkinColor>(g) << 8) | (static_cast<SkinColor>(b) << 16);
}
inline std::uint8_t SkinRed(SkinColor c) { return static_cast<std::uint8_t>(c); }
inline std::uint8_t SkinGreen(SkinColor c) { return static_cast<std::uint8_t>(c >> 8); }
inline std::uint8_t SkinBlue(SkinColor c) { return static_cast<std::uint8_t>(c >> 16); }

// RECT: left, top, right, bottom.
struct SkinRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool operator==(SkinRect const& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// LOGFONTA: 60 bytes, the face name single-byte text.
struct SkinLogFont {
    std::int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
    std::uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
    std::uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
    char faceName[32] = {};
};
static_assert(sizeof(SkinLogFont) == 60, "LOGFONTA is 60 bytes");

#ifdef _WIN32
#include <windows.h>
#include <cstddef>
static_assert(sizeof(SkinRect) == sizeof(RECT) && offsetof(SkinRect, bottom) == offsetof(RECT, bottom),
              "SkinRect mirrors RECT");
static_assert(sizeof(SkinLogFont) == sizeof(LOGFONTA) &&
                  offsetof(SkinLogFont, faceName) == offsetof(LOGFONTA, lfFaceName) &&
                  offsetof(SkinLogFont, charSet) == offsetof(LOGFONTA, lfCharSet),
              "SkinLogFont mirrors LOGFONTA");
#endif

#endif
