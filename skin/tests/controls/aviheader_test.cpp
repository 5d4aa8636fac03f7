#include "controls/aviheader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& b, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

Bytes Chunk(char const* id, Bytes const& body)
{
    Bytes b(id, id + 4);
    Put32(b, static_cast<std::uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
    return b;
}

Bytes List(char const* kind, char const* type, std::vector<Bytes> const& parts)
{
    Bytes body(type, type + 4);
    for (Bytes const& p : parts) body.insert(body.end(), p.begin(), p.end());
    return Chunk(kind, body);
}

Bytes StreamHeader(char const* type, std::uint32_t scale, std::uint32_t rate)
{
    Bytes b(type, type + 4);
    b.resize(56, 0);
    for (int i = 0; i < 4; ++i) {
        b[20 + i] = static_cast<std::uint8_t>(scale >> (8 * i));
        b[24 + i] = static_cast<std::uint8_t>(rate >> (8 * i));
    }
    return b;
}

Bytes Avi(std::vector<Bytes> const& streamHeaders)
{
    std::vector<Bytes> header{Chunk("avih", Bytes(56, 0))};
    for (Bytes const& s : streamHeaders) header.push_back(List("LIST", "strl", {Chunk("strh", s), Chunk("strf", Bytes(40, 0))}));
    return List("RIFF", "AVI ", {List("LIST", "hdrl", header), List("LIST", "movi", {Chunk("00db", Bytes(10, 1))})});
}

SkinAviCheck Check(Bytes const& b)
{
    return SkinCheckAviHeaders(b.data(), b.size());
}

TEST(AviHeader, StreamsChecked)
{
    EXPECT_EQ(Check(Avi({StreamHeader("vids", 1, 10)})), SkinAviCheck::Usable);
    EXPECT_EQ(Check(Avi({StreamHeader("auds", 1, 8000), StreamHeader("vids", 2, 1)})), SkinAviCheck::Usable);
    EXPECT_EQ(Check(Avi({StreamHeader("vids", 1, 0)})), SkinAviCheck::ZeroRate);
    EXPECT_EQ(Check(Avi({StreamHeader("vids", 0, 10)})), SkinAviCheck::ZeroRate);
    EXPECT_EQ(Check(Avi({StreamHeader("vids", 1, 10), StreamHeader("auds", 1, 0)})), SkinAviCheck::ZeroRate);
    EXPECT_EQ(Check(Avi({StreamHeader("auds", 1, 8000)})), SkinAviCheck::NoVideo);
    EXPECT_EQ(Check(Avi({})), SkinAviCheck::NotAvi);
}

TEST(AviHeader, CutShortOrForeign)
{
    Bytes const good = Avi({StreamHeader("vids", 1, 10)});
    // Cut inside the header list: refused; cut after it (in the frames): the headers are whole.
    for (std::size_t size : {std::size_t{0}, std::size_t{11}, std::size_t{40}, std::size_t{120}})
        EXPECT_EQ(SkinCheckAviHeaders(good.data(), size), SkinAviCheck::NotAvi) << size;
    EXPECT_EQ(SkinCheckAviHeaders(good.data(), good.size() - 4), SkinAviCheck::Usable);
    Bytes wave = good;
    wave[8] = 'W';
    EXPECT_EQ(Check(wave), SkinAviCheck::NotAvi);
    Bytes shortHeader = Avi({Bytes(20, 0)});
    EXPECT_EQ(Check(shortHeader), SkinAviCheck::NotAvi);
    // A chunk claiming more than the file holds ends the walk.
    Bytes huge = good;
    huge[16] = 0xFF;
    huge[17] = 0xFF;
    huge[18] = 0xFF;
    huge[19] = 0x7F;
    EXPECT_EQ(Check(huge), SkinAviCheck::NotAvi);
    EXPECT_EQ(SkinCheckAviHeaders(nullptr, 100), SkinAviCheck::NotAvi);
}

}  // namespace
