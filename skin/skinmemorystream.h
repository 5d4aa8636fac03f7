// SkinMemoryStream: the growable byte buffer every part of the skin reader reads from and every
// record writes into, and the container around a skin (u32 unpacked size, one LZO1X block).
//
// Reads never go past the used size: a read at the end copies nothing and returns 0, so a short
// body leaves the fields it could not fill at their defaults. Writes grow the buffer by whole
// grow steps (10240 bytes for every stream of the skin reader).
#ifndef SORVO_SKIN_SKINMEMORYSTREAM_H
#define SORVO_SKIN_SKINMEMORYSTREAM_H

#include <cstddef>
#include <cstdint>
#include <vector>

class SkinMemoryStream {
public:
    static constexpr std::uint32_t kGrowStep = 10240;

    explicit SkinMemoryStream(std::uint32_t growStep = kGrowStep);

    // Copies min(n, used size - position) bytes and advances; the count copied.
    std::uint32_t Read(void* buffer, std::uint32_t n);
    // Copies n bytes at the position, growing the buffer; n, or 0 when memory runs out.
    std::uint32_t Write(void const* buffer, std::uint32_t n);
    // Origin 0 from the start, 1 from the position, 2 from the used size; clamped to 0..used size.
    std::uint32_t Seek(std::int64_t offset, int origin);
    // Replaces the content with a copy of the bytes; the position goes to 0.
    bool Assign(void const* data, std::size_t size);
    // Reads a whole file; false (and an empty stream) when it cannot be opened, is larger than
    // kMaxFileSize or cannot be read whole.
    bool LoadFile(char const* path);

    std::uint8_t const* Data() const { return mBuffer.data(); }
    std::uint32_t Size() const { return mUsed; }
    std::uint32_t Position() const { return mPosition; }
    std::uint32_t Remaining() const { return mUsed - mPosition; }
    bool AtEnd() const { return mPosition >= mUsed; }

    // Little-endian helpers over Read/Write; a short read yields 0.
    std::uint32_t ReadU32();
    bool WriteU32(std::uint32_t value);

private:
    std::vector<std::uint8_t> mBuffer;  // capacity == mBuffer.size()
    std::uint32_t mUsed = 0;            // bytes of valid data, <= mBuffer.size()
    std::uint32_t mPosition = 0;        // <= mUsed after every Seek; Write keeps mUsed >= it
    std::uint32_t mGrowStep;
};

// Limits that keep a hostile container from asking for a huge allocation. LZO1X expands at most
// about 255:1, so a stated size above 256 times the packed size cannot be genuine.
constexpr std::uint32_t kSkinMaxUnpackedSize = 64u << 20;
constexpr std::uint32_t kSkinMaxExpansion = 256;
constexpr std::uint32_t kSkinMaxFileSize = kSkinMaxUnpackedSize + (kSkinMaxUnpackedSize / 16) + 1024;

// Unpacks the container in `packed` (from its start) into `target` (replacing its content).
// True only when the block decompresses to exactly its stated size.
bool SkinUnpack(SkinMemoryStream const& packed, SkinMemoryStream& target);
// Packs a payload into a container with lzo1x_1_compress.
bool SkinPack(std::uint8_t const* payload, std::size_t size, std::vector<std::uint8_t>& out);

#endif
