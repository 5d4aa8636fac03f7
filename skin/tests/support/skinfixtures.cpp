#include "support/skinfixtures.h"

#include <fstream>
#include <iterator>

ByteWriter& ByteWriter::u8(std::uint32_t v)
{
    bytes.push_back(static_cast<std::uint8_t>(v));
    return *this;
}
ByteWriter& ByteWriter::u16(std::uint32_t v) { return u8(v).u8(v >> 8); }
ByteWriter& ByteWriter::u32(std::uint32_t v) { return u16(v).u16(v >> 16); }

ByteWriter& ByteWriter::text(std::string const& s, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i) u8(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
    return *this;
}

ByteWriter& ByteWriter::zeros(std::size_t n) { return fill(n, 0); }

ByteWriter& ByteWriter::fill(std::size_t n, std::uint8_t value)
{
    bytes.insert(bytes.end(), n, value);
    return *this;
}

ByteWriter& ByteWriter::raw(Bytes const& b)
{
    bytes.insert(bytes.end(), b.begin(), b.end());
    return *this;
}

Bytes LiteralLzo1x(Bytes const& data)
{
    Bytes out;
    std::size_t const n = data.size();
    if (n <= 238) {
        out.push_back(static_cast<std::uint8_t>(17 + n));
    } else {
        out.push_back(0);
        std::size_t const k = (n - 19) / 255;
        out.insert(out.end(), k, 0);
        out.push_back(static_cast<std::uint8_t>(n - 18 - 255 * k));
    }
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(0x11);
    out.push_back(0);
    out.push_back(0);
    return out;
}

Bytes MakeContainer(Bytes const& payload, std::int64_t statedDelta)
{
    ByteWriter w;
    w.u32(static_cast<std::uint32_t>(static_cast<std::int64_t>(payload.size()) + statedDelta));
    w.raw(LiteralLzo1x(payload));
    return w.bytes;
}

Bytes MakeHeader(std::uint8_t major, std::uint8_t minor, std::uint32_t count, std::string const& magic)
{
    ByteWriter w;
    w.text(magic, 20).u8(major).u8(minor).text("Sorvo tests", 154).u32(count).fill(8, 0xCD);
    return w.bytes;
}

void CommonPart(ByteWriter& w, std::string const& name, int minor, std::int32_t childCount)
{
    w.text(name, 51).u32(0x112233).u32(0x445566).u32(7).text("", 51).u32(0);
    if (minor >= 8) w.i32(1).i32(2).i32(3).i32(4).u32(0);
    w.i32(childCount);
}

Bytes MakePayload(std::uint8_t minor, std::uint32_t count, Bytes const& records, Bytes const& tail)
{
    ByteWriter w;
    w.raw(MakeHeader(1, minor, count)).raw(records).raw(tail);
    return w.bytes;
}

Bytes Bmp24(int width, int height, std::uint32_t seed)
{
    std::uint32_t const stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    ByteWriter w;
    w.u8('B').u8('M').u32(54 + stride * height).u32(0).u32(54);
    w.u32(40).i32(width).i32(height).u16(1).u16(24).u32(0).u32(stride * height).i32(2835).i32(2835).u32(0).u32(0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t const v = seed * 2654435761u + static_cast<std::uint32_t>(y * 7919 + x * 104729);
            w.u8(v).u8(v >> 8).u8(v >> 16);
        }
        w.zeros(stride - width * 3);
    }
    return w.bytes;
}

Bytes ReadFileBytes(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool WriteFileBytes(std::string const& path, Bytes const& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<char const*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}
