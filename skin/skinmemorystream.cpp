#include "skinmemorystream.h"

#include <lzo/lzo1x.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

SkinMemoryStream::SkinMemoryStream(std::uint32_t growStep) : mGrowStep(growStep ? growStep : kGrowStep) {}

std::uint32_t SkinMemoryStream::Read(void* buffer, std::uint32_t n)
{
    if (mPosition >= mUsed || n == 0) return 0;
    std::uint32_t const count = n < mUsed - mPosition ? n : mUsed - mPosition;
    std::memcpy(buffer, mBuffer.data() + mPosition, count);
    mPosition += count;
    return count;
}

std::uint32_t SkinMemoryStream::Write(void const* buffer, std::uint32_t n)
{
    if (n == 0) return 0;
    std::uint64_t const end = static_cast<std::uint64_t>(mPosition) + n;
    if (end > UINT32_MAX) return 0;
    try {
        if (mBuffer.empty()) {
            mBuffer.resize(n);
        } else if (end > mBuffer.size()) {
            std::uint64_t const room = mBuffer.size() - mPosition;
            std::uint64_t const grow = ((n - room) / mGrowStep + 1) * mGrowStep;
            if (mBuffer.size() + grow > UINT32_MAX) return 0;
            mBuffer.resize(static_cast<std::size_t>(mBuffer.size() + grow));
        }
    } catch (std::bad_alloc const&) {
        return 0;
    }
    std::memcpy(mBuffer.data() + mPosition, buffer, n);
    mPosition = static_cast<std::uint32_t>(end);
    if (mUsed < mPosition) mUsed = mPosition;
    return n;
}

std::uint32_t SkinMemoryStream::Seek(std::int64_t offset, int origin)
{
    std::int64_t base = 0;
    if (origin == 1) base = mPosition;
    else if (origin == 2) base = mUsed;
    std::int64_t target = base + offset;
    if (target < 0) target = 0;
    if (target > mUsed) target = mUsed;
    mPosition = static_cast<std::uint32_t>(target);
    return mPosition;
}

bool SkinMemoryStream::Assign(void const* data, std::size_t size)
{
    if (size > UINT32_MAX) return false;
    try {
        mBuffer.assign(static_cast<std::uint8_t const*>(data), static_cast<std::uint8_t const*>(data) + size);
    } catch (std::bad_alloc const&) {
        mBuffer.clear();
        mUsed = mPosition = 0;
        return false;
    }
    mUsed = static_cast<std::uint32_t>(size);
    mPosition = 0;
    return true;
}

bool SkinMemoryStream::LoadFile(char const* path)
{
    mBuffer.clear();
    mUsed = mPosition = 0;
    if (!path) return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file) return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    long const size = std::ftell(file.get());
    // A skin larger than the largest container we unpack is refused before it is read.
    if (size < 0 || static_cast<unsigned long>(size) > kSkinMaxFileSize) return false;
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) return false;
    try {
        mBuffer.resize(static_cast<std::size_t>(size));
    } catch (std::bad_alloc const&) {
        return false;
    }
    if (size > 0 && std::fread(mBuffer.data(), 1, static_cast<std::size_t>(size), file.get()) !=
                        static_cast<std::size_t>(size)) {
        mBuffer.clear();
        return false;
    }
    mUsed = static_cast<std::uint32_t>(size);
    return true;
}

std::uint32_t SkinMemoryStream::ReadU32()
{
    std::uint8_t b[4] = {};
    Read(b, 4);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

bool SkinMemoryStream::WriteU32(std::uint32_t value)
{
    std::uint8_t const b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                               static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    return Write(b, 4) == 4;
}

namespace {
bool LzoReady()
{
    static bool const ready = lzo_init() == LZO_E_OK;
    return ready;
}
}  // namespace

bool SkinUnpack(SkinMemoryStream const& packed, SkinMemoryStream& target)
{
    // Under 4 bytes there is no stated size; "size - 4" would wrap.
    if (packed.Size() < 4 || !LzoReady()) return false;
    std::uint8_t const* data = packed.Data();
    std::uint32_t const stated = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
    std::uint32_t const packedSize = packed.Size() - 4;
    // Checked before anything is allocated: a hostile header must not buy a huge buffer.
    if (stated > kSkinMaxUnpackedSize || static_cast<std::uint64_t>(stated) > static_cast<std::uint64_t>(packedSize) * kSkinMaxExpansion)
        return false;
    std::vector<std::uint8_t> out;
    try {
        out.resize(stated ? stated : 1);
    } catch (std::bad_alloc const&) {
        return false;
    }
    lzo_uint outLen = stated;
    int const rc = lzo1x_decompress_safe(data + 4, packedSize, out.data(), &outLen, nullptr);
    if ((rc != LZO_E_OK && rc != LZO_E_INPUT_NOT_CONSUMED) || outLen != stated) return false;
    return target.Assign(out.data(), stated);
}

bool SkinPack(std::uint8_t const* payload, std::size_t size, std::vector<std::uint8_t>& out)
{
    if (size > kSkinMaxUnpackedSize || !LzoReady()) return false;
    std::vector<std::uint8_t> work(LZO1X_1_MEM_COMPRESS);
    out.assign(4 + size + size / 16 + 64 + 3, 0);
    lzo_uint packedLen = 0;
    if (lzo1x_1_compress(payload, size, out.data() + 4, &packedLen, work.data()) != LZO_E_OK) return false;
    out.resize(4 + packedLen);
    auto const n = static_cast<std::uint32_t>(size);
    out[0] = static_cast<std::uint8_t>(n);
    out[1] = static_cast<std::uint8_t>(n >> 8);
    out[2] = static_cast<std::uint8_t>(n >> 16);
    out[3] = static_cast<std::uint8_t>(n >> 24);
    return true;
}
