// Drawing helpers of the toolkit (Windows only): the text holder, a memory device context, the
// region of a bitmap's pixels that differ from a key colour, and the routines that draw a skin
// image reference into a rectangle (plain, tiled, stretched, nine-part frames).
#ifndef SORVO_SKIN_WIN_SKINDRAW_H
#define SORVO_SKIN_WIN_SKINDRAW_H

#include "skinfields.h"

#include <windows.h>

#include <cstddef>
#include <string>

class SkinDataManager;

// Converts names between the system code page and wide text. Lengths are size_t: a u16 count
// would wrap on long texts.
class SkinTextHolder {
public:
    SkinTextHolder() = default;
    explicit SkinTextHolder(char const* narrow) { SetNarrow(narrow); }
    explicit SkinTextHolder(wchar_t const* wide) { SetWide(wide); }
    void SetNarrow(char const* narrow);
    void SetWide(wchar_t const* wide);
    std::size_t Length() const { return mWide.size(); }
    wchar_t const* Wide() const { return mWide.c_str(); }
    // The text in the system code page, made on demand.
    char const* Narrow();

private:
    std::wstring mWide;
    std::string mNarrow;
};

// A compatible memory context with a compatible bitmap of the given size selected into it.
class SkinMemDC {
public:
    SkinMemDC(HDC dc, int width, int height);
    ~SkinMemDC();
    SkinMemDC(SkinMemDC const&) = delete;
    SkinMemDC& operator=(SkinMemDC const&) = delete;
    HDC Get() const { return mDC; }
    // Hands the bitmap to the caller (who deletes it) and releases the context.
    HBITMAP Detach();

private:
    HDC mDC = nullptr;
    HBITMAP mBitmap = nullptr;
    HGDIOBJ mOld = nullptr;
};

// The operating-system class (0 to 7) from GetVersion; computed once.
int SkinOsClass();

// The region of the pixels of `bitmap` that differ from `key`, one rectangle per run; null when
// GetDIBits fails or the image is too noisy (more than 100,000 runs).
HRGN SkinRegionFromBitmap(HBITMAP bitmap, COLORREF key);

// A font from a skin font block (face name converted to wide text); the caller deletes it.
HFONT CreateSkinFont(SkinFontBlock const& font);

// Draws the reference's piece of its image into rect by its draw mode (0 unscaled and clipped,
// 1 tiled, else stretched); an empty reference or a missing image fills rect when fill is set.
void DrawSkinImage(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinImageRef const& ref, COLORREF fillColor,
                   bool fill, bool rightToLeft);
// Nine-part drawing by the reference's margins; the mode picks which pieces stretch (mode 8
// leaves the centre undrawn).
void DrawFramedImage(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinFramedImageRef const& ref, COLORREF fillColor,
                     bool fill, bool rightToLeft);

#endif
