#include "qwcompressor.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

std::vector<unsigned char> randomBytes(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<unsigned char> bytes(n);
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(random());
    return bytes;
}

std::vector<unsigned char> textBytes(size_t n)
{
    static char const kWords[] = "the quick brown fox jumps over the lazy dog; ";
    std::vector<unsigned char> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(kWords[i % (sizeof kWords - 1)]);
    return bytes;
}

class QWCompressorTest : public ::testing::Test {
protected:
    std::unique_ptr<QWCompressor> mCompressor{QWCompressor::create()};

    std::vector<unsigned char> compress(std::vector<unsigned char> const& in)
    {
        std::vector<unsigned char> out(2 * 1024 + 2 * in.size());
        uint32_t n = mCompressor->compress(in.data(), static_cast<uint32_t>(in.size()), out.data(),
                                           static_cast<uint32_t>(out.size()));
        out.resize(n);
        return out;
    }
};

}  // namespace

TEST_F(QWCompressorTest, BlocksRoundTripOneAtATime)
{
    ASSERT_NE(mCompressor, nullptr);
    std::vector<unsigned char> const blocks[] = {textBytes(1024), randomBytes(1024, 1), textBytes(1),
                                                 randomBytes(452, 2), textBytes(0)};
    std::vector<std::vector<unsigned char>> compressed;
    for (auto const& block : blocks) {
        compressed.push_back(compress(block));
        EXPECT_GT(compressed.back().size(), 0u);
    }
    // Inflate in reverse order: each block is a stream of its own.
    for (size_t i = sizeof blocks / sizeof blocks[0]; i-- > 0;) {
        std::vector<unsigned char> out(1024);
        uint32_t n = mCompressor->uncompress(compressed[i].data(), static_cast<uint32_t>(compressed[i].size()),
                                             out.data(), static_cast<uint32_t>(out.size()));
        EXPECT_EQ(mCompressor->getLastResult(), Z_STREAM_END) << i;
        out.resize(n);
        EXPECT_EQ(out, blocks[i]) << i;
    }
}

TEST_F(QWCompressorTest, BlocksAreZlibStreamsWithTheContainerParameters)
{
    std::vector<unsigned char> c = compress(textBytes(1024));
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[0], 0x58);           // deflate, window bits 13
    EXPECT_EQ(c[1] >> 6, 1);         // compression level 2..5
    EXPECT_EQ((c[0] * 256 + c[1]) % 31, 0);
    EXPECT_LT(c.size(), 200u);       // text does compress
}

TEST_F(QWCompressorTest, IncompressibleBlockStaysUnderTwiceTheBlockSize)
{
    std::vector<unsigned char> block = randomBytes(1024, 7);
    std::vector<unsigned char> out(2048);
    uint32_t n = mCompressor->compress(block.data(), 1024, out.data(), 2048);
    EXPECT_GT(n, 0u);
    EXPECT_LT(n, 2048u);
}

TEST_F(QWCompressorTest, TooSmallOrBrokenInputsGiveZero)
{
    std::vector<unsigned char> block = textBytes(1024);
    std::vector<unsigned char> c = compress(block);
    std::vector<unsigned char> out(1024);

    EXPECT_EQ(mCompressor->uncompress(c.data(), static_cast<uint32_t>(c.size()), out.data(), 1023), 0u);
    EXPECT_EQ(mCompressor->uncompress(c.data(), static_cast<uint32_t>(c.size() - 1), out.data(), 1024), 0u);
    std::vector<unsigned char> corrupt = c;
    corrupt[corrupt.size() / 2] ^= 0x55;
    EXPECT_EQ(mCompressor->uncompress(corrupt.data(), static_cast<uint32_t>(corrupt.size()), out.data(), 1024), 0u);
    unsigned char const garbage[] = {1, 2, 3, 4, 5};
    EXPECT_EQ(mCompressor->uncompress(garbage, sizeof garbage, out.data(), 1024), 0u);

    std::vector<unsigned char> small(8);
    EXPECT_EQ(mCompressor->compress(block.data(), 1024, small.data(), 8), 0u);
    // A failed call leaves nothing behind for the next one.
    EXPECT_EQ(mCompressor->uncompress(c.data(), static_cast<uint32_t>(c.size()), out.data(), 1024), 1024u);
    EXPECT_EQ(out, block);
}
