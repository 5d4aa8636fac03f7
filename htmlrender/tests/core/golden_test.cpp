// The golden-picture comparison the Windows tests share: what passes, what fails, and what a
// failure and an update write.
#include <gtest/gtest.h>

#include "htmlgolden.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

constexpr std::uint32_t kOut = 0x12FE34;

HtmlPicture Flat(int width, int height, std::uint32_t colour)
{
    HtmlPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
    return picture;
}

void SetUpdating(bool on)
{
#ifdef _WIN32
    _putenv_s("SORVO_UPDATE_GOLDENS", on ? "1" : "");
#else
    if (on)
        setenv("SORVO_UPDATE_GOLDENS", "1", 1);
    else
        unsetenv("SORVO_UPDATE_GOLDENS");
#endif
}

bool Exists(std::string const& path)
{
    HtmlPicture picture;
    return htmlReadPng(path, picture);
}

struct GoldenCompareCase {
    char const* what;
    // Changes made to a copy of a 10 x 10 grey golden before it is compared.
    void (*change)(HtmlPicture& actual, HtmlPicture& golden);
    HtmlGoldenRule rule;
    bool matches;
};

GoldenCompareCase const kGoldenCompareCases[] = {
    {"the same picture", [](HtmlPicture&, HtmlPicture&) {}, {}, true},
    {"a channel off by the tolerance", [](HtmlPicture& a, HtmlPicture&) { a.pixels[0] = 0x808080 + 40; }, {}, true},
    {"one pixel past it, one allowed in a hundred", [](HtmlPicture& a, HtmlPicture&) { a.pixels[0] = 0x808080 + 41; }, {},
     true},
    {"two pixels past it",
     [](HtmlPicture& a, HtmlPicture&) {
         a.pixels[0] = 0x808080 + 41;
         a.pixels[1] = 0x808080 - (41 << 16);
     },
     {},
     false},
    {"two pixels past a wider tolerance", [](HtmlPicture& a, HtmlPicture&) { a.pixels[0] = a.pixels[1] = 0x8080FF; },
     {127, 10, std::nullopt}, true},
    {"a pixel past it with none allowed", [](HtmlPicture& a, HtmlPicture&) { a.pixels[5] = 0x80807F - 40; },
     {40, 0, std::nullopt}, false},
    {"another size", [](HtmlPicture& a, HtmlPicture&) { a = Flat(10, 9, 0x808080); }, {}, false},
    {"the same region outside", [](HtmlPicture& a, HtmlPicture& g) { a.pixels[3] = g.pixels[3] = kOut; },
     {40, 0, kOut}, true},
    {"a pixel outside in one picture only", [](HtmlPicture&, HtmlPicture& g) { g.pixels[3] = kOut; },
     {255, 1000, kOut}, false},
    {"the outside colour without a region is a colour",
     [](HtmlPicture& a, HtmlPicture&) { a.pixels[3] = kOut; }, {40, 0, std::nullopt}, false},
};

class GoldenCompare : public ::testing::TestWithParam<GoldenCompareCase> {};

TEST_P(GoldenCompare, MatchesOnlyWithinTheRule)
{
    SetUpdating(false);
    HtmlPicture golden = Flat(10, 10, 0x808080);
    HtmlPicture actual = golden;
    GetParam().change(actual, golden);
    std::string const name = "golden-compare-" + std::to_string(&GetParam() - kGoldenCompareCases);
    std::string const path = name + ".png";
    ASSERT_TRUE(htmlWritePng(path, golden));
    EXPECT_EQ(static_cast<bool>(HtmlMatchesGolden(actual, path, name, GetParam().rule)), GetParam().matches)
        << GetParam().what;
    std::remove(path.c_str());
    std::remove((name + ".actual.png").c_str());
    std::remove((name + ".diff.png").c_str());
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenCompare, ::testing::ValuesIn(kGoldenCompareCases));

TEST(Golden, AFailureWritesTheDrawnPictureAndTheDifferenceInRedBesideTheGolden)
{
    SetUpdating(false);
    std::filesystem::path const folder = "golden-failure-folder";
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    std::string const golden = (folder / "toolbar.png").string();
    HtmlPicture const goldenPicture = Flat(4, 2, 0x000000);
    HtmlPicture actual = goldenPicture;
    actual.pixels[1] = actual.pixels[6] = 0xFFFFFF;
    ASSERT_TRUE(htmlWritePng(golden, goldenPicture));
    auto const result = HtmlMatchesGolden(actual, golden, "the toolbar");
    EXPECT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find((folder / "toolbar.actual.png").string()), std::string::npos)
        << result.message();
    HtmlPicture written, diff;
    ASSERT_TRUE(htmlReadPng((folder / "toolbar.actual.png").string(), written));
    EXPECT_EQ(written.pixels, actual.pixels);
    ASSERT_TRUE(htmlReadPng((folder / "toolbar.diff.png").string(), diff));
    ASSERT_EQ(diff.pixels.size(), 8u);
    EXPECT_EQ(diff.pixels[1], 0xFF0000u);
    EXPECT_EQ(diff.pixels[6], 0xFF0000u);
    EXPECT_EQ(diff.pixels[0], 0x7F7F7Fu);  // a matching pixel, faded
    EXPECT_FALSE(std::filesystem::exists("the toolbar.actual.png"));
    // A picture of another size: the drawn one is written all the same.
    std::filesystem::remove(folder / "toolbar.actual.png");
    EXPECT_FALSE(HtmlMatchesGolden(Flat(2, 2, 0), golden, "the toolbar"));
    EXPECT_TRUE(std::filesystem::exists(folder / "toolbar.actual.png"));
    std::filesystem::remove_all(folder);
}

TEST(Golden, AMissingGoldenFailsUnlessGoldensAreBeingUpdated)
{
    std::string const path = "golden-update.png";
    std::remove(path.c_str());
    HtmlPicture const actual = Flat(3, 3, 0x123456);
    SetUpdating(false);
    EXPECT_FALSE(HtmlMatchesGolden(actual, path, "golden-update"));
    EXPECT_FALSE(Exists(path));
    SetUpdating(true);
    EXPECT_TRUE(HtmlMatchesGolden(Flat(3, 3, 0xFFFFFF), path, "golden-update"));
    SetUpdating(false);
    EXPECT_FALSE(HtmlMatchesGolden(actual, path, "golden-update"));  // the update wrote the white picture
    EXPECT_TRUE(HtmlMatchesGolden(Flat(3, 3, 0xFFFFFF), path, "golden-update"));
    for (char const* file : {"golden-update.png", "golden-update.actual.png", "golden-update.diff.png"})
        std::remove(file);
}

}  // namespace
