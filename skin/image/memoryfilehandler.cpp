#include "imagefilehandler.h"

#include <cstdlib>
#include <cstring>

MemoryFileHandler::MemoryFileHandler(std::uint8_t const* buffer, std::size_t size)
    : mBuffer(const_cast<std::uint8_t*>(buffer)), mSize(buffer ? size : 0), mCapacity(buffer ? size : 0)
{
}

MemoryFileHandler::~MemoryFileHandler()
{
    if (mOwns) std::free(mBuffer);
}

std::uint8_t* MemoryFileHandler::Release()
{
    std::uint8_t* b = mBuffer;
    mBuffer = nullptr;
    mSize = mCapacity = mPosition = 0;
    mOwns = false;
    return b;
}

std::size_t MemoryFileHandler::Read(void* buffer, std::size_t size, std::size_t count)
{
    if (!mBuffer || size == 0 || mPosition >= mSize) return 0;
    std::size_t const left = mSize - mPosition;
    std::size_t const want = count <= left / size ? count * size : left;
    std::memcpy(buffer, mBuffer + mPosition, want);
    mPosition += want;
    return want / size;
}

bool MemoryFileHandler::Reserve(std::size_t needed)
{
    if (mBuffer && needed <= mCapacity) return true;
    // Grow by the smallest multiple of 4096 bytes that makes room.
    std::size_t const capacity = mCapacity + ((needed - mCapacity + 4095) / 4096) * 4096;
    std::uint8_t* fresh;
    if (mOwns) {
        fresh = static_cast<std::uint8_t*>(std::realloc(mBuffer, capacity));
    } else {
        fresh = static_cast<std::uint8_t*>(std::malloc(capacity));
        if (fresh && mBuffer && mSize) std::memcpy(fresh, mBuffer, mSize);
    }
    if (!fresh) return false;
    mBuffer = fresh;
    mCapacity = capacity;
    mOwns = true;
    return true;
}

std::size_t MemoryFileHandler::Write(void const* buffer, std::size_t size, std::size_t count)
{
    if (size == 0 || count == 0) return 0;
    std::size_t const bytes = size * count;
    if (bytes / size != count) return 0;
    if (!Reserve(mPosition + bytes)) return 0;
    std::memcpy(mBuffer + mPosition, buffer, bytes);
    mPosition += bytes;
    if (mPosition > mSize) mSize = mPosition;
    return count;
}

bool MemoryFileHandler::Seek(std::int64_t offset, int origin)
{
    std::int64_t base = 0;
    if (origin == 1) base = static_cast<std::int64_t>(mPosition);
    else if (origin == 2) base = static_cast<std::int64_t>(mSize);
    std::int64_t const target = base + offset;
    if (target < 0) return false;
    mPosition = static_cast<std::size_t>(target);
    return true;
}

std::int64_t MemoryFileHandler::Tell()
{
    return mBuffer ? static_cast<std::int64_t>(mPosition) : -1;
}

std::int64_t MemoryFileHandler::Size()
{
    return mBuffer ? static_cast<std::int64_t>(mSize) : -1;
}

bool MemoryFileHandler::Eof()
{
    return !mBuffer || mPosition >= mSize;
}

int MemoryFileHandler::Error()
{
    if (!mBuffer) return -1;
    return mPosition > mSize ? 1 : 0;
}
