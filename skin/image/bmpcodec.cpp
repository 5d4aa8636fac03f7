// BMP reading and writing for DibImage: file header optional (a bare DIB is read too), core,
// 40-byte, 64-byte and longer info headers, depths 1, 4, 8, 16, 24 and 32, RLE8 and RLE4.
// Every size is checked before it is trusted; rows that the file does not fill stay zero.
#include "dibimage.h"
#include "littleendian.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

void Put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* p, std::uint32_t v)
{
    Put16(p, v);
    Put16(p + 2, v >> 16);
}

// A colour channel of a 16-bit pixel: where its mask starts and how many bits it has.
struct Channel {
    int shift = 0;
    int width = 0;
    std::uint32_t mask = 0;
    bool Set(std::uint32_t m)
    {
        mask = m;
        if (m == 0) return false;
        while (!((m >> shift) & 1)) ++shift;
        int top = 31;
        while (!((m >> top) & 1)) --top;
        width = top - shift + 1;
        return width <= 8;
    }
    std::uint8_t Take(std::uint32_t w) const
    {
        return static_cast<std::uint8_t>(((w & mask) >> shift) << (8 - width));
    }
};

constexpr std::uint32_t kBiRgb = 0, kBiRle8 = 1, kBiRle4 = 2, kBiBitfields = 3;

}  // namespace

bool DibImage::DecodeBmp(ImageFileHandler* h)
{
    DibImage img(kDibBmp);
    auto fail = [&](char const* text) {
        SetError(text);
        return false;
    };
    std::int64_t const start = h->Tell();
    std::uint8_t fh[14] = {};
    if (h->Read(fh, 1, 14) != 14) return fail("Not a BMP");
    bool const fileHeader = fh[0] == 'B' && fh[1] == 'M';
    std::uint32_t const offBits = fileHeader ? SkinLE32(fh + 10) : 0;
    if (!fileHeader) h->Seek(start, 0);

    std::uint8_t ih[40] = {};
    std::size_t const got = h->Read(ih, 1, 40);
    std::uint32_t const infoSize = SkinLE32(ih);
    SkinBitmapInfoHeader bi;
    bool core = false;
    if (infoSize == 12 && got >= 12) {
        core = true;
        bi.width = static_cast<std::int32_t>(SkinLE16(ih + 4));
        bi.height = static_cast<std::int32_t>(SkinLE16(ih + 6));
        bi.planes = static_cast<std::uint16_t>(SkinLE16(ih + 8));
        bi.bitCount = static_cast<std::uint16_t>(SkinLE16(ih + 10));
        h->Seek(-static_cast<std::int64_t>(got - 12), 1);
    } else {
        if (got != 40 || infoSize < 40) return fail("Error reading BMP info");
        bi.width = static_cast<std::int32_t>(SkinLE32(ih + 4));
        bi.height = static_cast<std::int32_t>(SkinLE32(ih + 8));
        bi.planes = static_cast<std::uint16_t>(SkinLE16(ih + 12));
        bi.bitCount = static_cast<std::uint16_t>(SkinLE16(ih + 14));
        bi.compression = SkinLE32(ih + 16);
        bi.sizeImage = SkinLE32(ih + 20);
        bi.xPelsPerMeter = static_cast<std::int32_t>(SkinLE32(ih + 24));
        bi.yPelsPerMeter = static_cast<std::int32_t>(SkinLE32(ih + 28));
        bi.clrUsed = SkinLE32(ih + 32);
        bi.clrImportant = SkinLE32(ih + 36);
        if (infoSize == 64) {
            h->Seek(24, 1);
        } else if (infoSize > 40) {
            std::uint64_t const eff = ((static_cast<std::uint64_t>(bi.width > 0 ? bi.width : 0) * bi.bitCount + 31) / 32) * 4;
            std::uint64_t const rows = bi.height == INT_MIN ? 0 : static_cast<std::uint64_t>(std::abs(bi.height));
            if (bi.planes != 1 || bi.compression != kBiRgb || bi.clrUsed != 0 ||
                (bi.sizeImage != 0 && bi.sizeImage != eff * rows))
                return fail("Error reading BMP info");
            h->Seek(static_cast<std::int64_t>(infoSize) - 40, 1);
        }
    }

    // Only what can be decoded is accepted: other depths would leave the pixels undefined.
    std::uint32_t const bpp = bi.bitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32)
        return fail("BMP: unsupported bit depth");
    if (bi.height == INT_MIN || bi.width <= 0 || bi.height == 0) return fail("Error reading BMP info");
    bool const topDown = bi.height < 0;
    std::int32_t const width = bi.width;
    std::int32_t const height = topDown ? -bi.height : bi.height;
    if (width > kDibMaxSide || height > kDibMaxSide || static_cast<std::int64_t>(width) * height > kDibMaxPixels)
        return fail("BMP: image too large");

    if (!img.Create(width, height, bpp, kDibBmp)) return fail("Can't allocate memory");
    img.mHeader.xPelsPerMeter = bi.xPelsPerMeter;
    img.mHeader.yPelsPerMeter = bi.yPelsPerMeter;
    img.mInfo.xDpi = static_cast<std::int32_t>(std::floor(bi.xPelsPerMeter * 0.0254 + 0.5));
    img.mInfo.yDpi = static_cast<std::int32_t>(std::floor(bi.yPelsPerMeter * 0.0254 + 0.5));
    std::memcpy(img.mDib, &img.mHeader, sizeof img.mHeader);
    if (mInfo.escape) return fail("Cancelled");

    if (bpp <= 8) {
        // At most 2^depth entries land in the palette; the rest of a larger table is skipped.
        std::uint64_t const count = bi.clrUsed ? bi.clrUsed : (1u << bpp);
        std::uint32_t const entry = core ? 3 : 4;
        std::uint64_t const keep = count < img.mHeader.clrUsed ? count : img.mHeader.clrUsed;
        SkinRgbQuad* pal = img.Palette();
        for (std::uint64_t i = 0; i < keep; ++i) {
            std::uint8_t e[4] = {};
            h->Read(e, 1, entry);
            pal[i] = SkinRgbQuad{e[0], e[1], e[2], 0};
        }
        if (count > keep) h->Seek(static_cast<std::int64_t>((count - keep) * entry), 1);
    }
    if (mInfo.escape) return fail("Cancelled");

    Channel red, green, blue;
    if (bpp == 16 || bpp == 32) {
        std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
        if (bi.compression == kBiBitfields) {
            std::uint8_t m[12] = {};
            h->Read(m, 1, 12);
            masks[0] = SkinLE32(m), masks[1] = SkinLE32(m + 4), masks[2] = SkinLE32(m + 8);
        } else if (bi.compression != kBiRgb) {
            return fail("unknown compression");
        }
        if (bpp == 16 && (!red.Set(masks[0]) || !green.Set(masks[1]) || !blue.Set(masks[2])))
            return fail("BMP: bad bit fields");
    }

    if (fileHeader) h->Seek(start + offBits, 0);
    std::uint32_t const eff = img.mInfo.effWidth;
    std::size_t const rowsBytes = static_cast<std::size_t>(eff) * height;
    switch (bpp) {
    case 1:
    case 4:
    case 8:
        if (bi.compression == kBiRgb) {
            // Height rows of the computed stride, whatever the header's image size claims.
            h->Read(img.mInfo.pixels, 1, rowsBytes);
        } else if ((bi.compression == kBiRle8 && bpp == 8) || (bi.compression == kBiRle4 && bpp == 4)) {
            img.ReadRle(h, bpp == 4);
        } else {
            return fail("compression type not supported");
        }
        break;
    case 16: {
        std::vector<std::uint8_t> row(((static_cast<std::size_t>(width) * 16 + 31) / 32) * 4);
        for (std::int32_t y = 0; y < height; ++y) {
            std::fill(row.begin(), row.end(), 0);
            if (h->Read(row.data(), 1, row.size()) == 0) break;
            std::uint8_t* out = img.Bits(y);
            for (std::int32_t x = 0; x < width; ++x) {
                std::uint32_t const w = SkinLE16(&row[static_cast<std::size_t>(x) * 2]);
                out[x * 3] = blue.Take(w);
                out[x * 3 + 1] = green.Take(w);
                out[x * 3 + 2] = red.Take(w);
            }
        }
        break;
    }
    case 24:
        if (bi.compression != kBiRgb) return fail("unknown compression");
        h->Read(img.mInfo.pixels, 1, rowsBytes);
        break;
    case 32: {
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
        for (std::int32_t y = 0; y < height; ++y) {
            std::fill(row.begin(), row.end(), 0);
            if (h->Read(row.data(), 1, row.size()) == 0) break;
            std::uint8_t* out = img.Bits(y);
            for (std::int32_t x = 0; x < width; ++x) std::memcpy(out + x * 3, &row[static_cast<std::size_t>(x) * 4], 3);
        }
        break;
    }
    }
    if (topDown) img.Flip();
    Transfer(img);
    return true;
}

bool DibImage::ReadRle(ImageFileHandler* h, bool rle4)
{
    // Coordinates in 64 bits: a hostile stream of deltas must not overflow them.
    std::int64_t x = 0, y = 0;
    std::int64_t const w = Width(), ht = Height();
    auto put = [&](std::uint8_t index) {
        if (x >= 0 && x < w && y >= 0 && y < ht) SetPixelIndex(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), index);
        ++x;
    };
    for (;;) {
        int const c1 = h->GetC();
        int const c2 = h->GetC();
        if (c1 < 0 || c2 < 0 || y >= ht) break;  // the end of input ends the picture
        if (c1 > 0) {
            for (int i = 0; i < c1; ++i)
                put(rle4 ? static_cast<std::uint8_t>((i & 1) ? (c2 & 0x0F) : (c2 >> 4)) : static_cast<std::uint8_t>(c2));
            continue;
        }
        if (c2 == 0) {
            x = 0;
            ++y;
        } else if (c2 == 1) {
            break;
        } else if (c2 == 2) {
            int const dx = h->GetC();
            int const dy = h->GetC();
            if (dx < 0 || dy < 0) break;
            x += dx;
            y += dy;
        } else {
            int const bytes = rle4 ? (c2 + 1) / 2 : c2;
            for (int i = 0; i < c2; ++i) {
                int b;
                if (!rle4) {
                    b = h->GetC();
                    if (b < 0) return true;
                    put(static_cast<std::uint8_t>(b));
                } else {
                    if ((i & 1) == 0) {
                        b = h->GetC();
                        if (b < 0) return true;
                        put(static_cast<std::uint8_t>(b >> 4));
                        if (i + 1 < c2) put(static_cast<std::uint8_t>(b & 0x0F));
                    }
                }
            }
            if (bytes & 1) h->GetC();  // absolute runs are padded to 16 bits
        }
    }
    return true;
}

bool DibImage::EncodeBmp(ImageFileHandler* h)
{
    std::memcpy(mDib, &mHeader, sizeof mHeader);
    std::uint32_t const headerSize = sizeof(SkinBitmapInfoHeader);
    std::uint8_t fh[14] = {'B', 'M'};
    Put32(fh + 2, static_cast<std::uint32_t>(14 + Size()));
    Put32(fh + 10, 14 + headerSize + PaletteSize());
    if (h->Write(fh, 1, 14) != 14 || h->Write(mDib, Size(), 1) != 1) {
        SetError("BMP: write failed");
        return false;
    }
    return true;
}
