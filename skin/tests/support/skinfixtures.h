// Hand-made skin bytes for the tests, fuzz seeds and the benchmark: containers made without our
// writer (literal-only LZO1X), headers, record bodies of any version, and small images.
#ifndef SORVO_SKIN_TESTS_SKINFIXTURES_H
#define SORVO_SKIN_TESTS_SKINFIXTURES_H

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// Little-endian byte writer.
struct ByteWriter {
    Bytes bytes;
    ByteWriter& u8(std::uint32_t v);
    ByteWriter& u16(std::uint32_t v);
    ByteWriter& u32(std::uint32_t v);
    ByteWriter& i32(std::int32_t v) { return u32(static_cast<std::uint32_t>(v)); }
    // Text in a fixed field of `size` bytes (zero-padded; not terminated when it fills it).
    ByteWriter& text(std::string const& s, std::size_t size);
    ByteWriter& zeros(std::size_t n);
    ByteWriter& fill(std::size_t n, std::uint8_t value);
    ByteWriter& raw(Bytes const& b);
    std::size_t size() const { return bytes.size(); }
};

// LZO1X stream holding `data` as one literal run: 17 + n for n <= 238, else 0, k zero bytes and
// n - 18 - 255k with k = (n - 19) / 255; then the literals and the end marker 0x11 0x00 0x00.
Bytes LiteralLzo1x(Bytes const& data);
// u32 stated size (the payload's size plus `statedDelta`) and the literal-only block.
Bytes MakeContainer(Bytes const& payload, std::int64_t statedDelta = 0);
// The 188-byte header.
Bytes MakeHeader(std::uint8_t major, std::uint8_t minor, std::uint32_t count, std::string const& magic = "VELLUMKIT_SKIN_FILE");
// A record's common part at `minor`, child count included.
void CommonPart(ByteWriter& w, std::string const& name, int minor, std::int32_t childCount = 0);
// A whole payload: header, the given records (type ids included), empty image and voice sections.
Bytes MakePayload(std::uint8_t minor, std::uint32_t count, Bytes const& records, Bytes const& tail = {0, 0, 0, 0, 0, 0, 0, 0});

// Small images written byte by byte (not by our encoder).
Bytes Bmp24(int width, int height, std::uint32_t bgrSeed);
Bytes ReadFileBytes(std::string const& path);
bool WriteFileBytes(std::string const& path, Bytes const& bytes);

#endif
