// Little-endian fields of the image formats' headers.
#ifndef SORVO_SKIN_IMAGE_LITTLEENDIAN_H
#define SORVO_SKIN_IMAGE_LITTLEENDIAN_H

#include <cstdint>

inline std::uint32_t SkinLE16(std::uint8_t const* p) { return p[0] | (p[1] << 8); }
inline std::uint32_t SkinLE32(std::uint8_t const* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

#endif
