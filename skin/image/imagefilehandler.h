// ImageFileHandler: the byte stream the image codecs read from and write to; MemoryFileHandler
// is its in-memory form (skin images are decoded from the bytes of the skin's image section).
#ifndef SORVO_SKIN_IMAGE_IMAGEFILEHANDLER_H
#define SORVO_SKIN_IMAGE_IMAGEFILEHANDLER_H

#include <cstddef>
#include <cstdint>

class ImageFileHandler {
public:
    virtual ~ImageFileHandler() = default;
    // Whole elements read or written.
    virtual std::size_t Read(void* buffer, std::size_t size, std::size_t count) = 0;
    virtual std::size_t Write(void const* buffer, std::size_t size, std::size_t count) = 0;
    // Origin 0 start, 1 current, 2 end; false when the result would be negative.
    virtual bool Seek(std::int64_t offset, int origin) = 0;
    virtual std::int64_t Tell() = 0;
    virtual std::int64_t Size() = 0;
    virtual bool Flush() = 0;
    virtual bool Eof() = 0;
    virtual int Error() = 0;
    bool PutC(std::uint8_t c) { return Write(&c, 1, 1) == 1; }
    // The next byte, or -1 at the end.
    int GetC()
    {
        std::uint8_t c;
        return Read(&c, 1, 1) == 1 ? c : -1;
    }
};

class MemoryFileHandler : public ImageFileHandler {
public:
    // A growing buffer that the handler owns.
    MemoryFileHandler() = default;
    // Reads the caller's bytes; the caller keeps them.
    MemoryFileHandler(std::uint8_t const* buffer, std::size_t size);
    ~MemoryFileHandler() override;
    MemoryFileHandler(MemoryFileHandler const&) = delete;
    MemoryFileHandler& operator=(MemoryFileHandler const&) = delete;

    std::size_t Read(void* buffer, std::size_t size, std::size_t count) override;
    std::size_t Write(void const* buffer, std::size_t size, std::size_t count) override;
    bool Seek(std::int64_t offset, int origin) override;
    std::int64_t Tell() override;
    std::int64_t Size() override;
    bool Flush() override { return true; }
    bool Eof() override;
    int Error() override;

    std::uint8_t* Buffer() const { return mBuffer; }
    // Hands the buffer (allocated with malloc) to the caller, who frees it.
    std::uint8_t* Release();
    std::size_t Remaining() const { return mPosition < mSize ? mSize - mPosition : 0; }

private:
    bool Reserve(std::size_t needed);
    std::uint8_t* mBuffer = nullptr;
    std::size_t mSize = 0;      // bytes of valid data
    bool mOwns = false;
    std::size_t mPosition = 0;  // may lie past mSize after a seek; reads there give nothing
    std::size_t mCapacity = 0;
};

#endif
