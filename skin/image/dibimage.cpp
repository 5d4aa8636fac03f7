#include "dibimage.h"

#include <cstdlib>
#include <cstring>
#include <new>

DibImage::DibImage(std::uint32_t type)
{
    mInfo.type = type;
    mHeader.xPelsPerMeter = mHeader.yPelsPerMeter = 3780;  // 96 dpi
}

DibImage::DibImage(std::int32_t width, std::int32_t height, std::uint32_t bpp, std::uint32_t type) : DibImage(type)
{
    Create(width, height, bpp, type);
}

DibImage::DibImage(DibImage const& source, bool copyPixels, bool copySelection, bool copyAlpha) : DibImage(source.mInfo.type)
{
    Copy(source, copyPixels, copySelection, copyAlpha);
}

DibImage::~DibImage()
{
    Destroy();
}

void DibImage::SetError(char const* text)
{
    std::strncpy(mInfo.lastError, text, sizeof mInfo.lastError - 1);
    mInfo.lastError[sizeof mInfo.lastError - 1] = 0;
}

void DibImage::Destroy()
{
    if (mInfo.ghost) {
        // A ghost only forgets what it borrowed.
        mDib = nullptr;
        mAlpha = nullptr;
        mSelection = nullptr;
        mInfo.pixels = nullptr;
        mInfo.ghost = nullptr;
        return;
    }
    mLayers.clear();
    std::free(mDib);
    mDib = nullptr;
    mInfo.pixels = nullptr;
    AlphaDelete();
    SelectionDelete();
}

std::uint8_t* DibImage::Create(std::int32_t width, std::int32_t height, std::uint32_t bpp, std::uint32_t type)
{
    Destroy();
    if (width <= 0 || height <= 0) {
        SetError("DibImage::Create: invalid size");
        return nullptr;
    }
    bpp = bpp <= 1 ? 1 : bpp <= 4 ? 4 : bpp <= 8 ? 8 : 24;
    // 64-bit arithmetic: a 32-bit product of 65536 x 65536 x 24 wraps to a small number.
    std::uint64_t const effWidth = ((static_cast<std::uint64_t>(width) * bpp + 31) / 32) * 4;
    std::uint64_t const imageSize = effWidth * static_cast<std::uint64_t>(height);
    std::uint32_t const colors = bpp == 24 ? 0 : 1u << bpp;
    std::uint64_t const total = sizeof(SkinBitmapInfoHeader) + colors * 4ull + imageSize;
    if (total > kDibMaxMemory) {
        SetError("DIBIMAGE_MAX_MEMORY exceeded");
        return nullptr;
    }
    // Zeroed: a decoder that finds fewer bytes than the rows need leaves black, not garbage.
    mDib = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(total), 1));
    if (!mDib) {
        SetError("DibImage::Create can't allocate memory");
        return nullptr;
    }
    mHeader.size = sizeof(SkinBitmapInfoHeader);
    mHeader.width = width;
    mHeader.height = height;
    mHeader.planes = 1;
    mHeader.bitCount = static_cast<std::uint16_t>(bpp);
    mHeader.compression = 0;
    mHeader.sizeImage = static_cast<std::uint32_t>(imageSize);
    mHeader.clrUsed = colors;
    mHeader.clrImportant = 0;
    mInfo.effWidth = static_cast<std::uint32_t>(effWidth);
    mInfo.type = type;
    mInfo.lastValid = 0;
    std::memcpy(mDib, &mHeader, sizeof mHeader);
    mInfo.pixels = mDib + sizeof mHeader + colors * 4;
    return mDib;
}

std::size_t DibImage::Size() const
{
    return mDib ? sizeof(SkinBitmapInfoHeader) + PaletteSize() + mHeader.sizeImage : 0;
}

std::uint8_t* DibImage::Bits(std::int32_t row) const
{
    if (!mDib || row < 0 || row >= mHeader.height) return nullptr;
    return mInfo.pixels + static_cast<std::size_t>(row) * mInfo.effWidth;
}

bool DibImage::IsInside(std::int32_t x, std::int32_t y) const
{
    return x >= 0 && y >= 0 && x < mHeader.width && y < mHeader.height;
}

void DibImage::Copy(DibImage const& source, bool copyPixels, bool copySelection, bool copyAlpha)
{
    if (&source == this) return;
    Destroy();
    if (!source.mDib) return;
    Info info = source.mInfo;
    info.ghost = nullptr;
    if (!Create(source.Width(), source.Height(), source.Bpp(), source.Type())) return;
    info.pixels = mInfo.pixels;
    mInfo = info;
    mHeader = source.mHeader;
    if (copyPixels) std::memcpy(mDib, source.mDib, source.Size());
    else std::memcpy(Palette(), source.Palette(), source.PaletteSize());
    std::size_t const plane = static_cast<std::size_t>(Width()) * Height();
    if (copyAlpha && source.mAlpha) {
        AlphaCreate();
        if (mAlpha) std::memcpy(mAlpha, source.mAlpha, plane);
    }
    if (copySelection && source.mSelection && SelectionCreate()) std::memcpy(mSelection, source.mSelection, plane);
}

void DibImage::Transfer(DibImage& from)
{
    if (&from == this) return;
    Destroy();
    mDib = from.mDib;
    mHeader = from.mHeader;
    mInfo = from.mInfo;
    mAlpha = from.mAlpha;
    mSelection = from.mSelection;
    mLayers = std::move(from.mLayers);
    for (auto& layer : mLayers) layer->mParent = this;
    from.mDib = nullptr;
    from.mAlpha = nullptr;
    from.mSelection = nullptr;
    from.mLayers.clear();
    from.mHeader = SkinBitmapInfoHeader();
    from.mInfo = Info();
}

void DibImage::ReplaceBy(DibImage& out)
{
    // The result was built beside this image; its layers are this image's, not the result's.
    std::vector<std::unique_ptr<DibImage>> layers = std::move(mLayers);
    mLayers.clear();
    Transfer(out);
    mLayers = std::move(layers);
}

void DibImage::Ghost(DibImage const& from)
{
    Destroy();
    mDib = from.mDib;
    mHeader = from.mHeader;
    mInfo = from.mInfo;
    mAlpha = from.mAlpha;
    mSelection = from.mSelection;
    mInfo.ghost = &from;
}

void DibImage::CopyInfo(DibImage const& from)
{
    if (mDib) return;
    mInfo = from.mInfo;
    mInfo.ghost = nullptr;
    mInfo.pixels = nullptr;
}

// ---- palette

SkinRgbQuad* DibImage::Palette() const
{
    if (!mDib || mHeader.clrUsed == 0) return nullptr;
    return reinterpret_cast<SkinRgbQuad*>(mDib + sizeof(SkinBitmapInfoHeader));
}

void DibImage::SetPalette(SkinRgbQuad const* entries, std::uint32_t count)
{
    SkinRgbQuad* pal = Palette();
    if (!pal || !entries) return;
    std::memcpy(pal, entries, (count < mHeader.clrUsed ? count : mHeader.clrUsed) * sizeof(SkinRgbQuad));
    mInfo.lastValid = 0;
}

SkinRgbQuad DibImage::GetPaletteColor(std::uint32_t index) const
{
    SkinRgbQuad const* pal = Palette();
    if (!pal || index >= mHeader.clrUsed) return SkinRgbQuad();
    return pal[index];
}

void DibImage::SetPaletteColor(std::uint32_t index, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t alpha)
{
    SkinRgbQuad* pal = Palette();
    if (!pal || index >= mHeader.clrUsed) return;
    pal[index] = SkinRgbQuad{b, g, r, alpha};
    mInfo.lastValid = 0;
}

void DibImage::SetGrayPalette()
{
    SkinRgbQuad* pal = Palette();
    if (!pal || mHeader.clrUsed < 2) return;
    std::uint32_t const step = 255 / (mHeader.clrUsed - 1);
    for (std::uint32_t i = 0; i < mHeader.clrUsed; ++i) {
        auto const v = static_cast<std::uint8_t>(i * step);
        pal[i] = SkinRgbQuad{v, v, v, 0};
    }
    mInfo.lastValid = 0;
}

std::uint8_t DibImage::GetNearestIndex(SkinRgbQuad c)
{
    SkinRgbQuad const* pal = Palette();
    if (!pal) return 0;
    std::uint32_t const key = c.blue | (c.green << 8) | (c.red << 16);
    if (mInfo.lastValid && mInfo.lastColor == key) return mInfo.lastIndex;
    std::uint32_t const n = mHeader.clrImportant ? (mHeader.clrImportant < mHeader.clrUsed ? mHeader.clrImportant : mHeader.clrUsed)
                                                 : mHeader.clrUsed;
    long best = 200000;
    std::uint8_t index = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        long const dr = static_cast<long>(pal[i].red) - c.red;
        long const dg = static_cast<long>(pal[i].green) - c.green;
        long const db = static_cast<long>(pal[i].blue) - c.blue;
        long const d = dr * dr + dg * dg + db * db;
        if (d == 0) {
            index = static_cast<std::uint8_t>(i);
            break;
        }
        if (d < best) {
            best = d;
            index = static_cast<std::uint8_t>(i);
        }
    }
    mInfo.lastColor = key;
    mInfo.lastIndex = index;
    mInfo.lastValid = 1;
    return index;
}

// ---- pixels

std::uint8_t DibImage::GetPixelIndex(std::int32_t x, std::int32_t y) const
{
    if (!mDib || mHeader.clrUsed == 0) return 0;
    if (!IsInside(x, y)) {
        if (mInfo.backgroundIndex >= 0) return static_cast<std::uint8_t>(mInfo.backgroundIndex);
        return *mInfo.pixels;
    }
    std::uint8_t const* row = Bits(y);
    switch (mHeader.bitCount) {
    case 8: return row[x];
    case 4: return static_cast<std::uint8_t>((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
    default: return static_cast<std::uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1);
    }
}

void DibImage::SetPixelIndex(std::int32_t x, std::int32_t y, std::uint8_t index)
{
    if (!mDib || mHeader.clrUsed == 0 || !IsInside(x, y)) return;
    std::uint8_t* row = Bits(y);
    switch (mHeader.bitCount) {
    case 8: row[x] = index; break;
    case 4: {
        int const shift = (x & 1) ? 0 : 4;
        row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & ~(0x0F << shift)) | ((index & 0x0F) << shift));
        break;
    }
    default: {
        int const shift = 7 - (x & 7);
        row[x >> 3] = static_cast<std::uint8_t>((row[x >> 3] & ~(1 << shift)) | ((index & 1) << shift));
        break;
    }
    }
}

SkinRgbQuad DibImage::GetPixelColor(std::int32_t x, std::int32_t y) const
{
    // Without data there is no pixel (0, 0) to fall back on: the background answers.
    if (!mDib) return mInfo.backgroundColor;
    if (!IsInside(x, y)) {
        if (mInfo.backgroundIndex < 0) {
            x = 0;
            y = 0;
        } else if (mHeader.bitCount < 24) {
            return GetPaletteColor(static_cast<std::uint32_t>(mInfo.backgroundIndex));
        } else {
            return mInfo.backgroundColor;
        }
    }
    SkinRgbQuad c;
    if (mHeader.clrUsed) {
        c = GetPaletteColor(GetPixelIndex(x, y));
    } else {
        std::uint8_t const* p = Bits(y) + x * 3;
        c = SkinRgbQuad{p[0], p[1], p[2], 0};
    }
    if (mAlpha) c.reserved = AlphaGet(x, y);
    return c;
}

void DibImage::SetPixelColor(std::int32_t x, std::int32_t y, SkinRgbQuad c, bool setAlpha)
{
    if (!mDib || !IsInside(x, y)) return;
    if (mHeader.clrUsed) {
        SetPixelIndex(x, y, GetNearestIndex(c));
    } else {
        std::uint8_t* p = Bits(y) + x * 3;
        p[0] = c.blue;
        p[1] = c.green;
        p[2] = c.red;
    }
    if (setAlpha) AlphaSet(x, y, c.reserved);
}

// ---- alpha

void DibImage::AlphaCreate()
{
    if (!mDib) return;
    AlphaDelete();
    mAlpha = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(Width()) * Height(), 1));
}

void DibImage::AlphaClear()
{
    if (mAlpha) std::memset(mAlpha, 0, static_cast<std::size_t>(Width()) * Height());
}

void DibImage::AlphaDelete()
{
    if (!mInfo.ghost) std::free(mAlpha);
    mAlpha = nullptr;
}

void DibImage::AlphaSet(std::int32_t x, std::int32_t y, std::uint8_t a)
{
    if (mAlpha && IsInside(x, y)) mAlpha[static_cast<std::size_t>(y) * Width() + x] = a;
}

std::uint8_t DibImage::AlphaGet(std::int32_t x, std::int32_t y) const
{
    return mAlpha && IsInside(x, y) ? mAlpha[static_cast<std::size_t>(y) * Width() + x] : 0;
}

void DibImage::AlphaFlip()
{
    if (!mAlpha) return;
    std::size_t const w = static_cast<std::size_t>(Width());
    for (std::int32_t top = 0, bottom = Height() - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = mAlpha + top * w;
        std::uint8_t* b = mAlpha + bottom * w;
        for (std::size_t i = 0; i < w; ++i) std::swap(a[i], b[i]);
    }
}

void DibImage::AlphaMirror()
{
    if (!mAlpha) return;
    std::size_t const w = static_cast<std::size_t>(Width());
    for (std::int32_t y = 0; y < Height(); ++y) {
        std::uint8_t* row = mAlpha + y * w;
        for (std::size_t l = 0, r = w - 1; l < r; ++l, --r) std::swap(row[l], row[r]);
    }
}

// ---- selection

bool DibImage::SelectionCreate()
{
    if (!mDib) return false;
    SelectionDelete();
    mSelection = static_cast<std::uint8_t*>(std::calloc(static_cast<std::size_t>(Width()) * Height(), 1));
    return mSelection != nullptr;
}

void DibImage::SelectionClear()
{
    if (mSelection) std::memset(mSelection, 0, static_cast<std::size_t>(Width()) * Height());
}

void DibImage::SelectionDelete()
{
    if (!mInfo.ghost) std::free(mSelection);
    mSelection = nullptr;
}

void DibImage::SelectionSet(std::int32_t x, std::int32_t y, std::uint8_t level)
{
    if (mSelection && IsInside(x, y)) mSelection[static_cast<std::size_t>(y) * Width() + x] = level;
}

std::uint8_t DibImage::SelectionGet(std::int32_t x, std::int32_t y) const
{
    return mSelection && IsInside(x, y) ? mSelection[static_cast<std::size_t>(y) * Width() + x] : 0;
}

// ---- layers

std::int32_t DibImage::LayerCount() const
{
    if (mInfo.ghost) return mInfo.ghost->LayerCount();
    return static_cast<std::int32_t>(mLayers.size());
}

DibImage* DibImage::Layer(std::int32_t position) const
{
    if (mInfo.ghost) return mInfo.ghost->Layer(position);
    if (position < 0 || position >= static_cast<std::int32_t>(mLayers.size())) return nullptr;
    return mLayers[static_cast<std::size_t>(position)].get();
}

DibImage* DibImage::LayerCreate(std::int32_t position)
{
    if (mInfo.ghost) return nullptr;  // a ghost owns nothing
    auto layer = std::make_unique<DibImage>(mInfo.type);
    layer->mParent = this;
    DibImage* const result = layer.get();
    if (position < 0 || position >= static_cast<std::int32_t>(mLayers.size())) mLayers.push_back(std::move(layer));
    else mLayers.insert(mLayers.begin() + position, std::move(layer));
    return result;
}

bool DibImage::LayerDelete(std::int32_t position)
{
    if (mInfo.ghost || mLayers.empty()) return false;
    if (position == -1) position = static_cast<std::int32_t>(mLayers.size()) - 1;
    if (position < 0 || position >= static_cast<std::int32_t>(mLayers.size())) return false;
    mLayers.erase(mLayers.begin() + position);
    return true;
}

// ---- codecs: dispatch

bool DibImage::Encode(ImageFileHandler* h, std::uint32_t type)
{
    if (!h) {
        SetError("null file handler");
        return false;
    }
    if (!mDib) {
        SetError("null image!!!");
        return false;
    }
    if (type == kDibBmp) return EncodeBmp(h);
    if (type == kDibTga) return EncodeTga(h);
    SetError("Encode: Unknown format");
    return false;
}

bool DibImage::Decode(ImageFileHandler* h, std::uint32_t type)
{
    if (!h) {
        SetError("null file handler");
        return false;
    }
    if (type == kDibBmp || type == kDibTga) return type == kDibBmp ? DecodeBmp(h) : DecodeTga(h);
    if (type == kDibUnknown) {
        std::int64_t const start = h->Tell();
        if (DecodeBmp(h)) return true;
        h->Seek(start, 0);
        if (DecodeTga(h)) return true;
    }
    SetError("Decode: Unknown or wrong format");
    return false;
}

bool DibImage::Encode(std::uint8_t** buffer, std::size_t* size, std::uint32_t type)
{
    if (!buffer || !size || *buffer) return false;
    MemoryFileHandler out;
    if (!Encode(&out, type)) return false;
    *size = static_cast<std::size_t>(out.Size());
    *buffer = out.Release();
    return true;
}

bool DibImage::Decode(std::uint8_t const* buffer, std::size_t size, std::uint32_t type)
{
    MemoryFileHandler in(buffer, size);
    return Decode(&in, type);
}
