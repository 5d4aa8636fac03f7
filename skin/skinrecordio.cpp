#include "skinrecordio.h"

#include <cstring>
#include <new>

// ---- reading

void SkinFieldReader::ReadLE(std::uint32_t& value)
{
    std::uint8_t b[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                         static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
    mCtx.stream.Read(b, 4);
    value = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void SkinFieldReader::U8(char const*, std::uint8_t& value, int since)
{
    if (Present(since)) mCtx.stream.Read(&value, 1);
}

void SkinFieldReader::U32(char const*, std::uint32_t& value, int since)
{
    if (Present(since)) ReadLE(value);
}

void SkinFieldReader::I32(char const*, std::int32_t& value, int since)
{
    if (!Present(since)) return;
    auto u = static_cast<std::uint32_t>(value);
    ReadLE(u);
    value = static_cast<std::int32_t>(u);
}

void SkinFieldReader::Color(char const* name, SkinColor& value, int since)
{
    U32(name, value, since);
}

void SkinFieldReader::Rgb(char const*, std::uint8_t (&value)[3], int since)
{
    if (Present(since)) mCtx.stream.Read(value, 3);
}

void SkinFieldReader::Rect(char const* name, SkinRect& r, int since)
{
    I32(name, r.left, since);
    I32(name, r.top, since);
    I32(name, r.right, since);
    I32(name, r.bottom, since);
}

void SkinFieldReader::Text(char const*, char* text, std::size_t size, int since)
{
    if (!Present(since) || size == 0) return;
    mCtx.stream.Read(text, static_cast<std::uint32_t>(size));
    text[size - 1] = 0;  // a file's text need not be terminated inside its field
}

void SkinFieldReader::Bytes(char const*, std::uint8_t* data, std::size_t size, int since)
{
    if (Present(since)) mCtx.stream.Read(data, static_cast<std::uint32_t>(size));
}

void SkinFieldReader::ImageRef(char const* name, SkinImageRef& ref, int since)
{
    Text(name, ref.name, sizeof ref.name, since);
    Rect(name, ref.source, since);
    U32(name, ref.mode, since);
}

void SkinFieldReader::FramedRef(char const* name, SkinFramedImageRef& ref, int since)
{
    ImageRef(name, ref.image, since);
    Rect(name, ref.margins, since);
}

void SkinFieldReader::LongText(char const*, std::string& text, int since)
{
    if (!Present(since) || mCtx.stream.AtEnd()) return;
    std::uint32_t length = mCtx.stream.ReadU32();
    // The length is cut to the bytes left before anything is allocated.
    if (length > mCtx.stream.Remaining()) length = mCtx.stream.Remaining();
    text.assign(length, '\0');
    if (length) mCtx.stream.Read(&text[0], length);
}

void SkinFieldReader::Properties(std::vector<SkinProperty>& properties)
{
    if (mCtx.stream.AtEnd()) return;
    auto const count = static_cast<std::int32_t>(mCtx.stream.ReadU32());
    for (std::int32_t i = 0; i < count && !mCtx.stream.AtEnd(); ++i) {
        SkinProperty p;
        U32("Kind", p.kind, 0);
        Text("Name", p.name, sizeof p.name, 0);
        Text("Text", p.text, sizeof p.text, 0);
        std::uint32_t size = mCtx.stream.ReadU32();
        if (size > mCtx.stream.Remaining()) size = mCtx.stream.Remaining();
        p.data.resize(size);
        if (size) mCtx.stream.Read(p.data.data(), size);
        std::uint32_t length = mCtx.stream.ReadU32();
        if (length > mCtx.stream.Remaining()) length = mCtx.stream.Remaining();
        if (length) {
            p.longText.resize(length);
            mCtx.stream.Read(p.longText.data(), length);
            p.longText.back() = 0;
        }
        properties.push_back(std::move(p));
    }
}

void SkinFieldReader::SubRecord(char const*, std::uint32_t, SkinObject& record)
{
    mCtx.stream.ReadU32();  // the sub-record's own type id: its class is fixed by its place
    record.Load(mCtx);
}

void SkinFieldReader::ImageData(std::uint32_t& format, std::vector<std::uint8_t>& data)
{
    std::uint32_t length = 0;
    ReadLE(length);
    ReadLE(format);
    if (length > mCtx.stream.Remaining()) length = mCtx.stream.Remaining();
    data.resize(length);
    if (length) mCtx.stream.Read(data.data(), length);
}

void SkinFieldReader::Legacy(std::size_t size, int first, int last)
{
    if (mCtx.minor >= first && mCtx.minor <= last) mCtx.stream.Seek(static_cast<std::int64_t>(size), 1);
}

// ---- writing

void SkinFieldWriter::Put(void const* data, std::size_t size)
{
    if (size && mOut.Write(data, static_cast<std::uint32_t>(size)) != size) mOk = false;
}

void SkinFieldWriter::PutU32(std::uint32_t value)
{
    if (!mOut.WriteU32(value)) mOk = false;
}

void SkinFieldWriter::U8(char const*, std::uint8_t& value, int) { Put(&value, 1); }
void SkinFieldWriter::U32(char const*, std::uint32_t& value, int) { PutU32(value); }
void SkinFieldWriter::I32(char const*, std::int32_t& value, int) { PutU32(static_cast<std::uint32_t>(value)); }
void SkinFieldWriter::Color(char const*, SkinColor& value, int) { PutU32(value); }
void SkinFieldWriter::Rgb(char const*, std::uint8_t (&value)[3], int) { Put(value, 3); }

void SkinFieldWriter::Rect(char const*, SkinRect& r, int)
{
    PutU32(static_cast<std::uint32_t>(r.left));
    PutU32(static_cast<std::uint32_t>(r.top));
    PutU32(static_cast<std::uint32_t>(r.right));
    PutU32(static_cast<std::uint32_t>(r.bottom));
}

void SkinFieldWriter::Text(char const*, char* text, std::size_t size, int)
{
    // Written as held, but always terminated inside the field, and without stale bytes after
    // the terminator, so that a saved record depends only on its text.
    std::vector<char> field(size, 0);
    std::size_t const n = strnlen(text, size);
    std::memcpy(field.data(), text, n < size ? n : (size ? size - 1 : 0));
    Put(field.data(), size);
}

void SkinFieldWriter::Bytes(char const*, std::uint8_t* data, std::size_t size, int) { Put(data, size); }

void SkinFieldWriter::ImageRef(char const* name, SkinImageRef& ref, int)
{
    Text(name, ref.name, sizeof ref.name, 0);
    Rect(name, ref.source, 0);
    PutU32(ref.mode);
}

void SkinFieldWriter::FramedRef(char const* name, SkinFramedImageRef& ref, int)
{
    ImageRef(name, ref.image, 0);
    Rect(name, ref.margins, 0);
}

void SkinFieldWriter::LongText(char const*, std::string& text, int)
{
    PutU32(static_cast<std::uint32_t>(text.size()));
    Put(text.data(), text.size());
}

void SkinFieldWriter::Properties(std::vector<SkinProperty>& properties)
{
    PutU32(static_cast<std::uint32_t>(properties.size()));
    for (SkinProperty& p : properties) {
        PutU32(p.kind);
        Text("Name", p.name, sizeof p.name, 0);
        Text("Text", p.text, sizeof p.text, 0);
        PutU32(static_cast<std::uint32_t>(p.data.size()));
        Put(p.data.data(), p.data.size());
        PutU32(static_cast<std::uint32_t>(p.longText.size()));
        Put(p.longText.data(), p.longText.size());
    }
}

void SkinFieldWriter::SubRecord(char const*, std::uint32_t typeId, SkinObject& record)
{
    PutU32(typeId);
    if (!record.Save(mOut)) mOk = false;
}

void SkinFieldWriter::ImageData(std::uint32_t& format, std::vector<std::uint8_t>& data)
{
    PutU32(static_cast<std::uint32_t>(data.size()));
    PutU32(format);
    Put(data.data(), data.size());
}
