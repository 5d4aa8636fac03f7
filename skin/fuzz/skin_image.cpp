// Fuzz target: the image decoders (BMP, then TGA) on arbitrary bytes, then a re-encode.
#include "image/dibimage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    DibImage image;
    // Re-encoding is checked on images of a sensible size; huge ones only cost the fuzzer time.
    if (image.Decode(data, size, kDibUnknown) && static_cast<std::int64_t>(image.Width()) * image.Height() <= (1 << 20)) {
        image.GetPixelColor(image.Width() - 1, image.Height() - 1);
        std::uint8_t* buffer = nullptr;
        std::size_t out = 0;
        if (image.Encode(&buffer, &out, kDibBmp)) std::free(buffer);
        image.Crop(0, 0, image.Width() / 2 + 1, image.Height() / 2 + 1);
    }
    return 0;
}
