// DibImage: a device-independent bitmap (header, palette and pixel rows in one block, handed to
// GDI as it is) with an optional 8-bit alpha channel, an optional selection mask, owned layers and
// a transparent background colour; BMP and TGA codecs, pixel and palette access, flip, mirror, crop
// and rotation. The drawing into a device context is Windows-only (dibimage_draw_win.cpp).
//
// Rows run bottom-up (row 0 is the bottom line). Depths held: 1, 4, 8 (with a palette of 2, 16 or
// 256 entries) and 24 (blue, green, red). Nothing throws: operations return false or null and
// leave a message in LastError(). Decoders refuse sizes that no skin needs before allocating.
#ifndef SORVO_SKIN_IMAGE_DIBIMAGE_H
#define SORVO_SKIN_IMAGE_DIBIMAGE_H

#include "imagetypes.h"
#include "imagefilehandler.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

enum DibImageType : std::uint32_t { kDibUnknown = 0, kDibBmp = 1, kDibTga = 2 };

// Create refuses blocks larger than this ("DIBIMAGE_MAX_MEMORY exceeded").
constexpr std::uint64_t kDibMaxMemory = 256000000;
// Decoders refuse a side or a pixel count larger than these before allocating.
constexpr std::int64_t kDibMaxSide = 16384;
constexpr std::int64_t kDibMaxPixels = 64ll << 20;
// The most a drawing function asks for at once for a bitmap or pixel buffer of its own, however
// large the area it draws (one buffer row may exceed it on an area wider than any screen).
constexpr std::size_t kDibDrawBufferBytes = std::size_t{1} << 20;

class DibImage {
public:
    explicit DibImage(std::uint32_t type = kDibUnknown);
    DibImage(std::int32_t width, std::int32_t height, std::uint32_t bpp, std::uint32_t type);
    DibImage(DibImage const& source, bool copyPixels = true, bool copySelection = true, bool copyAlpha = true);
    virtual ~DibImage();
    DibImage& operator=(DibImage const&) = delete;

    // The DIB block with zeroed palette and pixels, or null (see LastError()).
    std::uint8_t* Create(std::int32_t width, std::int32_t height, std::uint32_t bpp, std::uint32_t type);
    // Frees the pixels, the alpha channel, the selection and every layer (a ghost frees nothing).
    void Destroy();
    // Pixels (or only the palette), selection and alpha as asked; layers are not copied.
    void Copy(DibImage const& source, bool copyPixels = true, bool copySelection = true, bool copyAlpha = true);
    // Takes everything of `from`, layers included, and empties it.
    void Transfer(DibImage& from);
    // Borrows from's buffers and layers; a ghost frees nothing. `from` must outlive it.
    void Ghost(DibImage const& from);
    void CopyInfo(DibImage const& from);

    bool IsValid() const { return mDib != nullptr; }
    std::int32_t Width() const { return mHeader.width; }
    std::int32_t Height() const { return mHeader.height; }
    std::uint32_t Bpp() const { return mHeader.bitCount; }
    std::uint32_t EffWidth() const { return mInfo.effWidth; }
    std::uint32_t Type() const { return mInfo.type; }
    std::uint32_t ColorsUsed() const { return mHeader.clrUsed; }
    SkinBitmapInfoHeader const& Header() const { return mHeader; }
    // The DIB block: BITMAPINFOHEADER, palette, rows, as GDI takes them.
    std::uint8_t const* Dib() const { return mDib; }
    std::size_t Size() const;
    std::uint8_t* Bits(std::int32_t row = 0) const;
    bool IsInside(std::int32_t x, std::int32_t y) const;
    char const* LastError() const { return mInfo.lastError; }

    // Palette
    std::uint32_t PaletteSize() const { return mHeader.clrUsed * 4; }
    SkinRgbQuad* Palette() const;
    void SetPalette(SkinRgbQuad const* entries, std::uint32_t count);
    SkinRgbQuad GetPaletteColor(std::uint32_t index) const;
    void SetPaletteColor(std::uint32_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha = 0);
    void SetGrayPalette();
    std::uint8_t GetNearestIndex(SkinRgbQuad color);

    // Pixels (x from the left, y from the bottom row)
    std::uint8_t GetPixelIndex(std::int32_t x, std::int32_t y) const;
    void SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index);
    SkinRgbQuad GetPixelColor(std::int32_t x, std::int32_t y) const;
    void SetPixelColor(std::int32_t x, std::int32_t y, SkinRgbQuad color, bool setAlpha = false);

    // Alpha channel
    bool HasAlpha() const { return mAlpha != nullptr; }
    void AlphaCreate();
    void AlphaClear();
    void AlphaDelete();
    void AlphaSet(std::int32_t x, std::int32_t y, std::uint8_t a);
    std::uint8_t AlphaGet(std::int32_t x, std::int32_t y) const;
    void AlphaFlip();
    void AlphaMirror();
    std::uint8_t* AlphaBits() const { return mAlpha; }

    // Selection: one byte per pixel (0 not selected, any other value the selection's strength),
    // laid out like the alpha channel. Geometry operations carry it along with the pixels.
    bool HasSelection() const { return mSelection != nullptr; }
    bool SelectionCreate();
    void SelectionClear();
    void SelectionDelete();
    void SelectionSet(std::int32_t x, std::int32_t y, std::uint8_t level);
    std::uint8_t SelectionGet(std::int32_t x, std::int32_t y) const;
    std::uint8_t* SelectionBits() const { return mSelection; }

    // Layers: further images owned by this one (a layered picture keeps its parts together).
    // LayerCreate inserts an empty image of this image's type at `position` (appends when the
    // position is out of range) and returns it; the image owns it until LayerDelete or Destroy.
    std::int32_t LayerCount() const;
    DibImage* Layer(std::int32_t position) const;
    DibImage* LayerCreate(std::int32_t position = -1);
    // Deletes the layer at `position` (the last one for -1); false when there is none.
    bool LayerDelete(std::int32_t position = -1);
    DibImage const* Parent() const { return mParent; }

    // Transparency and drawing options
    void SetTransIndex(std::int32_t index) { mInfo.backgroundIndex = index; }
    std::int32_t GetTransIndex() const { return mInfo.backgroundIndex; }
    void SetTransColor(SkinRgbQuad color) { mInfo.backgroundColor = color; }
    SkinRgbQuad GetTransColor() const { return mInfo.backgroundColor; }
    void SetAlphaMax(std::uint8_t m) { mInfo.alphaMax = m; }
    std::uint8_t GetAlphaMax() const { return mInfo.alphaMax; }
    void SetPaletteAlpha(bool on) { mInfo.paletteAlpha = on ? 1 : 0; }
    bool PaletteAlpha() const { return mInfo.paletteAlpha != 0; }
    void Enable(bool on) { mInfo.enabled = on ? 1 : 0; }
    bool IsEnabled() const { return mInfo.enabled != 0; }
    void SetEscape(std::int32_t e) { mInfo.escape = e; }
    std::int32_t Progress() const { return mInfo.progress; }
    std::int32_t XDpi() const { return mInfo.xDpi; }
    std::int32_t YDpi() const { return mInfo.yDpi; }

    // Geometry
    bool Flip();
    bool Mirror();
    bool Crop(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, DibImage* target = nullptr);
    bool Rotate180();
    bool Rotate(float angle, DibImage* target = nullptr);

    // Codecs
    bool Encode(ImageFileHandler* handler, std::uint32_t type);
    bool Decode(ImageFileHandler* handler, std::uint32_t type);
    // On success *buffer (malloc'd, the caller frees it) and *size receive the encoding;
    // *buffer must be null on entry.
    bool Encode(std::uint8_t** buffer, std::size_t* size, std::uint32_t type);
    bool Decode(std::uint8_t const* buffer, std::size_t size, std::uint32_t type);

#ifdef _WIN32
    // Windows glue (dibimage_draw_win.cpp). Width or height -1: the image's own.
    HBITMAP MakeBitmap(HDC dc = nullptr) const;
    bool CreateFromHBITMAP(HBITMAP bitmap, HPALETTE palette = nullptr);
    bool Stretch(HDC dc, int x, int y, int width, int height) const;
    bool DrawTransparent(HDC dc, int x = 0, int y = 0, int width = -1, int height = -1) const;
    bool Draw(HDC dc, int x = 0, int y = 0, int width = -1, int height = -1, RECT const* clip = nullptr) const;
    // Copies of the picture at its own size from rect's top-left corner, the last column and row
    // cut to rect; pixel for pixel what Draw of each copy clipped to its part of rect gives, in a
    // few blits whatever the number of copies. The copies are composed in a block of at most
    // kDibDrawBufferBytes (a band across the visible width, a whole number of copies high) that is
    // then put down the area; when no such block can be had, copy by copy. False when nothing
    // could be drawn or a blit failed: the area may then be partly painted.
    bool Tile(HDC dc, RECT const& rect) const;
    // Blits the drawing functions have made through GDI in this process, for benchmarks.
    static unsigned long GdiBlits();

    // What the drawing functions ask of GDI, seen first by a hook that tests install: every
    // bitmap or pixel buffer they are about to make (its size in bytes) and every blit onto a
    // context. False refuses the allocation or fails the blit. One hook for the process; null
    // (the default) lets everything through.
    class GdiHook {
    public:
        virtual ~GdiHook() = default;
        virtual bool Allocate(std::size_t bytes) = 0;
        virtual bool Blit(HDC target) = 0;
    };
    static void SetGdiHook(GdiHook* hook);
#endif

private:
    bool DecodeBmp(ImageFileHandler* h);
    bool EncodeBmp(ImageFileHandler* h);
    bool DecodeTga(ImageFileHandler* h);
    bool EncodeTga(ImageFileHandler* h);
    bool ReadRle(ImageFileHandler* h, bool rle4);
    void SetError(char const* text);
    void SetErrorOnce(char const* text);
    // Replaces this image by `out` (a result built beside it), keeping this image's layers.
    void ReplaceBy(DibImage& out);
    // Copies this image's selection into `out` by a pixel mapping (target x, y -> source x, y).
    template <class Map>
    void MapSelection(DibImage& out, Map map) const;
#ifdef _WIN32
    // Fill a top-down 24-bit buffer of columns.size() x rowCount pixels (`stride` bytes a row)
    // with the source pixels (columns[tx], rows[ty]), rows as held (from the bottom): copied, or
    // blended over what the buffer holds by alpha and the transparent colour.
    void CopyMapped(std::uint8_t* bits, std::size_t stride, std::vector<int> const& columns, int const* rows,
                    std::size_t rowCount) const;
    void BlendMapped(std::uint8_t* bits, std::size_t stride, std::vector<int> const& columns, int const* rows,
                     std::size_t rowCount) const;
    // Puts the mapped source pixels on the context's visible part `vis` (inside its clip box), a
    // strip of rows at a time through a buffer of at most kDibDrawBufferBytes.
    enum class PutResult { Done, NoMemory, BlitFailed };
    PutResult PutMapped(HDC dc, RECT const& vis, std::vector<int> const& columns, std::vector<int> const& rows) const;
    // Tile's ways: composed in blocks, and one copy after the other.
    PutResult TileComposed(HDC dc, RECT const& vis, int phaseX, int phaseY) const;
    bool TileEachCopy(HDC dc, RECT const& rect, RECT const& vis) const;
    // Whether the picture covers what lies under it: no transparent colour, alpha or palette alpha.
    bool IsOpaque() const { return mInfo.backgroundIndex < 0 && !mAlpha && !mInfo.paletteAlpha; }
#endif

    struct Info {
        std::uint32_t effWidth = 0;        // bytes per row, a multiple of 4
        std::uint8_t* pixels = nullptr;    // first pixel byte inside the DIB block
        DibImage const* ghost = nullptr;   // non-null: the buffers are borrowed
        std::uint32_t type = kDibUnknown;
        char lastError[256] = {};
        std::int32_t progress = 0;
        std::int32_t escape = 0;
        std::int32_t backgroundIndex = -1;
        SkinRgbQuad backgroundColor;
        std::int32_t xDpi = 96, yDpi = 96;
        std::uint8_t alphaMax = 255;
        std::uint8_t paletteAlpha = 0;
        std::uint8_t enabled = 1;
        std::uint32_t lastColor = 0;
        std::uint8_t lastIndex = 0;
        std::uint8_t lastValid = 0;
    };

    std::uint8_t* mDib = nullptr;    // header, palette, rows (owned unless a ghost)
    SkinBitmapInfoHeader mHeader;
    Info mInfo;
    std::uint8_t* mAlpha = nullptr;  // Width() * Height() bytes, row 0 at the bottom (owned unless a ghost)
    std::uint8_t* mSelection = nullptr;  // like mAlpha
    std::vector<std::unique_ptr<DibImage>> mLayers;  // empty in a ghost: it reads the source's
    DibImage const* mParent = nullptr;  // the image a layer belongs to
};

template <class Map>
void DibImage::MapSelection(DibImage& out, Map map) const
{
    if (!mSelection || !out.SelectionCreate()) return;
    for (std::int32_t y = 0; y < out.Height(); ++y)
        for (std::int32_t x = 0; x < out.Width(); ++x) {
            std::int32_t sx = 0, sy = 0;
            map(x, y, sx, sy);
            out.SelectionSet(x, y, SelectionGet(sx, sy));
        }
}

#endif
