// PNG files of the golden pictures: what the writer writes, the reader reads back.
#include <gtest/gtest.h>

#include "htmlpng.h"

TEST(Png, RoundTripsPixels)
{
    HtmlPicture picture;
    picture.width = 5;
    picture.height = 3;
    for (int i = 0; i < 15; ++i) picture.pixels.push_back(0x010203u * static_cast<std::uint32_t>(i * 17));
    std::vector<std::uint8_t> bytes = htmlEncodePng(picture);
    ASSERT_GT(bytes.size(), 8u);
    HtmlPicture back;
    ASSERT_TRUE(htmlDecodePng(bytes, back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, picture.pixels);
}

TEST(Png, RefusesDamagedFiles)
{
    HtmlPicture picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixels = {1, 2, 3, 4};
    std::vector<std::uint8_t> bytes = htmlEncodePng(picture);
    HtmlPicture back;
    std::vector<std::uint8_t> truncated(bytes.begin(), bytes.begin() + 40);
    EXPECT_FALSE(htmlDecodePng(truncated, back));
    std::vector<std::uint8_t> badLength = bytes;
    badLength[8] = 0x7F;  // IHDR claims a huge length
    EXPECT_FALSE(htmlDecodePng(badLength, back));
    EXPECT_FALSE(htmlDecodePng({}, back));
}
