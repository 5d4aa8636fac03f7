// Drawing helpers of the toolkit (Windows only): the text holder, a memory device context, fonts
// from skin records, text with a shadow, and the routines that draw a skin image reference into
// a rectangle (plain, tiled, stretched, nine-part frames, with a transparent colour). Regions are
// in skinregion.h, transparent blits in skinblit.h, window and rectangle helpers in skinwindow.h.
#ifndef SORVO_SKIN_WIN_SKINDRAW_H
#define SORVO_SKIN_WIN_SKINDRAW_H

#include "skinfields.h"
#include "win/skinregion.h"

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
    // Hands the bitmap to the caller (who deletes it); the context keeps no bitmap of its own.
    HBITMAP Detach();

private:
    HDC mDC = nullptr;
    HBITMAP mBitmap = nullptr;
    HGDIOBJ mOld = nullptr;
};

// The operating-system class (0 to 7) from GetVersion; computed once.
int SkinOsClass();

// A font from a skin font block (face name converted to wide text); the caller deletes it.
HFONT CreateSkinFont(SkinFontBlock const& font);

// Draws the reference's piece of its image into rect by its draw mode (0 unscaled and clipped,
// 1 tiled, else stretched); an empty reference, a missing image or a tiling that failed fills
// rect when fill is set.
void DrawSkinImage(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinImageRef const& ref, COLORREF fillColor,
                   bool fill, bool rightToLeft);
// Nine-part drawing by the reference's margins; the mode picks which pieces stretch (mode 8
// leaves the centre undrawn).
void DrawFramedImage(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinFramedImageRef const& ref, COLORREF fillColor,
                     bool fill, bool rightToLeft);
// The same with the margins given apart from the reference.
void DrawFramedImage(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinImageRef const& ref, SkinRect const& margins,
                     COLORREF fillColor, bool fill, bool rightToLeft);
// The eight outer pieces only; the centre is never drawn.
void DrawFramedBorder(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinFramedImageRef const& ref, COLORREF fillColor,
                      bool rightToLeft);
// Transparent forms: the image is drawn over the fill colour into a memory context of the
// rectangle's size and put on dc without the pixels of the fill colour (the image's own pixels
// of that colour included), so what lies under the rectangle shows through.
void DrawSkinImageTransparent(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinImageRef const& ref, COLORREF key,
                              bool rightToLeft);
void DrawFramedImageTransparent(SkinDataManager const* skin, HDC dc, RECT const& rect, SkinFramedImageRef const& ref, COLORREF key,
                                bool rightToLeft);

// The colour the skin's images mark transparent pixels with: its application record's, else
// magenta (also without a skin).
COLORREF SkinColourKey(SkinDataManager const* skin);

// Text drawn with a transparent background, first (with the shadow flag) in the shadow colour
// moved by the offset (low byte x, next byte y, both signed), then in the text colour. The
// context's state is restored afterwards. length -1: up to the terminating zero.
void SkinDrawShadowText(HDC dc, RECT const& rect, std::uint32_t offset, bool shadow, COLORREF shadowColor, COLORREF textColor,
                        wchar_t const* text, int length, UINT format);
// The same with offset, shadow flag and both colours taken from a text style.
void SkinDrawStyledText(HDC dc, RECT const& rect, SkinTextStyle const& style, wchar_t const* text, int length, UINT format);

#endif
