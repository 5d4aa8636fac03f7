#include "controls/animateframes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(AnimateFrames, IntervalFromRateAndScale)
{
    struct Case {
        std::uint32_t rate, scale, ms;
    } const cases[] = {
        {10, 1, 100},            // ten frames a second
        {1, 2, 2000},            // slower than one a second: integer rate / scale would be 0
        {2000, 1, 1},            // faster than 1000 a second still waits
        {25, 1, 40},
        {30000, 1001, 33},       // 29.97 frames a second
        {0, 1, 0},               // refused
        {10, 0, 0},              // refused
        {1, 0xFFFFFFFFu, 0x7FFFFFFFu},  // 1000 * scale overflows 32 bits
    };
    for (auto const& c : cases) EXPECT_EQ(SkinAnimateInterval(c.rate, c.scale), c.ms) << c.rate << "/" << c.scale;
}

// The frames a run shows from its start until it ends (or `cap` frames).
std::vector<int> Frames(SkinAnimateRun run, int count, int cap, bool* ended)
{
    std::vector<int> shown{run.current};
    *ended = false;
    while (static_cast<int>(shown.size()) < cap) {
        *ended = SkinAnimateAdvance(run, count);
        shown.push_back(run.current);
        if (*ended) break;
    }
    return shown;
}

TEST(AnimateFrames, AdvanceWithRepeats)
{
    struct Case {
        int repeat, first, last;
        std::vector<int> frames;
        bool ended;
    } const cases[] = {
        {1, 0, -1, {0, 1, 2, 3, 3}, true},                     // once through; ends on the last
        {2, 0, -1, {0, 1, 2, 3, 0, 1, 2, 3, 3}, true},
        {-1, 0, -1, {0, 1, 2, 3, 0, 1, 2, 3, 0, 1}, false},    // endless
        {-1, 1, 2, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, false},
        {2, 2, 9, {2, 3, 2, 3, 3}, true},                       // last clamped to the clip
        {1, -4, 1, {0, 1, 1}, true},                            // negative first is 0
        {1, 3, 1, {3, 1}, true},                                // first > last: ends at once
        {0, 0, -1, {0, 1, 2, 3, 3}, true},                      // repeat 0 plays one pass
    };
    for (auto const& c : cases) {
        bool ended = false;
        SkinAnimateRun const run = SkinAnimatePlayRange(c.repeat, c.first, c.last, 4);
        EXPECT_EQ(Frames(run, 4, 10, &ended), c.frames) << c.repeat << " " << c.first << ".." << c.last;
        EXPECT_EQ(ended, c.ended) << c.repeat << " " << c.first << ".." << c.last;
    }
}

TEST(AnimateFrames, PlayRangeNormalises)
{
    SkinAnimateRun const run = SkinAnimatePlayRange(static_cast<int>(0xFFFFFFFFu), -1, 0xFFFF - 0x10000, 4);
    EXPECT_EQ(run.repeat, -1);
    EXPECT_EQ(run.first, 0);
    EXPECT_EQ(run.last, -1);
    EXPECT_EQ(run.current, 0);
    EXPECT_EQ(SkinAnimatePlayRange(-7, 0, -3, 4).repeat, -1);
    EXPECT_EQ(SkinAnimatePlayRange(1, 0, -3, 4).last, -1);
    EXPECT_EQ(SkinAnimatePlayRange(1, 0, 4, 4).last, 3);
}

TEST(AnimateFrames, FrameToShowIsClamped)
{
    EXPECT_EQ(SkinAnimateFrameToShow(2, 4), 2);
    EXPECT_EQ(SkinAnimateFrameToShow(7, 4), 3);
    EXPECT_EQ(SkinAnimateFrameToShow(-1, 4), 0);
    EXPECT_EQ(SkinAnimateFrameToShow(0, 0), -1);
}

}  // namespace
