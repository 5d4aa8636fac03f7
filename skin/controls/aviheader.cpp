#include "controls/aviheader.h"

#include <cstring>

namespace {

std::uint32_t U32(std::uint8_t const* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

bool Is(std::uint8_t const* p, char const* fourcc)
{
    return std::memcmp(p, fourcc, 4) == 0;
}

// The chunks of one level: [begin, end) holds chunk headers (fourcc, size) and padded bodies.
struct Chunks {
    std::uint8_t const* at;
    std::uint8_t const* end;
    // The next chunk; false at the end or when a chunk claims more bytes than are left.
    bool Next(std::uint8_t const*& id, std::uint8_t const*& body, std::size_t& size)
    {
        if (end - at < 8) return false;
        id = at;
        size = U32(at + 4);
        body = at + 8;
        if (size > static_cast<std::size_t>(end - body)) return false;
        at = body + size + (size & 1);
        if (at > end) at = end;
        return true;
    }
};

}  // namespace

SkinAviCheck SkinCheckAviHeaders(std::uint8_t const* data, std::size_t size)
{
    if (!data || size < 12 || !Is(data, "RIFF") || !Is(data + 8, "AVI ")) return SkinAviCheck::NotAvi;
    // The form may be longer than the bytes given: only the header list must be whole.
    Chunks form{data + 12, data + size};
    std::uint8_t const* id = nullptr;
    std::uint8_t const* body = nullptr;
    std::size_t length = 0;
    while (form.Next(id, body, length)) {
        if (!Is(id, "LIST") || length < 4 || !Is(body, "hdrl")) continue;
        bool video = false;
        int streams = 0;
        Chunks header{body + 4, body + length};
        while (header.Next(id, body, length)) {
            if (!Is(id, "LIST") || length < 4 || !Is(body, "strl")) continue;
            Chunks stream{body + 4, body + length};
            while (stream.Next(id, body, length)) {
                if (!Is(id, "strh")) continue;
                if (length < 28) return SkinAviCheck::NotAvi;
                ++streams;
                if (U32(body + 20) == 0 || U32(body + 24) == 0) return SkinAviCheck::ZeroRate;  // scale, rate
                if (Is(body, "vids")) video = true;
            }
        }
        if (streams == 0) return SkinAviCheck::NotAvi;
        return video ? SkinAviCheck::Usable : SkinAviCheck::NoVideo;
    }
    return SkinAviCheck::NotAvi;
}
