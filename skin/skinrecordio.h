// The field visitors that read a record from a stream and write it back.
#ifndef SORVO_SKIN_SKINRECORDIO_H
#define SORVO_SKIN_SKINRECORDIO_H

#include "skinobject.h"

// Reads fields at the context's minor version; fields newer than it keep their defaults.
class SkinFieldReader : public SkinFieldVisitor {
public:
    explicit SkinFieldReader(SkinReadContext& ctx) : mCtx(ctx) {}
    void U8(char const*, std::uint8_t& value, int since) override;
    void U32(char const*, std::uint32_t& value, int since) override;
    void I32(char const*, std::int32_t& value, int since) override;
    void Color(char const*, SkinColor& value, int since) override;
    void Rgb(char const*, std::uint8_t (&value)[3], int since) override;
    void Rect(char const*, SkinRect& value, int since) override;
    void Text(char const*, char* text, std::size_t size, int since) override;
    void Bytes(char const*, std::uint8_t* data, std::size_t size, int since) override;
    void ImageRef(char const*, SkinImageRef& ref, int since) override;
    void FramedRef(char const*, SkinFramedImageRef& ref, int since) override;
    void LongText(char const*, std::string& text, int since) override;
    void Properties(std::vector<SkinProperty>& properties) override;
    void SubRecord(char const*, std::uint32_t typeId, SkinObject& record) override;
    void ImageData(std::uint32_t& format, std::vector<std::uint8_t>& data) override;
    void Legacy(std::size_t size, int first, int last) override;
    int ReadingMinor() const override { return mCtx.minor; }

private:
    bool Present(int since) const { return mCtx.minor >= since; }
    // Overwrites the low bytes of value with what the stream still holds (little-endian).
    void ReadLE(std::uint32_t& value);
    SkinReadContext& mCtx;
};

// Writes every field in the 1.18 layout. ok() turns false when a write failed.
class SkinFieldWriter : public SkinFieldVisitor {
public:
    explicit SkinFieldWriter(SkinMemoryStream& out) : mOut(out) {}
    void U8(char const*, std::uint8_t& value, int) override;
    void U32(char const*, std::uint32_t& value, int) override;
    void I32(char const*, std::int32_t& value, int) override;
    void Color(char const*, SkinColor& value, int) override;
    void Rgb(char const*, std::uint8_t (&value)[3], int) override;
    void Rect(char const*, SkinRect& value, int) override;
    void Text(char const*, char* text, std::size_t size, int) override;
    void Bytes(char const*, std::uint8_t* data, std::size_t size, int) override;
    void ImageRef(char const*, SkinImageRef& ref, int) override;
    void FramedRef(char const*, SkinFramedImageRef& ref, int) override;
    void LongText(char const*, std::string& text, int) override;
    void Properties(std::vector<SkinProperty>& properties) override;
    void SubRecord(char const*, std::uint32_t typeId, SkinObject& record) override;
    void ImageData(std::uint32_t& format, std::vector<std::uint8_t>& data) override;
    bool ok() const { return mOk; }

private:
    void Put(void const* data, std::size_t size);
    void PutU32(std::uint32_t value);
    SkinMemoryStream& mOut;
    bool mOk = true;
};

#endif
