// Golden pictures for the tests of the renderer, the toolkit and the program: a drawn picture
// compared with a checked-in PNG within a tolerance, because text is antialiased.
//
// Goldens change only with SORVO_UPDATE_GOLDENS=1 (look at them before committing): the comparison
// then writes the picture as the golden and passes. A failing comparison writes the drawn picture
// and the difference (the differing pixels red) beside the golden: for golden/x.png,
// golden/x.actual.png and golden/x.diff.png (git ignores them).
#pragma once

#include "htmlpng.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

struct HtmlGoldenRule {
    int tolerance = 40;        // the largest difference in a channel that still matches
    int allowedPerMille = 10;  // per mille of the compared pixels that may differ by more
    // Pixels of this colour lie outside the drawn window's region: they are not compared in
    // colour, but a pixel outside in one picture must be outside in the other.
    std::optional<std::uint32_t> outside;
};

// Compares `actual` with the golden PNG at `goldenPath`: the same size, the same pixels outside
// the region, and at most the allowed share of the pixels inside it differing by more than the
// tolerance. `name` names the picture in the failure's message.
::testing::AssertionResult HtmlMatchesGolden(HtmlPicture const& actual, std::string const& goldenPath,
                                             std::string const& name, HtmlGoldenRule const& rule = {});
