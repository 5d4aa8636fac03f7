// The range controls' arithmetic: scroll-bar control thumb, hits, drag and SBM_SETSCROLLINFO,
// up-down halves, progress fill and chunks.
#include "controls/rangelayout.h"

#include <gtest/gtest.h>

namespace {

SkinScrollValues Values(std::int32_t min, std::int32_t max, std::uint32_t page, std::int32_t pos)
{
    SkinScrollValues v;
    v.min = min, v.max = max, v.page = page, v.pos = pos, v.trackPos = pos;
    return v;
}

TEST(RangeLayout, ScrollBarControlThumb)
{
    struct Case {
        char const* what;
        SkinScrollValues v;
        std::int32_t length, arrow, minThumb;
        std::int32_t start, thumbLength;
    } const cases[] = {
        // A 100-pixel bar with 16-pixel arrows: a 68-pixel track.
        {"page 0 at the start", Values(0, 100, 0, 0), 100, 16, 8, 16, 8},
        {"page 0 halfway", Values(0, 100, 0, 50), 100, 16, 8, 46, 8},
        {"page 0 at the end", Values(0, 100, 0, 100), 100, 16, 8, 76, 8},
        {"position before the start", Values(0, 100, 0, -5), 100, 16, 8, 16, 8},
        {"position past the end", Values(0, 100, 0, 500), 100, 16, 8, 76, 8},
        {"small page takes the minimum", Values(0, 99, 10, 45), 100, 16, 8, 46, 8},
        {"page at its last position", Values(0, 99, 10, 90), 100, 16, 8, 76, 8},
        {"half page", Values(0, 99, 50, 50), 100, 16, 8, 50, 34},
        {"range 1", Values(0, 0, 0, 0), 100, 16, 8, 16, 8},
        {"range equal to the page", Values(0, 9, 10, 0), 100, 16, 8, 16, 68},
        {"page beyond the range", Values(0, 9, 50, 0), 100, 16, 8, 16, 68},
        {"track shorter than the minimum thumb", Values(0, 100, 0, 0), 38, 16, 8, 0, 0},
        {"no room for the arrows", Values(0, 100, 0, 0), 20, 16, 8, 0, 0},
        {"reversed range", Values(10, 0, 0, 5), 100, 16, 8, 16, 8},
        {"the widest range", Values(INT32_MIN, INT32_MAX, 0, INT32_MAX), 100, 16, 8, 76, 8},
    };
    for (Case const& c : cases) {
        SkinBarThumb const t = SkinBarControlThumb(c.v, c.length, c.arrow, c.minThumb);
        EXPECT_EQ(t.start, c.start) << c.what;
        EXPECT_EQ(t.length, c.thumbLength) << c.what;
    }
}

TEST(RangeLayout, ScrollBarControlHitCodes)
{
    SkinScrollValues const v = Values(0, 100, 0, 50);  // thumb 46..53
    struct Case {
        std::int32_t along, across;
        int hit;
    } const cases[] = {
        {0, 5, kBarHitFirstArrow},  {15, 5, kBarHitFirstArrow}, {16, 5, kBarHitPageBefore}, {45, 5, kBarHitPageBefore},
        {46, 5, kBarHitThumb},      {53, 5, kBarHitThumb},      {54, 5, kBarHitPageAfter},  {83, 5, kBarHitPageAfter},
        {84, 5, kBarHitSecondArrow}, {99, 5, kBarHitSecondArrow}, {100, 5, kBarHitNone},     {-1, 5, kBarHitNone},
        {50, -1, kBarHitNone},      {50, 16, kBarHitNone},      {50, 15, kBarHitThumb},
    };
    for (auto const& c : cases)
        EXPECT_EQ(SkinBarControlHit(v, 100, 16, 8, c.along, c.across, 16), c.hit) << c.along << "," << c.across;
    // Without a thumb the track takes no presses; the arrows still do.
    EXPECT_EQ(SkinBarControlHit(v, 38, 16, 8, 18, 5, 16), kBarHitNone);
    EXPECT_EQ(SkinBarControlHit(v, 38, 16, 8, 2, 5, 16), kBarHitFirstArrow);
}

TEST(RangeLayout, ScrollBarControlDragPosition)
{
    struct Case {
        char const* what;
        SkinScrollValues v;
        std::int32_t thumbLength, cursor, offset, pos;
    } const cases[] = {
        // 100 pixels, 16-pixel arrows: with an 8-pixel thumb, 60 pixels of travel.
        {"halfway", Values(0, 100, 0, 0), 8, 50, 4, 50},
        {"truncated", Values(0, 100, 0, 0), 8, 21, 4, 1},
        {"past the start", Values(0, 100, 0, 0), 8, -40, 4, 0},
        {"past the end", Values(0, 100, 0, 0), 8, 400, 4, 100},
        {"past the end with a page", Values(0, 99, 10, 0), 8, 400, 4, 90},
        {"offset range", Values(-50, 50, 0, 0), 8, 50, 4, 0},
        {"no travel", Values(0, 100, 0, 0), 68, 50, 4, 0},
        {"no range", Values(5, 5, 0, 5), 8, 50, 4, 5},
    };
    for (auto const& c : cases) EXPECT_EQ(SkinBarControlDragPos(c.v, 100, 16, c.thumbLength, c.cursor, c.offset), c.pos) << c.what;
}

TEST(RangeLayout, SetScrollInfoTakesRangeAndPageBeforeThePosition)
{
    struct Case {
        char const* what;
        SkinScrollValues before;
        std::uint32_t mask;
        SkinScrollValues in;
        SkinScrollValues after;
        bool disable;
    } const cases[] = {
        {"fresh bar given range and position", Values(0, 0, 0, 0), kSifRange | kSifPos, Values(0, 1000, 0, 500), Values(0, 1000, 0, 500), false},
        {"position clamped by the new range", Values(0, 100, 0, 50), kSifRange | kSifPos, Values(0, 10, 0, 50), Values(0, 10, 0, 10), false},
        {"position clamped by the page", Values(0, 100, 0, 0), kSifPage | kSifPos, Values(0, 0, 20, 90), Values(0, 100, 20, 81), false},
        {"a narrower range moves the position", Values(0, 100, 0, 80), kSifRange, Values(0, 50, 0, 0), Values(0, 50, 0, 50), false},
        {"page kept within the range", Values(0, 9, 0, 0), kSifPage, Values(0, 0, 50, 0), Values(0, 9, 10, 0), false},
        {"no scrolling needed: disabled", Values(0, 0, 0, 0), kSifRange | kSifPage | kSifPos | kSifDisableNoScroll,
         Values(0, 5, 10, 3), Values(0, 5, 6, 0), true},
        {"scrolling needed: stays enabled", Values(0, 0, 0, 0), kSifRange | kSifPage | kSifPos | kSifDisableNoScroll,
         Values(0, 100, 10, 30), Values(0, 100, 10, 30), false},
    };
    for (auto const& c : cases) {
        SkinScrollValues v = c.before;
        SkinBarSetResult const r = SkinBarApplyInfo(v, c.mask, c.in);
        EXPECT_EQ(v.min, c.after.min) << c.what;
        EXPECT_EQ(v.max, c.after.max) << c.what;
        EXPECT_EQ(v.page, c.after.page) << c.what;
        EXPECT_EQ(v.pos, c.after.pos) << c.what;
        EXPECT_EQ(r.pos, c.after.pos) << c.what;
        EXPECT_EQ(r.disable, c.disable) << c.what;
    }
    // The position sets the track position; SIF_TRACKPOS alone sets only that.
    SkinScrollValues v = Values(0, 100, 0, 0);
    SkinBarApplyInfo(v, kSifPos, Values(0, 0, 0, 40));
    EXPECT_EQ(v.trackPos, 40);
    SkinScrollValues track = Values(0, 0, 0, 0);
    track.trackPos = 7;
    SkinBarApplyInfo(v, kSifTrackPos, track);
    EXPECT_EQ(v.trackPos, 7);
    EXPECT_EQ(v.pos, 40);
}

TEST(RangeLayout, UpDownHalves)
{
    struct Case {
        std::int32_t w, h;
        bool horizontal;
        std::int32_t x, y;
        int hit;
    } const cases[] = {
        {20, 30, false, 5, 0, 1},  {20, 30, false, 5, 14, 1}, {20, 30, false, 5, 15, 2}, {20, 30, false, 5, 29, 2},
        {20, 30, false, 5, 30, 0}, {20, 30, false, -1, 5, 0}, {30, 20, true, 14, 5, 1},  {30, 20, true, 15, 5, 2},
    };
    for (auto const& c : cases) EXPECT_EQ(SkinUpDownHit(c.w, c.h, c.horizontal, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(RangeLayout, ProgressFillChunksAndModes)
{
    struct Case {
        char const* what;
        SkinProgressRange r;
        std::int32_t width, fill;
    } const cases[] = {
        {"half", {0, 100, 50, 10}, 200, 100},
        {"full", {0, 100, 100, 10}, 200, 200},
        {"truncated third", {0, 3, 1, 1}, 100, 33},
        {"offset range", {-10, 10, 0, 1}, 100, 50},
        {"empty range", {5, 5, 5, 1}, 100, 0},
        {"reversed range", {10, 0, 5, 1}, 100, 0},
        {"below the low end", {0, 100, -20, 1}, 100, 0},
        {"above the high end", {0, 100, 300, 1}, 100, 100},
        {"no width", {0, 100, 50, 1}, 0, 0},
    };
    for (auto const& c : cases) EXPECT_EQ(SkinProgressFill(c.r, c.width), c.fill) << c.what;

    EXPECT_EQ(SkinProgressChunks(100, 12), 8);
    EXPECT_EQ(SkinProgressChunks(11, 12), 0);
    EXPECT_EQ(SkinProgressChunks(100, 0), 0);
    EXPECT_EQ(SkinProgressDrawMode(2, 0), 0u);  // a zero-width chunk draws one bar
    EXPECT_EQ(SkinProgressDrawMode(2, 10), 2u);
    EXPECT_EQ(SkinProgressDrawMode(1, 0), 1u);
    EXPECT_EQ(SkinProgressDrawMode(9, 10), 0u);

    SkinProgressRange const r{0, 100, 0, 10};
    EXPECT_EQ(SkinProgressClamp(r, 150), 100);
    EXPECT_EQ(SkinProgressClamp(r, -5), 0);
    EXPECT_EQ(SkinProgressClamp(r, 40), 40);
    EXPECT_EQ(SkinProgressClamp(SkinProgressRange{10, 0, 0, 1}, 5), 10);
}

}  // namespace
