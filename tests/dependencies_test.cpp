// Proof that each third-party library is linked and does what the engine and the skinning
// toolkit will ask of it, natively and in the Windows build.
#include <boost/regex.hpp>
#include <lzo/lzo1x.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<unsigned char> readFile(std::string const& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// The text the checked-in LZO1X sample was made from (tests/data/make-lzo-sample.c).
std::string lzoSampleText()
{
    std::string text;
    for (int i = 0; i < 64; ++i) text += "Sorvo looks words up. ";
    return text;
}

}  // namespace

TEST(Zlib, DeflatesAndInflatesABlockWithTheEngineSettings)
{
    std::string block;
    for (int i = 0; i < 100; ++i) block += "maison house Haus casa ";

    z_stream out{};
    ASSERT_EQ(deflateInit2(&out, 3, Z_DEFLATED, 13, 7, Z_DEFAULT_STRATEGY), Z_OK);
    std::vector<unsigned char> packed(deflateBound(&out, block.size()));
    out.next_in = reinterpret_cast<Bytef*>(&block[0]);
    out.avail_in = static_cast<uInt>(block.size());
    out.next_out = packed.data();
    out.avail_out = static_cast<uInt>(packed.size());
    ASSERT_EQ(deflate(&out, Z_FINISH), Z_STREAM_END);
    packed.resize(out.total_out);
    deflateEnd(&out);
    EXPECT_LT(packed.size(), block.size() / 4);

    z_stream in{};
    ASSERT_EQ(inflateInit(&in), Z_OK);
    std::string unpacked(block.size(), '\0');
    in.next_in = packed.data();
    in.avail_in = static_cast<uInt>(packed.size());
    in.next_out = reinterpret_cast<Bytef*>(&unpacked[0]);
    in.avail_out = static_cast<uInt>(unpacked.size());
    ASSERT_EQ(inflate(&in, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(in.total_out, block.size());
    inflateEnd(&in);
    EXPECT_EQ(unpacked, block);
}

TEST(Lzo, DecompressesABlockMadeByTheNativeLibrary)
{
    ASSERT_EQ(lzo_init(), LZO_E_OK);
    std::vector<unsigned char> packed = readFile(SORVO_TEST_DATA "/lzo1x-sample.bin");
    ASSERT_FALSE(packed.empty());

    std::string const expected = lzoSampleText();
    std::vector<unsigned char> unpacked(expected.size());
    lzo_uint length = unpacked.size();
    int rc = lzo1x_decompress_safe(packed.data(), packed.size(), unpacked.data(), &length, nullptr);
    ASSERT_EQ(rc, LZO_E_OK);
    ASSERT_EQ(length, expected.size());
    EXPECT_EQ(std::string(unpacked.begin(), unpacked.end()), expected);

    // A cut block is refused, not read past its end.
    length = unpacked.size();
    rc = lzo1x_decompress_safe(packed.data(), packed.size() / 2, unpacked.data(), &length, nullptr);
    EXPECT_NE(rc, LZO_E_OK);
}

TEST(BoostRegex, MatchesExtendedCaseInsensitivePatterns)
{
    boost::regex pattern("^hous(e|es)?$",
                         boost::regex_constants::extended | boost::regex_constants::icase);
    EXPECT_TRUE(boost::regex_search(std::string("HOUSES"), pattern));
    EXPECT_TRUE(boost::regex_search(std::string("hous"), pattern));
    EXPECT_FALSE(boost::regex_search(std::string("household"), pattern));

    // Extended syntax is leftmost-longest.
    boost::smatch match;
    std::string subject = "xabcd";
    ASSERT_TRUE(boost::regex_search(subject, match,
                                    boost::regex("a|ab|abc", boost::regex_constants::extended)));
    EXPECT_EQ(match[0].first - subject.cbegin(), 1);
    EXPECT_EQ(match.str(0), "abc");

    // A broken pattern is a status, not an exception, when asked so.
    boost::regex broken("(ab", boost::regex_constants::extended | boost::regex_constants::no_except);
    EXPECT_NE(broken.status(), 0);
}
