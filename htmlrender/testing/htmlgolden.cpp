#include "htmlgolden.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

bool Updating()
{
    char const* flag = std::getenv("SORVO_UPDATE_GOLDENS");
    return flag && std::strcmp(flag, "1") == 0;
}

// Where a failure's pictures go: beside the golden, "<golden>.actual.png" and "<golden>.diff.png",
// so that they are found next to what they failed against.
std::string BesideGolden(std::string const& goldenPath, char const* suffix)
{
    std::string stem = goldenPath;
    if (stem.size() >= 4 && stem.compare(stem.size() - 4, 4, ".png") == 0) stem.resize(stem.size() - 4);
    return stem + suffix;
}

}  // namespace

::testing::AssertionResult HtmlMatchesGolden(HtmlPicture const& actual, std::string const& goldenPath,
                                             std::string const& name, HtmlGoldenRule const& rule)
{
    if (Updating()) {
        if (!htmlWritePng(goldenPath, actual)) return ::testing::AssertionFailure() << "cannot write " << goldenPath;
        return ::testing::AssertionSuccess();
    }
    HtmlPicture golden;
    if (!htmlReadPng(goldenPath, golden))
        return ::testing::AssertionFailure() << "no golden " << goldenPath << " (SORVO_UPDATE_GOLDENS=1 writes it)";
    std::string const actualPath = BesideGolden(goldenPath, ".actual.png");
    if (golden.width != actual.width || golden.height != actual.height) {
        htmlWritePng(actualPath, actual);
        return ::testing::AssertionFailure() << name << ": golden " << golden.width << "x" << golden.height << ", drawn "
                                             << actual.width << "x" << actual.height << " (written to " << actualPath
                                             << ")";
    }
    int differing = 0, regionMismatch = 0, inside = 0;
    HtmlPicture diff = actual;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        std::uint32_t const a = actual.pixels[i], g = golden.pixels[i];
        bool const aOut = rule.outside && a == *rule.outside;
        bool const gOut = rule.outside && g == *rule.outside;
        bool bad = false;
        if (aOut != gOut) {
            ++regionMismatch;
            bad = true;
        } else if (!aOut) {
            ++inside;
            int worst = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                int const d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((g >> shift) & 0xFF);
                worst = std::max(worst, d < 0 ? -d : d);
            }
            bad = worst > rule.tolerance;
            differing += bad ? 1 : 0;
        }
        diff.pixels[i] = bad ? 0xFF0000 : (a & 0xFEFEFE) / 2 + 0x7F7F7F;
    }
    int const limit = static_cast<int>(static_cast<long long>(inside) * rule.allowedPerMille / 1000);
    if (regionMismatch == 0 && differing <= limit) return ::testing::AssertionSuccess();
    std::string const diffPath = BesideGolden(goldenPath, ".diff.png");
    htmlWritePng(actualPath, actual);
    htmlWritePng(diffPath, diff);
    return ::testing::AssertionFailure() << name << ": " << regionMismatch << " pixels differ in the region, " << differing
                                         << " of " << inside << " inside it differ in colour (allowed " << limit
                                         << "); see " << actualPath << " and " << diffPath;
}
