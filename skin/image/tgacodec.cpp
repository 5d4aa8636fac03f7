// TGA reading and writing for DibImage: image types 1, 2, 3 and their run-length forms 9, 10, 11;
// 8-, 15-, 16-, 24- and 32-bit pixels (32 bits with an alpha channel); either origin and order.
#include "dibimage.h"
#include "littleendian.h"

#include <cstring>
#include <vector>

namespace {

// One TGA pixel as it lands in the image: an index (8 bits) or blue, green, red and alpha.
struct Pixel {
    std::uint8_t b = 0, g = 0, r = 0, a = 0;
};

Pixel Expand(std::uint8_t const* p, int depth)
{
    Pixel px;
    switch (depth) {
    case 8: px.b = p[0]; break;
    case 15:
    case 16: {
        std::uint32_t const w = SkinLE16(p);
        px.b = static_cast<std::uint8_t>((w << 3) & 0xF8);
        px.g = static_cast<std::uint8_t>((w >> 2) & 0xF8);
        px.r = static_cast<std::uint8_t>((w >> 7) & 0xF8);
        break;
    }
    case 24: px.b = p[0], px.g = p[1], px.r = p[2]; break;
    default: px.b = p[0], px.g = p[1], px.r = p[2], px.a = p[3]; break;
    }
    return px;
}

}  // namespace

bool DibImage::DecodeTga(ImageFileHandler* h)
{
    DibImage img(kDibTga);
    auto fail = [&](char const* text) {
        SetError(text);
        return false;
    };
    std::uint8_t hd[18] = {};
    if (h->Read(hd, 1, 18) != 18) return fail("Not a TGA");
    std::uint32_t const idLength = hd[0], mapType = hd[1], imageType = hd[2];
    std::uint32_t const mapStart = SkinLE16(hd + 3), mapLength = SkinLE16(hd + 5), mapEntry = hd[7];
    std::int32_t const width = static_cast<std::int32_t>(SkinLE16(hd + 12));
    std::int32_t const height = static_cast<std::int32_t>(SkinLE16(hd + 14));
    int const depth = hd[16];
    std::uint32_t const descriptor = hd[17];
    bool const rle = imageType >= 9;
    std::uint32_t const base = rle ? imageType - 8 : imageType;
    if (imageType != 1 && imageType != 2 && imageType != 3 && imageType != 9 && imageType != 10 && imageType != 11)
        return fail("Unknown TGA image type");
    if (width == 0 || height == 0 || depth == 0 || mapLength > 256 ||
        (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32) ||
        // Colour-mapped and grey pixels are 8-bit indexes here.
        ((base == 1 || base == 3) && depth != 8))
        return fail("bad TGA header");
    if (static_cast<std::int64_t>(width) * height > kDibMaxPixels) return fail("TGA: image too large");

    h->Seek(idLength, 1);
    if (!img.Create(width, height, depth == 8 ? 8 : 24, kDibTga)) return fail("TGA Create failed");
    if (depth == 32) img.AlphaCreate();
    if (mInfo.escape) return fail("Cancelled");

    if (mapType == 1) {
        // Any image may carry a map; it is a palette only for colour-mapped 8-bit pixels.
        std::uint32_t const entryBytes = (mapEntry + 7) / 8;
        if (base == 1 && depth == 8 && (mapEntry == 15 || mapEntry == 16 || mapEntry == 24 || mapEntry == 32)) {
            SkinRgbQuad* pal = img.Palette();
            for (std::uint32_t i = 0; i < mapLength; ++i) {
                std::uint8_t e[4] = {};
                h->Read(e, 1, entryBytes);
                Pixel const px = Expand(e, static_cast<int>(mapEntry == 15 ? 16 : mapEntry));
                if (mapStart + i < 256) pal[mapStart + i] = SkinRgbQuad{px.b, px.g, px.r, 0};
            }
        } else {
            h->Seek(static_cast<std::int64_t>(mapLength) * entryBytes, 1);
        }
    }
    if (base == 3) img.SetGrayPalette();

    std::size_t const pixelBytes = static_cast<std::size_t>((depth + 7) / 8);
    bool const topLeft = (descriptor & 0x20) != 0;
    bool const rightToLeft = (descriptor & 0x10) != 0;
    auto store = [&](std::int32_t x, std::int32_t row, Pixel const& px) {
        std::uint8_t* out = img.Bits(row);
        if (depth == 8) {
            out[x] = px.b;
        } else {
            out[x * 3] = px.b, out[x * 3 + 1] = px.g, out[x * 3 + 2] = px.r;
            if (depth == 32) img.AlphaSet(x, row, px.a);
        }
    };

    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * pixelBytes);
    // A run-length packet may continue into the next row: its state outlives the row.
    std::uint32_t pending = 0;
    bool pendingRun = false;
    Pixel runPixel;
    for (std::int32_t r = 0; r < height; ++r) {
        std::int32_t const row = topLeft ? height - 1 - r : r;
        if (mInfo.escape) return fail("Cancelled");
        if (pending == 0 && h->Eof()) return fail("corrupted TGA");
        if (!rle) {
            std::fill(raw.begin(), raw.end(), 0);
            h->Read(raw.data(), 1, raw.size());
            for (std::int32_t x = 0; x < width; ++x) store(x, row, Expand(&raw[static_cast<std::size_t>(x) * pixelBytes], depth));
            continue;
        }
        for (std::int32_t x = 0; x < width;) {
            if (pending == 0) {
                int const head = h->GetC();
                if (head < 0) break;  // the rest stays zero
                pending = static_cast<std::uint32_t>(head & 0x7F) + 1;
                pendingRun = (head & 0x80) != 0;
                if (pendingRun) {
                    std::uint8_t e[4] = {};
                    h->Read(e, 1, pixelBytes);
                    runPixel = Expand(e, depth);
                }
            }
            if (pendingRun) {
                store(x, row, runPixel);
            } else {
                std::uint8_t e[4] = {};
                if (h->Read(e, pixelBytes, 1) != 1) {
                    pending = 0;
                    break;
                }
                store(x, row, Expand(e, depth));
            }
            --pending;
            ++x;
        }
    }
    if (rightToLeft) img.Mirror();
    Transfer(img);
    return true;
}

bool DibImage::EncodeTga(ImageFileHandler* h)
{
    if (Bpp() < 8) {
        SetError("Bit depth must be 8 or 24");
        return false;
    }
    bool const paletted = Bpp() == 8;
    bool const alpha = !paletted && mAlpha != nullptr;
    std::uint8_t hd[18] = {};
    hd[1] = paletted ? 1 : 0;
    hd[2] = paletted ? 1 : 2;
    if (paletted) {
        hd[5] = 0, hd[6] = 1;  // 256 entries
        hd[7] = 24;
    }
    hd[12] = static_cast<std::uint8_t>(Width()), hd[13] = static_cast<std::uint8_t>(Width() >> 8);
    hd[14] = static_cast<std::uint8_t>(Height()), hd[15] = static_cast<std::uint8_t>(Height() >> 8);
    hd[16] = static_cast<std::uint8_t>(alpha ? 32 : Bpp());
    bool ok = h->Write(hd, 1, 18) == 18;
    if (paletted) {
        SkinRgbQuad const* pal = Palette();
        for (int i = 0; i < 256 && ok; ++i) {
            std::uint8_t const e[3] = {pal[i].blue, pal[i].green, pal[i].red};
            ok = h->Write(e, 1, 3) == 3;
        }
    }
    std::vector<std::uint8_t> row;
    for (std::int32_t y = 0; y < Height() && ok; ++y) {
        std::uint8_t const* in = Bits(y);
        if (alpha) {
            row.resize(static_cast<std::size_t>(Width()) * 4);
            for (std::int32_t x = 0; x < Width(); ++x) {
                std::memcpy(&row[static_cast<std::size_t>(x) * 4], in + x * 3, 3);
                row[static_cast<std::size_t>(x) * 4 + 3] = static_cast<std::uint8_t>(AlphaGet(x, y) * mInfo.alphaMax / 255);
            }
            ok = h->Write(row.data(), 1, row.size()) == row.size();
        } else {
            std::size_t const bytes = static_cast<std::size_t>(Width()) * Bpp() / 8;
            ok = h->Write(in, 1, bytes) == bytes;
        }
    }
    if (!ok) SetError("TGA: write failed");
    return ok;
}
